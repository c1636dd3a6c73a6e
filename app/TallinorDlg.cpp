// The main window's frame: construction, start-up, the message map, painting, dragging,
// cursors, the settings file, the commands outside the connection logic and shutdown.
#include "app/TallinorDlg.h"

#include <cstdio>
#include <cstdlib>

#include "Src/Mem/Logger.h"
#include "app/AboutDlg.h"
#include "app/DialconfigurationDlg.h"
#include "app/ExeDirectory.h"
#include "app/Tallinor.h"
#include "platform/DeviceStore.h"
#include "platform/Profile.h"
#include "platform/Runtime.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/DC.h"
#include "platform/ui/EnBitmap.h"
#include "platform/ui/Events.h"
#include "platform/ui/Image.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Shell.h"
#include "transport/MessageManager.h"

namespace {

// Where the web-link command leads.
constexpr const char* kVendorWebPage = "https://tallinor.example.org/";

// {4D36E978-E325-11CE-BFC1-08002BE10318}: ports.
constexpr GUID kPortsClass = GUID_DEVCLASS_PORTS;

// The filter of a window's registration for the device interfaces of a class.
DEV_BROADCAST_DEVICEINTERFACE_A InterfaceFilter(const GUID& classGuid)
{
    // dbcc_size must carry the structure's size for the registration to accept the filter.
    DEV_BROADCAST_DEVICEINTERFACE_A filter{};
    filter.dbcc_size = sizeof filter;
    filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    filter.dbcc_classguid = classGuid;
    return filter;
}

}  // namespace

// The statics start at the same default kind as the application's; OnInitDialog copies the real
// one.
int32_t TallinorDlg::s_osKind = 2;
bool TallinorDlg::s_resumeTimerPending = false;

// The order of the entries matters: the first one for an id wins.
BEGIN_MESSAGE_MAP(TallinorDlg, CDialog)
    ON_WM_SYSCOMMAND()
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
    ON_WM_POWERBROADCAST()
    ON_MESSAGE(WM_NOTICE_QUEUED, &TallinorDlg::OnNoticeQueued)
    ON_MESSAGE(WM_NOTIFY, &TallinorDlg::OnNotifyMessage)
    ON_COMMAND(1113, &TallinorDlg::OnClose)
    ON_COMMAND(1112, &TallinorDlg::OnNothing)
    ON_WM_LBUTTONDOWN()
    ON_WM_SETCURSOR()
    ON_COMMAND(1278, &TallinorDlg::OnNothing)
    ON_COMMAND(1112, &TallinorDlg::OnWebLink)
    ON_CBN_SELCHANGE(1272, &TallinorDlg::OnNothing)
    ON_CBN_SELENDOK(1272, &TallinorDlg::OnDeviceSelected)
    ON_BN_CLICKED(1277, &TallinorDlg::OnConnect)
    ON_COMMAND(1114, &TallinorDlg::OnMinimize)
    ON_COMMAND(1280, &TallinorDlg::OnWebLink)
    ON_COMMAND(1281, &TallinorDlg::OnConfiguration)
    ON_COMMAND(1285, &TallinorDlg::OnNothing)
    ON_COMMAND(1282, &TallinorDlg::OnShowPin)
    ON_COMMAND(1283, &TallinorDlg::OnShowInformation)
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_COMMAND(1303, &TallinorDlg::OnResetRadioImage)
    ON_COMMAND(1304, &TallinorDlg::OnRevision)
    ON_WM_DEVICECHANGE()
    ON_MESSAGE(WM_CONFIG_ACTION, &TallinorDlg::OnConfigAction)
    ON_WM_TIMER()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

TallinorDlg::TallinorDlg(CWnd* parent) : CBkDialogST(102, parent)
{
    m_hIcon = LoadIconA(nullptr, MAKEINTRESOURCEA(128));
    // A new window starts with no resume timer counted as running.
    s_resumeTimerPending = false;
}

TallinorDlg::~TallinorDlg()
{
    // No thread of the transport may reach this window once it starts to go.
    MessageManager::Instance().Stop();
    // DestroyWindow runs OnDestroy while the window still exists: it disconnects, frees the child
    // dialogs and saves the settings. The subscription is dropped only after that.
    if (m_hWnd != nullptr)
        DestroyWindow();
    Unsubscribe(MessageManager::Instance());
}

