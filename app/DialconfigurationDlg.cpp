#include "app/DialconfigurationDlg.h"

#include <algorithm>
#include <cstring>

namespace {

// The profile the last collection handed to the main window; it keeps its contents
// until the next.
DialConfiguration g_configuration;

const char* const kPdpTypes[] = {"PDP-IP(IPv4)", "PDP-PPP", "PDP-IPv6", "PDP-IPv4v6"};
const char* const kAuthPrefs[] = {"NONE", "PAP", "CHAP", "PAP or CHAP"};
const char* const kProfileTypes[] = {"3GPP", "3GPP2"};

template <std::size_t N>
void Fill(CComboBox& list, const char* const (&items)[N])
{
    for (const char* item : items)
        list.AddString(item);
}

// Leading and trailing blanks, tabs, line feeds, vertical tabs, form feeds and carriage
// returns removed.
std::string Trimmed(const std::string& text)
{
    const char* const space = " \t\n\v\f\r";
    const std::size_t first = text.find_first_not_of(space);
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

// The characters of a UTF-8 text as an edit counts them (one for each UTF-16 unit).
std::size_t CharacterCount(const std::string& text)
{
    std::size_t count = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0) != 0x80)
            count += byte >= 0xF0 ? 2 : 1;
    }
    return count;
}

bool IsAsciiText(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Why a typed text cannot go to the module, or empty when it can: one that is not ASCII
// (the profile's texts are), one longer than its edit takes and its field holds, the word
// that the request reads as an empty text, and one that would not stay one value of the
// request.
std::string TypedTextRefusal(const std::string& name, const std::string& text, std::size_t max)
{
    const std::string the = "The " + name;
    if (!IsAsciiText(text))
        return the + " may contain only ASCII characters (no accents or other scripts).";
    if (CharacterCount(text) > max)
        return the + " is too long: it may have at most " + std::to_string(max) + " characters.";
    if (text == kNullWord)
        return the + " cannot be the word " + kNullWord + ", which stands for an empty text.";
    if (!IsTextFormWord(text))
        return the + " must not contain spaces or braces.";
    return std::string();
}

// Whether the request carries the text exactly as it is: one value of its text form that
// its field holds, terminator and all.
bool CarriedAsItIs(const std::string& text, std::size_t max)
{
    return text.size() <= max && text.find('\0') == std::string::npos && IsTextFormWord(text);
}

// Shows the text with its full length: an edit bounded below a text it is given would
// cut it without a word, and the bound is checked when the text is applied. Returns the
// text as the edit shows it.
std::string ShowBounded(CEdit& edit, const std::string& text, std::size_t bound)
{
    edit.SetLimitText(0);  // the largest, while the text goes in
    edit.SetWindowText(text);
    std::string shown = edit.GetWindowTextString();
    edit.SetLimitText(static_cast<UINT>(std::max(bound, CharacterCount(shown))));
    return shown;
}

}  // namespace

CDialconfigurationDlg::CDialconfigurationDlg(CWnd* parent) : CDialog(219, parent), m_main(parent) {}

BEGIN_MESSAGE_MAP(CDialconfigurationDlg, CDialog)
    ON_BN_CLICKED(IDOK, &CDialconfigurationDlg::ApplyConfiguration)
    ON_BN_CLICKED(1271, &CDialconfigurationDlg::OnChanged)
    ON_BN_CLICKED(1112, &CDialconfigurationDlg::OnApply)
    ON_EN_CHANGE(1293, &CDialconfigurationDlg::OnChanged)
    ON_EN_CHANGE(1294, &CDialconfigurationDlg::OnChanged)
    ON_EN_CHANGE(1295, &CDialconfigurationDlg::OnChanged)
    ON_CBN_SELCHANGE(1272, &CDialconfigurationDlg::OnChanged)
    ON_CBN_SELCHANGE(1274, &CDialconfigurationDlg::OnChanged)
    ON_BN_CLICKED(1276, &CDialconfigurationDlg::OnDebugOpen)
    ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

void CDialconfigurationDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, 1271, m_autoConnect);
    DDX_Control(dx, 1272, m_pdpType);
    DDX_Control(dx, 1273, m_profileType);
    DDX_Control(dx, 1274, m_authPref);
    DDX_Control(dx, 1275, m_authProtocol);
    DDX_Control(dx, 1304, m_authPassword);
    DDX_Control(dx, 1293, m_apnName);
    DDX_Control(dx, 1294, m_username);
    DDX_Control(dx, 1295, m_password);
    DDX_Control(dx, 1112, m_apply);
    DDX_Control(dx, 1276, m_debugOpen);
}

