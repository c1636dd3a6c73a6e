// Every request the main window composes, in the text form the message factory reads:
// the registered name, then between braces one attribute and its value per line. Values
// are single words; "NULL" stands for an empty text. Also the sending and the configuration
// actions of the dialogs.
#include <cstring>
#include <string>

#include "Src/Mem/Logger.h"
#include "app/TallinorDlg.h"
#include "platform/ui/MessageBox.h"
#include "qmi/core/TextScan.h"
#include "transport/MessageManager.h"

namespace {

// A value as the text form writes it.
std::string Word(const std::string& value)
{
    return value.empty() ? "NULL" : value;
}

// A zero-terminated text of a fixed field, never read past the field.
template <std::size_t N>
std::string FieldText(const char (&field)[N])
{
    return std::string(field, strnlen(field, N));
}

// The PIN a request's text acts on (its PinId attribute), 0 when it names none.
uint8_t PinIdOf(const std::string& text)
{
    const std::size_t brace = text.find('{');
    if (brace == std::string::npos)
        return 0;
    WordReader words(std::string_view(text).substr(brace + 1));
    std::string_view word;
    uint64_t id = 0;
    while (words.Next(word))
        if (word == "PinId")
            return words.Next(word) && ScanInteger(word, id) ? static_cast<uint8_t>(id) : 0;
    return 0;
}

}  // namespace

std::string TallinorDlg::BuildWDSStartString()
{
    return "QMI_WDS_START_NETWORK_INTERFACE_REQ\n{\n}";
}

std::string TallinorDlg::BuildWDSAbortString(uint16_t transactionId)
{
    return "QMI_WDS_ABORT_REQ\n{\n  TxId " + std::to_string(transactionId) + "\n}";
}

std::string TallinorDlg::BuildWDSStopString(uint32_t packetDataHandle)
{
    return "QMI_WDS_STOP_NETWORK_INTERFACE_REQ\n{\n  PktDataHandle " + std::to_string(packetDataHandle) + "\n}";
}

std::string TallinorDlg::BuildWDSStopDisableAutoconnectString()
{
    return "QMI_WDS_STOP_NETWORK_INTERFACE_REQ\n{\n  PktDataHandle 4294967295\n  DisableAutoconnect 1\n}";
}

std::string TallinorDlg::BuildWDSResetString()
{
    return "QMI_WDS_RESET_REQ\n{\n}";
}

std::string TallinorDlg::BuildWDSPktSrvcStatusString()
{
    return "QMI_WDS_GET_PKT_SRVC_STATUS_REQ\n{}";
}

std::string TallinorDlg::BuildWDSGetAutoconnectString()
{
    return "QMI_WDS_GETAUTOCONNECTSETTINGS_REQ\n{\n}";
}

std::string TallinorDlg::BuildAutoconnectOnString()
{
    return "QMI_WDS_SETAUTOCONNECTSETTINGS_REQ\n{\n  autoconnect_settings 1\n}";
}

std::string TallinorDlg::BuildAutoconnectOffString()
{
    return "QMI_WDS_SETAUTOCONNECTSETTINGS_REQ\n{\n  autoconnect_settings 0\n}";
}

std::string TallinorDlg::BuildWDSProfileSettingsString()
{
    return "QMI_WDS_GET_PROFILE_SETTINGS_REQ\n{\n ProfileType 0\n ProfileIndex 1\n}\n";
}

std::string TallinorDlg::BuildDMSPowerStateString()
{
    return "QMI_DMS_GET_POWER_STATE_REQ\n{}";
}

std::string TallinorDlg::BuildDMSEventReportString(bool withPin)
{
    std::string text =
        "QMI_DMS_SET_EVENT_REPORT_REQ\n{\n  PowerStateReportMode 1\n  BatteryLvlLowerLimit 50\n  BatteryLvlUpperLimit 50\n";
    if (withPin)
        text += "  ReportPinState 1\n";
    text += "}";
    Logger::Instance().Log("BuildDMSEventReportString--->%s\n", text.c_str());
    return text;
}

std::string TallinorDlg::BuildDMSPinStatusString()
{
    return "QMI_DMS_UIM_GET_PIN_STATUS_REQ\n{\n}\n";
}

std::string TallinorDlg::BuildDMSRevisionString()
{
    return "QMI_DMS_GET_DEVICE_REV_ID_REQ\n{\n}\n";
}

std::string TallinorDlg::BuildNASServingSystemString()
{
    return "QMI_NAS_GET_SERVING_SYSTEM_REQ\n{}";
}

std::string TallinorDlg::BuildNASSignalStrengthString()
{
    return "QMI_NAS_GET_SIGNAL_STRENGTH_REQ\n{}\n";
}

std::string TallinorDlg::BuildNASEventReportString()
{
    std::string text = "QMI_NAS_SET_EVENT_REPORT_REQ\n{\n  ReportSigStrength 1\n";
    for (int threshold : {-106, -100, -93, -86, -80})
        text += "  SignalStrengthThreshold " + std::to_string(threshold) + "\n";
    return text + "}";
}

std::string TallinorDlg::BuildNASAttachString(uint8_t action)
{
    return "QMI_NAS_INITIATE_ATTACH_REQ\n{\n  PsAttachAction " + std::to_string(action) + "\n}\n";
}

