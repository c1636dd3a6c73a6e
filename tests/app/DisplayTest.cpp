// What the window shows of the module: signal bars, radio interfaces, current network,
// revision, PIN state and its retries, the observers, the error and information boxes,
// and the boxes for notices and messages it does not know.

#include <cstring>
#include <functional>
#include <optional>

#include <QCloseEvent>
#include <QCoreApplication>

#include "tests/app/MainWindowFixture.h"
#include "tests/app/WindowLook.h"

#include "platform/ui/ComboBox.h"
#include "qmi/core/MessageFactory.h"
#include "sim/QmiCodec.h"
#include "transport/MessageManager.h"

namespace {

constexpr uint16_t kNasEventReport = 0x0002;
constexpr uint16_t kDmsEventReport = 0x0001;

class DisplayTest : public MainWindowTest {
protected:
    void InjectSignal(int8_t dbm, uint8_t radioIf)
    {
        driver->InjectIndication(sim::kNas, kNasEventReport, {sim::FieldWriter().I8(dbm).U8(radioIf).Done(0x10)});
    }
    // Waits until the window has taken the signal report.
    bool SignalTaken(int8_t dbm, uint8_t radioIf)
    {
        const std::string line = ":NASEventReportInd--->signalStrength = " + std::to_string(dbm) +
                                 ", radioIf = " + std::to_string(radioIf) + "\r\n";
        return WaitUntil([&] { return Log().find(line) != std::string::npos; });
    }
    unsigned Bars() const { return dlg->m_signalBars.GetImageIndex(); }
};

TEST_F(DisplayTest, SignalBarsFollowTheCurrentRadioInterfacesStrength)
{
    ReachReady();
    ASSERT_EQ(dlg->GetRadioInterface(), 5);
    const struct {
        int8_t dbm;
        unsigned bars;
    } rows[] = {{-106, 0}, {-105, 1}, {-101, 2}, {-96, 3}, {-91, 4}, {-102, 1}, {-97, 2}, {-92, 3}, {-128, 0}};
    for (const auto& row : rows) {
        InjectSignal(row.dbm, 5);
        ASSERT_TRUE(SignalTaken(row.dbm, 5)) << int(row.dbm);
        EXPECT_EQ(Bars(), row.bars) << int(row.dbm);
    }
    // A report for another radio interface changes nothing.
    InjectSignal(-70, 4);
    ASSERT_TRUE(SignalTaken(-70, 4));
    EXPECT_EQ(Bars(), 0u);
}

TEST_F(DisplayTest, TwoRadioInterfacesKeepThePictureAndTheFirstDrivesTheBars)
{
    ReachReady();
    ASSERT_EQ(dlg->m_radioInterface.GetImageIndex(), 1u);
    sim::ServingSystem serving;
    serving.radioIfs = {4, 5};
    serving.mnc = 1;
    serving.networkDesc = "Corvane Net";
    const size_t from = dlg->sent.size();
    driver->SetServingSystem(serving);
    ASSERT_TRUE(WaitUntil([&] { return dlg->GetRadioInterface() == 4; }));
    EXPECT_EQ(dlg->GetSecondRadioInterface(), 5);
    EXPECT_EQ(dlg->m_radioInterface.GetImageIndex(), 1u);
    EXPECT_EQ(InfoText(1301), "Current Network:   262-1 Corvane Net");
    // Registered: the PIN status is asked for again.
    ASSERT_TRUE(WaitUntil([&] { return !dlg->SentNamed("QMI_DMS_UIM_GET_PIN_STATUS_REQ", from).empty(); }));

    InjectSignal(-99, 5);
    ASSERT_TRUE(SignalTaken(-99, 5));
    EXPECT_EQ(Bars(), 4u);
    InjectSignal(-99, 4);
    ASSERT_TRUE(SignalTaken(-99, 4));
    EXPECT_EQ(Bars(), 2u);

    // One interface again: GSM.
    serving.radioIfs = {4};
    driver->SetServingSystem(serving);
    ASSERT_TRUE(WaitUntil([&] { return dlg->m_radioInterface.GetImageIndex() == 0u; }));
    EXPECT_EQ(dlg->GetSecondRadioInterface(), 0);
}

TEST_F(DisplayTest, NoServiceShowsNoSignalUntilServiceAndSignalComeBack)
{
    ReachReady();
    ASSERT_EQ(Bars(), 4u);
    ASSERT_TRUE(Shown(dlg->m_radioInterface));
    sim::ServingSystem none;
    none.registration = 0;
    none.csAttach = none.psAttach = 2;
    sim::ServingSystem umts;
    // The serving system as an indication, or as the answer to the window's request.
    const auto tell = [&](const sim::ServingSystem& serving, bool indication) {
        if (indication) {
            driver->SetServingSystem(serving);
        } else {
            driver->ConfigureState([&](sim::ModuleState& state) { state.serving = serving; });
            dlg->SendRequest(TallinorDlg::BuildNASServingSystemString());
        }
    };
    const struct {
        const char* name;
        std::vector<uint8_t> radioIfs;
        bool indication;
    } rows[] = {
        {"no radio interface, told", {}, true},
        {"only \"No Service\", told", {0}, true},
        {"no radio interface, asked", {}, false},
        {"only \"No Service\" twice, asked", {0, 0}, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        none.radioIfs = row.radioIfs;
        const size_t from = dlg->sent.size();
        tell(none, row.indication);
        ASSERT_TRUE(WaitUntil([&] { return !dlg->IsInService(); }));
        EXPECT_EQ(Bars(), 0u);
        EXPECT_FALSE(Shown(dlg->m_radioInterface));
        EXPECT_EQ(Caption(), "Connect");
        EXPECT_TRUE(ConnectEnabled());
        // A signal report, and the ready state applied again, bring nothing back.
        InjectSignal(-60, 5);
        ASSERT_TRUE(SignalTaken(-60, 5));
        const int answered = dlg->responses;
        dlg->SendRequest(TallinorDlg::BuildDMSPinStatusString());
        ASSERT_TRUE(WaitUntil([&] { return dlg->responses > answered && dlg->NoticesTaken(); }));
        EXPECT_EQ(Bars(), 0u);
        EXPECT_FALSE(Shown(dlg->m_radioInterface));
        EXPECT_TRUE(dlg->SentNamed("QMI_NAS_GET_SIGNAL_STRENGTH_REQ", from).empty());

        // Service back: the picture at once, the bars with the signal the window asks for.
        tell(umts, row.indication);
        ASSERT_TRUE(WaitUntil([&] { return dlg->IsInService(); }));
        EXPECT_TRUE(Shown(dlg->m_radioInterface));
        EXPECT_EQ(dlg->m_radioInterface.GetImageIndex(), 1u);
        ASSERT_TRUE(WaitUntil([&] { return Bars() == 4u; }));
        EXPECT_EQ(dlg->SentNamed("QMI_NAS_GET_SIGNAL_STRENGTH_REQ", from).size(), 1u);
        EXPECT_EQ(Caption(), "Connect");
        EXPECT_TRUE(ConnectEnabled());
    }
    ui::test::ProcessEvents();
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
}

TEST_F(DisplayTest, AModulePulledOutWithoutServiceShowsItsSignalWhenItComesBackWithService)
{
    ReachReady();
    sim::ServingSystem none;
    none.registration = 0;
    none.csAttach = none.psAttach = 2;
    none.radioIfs = {};
    driver->SetServingSystem(none);
    ASSERT_TRUE(WaitUntil([&] { return !dlg->IsInService(); }));
    ASSERT_EQ(Bars(), 0u);
    PullOutAndWaitForTheDetach();

    // Back with service: the next module starts in service, before its serving system is
    // told (here, held back), so its signal shows and the radio picture with it.
    driver->ConfigureState([](sim::ModuleState& state) { state.serving = sim::ServingSystem{}; });
    driver->AddAnswerRule({sim::kNas, 0x0024, sim::AnswerRule::Action::Hold});
    const int answered = dlg->responses;
    const size_t from = dlg->sent.size();
    PlugInAndConnect();
    ASSERT_TRUE(WaitUntil([&] {
        return dlg->GetUiState() == UIS_READY && dlg->responses >= answered + 9 && dlg->NoticesTaken();
    }));
    EXPECT_TRUE(dlg->IsInService());
    EXPECT_TRUE(Shown(dlg->m_radioInterface));
    EXPECT_EQ(Bars(), 4u);
    driver->ReleaseHeld();
    ASSERT_TRUE(WaitUntil([&] { return dlg->responses >= answered + 10 && dlg->NoticesTaken(); }));
    EXPECT_TRUE(Shown(dlg->m_radioInterface));
    EXPECT_EQ(dlg->m_radioInterface.GetImageIndex(), 1u);
    EXPECT_EQ(Bars(), 4u);
    // Service was never lost for this module: nothing asks for its signal again.
    EXPECT_EQ(dlg->SentNamed("QMI_NAS_GET_SIGNAL_STRENGTH_REQ", from).size(), 1u);
}

TEST_F(DisplayTest, TheRevisionIsShownUpToItsFirstBlank)
{
    ReachReady();
    // Its answer may come after the other nine.
    ASSERT_TRUE(WaitUntil([&] { return InfoText(1286) == "H6_01.02.07"; })) << InfoText(1286);
    driver->ConfigureState([](sim::ModuleState& s) { s.identity.revision = "R2.0-single"; });
    dlg->SendMessage(WM_COMMAND, MAKEWPARAM(1304, BN_CLICKED), 0);  // the hidden "Rev" button
    ASSERT_TRUE(WaitUntil([&] { return InfoText(1286) == "R2.0-single"; }));
}

TEST_F(DisplayTest, TheInformationDialogShowsTheMainWindowsLinesThroughADevicesLife)
{
    Open();
    CHelpDlg& info = *dlg->GetInformationDialog();
    auto lines = [&] { return std::vector<std::string>{InfoText(1288), InfoText(1286), InfoText(1301)}; };
    const auto shows = [&](const std::vector<std::vector<std::string>>& texts) {
        const QImage shot = ui::test::Render(info).convertToFormat(QImage::Format_ARGB32);
        const int ids[] = {1288, 1286, 1301};
        for (size_t i = 0; i < texts.size(); ++i) {
            std::string report;
            EXPECT_TRUE(look::ShowsText(shot, {0, 0}, 222, ids[i], texts[i], &report)) << report;
        }
        return shot;
    };

    // No module at start-up: shown from the Information button.
    EXPECT_FALSE(info.IsWindowVisible());
    EXPECT_EQ(lines(), (std::vector<std::string>{"No Device Detected", "---", ""}));
    dlg->SendMessage(WM_COMMAND, MAKEWPARAM(1283, BN_CLICKED), 0);
    ASSERT_TRUE(info.IsWindowVisible());
    shows({{"No Device Detected", "---"}, {"---", "H6_01.02.07"}})
        .save(QString::fromUtf8(TALLINOR_ARTEFACT_DIR "/information-dialog-no-device.png"));

    // OK and Enter leave it shown; the module arrives and registers meanwhile.
    ui::test::Click(*info.GetDlgItem(IDOK));
    ui::test::KeyClick(info, Qt::Key_Return);
    EXPECT_TRUE(info.IsWindowVisible());
    ASSERT_TRUE(driver->PlugIn());
    ASSERT_TRUE(WaitUntil([&] { return dlg->GetUiState() == UIS_ADAPTER_FOUND; }));
    clock.Advance(1500);
    ASSERT_TRUE(WaitUntil([&] { return dlg->GetUiState() == UIS_READY && dlg->responses >= 10; }));
    sim::ServingSystem serving;
    serving.mnc = 1;
    serving.networkDesc = "Corvane Net";
    driver->SetServingSystem(serving);
    const std::string device = dlg->GetAdapterNames().front();
    const std::string network = "Current Network:   262-1 Corvane Net";
    ASSERT_TRUE(WaitUntil([&] { return InfoText(1301) == network; }));
    EXPECT_EQ(lines(), (std::vector<std::string>{device, "H6_01.02.07", network}));
    shows({{device, "No Device Detected"}, {"H6_01.02.07", "---"}, {network, ""}})
        .save(QString::fromUtf8(TALLINOR_ARTEFACT_DIR "/information-dialog.png"));

    // Escape hides it; the module goes while it is hidden; shown again it has the news, the
    // network gone with the device.
    ui::test::KeyClick(info, Qt::Key_Escape);
    EXPECT_FALSE(info.IsWindowVisible());
    driver->PullOut();
    // Offline, and the emptied adapter list taken: the module's going may be told first as a
    // lost connection, before the list that says no device is there.
    ASSERT_TRUE(WaitUntil([&] { return dlg->GetUiState() == UIS_OFFLINE && dlg->GetAdapterNames().empty(); }));
    dlg->SendMessage(WM_COMMAND, MAKEWPARAM(1283, BN_CLICKED), 0);
    ASSERT_TRUE(info.IsWindowVisible());
    EXPECT_EQ(lines(), (std::vector<std::string>{"No Device Detected", "---", ""}));
    shows({{"No Device Detected", device}, {"---", "H6_01.02.07"}, {"", network}});

    // The close box hides it too; it lives on with the main window.
    QCloseEvent close;
    QCoreApplication::sendEvent(info.GetWidget(), &close);
    EXPECT_FALSE(info.IsWindowVisible());
    EXPECT_NE(info.m_hWnd, nullptr);
}

TEST_F(DisplayTest, SixFailedPinStatusResponsesEndInTheSimCardBox)
{
    ASSERT_TRUE(driver->PlugIn());
    sim::AnswerRule fail{sim::kDms, 0x002B, sim::AnswerRule::Action::Fail, sim::kErrInternal};
    fail.times = 6;
    driver->AddAnswerRule(fail);
    Open();
    ASSERT_TRUE(WaitUntil([&] { return dlg->GetUiState() == UIS_ADAPTER_FOUND; }));
    clock.Advance(1500);
    const DWORD connectedAt = clock.Now();
    ASSERT_TRUE(boxes.WaitForCount(1));
    EXPECT_EQ(boxes.Boxes()[0].text, "SimCard init failed!\n Please check!");
    EXPECT_EQ(dlg->SentNamed("QMI_DMS_UIM_GET_PIN_STATUS_REQ").size(), 6u);
    EXPECT_EQ(clock.Now() - connectedAt, 200u + 400u + 600u + 800u + 1000u);
    EXPECT_EQ(dlg->GetUiState(), UIS_QUERYING);
    EXPECT_FALSE(ConnectEnabled());
    ui::test::ProcessEvents();
    EXPECT_EQ(boxes.Count(), 1u);
}

// Records what the window tells its observers of the device and the PIN (a profile read
// anew comes with the WDS answers, in an order the DMS answers leave open).
class ObserverRecorder : public Observer {
public:
    std::vector<ObserverData> seen;
    bool Update(ObserverData data) override
    {
        if (data.Kind != OBSERVER_PROFILE_READ)
            seen.push_back(data);
        return true;
    }
};

TEST_F(DisplayTest, ASimThatNeedsItsPinKeepsConnectDisabledAndShowsTheLock)
{
    driver->ConfigureState([](sim::ModuleState& s) { s.pin1.status = sim::kPinEnabledNotVerified; });
    ASSERT_TRUE(driver->PlugIn());
    Open();
    ObserverRecorder first, second;
    dlg->AddObserver(&first);
    dlg->AddObserver(nullptr);
    dlg->AddObserver(&second);
    ASSERT_TRUE(WaitUntil([&] { return dlg->GetUiState() == UIS_ADAPTER_FOUND; }));
    clock.Advance(1500);
    ASSERT_TRUE(WaitUntil([&] { return dlg->GetUiState() == UIS_READY; }));
    EXPECT_TRUE(Shown(dlg->m_pinLock));
    EXPECT_FALSE(ConnectEnabled());
    EXPECT_EQ(dlg->GetPin1Status(), 1u);

    // The observers, in order and each with its own copy: device ready, the PIN status
    // with its retries, the PIN action.
    ASSERT_EQ(first.seen.size(), 3u);
    EXPECT_EQ(first.seen[0].Kind, OBSERVER_DEVICE_STATE);
    EXPECT_EQ(first.seen[0].Value, 2);
    EXPECT_EQ(first.seen[1].Kind, OBSERVER_PIN_STATUS);
    EXPECT_STREQ(first.seen[1].Text, "Pin Enabled, Not Verified");
    EXPECT_EQ(first.seen[1].VerifyRetriesLeft, 3);
    EXPECT_EQ(first.seen[1].UnblockRetriesLeft, 10);
    EXPECT_EQ(first.seen[2].Kind, OBSERVER_PIN_ACTIONS);
    EXPECT_EQ(first.seen[2].Value, 1);
    ASSERT_EQ(second.seen.size(), first.seen.size());
    EXPECT_EQ(std::memcmp(&second.seen[1], &first.seen[1], sizeof(ObserverData)), 0);

    // A caption change keeps Connect disabled while the PIN is needed.
    driver->InjectIndication(sim::kWds, 0x0022, {sim::FieldWriter().U8(1).U8(0).Done(0x01)});
    ASSERT_TRUE(WaitUntil([&] { return Log().find(":indRCP->GetConnectionStatus() = 1\r\n") != std::string::npos; }));
    EXPECT_FALSE(ConnectEnabled());

    // The same status again changes nothing.
    driver->InjectIndication(sim::kDms, kDmsEventReport, {sim::FieldWriter().U8(1).U8(3).U8(10).Done(0x11)});
    ASSERT_TRUE(WaitUntil([&] { return first.seen.size() == 4; }));
    EXPECT_EQ(first.seen[3].Kind, OBSERVER_PIN_STATUS);

    // The PIN is verified: the lock goes; the next PIN status enables Connect.
    std::string pin = "1234";
    dlg->SendMessage(WM_CONFIG_ACTION, CONFIG_VERIFY_PIN, reinterpret_cast<LPARAM>(pin.c_str()));
    ASSERT_TRUE(boxes.WaitForCount(1));
    EXPECT_EQ(boxes.Boxes()[0].text, "Verify Pin successfully!");
    EXPECT_EQ(boxes.Boxes()[0].caption, "Information");
    EXPECT_EQ(boxes.Boxes()[0].type, MB_ICONINFORMATION);
    driver->InjectIndication(sim::kDms, kDmsEventReport, {sim::FieldWriter().U8(2).U8(3).U8(10).Done(0x11)});
    ASSERT_TRUE(WaitUntil([&] { return dlg->GetPin1Status() == 2u; }));
    EXPECT_FALSE(Shown(dlg->m_pinLock));
    dlg->SendRequest(TallinorDlg::BuildDMSPinStatusString());
    ASSERT_TRUE(WaitUntil([&] { return ConnectEnabled(); }));
}

TEST_F(DisplayTest, APermanentlyBlockedSimIsNamedKeepsItsLockAndOffersNothing)
{
    driver->ConfigureState([](sim::ModuleState& s) {
        s.pin1.status = sim::kPinPermanentlyBlocked;
        s.pin2.status = sim::kPinPermanentlyBlocked;
    });
    ReachReady();
    CUnlockPinDlg& pin = *dlg->GetPinDialog();
    auto text = [&](int id) { return pin.GetDlgItem(id)->GetWindowTextString(); };
    auto enabled = [&](int id) { return pin.GetDlgItem(id)->IsWindowEnabled() != FALSE; };
    EXPECT_EQ(dlg->GetPin1Status(), 5u);
    EXPECT_TRUE(Shown(dlg->m_pinLock));
    EXPECT_FALSE(ConnectEnabled());
    EXPECT_EQ(text(1218), "Status: Pin Permanently Blocked");
    EXPECT_EQ(text(1219), "Status: Pin Permanently Blocked");
    // No action is left to offer, and nothing to type or submit.
    EXPECT_EQ(static_cast<CComboBox*>(pin.GetDlgItem(1298))->GetCount(), 0);
    dlg->SendMessage(WM_COMMAND, MAKEWPARAM(1282, BN_CLICKED), 0);  // the PIN button
    ASSERT_TRUE(pin.IsWindowVisible());
    for (int id : {1298, 1296, 1112})
        EXPECT_FALSE(enabled(id)) << id;

    // A caption change and a fresh PIN status keep the window locked.
    driver->InjectIndication(sim::kWds, 0x0022, {sim::FieldWriter().U8(1).U8(0).Done(0x01)});
    ASSERT_TRUE(WaitUntil([&] { return Log().find(":indRCP->GetConnectionStatus() = 1\r\n") != std::string::npos; }));
    const int from = dlg->responses;
    dlg->SendRequest(TallinorDlg::BuildDMSPinStatusString());
    ASSERT_TRUE(WaitUntil([&] { return dlg->responses > from; }));
    ui::test::ProcessEvents();
    EXPECT_FALSE(ConnectEnabled());
    EXPECT_TRUE(Shown(dlg->m_pinLock));

    // The states after it have their names too.
    const struct {
        uint8_t status;
        const char* line;
    } rows[] = {{6, "Status: Pin Unblocked"}, {7, "Status: Pin Changed"}};
    for (const auto& row : rows) {
        driver->InjectIndication(sim::kDms, kDmsEventReport,
                                 {sim::FieldWriter().U8(row.status).U8(3).U8(10).Done(0x11)});
        ASSERT_TRUE(WaitUntil([&] { return text(1218) == row.line; })) << text(1218);
    }
}

TEST_F(DisplayTest, PinNewsWithoutAReadyDeviceMakesNothingReady)
{
    ReachReady();
    driver->PullOut();
    ASSERT_TRUE(WaitUntil([&] { return dlg->GetUiState() == UIS_OFFLINE; }));
    ui::test::ProcessEvents();
    ASSERT_FALSE(ConnectEnabled());
    ASSERT_FALSE(Shown(dlg->m_signalBars));

    // A PIN status that comes late, and PIN indications: with statuses that would enable
    // Connect or show the lock.
    sim::QmiMessage request;
    request.messageId = 0x002B;
    const auto pin1 = [](uint8_t status) { return sim::FieldWriter().U8(status).U8(3).U8(10).Done(0x11); };
    ASSERT_TRUE(Deliver(QMI_SVC_DMS, sim::MakeResponse(request, 0, {pin1(3)})));
    ASSERT_TRUE(Deliver(QMI_SVC_DMS, sim::MakeIndication(kDmsEventReport, {pin1(6)})));
    ASSERT_TRUE(Deliver(QMI_SVC_DMS, sim::MakeIndication(kDmsEventReport, {pin1(1)})));
    ui::test::ProcessEvents();  // the notices were posted on this thread: all handled now
    EXPECT_EQ(dlg->GetUiState(), UIS_OFFLINE);
    EXPECT_FALSE(ConnectEnabled());
    EXPECT_FALSE(Shown(dlg->m_signalBars));
    EXPECT_FALSE(Shown(dlg->m_pinLock));
    EXPECT_EQ(dlg->GetPin1Status(), 0u);
}

TEST_F(DisplayTest, AWrongPinIsToldOnceAndNoSecretReachesTheLogOrABox)
{
    driver->ConfigureState([](sim::ModuleState& s) { s.pin1.status = sim::kPinEnabledNotVerified; });
    ReachReady();
    std::string pin = "9731";
    dlg->SendMessage(WM_CONFIG_ACTION, CONFIG_VERIFY_PIN, reinterpret_cast<LPARAM>(pin.c_str()));
    ASSERT_TRUE(driver->WaitForRequest(sim::kDms, 0x0028, std::chrono::seconds(10)));
    ASSERT_TRUE(WaitUntil([&] { return driver->StateSnapshot().pin1.verifyRetriesLeft == 2; }));
    ASSERT_TRUE(boxes.WaitForCount(1));
    // The profile with a password goes out too, and the PIN status: neither tells again.
    const int answered = dlg->responses;
    DialConfiguration config{};
    CopyToField(config.ApnName, "internet");
    CopyToField(config.Username, "anna");
    CopyToField(config.Password, "Pa55word");
    dlg->SendMessage(WM_CONFIG_ACTION, CONFIG_MODIFY_PROFILE, reinterpret_cast<LPARAM>(&config));
    ASSERT_TRUE(driver->WaitForRequest(sim::kWds, 0x0028, std::chrono::seconds(10)));
    dlg->SendRequest(TallinorDlg::BuildDMSPinStatusString());
    ASSERT_TRUE(WaitUntil([&] { return dlg->SentNamed("QMI_DMS_UIM_GET_PIN_STATUS_REQ").size() >= 2; }));
    ASSERT_TRUE(WaitUntil([&] { return dlg->responses >= answered + 2; }));
    ui::test::ProcessEvents();
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Error: Verify Pin failed with error 'Incorrect Pin'.\n"
                                                   "The PIN was wrong.\nVerify Retries Left: 2\n"
                                                   "Unblock Retries Left: 10"});
    const std::string log = Log();
    EXPECT_EQ(log.find("9731"), std::string::npos);
    EXPECT_EQ(log.find("Pa55word"), std::string::npos);
    // Every line ends with its own line feed: no line runs into the next one.
    size_t lines = 0;
    for (size_t at = 0; at < log.size(); ++lines) {
        const size_t end = log.find("\r\n", at);
        ASSERT_NE(end, std::string::npos);
        if (end > at) {
            EXPECT_EQ(log.compare(at, 10, "[Corvane]-"), 0) << log.substr(at, end - at);
        }
        at = end + 2;
    }
    EXPECT_GT(lines, 10u);
}

