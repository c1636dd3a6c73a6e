// The Connect button: start ("Abort", then "Disconnect"), abort with the start's
// transaction id, stop with and without a handle, failures, and the packet-service status
// moving the caption.

#include "tests/app/MainWindowFixture.h"

#include <QTest>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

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
        const auto received = driver->Received();
        const size_t before = static_cast<size_t>(std::count_if(received.begin(), received.end(), [](const auto& r) {
            return r.service == sim::kWds && r.message && r.message->messageId == kStart;
        }));
        driver->AddAnswerRule({sim::kWds, kStart, sim::AnswerRule::Action::Hold});
        ui::test::Click(dlg->m_connect);
        ASSERT_TRUE(WaitUntil([&] { return Caption() == "Abort" && dlg->GetStartTransactionId() != 0; }));
        // Held by the module once it has come to it.
        ASSERT_TRUE(driver->WaitForRequest(sim::kWds, kStart, std::chrono::seconds(10), before + 1));
    }
    // A window of its own, ready, on the module plugged in anew with no call up and the
    // automatic connection as given.
    void ReachReadyAnew(uint8_t autoconnect = 0)
    {
        if (dlg) {
            Close();
            driver->PullOut();
            DeviceMonitor::Instance().ClearAdapters();
        }
        driver->ClearAnswerRules();
        driver->ConfigureState([&](sim::ModuleState& s) {
            s.autoconnect = autoconnect;
            s.sessionUp = false;
        });
        ReachReady();
        ASSERT_TRUE(WaitUntil([&] { return dlg->IsAutoconnect() == (autoconnect != 0); }));
    }
    // The log's first line that holds `text` after `from`, from `text` on; empty when none does.
    std::string LogLineFrom(const std::string& text, size_t from = 0) const
    {
        const std::string log = Log();
        const size_t at = log.find(text, from);
        return at == std::string::npos ? std::string() : log.substr(at, log.find('\n', at) - at);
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
// sent last is told, once, whichever answer comes first. The copy sent first is only logged,
// refused before or after the last one, or not until the request is done; once it has
// succeeded, the refusal of the last one is only logged too. A stop refused: the button
// offers it again. An abort refused: the module knows no such start, and the window waits
// for it no more; should the module carry it out all the same, its call shows.
TEST_F(SessionTest, OfTwoRefusedCopiesOfAnAbortOrAStopTheOneSentLastIsTold)
{
    ReachReady();
    struct Kind {
        const char* name;
        uint16_t request;
        const char* text;
        const char* label;
        const char* caption;  // after its refusal
        std::function<void()> begin;
        // What follows the refusal, told; `first` refuses the copy sent first with the reason
        // it is only logged for.
        std::function<void(const std::function<void(const std::string&)>& first, bool firstAwaited)> then;
    };
    // A stop refused: the button offers it again at once, and it goes through now.
    const auto stopAgain = [&](const std::function<void(const std::string&)>& first, bool firstAwaited) {
        driver->ClearAnswerRules();
        const size_t again = dlg->sent.size();
        const size_t logAgain = Log().size();
        ui::test::Click(dlg->m_connect);
        EXPECT_EQ(dlg->SentNamed("QMI_WDS_STOP_NETWORK_INTERFACE_REQ", again).size(), 1u);
        ASSERT_TRUE(WaitUntil([&] {
            return Log().find(":indRCP->GetConnectionStatus() = 1\r\n", logAgain) != std::string::npos &&
                   dlg->NoticesTaken();
        }));
        if (firstAwaited)
            first("a copy answered after another had succeeded");
    };
    // An abort refused: no wait, and the module is asked what is up (nothing). The start
    // the module still holds, carried out at last, shows its call; Disconnect ends it.
    const auto abortEnded = [&](const std::function<void(const std::string&)>& first, bool firstAwaited) {
        EXPECT_FALSE(dlg->IsAborting());
        EXPECT_NE(GetCursor(), LoadCursorA(nullptr, IDC_WAIT));
        const auto last = [&](const std::string& name) {
            for (size_t i = dlg->sent.size(); i-- > 0;)
                if (dlg->sent[i].rfind(name, 0) == 0)
                    return i;
            return size_t{0};
        };
        EXPECT_GT(last("QMI_WDS_GET_PKT_SRVC_STATUS_REQ"), last("QMI_WDS_ABORT_REQ")) << "the module was not asked";
        // The module answers the status request before it lets go of the start.
        const size_t asked = dlg->SentNamed("QMI_WDS_GET_PKT_SRVC_STATUS_REQ").size();
        ASSERT_TRUE(driver->WaitForRequest(sim::kWds, kPacketServiceStatus, std::chrono::seconds(10), asked));
        driver->ClearAnswerRules();
        driver->ReleaseHeld(sim::kWds, kStart);
        ASSERT_TRUE(WaitUntil([&] { return dlg->IsSessionUp(); }));
        EXPECT_EQ(Caption(), "Disconnect");
        EXPECT_EQ(dlg->GetPacketDataHandle(), driver->StateSnapshot().packetDataHandle);
        if (firstAwaited)
            first("a copy sent before the last one");
        ui::test::Click(dlg->m_connect);
        ASSERT_TRUE(WaitUntil([&] { return !dlg->IsSessionUp() && !driver->StateSnapshot().sessionUp; }));
    };
    const std::vector<Kind> kinds = {
        {"abort", kAbort, "QMI_WDS_ABORT_REQ", "WDSAbortReq", "Connect", [&] { HoldAStart(); }, abortEnded},
        {"stop", kStop, "QMI_WDS_STOP_NETWORK_INTERFACE_REQ", "WDSStopNetworkInterfaceReq", "Disconnect",
         [&] { BringACallUp(); }, stopAgain},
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
            ASSERT_NO_FATAL_FAILURE(kind.then(refuseTheFirst, order.answers == Answers::LastWhileTheFirstIsUnanswered));
            EXPECT_FALSE(dlg->IsSessionUp() || dlg->IsAborting());
            ui::test::ProcessEvents();
            EXPECT_EQ(BoxTexts(), told);
            EXPECT_EQ(Caption(), "Connect");
            EXPECT_EQ(driver->HeldCount(), 0u);
        }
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

// The module's going ends whatever was awaited and whatever call was up: "Connect",
// disabled, no wait cursor, no handle. It goes when it is pulled out, and when its connection
// ends with the adapter still there (the computer going to sleep).
TEST_F(SessionTest, TheModulesGoingEndsAnOutstandingStartAndTheCall)
{
    const struct {
        const char* name;
        std::function<void()> begin;
        const char* caption;
    } rows[] = {
        {"a start awaited", [&] { HoldAStart(); }, "Abort"},
        {"the window's own call", [&] { BringACallUp(); }, "Disconnect"},
        {"the module's own call", [&] { InjectStatus(2); }, "Disconnect"},
    };
    for (const bool pulledOut : {true, false}) {
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(row.name) + (pulledOut ? ", pulled out" : ", its connection ended"));
            ASSERT_NO_FATAL_FAILURE(ReachReadyAnew());
            row.begin();
            ASSERT_TRUE(WaitUntil([&] { return Caption() == row.caption; }));
            if (pulledOut) {
                PullOutAndWaitForTheDetach();
            } else {
                ui::InjectPowerEvent(PBT_APMSUSPEND);
                ASSERT_TRUE(WaitUntil([&] { return !dlg->IsDeviceReady() && dlg->NoticesTaken(); }));
                ui::test::ProcessEvents();
            }
            EXPECT_EQ(Caption(), "Connect");
            EXPECT_FALSE(ConnectEnabled());
            EXPECT_FALSE(dlg->IsAborting());
            EXPECT_FALSE(dlg->IsSessionUp());
            EXPECT_EQ(dlg->GetPacketDataHandle(), 0u);
            EXPECT_EQ(ui::WaitCursorCount(), 0);
            EXPECT_NE(GetCursor(), LoadCursorA(nullptr, IDC_WAIT));
        }
    }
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
    ASSERT_NO_FATAL_FAILURE(ReachReadyAnew(1));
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

// The status the window asks for when the module becomes ready may be answered after
// Connect was pressed: "not connected" then is the module before the start, not an end of
// it. "Abort" stays, and the next press aborts the start instead of sending a second one.
TEST_F(SessionTest, AStatusAnsweredAfterAPressLeavesTheStartToItsAnswer)
{
    driver->AddAnswerRule({sim::kWds, kPacketServiceStatus, sim::AnswerRule::Action::Hold});
    driver->AddAnswerRule({sim::kWds, kStart, sim::AnswerRule::Action::Hold});
    ASSERT_TRUE(driver->PlugIn());
    Open();
    ASSERT_TRUE(WaitUntil([&] { return dlg->GetUiState() == UIS_ADAPTER_FOUND; }));
    clock.Advance(1500);
    // Ready, with the answers to the start-up requests but the status taken.
    ASSERT_TRUE(WaitUntil([&] {
        return dlg->GetUiState() == UIS_READY && ConnectEnabled() && dlg->responses >= 9 && dlg->NoticesTaken();
    }));
    ASSERT_TRUE(driver->WaitForRequest(sim::kWds, kPacketServiceStatus, std::chrono::seconds(10)));

    ui::test::Click(dlg->m_connect);
    ASSERT_TRUE(driver->WaitForRequest(sim::kWds, kStart, std::chrono::seconds(10)));
    driver->ReleaseHeld(sim::kWds, kPacketServiceStatus);
    ASSERT_TRUE(WaitUntil([&] { return dlg->responses >= 10 && dlg->NoticesTaken(); }));
    ui::test::ProcessEvents();
    EXPECT_NE(Log().find("A packet-service status 1 while a start is awaited: the caption stays"), std::string::npos);
    EXPECT_EQ(Caption(), "Abort");
    EXPECT_TRUE(dlg->IsAborting());
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_WAIT));

    const size_t from = dlg->sent.size();
    ui::test::Click(dlg->m_connect);
    EXPECT_EQ(dlg->SentNamed("QMI_WDS_", from),
              std::vector<std::string>{"QMI_WDS_ABORT_REQ\n{\n  TxId " +
                                       std::to_string(dlg->GetStartTransactionId()) + "\n}"});
    ASSERT_TRUE(WaitUntil([&] { return Caption() == "Connect" && !dlg->IsAborting(); }));
    EXPECT_FALSE(driver->StateSnapshot().sessionUp);
    ui::test::ProcessEvents();
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
}

