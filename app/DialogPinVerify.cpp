#include "app/DialogPinVerify.h"

#include <utility>

CDialogPinVerify::CDialogPinVerify(CWnd* target, std::string settingsFile)
    : CDialog(223, target), m_target(target), m_settingsFile(std::move(settingsFile))
{
}

BEGIN_MESSAGE_MAP(CDialogPinVerify, CDialog)
END_MESSAGE_MAP()

void CDialogPinVerify::OnVerify() {}
void CDialogPinVerify::OnCancelButton() { OnCancel(); }
