// The Connect button: start ("Abort", then "Disconnect"), abort with the start's
// transaction id, stop with and without a handle, failures, and the packet-service status
// moving the caption.

#include "tests/app/MainWindowFixture.h"

#include <QTest>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "qmi/core/TransactionId.h"
#include "sim/QmiCodec.h"

namespace {

constexpr uint16_t kStart = 0x0020;
constexpr uint16_t kStop = 0x0021;
constexpr uint16_t kAbort = 0x0002;
constexpr uint16_t kPacketServiceStatus = 0x0022;
constexpr uint16_t kSetAutoconnect = 0x0051;
constexpr uint16_t kAttach = 0x0023;
constexpr uint16_t kCallEndReason = 1;
constexpr uint16_t kDmsEventReport = 0x0001;

class SessionTest : public MainWindowTest {
protected:
    // The module's packet-service status indication.
    void InjectStatus(uint8_t status)
    {
        driver->InjectIndication(sim::kWds, kPacketServiceStatus, {sim::FieldWriter().U8(status).U8(0).Done(0x01)});
    }
    // The captions an abort and a stop are pressed on: a start the module holds ("Abort"), and
    // a call brought up ("Disconnect").
    void HoldAStart()
    {
        driver->AddAnswerRule({sim::kWds, kStart, sim::AnswerRule::Action::Hold});
        ui::test::Click(dlg->m_connect);
        ASSERT_TRUE(WaitUntil([&] { return Caption() == "Abort" && dlg->GetStartTransactionId() != 0; }));
    }
    void BringACallUp()
    {
        ui::test::Click(dlg->m_connect);
        ASSERT_TRUE(WaitUntil([&] { return dlg->IsSessionUp(); }));
    }
};

TEST_F(SessionTest, ConnectStartsASessionAndDisconnectStopsItAndDetaches)
{
    ReachReady();
    const size_t from = dlg->sent.size();
    ui::test::Click(dlg->m_connect);
    EXPECT_EQ(Caption(), "Abort");
    EXPECT_TRUE(dlg->IsAborting());
    EXPECT_EQ(dlg->FirstSince(from), "QMI_WDS_START_NETWORK_INTERFACE_REQ\n{\n}");

    ASSERT_TRUE(WaitUntil([&] { return dlg->IsSessionUp(); }));
    const uint32_t handle = driver->StateSnapshot().packetDataHandle;
    EXPECT_EQ(handle, 0x9A3F1B20u);
    EXPECT_EQ(dlg->GetPacketDataHandle(), handle);
    EXPECT_EQ(Caption(), "Disconnect");
    EXPECT_FALSE(dlg->IsAborting());
    EXPECT_TRUE(ConnectEnabled());
    // The packet-service indication that follows keeps the caption.
    ASSERT_TRUE(WaitUntil([&] { return Log().find(":indRCP->GetConnectionStatus() = 2\r\n") != std::string::npos; }));
    EXPECT_EQ(Caption(), "Disconnect");

    const size_t beforeStop = dlg->sent.size();
    ui::test::Click(dlg->m_connect);
    EXPECT_EQ(dlg->FirstSince(beforeStop), "QMI_WDS_STOP_NETWORK_INTERFACE_REQ\n{\n  PktDataHandle 2587826976\n}");
    ASSERT_TRUE(WaitUntil([&] { return !dlg->IsSessionUp(); }));
    EXPECT_EQ(Caption(), "Connect");
    EXPECT_EQ(dlg->GetPacketDataHandle(), 0u);
    EXPECT_EQ(dlg->SentNamed("QMI_NAS_INITIATE_ATTACH_REQ", beforeStop),
              std::vector<std::string>{"QMI_NAS_INITIATE_ATTACH_REQ\n{\n  PsAttachAction 2\n}\n"});
    ASSERT_TRUE(driver->WaitForRequest(sim::kNas, kAttach, std::chrono::seconds(10)));
    const std::string log = Log();
    for (const char* line : {":Valied Data Handle, Stop Interface\r\n", ":!!!!important!!!!\t\tProcessWDSStopRsp\r\n",
                             ":send NAS detach qmi msg after stop interface!\r\n"})
        EXPECT_NE(log.find(line), std::string::npos) << line;
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(SessionTest, AbortCarriesTheStartsTransactionIdAndEndsSilently)
{
    ReachReady();
    driver->AddAnswerRule({sim::kWds, kStart, sim::AnswerRule::Action::Hold});
    ui::test::Click(dlg->m_connect);
    auto start = driver->WaitForRequest(sim::kWds, kStart, std::chrono::seconds(10));
    ASSERT_TRUE(start && start->message);
    ASSERT_TRUE(WaitUntil([&] { return dlg->GetStartTransactionId() == start->message->transactionId; }));

    const size_t beforeAbort = dlg->sent.size();
    ui::test::Click(dlg->m_connect);  // "Abort"
    EXPECT_EQ(dlg->FirstSince(beforeAbort), "QMI_WDS_ABORT_REQ\n{\n  TxId " + std::to_string(start->message->transactionId) + "\n}");
    ASSERT_TRUE(WaitUntil([&] { return Caption() == "Connect"; }));
    EXPECT_FALSE(dlg->IsAborting());
    EXPECT_FALSE(dlg->IsSessionUp());
    ui::test::ProcessEvents();
    EXPECT_TRUE(boxes.Boxes().empty());  // "Aborted" shows nothing
}

TEST_F(SessionTest, OnePressOneRequestEvenWhenThePressesComeTogether)
{
    ReachReady();

    // Connect and Abort before anything else is handled: the abort names the start.
    driver->AddAnswerRule({sim::kWds, kStart, sim::AnswerRule::Action::Hold});
    size_t from = dlg->sent.size();
    ui::test::Click(dlg->m_connect);
    ui::test::Click(dlg->m_connect);
    auto start = driver->WaitForRequest(sim::kWds, kStart, std::chrono::seconds(10));
    ASSERT_TRUE(start && start->message);
    EXPECT_EQ(dlg->SentNamed("QMI_WDS_", from),
              (std::vector<std::string>{"QMI_WDS_START_NETWORK_INTERFACE_REQ\n{\n}",
                                        "QMI_WDS_ABORT_REQ\n{\n  TxId " +
                                            std::to_string(start->message->transactionId) + "\n}"}));
    ASSERT_TRUE(WaitUntil([&] { return Caption() == "Connect" && !dlg->IsAborting(); }));
    EXPECT_EQ(driver->HeldCount(), 0u);
    EXPECT_FALSE(driver->StateSnapshot().sessionUp);

    // Abort twice while the abort is outstanding: one abort, and no error once it worked.
    driver->AddAnswerRule({sim::kWds, kStart, sim::AnswerRule::Action::Hold});
    ui::test::Click(dlg->m_connect);
    ASSERT_TRUE(driver->WaitForRequest(sim::kWds, kStart, std::chrono::seconds(10), 2));
    driver->AddAnswerRule({sim::kWds, kAbort, sim::AnswerRule::Action::Hold});
    from = dlg->sent.size();
    ui::test::Click(dlg->m_connect);
    ui::test::Click(dlg->m_connect);
    ASSERT_TRUE(driver->WaitForRequest(sim::kWds, kAbort, std::chrono::seconds(10), 2));
    EXPECT_EQ(dlg->SentNamed("QMI_WDS_ABORT_REQ", from).size(), 1u);
    driver->ReleaseHeld(sim::kWds, kAbort);
    ASSERT_TRUE(WaitUntil([&] { return Caption() == "Connect" && !dlg->IsAborting(); }));
    EXPECT_EQ(driver->HeldCount(), 0u);
    ui::test::ProcessEvents();
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{});

    // Disconnect twice while the stop is outstanding: one stop, and no error once it worked.
    driver->ClearAnswerRules();
    ui::test::Click(dlg->m_connect);
    ASSERT_TRUE(WaitUntil([&] { return dlg->IsSessionUp(); }));
    driver->AddAnswerRule({sim::kWds, kStop, sim::AnswerRule::Action::Hold});
    from = dlg->sent.size();
    ui::test::Click(dlg->m_connect);
    ui::test::Click(dlg->m_connect);
    ASSERT_TRUE(driver->WaitForRequest(sim::kWds, kStop, std::chrono::seconds(10)));
    EXPECT_EQ(dlg->SentNamed("QMI_WDS_STOP_NETWORK_INTERFACE_REQ", from).size(), 1u);
    driver->ReleaseHeld();
    // The detach follows the stop's answer.
    ASSERT_TRUE(WaitUntil([&] { return !dlg->SentNamed("QMI_NAS_INITIATE_ATTACH_REQ", from).empty(); }));
    EXPECT_EQ(Caption(), "Connect");
    EXPECT_FALSE(dlg->IsSessionUp());
    EXPECT_FALSE(driver->StateSnapshot().sessionUp);
    ui::test::ProcessEvents();
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
}

// A module that never answers an abort or a stop would leave the button doing nothing for
// good: a press once the request has waited kSlowAnswerMs sends it again.
TEST_F(SessionTest, AnAbortOrAStopLongUnansweredIsSentAgainByTheNextPress)
{
    ReachReady();
    struct Row {
        const char* name;
        uint16_t held;
        const char* request;
        std::function<void()> begin;  // brings the caption the press reads
        const char* logged;
    };
    const std::vector<Row> rows = {
        {"abort", kAbort, "QMI_WDS_ABORT_REQ", [&] { HoldAStart(); },
         ":An abort has had no answer for 5000 ms: it is sent again\r\n"},
        {"stop", kStop, "QMI_WDS_STOP_NETWORK_INTERFACE_REQ", [&] { BringACallUp(); },
         ":A stop has had no answer for 5000 ms: it is sent again\r\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        driver->ClearAnswerRules();
        row.begin();
        driver->AddAnswerRule({sim::kWds, row.held, sim::AnswerRule::Action::Hold});
        const size_t from = dlg->sent.size();
        ui::test::Click(dlg->m_connect);
        ASSERT_TRUE(driver->WaitForRequest(sim::kWds, row.held, std::chrono::seconds(10)));
        clock.Advance(kSlowAnswerMs - 1);
        ui::test::Click(dlg->m_connect);
        EXPECT_EQ(dlg->SentNamed(row.request, from).size(), 1u);
        clock.Advance(1);
        ui::test::Click(dlg->m_connect);
        EXPECT_EQ(dlg->SentNamed(row.request, from).size(), 2u);
        EXPECT_NE(Log().find(row.logged), std::string::npos);
        // The second is answered: the session ends.
        ASSERT_TRUE(WaitUntil([&] { return Caption() == "Connect" && !dlg->IsSessionUp() && !dlg->IsAborting(); }));
        EXPECT_FALSE(driver->StateSnapshot().sessionUp);
        // The first one's answer, come at last, changes nothing.
        driver->ReleaseHeld();
        ASSERT_TRUE(WaitUntil([&] { return driver->HeldCount() == 0; }));
        ui::test::ProcessEvents();
        EXPECT_EQ(Caption(), "Connect");
    }
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
}

// With an abort or a stop sent again, both copies may be refused: the refusal of the copy
// sent last is told, once, whichever answer comes first, and the button offers the request
// again. The copy sent first is only logged, refused before or after the last one, or not
// until the request is done; once it has succeeded, the refusal of the last one is only
// logged too.
TEST_F(SessionTest, OfTwoRefusedCopiesOfAnAbortOrAStopTheOneSentLastIsTold)
{
    ReachReady();
    struct Kind {
        const char* name;
        uint16_t request;
        const char* text;
        const char* label;
        const char* caption;  // while the request is outstanding, and after its refusal
        std::function<void()> begin;
        // Whether the window has taken what follows a copy that goes through (the aborted
        // start's answer; the module's word that the call is over), given the responses it
        // had taken and the log's size before it was sent.
        std::function<bool(int, size_t)> ended;
    };
    const std::vector<Kind> kinds = {
        {"abort", kAbort, "QMI_WDS_ABORT_REQ", "WDSAbortReq", "Abort", [&] { HoldAStart(); },
         [&](int responses, size_t) { return dlg->responses >= responses + 2; }},
        {"stop", kStop, "QMI_WDS_STOP_NETWORK_INTERFACE_REQ", "WDSStopNetworkInterfaceReq", "Disconnect",
         [&] { BringACallUp(); },
         [&](int, size_t logFrom) {
             return Log().find(":indRCP->GetConnectionStatus() = 1\r\n", logFrom) != std::string::npos;
         }},
    };
    // How the two copies are answered. A copy refused here is refused with 'Internal' when
    // it is the first, with 'No Effect' when it is the one sent last.
    enum class Answers { FirstThenLast, LastThenFirst, LastWhileTheFirstIsUnanswered, FirstSucceedsThenLastRefused };
    const struct {
        const char* name;
        Answers answers;
    } orders[] = {
        {"both refused, the first first", Answers::FirstThenLast},
        {"both refused, the last first", Answers::LastThenFirst},
        {"the last refused, the first not until the request is done", Answers::LastWhileTheFirstIsUnanswered},
        {"the first succeeds, then the last is refused", Answers::FirstSucceedsThenLastRefused},
    };
    for (const Kind& kind : kinds) {
        for (const auto& order : orders) {
            SCOPED_TRACE(std::string(kind.name) + ": " + order.name);
            driver->ClearAnswerRules();
            kind.begin();
            boxes.Clear();
            const size_t logFrom = Log().size();
            // A line of the log from `logFrom` on about the request, ending with `tail`.
            const auto logged = [&](const std::string& tail) {
                return WaitUntil([&] {
                    const std::string log = Log();
                    for (size_t at = log.find(tail, logFrom); at != std::string::npos; at = log.find(tail, at + 1)) {
                        const size_t line = log.rfind('\n', at) + 1;
                        if (log.find(std::string(":") + kind.label + ", transaction ", line) < at)
                            return true;
                    }
                    return false;
                });
            };
            const auto refuseTheFirst = [&](const std::string& why = "a copy sent before the last one") {
                driver->RefuseHeld(sim::kWds, kind.request, sim::kErrInternal);
                ASSERT_TRUE(logged(", " + why + ", refused with error 3: nothing is done\r\n"));
            };
            const std::vector<std::string> told{std::string("Error: ") + kind.label +
                                                " failed with error 'No Effect'."};

            // The first copy is held; the one sent again is held too, or refused at once.
            driver->AddAnswerRule({sim::kWds, kind.request, sim::AnswerRule::Action::Hold});
            if (order.answers == Answers::FirstThenLast || order.answers == Answers::FirstSucceedsThenLastRefused)
                driver->AddAnswerRule({sim::kWds, kind.request, sim::AnswerRule::Action::Hold});
            else
                driver->AddAnswerRule({sim::kWds, kind.request, sim::AnswerRule::Action::Fail, sim::kErrNoEffect});
            const size_t from = dlg->sent.size();
            ui::test::Click(dlg->m_connect);
            clock.Advance(kSlowAnswerMs);
            ui::test::Click(dlg->m_connect);
            ASSERT_EQ(dlg->SentNamed(kind.text, from).size(), 2u);

            switch (order.answers) {
            case Answers::FirstThenLast:
                refuseTheFirst();
                ui::test::ProcessEvents();
                EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
                // The copy sent last is still awaited, and fresh: a press sends nothing.
                ui::test::Click(dlg->m_connect);
                EXPECT_EQ(dlg->SentNamed(kind.text, from).size(), 2u);
                driver->RefuseHeld(sim::kWds, kind.request, sim::kErrNoEffect);
                ASSERT_TRUE(boxes.WaitForCount(1));
                break;
            case Answers::LastThenFirst:
                ASSERT_TRUE(boxes.WaitForCount(1));
                refuseTheFirst();
                break;
            case Answers::LastWhileTheFirstIsUnanswered:
                ASSERT_TRUE(boxes.WaitForCount(1));
                break;
            case Answers::FirstSucceedsThenLastRefused:
                // Both are carried out in turn: the first ends the request, and the module
                // refuses the last, which finds it ended.
                driver->ReleaseHeld(sim::kWds, kind.request);
                EXPECT_TRUE(logged(", a copy answered after another had succeeded, refused with error "));
                ui::test::ProcessEvents();
                EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
                EXPECT_EQ(Caption(), "Connect");
                EXPECT_FALSE(dlg->IsSessionUp() || dlg->IsAborting());
                continue;
            }
            ui::test::ProcessEvents();
            EXPECT_EQ(BoxTexts(), told);
            EXPECT_EQ(Caption(), kind.caption);

            // The button offers the request again at once, and it goes through now.
            driver->ClearAnswerRules();
            const size_t again = dlg->sent.size();
            const int responses = dlg->responses;
            const size_t logAgain = Log().size();
            ui::test::Click(dlg->m_connect);
            EXPECT_EQ(dlg->SentNamed(kind.text, again).size(), 1u);
            ASSERT_TRUE(WaitUntil([&] { return kind.ended(responses, logAgain) && dlg->NoticesTaken(); }));
            EXPECT_FALSE(dlg->IsSessionUp() || dlg->IsAborting());
            if (order.answers == Answers::LastWhileTheFirstIsUnanswered)
                refuseTheFirst("a copy answered after another had succeeded");
            ui::test::ProcessEvents();
            EXPECT_EQ(BoxTexts(), told);
            EXPECT_EQ(Caption(), "Connect");
            EXPECT_EQ(driver->HeldCount(), 0u);
        }
    }
}

// The module holds every start, abort, stop and detach; the test answers the copies the
// window sent, each by the id in its header, in the order it chooses.
class AnswerOrderTest : public SessionTest {
protected:
    struct Copy {
        char kind;    // 's' start, 'a' abort, 't' stop
        uint16_t id;  // the id in its header
        int start;    // the starts sent before it, itself included: the request it belongs to
    };

    void HoldTheModule()
    {
        for (const auto& [service, id] : {std::pair{sim::kWds, kStart}, {sim::kWds, kAbort}, {sim::kWds, kStop},
                                          std::pair{sim::kNas, kAttach}})
            driver->AddAnswerRule({service, id, sim::AnswerRule::Action::Hold, sim::kErrInternal, {}, -1});
    }

    // Presses Connect and notes the copy it sent, if any; the detach a stop's success sends
    // is counted apart.
    void Press()
    {
        const size_t from = dlg->sent.size();
        ui::test::Click(dlg->m_connect);
        for (size_t i = from; i < dlg->sent.size(); ++i) {
            const std::string& text = dlg->sent[i];
            const char kind = text.rfind("QMI_WDS_START_", 0) == 0  ? 's'
                              : text.rfind("QMI_WDS_ABORT_", 0) == 0 ? 'a'
                              : text.rfind("QMI_WDS_STOP_", 0) == 0  ? 't'
                                                                     : '?';
            ASSERT_NE(kind, '?') << text;
            ASSERT_NE(dlg->sentIds[i], 0) << text;
            if (kind == 's')
                ++starts;
            copies.push_back({kind, dlg->sentIds[i], starts});
        }
    }

    // The copy named by its kind's word and its place among the copies of that kind, from 1:
    // "abort2" is the second abort sent.
    const Copy& Named(const std::string& name) const
    {
        const char kind = name.rfind("start", 0) == 0 ? 's' : name.rfind("abort", 0) == 0 ? 'a' : 't';
        int place = std::stoi(name.substr(name.find_first_of("0123456789")));
        for (const Copy& copy : copies)
            if (copy.kind == kind && --place == 0)
                return copy;
        ADD_FAILURE() << "no copy " << name;
        static const Copy none{'?', 0, 0};
        return none;
    }

    // Answers a copy: `error` 0 is success (a start's brings `handle`).
    void Answer(const Copy& copy, uint16_t error, uint32_t handle = 0)
    {
        sim::QmiMessage request;
        request.messageId = copy.kind == 's' ? kStart : copy.kind == 'a' ? kAbort : kStop;
        request.transactionId = copy.id;
        std::vector<sim::Tlv> tlvs;
        if (copy.kind == 's' && error == 0)
            tlvs.push_back(sim::FieldWriter().U32(handle).Done(0x01));
        ASSERT_TRUE(Deliver(sim::kWds, sim::MakeResponse(request, error, tlvs)));
        ASSERT_TRUE(WaitUntil([&] { return dlg->NoticesTaken(); }));
        ui::test::ProcessEvents();
    }

    size_t Detaches() const { return dlg->SentNamed("QMI_NAS_INITIATE_ATTACH_REQ").size(); }

    std::vector<Copy> copies;
    int starts = 0;
};

// A scripted run of presses and answers, with what the window shows along it.
struct AnswerStep {
    enum Op { Press, Late, Answer, Expect } op;
    std::string copy{};                // Answer: the copy answered ("abort2": the second abort)
    uint16_t error = 0;                // Answer: 0 succeeds
    std::string caption{};             // Expect
    std::vector<std::string> boxes{};  // Expect: every box so far
    size_t copies = 0;                 // Expect: starts, aborts and stops sent so far
    size_t detaches = 0;               // Expect: detaches sent so far
};

struct AnswerOrderRow {
    const char* name;
    std::vector<AnswerStep> steps;
};

void PrintTo(const AnswerOrderRow& row, std::ostream* os) { *os << row.name; }

class ScriptedAnswerTest : public AnswerOrderTest, public ::testing::WithParamInterface<AnswerOrderRow> {};

// Each answer counts for the request it answers: a late answer to an earlier start, to the
// abort of an earlier start or to the stop of an earlier session changes nothing; a copy of
// the current request that succeeds counts whatever came between, and a refusal is told
// when it is of the copy sent last and no copy has succeeded.
TEST_P(ScriptedAnswerTest, AnAnswerCountsForTheRequestItAnswers)
{
    ReachReady();
    HoldTheModule();
    const size_t detachesBefore = Detaches();
    const std::vector<AnswerStep>& steps = GetParam().steps;
    for (size_t i = 0; i < steps.size(); ++i) {
        const AnswerStep& step = steps[i];
        SCOPED_TRACE(testing::Message() << "step " << i + 1);
        switch (step.op) {
        case AnswerStep::Press:
            ASSERT_NO_FATAL_FAILURE(Press());
            break;
        case AnswerStep::Late:
            clock.Advance(kSlowAnswerMs);
            break;
        case AnswerStep::Answer: {
            const Copy& copy = Named(step.copy);
            ASSERT_NO_FATAL_FAILURE(Answer(copy, step.error, 0x5000u + static_cast<uint32_t>(copy.start)));
            break;
        }
        case AnswerStep::Expect:
            EXPECT_EQ(Caption(), step.caption);
            EXPECT_EQ(dlg->IsAborting(), step.caption == "Abort");
            EXPECT_EQ(dlg->IsSessionUp(), step.caption == "Disconnect");
            EXPECT_EQ(BoxTexts(), step.boxes);
            EXPECT_EQ(copies.size(), step.copies);
            EXPECT_EQ(Detaches() - detachesBefore, step.detaches);
            break;
        }
    }
}

AnswerStep Pressed() { return {AnswerStep::Press}; }
AnswerStep Late() { return {AnswerStep::Late}; }
AnswerStep Answered(const char* copy, uint16_t error) { return {AnswerStep::Answer, copy, error}; }
AnswerStep Shows(const char* caption, size_t copies, std::vector<std::string> boxes = {}, size_t detaches = 0)
{
    return {AnswerStep::Expect, {}, 0, caption, std::move(boxes), copies, detaches};
}

const std::string kRefusedAbort = "Error: WDSAbortReq failed with error 'No Effect'.";
const std::string kRefusedStop = "Error: WDSStopNetworkInterfaceReq failed with error 'No Effect'.";

INSTANTIATE_TEST_SUITE_P(
    Rows, ScriptedAnswerTest,
    ::testing::Values(
        // The start is aborted before the first copy of its abort succeeds; the copy sent
        // again finds nothing to abort.
        AnswerOrderRow{"StartAbortedThenFirstAbortSucceedsThenTheOneSentAgainRefused",
                       {Pressed(), Pressed(), Late(), Pressed(), Answered("start1", sim::kErrAborted),
                        Shows("Connect", 3), Answered("abort1", 0), Answered("abort2", sim::kErrInvalidTransactionId),
                        Shows("Connect", 3)}},
        AnswerOrderRow{"TheOneSentAgainRefusedFirstThenTheFirstSucceeds",
                       {Pressed(), Pressed(), Late(), Pressed(), Answered("abort2", sim::kErrNoEffect),
                        Shows("Abort", 3, {kRefusedAbort}), Answered("abort1", 0),
                        Answered("start1", sim::kErrAborted), Shows("Connect", 3, {kRefusedAbort})}},
        AnswerOrderRow{"AnEarlierStartsAbortSucceedsLateWhileTheNewAbortWaits",
                       {Pressed(), Pressed(), Answered("start1", sim::kErrAborted), Pressed(), Pressed(),
                        Answered("abort1", 0), Shows("Abort", 4), Pressed(), Shows("Abort", 4),
                        Answered("abort2", sim::kErrNoEffect), Shows("Abort", 4, {kRefusedAbort})}},
        AnswerOrderRow{"TheOnlyCopyOfAnEarlierStartsAbortRefusedLate",
                       {Pressed(), Pressed(), Answered("start1", sim::kErrAborted), Pressed(), Pressed(),
                        Answered("abort1", sim::kErrNoEffect), Shows("Abort", 4), Pressed(), Shows("Abort", 4),
                        Answered("abort2", sim::kErrNoEffect), Shows("Abort", 4, {kRefusedAbort}), Pressed(),
                        Shows("Abort", 5, {kRefusedAbort})}},
        // After an earlier copy's success, the copy that was sent last belongs to the
        // request that is over: the next start's abort is awaited alone.
        AnswerOrderRow{"AfterAnEarlierCopysSuccessTheNextAbortIsAwaitedAlone",
                       {Pressed(), Pressed(), Late(), Pressed(), Answered("abort1", 0), Shows("Connect", 3), Pressed(),
                        Pressed(), Answered("abort2", sim::kErrNoEffect), Shows("Abort", 5), Pressed(),
                        Shows("Abort", 5), Answered("abort3", sim::kErrNoEffect), Shows("Abort", 5, {kRefusedAbort})}},
        AnswerOrderRow{"AnEarlierStartAbortedAfterANewOneWasSent",
                       {Pressed(), Pressed(), Answered("abort1", 0), Shows("Connect", 2), Pressed(),
                        Answered("start1", sim::kErrAborted), Shows("Abort", 3), Answered("start2", 0),
                        Shows("Disconnect", 3)}},
        AnswerOrderRow{"AnEarlierStartSucceedsAfterANewOneWasSent",
                       {Pressed(), Pressed(), Answered("abort1", 0), Pressed(), Answered("start1", 0), Shows("Abort", 3),
                        Answered("start2", sim::kErrCallFailed),
                        Shows("Connect", 3, {"Error: WDSStartNetworkInterfaceReq failed with error 'Call Failed'."})}},
        AnswerOrderRow{"AStopsFirstCopySucceedsTheOneSentAgainIsRefused",
                       {Pressed(), Answered("start1", 0), Pressed(), Late(), Pressed(), Answered("stop1", 0),
                        Shows("Connect", 3, {}, 1), Answered("stop2", sim::kErrNoEffect), Shows("Connect", 3, {}, 1)}},
        AnswerOrderRow{"TwoCopiesOfAStopSucceedOneDetach",
                       {Pressed(), Answered("start1", 0), Pressed(), Late(), Pressed(), Answered("stop2", 0),
                        Answered("stop1", 0), Shows("Connect", 3, {}, 1)}},
        AnswerOrderRow{"AnEarlierSessionsStopAnsweredLateWhileANewStartWaitsAndOnceItIsUp",
                       {Pressed(), Answered("start1", 0), Pressed(), Late(), Pressed(), Answered("stop2", 0),
                        Shows("Connect", 3, {}, 1), Pressed(), Answered("stop1", 0), Shows("Abort", 4, {}, 1),
                        Answered("start2", 0), Pressed(), Answered("stop1", sim::kErrNoEffect),
                        Shows("Disconnect", 5, {}, 1), Answered("stop3", sim::kErrNoEffect),
                        Shows("Disconnect", 5, {kRefusedStop}, 1)}},
        AnswerOrderRow{"ACopyAnsweredTwiceCountsOnce",
                       {Pressed(), Pressed(), Answered("abort1", sim::kErrNoEffect), Shows("Abort", 2, {kRefusedAbort}),
                        Answered("abort1", sim::kErrNoEffect), Shows("Abort", 2, {kRefusedAbort})}}),
    [](const ::testing::TestParamInfo<AnswerOrderRow>& info) { return std::string(info.param.name); });

// The copies a module never answered go with it: a new abort that gets the id of one of
// them, once the transaction ids have come round, is the new abort's own; and an answer of a
// kind nothing has been sent of to the module now there counts as its only answer.
TEST_F(AnswerOrderTest, TheCopiesAModuleNeverAnsweredGoWithIt)
{
    ReachReady();
    HoldTheModule();
    ASSERT_NO_FATAL_FAILURE(Press());
    ASSERT_NO_FATAL_FAILURE(Answer(Named("start1"), 0, 0x5001));
    ASSERT_NO_FATAL_FAILURE(Press());  // a stop, never answered
    ASSERT_NO_FATAL_FAILURE(Answer(Named("stop1"), sim::kErrNoEffect));
    ASSERT_NO_FATAL_FAILURE(Press());  // sent again at once after the refusal, never answered
    ASSERT_NO_FATAL_FAILURE(Answer(Named("stop1"), 0));
    ASSERT_NO_FATAL_FAILURE(Press());
    ASSERT_EQ(copies.size(), 3u);
    ASSERT_EQ(Caption(), "Disconnect");
    ASSERT_NO_FATAL_FAILURE(Answer(Named("start1"), 0, 0x5001));  // the session up again
    ASSERT_EQ(Caption(), "Disconnect");
    boxes.Clear();

    PullOutAndWaitForTheDetach();
    EXPECT_EQ(Caption(), "Connect");
    driver->ClearAnswerRules();
    const int before = dlg->responses;
    PlugInAndConnect();
    ASSERT_TRUE(WaitUntil([&] {
        return dlg->GetUiState() == UIS_READY && dlg->responses >= before + 10 && dlg->NoticesTaken();
    }));
    HoldTheModule();

    // A stop's refusal, as the routing delivers one: this module was sent no stop.
    ASSERT_NO_FATAL_FAILURE(Answer({'t', static_cast<uint16_t>(Named("stop2").id ^ 0x8000), 0}, sim::kErrNoEffect));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{kRefusedStop});
    boxes.Clear();

    // A start, and its abort under the id of the stop the module took with it.
    ASSERT_NO_FATAL_FAILURE(Press());
    const uint16_t stale = Named("stop2").id;
    while (GetNextTransactionId() != static_cast<uint16_t>(stale == 1 ? 65535 : stale - 1)) {
    }
    ASSERT_NO_FATAL_FAILURE(Press());
    ASSERT_EQ(copies.back().kind, 'a');
    ASSERT_EQ(copies.back().id, stale) << "another request took the id";
    ASSERT_NO_FATAL_FAILURE(Answer(copies.back(), sim::kErrNoEffect));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{kRefusedAbort});
    EXPECT_EQ(Caption(), "Abort");
}