BOOL CDialconfigurationDlg::PreTranslateMessage(MSG* msg)
{
    return IsEnterKeyDown(msg) ? TRUE : CDialog::PreTranslateMessage(msg);
}

BOOL CDialconfigurationDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_autoConnect.SetCheck(AutoConnect ? BST_CHECKED : BST_UNCHECKED);
    m_debugOpen.SetCheck(DebugOpen ? BST_CHECKED : BST_UNCHECKED);

    // An index outside a list leaves it without a selection.
    Fill(m_pdpType, kPdpTypes);
    m_pdpType.SetCurSel(PdpType);
    m_shownPdpType = m_pdpType.GetCurSel();
    Fill(m_authPref, kAuthPrefs);
    m_authPref.SetCurSel(AuthPref);
    m_shownAuthPref = m_authPref.GetCurSel();
    Fill(m_authProtocol, kAuthPrefs);
    Fill(m_profileType, kProfileTypes);
    m_profileType.SetCurSel(ProfileType);

    for (const TextField& text : TextFields())
        text.shown = {text.value, ShowBounded(text.edit, text.value, text.max)};
    return TRUE;
}

std::array<CDialconfigurationDlg::TextField, 3> CDialconfigurationDlg::TextFields()
{
    return {{{"APN name", m_apnName, m_shownApnName, ApnName, &CurrentProfile::ApnName, kApnNameMax},
             {"user name", m_username, m_shownUsername, Username, &CurrentProfile::Username, kUsernameMax},
             {"password", m_password, m_shownPassword, Password, &CurrentProfile::Password, kPasswordMax}}};
}

void CDialconfigurationDlg::ApplyConfiguration()
{
    Apply();
}

bool CDialconfigurationDlg::Apply()
{
    std::string refusal;
    CWnd* refused = nullptr;  // the control the refusal names
    for (const TextField& text : TextFields()) {
        const std::string typed = text.edit.GetWindowTextString();
        // A text left as it was given (the module's own, which the edit may show otherwise)
        // goes back byte for byte; the checks are for what the user typed.
        if (typed == text.shown.shown && CarriedAsItIs(text.shown.given, text.max)) {
            text.value = text.shown.given;
            continue;
        }
        text.value = Trimmed(typed);
        if (refusal.empty()) {
            refusal = TypedTextRefusal(text.name, text.value, text.max);
            if (!refusal.empty())
                refused = &text.edit;
        }
    }
    PdpType = m_pdpType.GetCurSel();
    ProfileType = m_profileType.GetCurSel();
    AuthPref = m_authPref.GetCurSel();

    // A list without a choice is refused too.
    const struct {
        const char* name;
        int32_t index;
        CComboBox& list;
    } lists[] = {{"PDP type", PdpType, m_pdpType},
                 {"profile type", ProfileType, m_profileType},
                 {"authentication preference", AuthPref, m_authPref}};
    for (const auto& list : lists) {
        if (refusal.empty() && list.index < 0) {
            refusal = "Please choose the " + std::string(list.name) + ".";
            refused = &list.list;
        }
    }
    // Nothing can reach a module that is not there (none plugged in, or pulled out while
    // the dialog is open): the user is told and nothing changes.
    if (refusal.empty() && !IsModuleReady(Services()))
        refusal = "No module is connected: the settings were not saved.";
    if (refusal.empty())
        refusal = UnreadProfileRefusal();
    if (!refusal.empty()) {
        MessageBox(refusal.c_str(), "Configuration", MB_OK | MB_ICONWARNING);
        // The box gone, the user goes on where the value is to be corrected.
        if (refused != nullptr) {
            refused->SetFocus();
            if (auto* edit = dynamic_cast<CEdit*>(refused))
                edit->SetSel(0, -1);
        }
        return false;
    }

    std::memset(&g_configuration, 0, sizeof g_configuration);
    CopyToField(g_configuration.ApnName, ApnName);
    CopyToField(g_configuration.Username, Username);
    CopyToField(g_configuration.Password, Password);
    g_configuration.PdpType = PdpType;
    g_configuration.ProfileType = ProfileType;
    g_configuration.AuthPref = AuthPref;

    // The automatic connection goes only as the user changed it here (the box differs from
    // the value the dialog was given or last took from the module), so it needs no read.
    const bool checked = m_autoConnect.GetCheck() == BST_CHECKED;
    if (AutoConnect != checked && Send(checked ? CONFIG_AUTOCONNECT_ON : CONFIG_AUTOCONNECT_OFF, 0) != CONFIG_NOT_SENT)
        AutoConnect = checked;
    return Send(CONFIG_MODIFY_PROFILE, reinterpret_cast<LPARAM>(&g_configuration)) != CONFIG_NOT_SENT;
}