void TallinorDlg::DoDataExchange(CDataExchange* exchange)
{
    CBkDialogST::DoDataExchange(exchange);
    DDX_Control(exchange, 1113, m_close);
    DDX_Control(exchange, 1277, m_connect);
    DDX_Control(exchange, 1114, m_minimise);
    DDX_Control(exchange, 1295, m_title);
    DDX_Control(exchange, 1281, m_configuration);
    DDX_Control(exchange, 1282, m_pin);
    DDX_Control(exchange, 1283, m_information);
    DDX_Control(exchange, 1284, m_signalBars);
    DDX_Control(exchange, 1292, m_radioInterface);
    DDX_Control(exchange, 1293, m_pinLock);
    DDX_Control(exchange, 1297, m_statusPanel);
}

BOOL TallinorDlg::OnInitDialog()
{
    // The base call runs DoDataExchange, so the skinned members are bound before LoadSkin and the
    // state code use them.
    CBkDialogST::OnInitDialog();
    // Without an application object of this class (tests), the default kind 2 stays.
    if (const Tallinor* app = TheApp())
        s_osKind = app->GetOsKind();

    // Removing the caption leaves the skin as the whole window; OnLButtonDown provides the
    // dragging instead.
    ModifyStyle(WS_CAPTION, WS_MINIMIZEBOX, SWP_FRAMECHANGED);
    SetWindowText("Tallinor");
    m_background.LoadBitmap(184);
    // Reads the DebugPort flag, which OnDestroy writes back.
    LoadSettings();

    DEV_BROADCAST_DEVICEINTERFACE_A filter = InterfaceFilter(kPortsClass);
    // Registers for arrivals and removals of port interfaces, handled by OnDeviceChange. If this
    // fails, initialisation returns at once, skipping the dialogs, the skin and the transport
    // start.
    m_deviceNotify = RegisterDeviceNotificationA(m_hWnd, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
    if (m_deviceNotify == nullptr)
        return FALSE;

    CenterWindow();
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);

    // The PIN dialog becomes an observer before the transport starts, so it is there for the first
    // notices.
    CreateDialogs();

    LoadSkin();
    m_text1275.SubclassDlgItem(1275, this);
    m_text1276.SubclassDlgItem(1276, this);
    m_text1279.SubclassDlgItem(1279, this);
    m_text1279.SetUseOwnFont(true);
    m_text1279.SetTextColor(0x323232);

    // Device state, UI state and caption code are settled before the subscription, so the first
    // notice finds them in place.
    ResetDeviceState();
    ShowNoDevice();
    // Stored before Subscribe, so notices published from then on have a window to post to.
    m_noticeWindow.store(m_hWnd);
    Subscribe(MessageManager::Instance());
    SetUiState(UIS_START);
    SetConnectTextCode(0);
    ApplyUiState();
    // Started last; from here on the publishing threads call Notify.
    MessageManager::Instance().Start();

    CRect client;
    GetClientRect(&client);
    CRgn region;
    // The region is inset by one pixel on each side, with 12-pixel rounded corners. For example, a
    // 300 x 200 client gives the rectangle from (1,1) to (299,199).
    region.CreateRoundRectRgn(1, 1, client.Width() - 1, client.Height() - 1, 12, 12);
    SetWindowRgn(static_cast<HRGN>(region.m_hObject), TRUE);
    return TRUE;
}