// Presses, waits and answers in random orders, each answer to any copy sent so far,
// answered or not, current or not: the window shows after each step what the requests'
// answers mean, kept here apart from the window: per start, its answer, and whether a copy
// of its abort or its stop has succeeded.
TEST_F(AnswerOrderTest, EveryOrderOfAnswersIsTakenForTheRequestsTheyAnswer)
{
    ReachReady();
    HoldTheModule();
    const size_t detachesBefore = Detaches();
    // What the answers so far mean for the window.
    struct Expected {
        std::string caption = "Connect";
        uint32_t handle = 0;
        std::vector<std::string> boxes;
        size_t detaches = 0;
    } expected;
    struct Request {  // the copies of an abort or a stop of the current start
        std::vector<uint16_t> unanswered;
        uint16_t last = 0;
        DWORD lastSentAt = 0;
        bool succeeded = false;
    };
    Request abort, stop;
    std::vector<bool> answered;  // by copy
    const uint16_t refusals[] = {sim::kErrNoEffect, sim::kErrInternal, sim::kErrAborted, sim::kErrCallFailed,
                                 sim::kErrInvalidTransactionId};
    const std::map<uint16_t, std::string> names{{sim::kErrNoEffect, "No Effect"},
                                                {sim::kErrInternal, "Internal"},
                                                {sim::kErrAborted, "Aborted"},
                                                {sim::kErrCallFailed, "Call Failed"},
                                                {sim::kErrInvalidTransactionId, "Invalid Transaction ID"}};
    const auto box = [&](const char* label, uint16_t error) {
        expected.boxes.push_back(std::string("Error: ") + label + " failed with error '" + names.at(error) + "'.");
    };
    const auto awaited = [](const Request& request, uint16_t id) {
        return std::find(request.unanswered.begin(), request.unanswered.end(), id) != request.unanswered.end();
    };

    std::mt19937 random(20261216);
    std::string steps;  // the run so far, for a failure's report
    for (int step = 0; step < 1500; ++step) {
        const int pick = static_cast<int>(random() % 10);
        if (pick < 3) {
            // A press: what it sends follows from the caption and the request's last copy.
            const size_t before = copies.size();
            const std::string caption = expected.caption;
            ASSERT_NO_FATAL_FAILURE(Press());
            Request* request = caption == "Abort" ? &abort : caption == "Disconnect" ? &stop : nullptr;
            const bool sends = request == nullptr || !awaited(*request, request->last) ||
                               clock.Now() - request->lastSentAt >= kSlowAnswerMs;
            ASSERT_EQ(copies.size(), before + (sends ? 1 : 0)) << steps;
            steps += sends ? std::string(1, copies.back().kind) + std::to_string(copies.size() - 1) + " " : "- ";
            answered.resize(copies.size());
            if (!sends)
                continue;
            if (request == nullptr) {
                expected.caption = "Abort";
                abort = stop = Request{};
            } else {
                request->unanswered.push_back(copies.back().id);
                request->last = copies.back().id;
                request->lastSentAt = clock.Now();
            }
        } else if (pick < 4) {
            clock.Advance(kSlowAnswerMs);
            steps += "late ";
        } else if (!copies.empty()) {
            // Mostly a copy of the current start's requests still unanswered, so that their
            // orders come up; else any copy.
            std::vector<size_t> awaitedCopies;
            for (size_t i = 0; i < copies.size(); ++i)
                if (copies[i].start == starts && !answered[i])
                    awaitedCopies.push_back(i);
            const size_t index = !awaitedCopies.empty() && random() % 3 != 0
                                     ? awaitedCopies[random() % awaitedCopies.size()]
                                     : random() % copies.size();
            const Copy& copy = copies[index];
            const bool success = random() % 2 == 0;
            const uint16_t error = success ? 0 : refusals[random() % std::size(refusals)];
            const uint32_t handle = 0x5000u + static_cast<uint32_t>(copy.start);
            steps += "answer" + std::to_string(index) + (success ? "+ " : "-" + std::to_string(error) + " ");
            const bool current = copy.start == starts && !answered[index];
            answered[index] = true;
            if (current && copy.kind == 's') {
                expected.caption = success ? "Disconnect" : "Connect";
                expected.handle = success ? handle : 0;
                if (!success && error != sim::kErrAborted)
                    box("WDSStartNetworkInterfaceReq", error);
            } else if (current) {
                Request& request = copy.kind == 'a' ? abort : stop;
                const bool last = copy.id == request.last;
                request.unanswered.erase(std::find(request.unanswered.begin(), request.unanswered.end(), copy.id));
                if (request.succeeded) {
                } else if (success) {
                    request.succeeded = true;
                    expected.caption = "Connect";
                    expected.handle = 0;
                    expected.detaches += copy.kind == 't' ? 1 : 0;
                } else if (last) {
                    box(copy.kind == 'a' ? "WDSAbortReq" : "WDSStopNetworkInterfaceReq", error);
                }
            }
            ASSERT_NO_FATAL_FAILURE(Answer(copy, error, handle));
        }
        ASSERT_EQ(Caption(), expected.caption) << steps;
        ASSERT_EQ(dlg->IsAborting(), expected.caption == "Abort") << steps;
        ASSERT_EQ(dlg->IsSessionUp(), expected.caption == "Disconnect") << steps;
        ASSERT_EQ(dlg->GetPacketDataHandle(), expected.handle) << steps;
        ASSERT_EQ(BoxTexts(), expected.boxes) << steps;
        ASSERT_EQ(Detaches() - detachesBefore, expected.detaches) << steps;
    }
}

