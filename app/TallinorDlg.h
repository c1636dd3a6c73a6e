// The main window: a caption-less skinned dialog (template 102) that owns the whole session
// with the module. It takes every notice the message manager publishes onto the UI thread,
// follows the module's arrival and removal, sends the start-up requests, drives the
// Connect button ("Connect", "Abort", "Disconnect") and shows device, network, signal and
// PIN state; the configuration, PIN and information dialogs hang off it.
//
// Threads: Notify runs on the publishing threads and only queues the notice and posts
// WM_NOTICE_QUEUED; everything else runs on the UI thread. The message manager is stopped
// in the destructor before any member goes, so no thread reaches a dying window.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Src/Mem/Notice.h"
#include "Src/Mem/Publisher.h"
#include "Src/Mem/SyncQueue.h"
#include "app/DialogRecords.h"
#include "app/HelpDlg.h"
#include "app/UnlockPinDlg.h"
#include "controls/ColorControls.h"
#include "controls/ImageControls.h"
#include "platform/ui/BkDialogST.h"
#include "qmi/core/QmiTypes.h"

class Message;
class ResponseMessage;

// A queued notice: WM_USER + 1, wParam and lParam 0, one posted per notice.
inline constexpr UINT WM_NOTICE_QUEUED = WM_USER + 1;
// Posted by the power-resume timer; no window takes it.
inline constexpr UINT WM_DISABLE_ENABLE_DEVICE = WM_USER + 273;

// Timers of the main window.
inline constexpr UINT_PTR TIMER_CONNECT_FIRST_ADAPTER = 1020;  // 1500 ms
inline constexpr UINT_PTR TIMER_DEBUG_SIGNAL_POLL = 4369;      // 3000 ms
inline constexpr UINT_PTR TIMER_DISABLE_ENABLE_DEVICE = 101;   // 3000 ms, once

// UI states (TallinorDlg::ApplyUiState).
inline constexpr int32_t UIS_START = 0;
inline constexpr int32_t UIS_ADAPTER_FOUND = 1;
inline constexpr int32_t UIS_QUERYING = 2;
inline constexpr int32_t UIS_READY = 3;
inline constexpr int32_t UIS_DETACHED = 4;
inline constexpr int32_t UIS_OFFLINE = 5;

// Connect button captions by code.
inline constexpr int32_t CONNECT_TEXT_ABORT = 1;
inline constexpr int32_t CONNECT_TEXT_DISCONNECT = 2;
inline constexpr int32_t CONNECT_TEXT_CONNECT = 4;

class TallinorDlg : public CBkDialogST, public NoticeSubscriber, public MainWindowServices {
public:
    explicit TallinorDlg(CWnd* parent = nullptr);
    ~TallinorDlg() override;

    // ---- services of the dialogs (MainWindowServices) ----------------------------------
    bool IsDeviceReady() const override { return m_deviceReady; }
    uint32_t GetPin1Status() const override { return m_pin1Status; }
    void SendRequest(const std::string& text) override;

    // ---- notices (publishing threads) --------------------------------------------------
    void Notify(Publisher<TRCPointer<Notice>>& publisher, const TRCPointer<Notice>& notice) override;

    // ---- observers -------------------------------------------------------------------------
    void AddObserver(Observer* observer);
    void RemoveObserver(Observer* observer);
    void NotifyObservers(const ObserverData& data);

    // ---- request texts ---------------------------------------------------------------------
    static std::string BuildWDSStartString();
    static std::string BuildWDSAbortString(uint16_t transactionId);
    static std::string BuildWDSStopString(uint32_t packetDataHandle);
    static std::string BuildWDSStopDisableAutoconnectString();
    static std::string BuildWDSResetString();
    static std::string BuildWDSPktSrvcStatusString();
    static std::string BuildWDSGetAutoconnectString();
    static std::string BuildAutoconnectOnString();
    static std::string BuildAutoconnectOffString();
    static std::string BuildWDSProfileSettingsString();
    static std::string BuildDMSPowerStateString();
    static std::string BuildDMSEventReportString(bool withPin);
    static std::string BuildDMSPinStatusString();
    static std::string BuildDMSRevisionString();
    static std::string BuildNASServingSystemString();
    static std::string BuildNASSignalStrengthString();
    static std::string BuildNASEventReportString();
    static std::string BuildNASAttachString(uint8_t action);
    // The modify-profile text of a configuration. Every text value must be one word (no
    // white space, no brace, not "NULL") and an empty one is written "NULL"; false, with `refusedField`
    // naming the first field that is not a word ("APN", "user name" or "password"), when one
    // is refused, and nothing composed.
    static bool BuildModifyProfileString(const DialConfiguration& config, std::string& text,
                                         std::string& refusedField);
    // The verify-PIN text; false for a PIN that is empty or not one word.
    static bool BuildVerifyPinString(const char* pin, std::string& text);

