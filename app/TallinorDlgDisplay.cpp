// The handlers that show or keep something: PIN state and its retries, PIN operation
// results, revision, SIM capability, serving system and current network, radio interface
// and signal bars, the stored profile; and the observers (the PIN dialog, and the
// configuration dialog while it is open).
#include <algorithm>
#include <cstdio>
#include <string>
#include <memory>
#include <utility>

#include "app/Tallinor.h"
#include "app/TallinorDlgRouting.h"
#include "platform/Kernel.h"
#include "platform/ui/Clock.h"
#include "platform/ui/MessageBox.h"
#include "qmi/core/QmiNames.h"
#include "qmi/dms/DMSMessages.h"
#include "qmi/nas/NASMessages.h"
#include "qmi/wds/WDSMessages.h"

namespace {

// The PIN-status name the observers and the PIN2 lines show; empty for a status the
// names do not cover.
std::string PinStatusName(uint8_t status)
{
    return status < QMI_PIN_STATUS_NAME_COUNT ? QmiPinStatusNames[status] : std::string();
}

constexpr uint16_t kIncorrectPin = 12;
constexpr uint16_t kPinBlocked = 35;
constexpr uint16_t kPinPermanentlyBlocked = 36;

// What a refused PIN operation left blocked, empty when nothing. "now" when this try used
// the last one; a module may also answer the last try, or any try on a blocked PIN, with
// the blocked errors, which say only that it is blocked. PIN1's PUK used up blocks the SIM.
std::string BlockedSentence(const DMSUimPinOperationRsp& r, uint8_t pinId, bool unblock)
{
    bool now = false;
    bool forGood = false;
    switch (r.GetErrorCode()) {
    case kIncorrectPin:
        if (!r.IsRetriesLeftPresent() || (unblock ? r.GetUnblockRetriesLeft() : r.GetVerifyRetriesLeft()) != 0)
            return std::string();
        now = true;
        forGood = unblock;
        break;
    case kPinBlocked:
        break;
    case kPinPermanentlyBlocked:
        forGood = true;
        break;
    default:
        return std::string();
    }
    const bool pin2 = pinId == 2;
    const std::string blocked = now ? " is now blocked" : " is blocked";
    if (forGood)
        return (pin2 ? "PIN2" : "The SIM") + blocked + " for good.";
    return (pin2 ? "PIN2" : "The PIN") + blocked + ": the " + (pin2 ? "PUK2" : "PUK") + " is needed to unblock it.";
}

}  // namespace

// ---- observers -------------------------------------------------------------------------------

void TallinorDlg::AddObserver(Observer* observer)
{
    if (observer != nullptr)
        m_observers.push_back(observer);
}

void TallinorDlg::RemoveObserver(Observer* observer)
{
    std::erase(m_observers, observer);
}

void TallinorDlg::NotifyObservers(const ObserverData& data)
{
    for (Observer* observer : m_observers)
        observer->Update(data);
}

void TallinorDlg::NotifyPin1Status(uint8_t status, uint8_t verifyRetries, uint8_t unblockRetries)
{
    NotifyObservers(MakePinStatusRecord(PinStatusName(status), verifyRetries, unblockRetries));
}

void TallinorDlg::UpdatePin1Status(uint8_t status)
{
    if (status == m_pin1Status)
        return;
    m_pin1Status = status;
    ObserverData data;
    data.Kind = OBSERVER_PIN_ACTIONS;
    data.Value = status;
    NotifyObservers(data);
    switch (status) {
    case 1:  // enabled, not verified
    case 4:  // blocked
    case 5:  // permanently blocked: no session until the SIM is replaced
        m_pinLock.ShowWindow(SW_SHOW);
        m_connect.EnableWindow(FALSE);
        break;
    case 2:
    case 3:
        m_pinLock.ShowWindow(SW_HIDE);
        m_connect.EnableWindow(FALSE);
        break;
    default:
        m_pinLock.ShowWindow(SW_HIDE);
        m_connect.EnableWindow(TRUE);
        break;
    }
}