// "No Effect" is the module's word for a call already up: the window shows the call that
// is up, and only that. Its own call, suspended (the status shows "Connect"), keeps its handle,
// and Disconnect stops it by the handle, whether or not the module connects by itself. Else the
// module is asked: a call it brought up itself while the start waited shows with no box, and
// Disconnect ends it the module's way; with none up, Connect is offered, and starts a call.
TEST_F(SessionTest, AStartRefusedForACallAlreadyUpShowsTheCallThatIsUp)
{
    const struct {
        const char* name;
        uint8_t autoconnect;
        bool own;        // the window's own call is up, suspended, when Connect is pressed
        bool modulesOwn;  // the module brings a call up itself while the start is held
        const char* caption;
        const char* pressSends;  // the request the next press sends
    } rows[] = {
        {"the window's own call, suspended", 0, true, false, "Disconnect", "QMI_WDS_STOP_NETWORK_INTERFACE_REQ"},
        {"the window's own call, suspended, the automatic connection on", 1, true, false, "Disconnect",
         "QMI_WDS_STOP_NETWORK_INTERFACE_REQ"},
        {"a call the module brought up itself", 0, false, true, "Disconnect", "QMI_NAS_INITIATE_ATTACH_REQ"},
        {"no call: the module refuses so all the same", 0, false, false, "Connect",
         "QMI_WDS_START_NETWORK_INTERFACE_REQ"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NO_FATAL_FAILURE(ReachReadyAnew(row.autoconnect));
        boxes.Clear();
        uint32_t own = 0;
        if (row.own) {
            BringACallUp();
            own = dlg->GetPacketDataHandle();
            InjectStatus(3);  // suspended
            ASSERT_TRUE(WaitUntil([&] { return Caption() == "Connect"; }));
            ASSERT_EQ(dlg->GetPacketDataHandle(), own);
        }
        const size_t from = dlg->sent.size();
        if (row.modulesOwn) {
            HoldAStart();
            driver->Control({sim::ControlCommand::Kind::Reconnect});
            ASSERT_TRUE(driver->StateSnapshot().sessionUp);
            driver->ReleaseHeld(sim::kWds, kStart);
        } else {
            if (!row.own)
                driver->Control({sim::ControlCommand::Kind::RefuseStart, sim::kErrNoEffect});
            ui::test::Click(dlg->m_connect);
        }
        // The start's answer and, unless the window holds the call's handle, the status's: the
        // caption it shows, which "Abort" was until then.
        const bool asks = !row.own;
        ASSERT_TRUE(WaitUntil([&] {
            return Caption() == row.caption && dlg->NoticesTaken() &&
                   dlg->SentNamed("QMI_WDS_GET_PKT_SRVC_STATUS_REQ", from).size() == (asks ? 1u : 0u);
        })) << Caption();
        ui::test::ProcessEvents();
        EXPECT_EQ(Caption(), row.caption);
        EXPECT_FALSE(dlg->IsAborting());
        EXPECT_NE(GetCursor(), LoadCursorA(nullptr, IDC_WAIT));
        EXPECT_EQ(dlg->GetPacketDataHandle(), own);
        EXPECT_EQ(dlg->IsSessionUp(), row.own);
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{});

        const size_t pressed = dlg->sent.size();
        ui::test::Click(dlg->m_connect);
        ASSERT_EQ(dlg->FirstSince(pressed).rfind(row.pressSends, 0), 0u) << dlg->FirstSince(pressed);
        if (row.own) {
            EXPECT_NE(dlg->FirstSince(pressed).find("PktDataHandle " + std::to_string(own) + "\n"), std::string::npos);
        }
        const bool connects = std::string(row.caption) == "Connect";
        ASSERT_TRUE(WaitUntil([&] {
            return driver->StateSnapshot().sessionUp == connects && Caption() == (connects ? "Disconnect" : "Connect");
        }));
        EXPECT_EQ(driver->StateSnapshot().autoconnect, row.autoconnect);
        if (connects) {  // a call of the window's own: ended for the next row
            ui::test::Click(dlg->m_connect);
            ASSERT_TRUE(WaitUntil([&] { return !driver->StateSnapshot().sessionUp && Caption() == "Connect"; }));
        }
        ui::test::ProcessEvents();
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
    }
}

