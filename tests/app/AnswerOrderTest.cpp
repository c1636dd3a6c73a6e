// The answers to the Connect button's requests, in every order: a start, its abort and the
// stop of its session, each perhaps sent more than once, answered late, by a module that
// has gone, or under an id the transaction ids came round to; and the packet-service status
// coming between.

#include "tests/app/MainWindowFixture.h"

#include <algorithm>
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
constexpr uint16_t kAttach = 0x0023;

// WDS connection status.
constexpr uint8_t kDisconnected = 1;
constexpr uint8_t kConnected = 2;
constexpr uint8_t kSuspended = 3;
constexpr uint8_t kAuthenticating = 4;

std::string Refused(const char* request, const char* error)
{
    return std::string("Error: ") + request + " failed with error '" + error + "'.";
}
const std::string kRefusedAbort = Refused("WDSAbortReq", "No Effect");
const std::string kRefusedStop = Refused("WDSStopNetworkInterfaceReq", "No Effect");
const std::string kFailedStart = Refused("WDSStartNetworkInterfaceReq", "Call Failed");

// The module holds every start, abort, stop and detach; the test answers the copies the
// window sent, each by the id in its header, in the order it chooses.
class AnswerOrderTest : public MainWindowTest {
protected:
    struct Copy {
        char kind;    // 's' start, 'a' abort, 't' stop
        uint16_t id;  // the id in its header
        int start;    // the starts sent before it, itself included: the start it belongs to
    };

    void HoldTheModule()
    {
        for (const auto& [service, id] : {std::pair{sim::kWds, kStart}, {sim::kWds, kAbort}, {sim::kWds, kStop},
                                          std::pair{sim::kNas, kAttach}})
            driver->AddAnswerRule({service, id, sim::AnswerRule::Action::Hold, sim::kErrInternal, {}, -1});
    }

