// The Connect button and the packet-data session: the button's caption is its state
// ("Connect", "Abort", "Disconnect"); the WDS responses and the packet-service status move
// it; the UI states show, hide and enable the window's controls as the device road goes.
#include <algorithm>
#include <utility>

#include "Src/Mem/Logger.h"
#include "app/TallinorDlgRouting.h"
#include "platform/ui/Clock.h"
#include "platform/ui/MessageBox.h"
#include "qmi/wds/WDSMessages.h"

namespace {

// WDS connection status: disconnected, connected.
constexpr uint8_t kDisconnected = 1;
constexpr uint8_t kConnected = 2;

}  // namespace

void TallinorDlg::EnterUiState(int32_t state)
{
    SetUiState(state);
    ApplyUiState();
}

void TallinorDlg::ApplyUiState()
{
    auto showPictures = [this](bool show) {
        m_picturesShown = show;
        m_signalBars.ShowWindow(show ? SW_SHOW : SW_HIDE);
        // Without service there is no radio interface to show.
        m_radioInterface.ShowWindow(show && m_inService ? SW_SHOW : SW_HIDE);
    };
    switch (m_uiState) {
    case UIS_START:
        showPictures(false);
        break;
    case UIS_QUERYING:
        showPictures(true);
        m_connect.EnableWindow(FALSE);
        break;
    case UIS_READY:
        showPictures(true);
        // A SIM that asks for its PIN, or can no longer be used, keeps Connect disabled.
        m_connect.EnableWindow(SimLocked() ? FALSE : TRUE);
        if (m_debug) {
            Logger::Instance().Log("[debug_open], starttimer for get sigalstrength ...!\n");
            SetTimer(TIMER_DEBUG_SIGNAL_POLL, 3000);
        }
        break;
    case UIS_DETACHED:
    case UIS_OFFLINE:
        showPictures(false);
        m_connect.EnableWindow(FALSE);
        break;
    default:
        break;
    }
    ShowConnectCaption();
}

void TallinorDlg::ShowConnectCaption()
{
    switch (m_connectTextCode) {
    case CONNECT_TEXT_ABORT:
        m_connect.SetWindowText("Abort");
        break;
    case CONNECT_TEXT_DISCONNECT:
        m_connect.SetWindowText("Disconnect");
        break;
    case CONNECT_TEXT_CONNECT:
        m_connect.SetWindowText("Connect");
        break;
    default:
        break;
    }
}

void TallinorDlg::SetCaption(int32_t code)
{
    // Only the caption: the UI state, what it enables and the timers it starts stay as they are.
    SetConnectTextCode(code);
    ShowConnectCaption();
}

void TallinorDlg::ResetSession()
{
    m_sessionUp = false;
    m_packetDataHandle = 0;
    m_aborting = false;
    SetCaption(CONNECT_TEXT_CONNECT);
    RefreshCursor();
}

void TallinorDlg::SetSessionConnected(uint32_t handle)
{
    m_sessionUp = true;
    m_packetDataHandle = handle;
    m_aborting = false;
    SetCaption(CONNECT_TEXT_DISCONNECT);
    RefreshCursor();
}

void TallinorDlg::SetAborting()
{
    m_aborting = true;
    SetCaption(CONNECT_TEXT_ABORT);
    RefreshCursor();
}

bool TallinorDlg::MaySend(const PressedRequest& request)
{
    if (!request.Outstanding())
        return true;
    const DWORD waited = ui::CurrentClock().Now() - request.sentAt;
    if (waited < kSlowAnswerMs) {
        Logger::Instance().Log("%s is outstanding: the press sends nothing\n", request.name);
        return false;
    }
    Logger::Instance().Log("%s has had no answer for %lu ms: it is sent again\n", request.name,
                           static_cast<unsigned long>(waited));
    return true;
}

void TallinorDlg::BeginRequest(PressedRequest& request)
{
    request.unanswered.clear();
    request.succeeded = false;
}

void TallinorDlg::ForgetRequest(PressedRequest& request)
{
    BeginRequest(request);
    request.sentSinceArrival = false;
}

void TallinorDlg::CopySent(PressedRequest& request, uint16_t headerId)
{
    request.sentSinceArrival = true;
    request.unanswered.push_back(headerId);
    request.lastId = headerId;
    request.sentAt = ui::CurrentClock().Now();
}