TEST_F(SessionTest, ADoubleClickIsOnePressWhateverTheFirstClickChanged)
{
    ReachReady();
    // The second click of a double click comes once the first one's press has been
    // answered: the caption it would read is another by then.
    const auto secondClick = [&] {
        const QPoint centre = dlg->m_connect.GetWidget()->rect().center();
        QTest::mouseDClick(dlg->m_connect.GetWidget(), Qt::LeftButton, Qt::NoModifier, centre);
        QTest::mouseRelease(dlg->m_connect.GetWidget(), Qt::LeftButton, Qt::NoModifier, centre);
        ui::test::ProcessEvents();
    };

    // On Connect during a slow start: the start only, no abort.
    driver->AddAnswerRule({sim::kWds, kStart, sim::AnswerRule::Action::Hold});
    size_t from = dlg->sent.size();
    ui::test::Click(dlg->m_connect);
    ASSERT_TRUE(driver->WaitForRequest(sim::kWds, kStart, std::chrono::seconds(10)));
    secondClick();
    EXPECT_EQ(dlg->SentNamed("QMI_WDS_", from), std::vector<std::string>{"QMI_WDS_START_NETWORK_INTERFACE_REQ\n{\n}"});
    EXPECT_EQ(Caption(), "Abort");

    // On Abort: the start is aborted, and no new one follows.
    from = dlg->sent.size();
    ui::test::Click(dlg->m_connect);
    ASSERT_TRUE(WaitUntil([&] { return Caption() == "Connect" && !dlg->IsAborting(); }));
    secondClick();
    EXPECT_EQ(dlg->SentNamed("QMI_WDS_", from).size(), 1u);
    EXPECT_EQ(dlg->SentNamed("QMI_WDS_ABORT_REQ", from).size(), 1u);
    EXPECT_EQ(Caption(), "Connect");
    EXPECT_FALSE(driver->StateSnapshot().sessionUp);

    // On Disconnect: the session is stopped, and no new one started.
    driver->ClearAnswerRules();
    ui::test::Click(dlg->m_connect);
    ASSERT_TRUE(WaitUntil([&] { return dlg->IsSessionUp(); }));
    const uint32_t handle = dlg->GetPacketDataHandle();
    from = dlg->sent.size();
    ui::test::Click(dlg->m_connect);
    ASSERT_TRUE(WaitUntil([&] { return Caption() == "Connect" && !dlg->IsSessionUp(); }));
    secondClick();
    EXPECT_EQ(dlg->SentNamed("QMI_WDS_", from),
              (std::vector<std::string>{"QMI_WDS_STOP_NETWORK_INTERFACE_REQ\n{\n  PktDataHandle " +
                                        std::to_string(handle) + "\n}"}));
    EXPECT_EQ(Caption(), "Connect");
    EXPECT_FALSE(driver->StateSnapshot().sessionUp);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
}

