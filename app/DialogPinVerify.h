// A small PIN-entry dialog (template 223) that asks its target window to verify PIN1
// with the PIN kept in the settings file (section "Application", key "VerifyPin",
// "9713" when the file has none). Its OK sends WM_CONFIG_ACTION with CONFIG_VERIFY_PIN;
// Enter ends it without sending. Nothing in the program opens it.
#pragma once

#include <string>

#include "app/ExeDirectory.h"
#include "platform/ui/Dialog.h"

class CDialogPinVerify : public CDialog {
public:
    // `target` receives the verify request; the PIN is read from `settingsFile`.
    explicit CDialogPinVerify(CWnd* target, std::string settingsFile = GetSettingsFilePath());

    static constexpr const char* kSection = "Application";
    static constexpr const char* kPinKey = "VerifyPin";
    static constexpr const char* kDefaultPin = "9713";

protected:
    void OnVerify();
    void OnCancelButton();
    DECLARE_MESSAGE_MAP()

private:
    CWnd* m_target;
    std::string m_settingsFile;
};
