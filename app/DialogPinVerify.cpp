/*
 * Reads the PIN from the settings file on each Verify press, checks it has 4 to 8 digits, and
 * either warns or hands it to the target as CONFIG_VERIFY_PIN; the cancel button ends the dialog.
 */
#include "app/DialogPinVerify.h"

#include <array>
#include <utility>

#include "app/DialogRecords.h"
#include "platform/Profile.h"

CDialogPinVerify::CDialogPinVerify(CWnd* target, std::string settingsFile)
    : CDialog(223, target), m_target(target), m_settingsFile(std::move(settingsFile))
{
}

BEGIN_MESSAGE_MAP(CDialogPinVerify, CDialog)
    ON_BN_CLICKED(1112, &CDialogPinVerify::OnVerify)
    ON_BN_CLICKED(1113, &CDialogPinVerify::OnCancelButton)
END_MESSAGE_MAP()

void CDialogPinVerify::OnVerify()
{
    // The PIN lives in the settings file, never in the program; it is not shown or logged.
    std::array<char, 128> pin{};
    GetPrivateProfileStringA(kSection, kPinKey, kDefaultPin, pin.data(), static_cast<DWORD>(pin.size()),
                             m_settingsFile.c_str());
    const std::string_view value(pin.data());
    if (!IsPinText(value)) {
        MessageBox("The PIN setting \"VerifyPin\" of Tallinor.ini is not a PIN of 4 to 8 digits.", "Pin Verify",
                   MB_OK | MB_ICONWARNING);
    } else if (m_target != nullptr) {
        // SendMessage returns only once the target has handled the request, so the buffer still
        // holds the PIN while it is read.
        m_target->SendMessage(WM_CONFIG_ACTION, CONFIG_VERIFY_PIN, reinterpret_cast<LPARAM>(pin.data()));
    }
    // The PIN is cleared from the buffer once the target is done with it.
    pin.fill('\0');
}

void CDialogPinVerify::OnCancelButton()
{
    OnCancel();
}
