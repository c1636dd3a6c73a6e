/*
 * Builds dialogs from templates and runs them. CreateFromTemplate finds the template, makes a
 * top-level host owned by a top-level window, adds one child host per control in template order,
 * attaches this object, centres it, then calls OnInitDialog. DoModal creates in modal mode, runs
 * the widget's nested loop unless the dialog has already ended, then destroys the window and
 * returns the stored result; Create builds modelessly and shows the dialog when the template has
 * WS_VISIBLE. EndDialog stores the result, then finishes the modal loop or hides a modeless
 * dialog. IDOK and IDCANCEL reach OnOK and OnCancel through the message map.
 */
#include "platform/ui/Dialog.h"

#include "platform/ui/App.h"
#include "platform/ui/Clock.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Widgets.h"

#include <QtGlobal>

#include <algorithm>
#include <optional>
#include <utility>

using ui::detail::DialogWidget;
using ui::detail::WindowHost;

void DDX_Control(CDataExchange* exchange, int id, CWnd& control) {
    // Does nothing when the control already has a window, so repeated exchanges leave it attached
    // as first attached.
    if (!exchange || !exchange->m_pDlgWnd || control.m_hWnd) return;
    if (!control.SubclassDlgItem(static_cast<UINT>(id), exchange->m_pDlgWnd))
        qWarning("DDX_Control: the dialog has no control %d to attach", id);
}

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, &CDialog::OnOK)
    ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

BOOL CDialog::CreateFromTemplate(UINT templateId, CWnd* parent, bool modal) {
    // An object that already has a window cannot be built again.
    if (m_hWnd) return FALSE;
    const ui::DialogTemplate* t = ui::FindDialogTemplate(static_cast<int>(templateId));
    if (!t) {
        qWarning("CDialog: no dialog template %u", templateId);
        return FALSE;
    }
    // The template id is kept here; DoModal passes it back to this function.
    m_nIDHelp = templateId;
    m_pParentWnd = parent;
    modal_ = modal;
    ended_ = false;
    // Stays -1 when the dialog closes without EndDialog.
    m_nModalResult = -1;

    // The owner is a top-level window: the parent's, else the main window.
    CWnd* owner = parent ? parent->GetTopLevelParent() : nullptr;
    // The main window becomes owner only when no parent is given at all.
    if (!owner && !parent) owner = AfxGetMainWnd();
    // A dialog never owns itself, and an owner without a window is dropped.
    if (owner == this || (owner && !owner->m_hWnd)) owner = nullptr;

    const QSize size = ui::DialogClientSize(*t);
    // The dialog starts hidden and top-level whatever the template's flags.
    const DWORD style = t->style & ~(WS_VISIBLE | WS_CHILD);
    WindowHost* host = ui::detail::CreateWindowHost("#32770", t->caption ? t->caption : "", style, 0,
                                                     QRect(QPoint(0, 0), size), owner ? owner->Host() : nullptr, 0);
    QWidget* widget = host->Widget();
    widget->setFont(ui::FontFromLogFont(ui::DialogLogFont(t->fontFace ? t->fontFace : "", t->fontPoints)));
    widget->setFixedSize(size);
    ui::detail::ApplyFrameFlags(widget, style);
    // Created in template order, which sets the tab order and the stacking.
    for (const ui::ControlTemplate& c : t->controls)
        ui::detail::CreateWindowHost(c.className, c.text ? c.text : "", c.style | WS_CHILD, 0, ui::ControlRect(*t, c),
                                     host, c.id);
    host->Attach(this, false);
    CenterWindow(owner);

    // When OnInitDialog returns FALSE the focus stays where it left it.
    if (OnInitDialog()) {
        if (CWnd* first = GetNextDlgTabItem(nullptr)) first->SetFocus();
    }
    // Success is judged after OnInitDialog, by whether the object still has a window.
    return m_hWnd != nullptr;
}