HDEVNOTIFY TallinorDlg::RegisterPortNotification(HWND window, const GUID& classGuid)
{
    DEV_BROADCAST_DEVICEINTERFACE_A filter = InterfaceFilter(classGuid);
    HDEVNOTIFY notification = RegisterDeviceNotificationA(window, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
    if (notification == nullptr) {
        // The error is read at once, before printf can change the last error.
        const DWORD error = GetLastError();
        std::printf("RegisterDeviceNotification failed: %lx.\n", static_cast<unsigned long>(error));
        std::fflush(stdout);
    }
    return notification;
}

bool TallinorDlg::LoadScaledPicture(const std::string& path, int width, int height, CxImage& image)
{
    // Cleared first, so each false return leaves the image empty.
    image.Destroy();
    if (width <= 0 || height <= 0)
        return false;
    CEnBitmap picture;
    CBitmap scaled;
    if (!picture.LoadImage(path.c_str()) || !scaled.CreateCompatibleBitmap(nullptr, width, height))
        return false;
    CDC source;
    CDC target;
    source.CreateCompatibleDC(nullptr);
    target.CreateCompatibleDC(nullptr);
    // The previous bitmaps are selected back before the DCs go, so neither bitmap is still
    // selected in a DC when it is used or destroyed.
    CBitmap* sourceBefore = source.SelectObject(&picture);
    CBitmap* targetBefore = target.SelectObject(&scaled);
    // After HALFTONE is chosen, GDI requires SetBrushOrg to align the halftone pattern.
    target.SetStretchBltMode(HALFTONE);
    target.SetBrushOrg(0, 0);
    const BOOL drawn =
        target.StretchBlt(0, 0, width, height, &source, 0, 0, picture.GetWidth(), picture.GetHeight(), SRCCOPY);
    source.SelectObject(sourceBefore);
    target.SelectObject(targetBefore);
    // The image is made from the scaled bitmap only after a successful stretch.
    if (!drawn || !image.CreateFromHBITMAP(scaled))
        return false;
    // White becomes transparent, so white areas of the picture let the background show.
    image.SetTransColor(RGB(255, 255, 255));
    return true;
}

namespace {

// A picture of the executable's resources, or null when it cannot be decoded.
CxImage* LoadPicture(int id)
{
    // The caller owns the returned image; AddPictures hands it on to the panel.
    auto* image = new CxImage(0);
    if (!image->LoadResource(FindResourceA(nullptr, MAKEINTRESOURCEA(id), "PNG"), CXIMAGE_FORMAT_PNG)) {
        Logger::Instance().Log("Picture %d could not be loaded\n", id);
    }
    return image;
}

void AddPictures(CvImagesStatic& panel, std::initializer_list<int> ids)
{
    for (int id : ids)
        panel.AddImage(LoadPicture(id));
}

}  // namespace

void TallinorDlg::LoadSkin()
{
    // The order of the ids fixes the indexes: SetImageIndex(0) shows picture 234, and picture 233
    // is index 5.
    AddPictures(m_signalBars, {234, 235, 236, 237, 238, 233});
    m_signalBars.SetImageIndex(0);
    AddPictures(m_pinLock, {239});
    m_pinLock.ShowWindow(SW_HIDE);
    AddPictures(m_radioInterface, {230, 231, 232});
    // Each button gets its own picture plus the shared pictures 241 and 242, all PNG resources.
    m_close.LoadImages(250, 241, 242, "PNG");
    m_minimise.LoadImages(251, 241, 242, "PNG");
    AddPictures(m_title, {240});
    m_title.SetImageIndex(0);
    AddPictures(m_statusPanel, {248});
    m_statusPanel.SetImageIndex(0);
    m_configuration.LoadImages(244, 241, 242, "PNG");
    m_pin.LoadImages(245, 241, 242, "PNG");
    m_information.LoadImages(246, 241, 242, "PNG");
    m_connect.LoadImages(243, 241, 242, "PNG");
    m_connect.SetShowText(true);
    // Each press reads the caption the last one left: a double click is one press, or it
    // would undo at once what its first click did.
    m_connect.SetDoubleClickPresses(false);
}

void TallinorDlg::CreateDialogs()
{
    auto* pin = new CUnlockPinDlg(this);
    // Create(220, this) makes the dialog modeless and hidden. Only a dialog whose window exists is
    // kept; the PIN dialog is also registered as an observer.
    if (pin->Create(220, this)) {
        m_pinDlg = pin;
        AddObserver(m_pinDlg);
    } else {
        // A dialog whose window could not be made is deleted, and its pointer stays null.
        delete pin;
    }
    auto* help = new CHelpDlg(this);
    if (help->Create(222, this)) {
        m_helpDlg = help;
    } else {
        delete help;
    }
    // Centred only once it exists.
    if (m_pinDlg != nullptr)
        m_pinDlg->CenterWindow();
}

void TallinorDlg::OnSysCommand(UINT id, LPARAM lParam)
{
    // Windows reserves the low four bits of a system command, so they are masked off before
    // matching.
    switch (id & 0xFFF0) {
    // Values 0x10 and 0x20 lie below the system's SC_ ids, so they are this window's own menu
    // commands.
    case 0x10: {
        AboutDlg about;
        about.DoModal();
        break;
    }
    case 0x20:
        // The guide is tried next to the executable first, then two levels up under Documents. The
        // message box shows only when both attempts fail.
        if (!OpenUserGuide("\\QMITLUserGuide.pdf") && !OpenUserGuide("..\\..\\Documents\\QMITLUserGuide.pdf"))
            AfxMessageBox("QMITL User Guide Unavailable");
        break;
    default:
        CDialog::OnSysCommand(id, lParam);
        break;
    }
}

bool TallinorDlg::OpenUserGuide(const std::string& relativePath)
{
    std::string directory = GetExeDirectory();
    if (!directory.empty())
        directory.pop_back();
    std::string file = directory;
    // A separator is added only when the relative path does not start with one; an empty path
    // yields the directory plus a separator.
    if (relativePath.empty() || (relativePath[0] != '\\' && relativePath[0] != '/'))
        file += "\\";
    file += relativePath;
    HINSTANCE result = ShellExecuteA(m_hWnd, "open", file.c_str(), nullptr, directory.c_str(), SW_SHOWNORMAL);
    // ShellExecute reports success as a value above 32.
    return reinterpret_cast<std::intptr_t>(result) > 32;
}

void TallinorDlg::OnPaint()
{
    CPaintDC dc(this);
    // Only the minimised window is drawn here; otherwise the background and controls do the
    // painting.
    if (IsIconic()) {
        SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
        CRect client;
        GetClientRect(&client);
        constexpr int kIconSize = 32;
        // The icon is centred. For example, a 36 x 36 client gives (36 - 32 + 1) / 2 = 2 for both
        // coordinates.
        dc.DrawIcon((client.Width() - kIconSize + 1) / 2, (client.Height() - kIconSize + 1) / 2, m_hIcon);
    }
}

HCURSOR TallinorDlg::OnQueryDragIcon()
{
    return static_cast<HCURSOR>(m_hIcon);
}

void TallinorDlg::OnClose()
{
    // Ends the modal loop with IDOK; DoModal then destroys the window, which runs OnDestroy.
    EndDialog(IDOK);
}

void TallinorDlg::OnLButtonDown(UINT flags, CPoint point)
{
    // Posting a caption hit lets the system drag the caption-less window as if it were held by its
    // title bar.
    PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y)));
    CBkDialogST::OnLButtonDown(flags, point);
}

