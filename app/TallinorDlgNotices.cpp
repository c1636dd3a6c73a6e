// Notice intake and dispatch: every notice moves onto the UI thread, one per posted
// message, and goes by its type, then for messages by control type and key, to one
// handler; the error and information boxes all handlers use.
#include <chrono>
#include <ctime>
#include <sstream>

#include "Src/Mem/Logger.h"
#include "app/TallinorDlgRouting.h"
#include "platform/ui/MessageBox.h"
#include "qmi/core/Message.h"
#include "qmi/core/QmiNames.h"
#include "qmi/dms/DMSMessages.h"
#include "qmi/nas/NASMessages.h"
#include "qmi/voice/VOICEMessages.h"
#include "qmi/wds/WDSMessages.h"

// Notify may run on the publisher's thread, so it only queues the notice and posts one
// WM_NOTICE_QUEUED to the window held in m_noticeWindow. The window is read with load(), and each
// posted message stands for exactly one pushed notice.
void TallinorDlg::Notify(Publisher<TRCPointer<Notice>>&, const TRCPointer<Notice>& notice)
{
    // The push comes before the post. Otherwise the UI thread could handle the message while the
    // queue is still empty and log a notice as missing.
    m_notices.Push(notice);
    ::PostMessage(m_noticeWindow.load(), WM_NOTICE_QUEUED, 0, 0);
}

// Runs on the UI thread and takes one notice per posted message. Its type byte chooses among the
// message, status and device processors; any other type is shown to the user and dropped.
LRESULT TallinorDlg::OnNoticeQueued(WPARAM, LPARAM)
{
    TRCPointer<Notice> notice;
    // An empty queue or a null notice is only logged. The message is still answered with 0, so the
    // window keeps running.
    if (!m_notices.TryPop(notice) || notice.IsNull()) {
        Logger::Instance().Log("A queued-notice message found no notice\n");
        return 0;
    }
    switch (const uint8_t type = notice.Get()->GetType()) {
    case NT_MSG:
        ProcessMsgNotice(notice);
        break;
    case NT_STATUS:
        ProcessStatusNotice(notice);
        break;
    case NT_DEVICE:
        ProcessDeviceNotice(notice);
        break;
    default: {
        std::ostringstream text;
        // The cast makes the uint8_t type print as a number: a type of 7 reads "Notice Type: 7",
        // not the character with code 7.
        text << "Error: Unknown notice type received:\n  Notice Type: " << static_cast<int>(type) << "\n";
        AfxMessageBox(text.str(), MB_OK);
        break;
    }
    }
    return 0;
}

void TallinorDlg::ProcessStatusNotice(const TRCPointer<Notice>& notice)
{
    // Status texts are neither shown nor logged here: the level is all that is read.
    TRCPointer<StatusNotice> status = TRCPointerCast<StatusNotice>(notice);
    // A failed cast yields a null pointer, which happens when a status-typed notice is not a
    // StatusNotice. It is logged and dropped.
    if (status.IsNull()) {
        Logger::Instance().Log("Dropped a status notice of another class\n");
        return;
    }
    (void)status.Get()->GetLevel();
}