void TallinorDlg::ShowPin2Status(uint8_t status, uint8_t verifyRetries, uint8_t unblockRetries)
{
    if (m_pinDlg == nullptr)
        return;
    if (status < QMI_PIN_STATUS_NAME_COUNT)
        m_pinDlg->SetDlgItemText(1219, ("Status: " + PinStatusName(status)).c_str());
    m_pinDlg->SetDlgItemText(1222, ("Verify Retries Left: " + std::to_string(verifyRetries)).c_str());
    m_pinDlg->SetDlgItemText(1223, ("Unblock Retries Left: " + std::to_string(unblockRetries)).c_str());
}

// ---- DMS ----------------------------------------------------------------------------------------

void TallinorDlg::ProcessDMSGetPowerStateRsp(const TRCPointer<Message>& message, const ResponseRoute& route)
{
    TRCPointer<DMSGetPowerStateRsp> rsp = Succeeded<DMSGetPowerStateRsp>(message, route);
    if (rsp.IsNull())
        return;
    ShowPowerState(rsp.Get()->GetPowerStatus(), rsp.Get()->GetBatteryLvl());
}

void TallinorDlg::ShowPowerState(uint8_t, uint8_t)
{
    // Power and battery have no display.
}

void TallinorDlg::ProcessDMSGetDeviceRevIdRsp(const TRCPointer<Message>& message, const ResponseRoute& route)
{
    TRCPointer<DMSGetDeviceRevIdRsp> rsp = Succeeded<DMSGetDeviceRevIdRsp>(message, route);
    if (rsp.IsNull())
        return;
    if (!rsp.Get()->IsDeviceRevisionPresent())
        return;
    const std::string revision = rsp.Get()->GetDeviceRevId();
    SetInformationText(1286, revision.substr(0, revision.find(' ')));
}

void TallinorDlg::ProcessDMSGetDeviceCapRsp(const TRCPointer<Message>& message, const ResponseRoute& route)
{
    TRCPointer<DMSGetDeviceCapRsp> rsp = Succeeded<DMSGetDeviceCapRsp>(message, route);
    if (rsp.IsNull())
        return;
    if (rsp.Get()->GetSimCapability() == 2)
        SendRequest(BuildDMSEventReportString(true));
}

void TallinorDlg::ProcessDMSUimGetPinStatusRsp(const TRCPointer<Message>& message, const ResponseRoute& route)
{
    TRCPointer<DMSUimGetPinStatusRsp> rsp = As<DMSUimGetPinStatusRsp>(message);
    if (rsp.IsNull())
        return;
    if (!m_deviceReady) {
        // Late, from a device that has gone: it makes nothing ready.
        Logger::Instance().Log("PIN status ignored: no device is ready\n");
        return;
    }
    const DMSUimGetPinStatusRsp& r = *rsp.Get();
    if (r.GetResultCode() != 0) {
        ++m_pinStatusRetries;
        if (m_pinStatusRetries >= 6) {
            AfxMessageBox("SimCard init failed!\n Please check!", MB_OK);
            return;
        }
        PumpMessagesFor(static_cast<DWORD>(m_pinStatusRetries) * 200);
        SendRequest(BuildDMSPinStatusString());
        ReportRequestError(route.label, r.GetErrorCode(), route.box);
        return;
    }
    if (r.IsPin1StatusPresent()) {
        const uint8_t status = r.GetPin1Status();
        Logger::Instance().Log("Pin1 status = %s\n", GetPinStatusText(status).c_str());
        NotifyPin1Status(status, r.GetPin1VerifyRetriesLeft(), r.GetPin1UnblockRetriesLeft());
        UpdatePin1Status(status);
    }
    if (r.IsPin2StatusPresent()) {
        Logger::Instance().Log("Pin2 status = %s\n", GetPinStatusText(r.GetPin2Status()).c_str());
        ShowPin2Status(r.GetPin2Status(), r.GetPin2VerifyRetriesLeft(), r.GetPin2UnblockRetriesLeft());
    }
    EnterUiState(UIS_READY);
}