BOOL TallinorDlg::OnSetCursor(CWnd* wnd, UINT, UINT)
{
    // While a start is awaited, every control shows the wait cursor.
    if (IsAborting()) {
        ::SetCursor(LoadCursorA(nullptr, IDC_WAIT));
        return TRUE;
    }
    // The close and minimise buttons get cursor 190; every other control and the window itself get
    // 189.
    const int id = wnd != nullptr ? wnd->GetDlgCtrlID() : 0;
    ::SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(id == 1113 || id == 1114 ? 190 : 189)));
    return TRUE;
}

// Used outside WM_SETCURSOR, where the control under the pointer is unknown, so it sets 189
// whenever no start is awaited.
void TallinorDlg::RefreshCursor()
{
    ::SetCursor(LoadCursorA(nullptr, IsAborting() ? IDC_WAIT : MAKEINTRESOURCEA(189)));
}

BOOL TallinorDlg::PreTranslateMessage(MSG* msg)
{
    // A matching Enter press is swallowed, so it neither presses the default button nor closes the
    // window.
    if (IsEnterKeyDown(msg))
        return TRUE;
    return CBkDialogST::PreTranslateMessage(msg);
}

void TallinorDlg::OnWebLink()
{
    SHELLEXECUTEINFOA info{};
    info.cbSize = sizeof info;
    // SEE_MASK_FLAG_NO_UI keeps the shell from showing an error box of its own; the result is not
    // checked.
    info.fMask = SEE_MASK_FLAG_NO_UI;
    info.hwnd = m_hWnd;
    info.lpVerb = "open";
    info.lpFile = kVendorWebPage;
    info.nShow = SW_SHOWMAXIMIZED;
    ShellExecuteExA(&info);
}

void TallinorDlg::OnDeviceSelected()
{
    // The device list it was made for is not part of the window: it reads no text, and an
    // empty text ends it at once.
}

void TallinorDlg::OnMinimize()
{
    // Used by the skinned minimise button, since the window has no caption buttons.
    ShowWindow(SW_SHOWMINIMIZED);
}

void TallinorDlg::OnConfiguration()
{
    CDialconfigurationDlg configuration(this);
    // The dialog is filled from the current profile; ProfileType is always 0 and DebugOpen mirrors
    // the debug flag.
    configuration.ApnName = m_currentProfile.ApnName;
    configuration.Username = m_currentProfile.Username;
    configuration.Password = m_currentProfile.Password;
    configuration.PdpType = m_currentProfile.PdpType;
    configuration.AuthPref = m_currentProfile.AuthPref;
    configuration.ProfileType = 0;
    configuration.AutoConnect = m_autoconnect;
    configuration.DebugOpen = m_debug ? 1 : 0;
    // Told of the module's arrival and departure while it is open, and no longer once it
    // has ended.
    AddObserver(&configuration);
    configuration.DoModal();  // it sends its changes through WM_CONFIG_ACTION meanwhile
    RemoveObserver(&configuration);
    // Only the automatic connection is read back from the dialog; profile changes arrive through
    // WM_CONFIG_ACTION while it runs.
    m_autoconnect = configuration.AutoConnect;
}