void TallinorDlg::ProcessMsgNotice(const TRCPointer<Notice>& notice)
{
    TRCPointer<MsgNotice> msgNotice = TRCPointerCast<MsgNotice>(notice);
    // There are two guards before any routing: the notice must be a MsgNotice, and it must carry a
    // message. Either failure is logged and the notice is dropped.
    if (msgNotice.IsNull()) {
        Logger::Instance().Log("Dropped a message notice of another class\n");
        return;
    }
    TRCPointer<Message> message = msgNotice.Get()->GetMessage();
    if (message.IsNull()) {
        Logger::Instance().Log("Dropped a message notice without a message\n");
        return;
    }
    const Message& m = *message.Get();
    const uint8_t controlType = m.GetControlType();
    // The key from KeyOf is what the response and indication route tables below are searched by.
    // It is computed once here and handed to the chosen handler.
    const MsgUID uid = KeyOf(m);
    switch (controlType) {
    case QMI_CTL_FLAG_REQUEST:
        ProcessReqMsgNotice(message, uid);
        break;
    case QMI_CTL_FLAG_RESPONSE:
        ProcessRspMsgNotice(message, uid);
        break;
    case QMI_CTL_FLAG_INDICATION:
        ProcessIndMsgNotice(message, uid);
        break;
    default: {
        std::ostringstream text;
        // As with notice types, the control type is printed as an integer. Only request, response
        // and indication control types have a handler.
        text << "Error: Unknown message control type received:\n  Control Type: " << static_cast<int>(controlType)
             << "\n\n";
        AfxMessageBox(text.str(), MB_OK);
        break;
    }
    }
}

// Builds a trace text: the local wall-clock time, the transaction id, then the message's own print
// and its buffer dump. Time fields are not zero-padded, so 09:05:03.007 prints as "9:5:3.7".
std::string TallinorDlg::FormatTrace(const Message& message)
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    // These are the milliseconds within the current second: 1234567 ms since the epoch gives 567.
    const auto milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::ostringstream text;
    text << "Time: " << local.tm_hour << ":" << local.tm_min << ":" << local.tm_sec << "." << milliseconds << "\n"
         << "Transaction Id: " << message.GetTransactionId() << "\n\n";
    message.Print(text);
    message.PrintBuffer(text);
    text << "\n";
    return text.str();
}

void TallinorDlg::ProcessReqMsgNotice(const TRCPointer<Message>&, MsgUID)
{
    // The echo of the requests this window sent: nothing to do. The start request's id, which
    // an abort names, is kept when the start is sent (OnConnect), not when its echo comes.
}