void TallinorDlg::ProcessPinOperationRsp(const TRCPointer<Message>& message, const ResponseRoute& route)
{
    TRCPointer<DMSUimPinOperationRsp> rsp = As<DMSUimPinOperationRsp>(message);
    if (rsp.IsNull())
        return;
    const DMSUimPinOperationRsp& r = *rsp.Get();
    // The PIN the operation was for; an answer to nothing this window sent is taken as PIN1's.
    uint8_t pinId = 1;
    if (const auto sent = m_pinOperations.find(r.GetTransactionId()); sent != m_pinOperations.end()) {
        pinId = sent->second;
        m_pinOperations.erase(sent);
    }
    if (r.GetResultCode() == 0) {
        ReportInformation(std::string(route.label) + " successfully!", true);
        return;
    }
    // The one place a refused PIN operation is told: what was wrong, what is blocked now,
    // and the tries left.
    const uint16_t error = r.GetErrorCode();
    constexpr MsgUID kUnblockPinRsp = 0x02020029;
    const bool unblock = route.uid == kUnblockPinRsp;
    std::string detail;
    if (error == kIncorrectPin)
        detail = unblock ? "The PUK was wrong." : "The PIN was wrong.";
    if (const std::string blocked = BlockedSentence(r, pinId, unblock); !blocked.empty())
        detail += (detail.empty() ? "" : "\n") + blocked;
    if (r.IsRetriesLeftPresent()) {
        if (!detail.empty())
            detail += "\n";
        detail += "Verify Retries Left: " + std::to_string(r.GetVerifyRetriesLeft()) +
                  "\nUnblock Retries Left: " + std::to_string(r.GetUnblockRetriesLeft());
    }
    ReportRequestError(route.label, error, route.box, detail);
}

void TallinorDlg::ProcessDMSEventReportInd(const TRCPointer<Message>& message)
{
    TRCPointer<DMSEventReportInd> ind = As<DMSEventReportInd>(message);
    if (ind.IsNull())
        return;
    const DMSEventReportInd& r = *ind.Get();
    Logger::Instance().Log("DMSEventReportInd--->[PowerState, PinState, Pin2State]\n");
    if (r.IsPowerStatePresent())
        ShowPowerState(r.GetPowerStatus(), r.GetBatteryLvl());
    if (!m_deviceReady && (r.IsPin1StatusPresent() || r.IsPin2StatusPresent())) {
        Logger::Instance().Log("PIN indication ignored: no device is ready\n");
        return;
    }
    if (r.IsPin1StatusPresent()) {
        UpdatePin1Status(r.GetPin1Status());
        NotifyPin1Status(r.GetPin1Status(), r.GetPin1VerifyRetriesLeft(), r.GetPin1UnblockRetriesLeft());
    }
    if (r.IsPin2StatusPresent())
        ShowPin2Status(r.GetPin2Status(), r.GetPin2VerifyRetriesLeft(), r.GetPin2UnblockRetriesLeft());
}

// ---- NAS ----------------------------------------------------------------------------------------

void TallinorDlg::ProcessServingSystemState(uint8_t csAttach, uint8_t psAttach, uint8_t registration)
{
    Logger::Instance().Log("ProcessServingSystemState csAttachState = %d,psAttachState = %d,registrationState = %d\n",
                           csAttach, psAttach, registration);
}