TEST_F(SessionTest, AStartThatCannotBeSentGivesTheButtonBack)
{
    ReachReady();
    driver->FailWrites(1);
    ui::test::Click(dlg->m_connect);
    EXPECT_EQ(Caption(), "Connect");
    EXPECT_FALSE(dlg->IsAborting());
    EXPECT_TRUE(ConnectEnabled());
}

TEST_F(SessionTest, ADeviceResetClearsAnOutstandingStart)
{
    ReachReady();
    driver->AddAnswerRule({sim::kWds, kStart, sim::AnswerRule::Action::Hold});
    ui::test::Click(dlg->m_connect);
    ASSERT_EQ(Caption(), "Abort");
    driver->PullOut();
    ASSERT_TRUE(WaitUntil([&] { return dlg->GetUiState() == UIS_OFFLINE; }));
    EXPECT_EQ(Caption(), "Connect");
    EXPECT_FALSE(dlg->IsAborting());
    EXPECT_EQ(ui::WaitCursorCount(), 0);
}

TEST_F(SessionTest, FailuresOfStartAndStopShowTheErrorBox)
{
    ReachReady();
    // Behind the refused start's box the button already offers a new start.
    std::string behindTheBox;
    const ui::MessageBoxHandler recorder = ui::SetMessageBoxHandler([&](const ui::MessageBoxRequest& box) {
        behindTheBox = Caption();
        return recorder(box);
    });
    driver->AddAnswerRule({sim::kWds, kStart, sim::AnswerRule::Action::Fail, sim::kErrCallFailed});
    ui::test::Click(dlg->m_connect);
    ASSERT_TRUE(boxes.WaitForCount(1));
    ui::SetMessageBoxHandler(recorder);
    EXPECT_EQ(boxes.Boxes()[0].text, "Error: WDSStartNetworkInterfaceReq failed with error 'Call Failed'.");
    EXPECT_EQ(boxes.Boxes()[0].caption, "Error");
    EXPECT_EQ(boxes.Boxes()[0].type, MB_ICONERROR);
    EXPECT_EQ(behindTheBox, "Connect");
    EXPECT_EQ(Caption(), "Connect");
    EXPECT_FALSE(dlg->IsAborting());

    // A failed stop keeps the session and its handle.
    ui::test::Click(dlg->m_connect);
    ASSERT_TRUE(WaitUntil([&] { return dlg->IsSessionUp(); }));
    driver->AddAnswerRule({sim::kWds, kStop, sim::AnswerRule::Action::Fail, sim::kErrInternal});
    ui::test::Click(dlg->m_connect);
    ASSERT_TRUE(boxes.WaitForCount(2));
    EXPECT_EQ(boxes.Boxes()[1].text, "Error: WDSStopNetworkInterfaceReq failed with error 'Internal'.");
    EXPECT_TRUE(dlg->IsSessionUp());
    EXPECT_EQ(dlg->GetPacketDataHandle(), driver->StateSnapshot().packetDataHandle);
    EXPECT_EQ(Caption(), "Disconnect");
}