TEST_F(DisplayTest, ErrorBoxesNameTheRequestAndTheErrorOrItsNumber)
{
    ReachReady();
    const struct {
        uint16_t error;
        const char* name;
    } rows[] = {{12, "Incorrect Pin"}, {45, "Invalid Data Format"}, {46, "46"}, {60, "60"}};
    size_t count = 0;
    for (const auto& row : rows) {
        driver->AddAnswerRule({sim::kWds, 0x0028, sim::AnswerRule::Action::Fail, row.error});
        DialConfiguration config{};
        dlg->SendMessage(WM_CONFIG_ACTION, CONFIG_MODIFY_PROFILE, reinterpret_cast<LPARAM>(&config));
        ASSERT_TRUE(boxes.WaitForCount(++count)) << row.error;
        EXPECT_EQ(boxes.Boxes().back().text,
                  std::string("Error: WDSModifyProfileSettingsReq failed with error '") + row.name + "'.");
        // The next save waits for the profile read back after this one.
        ASSERT_TRUE(WaitUntil([&] { return dlg->GetProfileRead() == SettingsRead::Read; }));
    }
    // A failure whose box flag is off shows nothing: the NAS responses come in order, so the
    // forbidden-network read's box follows the signal failure's silence.
    driver->AddAnswerRule({sim::kNas, 0x0020, sim::AnswerRule::Action::Fail, sim::kErrInternal});
    driver->AddAnswerRule({sim::kNas, 0x0028, sim::AnswerRule::Action::Fail, sim::kErrInternal});
    dlg->SendRequest(TallinorDlg::BuildNASSignalStrengthString());
    dlg->SendRequest("QMI_NAS_GET_FORBIDDEN_NETWORKS_REQ\n{\n}");
    ASSERT_TRUE(boxes.WaitForCount(++count));
    EXPECT_EQ(boxes.Boxes().back().text, "Error: NasGetForbiddenNetworksReq failed with error 'Internal'.");
}

