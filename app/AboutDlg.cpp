#include "app/AboutDlg.h"

AboutDlg::AboutDlg() : CDialog(100, nullptr) {}

void AboutDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, 1059, m_version);
    DDX_Control(dx, 1060, m_copyright);
    DDX_Control(dx, 1058, m_productName);
}

BOOL AboutDlg::OnInitDialog() { return CDialog::OnInitDialog(); }