// The SIM's PIN1 state changes on the module after the window read it (the window does not
// ask the module to report it): Connect still offers a start, which the module refuses while
// the SIM waits for its PIN or is blocked. The window shows its refused-start box and gives
// the button back; with the PIN check off again the start goes through.
TEST_F(SessionTest, AStartTheModuleRefusesForItsSimShowsTheRefusedStartBox)
{
    const struct {
        const char* name;
        uint8_t pin1;
    } cases[] = {
        {"enabled, not verified", sim::kPinEnabledNotVerified},
        {"blocked", sim::kPinBlocked},
        {"permanently blocked", sim::kPinPermanentlyBlocked},
    };
    ReachReady();
    ASSERT_EQ(dlg->GetPin1Status(), sim::kPinDisabled);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.Clear();
        driver->Control({sim::ControlCommand::Kind::Pin1, c.pin1});
        // The window was not told: no lock, and Connect offers a start.
        EXPECT_FALSE(Shown(dlg->m_pinLock));
        ASSERT_TRUE(ConnectEnabled());
        const size_t from = dlg->sent.size();
        ui::test::Click(dlg->m_connect);
        ASSERT_EQ(dlg->SentNamed("QMI_WDS_START_NETWORK_INTERFACE_REQ", from).size(), 1u);
        ASSERT_TRUE(boxes.WaitForCount(1));
        EXPECT_EQ(boxes.Boxes()[0].text, "Error: WDSStartNetworkInterfaceReq failed with error 'Call Failed'.");
        EXPECT_EQ(boxes.Boxes()[0].caption, "Error");
        EXPECT_EQ(boxes.Boxes()[0].type, MB_ICONERROR);
        EXPECT_EQ(Caption(), "Connect");
        EXPECT_TRUE(ConnectEnabled());
        EXPECT_FALSE(dlg->IsAborting());
        EXPECT_FALSE(dlg->IsSessionUp());
        EXPECT_FALSE(driver->StateSnapshot().sessionUp);
    }
    EXPECT_EQ(Log().find("DMSEventReportInd"), std::string::npos);  // no PIN indication came

    driver->Control({sim::ControlCommand::Kind::Pin1, sim::kPinDisabled});
    ui::test::Click(dlg->m_connect);
    ASSERT_TRUE(WaitUntil([&] { return dlg->IsSessionUp(); }));
    EXPECT_EQ(Caption(), "Disconnect");
    EXPECT_EQ(boxes.Count(), 1u);
}

