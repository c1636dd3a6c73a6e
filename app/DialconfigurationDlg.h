// The configuration dialog: the packet-data profile (APN, user name, password, PDP type,
// authentication), the module's automatic connection and the main window's debug
// polling. The main window fills the public data, runs it modally and takes AutoConnect
// back afterwards; while it is open, the main window tells it of the module's arrival
// and departure (Observer). The dialog sends nothing to the module: each decision goes to
// its parent as WM_CONFIG_ACTION (SendMessage). OK and Apply apply without ending it;
// Cancel, the close box and Escape end it; Enter does nothing.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "app/DialogRecords.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"

class CDialconfigurationDlg : public CDialog, public Observer {
public:
    explicit CDialconfigurationDlg(CWnd* parent);

    std::string ApnName;
    std::string Username;
    std::string Password;
    int32_t PdpType = 0;      // list indices, the profile request's codes
    int32_t ProfileType = 0;
    int32_t AuthPref = 0;
    bool AutoConnect = false;  // changed whenever the main window sends a change of it
    BYTE DebugOpen = 0;        // the Debug Open box's state when the dialog opens

    // Collects the controls and sends the automatic-connection change, if the user made
    // one, and the profile. A text the edit still shows as it was given goes back as given,
    // byte for byte, unless the request cannot carry it that way (then it is taken as
    // typed). A typed value the module cannot take is refused with a message naming the
    // field, and the field gets the focus with its text selected; without a ready module, or
    // before the main window has read the module's profile since it arrived and since the
    // last save, a message says the settings were not saved (a read that failed, or that
    // has been pending for a few seconds, is asked for again). Then nothing is sent,
    // AutoConnect keeps its value and what was typed stays. The automatic connection's own
    // read is not waited for: only the user's change of it is sent.
    void ApplyConfiguration();

    BOOL PreTranslateMessage(MSG* msg) override;
    // The module's arrival (device state 2) and departure (0) enable and disable
    // AutoConnect, Debug Open, OK and Apply, as the module's state does when the dialog
    // is shown. A profile or automatic connection read anew (a module that arrived, or a
    // saved profile read back) replaces what the dialog shows of it wherever the user has
    // not changed it. Since OK and Apply send no profile until it has been read since the
    // module arrived and since the last save, every profile value they send is the module's
    // own as last read, or the user's; the automatic connection goes only as the user
    // changed it.
    bool Update(ObserverData data) override;

    // The most characters each text may have (the profile's texts are ASCII, one byte
    // each): the record's fields less their terminator.
    static constexpr std::size_t kApnNameMax = sizeof(DialConfiguration::ApnName) - 1;
    static constexpr std::size_t kUsernameMax = sizeof(DialConfiguration::Username) - 1;
    static constexpr std::size_t kPasswordMax = sizeof(DialConfiguration::Password) - 1;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnApply();
    void OnChanged();
    void OnDebugOpen();
    void OnShowWindow(BOOL show, UINT status);
    DECLARE_MESSAGE_MAP()

private:
    // A text the dialog put in an edit: the value as given (the module's bytes, which
    // need not be UTF-8) and the text the edit shows for it.
    struct ShownText {
        std::string given;
        std::string shown;
    };

    // One of the profile's texts: its name in messages, its edit, what the dialog put in
    // the edit, the public value, the same text of the main window's profile, and the
    // most characters it may have.
    struct TextField {
        const char* name;
        CEdit& edit;
        ShownText& shown;
        std::string& value;
        const std::string CurrentProfile::*read;
        std::size_t max;
    };
    std::array<TextField, 3> TextFields();

    // ApplyConfiguration; false when a value was refused, or the main window did not send
    // the profile.
    bool Apply();
    // Why nothing may be sent while the module's profile is unread (still being read, or
    // failed), or empty once it is read. A failed read, or one pending for a few seconds, is
    // asked for again.
    std::string UnreadProfileRefusal();
    void EnableModuleControls(BOOL ready);
    // Shows the main window's profile and automatic connection where the user has changed
    // nothing.
    void TakeModuleProfile();
    LRESULT Send(WPARAM action, LPARAM argument);
    MainWindowServices* Services() const;

    CWnd* m_main;
    CButton m_autoConnect;    // 1271
    CComboBox m_pdpType;      // 1272
    CComboBox m_profileType;  // 1273
    CComboBox m_authPref;     // 1274
    CComboBox m_authProtocol; // 1275, hidden
    CEdit m_authPassword;     // 1304, hidden
    CEdit m_apnName;          // 1293
    CEdit m_username;         // 1294
    CEdit m_password;         // 1295
    CButton m_apply;          // 1112
    CButton m_debugOpen;      // 1276
    ShownText m_shownApnName;
    ShownText m_shownUsername;
    ShownText m_shownPassword;
    int32_t m_shownPdpType = 0;   // the list indices the dialog put in its lists
    int32_t m_shownAuthPref = 0;
};