std::string CDialconfigurationDlg::UnreadProfileRefusal()
{
    // Until the module's profile is read, since it arrived and since the last save, what the
    // dialog shows of it may be an earlier module's, the values from before the save, or
    // nothing at all, and sending it would overwrite the module's own. A read that failed,
    // or has been pending too long, is asked for again.
    MainWindowServices* services = Services();
    const SettingsRead read = services->GetProfileRead();
    if (read == SettingsRead::Read)
        return std::string();
    services->ReadProfileAgain();
    if (read == SettingsRead::Failed)
        return "The module's settings could not be read, so nothing was saved over them. They are being read "
               "again: please try once more in a moment.";
    return "The module's settings are still being read: nothing was saved. Please try again in a moment.";
}

void CDialconfigurationDlg::OnApply()
{
    // A refused value leaves Apply enabled for the corrected one.
    if (Apply())
        m_apply.EnableWindow(FALSE);
}

void CDialconfigurationDlg::OnChanged()
{
    m_apply.EnableWindow(TRUE);
}

void CDialconfigurationDlg::OnDebugOpen()
{
    Send(CONFIG_DEBUG_POLLING, m_debugOpen.GetCheck() == BST_CHECKED ? 1 : 0);
}

void CDialconfigurationDlg::OnShowWindow(BOOL show, UINT status)
{
    CDialog::OnShowWindow(show, status);
    if (show)
        EnableModuleControls(IsModuleReady(Services()));
}

bool CDialconfigurationDlg::Update(ObserverData data)
{
    if (data.Kind == OBSERVER_DEVICE_STATE && (data.Value == 2 || data.Value == 0))
        EnableModuleControls(data.Value == 2);
    else if (data.Kind == OBSERVER_PROFILE_READ)
        TakeModuleProfile();
    return true;
}

void CDialconfigurationDlg::TakeModuleProfile()
{
    const MainWindowServices* services = Services();
    if (services == nullptr)
        return;
    // Each setting is taken once it has been read; the other may still be on its way.
    if (services->GetAutoconnectRead() == SettingsRead::Read) {
        // AutoConnect is what the module holds; a choice the user made stays, and is sent
        // only where it differs from it.
        const bool read = services->IsAutoconnect();
        if ((m_autoConnect.GetCheck() == BST_CHECKED) == AutoConnect)
            m_autoConnect.SetCheck(read ? BST_CHECKED : BST_UNCHECKED);
        AutoConnect = read;
    }
    if (services->GetProfileRead() != SettingsRead::Read)
        return;
    const CurrentProfile& profile = services->GetCurrentProfile();
    for (const TextField& text : TextFields()) {
        const std::string& read = profile.*text.read;
        if (read != text.shown.given && text.edit.GetWindowTextString() == text.shown.shown)
            text.shown = {read, ShowBounded(text.edit, read, text.max)};
    }
    const struct {
        CComboBox& list;
        int32_t& shown;
        int32_t read;
    } lists[] = {{m_pdpType, m_shownPdpType, profile.PdpType}, {m_authPref, m_shownAuthPref, profile.AuthPref}};
    for (const auto& list : lists) {
        if (list.read != list.shown && list.list.GetCurSel() == list.shown) {
            list.list.SetCurSel(list.read);
            list.shown = list.list.GetCurSel();
        }
    }
}

void CDialconfigurationDlg::EnableModuleControls(BOOL ready)
{
    for (int id : {1271, 1276, IDOK, 1112})
        if (CWnd* item = GetDlgItem(id))
            item->EnableWindow(ready);
}

MainWindowServices* CDialconfigurationDlg::Services() const
{
    return dynamic_cast<MainWindowServices*>(m_main);
}

LRESULT CDialconfigurationDlg::Send(WPARAM action, LPARAM argument)
{
    return m_main != nullptr ? m_main->SendMessage(WM_CONFIG_ACTION, action, argument) : 0;
}