    // A message's trace: the local time, its transaction id, its readable form and its
    // bytes. Nothing shows or keeps it, so the routing does not make it for every message.
    static std::string FormatTrace(const Message& message);

    // ---- device notifications and pictures, which the window itself does not use -------
    // Registers `window` for the arrivals and removals of the device interfaces of
    // `classGuid` (WM_DEVICECHANGE). The registration, for UnregisterDeviceNotification;
    // null when it fails, after "RegisterDeviceNotification failed: <error>.\n" on standard
    // output, the error being the last error in hexadecimal.
    static HDEVNOTIFY RegisterPortNotification(HWND window, const GUID& classGuid);
    // Loads a picture file (PNG or BMP) and scales it smoothly (HALFTONE) to `width` x
    // `height` into `image`: 24 bits a pixel, white its transparent colour. False, and
    // `image` without a picture, for a file that is missing or does not decode, or a size
    // that is not positive.
    static bool LoadScaledPicture(const std::string& path, int width, int height, CxImage& image);

    // The "Application Error" box of a failed command, shown by a thread of its own
    // without an owner; cause 0 is a bad SIM card.
    void ShowCommandError(int causeIndex) override;

    // ---- commands the message map routes (public for the tests' reach) ------------------
    void OnConnect();
    void OnSysCommand(UINT id, LPARAM lParam);
    UINT OnPowerBroadcast(UINT event, LPARAM data);
    BOOL OnDeviceChange(UINT event, DWORD_PTR data);
    // WM_CONFIG_ACTION. An automatic-connection change needs a ready module; a profile needs
    // one whose profile has been read since it arrived and since the last save, and makes it
    // pending from its send on (its answer reads it back). CONFIG_NOT_SENT for either when
    // nothing went out.
    LRESULT OnConfigAction(WPARAM code, LPARAM parameter);

    // ---- state, for the tests' and the dialogs' reading ----------------------------------
    int32_t GetUiState() const { return m_uiState; }
    bool IsSessionUp() const { return m_sessionUp; }
    // A start is awaited: the caption reads "Abort", with the wait cursor.
    bool IsAborting() const { return m_connectTextCode == CONNECT_TEXT_ABORT; }
    uint32_t GetPacketDataHandle() const { return m_packetDataHandle; }
    uint16_t GetStartTransactionId() const { return m_startTransactionId; }
    bool IsAutoconnect() const override { return m_autoconnect; }
    bool IsDebug() const { return m_debug; }
    const CurrentProfile& GetCurrentProfile() const override { return m_currentProfile; }
    SettingsRead GetProfileRead() const override { return m_profileRead.state; }
    SettingsRead GetAutoconnectRead() const override { return m_autoconnectRead.state; }
    void ReadProfileAgain() override;
    const std::vector<std::string>& GetAdapterNames() const { return m_adapterNames; }
    const std::string& GetSelectedDevice() const { return m_selectedDevice; }
    uint8_t GetRadioInterface() const { return m_radioIf; }
    uint8_t GetSecondRadioInterface() const { return m_secondRadioIf; }
    bool IsInService() const { return m_inService; }
    CUnlockPinDlg* GetPinDialog() const { return m_pinDlg; }
    CHelpDlg* GetInformationDialog() const { return m_helpDlg; }

protected:
    DECLARE_MESSAGE_MAP()

    void DoDataExchange(CDataExchange* exchange) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;