// While a start is awaited no packet-service status moves the button: a module may bring a
// call up by itself and the network end it meanwhile. "Abort" stays with the wait cursor, and
// a press aborts the start: no detach, no change of the automatic connection, no second start.
TEST_F(SessionTest, AnyStatusWhileAStartIsAwaitedLeavesAPressToAbortIt)
{
    for (const uint8_t autoconnect : {0, 1}) {
        SCOPED_TRACE(autoconnect ? "the automatic connection on" : "the automatic connection off");
        ASSERT_NO_FATAL_FAILURE(ReachReadyAnew(autoconnect));
        const size_t logFrom = Log().size();
        HoldAStart();
        driver->Control({sim::ControlCommand::Kind::Reconnect});
        ASSERT_TRUE(WaitUntil([&] {
            return Log().find(":indRCP->GetConnectionStatus() = 2\r\n", logFrom) != std::string::npos;
        }));
        EXPECT_EQ(Caption(), "Abort");
        driver->DropDataCall(kCallEndReason);
        ASSERT_TRUE(WaitUntil([&] {
            return Log().find(":indRCP->GetConnectionStatus() = 1\r\n", logFrom) != std::string::npos;
        }));
        ui::test::ProcessEvents();
        EXPECT_EQ(Caption(), "Abort");
        EXPECT_TRUE(dlg->IsAborting());
        EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_WAIT));

        const size_t from = dlg->sent.size();
        ui::test::Click(dlg->m_connect);
        EXPECT_EQ(std::vector<std::string>(dlg->sent.begin() + static_cast<std::ptrdiff_t>(from), dlg->sent.end()),
                  std::vector<std::string>{"QMI_WDS_ABORT_REQ\n{\n  TxId " +
                                           std::to_string(dlg->GetStartTransactionId()) + "\n}"});
        ASSERT_TRUE(WaitUntil([&] { return Caption() == "Connect" && !dlg->IsAborting(); }));
        EXPECT_NE(GetCursor(), LoadCursorA(nullptr, IDC_WAIT));
        driver->ReleaseHeld();
        EXPECT_EQ(driver->HeldCount(), 0u);
        EXPECT_FALSE(driver->StateSnapshot().sessionUp);
        EXPECT_EQ(driver->StateSnapshot().autoconnect, autoconnect);
        ui::test::ProcessEvents();
        EXPECT_EQ(Caption(), "Connect");
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
    }
}

