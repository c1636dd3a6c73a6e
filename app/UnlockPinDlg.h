// The PIN dialog: switches the SIM's PIN check on or off, verifies, unblocks and changes
// PIN1 or PIN2, and shows each PIN's status and tries left. Modeless: the main window
// creates it hidden (Create(220, parent)), registers it as its observer and shows it
// from its PIN button; Cancel, the close box and Escape hide it.
#pragma once

#include <cstdint>
#include <string>

#include "app/DialogRecords.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Static.h"

class CUnlockPinDlg : public CDialog, public Observer {
public:
    // `parent` is the main window, which provides MainWindowServices.
    explicit CUnlockPinDlg(CWnd* parent);

    // Device state, PIN status and the actions the PIN1 status allows. Always true. The
    // main window itself tells the outcome of each request the dialog sends.
    bool Update(ObserverData data) override;

    BOOL PreTranslateMessage(MSG* msg) override;

    // The actions, in the order the action list holds them.
    static constexpr const char* PinActionNames[4] = {"Set PIN Protection", "Verify PIN", "Unblock PIN",
                                                      "Change PIN"};

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnSubmit();
    void OnActionChanged();
    void OnFirstValueChanged() { OnValueChanged(0); }
    void OnSecondValueChanged() { OnValueChanged(1); }
    void OnShowWindow(BOOL show, UINT status);
    void OnCommandError();
    DECLARE_MESSAGE_MAP()

private:
    MainWindowServices* Services() const;
    // The value area for an action (radio buttons, second row, labels, edits).
    void ApplyActionLayout(const std::string& action);
    // The value area for a PIN1 status code (1 verify, 2 and 3 protection, 4 unblock).
    void ShowPinLayout(uint32_t status);
    // The request text of the selected action, or empty (with the user told why) when
    // a value it needs is missing or malformed.
    std::string BuildActionRequest(const std::string& action);
    // The action chosen in the list, empty when none is.
    std::string SelectedAction() const;
    // The action list, the first value and Submit.
    void EnableActions(BOOL enable);
    // Keeps the first (0) or second (1) value, or puts the kept one back when the new one
    // is longer than its PIN or PUK: silently for one digit typed at the caret, with a box
    // for a paste (whatever it replaced).
    void OnValueChanged(int index);

    CWnd* m_main;
    CComboBox m_pinList;     // 1272
    CComboBox m_actionList;  // 1298
    CButton m_submit;        // 1112
    CStatic m_pin1Status;    // 1218
    CStatic m_pin1Verify;    // 1220
    CStatic m_pin1Unblock;   // 1221
    CStatic m_pin2Status;    // 1219
    CStatic m_pin2Verify;    // 1222
    CStatic m_pin2Unblock;   // 1223
    std::string m_values[2];  // what 1296 and 1297 last held within the digits' bound
    int m_typingInto = 0;     // the value edit a digit key is being typed into, or 0
};
