// The Connect button and the packet-data session: the button's caption is its state
// ("Connect", "Abort", "Disconnect"); the WDS responses and the packet-service status move
// it; the UI states show, hide and enable the window's controls as the device road goes.
#include <algorithm>
#include <utility>

#include "Src/Mem/Logger.h"
#include "app/TallinorDlgRouting.h"
#include "platform/ui/Clock.h"
#include "platform/ui/MessageBox.h"
#include "qmi/nas/NasInitiateAttach.h"
#include "qmi/wds/WDSMessages.h"

namespace {

// WDS connection status: disconnected, connected.
constexpr uint8_t kDisconnected = 1;
constexpr uint8_t kConnected = 2;

// QMI errors a start may be refused with: the user's own abort; a call already up.
constexpr uint16_t kAborted = 4;
constexpr uint16_t kNoEffect = 26;

// Logs an answer to a start, an abort or a stop that changes nothing, and why.
void LogAnswerNotTaken(const char* label, const ResponseMessage& answer, const char* why)
{
    const unsigned id = answer.GetHeaderTransactionId();
    if (answer.GetResultCode() == 0)
        Logger::Instance().Log("%s, transaction %u, %s, succeeded: nothing is done\n", label, id, why);
    else
        Logger::Instance().Log("%s, transaction %u, %s, refused with error %u: nothing is done\n", label, id, why,
                               static_cast<unsigned>(answer.GetErrorCode()));
}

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
    const bool wasAwaiting = IsAborting();
    SetConnectTextCode(code);
    ShowConnectCaption();
    if (IsAborting() != wasAwaiting)
        RefreshCursor();
}

void TallinorDlg::SettleSession(bool up, uint32_t handle, int32_t caption)
{
    m_sessionUp = up;
    m_packetDataHandle = handle;
    SetCaption(caption);
}

void TallinorDlg::ResetSession()
{
    SettleSession(false, 0, CONNECT_TEXT_CONNECT);
}

void TallinorDlg::SetSessionConnected(uint32_t handle)
{
    SettleSession(true, handle, CONNECT_TEXT_DISCONNECT);
}

void TallinorDlg::SetAborting()
{
    SetCaption(CONNECT_TEXT_ABORT);
}

void TallinorDlg::EndStartWithoutCall()
{
    SetCaption(CONNECT_TEXT_CONNECT);
}

void TallinorDlg::EndCallWithTheModule()
{
    // An answer the module queued before it went is only logged, and the next module has been
    // sent nothing.
    m_call = StartRecord{};
    ResetSession();
}