    // Hands one request text to the message manager (tests watch the texts here); false
    // when it was not sent. `transactionId` takes the request's transaction id (for an
    // abort, the id of the request it aborts), `headerId` the id in its own header, which
    // its answer carries.
    virtual bool SendText(const std::string& text, uint16_t& transactionId, uint16_t& headerId);
    // Sends `text` unless it is empty; false when nothing went out. The ids are those of
    // SendText, 0 when nothing went out.
    bool Send(const std::string& text, uint16_t& transactionId, uint16_t& headerId);
    bool Send(const std::string& text, uint16_t& transactionId);
    bool Send(const std::string& text);

    // ---- frame -----------------------------------------------------------------------------
    void OnPaint();
    HCURSOR OnQueryDragIcon();
    LRESULT OnNoticeQueued(WPARAM, LPARAM);
    LRESULT OnNotifyMessage(WPARAM, LPARAM) { return 0; }
    void OnClose();
    void OnNothing() {}
    void OnLButtonDown(UINT flags, CPoint point);
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    void OnWebLink();
    void OnDeviceSelected();
    void OnMinimize();
    void OnConfiguration();
    void OnShowPin();
    void OnShowInformation();
    void OnDestroy();
    void OnSize(UINT type, int cx, int cy);
    void OnResetRadioImage();
    void OnRevision();
    void OnTimer(UINT_PTR id);
    BOOL OnEraseBkgnd(CDC* dc);
    bool OpenUserGuide(const std::string& relativePath);
    void LoadSettings();
    void SaveSettings();
    // Puts the pictures and button skins on the controls.
    void LoadSkin();
    // The PIN and information dialogs, modeless and hidden; a dialog that cannot be made
    // stays null.
    void CreateDialogs();
    // Shows the wait cursor while a start is outstanding, the skin's cursors otherwise.
    void RefreshCursor();

    // ---- notice routing ------------------------------------------------------------------
    struct ResponseRoute;
    struct IndicationRoute;
    void ProcessMsgNotice(const TRCPointer<Notice>& notice);
    void ProcessReqMsgNotice(const TRCPointer<Message>& message, MsgUID uid);
    void ProcessRspMsgNotice(const TRCPointer<Message>& message, MsgUID uid);
    void ProcessIndMsgNotice(const TRCPointer<Message>& message, MsgUID uid);
    void ProcessStatusNotice(const TRCPointer<Notice>& notice);
    void ProcessDeviceNotice(const TRCPointer<Notice>& notice);
    void ShowUnknownMessage(const Message& message);
    // The "Error" box of a failed request; `detail`, when given, follows on lines of its own.
    void ReportRequestError(const std::string& name, uint16_t code, bool show, const std::string& detail = {});
    void ReportInformation(const std::string& text, bool show);
    void SetStartTransactionId(uint16_t id) { m_startTransactionId = id; }
    // The message as its class, or null after a log line saying what was dropped.
    template <class T>
    TRCPointer<T> As(const TRCPointer<Message>& message);
    // The response as its class when it reports success; null after reporting a failure
    // (the route's label and box) or a message of another class.
    template <class T>
    TRCPointer<T> Succeeded(const TRCPointer<Message>& message, const ResponseRoute& route);
    template <class T>
    void ProcessErrorOnly(const TRCPointer<Message>& message, const ResponseRoute& route)
    {
        Succeeded<T>(message, route);
    }
    template <class T>
    void DropIndication(const TRCPointer<Message>& message);

    // ---- device road ---------------------------------------------------------------------
    void PopulateDeviceNames(const DeviceNameList& names);
    void ShowNoDevice();
    void ResetDeviceState();
    void EnableSelectedState();
    void ConnectDevice(const std::string& name);
    void DisconnectDevice();
    static void DisableEnableTimerProc(HWND window, UINT message, UINT_PTR id, DWORD time);