TEST_F(SessionTest, WithoutAHandleDisconnectDetachesOrTurnsAutoconnectOff)
{
    ReachReady();
    ASSERT_FALSE(dlg->IsAutoconnect());
    InjectStatus(2);
    ASSERT_TRUE(WaitUntil([&] { return Caption() == "Disconnect"; }));
    EXPECT_FALSE(dlg->IsSessionUp());
    size_t from = dlg->sent.size();
    ui::test::Click(dlg->m_connect);
    EXPECT_EQ(dlg->FirstSince(from), "QMI_NAS_INITIATE_ATTACH_REQ\n{\n  PsAttachAction 2\n}\n");
    EXPECT_NE(Log().find(":Connected, App will stop the Connection(Windows Default)\r\n"), std::string::npos);
    InjectStatus(1);
    ASSERT_TRUE(WaitUntil([&] { return Caption() == "Connect"; }));

    // A module that connects by itself: the autoconnect setting goes off instead.
    Close();
    driver->PullOut();
    driver->ConfigureState([](sim::ModuleState& s) { s.autoconnect = 1; });
    DeviceMonitor::Instance().ClearAdapters();
    ReachReady();
    ASSERT_TRUE(WaitUntil([&] { return dlg->IsAutoconnect(); }));
    InjectStatus(2);
    ASSERT_TRUE(WaitUntil([&] { return Caption() == "Disconnect"; }));
    from = dlg->sent.size();
    ui::test::Click(dlg->m_connect);
    EXPECT_EQ(dlg->FirstSince(from), "QMI_WDS_SETAUTOCONNECTSETTINGS_REQ\n{\n  autoconnect_settings 0\n}");
    EXPECT_FALSE(dlg->IsAutoconnect());
    ASSERT_TRUE(WaitUntil([&] { return driver->StateSnapshot().autoconnect == 0; }));
}