void TallinorDlg::AskPacketServiceStatus(const char* why)
{
    Logger::Instance().Log("%s: the module is asked whether a call is up\n", why);
    SendRequest(BuildWDSPktSrvcStatusString());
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

bool TallinorDlg::SendPressedRequest(PressedRequest& request, const std::string& text)
{
    uint16_t transactionId = 0;
    uint16_t headerId = 0;
    // When nothing went out, the copy sent last, if any, is still the one awaited.
    if (!Send(text, transactionId, headerId))
        return false;
    // The ids have come round to one still listed: that copy's answer can no longer be told
    // from this one's, and this one is awaited.
    std::erase(request.unanswered, headerId);
    request.unanswered.push_back(headerId);
    request.lastId = headerId;
    request.sentAt = ui::CurrentClock().Now();
    return true;
}

const char* TallinorDlg::TakeAnswer(PressedRequest& request, uint16_t headerId, bool succeeded)
{
    const auto copy = std::find(request.unanswered.begin(), request.unanswered.end(), headerId);
    if (copy == request.unanswered.end())
        return "not a copy awaited: one of an earlier start's, one answered already, one never sent, or one to a "
               "module that has gone";
    request.unanswered.erase(copy);
    if (request.succeeded)
        return "a copy answered after another had succeeded";
    if (succeeded) {
        request.succeeded = true;
        return nullptr;
    }
    // An earlier copy's refusal is not told: the copy sent last may still go through.
    return headerId == request.lastId ? nullptr : "a copy sent before the last one";
}

void TallinorDlg::OnConnect()
{
    const std::string caption = m_connect.GetWindowTextString();
    if (caption == "Connect") {
        SetAborting();
        uint16_t transactionId = 0;
        uint16_t headerId = 0;
        if (!Send(BuildWDSStartString(), transactionId, headerId)) {
            // Nothing is outstanding: the button goes back.
            SetCaption(CONNECT_TEXT_CONNECT);
            return;
        }
        // Kept at once: an abort may be pressed before anything else is handled.
        SetStartTransactionId(transactionId);
        // A new start: the start before it, its abort and the stop of its session are over,
        // and an answer to any of them that comes late changes nothing.
        m_call = StartRecord{};
        m_call.startId = headerId;
        return;
    }
    if (caption == "Abort") {
        // While a start is awaited a press aborts it, and does nothing else.
        if (MaySend(m_call.abort))
            SendPressedRequest(m_call.abort, BuildWDSAbortString(m_startTransactionId));
        return;
    }
    if (caption == "Disconnect") {
        if (m_packetDataHandle != 0) {
            if (!MaySend(m_call.stop))
                return;
            Logger::Instance().Log("Valied Data Handle, Stop Interface\n");
            SendPressedRequest(m_call.stop, BuildWDSStopString(m_packetDataHandle));
            return;
        }
        // The module connected by itself: its interface cannot be stopped from here. Once
        // asked, the module takes the time of the network's signalling: a second press meanwhile
        // would only ask again.
        if (!MaySend(m_call.end))
            return;
        Logger::Instance().Log("Connected, App will stop the Connection(Windows Default)\n");
        if (m_autoconnect) {
            if (SendPressedRequest(m_call.end, BuildAutoconnectOffString()))
                AutoconnectSent(false);
            return;
        }
        SendPressedRequest(m_call.end, BuildNASAttachString(2));
        return;
    }
    AfxMessageBox("Connect button has invalid text.", MB_OK);
}

void TallinorDlg::ProcessWDSStartRsp(const TRCPointer<Message>& message, const ResponseRoute& route)
{
    TRCPointer<WDSStartNetworkInterfaceRsp> rsp = As<WDSStartNetworkInterfaceRsp>(message);
    if (rsp.IsNull())
        return;
    const WDSStartNetworkInterfaceRsp& r = *rsp.Get();
    const bool succeeded = r.GetResultCode() == 0;
    const bool current = m_call.startId != 0 && r.GetHeaderTransactionId() == m_call.startId;
    const char* why =
        !current ? "not the start awaited: an earlier one, one never sent, or one to a module that has gone"
        : m_call.answer == StartAnswer::Succeeded || m_call.answer == StartAnswer::Refused ? "answered already"
        : m_call.answer == StartAnswer::Aborted ? "its abort has succeeded: the start is over"
        : m_call.answer == StartAnswer::Disowned && !succeeded
            ? "the module knew no such start when it was aborted, and has been asked whether a call is up"
            : nullptr;
    if (why != nullptr) {
        if (current && m_call.answer == StartAnswer::Disowned)
            m_call.answer = StartAnswer::Refused;
        LogAnswerNotTaken(route.label, r, why);
        return;
    }
    if (succeeded) {
        m_call.answer = StartAnswer::Succeeded;
        SetSessionConnected(r.GetPktDataHandle());
        return;
    }
    // Refused, the start is over, and its abort with it.
    m_call.answer = StartAnswer::Refused;
    const uint16_t error = r.GetErrorCode();
    if (error == kNoEffect) {
        // The module's word for a call already up; nothing failed. The window's own call,
        // when it holds one (a status said it was not connected, and Connect was pressed):
        // its handle stops it. Else the module says whether one is up: one it made itself
        // (a module that connects by itself may do so while the start waits), or none.
        if (m_packetDataHandle != 0) {
            Logger::Instance().Log("%s: the window's own call is up\n", route.label);
            SetSessionConnected(m_packetDataHandle);
            return;
        }
        SetCaption(CONNECT_TEXT_CONNECT);
        AskPacketServiceStatus("WDSStartNetworkInterfaceReq refused, a call being up already");
        return;
    }
    // No call came of it: the window's own call, if it holds one, is up still. The button says
    // "Connect" again before the box tells why: behind the box the window shows the state it
    // explains, not the start it ended.
    EndStartWithoutCall();
    if (error != kAborted)  // the user's own doing
        ReportRequestError(route.label, error, route.box);
}

bool TallinorDlg::CopyAnswerCounts(PressedRequest& request, const ResponseMessage& answer, const ResponseRoute& route,
                                   const char* ended)
{
    const char* why = TakeAnswer(request, answer.GetHeaderTransactionId(), answer.GetResultCode() == 0);
    if (why == nullptr)
        why = ended;
    if (why != nullptr)
        LogAnswerNotTaken(route.label, answer, why);
    return why == nullptr;
}

void TallinorDlg::ProcessWDSAbortRsp(const TRCPointer<Message>& message, const ResponseRoute& route)
{
    TRCPointer<WDSAbortRsp> rsp = As<WDSAbortRsp>(message);
    if (rsp.IsNull())
        return;
    const WDSAbortRsp& r = *rsp.Get();
    const bool succeeded = r.GetResultCode() == 0;
    // The start's answer ends its abort. Refused, the start is over and there is nothing to
    // tell of its abort. Succeeded, the call is up, and the abort's success does not end it;
    // its refusal is told: the call came up though the user aborted. Disowned, the window
    // awaits the start no more.
    const char* ended = m_call.answer == StartAnswer::Refused ? "the start it aborts has been refused"
                        : m_call.answer == StartAnswer::Succeeded && succeeded
                            ? "the start it aborts has succeeded: its call is up"
                        : m_call.answer == StartAnswer::Disowned && succeeded
                            ? "the module knew no such start when another copy was refused"
                            : nullptr;
    if (!CopyAnswerCounts(m_call.abort, r, route, ended))
        return;
    if (succeeded) {
        // The start is over without a call; its own answer, which follows, changes nothing.
        m_call.answer = StartAnswer::Aborted;
        EndStartWithoutCall();
        return;
    }
    if (m_call.answer == StartAnswer::Awaited) {
        // The module knows no such start: its answer was lost, or is on its way. The window
        // waits no more, and shows what the module says of its call, behind the box as well.
        m_call.answer = StartAnswer::Disowned;
        SetCaption(CONNECT_TEXT_CONNECT);
        AskPacketServiceStatus("WDSAbortReq refused while its start was awaited");
    }
    ReportRequestError(route.label, r.GetErrorCode(), route.box);
}

void TallinorDlg::ProcessWDSStopRsp(const TRCPointer<Message>& message, const ResponseRoute& route)
{
    Logger::Instance().Log("!!!!important!!!!\t\tProcessWDSStopRsp\n");
    TRCPointer<WDSStopNetworkInterfaceRsp> rsp = As<WDSStopNetworkInterfaceRsp>(message);
    if (rsp.IsNull() || !CopyAnswerCounts(m_call.stop, *rsp.Get(), route))
        return;
    const WDSStopNetworkInterfaceRsp& r = *rsp.Get();
    if (r.GetResultCode() != 0) {
        // The module has said the call is down meanwhile: what the user asked for has happened.
        if (m_packetDataHandle == 0) {
            LogAnswerNotTaken(route.label, r, "the module has said the call is down");
            return;
        }
        // A failed stop keeps the session and its handle.
        ReportRequestError(route.label, r.GetErrorCode(), route.box);
        return;
    }
    ResetSession();
    Logger::Instance().Log("send NAS detach qmi msg after stop interface!\n");
    SendPressedRequest(m_call.end, BuildNASAttachString(2));
}

void TallinorDlg::ProcessNasInitiateAttachRsp(const TRCPointer<Message>& message, const ResponseRoute& route)
{
    TRCPointer<NasInitiateAttachRsp> rsp = As<NasInitiateAttachRsp>(message);
    if (rsp.IsNull() || !CopyAnswerCounts(m_call.end, *rsp.Get(), route))
        return;
    const NasInitiateAttachRsp& r = *rsp.Get();
    if (r.GetResultCode() == 0)
        return;
    if (r.GetErrorCode() == kNoEffect) {
        LogAnswerNotTaken(route.label, r, "the module is detached already");
        return;
    }
    ReportRequestError(route.label, r.GetErrorCode(), route.box);
}

void TallinorDlg::ShowPacketServiceStatus(uint8_t status)
{
    // The module's adapters may be gone before its connection's end is told.
    if (!m_deviceReady || m_adapterNames.empty()) {
        Logger::Instance().Log("A packet-service status from a module that has gone: nothing is done\n");
        return;
    }
    if (status == kDisconnected) {
        // The call is over (the network may have ended it), whenever that is said: its handle
        // is gone with it, and a call the module brings up again by itself has another.
        m_sessionUp = false;
        m_packetDataHandle = 0;
    }
    // Setting a call up, a module may say it is not connected yet (disconnected,
    // authenticating), a status asked for before the press may be answered after it, and a
    // call may come up or end meanwhile that is not the start's: the start's own answer
    // decides, and a press aborts it.
    if (IsAborting()) {
        Logger::Instance().Log("A packet-service status %u while a start is awaited: the caption stays\n",
                               static_cast<unsigned>(status));
        return;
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
    // Sent by a press on a call without a handle, it is taken as the button's other ends of
    // such a call are; else it is the configuration's.
    TRCPointer<WDSSetAutoConnectSettingsRsp> rsp = As<WDSSetAutoConnectSettingsRsp>(message);
    if (rsp.IsNull() || (m_call.end.Awaits(rsp.Get()->GetHeaderTransactionId()) &&
                         !CopyAnswerCounts(m_call.end, *rsp.Get(), route)))
        return;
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