    // ---- Connect button and session ---------------------------------------------------------
    void SetUiState(int32_t state) { m_uiState = state; }
    // SetUiState, then ApplyUiState.
    void EnterUiState(int32_t state);
    void SetConnectTextCode(int32_t code) { m_connectTextCode = code; }
    void ApplyUiState();
    // The caption of the Connect text code.
    void ShowConnectCaption();
    // The Connect button's state: its caption, which is also what a press sends, and with
    // "Abort" (a start awaited) the wait cursor. The one place the Connect text code changes
    // once the window is up.
    void SetCaption(int32_t code);
    // The session flag, the handle and the caption as given.
    void SettleSession(bool up, uint32_t handle, int32_t caption);
    void ResetSession();
    void SetSessionConnected(uint32_t handle);
    void SetAborting();
    // A start ended without a call (aborted, or refused): "Connect" again. The window's own
    // call, up before that start, is up still: its handle stays.
    void EndStartWithoutCall();
    // The module has gone: nothing it was sent is awaited any more, and no call is up.
    void EndCallWithTheModule();
    // Asks the module whether a call is up: its answer sets the caption (no start is awaited).
    void AskPacketServiceStatus(const char* why);
    // An abort or a stop a press of the Connect button sent, perhaps more than once: a copy
    // that has had no answer for kSlowAnswerMs is sent again by the next press (MaySend). The
    // copies are told apart by the ids in their headers, which their answers carry.
    struct PressedRequest {
        const char* name;                    // as the log names it: "An abort", "A stop"
        std::vector<uint16_t> unanswered{};  // the header ids of the copies awaited
        uint16_t lastId = 0;                 // the header id of the copy sent last
        DWORD sentAt = 0;                    // when the copy sent last went out
        // A copy has succeeded: the request is done, and a refusal of another copy, which
        // then finds nothing to do, is not told.
        bool succeeded = false;
        // The copy of that header id has had no answer.
        bool Awaits(uint16_t headerId) const
        {
            return std::find(unanswered.begin(), unanswered.end(), headerId) != unanswered.end();
        }
        // The copy sent last has had no answer.
        bool Outstanding() const { return Awaits(lastId); }
    };
    // What a start has had for an answer. Aborted: a copy of its abort succeeded while it was
    // awaited, and the start is over; its own answer, which follows, is only logged. Disowned:
    // the copy of its abort sent last was refused while it was awaited, the module's word that it
    // knows no such start (its answer was lost, or is on its way); the window awaits it no more,
    // and only its success, should it come still, counts.
    enum class StartAnswer { Awaited, Succeeded, Refused, Aborted, Disowned };
    // A start a press of Connect sent, and all that belongs to it: its abort, the stop of the
    // session it brings up, and the end of a call without a handle that shows meanwhile (a
    // detach, or with the automatic connection on, its turning off; a stop's success detaches
    // too). The next start replaces it whole, and the module's going empties it: an answer
    // counts only when it answers the start now current, or a copy of its abort, its stop or
    // its detach, sent to the module now there. Anything else (an earlier start's answer or
    // its requests', a copy answered already, an answer to nothing the window sent, or one
    // queued by a module that has gone) is only logged; the answer to a turning off of the
    // automatic connection the window did not send from here is the configuration's.
    struct StartRecord {
        uint16_t startId = 0;  // the id in its header; 0, an id never drawn: no start sent
        StartAnswer answer = StartAnswer::Awaited;
        PressedRequest abort{"An abort"};
        PressedRequest stop{"A stop"};
        PressedRequest end{"An end of the call without a handle"};
    };
    // Whether a press may send the request: none is outstanding, or the copy sent last has
    // had no answer for kSlowAnswerMs (it may never come, and the button would do nothing
    // for good). Logs why not, or that it is sent again.
    bool MaySend(const PressedRequest& request);
    // Sends a copy of the request and, when it went out, notes it as the copy sent last (true).
    // A copy takes the place of a listed one of the same id (the ids have come round).
    bool SendPressedRequest(PressedRequest& request, const std::string& text);
    // Takes the answer to a copy of the request (`headerId`, whether it `succeeded`): null
    // when it counts, else why it is only logged. A success counts once for a request; a
    // refusal counts when it is of the copy sent last and no copy has succeeded.
    static const char* TakeAnswer(PressedRequest& request, uint16_t headerId, bool succeeded);
    // Takes the answer to a copy of an abort or a stop (TakeAnswer): whether it counts. One
    // that does not, or that answers a copy awaited but finds its request `ended` (why, when
    // it has), is logged.
    bool CopyAnswerCounts(PressedRequest& request, const ResponseMessage& answer, const ResponseRoute& route,
                          const char* ended = nullptr);
    void ProcessWDSStartRsp(const TRCPointer<Message>& message, const ResponseRoute& route);
    void ProcessWDSAbortRsp(const TRCPointer<Message>& message, const ResponseRoute& route);
    void ProcessWDSStopRsp(const TRCPointer<Message>& message, const ResponseRoute& route);
    // The detach a press on a call without a handle, or a stop's success, sent. Refused "No
    // Effect", the module is detached already: only logged.
    void ProcessNasInitiateAttachRsp(const TRCPointer<Message>& message, const ResponseRoute& route);
    void ProcessWDSGetPktSrvcStatusRsp(const TRCPointer<Message>& message, const ResponseRoute& route);
    void ProcessWDSGetAutoConnectSettingsRsp(const TRCPointer<Message>& message, const ResponseRoute& route);
    void ProcessWDSSetAutoConnectSettingsRsp(const TRCPointer<Message>& message, const ResponseRoute& route);
    void ProcessWDSResetRsp(const TRCPointer<Message>& message, const ResponseRoute& route);
    void ProcessWDSPktSrvcStatusInd(const TRCPointer<Message>& message);
    // The caption for a packet-service status, unless a start is awaited, whose own answer
    // decides; "disconnected", whenever it comes, also ends the session and forgets its handle.
    void ShowPacketServiceStatus(uint8_t status);