TEST_F(DisplayTest, ARefusedProfileFieldIsNamedInABoxAndNothingIsSent)
{
    ReachReady();
    const size_t from = dlg->sent.size();
    DialConfiguration config{};
    CopyToField(config.ApnName, "internet");
    CopyToField(config.Username, "anna maria");
    dlg->SendMessage(WM_CONFIG_ACTION, CONFIG_MODIFY_PROFILE, reinterpret_cast<LPARAM>(&config));
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text,
              "The user name cannot be saved: it must be one word, without white space and without \"{\" or \"}\", "
              "and not the word NULL.");
    EXPECT_EQ(boxes.Boxes()[0].caption, "Error");
    EXPECT_TRUE(dlg->SentNamed("QMI_WDS_MODIFY_PROFILE_SETTINGS_REQ", from).empty());

    // Without a user name and password the profile is saved.
    CopyToField(config.Username, "");
    dlg->SendMessage(WM_CONFIG_ACTION, CONFIG_MODIFY_PROFILE, reinterpret_cast<LPARAM>(&config));
    ASSERT_EQ(dlg->SentNamed("QMI_WDS_MODIFY_PROFILE_SETTINGS_REQ", from).size(), 1u);
    ASSERT_TRUE(driver->WaitForRequest(sim::kWds, 0x0028, std::chrono::seconds(10)));
    ASSERT_TRUE(WaitUntil([&] {
        const auto profiles = driver->StateSnapshot().profiles;
        auto it = profiles.find({0, 1});
        return it != profiles.end() && it->second.settings.count(0x14) &&
               it->second.settings.at(0x14) == sim::Bytes{'i', 'n', 't', 'e', 'r', 'n', 'e', 't'};
    }));
    ui::test::ProcessEvents();
    EXPECT_EQ(boxes.Count(), 1u);
}