void TallinorDlg::ProcessNASGetServingSystemRsp(const TRCPointer<Message>& message, const ResponseRoute& route)
{
    TRCPointer<NASGetServingSystemRsp> rsp = Succeeded<NASGetServingSystemRsp>(message, route);
    if (rsp.IsNull())
        return;
    const NASGetServingSystemRsp& r = *rsp.Get();
    if (r.IsServingSystemPresent()) {
        const uint8_t cs = r.GetCsAttachState(), ps = r.GetPsAttachState(), reg = r.GetRegistrationState();
        if (m_debug)
            Logger::Instance().Log("[debug_open] cs = %d, ps = %d, registrationState = %d\n", cs, ps, reg);
        ProcessServingSystemState(cs, ps, reg);
        Logger::Instance().Log("csAttachState = %d, psAttachState = %d, registrationState = %d\n", cs, ps, reg);
        ShowRadioInterfaces(r.GetRadioIfs());
        SetInformationText(1301, "");
    }
    if (m_debug) {
        if (r.IsLacPresent())
            Logger::Instance().Log("[debug_open] lac = %x\n", r.GetLac());
        if (r.IsCellIdPresent())
            Logger::Instance().Log("[debug_open] cellid = %x\n", r.GetCellId());
    }
}

void TallinorDlg::ProcessNASServingSystemInd(const TRCPointer<Message>& message)
{
    TRCPointer<NASServingSystemInd> ind = As<NASServingSystemInd>(message);
    if (ind.IsNull())
        return;
    const NASServingSystemInd& r = *ind.Get();
    Logger::Instance().Log("ProcessNASServingSystemInd\n");
    if (!r.IsServingSystemPresent())
        return;
    const uint8_t cs = r.GetCsAttachState(), ps = r.GetPsAttachState(), reg = r.GetRegistrationState();
    ProcessServingSystemState(cs, ps, reg);
    Logger::Instance().Log("csAttachState = %d, psAttachState = %d, registrationState = %d\n", cs, ps, reg);
    ShowRadioInterfaces(r.GetRadioIfs());
    if (r.IsCurrentPlmnPresent())
        ShowCurrentNetwork(r.GetMobileCountryCode(), r.GetMobileNetworkCode(), r.GetNetworkDesc(), 1);
    if (cs == 1 || ps == 1 || reg == 1)
        SendRequest(BuildDMSPinStatusString());
}

void TallinorDlg::ProcessNasGetHomeNetworkRsp(const TRCPointer<Message>& message, const ResponseRoute& route)
{
    TRCPointer<NasGetHomeNetworkRsp> rsp = Succeeded<NasGetHomeNetworkRsp>(message, route);
    if (rsp.IsNull())
        return;
    const NasGetHomeNetworkRsp& r = *rsp.Get();
    ShowCurrentNetwork(r.GetMobileCountryCode(), r.GetMobileNetworkCode(), r.GetNetworkDesc(), 0);
}

void TallinorDlg::ShowCurrentNetwork(uint16_t mcc, uint16_t mnc, const std::string& description, int mode)
{
    const std::string text =
        "Current Network:   " + std::to_string(mcc) + "-" + std::to_string(mnc) + " " + description;
    if (mode == 1)
        SetInformationText(1301, text);
}

void TallinorDlg::ShowRadioInterfaces(const std::vector<uint8_t>& radioIfs)
{
    if (radioIfs.size() == 1) {
        const uint8_t radioIf = radioIfs[0];
        if (radioIf < QMI_RADIO_IF_NAME_COUNT)
            ShowRadioInterfaceName(QmiRadioIfNames[radioIf]);
        else
            Logger::Instance().Log("Radio interface %d has no name\n", radioIf);
        m_radioIf = radioIf;
        m_secondRadioIf = 0;
    } else if (radioIfs.size() >= 2) {
        m_radioIf = radioIfs[0];
        m_secondRadioIf = radioIfs[1];
    }
    constexpr uint8_t kNoService = 0;
    ShowService(std::any_of(radioIfs.begin(), radioIfs.end(), [](uint8_t r) { return r != kNoService; }));
}

void TallinorDlg::ShowService(bool inService)
{
    const bool regained = inService && !m_inService;
    m_inService = inService;
    if (!inService) {
        ShowSignalLevel(-1);
        m_radioInterface.ShowWindow(SW_HIDE);
        return;
    }
    if (regained) {
        if (m_picturesShown)
            m_radioInterface.ShowWindow(SW_SHOW);
        // The bars wait for a signal report, which the module sends only when the strength
        // crosses a threshold.
        SendRequest(BuildNASSignalStrengthString());
    }
}