TEST_F(SessionTest, ACallTheNetworkEndedTakesItsHandleAndDisconnectEndsTheCallTheModuleMakesItself)
{
    ReachConnected();
    const uint32_t ended = dlg->GetPacketDataHandle();
    ASSERT_NE(ended, 0u);
    driver->DropDataCall(kCallEndReason);
    ASSERT_TRUE(WaitUntil([&] { return Caption() == "Connect"; }));
    EXPECT_FALSE(dlg->IsSessionUp());
    EXPECT_EQ(dlg->GetPacketDataHandle(), 0u);
    EXPECT_TRUE(ConnectEnabled());

    // The module brings a call up again by itself, under a handle of its own.
    driver->ConfigureState([](sim::ModuleState& s) {
        s.sessionUp = true;
        s.packetDataHandle = s.nextPacketDataHandle++;
    });
    ASSERT_NE(driver->StateSnapshot().packetDataHandle, ended);
    InjectStatus(2);
    ASSERT_TRUE(WaitUntil([&] { return Caption() == "Disconnect"; }));
    const size_t from = dlg->sent.size();
    ui::test::Click(dlg->m_connect);
    EXPECT_TRUE(dlg->SentNamed("QMI_WDS_STOP_NETWORK_INTERFACE_REQ", from).empty());  // no dead handle
    ASSERT_TRUE(WaitUntil([&] { return !driver->StateSnapshot().sessionUp && Caption() == "Connect"; }));
    ui::test::ProcessEvents();
    EXPECT_TRUE(boxes.Boxes().empty());
}

