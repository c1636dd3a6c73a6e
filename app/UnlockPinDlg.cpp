#include "app/UnlockPinDlg.h"

#include <climits>
#include <cstring>

#include "platform/Kernel.h"
#include "platform/ui/Edit.h"

namespace {

constexpr int kFirstValue = 1296;
constexpr int kSecondValue = 1297;
constexpr int kFirstLabel = 1274;
constexpr int kSecondLabel = 1299;
constexpr int kDisable = 1306;
constexpr int kEnable = 1307;

const char* const kSetProtection = CUnlockPinDlg::PinActionNames[0];
const char* const kVerify = CUnlockPinDlg::PinActionNames[1];
const char* const kUnblock = CUnlockPinDlg::PinActionNames[2];
const char* const kChange = CUnlockPinDlg::PinActionNames[3];

const char* const kPinStatusRequest = "QMI_DMS_UIM_GET_PIN_STATUS_REQ\n{}";

// The first (0) or second (1) value of an action: what the dialog's messages call it, and
// how many digits it has.
struct ValueRule {
    const char* name;
    std::size_t shortest;
    std::size_t longest;

    // The refusal of a value of another length, e.g. "The PUK must have 8 digits."
    std::string Refusal() const
    {
        const std::string digits =
            shortest == longest ? std::to_string(longest) : std::to_string(shortest) + " to " + std::to_string(longest);
        return std::string("The ") + name + " must have " + digits + " digits.";
    }
};

ValueRule RuleOf(const std::string& action, int index)
{
    if (index == 1)
        return {"new PIN", kShortestPin, kLongestPin};
    if (action == kUnblock)
        return {"PUK", kPukDigits, kPukDigits};
    return {action == kChange ? "old PIN" : "PIN", kShortestPin, kLongestPin};
}

// The dialog's own refusals of what the user chose or typed.
void Refuse(CWnd& dialog, const std::string& text)
{
    dialog.MessageBox(text.c_str(), "Verify/Unblock Pin", MB_OK | MB_ICONWARNING);
}

// A record's text up to its terminator, never past the field.
std::string TextOf(const ObserverData& data)
{
    return std::string(data.Text, strnlen(data.Text, sizeof data.Text));
}

}  // namespace

CUnlockPinDlg::CUnlockPinDlg(CWnd* parent) : CDialog(220, parent), m_main(parent) {}

BEGIN_MESSAGE_MAP(CUnlockPinDlg, CDialog)
    ON_BN_CLICKED(1112, &CUnlockPinDlg::OnSubmit)
    ON_CBN_SELCHANGE(1298, &CUnlockPinDlg::OnActionChanged)
    ON_EN_CHANGE(1296, &CUnlockPinDlg::OnFirstValueChanged)
    ON_EN_CHANGE(1297, &CUnlockPinDlg::OnSecondValueChanged)
    ON_WM_SHOWWINDOW()
    ON_BN_CLICKED(1215, &CUnlockPinDlg::OnCommandError)
END_MESSAGE_MAP()

void CUnlockPinDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, 1272, m_pinList);
    DDX_Control(dx, 1298, m_actionList);
    DDX_Control(dx, 1112, m_submit);
    DDX_Control(dx, 1218, m_pin1Status);
    DDX_Control(dx, 1220, m_pin1Verify);
    DDX_Control(dx, 1221, m_pin1Unblock);
    DDX_Control(dx, 1219, m_pin2Status);
    DDX_Control(dx, 1222, m_pin2Verify);
    DDX_Control(dx, 1223, m_pin2Unblock);
}

