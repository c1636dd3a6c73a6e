#include "app/AboutDlg.h"

#include "app/VersionInfo.h"

AboutDlg::AboutDlg() : CDialog(100, nullptr) {}

void AboutDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, 1059, m_version);
    DDX_Control(dx, 1060, m_copyright);
    DDX_Control(dx, 1058, m_productName);
}

BOOL AboutDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // A value the block lacks shows the reader's error text in its place.
    const VersionInfo& info = VersionInfo::Instance();
    SetWindowText("About " + info.GetProductName());
    m_version.SetWindowText("Version " + info.GetProductVersion());
    m_copyright.SetWindowText(info.GetLegalCopyright() + " " + info.GetCompanyName());
    m_productName.SetWindowText(info.GetFileDescription());
    // TRUE lets the system give the focus to the first control.
    return TRUE;
}