void TallinorDlg::ProcessRspMsgNotice(const TRCPointer<Message>& message, MsgUID uid)
{
    using D = TallinorDlg;
    // The table is built once, on the first call, because it is a function-local static. Each
    // entry holds a key, a handler, a name and a flag. Several keys share one handler: the four
    // PIN operations all use ProcessPinOperationRsp and differ only in the name their entry
    // carries. Two entries share the name "AutoconnectSetting", and one has an empty name.
    static const ResponseRoute routes[] = {
        {0x01020000, &D::ProcessWDSResetRsp, "ResetRsp", true},
        {0x01020001, &D::ProcessErrorOnly<WDSSetEventReportRsp>, "WDSSetEventReportReq", false},
        {0x01020002, &D::ProcessWDSAbortRsp, "WDSAbortReq", true},
        {0x01020020, &D::ProcessWDSStartRsp, "WDSStartNetworkInterfaceReq", true},
        {0x01020021, &D::ProcessWDSStopRsp, "WDSStopNetworkInterfaceReq", true},
        {0x01020022, &D::ProcessWDSGetPktSrvcStatusRsp, "", false},
        {0x01020023, &D::ProcessErrorOnly<WDSGetCurrentChannelRateRsp>, "WDSGetCurrentChannelRateReq", false},
        {0x01020025, &D::ProcessErrorOnly<WDSGoDormantRsp>, "WDSGoDormantReq", true},
        {0x01020027, &D::ProcessErrorOnly<WDSCreateProfileRsp>, "WDSCreateProfileReq", true},
        {0x01020028, &D::ProcessWDSModifyProfileSettingsRsp, "WDSModifyProfileSettingsReq", true},
        {0x01020029, &D::ProcessErrorOnly<WDSDeleteProfileRsp>, "WDSDeleteProfileReq", true},
        {0x0102002A, &D::ProcessErrorOnly<WDSGetProfileListRsp>, "WDSGetProfileListReq", false},
        {0x0102002B, &D::ProcessWDSGetProfileSettingsRsp, "WDSGetProfileSettingsReq", true},
        {0x0102002C, &D::ProcessErrorOnly<WDSGetDefaultSettingsRsp>, "WDSGetDefaultSettingsReq", true},
        {0x01020034, &D::ProcessWDSGetAutoConnectSettingsRsp, "AutoconnectSetting", true},
        {0x0102004D, &D::ProcessErrorOnly<WDSSetClientIpFamilyPrefRsp>, "WDSSetClientIpFamilyPrefReq", true},
        {0x01020051, &D::ProcessWDSSetAutoConnectSettingsRsp, "AutoconnectSetting", true},
        {0x02020001, &D::ProcessErrorOnly<DMSSetEventReportRsp>, "DMSSetEventReportReq", false},
        {0x02020020, &D::ProcessDMSGetDeviceCapRsp, "DMSGetDeviceCapReq", false},
        {0x02020021, &D::ProcessErrorOnly<DMSGetDeviceMfrRsp>, "DMSGetDeviceMfrReq", false},
        {0x02020022, &D::ProcessErrorOnly<DMSGetDeviceModelIdRsp>, "DMSGetDeviceModelIdReq", false},
        {0x02020023, &D::ProcessDMSGetDeviceRevIdRsp, "DMSGetDeviceRevIdReq", false},
        {0x02020024, &D::ProcessErrorOnly<DMSGetMsisdnRsp>, "DMSGetMsisdnReq", false},
        {0x02020025, &D::ProcessErrorOnly<DMSGetDeviceSerialNumbersRsp>, "DMSGetDeviceSerialNumbersReq", false},
        {0x02020026, &D::ProcessDMSGetPowerStateRsp, "DMSGetPowerStateReq", false},
        {0x02020027, &D::ProcessPinOperationRsp, "Set Pin Protection", true},
        {0x02020028, &D::ProcessPinOperationRsp, "Verify Pin", true},
        {0x02020029, &D::ProcessPinOperationRsp, "Unlock PIN", true},
        {0x0202002A, &D::ProcessPinOperationRsp, "Change PIN", true},
        {0x0202002B, &D::ProcessDMSUimGetPinStatusRsp, "DMSUimGetPinStatusReq", false},
        {0x03020001, &D::ProcessErrorOnly<NasAbortRsp>, "NasAbortReq", true},
        {0x03020002, &D::ProcessErrorOnly<NASSetEventReportRsp>, "NASSetEventReportReq", false},
        {0x03020020, &D::ProcessNASGetSignalStrengthRsp, "NASGetSignalStrengthReq", false},
        {0x03020021, &D::ProcessErrorOnly<NasPerformNetworkScanRsp>, "NasPerformNetworkScanReq", true},
        {0x03020022, &D::ProcessErrorOnly<NasInitiateNetworkRegisterRsp>, "NasInitiateNetworkRegisterReq", true},
        {0x03020023, &D::ProcessNasInitiateAttachRsp, "NasInitiateAttachReq", true},
        {0x03020024, &D::ProcessNASGetServingSystemRsp, "NASGetServingSystemReq", false},
        {0x03020025, &D::ProcessNasGetHomeNetworkRsp, "NasGetHomeNetworkReq", false},
        {0x03020026, &D::ProcessErrorOnly<NasGetPreferredNetworksRsp>, "NasGetPreferredNetworksReq", true},
        {0x03020027, &D::ProcessErrorOnly<NasSetPreferredNetworksRsp>, "NasSetPreferredNetworksReq", true},
        {0x03020028, &D::ProcessErrorOnly<NasGetForbiddenNetworksRsp>, "NasGetForbiddenNetworksReq", true},
        {0x03020029, &D::ProcessErrorOnly<NasSetForbiddenNetworksRsp>, "NasSetForbiddenNetworksReq", true},
        {0x03020033, &D::ProcessErrorOnly<NASSetSystemSelectionPreferenceRsp>, "NASSetSystemSelectionPreferenceReq",
         true},
        {0x09020020, &D::ProcessErrorOnly<VOICEDialCallRsp>, "VOICEDialCallReq", true},
        {0x09020021, &D::ProcessErrorOnly<VOICEEndCallRsp>, "VOICEEndCallReq", true},
        {0x09020022, &D::ProcessErrorOnly<VOICEAnswerCallRsp>, "VOICEAnswerCallReq", true},
        {0x09020024, &D::ProcessErrorOnly<VOICEGetCallInfoRsp>, "VOICEGetCallInfoReq", true},
    };
    // The handler is called through a member-function pointer and receives its own route entry.
    // This lets shared handlers such as ProcessErrorOnly<T> read the name and flag from the table.
    // A key not in the table is shown as an unknown message.
    if (const ResponseRoute* route = FindRoute(routes, uid))
        (this->*route->handler)(message, *route);
    else
        ShowUnknownMessage(*message.Get());
}