// With the automatic connection on, the call the module brought up by itself has no handle
// here: one Disconnect turns the automatic connection off, and the module ends that call.
TEST_F(SessionTest, OneDisconnectEndsTheCallTheAutomaticConnectionMade)
{
    driver->ConfigureState([](sim::ModuleState& s) { s.autoconnect = 1; });
    ReachReady();
    ASSERT_TRUE(WaitUntil([&] { return dlg->IsAutoconnect(); }));
    driver->Control({sim::ControlCommand::Kind::Reconnect});
    ASSERT_TRUE(driver->StateSnapshot().sessionUp);
    ASSERT_TRUE(WaitUntil([&] { return Caption() == "Disconnect"; }));
    EXPECT_EQ(dlg->GetPacketDataHandle(), 0u);

    const size_t from = dlg->sent.size();
    ui::test::Click(dlg->m_connect);
    ASSERT_TRUE(WaitUntil([&] { return Caption() == "Connect" && dlg->NoticesTaken(); }));
    EXPECT_FALSE(driver->StateSnapshot().sessionUp);
    EXPECT_EQ(driver->StateSnapshot().autoconnect, 0);
    EXPECT_FALSE(dlg->IsAutoconnect());
    EXPECT_FALSE(dlg->IsSessionUp());
    EXPECT_TRUE(ConnectEnabled());
    EXPECT_EQ(std::vector<std::string>(dlg->sent.begin() + static_cast<std::ptrdiff_t>(from), dlg->sent.end()),
              std::vector<std::string>{"QMI_WDS_SETAUTOCONNECTSETTINGS_REQ\n{\n  autoconnect_settings 0\n}"});
    // The module was asked nothing else that ends a call: no stop, no detach.
    using Request = std::pair<uint8_t, uint16_t>;  // service, message id
    const std::vector<Request> ends{{sim::kWds, kStop}, {sim::kWds, kSetAutoconnect}, {sim::kNas, kAttach}};
    std::vector<Request> ending;
    for (const sim::ReceivedRequest& r : driver->Received())
        if (r.message && std::count(ends.begin(), ends.end(), Request{r.service, r.message->messageId}) != 0)
            ending.emplace_back(r.service, r.message->messageId);
    EXPECT_EQ(ending, (std::vector<Request>{{sim::kWds, kSetAutoconnect}}));
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(SessionTest, ACaptionChangeLeavesTheUiStateAlone)
{
    ReachReady();

    // Debug polling keeps its beat while captions change in between.
    dlg->SendMessage(WM_CONFIG_ACTION, CONFIG_DEBUG_POLLING, 1);
    auto polls = [&] { return dlg->SentNamed("QMI_NAS_GET_SIGNAL_STRENGTH_REQ").size(); };
    const size_t before = polls();
    for (uint8_t status : {2, 1}) {
        clock.Advance(2000);
        InjectStatus(status);
        ASSERT_TRUE(WaitUntil([&] { return Caption() == (status == 2 ? "Disconnect" : "Connect"); }));
    }
    clock.Advance(2000);
    EXPECT_EQ(polls(), before + 2);  // at 3000 and 6000
    dlg->SendMessage(WM_CONFIG_ACTION, CONFIG_DEBUG_POLLING, 0);

    // A Connect the PIN state disabled stays disabled, whatever the caption does.
    for (uint8_t pin : {2, 1}) {
        SCOPED_TRACE(static_cast<int>(pin));
        driver->InjectIndication(sim::kDms, kDmsEventReport, {sim::FieldWriter().U8(pin).U8(3).U8(10).Done(0x11)});
        ASSERT_TRUE(WaitUntil([&] { return dlg->GetPin1Status() == pin; }));
        ASSERT_FALSE(ConnectEnabled());
        const bool locked = Shown(dlg->m_pinLock);
        for (uint8_t status : {2, 1}) {
            InjectStatus(status);
            ASSERT_TRUE(WaitUntil([&] { return Caption() == (status == 2 ? "Disconnect" : "Connect"); }));
            EXPECT_FALSE(ConnectEnabled());
            EXPECT_EQ(Shown(dlg->m_pinLock), locked);
        }
    }
}

TEST_F(SessionTest, AnUnexpectedCaptionSendsNothing)
{
    ReachReady();
    dlg->m_connect.SetWindowText("ddd");
    const size_t from = dlg->sent.size();
    ui::test::Click(dlg->m_connect);
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "Connect button has invalid text.");
    for (const char* request : {"QMI_WDS_", "QMI_NAS_INITIATE_ATTACH_REQ"})
        EXPECT_TRUE(dlg->SentNamed(request, from).empty()) << request;
}

}  // namespace