INT_PTR CDialog::DoModal() {
    // The main window's loop is the program's: from the start, so that a wait in
    // OnInitDialog ends with it too, to the window's destruction, so that no wait there
    // holds up the end.
    std::optional<ui::detail::ProgramLoop> program;
    // Only the main window gets a program loop; it lives until DoModal returns, after
    // DestroyWindow.
    if (this == AfxGetMainWnd()) program.emplace();
    // The previous loop pointer is put back before returning.
    ui::detail::ProgramLoop* outer = std::exchange(programLoop_, program ? &*program : nullptr);
    INT_PTR result = -1;
    if (CreateFromTemplate(m_nIDHelp, m_pParentWnd, true)) {
        auto* widget = dynamic_cast<DialogWidget*>(GetWidget());
        // An EndDialog called during OnInitDialog skips the nested loop entirely.
        if (widget && !ended_) {
            // Window-modal when the dialog has a parent widget, application-modal otherwise.
            widget->setWindowModality(widget->parentWidget() ? Qt::WindowModal : Qt::ApplicationModal);
            ui::detail::WakeEventLoop();
            widget->exec();
        }
        // Read before DestroyWindow, so the value set by EndDialog is returned.
        result = m_nModalResult;
        DestroyWindow();
    }
    programLoop_ = outer;
    return result;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
    if (!CreateFromTemplate(templateId, parent, false)) return FALSE;
    if (const ui::DialogTemplate* t = ui::FindDialogTemplate(static_cast<int>(templateId)); t && (t->style & WS_VISIBLE))
        ShowWindow(SW_SHOW);
    return TRUE;
}

void CDialog::EndDialog(int result) {
    m_nModalResult = result;
    // Without a window only the result is stored.
    if (!m_hWnd) return;
    if (modal_) {
        ended_ = true;
        if (programLoop_) programLoop_->End();
        if (auto* widget = dynamic_cast<DialogWidget*>(GetWidget())) widget->Finish(result);
    } else {
        // A modeless dialog is hidden, not destroyed.
        ShowWindow(SW_HIDE);
    }
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    // The dialog ends only when the exchange reports success.
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
    CDataExchange exchange(this, saveAndValidate);
    DoDataExchange(&exchange);
    return TRUE;
}

BOOL CDialog::PreTranslateMessage(MSG* msg) {
    return CWnd::PreTranslateMessage(msg);
}

void CDialog::GotoDlgCtrl(CWnd* control) {
    if (control) control->SetFocus();
}

void CDialog::NextDlgCtrl() const {
    if (CWnd* next = GetNextDlgTabItem(GetFocus(), FALSE)) next->SetFocus();
}

void CDialog::PrevDlgCtrl() const {
    if (CWnd* previous = GetNextDlgTabItem(GetFocus(), TRUE)) previous->SetFocus();
}

DWORD CDialog::GetDefID() const {
    auto* widget = dynamic_cast<DialogWidget*>(GetWidget());
    // The low word holds the widget's default command id and the high word the constant 0x534B; 0
    // when there is no widget.
    return widget ? MAKELONG(static_cast<WORD>(widget->DefaultCommandId()), 0x534B) : 0;
}

void CDialog::SetDefID(UINT id) {
    if (!GetWidget()) return;
    // Only direct child buttons are examined: a default push button of another id is demoted, a
    // plain push button of this id promoted, and ApplyStyle gets the old style to compare.
    for (QObject* child : GetWidget()->children())
        if (WindowHost* h = child->isWidgetType() ? WindowHost::FromWidget(static_cast<QWidget*>(child)) : nullptr;
            h && h->Kind() == ui::detail::WindowKind::Button) {
            DWORD type = h->windowStyle & BS_TYPEMASK;
            if (type == BS_DEFPUSHBUTTON && h->id != static_cast<int>(id)) {
                DWORD old = h->windowStyle;
                h->windowStyle = (h->windowStyle & ~BS_TYPEMASK) | BS_PUSHBUTTON;
                h->ApplyStyle(old);
            } else if (type == BS_PUSHBUTTON && h->id == static_cast<int>(id)) {
                DWORD old = h->windowStyle;
                h->windowStyle = (h->windowStyle & ~BS_TYPEMASK) | BS_DEFPUSHBUTTON;
                h->ApplyStyle(old);
            }
        }
}