    // ---- display -----------------------------------------------------------------------------
    void ProcessWDSGetProfileSettingsRsp(const TRCPointer<Message>& message, const ResponseRoute& route);
    // Once a save is answered, whether it succeeded or not, the profile is read back from
    // the module, so that the configuration dialog opens with what the module holds.
    void ProcessWDSModifyProfileSettingsRsp(const TRCPointer<Message>& message, const ResponseRoute& route);
    void ProcessDMSGetPowerStateRsp(const TRCPointer<Message>& message, const ResponseRoute& route);
    void ProcessDMSGetDeviceRevIdRsp(const TRCPointer<Message>& message, const ResponseRoute& route);
    void ProcessDMSGetDeviceCapRsp(const TRCPointer<Message>& message, const ResponseRoute& route);
    void ProcessDMSUimGetPinStatusRsp(const TRCPointer<Message>& message, const ResponseRoute& route);
    // The four PIN operations: the information box of their success, or the error box that
    // says which value was wrong and how many tries are left.
    void ProcessPinOperationRsp(const TRCPointer<Message>& message, const ResponseRoute& route);
    void ProcessNASGetServingSystemRsp(const TRCPointer<Message>& message, const ResponseRoute& route);
    void ProcessNasGetHomeNetworkRsp(const TRCPointer<Message>& message, const ResponseRoute& route);
    void ProcessNASGetSignalStrengthRsp(const TRCPointer<Message>& message, const ResponseRoute& route);
    void ProcessDMSEventReportInd(const TRCPointer<Message>& message);
    void ProcessNASEventReportInd(const TRCPointer<Message>& message);
    void ProcessNASServingSystemInd(const TRCPointer<Message>& message);