void TallinorDlg::ShowRadioInterfaceName(const std::string& name)
{
    if (name.find("GSM") != std::string::npos)
        m_radioInterface.SetImageIndex(0);
    else if (name.find("UMTS") != std::string::npos)
        m_radioInterface.SetImageIndex(1);
}

void TallinorDlg::ProcessNASGetSignalStrengthRsp(const TRCPointer<Message>& message, const ResponseRoute& route)
{
    TRCPointer<NASGetSignalStrengthRsp> rsp = Succeeded<NASGetSignalStrengthRsp>(message, route);
    if (rsp.IsNull())
        return;
    const NASGetSignalStrengthRsp& r = *rsp.Get();
    if (r.IsSignalStrengthPresent())
        ShowSignalStrength(r.GetSignalStrength(), r.GetRadioIf());
    if (r.IsSignalStrengthListPresent())
        for (unsigned i = 0; i < r.GetNumSignalStrengthListEntries(); ++i)
            ShowSignalStrength(r.GetListSignalStrength(i), r.GetListRadioIf(i));
}

void TallinorDlg::ProcessNASEventReportInd(const TRCPointer<Message>& message)
{
    TRCPointer<NASEventReportInd> ind = As<NASEventReportInd>(message);
    if (ind.IsNull())
        return;
    const int8_t dbm = ind.Get()->GetSignalStrength();
    const uint8_t radioIf = ind.Get()->GetRadioIf();
    Logger::Instance().Log("NASEventReportInd--->signalStrength = %d, radioIf = %d\n", dbm, radioIf);
    ShowSignalStrength(dbm, radioIf);
}

void TallinorDlg::ShowSignalStrength(int8_t dbm, uint8_t radioIf)
{
    // Nothing in service: no signal to show, whatever a report says.
    if (radioIf == m_radioIf && m_inService) {
        const int above = dbm + 106;
        ShowSignalLevel(above <= 0 ? -1 : above / 5);
    }
    if (m_debug)
        Logger::Instance().Log("[debug_open], signalStrength = %d ,radioIf = %d, !\n", dbm, radioIf);
}

void TallinorDlg::ShowSignalLevel(int level)
{
    // Pictures: 0 no signal, 1 to 4 bars.
    const unsigned index = level < 0 ? 0 : level <= 2 ? static_cast<unsigned>(level) + 1 : 4;
    m_signalBars.SetImageIndex(index);
}

// ---- WDS profile -------------------------------------------------------------------------------

void TallinorDlg::ProcessWDSGetProfileSettingsRsp(const TRCPointer<Message>& message, const ResponseRoute& route)
{
    // An answer to a read the window no longer awaits is only logged, an error as well.
    if (!IsAwaitedAnswer(m_profileRead, *message.Get())) {
        Logger::Instance().Log("WDSGetProfileSettingsRsp, not taken: it answers no read the window awaits\n");
        return;
    }
    TRCPointer<WDSGetProfileSettingsRsp> rsp = Succeeded<WDSGetProfileSettingsRsp>(message, route);
    if (rsp.IsNull()) {
        Logger::Instance().Log("WDSGetProfileSettingsRsp, the profile could not be read\n");
        ReadFailed(m_profileRead);
        return;
    }
    // The copy is the module's profile as read: a setting the answer leaves out is one the
    // module does not hold, and no value of an earlier read or module stays in its place.
    const WDSGetProfileSettingsRsp& r = *rsp.Get();
    m_currentProfile = CurrentProfile{};
    if (r.IsApnNamePresent())
        m_currentProfile.ApnName = r.GetApnName();
    if (r.IsUsernamePresent())
        m_currentProfile.Username = r.GetUsername();
    if (r.IsAuthPrefPresent())
        m_currentProfile.AuthPref = r.GetAuthPref();
    if (r.IsPdpTypePresent())
        m_currentProfile.PdpType = r.GetPdpType();
    if (r.IsPasswordPresent())
        m_currentProfile.Password = r.GetPassword();
    m_profileRead.state = SettingsRead::Read;
    Logger::Instance().Log("WDSGetProfileSettingsRsp, profile read\n");
    NotifyProfileRead();
}