TEST_F(DisplayTest, TheProfileCopyTheConfigurationOpensWithFollowsASavedChange)
{
    ReachReady();
    ASSERT_EQ(dlg->GetCurrentProfile().ApnName, "internet");
    ASSERT_EQ(dlg->GetCurrentProfile().Username, "");
    const auto change = [&](const char* apn, const char* user) {
        DialConfiguration config{};
        CopyToField(config.ApnName, apn);
        CopyToField(config.Username, user);
        config.AuthPref = 1;
        dlg->SendMessage(WM_CONFIG_ACTION, CONFIG_MODIFY_PROFILE, reinterpret_cast<LPARAM>(&config));
    };
    // Saved: the copy is read back from the module, so a later OK does not send the old
    // values over the new ones.
    change("web.example", "anna");
    ASSERT_TRUE(WaitUntil([&] {
        const CurrentProfile& p = dlg->GetCurrentProfile();
        return p.ApnName == "web.example" && p.Username == "anna" && p.AuthPref == 1;
    }));
    EXPECT_EQ(dlg->SentNamed("QMI_WDS_GET_PROFILE_SETTINGS_REQ").size(), 2u);

    // Refused by the module: it is read back all the same, and the copy keeps what the
    // module holds.
    driver->AddAnswerRule({sim::kWds, 0x0028, sim::AnswerRule::Action::Fail, sim::kErrInternal});
    change("other.example", "bert");
    ASSERT_TRUE(boxes.WaitForCount(1));
    ASSERT_TRUE(WaitUntil([&] { return dlg->GetProfileRead() == SettingsRead::Read; }));
    EXPECT_EQ(dlg->GetCurrentProfile().ApnName, "web.example");
    EXPECT_EQ(dlg->GetCurrentProfile().Username, "anna");
    EXPECT_EQ(dlg->SentNamed("QMI_WDS_GET_PROFILE_SETTINGS_REQ").size(), 3u);
}