void TallinorDlg::ProcessIndMsgNotice(const TRCPointer<Message>& message, MsgUID uid)
{
    // The key is logged in hex, so an indication that reaches the unknown-message box can be
    // matched to its log line.
    Logger::Instance().Log("ProcessIndMsgNotice, msgUID = %x\n", uid);
    using D = TallinorDlg;
    // Indication handlers get only the message, with no route entry. Keys routed to
    // DropIndication<T> still count as known, so they never raise the unknown-message box.
    static const IndicationRoute routes[] = {
        {0x01040001, &D::DropIndication<WDSEventReportInd>},
        {0x01040022, &D::ProcessWDSPktSrvcStatusInd},
        {0x02040001, &D::ProcessDMSEventReportInd},
        {0x03040002, &D::ProcessNASEventReportInd},
        {0x03040024, &D::ProcessNASServingSystemInd},
        {0x09040023, &D::DropIndication<VOICECallStatusInd>},
        {0x09040026, &D::DropIndication<VOICEInfoRecInd>},
        {0x0904002E, &D::DropIndication<VOICEAllCallStatusInd>},
    };
    // The same lookup as for responses: a null result from FindRoute falls through to
    // ShowUnknownMessage.
    if (const IndicationRoute* route = FindRoute(routes, uid))
        (this->*route->handler)(message);
    else
        ShowUnknownMessage(*message.Get());
}

void TallinorDlg::ShowUnknownMessage(const Message& message)
{
    std::ostringstream text;
    // The service type is printed through QmiNameOr with QmiServiceNames. The control type is cast
    // so the byte prints as a number, and the message type is printed as it is stored.
    text << "Error: Unknown message type received:\n"
         << "  Service Type: " << QmiNameOr(QmiServiceNames, message.GetServiceType()) << "\n"
         << "  Control Type: " << static_cast<int>(message.GetControlType()) << "\n"
         << "  Message Type: " << message.GetMessageType() << "\n\n";
    AfxMessageBox(text.str(), MB_OK);
}

// Returns at once when show is false, so callers pass the route's flag instead of testing it
// themselves. The code is named through QmiErrorNames, and detail goes on its own line only when
// it is not empty.
void TallinorDlg::ReportRequestError(const std::string& name, uint16_t code, bool show, const std::string& detail)
{
    if (!show)
        return;
    std::string text = "Error: " + name + " failed with error '" + QmiNameOr(QmiErrorNames, code) + "'.";
    if (!detail.empty())
        text += "\n" + detail;
    // This uses the window's own MessageBox, with the "Error" title and error icon, rather than
    // the AfxMessageBox used for unknown notices and messages.
    MessageBox(text.c_str(), "Error", MB_ICONERROR);
}

void TallinorDlg::ReportInformation(const std::string& text, bool show)
{
    // Nothing is shown when show is false, which matches how ReportRequestError uses its flag.
    if (show)
        MessageBox(text.c_str(), "Information", MB_ICONINFORMATION);
}
