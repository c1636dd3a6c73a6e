// CDialog: a window built from a dialog template (DialogTemplate.h), run modally
// (DoModal: a nested event loop until EndDialog) or modelessly (Create: shown when the
// template says WS_VISIBLE, else hidden until ShowWindow).
//
// OnInitDialog runs once the controls exist (the default exchanges data, so DDX_Control
// attaches the member controls, and gives the focus to the first tab stop). Enter sends
// the command of the focused push button, else of the default push button (BS_DEFPUSHBUTTON),
// else IDOK; Escape and the close box send IDCANCEL. IDOK runs OnOK (default: exchange
// data, then end with IDOK), IDCANCEL OnCancel (default: end with IDCANCEL). Ending a
// modeless dialog hides it. Ending the program's main window run modally also ends the
// message-pumping waits (Clock.h); ending any other dialog leaves them alone.
#pragma once

#include "platform/ui/Wnd.h"

namespace ui::detail {
class ProgramLoop;
}

class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate) : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}
    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
};

// Attaches `control` to the dialog's control `id` (once; later exchanges change nothing).
void DDX_Control(CDataExchange* exchange, int id, CWnd& control);

class CDialog : public CWnd {
public:
    CDialog() = default;
    explicit CDialog(UINT templateId, CWnd* parent = nullptr) : m_nIDHelp(templateId), m_pParentWnd(parent) {}

    using CWnd::Create;
    // Modal: the dialog's result (EndDialog's value), or -1 when it could not be made.
    virtual INT_PTR DoModal();
    // Modeless.
    virtual BOOL Create(UINT templateId, CWnd* parent = nullptr);
    void EndDialog(int result);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    virtual void DoDataExchange(CDataExchange*) {}
    BOOL UpdateData(BOOL saveAndValidate = TRUE);
    BOOL PreTranslateMessage(MSG* msg) override;
    void GotoDlgCtrl(CWnd* control);
    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    // The default push button's id (in the low word) and SetDefID's change of it.
    DWORD GetDefID() const;
    void SetDefID(UINT id);

    UINT m_nIDHelp = 0;  // the template id
    CWnd* m_pParentWnd = nullptr;

protected:
    DECLARE_MESSAGE_MAP()
    BOOL CreateFromTemplate(UINT templateId, CWnd* parent, bool modal);

    int m_nModalResult = -1;
    bool modal_ = false;
    bool ended_ = false;
    // The program's loop while DoModal runs it (for the main window): EndDialog ends the
    // waits.
    ui::detail::ProgramLoop* programLoop_ = nullptr;
};