TEST_F(DisplayTest, TheModulesSettingsCountAsReadOnlyOnceThisModuleHasAnsweredForThem)
{
    driver->ConfigureState([](sim::ModuleState& state) { state.profiles[{0, 1}].settings[0x1B] = {'a', 'n', 'n', 'a'}; });
    ReachReady();
    EXPECT_EQ(dlg->GetProfileRead(), SettingsRead::Read);
    EXPECT_EQ(dlg->GetAutoconnectRead(), SettingsRead::Read);
    ASSERT_EQ(dlg->GetCurrentProfile().Username, "anna");

    // A saved profile is not the module's until it is read back; a setting the answer
    // leaves out is one the module does not hold, whatever was read before.
    driver->AddAnswerRule({sim::kWds, 0x002B, sim::AnswerRule::Action::Hold});
    DialConfiguration config{};
    CopyToField(config.ApnName, "web.example");
    dlg->SendMessage(WM_CONFIG_ACTION, CONFIG_MODIFY_PROFILE, reinterpret_cast<LPARAM>(&config));
    ASSERT_TRUE(WaitUntil([&] { return driver->HeldCount() == 1; }));
    ASSERT_TRUE(WaitUntil([&] { return dlg->GetProfileRead() == SettingsRead::Pending; }));
    driver->ConfigureState([](sim::ModuleState& state) { state.profiles[{0, 1}].settings.erase(0x1B); });
    driver->ReleaseHeld(sim::kWds, 0x002B);
    ASSERT_TRUE(WaitUntil([&] { return dlg->GetProfileRead() == SettingsRead::Read; }));
    EXPECT_EQ(dlg->GetCurrentProfile().ApnName, "web.example");
    EXPECT_EQ(dlg->GetCurrentProfile().Username, "");

    // Gone, nothing is known of the next module's settings; a profile read that fails is
    // asked for again on request, and only then. Nothing waits for the automatic
    // connection's read, which is not asked again.
    PullOutAndWaitForTheDetach();
    EXPECT_EQ(dlg->GetProfileRead(), SettingsRead::Pending);
    EXPECT_EQ(dlg->GetAutoconnectRead(), SettingsRead::Pending);
    driver->AddAnswerRule({sim::kWds, 0x002B, sim::AnswerRule::Action::Fail, sim::kErrInternal});
    driver->AddAnswerRule({sim::kWds, 0x0034, sim::AnswerRule::Action::Fail, sim::kErrInternal});
    const size_t from = dlg->sent.size();
    PlugInAndConnect();
    ASSERT_TRUE(WaitUntil([&] {
        return dlg->GetProfileRead() == SettingsRead::Failed && dlg->GetAutoconnectRead() == SettingsRead::Failed;
    }));
    ui::test::ProcessEvents();
    EXPECT_EQ(dlg->SentNamed("QMI_WDS_GET_PROFILE_SETTINGS_REQ", from).size(), 1u);
    dlg->ReadProfileAgain();
    ASSERT_TRUE(WaitUntil([&] { return dlg->GetProfileRead() == SettingsRead::Read; }));
    EXPECT_EQ(dlg->SentNamed("QMI_WDS_GET_PROFILE_SETTINGS_REQ", from).size(), 2u);
    EXPECT_EQ(dlg->SentNamed("QMI_WDS_GETAUTOCONNECTSETTINGS_REQ", from).size(), 1u);
    EXPECT_EQ(dlg->GetAutoconnectRead(), SettingsRead::Failed);
    dlg->ReadProfileAgain();  // read: nothing is asked
    EXPECT_EQ(dlg->SentNamed("QMI_WDS_GET_PROFILE_SETTINGS_REQ", from).size(), 2u);
}