    // Presses Connect and notes the start, abort or stop it sent, if any; a detach (a press
    // on a call without a handle, or after a stop's success) is counted apart.
    void Press()
    {
        const size_t from = dlg->sent.size();
        ui::test::Click(dlg->m_connect);
        for (size_t i = from; i < dlg->sent.size(); ++i) {
            const std::string& text = dlg->sent[i];
            if (text.rfind("QMI_NAS_INITIATE_ATTACH_REQ", 0) == 0)
                continue;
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

    // Hands the window a message of the WDS service as the transport would, and waits until
    // it has been taken.
    void Take(const sim::QmiMessage& message)
    {
        ASSERT_TRUE(Deliver(sim::kWds, message));
        ASSERT_TRUE(WaitUntil([&] { return dlg->NoticesTaken(); }));
        ui::test::ProcessEvents();
    }

    // Answers a copy: `error` 0 is success (a start's brings its handle, HandleOf).
    void Answer(const Copy& copy, uint16_t error)
    {
        sim::QmiMessage request;
        request.messageId = copy.kind == 's' ? kStart : copy.kind == 'a' ? kAbort : kStop;
        request.transactionId = copy.id;
        std::vector<sim::Tlv> tlvs;
        if (copy.kind == 's' && (error == 0 || error == sim::kErrNoEffect))
            tlvs.push_back(sim::FieldWriter().U32(HandleOf(copy)).Done(0x01));
        Take(sim::MakeResponse(request, error, tlvs));
    }
    static uint32_t HandleOf(const Copy& copy) { return 0x5000u + static_cast<uint32_t>(copy.start); }

    // The module's packet-service status indication.
    void Status(uint8_t status)
    {
        Take(sim::MakeIndication(kPacketServiceStatus, {sim::FieldWriter().U8(status).U8(0).Done(0x01)}));
    }

    size_t Detaches() const { return dlg->SentNamed("QMI_NAS_INITIATE_ATTACH_REQ").size(); }

    std::vector<Copy> copies;
    int starts = 0;
};

// What the window shows: the caption, whether a start is awaited (the aborting flag, the
// wait cursor) and whether a session of the window's own is up (the session flag, with a
// handle).
struct View {
    std::string caption;
    bool awaiting;
    bool session;
};
const View kOffered{"Connect", false, false};
const View kAwaited{"Abort", true, false};
const View kUp{"Disconnect", false, true};
// A call the module has up of its own making: no handle, and Disconnect ends it the module's
// way (a detach here: the automatic connection is off).
const View kModulesOwn{"Disconnect", false, false};

// A scripted run of presses, waits, answers and statuses, with what the window shows along it.
struct AnswerStep {
    enum Op { Press, Late, Answer, Status, Expect } op;
    std::string copy{};                // Answer: the copy answered ("abort2": the second abort)
    uint16_t value = 0;                // Answer: the error, 0 succeeds; Status: the status
    View view{};                       // Expect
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
        case AnswerStep::Answer:
            ASSERT_NO_FATAL_FAILURE(Answer(Named(step.copy), step.value));
            break;
        case AnswerStep::Status:
            ASSERT_NO_FATAL_FAILURE(Status(static_cast<uint8_t>(step.value)));
            break;
        case AnswerStep::Expect:
            EXPECT_EQ(Caption(), step.view.caption);
            EXPECT_EQ(dlg->IsAborting(), step.view.awaiting);
            EXPECT_EQ(GetCursor() == LoadCursorA(nullptr, IDC_WAIT), step.view.awaiting);
            EXPECT_EQ(dlg->IsSessionUp(), step.view.session);
            EXPECT_EQ(dlg->GetPacketDataHandle() != 0, step.view.session);
            EXPECT_TRUE(ConnectEnabled());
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
AnswerStep StatusCame(uint8_t status) { return {AnswerStep::Status, {}, status}; }
AnswerStep Shows(const View& view, size_t copies, std::vector<std::string> boxes = {}, size_t detaches = 0)
{
    return {AnswerStep::Expect, {}, 0, view, std::move(boxes), copies, detaches};
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ScriptedAnswerTest,
    ::testing::Values(
        // A late answer to an earlier start, to the abort of an earlier start or to the stop
        // of an earlier session changes nothing; a copy of the current request that succeeds
        // counts whatever came between; a refusal is told when it is of the copy sent last and
        // no copy has succeeded.
        AnswerOrderRow{"StartAbortedThenFirstAbortSucceedsThenTheOneSentAgainRefused",
                       {Pressed(), Pressed(), Late(), Pressed(), Answered("start1", sim::kErrAborted),
                        Shows(kOffered, 3), Answered("abort1", 0), Answered("abort2", sim::kErrInvalidTransactionId),
                        Shows(kOffered, 3)}},
        AnswerOrderRow{"TheOneSentAgainRefusedFirstThenTheFirstSucceeds",
                       {Pressed(), Pressed(), Late(), Pressed(), Answered("abort2", sim::kErrNoEffect),
                        Shows(kAwaited, 3, {kRefusedAbort}), Answered("abort1", 0), Shows(kOffered, 3, {kRefusedAbort}),
                        Answered("start1", sim::kErrAborted), Shows(kOffered, 3, {kRefusedAbort})}},
        AnswerOrderRow{"AnEarlierStartsAbortSucceedsLateWhileTheNewAbortWaits",
                       {Pressed(), Pressed(), Answered("start1", sim::kErrAborted), Pressed(), Pressed(),
                        Answered("abort1", 0), Shows(kAwaited, 4), Pressed(), Shows(kAwaited, 4),
                        Answered("abort2", sim::kErrNoEffect), Shows(kAwaited, 4, {kRefusedAbort})}},
        AnswerOrderRow{"TheOnlyCopyOfAnEarlierStartsAbortRefusedLate",
                       {Pressed(), Pressed(), Answered("start1", sim::kErrAborted), Pressed(), Pressed(),
                        Answered("abort1", sim::kErrNoEffect), Shows(kAwaited, 4), Pressed(), Shows(kAwaited, 4),
                        Answered("abort2", sim::kErrNoEffect), Shows(kAwaited, 4, {kRefusedAbort}), Pressed(),
                        Shows(kAwaited, 5, {kRefusedAbort})}},
        // After an earlier copy's success, the copy that was sent last belongs to the
        // request that is over: the next start's abort is awaited alone.
        AnswerOrderRow{"AfterAnEarlierCopysSuccessTheNextAbortIsAwaitedAlone",
                       {Pressed(), Pressed(), Late(), Pressed(), Answered("abort1", 0), Shows(kOffered, 3), Pressed(),
                        Pressed(), Answered("abort2", sim::kErrNoEffect), Shows(kAwaited, 5), Pressed(),
                        Shows(kAwaited, 5), Answered("abort3", sim::kErrNoEffect),
                        Shows(kAwaited, 5, {kRefusedAbort})}},
        AnswerOrderRow{"AnEarlierStartAbortedAfterANewOneWasSent",
                       {Pressed(), Pressed(), Answered("abort1", 0), Shows(kOffered, 2), Pressed(),
                        Answered("start1", sim::kErrAborted), Shows(kAwaited, 3), Answered("start2", 0),
                        Shows(kUp, 3)}},
        AnswerOrderRow{"AnEarlierStartSucceedsAfterANewOneWasSent",
                       {Pressed(), Pressed(), Answered("abort1", 0), Pressed(), Answered("start1", 0),
                        Shows(kAwaited, 3), Answered("start2", sim::kErrCallFailed),
                        Shows(kOffered, 3, {kFailedStart})}},
        AnswerOrderRow{"AStopsFirstCopySucceedsTheOneSentAgainIsRefused",
                       {Pressed(), Answered("start1", 0), Pressed(), Late(), Pressed(), Answered("stop1", 0),
                        Shows(kOffered, 3, {}, 1), Answered("stop2", sim::kErrNoEffect), Shows(kOffered, 3, {}, 1)}},
        AnswerOrderRow{"TwoCopiesOfAStopSucceedOneDetach",
                       {Pressed(), Answered("start1", 0), Pressed(), Late(), Pressed(), Answered("stop2", 0),
                        Answered("stop1", 0), Shows(kOffered, 3, {}, 1)}},
        AnswerOrderRow{"AnEarlierSessionsStopAnsweredLateWhileANewStartWaitsAndOnceItIsUp",
                       {Pressed(), Answered("start1", 0), Pressed(), Late(), Pressed(), Answered("stop2", 0),
                        Shows(kOffered, 3, {}, 1), Pressed(), Answered("stop1", 0), Shows(kAwaited, 4, {}, 1),
                        Answered("start2", 0), Pressed(), Answered("stop1", sim::kErrNoEffect),
                        Shows(kUp, 5, {}, 1), Answered("stop3", sim::kErrNoEffect),
                        Shows(kUp, 5, {kRefusedStop}, 1)}},
        AnswerOrderRow{"ACopyAnsweredTwiceCountsOnce",
                       {Pressed(), Pressed(), Answered("abort1", sim::kErrNoEffect),
                        Shows(kAwaited, 2, {kRefusedAbort}), Answered("abort1", sim::kErrNoEffect),
                        Shows(kAwaited, 2, {kRefusedAbort})}},

        // A start's answer ends its abort. Aborted, the user's own doing: the copy sent again
        // finds nothing to abort, and its refusal, before the first copy's success or with
        // none to come, says nothing.
        AnswerOrderRow{"AStartAbortedEndsItsAbortWhoseCopySentAgainIsRefused",
                       {Pressed(), Pressed(), Late(), Pressed(), Answered("start1", sim::kErrAborted),
                        Answered("abort2", sim::kErrInvalidTransactionId), Shows(kOffered, 3),
                        Answered("abort1", 0), Shows(kOffered, 3)}},
        // Refused on its own: one failure, one box, whatever its abort is answered.
        AnswerOrderRow{"AStartRefusedOnItsOwnIsOneFailureWhateverItsAbortIsAnswered",
                       {Pressed(), Pressed(), Late(), Pressed(), Answered("start1", sim::kErrCallFailed),
                        Shows(kOffered, 3, {kFailedStart}), Answered("abort2", sim::kErrNoEffect),
                        Answered("abort1", sim::kErrInvalidTransactionId), Shows(kOffered, 3, {kFailedStart})}},
        // Succeeded: the call came up though the user aborted. The abort's refusal is told
        // once, after the start's answer or before it; its success does not end the call.
        AnswerOrderRow{"AStartThatSucceededTellsItsAbortsRefusalOnce",
                       {Pressed(), Pressed(), Late(), Pressed(), Answered("start1", 0), Shows(kUp, 3),
                        Answered("abort1", sim::kErrNoEffect), Shows(kUp, 3), Answered("abort2", sim::kErrNoEffect),
                        Shows(kUp, 3, {kRefusedAbort})}},
        AnswerOrderRow{"AnAbortRefusedBeforeItsStartSucceededIsToldOnce",
                       {Pressed(), Pressed(), Answered("abort1", sim::kErrNoEffect),
                        Shows(kAwaited, 2, {kRefusedAbort}), Answered("start1", 0), Shows(kUp, 2, {kRefusedAbort})}},
        AnswerOrderRow{"AnAbortsSuccessAfterItsStartSucceededLeavesTheCallUp",
                       {Pressed(), Pressed(), Answered("start1", 0), Answered("abort1", 0), Shows(kUp, 2), Pressed(),
                        Shows(kUp, 3)}},

        // While a start is awaited, a status other than connected (a module setting the call
        // up, or a status asked for before the press) leaves "Abort": a press aborts the start,
        // it sends no second one. Connected shows the call.
        AnswerOrderRow{"AStatusOtherThanConnectedLeavesTheStartToItsAnswer",
                       {Pressed(), StatusCame(kDisconnected), StatusCame(kAuthenticating), StatusCame(kSuspended),
                        Shows(kAwaited, 1), Pressed(), Shows(kAwaited, 2), Answered("start1", sim::kErrAborted),
                        Shows(kOffered, 2), StatusCame(kDisconnected), Shows(kOffered, 2)}},
        AnswerOrderRow{"AConnectedStatusWhileAStartIsAwaitedShowsTheCall",
                       {Pressed(), StatusCame(kConnected), Shows({"Disconnect", true, false}, 1),
                        Answered("start1", 0), Shows(kUp, 1), StatusCame(kDisconnected), Shows(kOffered, 1)}},
        // Refused with "No Effect", the module's word for a call already up (one it made
        // itself while the start waited): that call is shown, with no box; Disconnect ends it
        // as any call the module makes itself.
        AnswerOrderRow{"AStartRefusedForACallAlreadyUpShowsThatCall",
                       {Pressed(), Answered("start1", sim::kErrNoEffect), Shows(kModulesOwn, 1), Pressed(),
                        Shows(kModulesOwn, 1, {}, 1), StatusCame(kDisconnected), Shows(kOffered, 1, {}, 1)}},
        AnswerOrderRow{"AnAbortedStartRefusedForACallAlreadyUpShowsThatCall",
                       {Pressed(), Pressed(), Answered("start1", sim::kErrNoEffect),
                        Answered("abort1", sim::kErrNoEffect), Shows(kModulesOwn, 2)}}),
    [](const ::testing::TestParamInfo<AnswerOrderRow>& info) { return std::string(info.param.name); });

// Transaction ids are 16 bits: a copy sent again after the ids came round can take the id
// of an earlier copy still awaited. It is one copy awaited, not two: once answered, the next
// press sends the request again at once.
TEST_F(AnswerOrderTest, ACopySentAgainUnderTheIdOfOneAwaitedIsAwaitedOnce)
{
    ReachReady();
    HoldTheModule();
    ASSERT_NO_FATAL_FAILURE(Press());
    ASSERT_NO_FATAL_FAILURE(Press());  // abort1, never answered
    const uint16_t id = Named("abort1").id;
    while (GetNextTransactionId() != static_cast<uint16_t>(id == 1 ? 65535 : id - 1)) {
    }
    clock.Advance(kSlowAnswerMs);
    ASSERT_NO_FATAL_FAILURE(Press());
    ASSERT_EQ(copies.size(), 3u);
    ASSERT_EQ(Named("abort2").id, id) << "another request took the id";
    ASSERT_NO_FATAL_FAILURE(Answer(Named("abort2"), sim::kErrNoEffect));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{kRefusedAbort});
    EXPECT_EQ(Caption(), "Abort");
    ASSERT_NO_FATAL_FAILURE(Press());
    EXPECT_EQ(copies.size(), 4u) << "the press after the refusal sent nothing";
    EXPECT_EQ(copies.back().kind, 'a');
}

// Between a module's going and the next one's coming, an answer the module that went had
// queued changes nothing: no call is shown without a module, no box tells of a request
// that went with it. The next module is sent nothing yet: an answer to a request it was
// never sent changes nothing either, and a copy of a new request under the id of one that
// went with the module is the new one's own.
TEST_F(AnswerOrderTest, AModuleGoneTakesItsAnswersWithIt)
{
    const struct {
        const char* name;
        const char* copy;  // answered once the module has gone
        uint16_t error;
        bool up;           // the start succeeds before the second press, which then stops it
        int presses;       // before the pull-out
    } rows[] = {
        {"a start's success", "start1", 0, false, 1},
        {"an abort's refusal", "abort1", sim::kErrNoEffect, false, 2},
        {"an abort's success", "abort1", 0, false, 2},
        {"a stop's refusal", "stop1", sim::kErrNoEffect, true, 2},
        {"a stop's success", "stop1", 0, true, 2},
    };
    ReachReady();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        HoldTheModule();
        boxes.Clear();
        copies.clear();
        starts = 0;
        for (int press = 1; press <= row.presses; ++press) {
            ASSERT_NO_FATAL_FAILURE(Press());
            if (press == 1 && row.up) {
                ASSERT_NO_FATAL_FAILURE(Answer(Named("start1"), 0));
            }
        }
        const size_t detaches = Detaches();
        PullOutAndWaitForTheDetach();
        ASSERT_EQ(Caption(), "Connect");
        ASSERT_NO_FATAL_FAILURE(Answer(Named(row.copy), row.error));
        ASSERT_NO_FATAL_FAILURE(Status(kConnected));
        EXPECT_EQ(Caption(), "Connect");
        EXPECT_FALSE(dlg->IsSessionUp());
        EXPECT_FALSE(dlg->IsAborting());
        EXPECT_EQ(dlg->GetPacketDataHandle(), 0u);
        EXPECT_NE(GetCursor(), LoadCursorA(nullptr, IDC_WAIT));
        EXPECT_FALSE(ConnectEnabled());
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
        EXPECT_EQ(Detaches(), detaches);

        driver->ClearAnswerRules();
        const int before = dlg->responses;
        PlugInAndConnect();
        ASSERT_TRUE(WaitUntil([&] {
            return dlg->GetUiState() == UIS_READY && dlg->responses >= before + 10 && dlg->NoticesTaken();
        }));
        ASSERT_EQ(Caption(), "Connect");
        // Answers to what this module was never sent.
        ASSERT_NO_FATAL_FAILURE(Answer(Named(row.copy), row.error));
        ASSERT_NO_FATAL_FAILURE(Answer({'t', static_cast<uint16_t>(Named(row.copy).id ^ 0x8000), 1}, sim::kErrNoEffect));
        EXPECT_EQ(Caption(), "Connect");
        EXPECT_FALSE(dlg->IsSessionUp());
        EXPECT_TRUE(ConnectEnabled());
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
    }

    // A start, and its abort under the id of a copy the module took with it.
    HoldTheModule();
    const uint16_t stale = copies.back().id;
    ASSERT_NO_FATAL_FAILURE(Press());
    while (GetNextTransactionId() != static_cast<uint16_t>(stale == 1 ? 65535 : stale - 1)) {
    }
    ASSERT_NO_FATAL_FAILURE(Press());
    ASSERT_EQ(copies.back().kind, 'a');
    ASSERT_EQ(copies.back().id, stale) << "another request took the id";
    ASSERT_NO_FATAL_FAILURE(Answer(copies.back(), sim::kErrNoEffect));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{kRefusedAbort});
    EXPECT_EQ(Caption(), "Abort");
}