void TallinorDlg::SendPressedRequest(PressedRequest& request, const std::string& text)
{
    uint16_t transactionId = 0;
    uint16_t headerId = 0;
    // When nothing went out, the copy sent last, if any, is still the one awaited.
    if (Send(text, transactionId, headerId))
        CopySent(request, headerId);
}

TallinorDlg::CopyAnswer TallinorDlg::TakeAnswer(PressedRequest& request, uint16_t headerId, bool succeeded)
{
    const auto copy = std::find(request.unanswered.begin(), request.unanswered.end(), headerId);
    if (copy == request.unanswered.end()) {
        // Nothing of the kind sent to this module: the answer is its request's only one.
        if (!request.sentSinceArrival)
            return {true, nullptr};
        return {false, "a copy of an earlier request, or one answered already"};
    }
    request.unanswered.erase(copy);
    const bool last = headerId == request.lastId;
    if (request.succeeded)
        return {false, "a copy answered after another had succeeded"};
    if (succeeded) {
        request.succeeded = true;
        return {true, nullptr};
    }
    // An earlier copy's refusal is not told: the copy sent last may still go through.
    if (!last)
        return {false, "a copy sent before the last one"};
    return {true, nullptr};
}

void TallinorDlg::OnConnect()
{
    const std::string caption = m_connect.GetWindowTextString();
    std::string request;
    if (caption == "Connect") {
        SetAborting();
        uint16_t transactionId = 0;
        uint16_t headerId = 0;
        if (!Send(BuildWDSStartString(), transactionId, headerId)) {
            // Nothing is outstanding: the button goes back.
            m_aborting = false;
            SetCaption(CONNECT_TEXT_CONNECT);
            RefreshCursor();
            return;
        }
        // Kept at once: an abort may be pressed before anything else is handled.
        SetStartTransactionId(transactionId);
        // A new start: the start before it, its abort and the stop of its session are over,
        // and an answer to any of them that comes late changes nothing.
        BeginRequest(m_start);
        BeginRequest(m_abort);
        BeginRequest(m_stop);
        CopySent(m_start, headerId);
        return;
    }
    if (caption == "Abort") {
        if (MaySend(m_abort))
            SendPressedRequest(m_abort, BuildWDSAbortString(m_startTransactionId));
        return;
    }
    if (caption == "Disconnect") {
        if (m_packetDataHandle != 0) {
            if (!MaySend(m_stop))
                return;
            Logger::Instance().Log("Valied Data Handle, Stop Interface\n");
            SendPressedRequest(m_stop, BuildWDSStopString(m_packetDataHandle));
            return;
        }
        // The module connected by itself: its interface cannot be stopped from here.
        Logger::Instance().Log("Connected, App will stop the Connection(Windows Default)\n");
        if (m_autoconnect) {
            if (Send(BuildAutoconnectOffString()))
                AutoconnectSent(false);
            return;
        }
        request = BuildNASAttachString(2);
    } else {
        AfxMessageBox("Connect button has invalid text.", MB_OK);
        return;
    }
    SendRequest(request);
}

void TallinorDlg::ProcessWDSStartRsp(const TRCPointer<Message>& message, const ResponseRoute& route)
{
    TRCPointer<WDSStartNetworkInterfaceRsp> rsp = Counted<WDSStartNetworkInterfaceRsp>(message, route, m_start);
    if (rsp.IsNull())
        return;
    if (rsp.Get()->GetResultCode() != 0) {
        // The button says "Connect" again before the box tells why: behind the box the
        // window shows the state it explains, not the start it ended.
        const uint16_t error = rsp.Get()->GetErrorCode();
        ResetSession();
        if (error != 4)  // "Aborted" is the user's own doing
            ReportRequestError(route.label, error, route.box);
        return;
    }
    SetSessionConnected(rsp.Get()->GetPktDataHandle());
}

void TallinorDlg::ProcessWDSAbortRsp(const TRCPointer<Message>& message, const ResponseRoute& route)
{
    if (!SucceededOnce<WDSAbortRsp>(message, route, m_abort).IsNull())
        ResetSession();
}