void TallinorDlg::NotifyProfileRead()
{
    ObserverData read;
    read.Kind = OBSERVER_PROFILE_READ;
    NotifyObservers(read);
}

void TallinorDlg::ReadSetting(SettingReads& read, const std::string& request)
{
    uint16_t transactionId = 0;
    if (!Send(request, transactionId)) {
        read.state = SettingsRead::Failed;
        return;
    }
    read.asked.push_back(transactionId);
    read.state = SettingsRead::Pending;
    read.pendingSince = ui::CurrentClock().Now();
}

bool TallinorDlg::IsAwaitedAnswer(SettingReads& read, const Message& response)
{
    const auto asked = std::find(read.asked.begin(), read.asked.end(), response.GetTransactionId());
    if (asked == read.asked.end())
        return false;
    read.asked.erase(asked);
    return true;
}

void TallinorDlg::ReadFailed(SettingReads& read)
{
    if (read.state == SettingsRead::Pending)
        read.state = SettingsRead::Failed;
}

void TallinorDlg::ForgetReads(SettingReads& read)
{
    read.state = SettingsRead::Pending;
    read.asked.clear();
    read.pendingSince = ui::CurrentClock().Now();
}

void TallinorDlg::ReadProfileAgain()
{
    if (!m_deviceReady)
        return;
    // An answer that has not come after so long may never come (nor the answer of the save
    // that made the profile pending): waiting for it would block every save for good.
    const DWORD pending = ui::CurrentClock().Now() - m_profileRead.pendingSince;
    if (m_profileRead.state == SettingsRead::Pending && pending >= kSlowAnswerMs)
        Logger::Instance().Log("The profile has been pending for %lu ms: it is asked for again\n",
                               static_cast<unsigned long>(pending));
    else if (m_profileRead.state != SettingsRead::Failed)
        return;
    // The window awaits this read alone: an answer to an earlier one, should it come after
    // all, is only logged.
    m_profileRead.asked.clear();
    ReadSetting(m_profileRead, BuildWDSProfileSettingsString());
}

void TallinorDlg::ProcessWDSModifyProfileSettingsRsp(const TRCPointer<Message>& message, const ResponseRoute& route)
{
    // The save made the profile pending when it was sent. Whether it succeeded or not (a
    // refusal is told in its box), the module's profile is read back: a module may have
    // taken part of it.
    Succeeded<WDSModifyProfileSettingsRsp>(message, route);
    if (m_deviceReady)
        ReadSetting(m_profileRead, BuildWDSProfileSettingsString());
}

// ---- information dialog and the command error box ----------------------------------------------

void TallinorDlg::SetInformationText(int id, const std::string& text)
{
    if (m_helpDlg != nullptr)
        m_helpDlg->SetDlgItemText(id, text.c_str());
}

namespace {

DWORD CommandErrorThread(LPVOID parameter)
{
    std::unique_ptr<std::string> text(static_cast<std::string*>(parameter));
    MessageBoxA(nullptr, text->c_str(), "Application Error", MB_ICONERROR);
    return 0;
}

}  // namespace

void TallinorDlg::ShowCommandError(int causeIndex)
{
    static const char* const kCauses[] = {"bad sim card."};
    if (causeIndex < 0 || static_cast<std::size_t>(causeIndex) >= std::size(kCauses)) {
        Logger::Instance().Log("Command error %d has no cause text\n", causeIndex);
        return;
    }
    auto text = std::make_unique<std::string>(std::string("Application command failed\nCause: ") + kCauses[causeIndex]);
    HANDLE thread = CreateThread(nullptr, 0, &CommandErrorThread, text.get(), 0, nullptr);
    if (thread == nullptr) {
        Logger::Instance().Log("The command error box could not be started\n");
        return;
    }
    text.release();  // the thread owns it now
    CloseHandle(thread);
}