// The start's answer is lost, the module having carried it out: nothing ends the wait but
// the abort's refusal, the module's word that it knows no such start. It is told once; the
// wait ends, the module is asked, and the call it has up shows; Disconnect ends it.
TEST_F(SessionTest, AStartWhoseAnswerIsLostEndsWithItsAbortsRefusal)
{
    ReachReady();
    driver->AddAnswerRule({sim::kWds, kStart, sim::AnswerRule::Action::Drop});
    const size_t logFrom = Log().size();
    ui::test::Click(dlg->m_connect);
    ASSERT_TRUE(WaitUntil([&] {
        return Log().find(":indRCP->GetConnectionStatus() = 2\r\n", logFrom) != std::string::npos;
    }));
    ui::test::ProcessEvents();
    EXPECT_EQ(Caption(), "Abort");
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_WAIT));

    ui::test::Click(dlg->m_connect);
    ASSERT_TRUE(boxes.WaitForCount(1));
    ASSERT_TRUE(WaitUntil([&] { return Caption() == "Disconnect"; }));
    EXPECT_FALSE(dlg->IsAborting());
    EXPECT_NE(GetCursor(), LoadCursorA(nullptr, IDC_WAIT));
    EXPECT_EQ(dlg->GetPacketDataHandle(), 0u);
    const std::vector<std::string> told{"Error: WDSAbortReq failed with error 'Invalid Transaction ID'."};
    EXPECT_EQ(BoxTexts(), told);

    const size_t from = dlg->sent.size();
    ui::test::Click(dlg->m_connect);
    EXPECT_EQ(dlg->SentNamed("QMI_NAS_INITIATE_ATTACH_REQ", from).size(), 1u);
    ASSERT_TRUE(WaitUntil([&] { return !driver->StateSnapshot().sessionUp && Caption() == "Connect"; }));
    ui::test::ProcessEvents();
    EXPECT_EQ(BoxTexts(), told);
}

