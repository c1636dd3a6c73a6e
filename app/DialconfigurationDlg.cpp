#include "app/DialconfigurationDlg.h"

CDialconfigurationDlg::CDialconfigurationDlg(CWnd* parent) : CDialog(219, parent), m_main(parent) {}

BEGIN_MESSAGE_MAP(CDialconfigurationDlg, CDialog)
END_MESSAGE_MAP()

void CDialconfigurationDlg::ApplyConfiguration() {}
BOOL CDialconfigurationDlg::PreTranslateMessage(MSG* msg) { return CDialog::PreTranslateMessage(msg); }
void CDialconfigurationDlg::DoDataExchange(CDataExchange* dx) { CDialog::DoDataExchange(dx); }
BOOL CDialconfigurationDlg::OnInitDialog() { return CDialog::OnInitDialog(); }
void CDialconfigurationDlg::OnApply() {}
void CDialconfigurationDlg::OnChanged() {}
void CDialconfigurationDlg::OnDebugOpen() {}
void CDialconfigurationDlg::OnShowWindow(BOOL show, UINT status) { CWnd::OnShowWindow(show, status); }
LRESULT CDialconfigurationDlg::Send(WPARAM, LPARAM) { return 0; }