void TallinorDlg::ProcessWDSStopRsp(const TRCPointer<Message>& message, const ResponseRoute& route)
{
    Logger::Instance().Log("!!!!important!!!!\t\tProcessWDSStopRsp\n");
    if (SucceededOnce<WDSStopNetworkInterfaceRsp>(message, route, m_stop).IsNull())
        return;  // a failed stop keeps the session and its handle
    ResetSession();
    Logger::Instance().Log("send NAS detach qmi msg after stop interface!\n");
    SendRequest(BuildNASAttachString(2));
}

void TallinorDlg::ShowPacketServiceStatus(uint8_t status)
{
    if (status == kDisconnected) {
        // The call is over (the network may have ended it): its handle is gone with it, and
        // a call the module brings up again by itself has another.
        m_sessionUp = false;
        m_packetDataHandle = 0;
    }
    SetCaption(status == kConnected ? CONNECT_TEXT_DISCONNECT : CONNECT_TEXT_CONNECT);
}

void TallinorDlg::ProcessWDSPktSrvcStatusInd(const TRCPointer<Message>& message)
{
    TRCPointer<WDSPktSrvcStatusInd> ind = As<WDSPktSrvcStatusInd>(message);
    if (ind.IsNull())
        return;
    const uint8_t status = ind.Get()->GetConnectionStatus();
    Logger::Instance().Log("indRCP->GetConnectionStatus() = %d\n", status);
    ShowPacketServiceStatus(status);
}

void TallinorDlg::ProcessWDSGetPktSrvcStatusRsp(const TRCPointer<Message>& message, const ResponseRoute&)
{
    TRCPointer<WDSGetPktSrvcStatusRsp> rsp = As<WDSGetPktSrvcStatusRsp>(message);
    if (rsp.IsNull() || !rsp.Get()->IsConnectionStatusPresent())
        return;
    ShowPacketServiceStatus(rsp.Get()->GetConnectionStatus());
}

void TallinorDlg::ProcessWDSGetAutoConnectSettingsRsp(const TRCPointer<Message>& message, const ResponseRoute& route)
{
    // An answer to a read the window no longer awaits is only logged, an error as well.
    if (!IsAwaitedAnswer(m_autoconnectRead, *message.Get())) {
        Logger::Instance().Log("WDSGetAutoConnectSettingsRsp, not taken: it answers no read the window awaits\n");
        return;
    }
    TRCPointer<WDSGetAutoConnectSettingsRsp> rsp = Succeeded<WDSGetAutoConnectSettingsRsp>(message, route);
    if (rsp.IsNull() || !rsp.Get()->IsAutoconnectSettingPresent()) {
        Logger::Instance().Log("WDSGetAutoConnectSettingsRsp, the automatic connection could not be read\n");
        ReadFailed(m_autoconnectRead);
        return;
    }
    m_autoconnect = rsp.Get()->GetAutoconnectSetting() != 0;
    m_autoconnectRead.state = SettingsRead::Read;
    Logger::Instance().Log("WDSGetAutoConnectSettingsRsp, autoconnect = %d\n", m_autoconnect ? 1 : 0);
    NotifyProfileRead();
}

void TallinorDlg::ProcessWDSSetAutoConnectSettingsRsp(const TRCPointer<Message>& message, const ResponseRoute& route)
{
    Logger::Instance().Log("WDSSetAutoConnectSettingsRspUID QMI_WDS_SET_AUTOCONNECT_SETTINGS_MSG Response\n");
    // A refused change leaves the module's setting unknown: the copy holds the user's choice.
    if (Succeeded<WDSSetAutoConnectSettingsRsp>(message, route).IsNull() && m_deviceReady)
        ReadSetting(m_autoconnectRead, BuildWDSGetAutoconnectString());
}

void TallinorDlg::AutoconnectSent(bool on)
{
    m_autoconnect = on;
    m_autoconnectRead.asked.clear();
    m_autoconnectRead.state = SettingsRead::Read;
}

void TallinorDlg::ProcessWDSResetRsp(const TRCPointer<Message>& message, const ResponseRoute& route)
{
    Logger::Instance().Log("WDSResetRspUID\n");
    Logger::Instance().Log("!!!important!!!\t\t\t\tProcessWDSResetRsp\n");
    ProcessErrorOnly<WDSResetRsp>(message, route);
}