void TallinorDlg::OnShowPin()
{
    // The dialog exists only if CreateDialogs managed to make it.
    if (m_pinDlg != nullptr)
        m_pinDlg->ShowWindow(SW_SHOW);
}

void TallinorDlg::OnShowInformation()
{
    if (m_helpDlg != nullptr)
        m_helpDlg->ShowWindow(SW_SHOW);
}

void TallinorDlg::OnSize(UINT type, int cx, int cy)
{
    CBkDialogST::OnSize(type, cx, cy);
}

void TallinorDlg::OnResetRadioImage()
{
    m_radioInterface.SetImageIndex(0);
}

void TallinorDlg::OnRevision()
{
    // The answer arrives later as a notice and goes through the response routing.
    SendRequest(BuildDMSRevisionString());
}

BOOL TallinorDlg::OnEraseBkgnd(CDC* dc)
{
    // With no DC there is nothing to paint; TRUE still reports the background as erased, so
    // nothing else erases it.
    if (dc == nullptr)
        return TRUE;
    CRect client;
    GetClientRect(&client);
    CDC memory;
    memory.CreateCompatibleDC(dc);
    dc->SetStretchBltMode(HALFTONE);
    dc->SetBrushOrg(0, 0);
    BITMAP info{};
    // Without a loaded background bitmap, nothing is drawn.
    if (m_background.m_hObject != nullptr && m_background.GetBitmap(&info)) {
        CBitmap* old = memory.SelectObject(&m_background);
        // The background is stretched to the client size. For example, a 200 x 100 bitmap on a 400
        // x 200 client is doubled in each direction.
        dc->StretchBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
        // The picture controls take their backdrop from the memory DC while the background is
        // still selected in it.
        m_signalBars.CaptureBackground(&memory);
        m_pinLock.CaptureBackground(&memory);
        m_radioInterface.CaptureBackground(&memory);
        m_title.CaptureBackground(&memory);
        memory.SelectObject(old);
    }
    return TRUE;
}

void TallinorDlg::OnDestroy()
{
    // The transport is disconnected before the child dialogs and observers go. The settings are
    // saved last, after the window's own clean-up.
    CBkDialogST::OnDestroy();
    MessageManager::Instance().Disconnect();
    if (m_pinDlg != nullptr) {
        m_pinDlg->DestroyWindow();
        // Both dialogs were made with new in CreateDialogs, so they are destroyed, deleted and
        // cleared here.
        delete m_pinDlg;
        m_pinDlg = nullptr;
    }
    if (m_helpDlg != nullptr) {
        m_helpDlg->DestroyWindow();
        delete m_helpDlg;
        m_helpDlg = nullptr;
    }
    // The list is cleared after the PIN dialog, one of the observers, has been deleted.
    m_observers.clear();
    if (m_deviceNotify != nullptr) {
        // Done once; the handle is cleared, so the registration is never released twice.
        UnregisterDeviceNotification(m_deviceNotify);
        m_deviceNotify = nullptr;
    }
    SaveSettings();
}

void TallinorDlg::LoadSettings()
{
    const std::string file = GetSettingsFilePath();
    if (file.empty())
        Logger::Instance().Log("The executable's folder could not be found: no settings file is read or written\n");
    char value[128] = {};
    // A missing key or file gives the default "0", which leaves debug off.
    GetPrivateProfileStringA("Application", "DebugPort", "0", value, sizeof value, file.c_str());
    // strtol, not atoi: a number too large for an int is no fault of the reader's.
    m_debug = std::strtol(value, nullptr, 10) != 0;
}

void TallinorDlg::SaveSettings()
{
    const std::string file = GetSettingsFilePath();
    // Returns when the directory is unknown or the write succeeded, so only a failed write is
    // logged.
    if (file.empty() || WritePrivateProfileStringA("Application", "DebugPort", m_debug ? "1" : "0", file.c_str()))
        return;
    // The error's number, and what it means in the system's words.
    const DWORD error = GetLastError();
    char words[256] = {};
    // FormatMessage returns 0 when the system has no text for the error; the buffer then gets a
    // fixed phrase instead.
    if (FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, words,
                       sizeof words, nullptr) == 0)
        std::snprintf(words, sizeof words, "an error the system has no text for");
    std::string text = words;
    // System texts end with a line break, which is trimmed so the log entry stays on one line.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    Logger::Instance().Log("The settings could not be written to %s (error %lu: %s)\n", file.c_str(),
                           static_cast<unsigned long>(error), text.c_str());
}