// The module's adapters may be gone before its connection's end is told: the module's going
// ends the start awaited all the same, and what it had queued changes nothing.
TEST_F(SessionTest, AnEmptiedAdapterListEndsAStartAwaited)
{
    ReachReady();
    HoldAStart();
    const auto started = std::find_if(dlg->sent.begin(), dlg->sent.end(), [](const std::string& text) {
        return text.rfind("QMI_WDS_START_", 0) == 0;
    });
    const uint16_t startId = dlg->sentIds[static_cast<size_t>(started - dlg->sent.begin())];
    // The module pulled out: its connection's end is held back, and the device monitor's
    // emptied list (which its scan publishes when it comes before the end) is taken first.
    dlg->HoldDeviceNotices();
    ASSERT_TRUE(driver->WaitForPendingNotifications(1, std::chrono::seconds(10)));
    driver->PullOut();
    ASSERT_TRUE(dlg->WaitForHeld([&](const auto& held) {
        return std::any_of(held.begin(), held.end(), [](const auto& notice) { return notice.first != DT_ADAPTER_LIST; });
    }));
    dlg->TallinorDlg::Notify(MessageManager::Instance(),
                             TRCPointer<Notice>(NewDeviceNotice("Attached Network Adapters.", DT_ADAPTER_LIST, {})));
    ASSERT_TRUE(WaitUntil([&] { return dlg->NoticesTaken() && dlg->GetAdapterNames().empty(); }));
    ui::test::ProcessEvents();
    const auto ended = [&] {
        EXPECT_EQ(Caption(), "Connect");
        EXPECT_FALSE(dlg->IsAborting());
        EXPECT_NE(GetCursor(), LoadCursorA(nullptr, IDC_WAIT));
        EXPECT_FALSE(ConnectEnabled());
    };
    ended();
    // The start's success and a connected status, queued before the module went.
    sim::QmiMessage start;
    start.messageId = kStart;
    start.transactionId = startId;
    ASSERT_TRUE(Deliver(sim::kWds, sim::MakeResponse(start, 0, {sim::FieldWriter().U32(7).Done(0x01)})));
    ASSERT_TRUE(Deliver(sim::kWds, sim::MakeIndication(kPacketServiceStatus,
                                                       {sim::FieldWriter().U8(2).U8(0).Done(0x01)})));
    ASSERT_TRUE(WaitUntil([&] { return dlg->NoticesTaken(); }));
    ui::test::ProcessEvents();
    ended();
    EXPECT_FALSE(dlg->IsSessionUp());
    dlg->StopHoldingDeviceNotices();
    ASSERT_TRUE(WaitUntil([&] { return dlg->GetUiState() == UIS_OFFLINE; }));
    ended();
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
}