    void NotifyPin1Status(uint8_t status, uint8_t verifyRetries, uint8_t unblockRetries);
    // Tells the observers (an open configuration dialog) that the profile or the automatic
    // connection was read anew.
    void NotifyProfileRead();
    // One of the module's settings as the window reads it: how far it has been read, the
    // reads whose answers count (sent since the module arrived and since the setting was
    // last saved, and not answered yet: an answer to a read sent before a save brings the
    // values from before it), and when it last became pending, on the clock of the
    // window's timers.
    struct SettingReads {
        SettingsRead state = SettingsRead::Pending;
        std::vector<uint16_t> asked;  // transaction ids
        DWORD pendingSince = 0;
    };
    // Asks the module for one of its settings: the read is pending until an answer comes,
    // and has failed at once when the request cannot be sent.
    void ReadSetting(SettingReads& read, const std::string& request);
    // Whether the response answers a read that counts (it is one no longer awaited then).
    static bool IsAwaitedAnswer(SettingReads& read, const Message& response);
    // An answer that brings no value (an error, or none in the answer) fails a pending read;
    // when no read is pending (another read of the setting was answered first), the value
    // last read stays.
    static void ReadFailed(SettingReads& read);
    // Nothing read so far counts: a save has been sent, or the module has gone.
    static void ForgetReads(SettingReads& read);
    // The automatic connection the window has just asked the module for: the copy is the
    // user's choice, and an answer to a read asked before it, which would bring the value
    // from before the change, no longer counts. A change the module refuses is read back.
    void AutoconnectSent(bool on);
    void UpdatePin1Status(uint8_t status);
    void ShowPin2Status(uint8_t status, uint8_t verifyRetries, uint8_t unblockRetries);
    void ShowRadioInterfaces(const std::vector<uint8_t>& radioIfs);
    void ShowRadioInterfaceName(const std::string& name);
    // With no radio interface in service the bars show no signal and the radio picture is
    // hidden; service back shows the picture again and asks for the signal.
    void ShowService(bool inService);
    void ShowSignalStrength(int8_t dbm, uint8_t radioIf);
    void ShowSignalLevel(int level);
    void ShowCurrentNetwork(uint16_t mcc, uint16_t mnc, const std::string& description, int mode);
    void ProcessServingSystemState(uint8_t csAttach, uint8_t psAttach, uint8_t registration);
    void ShowPowerState(uint8_t powerStatus, uint8_t batteryLevel);
    // Writes an item of the information dialog, when there is one.
    void SetInformationText(int id, const std::string& text);
    // The SIM keeps Connect disabled: it asks for its PIN or PUK, or it is blocked for good.
    bool SimLocked() const { return m_pin1Status == 1 || m_pin1Status == 4 || m_pin1Status == 5; }

    // ---- members -----------------------------------------------------------------------------
    std::vector<Observer*> m_observers;
    HICON m_hIcon = nullptr;
    bool m_adapterDisabled = false;
    uint32_t m_pin1Status = 0;
    std::vector<std::string> m_adapterNames;
    // Adapter lists taken so far: a detach's wait sees whether a newer list came meanwhile.
    uint32_t m_adapterListsTaken = 0;
    int32_t m_uiState = UIS_START;
    int32_t m_connectTextCode = 0;
    int32_t m_pinStatusRetries = 0;
    HDEVNOTIFY m_deviceNotify = nullptr;
    CurrentProfile m_currentProfile;
    bool m_autoconnect = false;
    // How far the module's profile and automatic connection have been read since it arrived.
    SettingReads m_profileRead;
    SettingReads m_autoconnectRead;
    bool m_debug = false;
    uint8_t m_radioIf = 0;
    uint8_t m_secondRadioIf = 0;
    // The last serving system named a radio interface in service (or none came yet).
    bool m_inService = true;
    // The UI state shows the signal and radio pictures.
    bool m_picturesShown = false;
    SyncQueue<TRCPointer<Notice>> m_notices;
    // The window's handle as the publishing threads post to it: m_hWnd belongs to the UI
    // thread, which clears it when the window is destroyed while the transport still runs.
    // A post to the handle of a destroyed window is dropped.
    std::atomic<HWND> m_noticeWindow{nullptr};
    CvImgButton m_close;
    CvImgButton m_minimise;
    CBitmap m_background;
    CColorStatic m_text1275;
    CColorStatic m_text1276;
    CColorStatic m_text1279;
    CvImgButton m_connect;
    std::string m_selectedDevice;
    bool m_deviceReady = false;
    CvImagesStatic m_title;
    CvImagesStatic m_signalBars;
    CvImagesStatic m_radioInterface;
    CvImagesStatic m_pinLock;
    CvImagesStatic m_statusPanel;
    CvImgButton m_configuration;
    CvImgButton m_pin;
    CvImgButton m_information;
    bool m_sessionUp = false;
    uint32_t m_packetDataHandle = 0;
    // The start of the Connect button and what belongs to it; a second press sends no second
    // stop, abort or end of a call without a handle while one is outstanding and fresh (MaySend).
    StartRecord m_call;
    uint16_t m_startTransactionId = 0;
    CUnlockPinDlg* m_pinDlg = nullptr;
    CHelpDlg* m_helpDlg = nullptr;
    // The PIN id (1 or 2) of each PIN operation sent and not yet answered, by transaction id.
    std::map<uint16_t, uint8_t> m_pinOperations;

    // Module-wide: the OS kind read at start-up, and whether the resume timer runs.
    static int32_t s_osKind;
    static bool s_resumeTimerPending;
};