bool TallinorDlg::BuildModifyProfileString(const DialConfiguration& config, std::string& text,
                                           std::string& refusedField)
{
    const std::string apn = FieldText(config.ApnName);
    const std::string user = FieldText(config.Username);
    const std::string password = FieldText(config.Password);
    const std::pair<const std::string*, const char*> values[] = {
        {&apn, "APN"}, {&user, "user name"}, {&password, "password"}};
    for (const auto& [value, field] : values) {
        if (!IsTextFormWord(*value)) {
            refusedField = field;
            return false;
        }
    }
    text = "QMI_WDS_MODIFY_PROFILE_SETTINGS_REQ\n{\n";
    text += "  ProfileType " + std::to_string(config.ProfileType) + "\n";
    text += "  ProfileIndex 1\n";
    text += "  ApnName " + Word(apn) + "\n";
    text += "  PdpType " + std::to_string(config.PdpType) + "\n";
    text += "  Username " + Word(user) + "\n";
    text += "  Password " + Word(password) + "\n";
    text += "  AuthPref " + std::to_string(config.AuthPref) + "\n";
    text += "}\n";
    return true;
}

bool TallinorDlg::BuildVerifyPinString(const char* pin, std::string& text)
{
    constexpr std::size_t kLongest = 255;
    if (pin == nullptr)
        return false;
    const std::string value(pin, strnlen(pin, kLongest + 1));
    if (value.empty() || value.size() > kLongest || !IsTextFormWord(value))
        return false;
    text = "QMI_DMS_UIM_VERIFY_PIN_REQ\n{\n  PinId 1\n  PinValue " + value + "\n}";
    return true;
}

bool TallinorDlg::SendText(const std::string& text, uint16_t& transactionId, uint16_t& headerId)
{
    return MessageManager::Instance().SendMessageWithTxId(text, transactionId, headerId);
}

bool TallinorDlg::Send(const std::string& text, uint16_t& transactionId, uint16_t& headerId)
{
    transactionId = 0;
    headerId = 0;
    return !text.empty() && SendText(text, transactionId, headerId);
}

bool TallinorDlg::Send(const std::string& text, uint16_t& transactionId)
{
    uint16_t headerId = 0;
    return Send(text, transactionId, headerId);
}

bool TallinorDlg::Send(const std::string& text)
{
    uint16_t transactionId = 0;
    return Send(text, transactionId);
}

void TallinorDlg::SendRequest(const std::string& text)
{
    uint16_t transactionId = 0;
    if (!Send(text, transactionId))
        return;
    // The answer to a PIN operation does not say which PIN it was for: the window keeps it.
    if (const uint8_t pinId = PinIdOf(text); pinId != 0)
        m_pinOperations[transactionId] = pinId;
}

LRESULT TallinorDlg::OnConfigAction(WPARAM code, LPARAM parameter)
{
    switch (code) {
    case CONFIG_AUTOCONNECT_ON:
    case CONFIG_AUTOCONNECT_OFF:
        // The user's choice: it needs no value read from the module.
        if (!m_deviceReady) {
            Logger::Instance().Log("AutoConnect Op failed, cause: have no device selected\n");
            return CONFIG_NOT_SENT;
        }
        // The window's copy follows what it asked of the module; an open configuration
        // dialog reads it.
        if (!Send(code == CONFIG_AUTOCONNECT_ON ? BuildAutoconnectOnString() : BuildAutoconnectOffString()))
            return CONFIG_NOT_SENT;
        AutoconnectSent(code == CONFIG_AUTOCONNECT_ON);
        break;
    case CONFIG_MODIFY_PROFILE: {
        const auto* config = reinterpret_cast<const DialConfiguration*>(parameter);
        if (config == nullptr)
            return CONFIG_NOT_SENT;
        // Whoever sends it, a profile goes only over one read from the module since it
        // arrived and since the last save: the values it carries that the user did not type
        // are then the module's own, never those from before a save or of another module.
        if (!m_deviceReady) {
            Logger::Instance().Log("Modify profile refused: no device is ready\n");
            return CONFIG_NOT_SENT;
        }
        if (m_profileRead.state != SettingsRead::Read) {
            Logger::Instance().Log(
                "Modify profile refused: the module's profile has not been read since it arrived or was last saved\n");
            return CONFIG_NOT_SENT;
        }
        std::string text, refused;
        if (!BuildModifyProfileString(*config, text, refused)) {
            const std::string message = "The " + refused +
                                        " cannot be saved: it must be one word, without white space and without "
                                        "\"{\" or \"}\", and not the word NULL.";
            MessageBox(message.c_str(), "Error", MB_ICONERROR);
            return CONFIG_NOT_SENT;
        }
        if (!Send(text))
            return CONFIG_NOT_SENT;
        // From now until it is read back, the copy holds the values from before the save,
        // and a read asked before it would bring them too.
        ForgetReads(m_profileRead);
        break;
    }
    case CONFIG_DEBUG_POLLING:
        Logger::Instance().Log("[debug_open], recv debugopen request!\n");
        if (parameter == 1) {
            if (!m_debug) {
                Logger::Instance().Log("[debug_open], starttimer for get sigalstrength ...!\n");
                SetTimer(TIMER_DEBUG_SIGNAL_POLL, 3000);
                m_debug = true;
            }
        } else if (m_debug) {
            Logger::Instance().Log("[debug_open], killtimer!\n");
            KillTimer(TIMER_DEBUG_SIGNAL_POLL);
            m_debug = false;
        }
        break;
    case CONFIG_VERIFY_PIN: {
        std::string text;
        if (BuildVerifyPinString(reinterpret_cast<const char*>(parameter), text))
            SendRequest(text);
        else
            Logger::Instance().Log("Verify PIN refused: the PIN is empty or not one word\n");
        break;
    }
    default:
        break;
    }
    return 0;
}