// How a read of the module's settings ends, whatever its answer: a read that cannot be sent
// has failed at once, an answer without the value fails it, and only an answer to a read
// asked since the module arrived and since the last save, to a read still pending, counts;
// an error answer to a read no longer awaited is logged, and shows no box. Each row holds the
// arrival's read of one setting, so that the test answers it itself.
TEST_F(DisplayTest, AReadEndsOnlyAsItsOwnAnswerOrItsSendSays)
{
    constexpr uint16_t kProfileRead = 0x002B, kAutoconnectRead = 0x0034, kSave = 0x0028, kSetAutoconnect = 0x0051;
    // The held read's request, as the module received it.
    const auto heldRequest = [&](uint16_t id) {
        const std::optional<sim::ReceivedRequest> request =
            driver->WaitForRequest(sim::kWds, id, std::chrono::seconds(10));
        EXPECT_TRUE(request.has_value() && request->message.has_value());
        return request && request->message ? *request->message : sim::QmiMessage{};
    };
    // Asks for the profile again once the held read has been pending for long enough, and
    // waits for the module's answer.
    const auto readAgain = [&] {
        clock.Advance(kSlowAnswerMs);
        dlg->ReadProfileAgain();
        return WaitUntil([&] { return dlg->GetProfileRead() == SettingsRead::Read; });
    };
    const auto handled = [&](int responses) {
        return WaitUntil([&] { return dlg->responses > responses && dlg->NoticesTaken(); });
    };
    // Answers the held read itself, with the error (0: success, without any setting), and
    // waits until the window has handled the answer.
    const auto answerHeld = [&](uint16_t id, uint16_t error) {
        const int before = dlg->responses;
        ASSERT_TRUE(Deliver(QMI_SVC_WDS, sim::MakeResponse(heldRequest(id), error)));
        ASSERT_TRUE(handled(before));
    };
    // An automatic-connection change the module holds, sent while the arrival's read is held.
    const auto changeHeld = [&] {
        driver->AddAnswerRule({sim::kWds, kSetAutoconnect, sim::AnswerRule::Action::Hold});
        ASSERT_EQ(dlg->SendMessage(WM_CONFIG_ACTION, CONFIG_AUTOCONNECT_ON, 0), 0);
        ASSERT_TRUE(WaitUntil([&] { return driver->HeldCount() == 2; }));
    };
    const struct {
        const char* name;
        uint16_t held;  // the arrival's read the module holds
        std::function<void()> act;
        SettingsRead profile, autoconnect;  // afterwards
        std::vector<std::string> boxes;     // the boxes the row shows
    } rows[] = {
        {"the profile asked again, and the request cannot be sent", kProfileRead,
         [&] {
             clock.Advance(kSlowAnswerMs);
             driver->FailWrites(1);
             dlg->ReadProfileAgain();
         },
         SettingsRead::Failed, SettingsRead::Read, {}},
        {"the profile read refused", kProfileRead,
         [&] { answerHeld(kProfileRead, sim::kErrInternal); },
         SettingsRead::Failed, SettingsRead::Read, {"Error: WDSGetProfileSettingsReq failed with error 'Internal'."}},
        {"the automatic connection's read refused", kAutoconnectRead,
         [&] { answerHeld(kAutoconnectRead, sim::kErrInternal); },
         SettingsRead::Read, SettingsRead::Failed, {"Error: AutoconnectSetting failed with error 'Internal'."}},
        {"the automatic connection answered without its setting", kAutoconnectRead,
         [&] { answerHeld(kAutoconnectRead, 0); },
         SettingsRead::Read, SettingsRead::Failed, {}},
        {"the profile read refused after it was asked again and that read answered", kProfileRead,
         [&] {
             ASSERT_TRUE(readAgain());
             answerHeld(kProfileRead, sim::kErrInternal);
         },
         SettingsRead::Read, SettingsRead::Read, {}},
        {"the profile read asked before a save answered after it was sent", kProfileRead,
         [&] {
             ASSERT_TRUE(readAgain());
             driver->AddAnswerRule({sim::kWds, kSave, sim::AnswerRule::Action::Hold});
             DialConfiguration config{};
             CopyToField(config.ApnName, "web.example");
             ASSERT_EQ(dlg->SendMessage(WM_CONFIG_ACTION, CONFIG_MODIFY_PROFILE, reinterpret_cast<LPARAM>(&config)),
                       0);
             ASSERT_TRUE(WaitUntil([&] { return driver->HeldCount() == 2; }));
             // Its answer brings the values from before the save.
             const int before = dlg->responses;
             driver->ReleaseHeld(sim::kWds, kProfileRead);
             ASSERT_TRUE(handled(before));
             EXPECT_EQ(dlg->GetCurrentProfile().ApnName, "internet");
         },
         SettingsRead::Pending, SettingsRead::Read, {}},
        {"the automatic connection's read asked before a change answered after it was sent", kAutoconnectRead,
         [&] {
             changeHeld();
             // Its answer brings the setting from before the change.
             const int before = dlg->responses;
             driver->ReleaseHeld(sim::kWds, kAutoconnectRead);
             ASSERT_TRUE(handled(before));
             EXPECT_TRUE(dlg->IsAutoconnect());
         },
         SettingsRead::Read, SettingsRead::Read, {}},
        {"the automatic connection's read asked before a change refused after it was sent", kAutoconnectRead,
         [&] {
             changeHeld();
             answerHeld(kAutoconnectRead, sim::kErrInternal);
             EXPECT_TRUE(dlg->IsAutoconnect());
         },
         SettingsRead::Read, SettingsRead::Read, {}},
        {"a change of the automatic connection the module refuses", kProfileRead,
         [&] {
             driver->AddAnswerRule({sim::kWds, kSetAutoconnect, sim::AnswerRule::Action::Fail});
             ASSERT_EQ(dlg->SendMessage(WM_CONFIG_ACTION, CONFIG_AUTOCONNECT_ON, 0), 0);
             // Read back, it is the module's own again.
             EXPECT_TRUE(WaitUntil([&] {
                 return !dlg->IsAutoconnect() && dlg->GetAutoconnectRead() == SettingsRead::Read;
             }));
         },
         SettingsRead::Pending, SettingsRead::Read, {"Error: AutoconnectSetting failed with error 'Internal'."}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A module and a window of the row's own.
        Close();
        driver = std::make_unique<sim::SimulatedDriver>();
        DeviceMonitor::Instance().ClearAdapters();
        driver->AddAnswerRule({sim::kWds, row.held, sim::AnswerRule::Action::Hold});
        Open();
        PlugInAndConnect();
        ASSERT_TRUE(WaitUntil([&] { return driver->HeldCount() == 1 && dlg->GetUiState() == UIS_READY; }));
        ASSERT_TRUE(WaitUntil([&] {
            return (row.held == kProfileRead ? dlg->GetAutoconnectRead() : dlg->GetProfileRead()) ==
                   SettingsRead::Read;
        }));
        const std::size_t shown = BoxTexts().size();
        row.act();
        EXPECT_EQ(dlg->GetProfileRead(), row.profile);
        EXPECT_EQ(dlg->GetAutoconnectRead(), row.autoconnect);
        const std::vector<std::string> texts = BoxTexts();
        EXPECT_EQ(std::vector<std::string>(texts.begin() + static_cast<std::ptrdiff_t>(shown), texts.end()), row.boxes);
    }
}

TEST_F(DisplayTest, TheCommandErrorBoxIsShownByAThreadOfItsOwnWithoutAnOwner)
{
    Open();
    MainWindowServices& services = *dlg;
    services.ShowCommandError(1);  // no such cause: nothing
    services.ShowCommandError(0);
    ASSERT_TRUE(boxes.WaitForCount(1));
    const ui::MessageBoxRequest box = boxes.Boxes()[0];
    EXPECT_EQ(box.text, "Application command failed\nCause: bad sim card.");
    EXPECT_EQ(box.caption, "Application Error");
    EXPECT_EQ(box.type, MB_ICONERROR);
    EXPECT_EQ(box.owner, nullptr);
    EXPECT_TRUE(box.fromWorkerThread);
    EXPECT_NE(Log().find(":Command error 1 has no cause text\r\n"), std::string::npos);
}

// A message of no registered class, under any key.
template <uint8_t Service, uint8_t Control, uint16_t Id>
class StrangeMessage : public Message {
public:
    StrangeMessage() : Message(Def()) {}
    static const MessageDef& Def()
    {
        static const MessageDef def(Service, Id, Control, "TEST_STRANGE", {});
        return def;
    }
};
// It claims the key of the start response, whose class it is not.
using Impostor = StrangeMessage<QMI_SVC_WDS, QMI_CTL_FLAG_RESPONSE, 0x0020>;
// A VOICE indication the window does not know.
using OddVoiceInd = StrangeMessage<QMI_SVC_VOICE, QMI_CTL_FLAG_INDICATION, 0x0099>;

// A notice of a kind nobody knows.
class OddNotice : public Notice {
protected:
    OddNotice() : Notice(7) {}
    ~OddNotice() = default;
};

TEST_F(DisplayTest, UnknownNoticesAndMessagesGetTheirBoxesAndImpostorsAreDropped)
{
    Open();
    ui::test::ProcessEvents();
    MessageManager& manager = MessageManager::Instance();
    auto deliver = [&](Notice* notice) { dlg->Notify(manager, TRCPointer<Notice>(notice)); };

    // A QOS response, which the window never provokes.
    const uint8_t qosResetRsp[] = {0x02, 0x05, 0x00, 0x00, 0x00, 0x07, 0x00, 0x02, 0x04, 0x00, 0, 0, 0, 0};
    MsgBuf buffer(qosResetRsp, sizeof qosResetRsp);
    buffer.SetServiceType(QMI_SVC_QOS);
    TRCPointer<Message> qos(MessageFactory::Instance().CreateFromMsgBuf(buffer));
    ASSERT_FALSE(qos.IsNull());
    deliver(NewMsgNotice(qos));
    deliver(NewMsgNotice(TRCPointer<Message>(new THeapObject<OddVoiceInd>())));
    deliver(new THeapObject<OddNotice>());
    deliver(NewStatusNotice("Warning: something\n", ST_WARNING));
    deliver(NewDeviceNotice("odd", 9, {}));
    deliver(NewMsgNotice(TRCPointer<Message>(new THeapObject<Impostor>())));
    ASSERT_TRUE(WaitUntil([&] { return Log().find("Dropped message 1020020") != std::string::npos; }));
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{
                              "Error: Unknown message type received:\n  Service Type: QOS\n  Control Type: 2\n"
                              "  Message Type: 0\n\n",
                              "Error: Unknown message type received:\n  Service Type: 9\n  Control Type: 4\n"
                              "  Message Type: 153\n\n",
                              "Error: Unknown notice type received:\n  Notice Type: 7\n",
                              "Error: Unknown device notice received.",
                          }));
    EXPECT_EQ(Caption(), "Connect");
    EXPECT_FALSE(dlg->IsSessionUp());
}

}  // namespace