BOOL CUnlockPinDlg::PreTranslateMessage(MSG* msg)
{
    // A digit key pressed in a value edit with the caret and no selection there makes the one
    // change that counts as typing; it ends with the key, or with any other input. (The
    // keypad's digits and the shifted ones arrive as digit keys too.)
    const bool mouse = msg->message >= WM_MOUSEMOVE && msg->message <= WM_MOUSEWHEEL;
    if (msg->message == WM_KEYDOWN || msg->message == WM_KEYUP || mouse)
        m_typingInto = 0;
    if (msg->message == WM_KEYDOWN && msg->wParam >= '0' && msg->wParam <= '9') {
        for (int id : {kFirstValue, kSecondValue}) {
            auto* edit = dynamic_cast<CEdit*>(GetDlgItem(id));
            int start = 0, end = 0;
            if (edit != nullptr && edit->GetSafeHwnd() == msg->hwnd) {
                edit->GetSel(start, end);
                if (start == end)
                    m_typingInto = id;
            }
        }
    }
    return IsEnterKeyDown(msg) ? TRUE : CDialog::PreTranslateMessage(msg);
}

BOOL CUnlockPinDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_pinList.ResetContent();
    m_pinList.InsertString(0, "PIN1");
    m_pinList.InsertString(1, "PIN2");
    m_pinList.SetCurSel(0);
    m_actionList.ResetContent();
    for (int i = 0; i < 4; ++i)
        m_actionList.InsertString(i, PinActionNames[i]);
    m_actionList.SetCurSel(0);
    SetDlgItemText(kFirstLabel, "PIN:");
    GetDlgItem(kSecondLabel)->ShowWindow(SW_HIDE);
    GetDlgItem(kSecondValue)->ShowWindow(SW_HIDE);
    SetDlgItemText(kDisable, "Disable");
    SetDlgItemText(kEnable, "Enable");
    return TRUE;
}

MainWindowServices* CUnlockPinDlg::Services() const
{
    return dynamic_cast<MainWindowServices*>(m_main);
}

void CUnlockPinDlg::ApplyActionLayout(const std::string& action)
{
    const bool protection = action == kSetProtection;
    const bool twoValues = action == kUnblock || action == kChange;
    if (!protection && !twoValues && action != kVerify)
        return;
    for (int id : {kDisable, kEnable})
        GetDlgItem(id)->ShowWindow(protection ? SW_SHOW : SW_HIDE);
    for (int id : {kSecondLabel, kSecondValue})
        GetDlgItem(id)->ShowWindow(twoValues ? SW_SHOW : SW_HIDE);
    SetDlgItemText(kFirstLabel, action == kUnblock ? "PUK:" : action == kChange ? "Old PIN:" : "PIN:");
    if (twoValues)
        SetDlgItemText(kSecondLabel, "New PIN:");
    if (!protection) {
        SetDlgItemText(kFirstValue, "");
        SetDlgItemText(kSecondValue, "");
    }
}

void CUnlockPinDlg::ShowPinLayout(uint32_t status)
{
    switch (status) {
    case 1:
        ApplyActionLayout(kVerify);
        break;
    case 2:
    case 3:
        ApplyActionLayout(kSetProtection);
        break;
    case 4:
        ApplyActionLayout(kUnblock);
        break;
    case 5:
        // Blocked for good: the SIM takes no PIN or PUK any more, so nothing is offered.
        ApplyActionLayout(kVerify);
        EnableActions(FALSE);
        break;
    default:
        break;
    }
}

void CUnlockPinDlg::OnActionChanged()
{
    if (const std::string action = SelectedAction(); !action.empty())
        ApplyActionLayout(action);
}

void CUnlockPinDlg::EnableActions(BOOL enable)
{
    for (int id : {1298, kFirstValue, 1112})
        GetDlgItem(id)->EnableWindow(enable);
}

