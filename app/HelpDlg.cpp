/*
 * Binds the information dialog's two text items to their members.
 */
#include "app/HelpDlg.h"

CHelpDlg::CHelpDlg(CWnd* parent) : CDialog(222, parent) {}

void CHelpDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, 1288, m_device);
    DDX_Control(dx, 1286, m_revision);
}