// The window's handle is its own call's for exactly as long as the module has not said that
// call is down. A start over that call, suspended ("Connect"), that ends without a call leaves
// the handle to it: once connected again, Disconnect stops it by the handle, whether or not the
// module connects by itself. A call that ends while the start waits takes its handle with it,
// "Abort" staying: the start's "No Effect" then shows the call the module brought up itself,
// which Disconnect ends the module's way, and no stop goes out with the dead handle.
TEST_F(SessionTest, AStartOverTheWindowsOwnCallLeavesItsHandleToThatCall)
{
    const struct {
        const char* name;
        uint8_t autoconnect;
        bool aborted;  // the start is aborted; else the call ends while it waits, another comes up
        const char* pressSends;  // what Disconnect sends then
    } rows[] = {
        {"aborted", 0, true, "QMI_WDS_STOP_NETWORK_INTERFACE_REQ"},
        {"aborted, the automatic connection on", 1, true, "QMI_WDS_STOP_NETWORK_INTERFACE_REQ"},
        {"the call ended while the start waited", 0, false, "QMI_NAS_INITIATE_ATTACH_REQ"},
        {"the call ended while the start waited, the automatic connection on", 1, false,
         "QMI_WDS_SETAUTOCONNECTSETTINGS_REQ"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NO_FATAL_FAILURE(ReachReadyAnew(row.autoconnect));
        boxes.Clear();
        BringACallUp();
        const uint32_t own = dlg->GetPacketDataHandle();
        InjectStatus(3);  // suspended
        ASSERT_TRUE(WaitUntil([&] { return Caption() == "Connect"; }));
        HoldAStart();
        const size_t logFrom = Log().size();
        if (row.aborted) {
            ui::test::Click(dlg->m_connect);
            ASSERT_TRUE(WaitUntil([&] { return Caption() == "Connect" && dlg->NoticesTaken(); }));
            EXPECT_EQ(dlg->GetPacketDataHandle(), own);
            EXPECT_TRUE(dlg->IsSessionUp());
            InjectStatus(2);
            ASSERT_TRUE(WaitUntil([&] { return Caption() == "Disconnect"; }));
        } else {
            driver->DropDataCall(kCallEndReason);
            driver->Control({sim::ControlCommand::Kind::Reconnect});
            ASSERT_TRUE(WaitUntil([&] {
                return Log().find(":indRCP->GetConnectionStatus() = 2\r\n", logFrom) != std::string::npos;
            }));
            ui::test::ProcessEvents();
            EXPECT_EQ(Caption(), "Abort");
            EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_WAIT));
            EXPECT_EQ(dlg->GetPacketDataHandle(), 0u);
            const size_t from = dlg->sent.size();
            driver->ReleaseHeld(sim::kWds, kStart);
            ASSERT_TRUE(WaitUntil([&] {
                return Caption() == "Disconnect" && dlg->NoticesTaken() &&
                       dlg->SentNamed("QMI_WDS_GET_PKT_SRVC_STATUS_REQ", from).size() == 1;
            })) << Caption();
        }
        ui::test::ProcessEvents();
        EXPECT_EQ(dlg->GetPacketDataHandle(), row.aborted ? own : 0u);
        const size_t pressed = dlg->sent.size();
        ui::test::Click(dlg->m_connect);
        ASSERT_EQ(dlg->FirstSince(pressed).rfind(row.pressSends, 0), 0u) << dlg->FirstSince(pressed);
        if (row.aborted) {
            EXPECT_NE(dlg->FirstSince(pressed).find("PktDataHandle " + std::to_string(own) + "\n"), std::string::npos);
        }
        ASSERT_TRUE(WaitUntil([&] { return !driver->StateSnapshot().sessionUp && Caption() == "Connect"; }));
        // Stopped by its handle, the window's own call leaves the automatic connection as it was.
        EXPECT_EQ(driver->StateSnapshot().autoconnect, row.aborted ? row.autoconnect : 0);
        EXPECT_TRUE(dlg->SentNamed("QMI_WDS_STOP_NETWORK_INTERFACE_REQ", pressed + 1).empty());
        ui::test::ProcessEvents();
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
    }
}

