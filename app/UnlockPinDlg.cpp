#include "app/UnlockPinDlg.h"

CUnlockPinDlg::CUnlockPinDlg(CWnd* parent) : CDialog(220, parent), m_main(parent) {}

BEGIN_MESSAGE_MAP(CUnlockPinDlg, CDialog)
END_MESSAGE_MAP()

bool CUnlockPinDlg::Update(ObserverData) { return true; }
BOOL CUnlockPinDlg::PreTranslateMessage(MSG* msg) { return CDialog::PreTranslateMessage(msg); }
void CUnlockPinDlg::DoDataExchange(CDataExchange* dx) { CDialog::DoDataExchange(dx); }
BOOL CUnlockPinDlg::OnInitDialog() { return CDialog::OnInitDialog(); }
void CUnlockPinDlg::OnSubmit() {}
void CUnlockPinDlg::OnActionChanged() {}
void CUnlockPinDlg::OnShowWindow(BOOL show, UINT status) { CWnd::OnShowWindow(show, status); }
void CUnlockPinDlg::OnCommandError() {}
