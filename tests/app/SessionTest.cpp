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

// A module that connects by itself may bring its call up while a start waits: it then
// refuses the start with "No Effect", its word for a call already up. Nothing failed: the
// window shows the call, as any the module makes itself, and Disconnect ends it.
TEST_F(SessionTest, AStartRefusedForACallTheModuleBroughtUpShowsThatCall)
{
    ReachReady();
    driver->AddAnswerRule({sim::kWds, kStart, sim::AnswerRule::Action::Hold});
    ui::test::Click(dlg->m_connect);
    ASSERT_TRUE(driver->WaitForRequest(sim::kWds, kStart, std::chrono::seconds(10)));
    driver->Control({sim::ControlCommand::Kind::Reconnect});
    ASSERT_TRUE(driver->StateSnapshot().sessionUp);
    const int responses = dlg->responses;
    driver->ReleaseHeld(sim::kWds, kStart);
    ASSERT_TRUE(WaitUntil([&] { return dlg->responses > responses && dlg->NoticesTaken(); }));
    ui::test::ProcessEvents();
    EXPECT_EQ(Caption(), "Disconnect");
    EXPECT_FALSE(dlg->IsAborting());
    EXPECT_NE(GetCursor(), LoadCursorA(nullptr, IDC_WAIT));
    EXPECT_EQ(dlg->GetPacketDataHandle(), 0u);  // not the window's call
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{});

    const size_t from = dlg->sent.size();
    ui::test::Click(dlg->m_connect);
    EXPECT_EQ(dlg->SentNamed("QMI_WDS_STOP_", from), std::vector<std::string>{});
    EXPECT_EQ(dlg->SentNamed("QMI_NAS_INITIATE_ATTACH_REQ", from).size(), 1u);
    ASSERT_TRUE(WaitUntil([&] { return !driver->StateSnapshot().sessionUp && Caption() == "Connect"; }));
    ui::test::ProcessEvents();
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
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