// Presses, waits, statuses and answers in random orders, each answer to any copy sent so
// far, answered or not, current or not. After each step the window shows what the user
// should see, kept here from what the module has said: of the start now current, whether it
// has been answered and how; of its abort and its stop, which copy was sent last, which the
// module has answered, and whether one of them succeeded.
TEST_F(AnswerOrderTest, EveryOrderOfAnswersIsTakenForTheRequestsTheyAnswer)
{
    ReachReady();
    HoldTheModule();
    const size_t detachesBefore = Detaches();
    struct Expected {
        std::string caption = "Connect";
        bool awaiting = false;  // a start awaited: no answer to it, no abort of it done
        bool session = false;
        uint32_t handle = 0;
        std::vector<std::string> boxes;
        size_t detaches = 0;
    } expected;
    enum class Start { Awaited, Succeeded, Refused };
    struct Request {  // the copies of the current start's abort or stop
        std::vector<uint16_t> sent;
        std::vector<uint16_t> answered;
        DWORD lastSentAt = 0;
        bool done = false;  // a copy succeeded
        bool Awaits(uint16_t id) const
        {
            return std::count(sent.begin(), sent.end(), id) > std::count(answered.begin(), answered.end(), id);
        }
        bool LastAwaited() const { return !sent.empty() && Awaits(sent.back()); }
    };
    Start start = Start::Awaited;
    Request abort, stop;
    const uint16_t refusals[] = {sim::kErrNoEffect, sim::kErrInternal, sim::kErrAborted, sim::kErrCallFailed,
                                 sim::kErrInvalidTransactionId};
    const std::map<uint16_t, std::string> names{{sim::kErrNoEffect, "No Effect"},
                                                {sim::kErrInternal, "Internal"},
                                                {sim::kErrAborted, "Aborted"},
                                                {sim::kErrCallFailed, "Call Failed"},
                                                {sim::kErrInvalidTransactionId, "Invalid Transaction ID"}};
    const auto box = [&](const char* label, uint16_t error) {
        expected.boxes.push_back(Refused(label, names.at(error).c_str()));
    };
    const auto show = [&](const char* caption, bool session, uint32_t handle) {
        expected.caption = caption;
        expected.awaiting = false;
        expected.session = session;
        expected.handle = handle;
    };
    std::vector<bool> answered;  // by copy

    std::mt19937 random(20261216);
    std::string steps;  // the run so far, for a failure's report
    for (int step = 0; step < 1500; ++step) {
        const int pick = static_cast<int>(random() % 20);
        if (pick < 6) {
            // A press sends what the caption offers; an abort or a stop only when its copy sent
            // last has been answered, or has waited long.
            const size_t before = copies.size(), detachesSent = Detaches();
            const std::string caption = expected.caption;
            ASSERT_NO_FATAL_FAILURE(Press());
            Request* request = caption == "Abort"                             ? &abort
                               : caption == "Disconnect" && expected.handle != 0 ? &stop
                                                                                 : nullptr;
            const bool detach = caption == "Disconnect" && request == nullptr;
            const bool sends = !detach && (request == nullptr || !request->LastAwaited() ||
                                           clock.Now() - request->lastSentAt >= kSlowAnswerMs);
            ASSERT_EQ(copies.size(), before + (sends ? 1 : 0)) << steps;
            ASSERT_EQ(Detaches(), detachesSent + (detach ? 1 : 0)) << steps;
            expected.detaches += detach ? 1 : 0;
            steps += sends ? std::string(1, copies.back().kind) + std::to_string(copies.size() - 1) + " "
                           : detach ? "d " : "- ";
            answered.resize(copies.size());
            if (!sends)
                continue;
            if (request == nullptr) {  // a new start: what was the last one's is over
                expected.caption = "Abort";
                expected.awaiting = true;
                start = Start::Awaited;
                abort = stop = Request{};
            } else {
                request->sent.push_back(copies.back().id);
                request->lastSentAt = clock.Now();
            }
        } else if (pick < 8) {
            clock.Advance(kSlowAnswerMs);
            steps += "late ";
        } else if (pick < 10) {
            // The module's status: connected shows a call; anything else ends it, unless a
            // start is awaited, whose own answer decides.
            const uint8_t status = static_cast<uint8_t>(1 + random() % 4);
            steps += "status" + std::to_string(status) + " ";
            ASSERT_NO_FATAL_FAILURE(Status(status));
            if (status == kConnected) {
                expected.caption = "Disconnect";
            } else if (!expected.awaiting) {
                expected.caption = "Connect";
                if (status == kDisconnected)
                    expected.session = false, expected.handle = 0;
            }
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
            steps += "answer" + std::to_string(index) + (success ? "+ " : "-" + std::to_string(error) + " ");
            // Only the first answer to a copy of the current start's requests means anything.
            const bool current = copy.start == starts && !answered[index];
            answered[index] = true;
            if (current && copy.kind == 's') {
                start = success ? Start::Succeeded : Start::Refused;
                if (success)
                    show("Disconnect", true, HandleOf(copy));
                else if (error == sim::kErrNoEffect)  // a call of the module's own is up
                    show("Disconnect", false, 0);
                else
                    show("Connect", false, 0);
                if (!success && error != sim::kErrNoEffect && error != sim::kErrAborted)
                    box("WDSStartNetworkInterfaceReq", error);
            } else if (current) {
                Request& request = copy.kind == 'a' ? abort : stop;
                const bool last = copy.id == request.sent.back();
                request.answered.push_back(copy.id);
                const bool wasDone = request.done;
                request.done = request.done || success;
                // Once a copy succeeded the request is done. A refused start has ended its
                // abort; a start that succeeded has a call up, which its abort's success does
                // not end, but its refusal is told: the call came up though the user aborted.
                if (wasDone || (copy.kind == 'a' && start == Start::Refused)) {
                } else if (success && copy.kind == 'a') {
                    if (start == Start::Awaited)
                        show("Connect", false, 0);
                } else if (success) {
                    show("Connect", false, 0);
                    ++expected.detaches;
                } else if (last) {
                    box(copy.kind == 'a' ? "WDSAbortReq" : "WDSStopNetworkInterfaceReq", error);
                }
            }
            ASSERT_NO_FATAL_FAILURE(Answer(copy, error));
        }
        ASSERT_EQ(Caption(), expected.caption) << steps;
        ASSERT_EQ(dlg->IsAborting(), expected.awaiting) << steps;
        ASSERT_EQ(dlg->IsSessionUp(), expected.session) << steps;
        ASSERT_EQ(dlg->GetPacketDataHandle(), expected.handle) << steps;
        ASSERT_EQ(BoxTexts(), expected.boxes) << steps;
        ASSERT_EQ(Detaches() - detachesBefore, expected.detaches) << steps;
    }
}

}  // namespace