bool CUnlockPinDlg::Update(ObserverData data)
{
    switch (data.Kind) {
    case OBSERVER_DEVICE_STATE: {
        if (data.Value != 2 && data.Value != 0)
            break;
        const BOOL ready = data.Value == 2;
        for (int id : {1218, 1220, 1221, 1219, 1222, 1223, 1298, 1272, kFirstValue, 1112})
            GetDlgItem(id)->EnableWindow(ready);
        if (!ready)
            for (int id : {kDisable, kEnable})
                GetDlgItem(id)->EnableWindow(FALSE);
        break;
    }
    case OBSERVER_PIN_STATUS: {
        const std::string status = TextOf(data);
        const bool disabled = status.find("Disabled") != std::string::npos;
        const int offer = disabled ? kEnable : kDisable;
        const int other = disabled ? kDisable : kEnable;
        CheckDlgButton(offer, BST_CHECKED);
        GetDlgItem(offer)->EnableWindow(TRUE);
        CheckDlgButton(other, BST_UNCHECKED);
        GetDlgItem(other)->EnableWindow(FALSE);
        m_pin1Status.SetWindowText("Status: " + status);
        m_pin1Verify.SetWindowText("Verify Retries Left: " + std::to_string(data.VerifyRetriesLeft));
        m_pin1Unblock.SetWindowText("Unblock Retries Left: " + std::to_string(data.UnblockRetriesLeft));
        break;
    }
    case OBSERVER_PIN_ACTIONS: {
        m_actionList.ResetContent();
        switch (data.Value) {
        case 1:
            m_actionList.InsertString(0, kVerify);
            break;
        case 2:
            m_actionList.InsertString(0, kSetProtection);
            m_actionList.InsertString(1, kChange);
            break;
        case 3:
            m_actionList.InsertString(0, kSetProtection);
            break;
        case 4:
            m_actionList.InsertString(0, kUnblock);
            break;
        case 5:
            break;  // permanently blocked: no action is left
        default:
            for (int i = 0; i < 4; ++i)
                m_actionList.InsertString(i, PinActionNames[i]);
            break;
        }
        m_actionList.SetCurSel(0);
        // The value area always matches the selected action.
        OnActionChanged();
        if (data.Value == 5) {
            ShowPinLayout(5);
        } else {
            // Offered again after a permanent block, as far as the device allows.
            EnableActions(IsModuleReady(Services()) ? TRUE : FALSE);
        }
        break;
    }
    default:
        break;
    }
    return true;
}

std::string CUnlockPinDlg::BuildActionRequest(const std::string& action)
{
    const bool protection = action == kSetProtection;
    const bool twoValues = action == kUnblock || action == kChange;
    if (!protection && !twoValues && action != kVerify)
        return std::string();

    // Nothing the user did not choose or type is ever sent: a PIN or PUK try spent on
    // a value nobody gave could block the card.
    std::string refusal;
    int refused = 0;  // the control the refusal names
    int setting = -1;
    if (protection) {
        if (IsDlgButtonChecked(kDisable) == BST_CHECKED) {
            setting = 0;
        } else if (IsDlgButtonChecked(kEnable) == BST_CHECKED) {
            setting = 1;
        } else {
            refusal = "Please choose Disable or Enable.";
            refused = GetDlgItem(kDisable)->IsWindowEnabled() ? kDisable : kEnable;
        }
    }
    // Nor a value the SIM would refuse for its length: it would count as a wrong PIN or
    // PUK, and the user, told so, might try others until the SIM blocks.
    std::string values[2];
    GetDlgItemText(kFirstValue, values[0]);
    GetDlgItemText(kSecondValue, values[1]);
    for (int i = 0; i < (twoValues ? 2 : 1) && refusal.empty(); ++i) {
        const ValueRule rule = RuleOf(action, i);
        if (values[i].empty())
            refusal = "Please enter the " + std::string(rule.name) + ".";
        else if (!IsDigitText(values[i]))
            refusal = "The " + std::string(rule.name) + " may contain digits only.";
        else if (values[i].size() < rule.shortest || values[i].size() > rule.longest)
            refusal = rule.Refusal();
        if (!refusal.empty())
            refused = i == 0 ? kFirstValue : kSecondValue;
    }
    if (!refusal.empty()) {
        Refuse(*this, refusal);
        // The box gone, the user goes on where the value is to be corrected, its text
        // selected so that what is typed replaces it.
        if (CWnd* control = GetDlgItem(refused); control != nullptr && control->IsWindowEnabled()) {
            control->SetFocus();
            if (auto* edit = dynamic_cast<CEdit*>(control))
                edit->SetSel(0, -1);
        }
        return std::string();
    }

    const std::string pinId = std::to_string(m_pinList.GetCurSel() + 1);
    const std::string& first = values[0];
    const std::string& second = values[1];
    if (protection)
        return "QMI_DMS_UIM_SET_PIN_PROTECTION_REQ\n{\n  PinId " + pinId + "\n ProtectionSetting " +
               std::to_string(setting) + "\n  PinValue " + first + "\n}";
    if (action == kVerify)
        return "QMI_DMS_UIM_VERIFY_PIN_REQ\n{\n  PinId " + pinId + "\n  PinValue " + first + "\n}";
    if (action == kUnblock)
        return "QMI_DMS_UIM_UNBLOCK_PIN_REQ\n{\n  PinId " + pinId + "\n  PukValue " + first + "\n  NewPinValue " +
               second + "\n}";
    return "QMI_DMS_UIM_CHANGE_PIN_REQ\n{\n  PinId " + pinId + "\n OldPinValue " + first + "\n  NewPinValue " + second +
           "\n}";
}