// The user presses Disconnect and the network ends the call before the stop is answered: the
// module's refusal of the stop says nothing, what the user asked for having happened.
TEST_F(SessionTest, AStopRefusedForACallTheNetworkEndedMeanwhileSaysNothing)
{
    ReachConnected();
    driver->AddAnswerRule({sim::kWds, kStop, sim::AnswerRule::Action::Hold});
    ui::test::Click(dlg->m_connect);
    ASSERT_TRUE(driver->WaitForRequest(sim::kWds, kStop, std::chrono::seconds(10)));
    driver->DropDataCall(kCallEndReason);
    ASSERT_TRUE(WaitUntil([&] { return Caption() == "Connect"; }));
    driver->ReleaseHeld(sim::kWds, kStop);
    ASSERT_TRUE(WaitUntil([&] { return !LogLineFrom(":WDSStopNetworkInterfaceReq, transaction ").empty(); }));
    ui::test::ProcessEvents();
    EXPECT_NE(LogLineFrom(":WDSStopNetworkInterfaceReq, transaction ")
                  .find("the module has said the call is down, refused with error 9"),
              std::string::npos);
    EXPECT_EQ(Caption(), "Connect");
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
}

// A detach takes the network's signalling: presses meanwhile send nothing more, with the
// automatic connection off or on. One that has had no answer for long is sent again, and the
// module's "No Effect" for it, detached already, says nothing.
TEST_F(SessionTest, APressOnTheModulesOwnCallEndsItOnce)
{
    const struct {
        uint8_t autoconnect;
        uint8_t service;
        uint16_t held;
        const char* request;
        const char* answered;  // the log's line of the answer to the copy answered last
    } rows[] = {
        {0, sim::kNas, kAttach, "QMI_NAS_INITIATE_ATTACH_REQ", ":NasInitiateAttachReq, transaction "},
        {1, sim::kWds, kSetAutoconnect, "QMI_WDS_SETAUTOCONNECTSETTINGS_REQ",
         ":WDSSetAutoConnectSettingsRspUID QMI_WDS_SET_AUTOCONNECT_SETTINGS_MSG Response"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.request);
        ASSERT_NO_FATAL_FAILURE(ReachReadyAnew(row.autoconnect));
        boxes.Clear();
        driver->Control({sim::ControlCommand::Kind::Reconnect});
        ASSERT_TRUE(WaitUntil([&] { return Caption() == "Disconnect"; }));
        driver->AddAnswerRule({row.service, row.held, sim::AnswerRule::Action::Hold});
        const size_t from = dlg->sent.size();
        const size_t logFrom = Log().size();
        const auto sent = [&](const char* request) { return dlg->SentNamed(request, from).size(); };
        ui::test::Click(dlg->m_connect);
        ui::test::Click(dlg->m_connect);
        clock.Advance(kSlowAnswerMs - 1);
        ui::test::Click(dlg->m_connect);
        // One request that ends the call, and no more while it is fresh.
        EXPECT_EQ(sent(row.request), 1u);
        EXPECT_EQ(sent("QMI_NAS_INITIATE_ATTACH_REQ") + sent("QMI_WDS_SETAUTOCONNECTSETTINGS_REQ") +
                      sent("QMI_WDS_STOP_NETWORK_INTERFACE_REQ"),
                  1u);
        if (row.autoconnect == 0) {
            clock.Advance(1);
            ui::test::Click(dlg->m_connect);
            EXPECT_EQ(sent(row.request), 2u);
            EXPECT_NE(Log().find(" has had no answer for 5000 ms: it is sent again\r\n", logFrom), std::string::npos);
        }
        driver->ReleaseHeld(row.service, row.held);
        ASSERT_TRUE(WaitUntil([&] { return !driver->StateSnapshot().sessionUp && Caption() == "Connect"; }));
        ASSERT_TRUE(WaitUntil([&] { return !LogLineFrom(row.answered, logFrom).empty(); }));
        ui::test::ProcessEvents();
        if (row.autoconnect == 0) {  // one of the two finds the module detached already
            EXPECT_NE(LogLineFrom(row.answered, logFrom).find("refused with error 26: nothing is done"),
                      std::string::npos);
        }
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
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