void CUnlockPinDlg::OnSubmit()
{
    MainWindowServices* services = Services();
    const std::string request = BuildActionRequest(SelectedAction());
    if (!request.empty()) {
        if (services != nullptr)
            services->SendRequest(request);
        // A PIN or PUK does not stay in the window once it has gone.
        SetDlgItemText(kFirstValue, "");
        SetDlgItemText(kSecondValue, "");
    }
    // The module has acted on the request by then; its PIN status follows, after every
    // Submit.
    Sleep(500);
    if (services != nullptr)
        services->SendRequest(kPinStatusRequest);
}

std::string CUnlockPinDlg::SelectedAction() const
{
    std::string action;
    if (const int selected = m_actionList.GetCurSel(); selected >= 0)
        m_actionList.GetLBText(selected, action);
    return action;
}

void CUnlockPinDlg::OnValueChanged(int index)
{
    // A value never holds more digits than its PIN or PUK has. One digit more, typed, is
    // not taken, as an edit's length limit does; a paste, whatever it replaces, is refused
    // whole, with a box, so that no part of it can be sent.
    const int id = index == 0 ? kFirstValue : kSecondValue;
    const ValueRule rule = RuleOf(SelectedAction(), index);
    std::string text;
    GetDlgItemText(id, text);
    if (text.size() <= rule.longest) {
        m_values[index] = text;
        return;
    }
    const bool typed = m_typingInto == id && text.size() == m_values[index].size() + 1;
    auto* edit = dynamic_cast<CEdit*>(GetDlgItem(id));
    int caret = 0, end = 0;
    if (edit != nullptr)
        edit->GetSel(caret, end);
    SetDlgItemText(id, m_values[index].c_str());
    if (typed) {
        // The caret stays where the digit would have gone.
        if (edit != nullptr && caret > 0)
            edit->SetSel(caret - 1, caret - 1);
        return;
    }
    // The kept value with the caret at its end, where the next paste or digit goes.
    if (edit != nullptr)
        edit->SetSel(INT_MAX, INT_MAX);
    Refuse(*this, rule.Refusal());
}

void CUnlockPinDlg::OnShowWindow(BOOL show, UINT status)
{
    CDialog::OnShowWindow(show, status);
    MainWindowServices* services = Services();
    if (show) {
        const BOOL ready = IsModuleReady(services);
        for (int id : {1298, 1272, kFirstValue})
            GetDlgItem(id)->EnableWindow(ready);
    }
    ShowPinLayout(services != nullptr ? services->GetPin1Status() : 0);
}

void CUnlockPinDlg::OnCommandError()
{
    if (MainWindowServices* services = Services())
        services->ShowCommandError(0);
}
