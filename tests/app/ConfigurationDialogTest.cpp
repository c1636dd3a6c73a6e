// The configuration dialog as the main window runs it: what each button, box and key
// sends to the main window, the states of its controls, and the values it refuses.
#include <string>
#include <vector>

#include <QLineEdit>

#include <gtest/gtest.h>

#include "FakeMainWindow.h"
#include "app/DialconfigurationDlg.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "tests/app/WindowLook.h"

namespace {

using apptest::FakeMainWindow;

// Each test builds a fresh dialog whose parent is the fixture's FakeMainWindow and runs it
// modally, driving the controls from the callback while the dialog is open. The fake records every
// action the dialog sends, and the recorder keeps every message box the dialog asks for. Both
// members live for the whole test, so tests that loop over cases clear main.actions and boxes
// themselves.
class ConfigurationDialog : public ::testing::Test {
protected:
    // The values the main window hands over, as a module's profile gives them.
    void Supply(CDialconfigurationDlg& dlg)
    {
        // These values pass every check the dialog makes: they are ASCII, have no blanks or braces
        // and are within the edits' limits. Each test changes one field to reach another case. The
        // Looks test expects PdpType 0 to show as "PDP-IP(IPv4)" and AuthPref 2 to show as "CHAP".
        dlg.ApnName = "internet.example";
        dlg.Username = "user";
        dlg.Password = "secret";
        dlg.PdpType = 0;
        dlg.AuthPref = 2;
        dlg.ProfileType = 0;
    }
    // Returns the control as a reference because the ui::test helpers take a CWnd&.
    static CWnd& Item(CDialog& d, int id) { return *d.GetDlgItem(id); }
    // Any nonzero BOOL counts as enabled.
    static bool Enabled(CDialog& d, int id) { return d.GetDlgItem(id)->IsWindowEnabled() != FALSE; }

    // The tests set what the dialog reads from this fake at open and at each press: ready,
    // profile, autoconnect, the read states and the result codes. Codes() lists the WPARAM of each
    // recorded action in the order it was sent.
    FakeMainWindow main;
    // Keeps each message box request in order, with its text and caption.
    ui::test::MessageBoxRecorder boxes;
};

// OK strips leading and trailing whitespace, including tab, CR, LF, VT and FF, from the three
// texts before sending, so a password of only blanks goes out empty. The dialog's members take the
// stripped values too. AutoConnect was not touched, so only the profile code is sent. The dialog
// is still visible after OK.
TEST_F(ConfigurationDialog, OkWithoutChangesSendsOnlyTheSuppliedProfileTrimmedAndStaysOpen)
{
    main.ready = true;
    CDialconfigurationDlg dlg(&main);
    Supply(dlg);
    // The edit still shows this text unstripped (see the check a few lines below), so stripping
    // happens only when a press sends.
    dlg.ApnName = "  internet.example\t";
    dlg.Username = "\r\n user \v\f";
    dlg.Password = "   ";
    dlg.PdpType = 3;
    dlg.AuthPref = 1;
    ui::test::RunModal(dlg, [&](CDialog& d) {
        // The password control is a QLineEdit whose echo mode masks the text.
        auto* password = qobject_cast<QLineEdit*>(d.GetDlgItem(1295)->GetWidget());
        EXPECT_EQ(password->echoMode(), QLineEdit::Password);
        EXPECT_EQ(d.GetDlgItem(1293)->GetWindowTextString(), "  internet.example\t");
        ui::test::Click(Item(d, IDOK));
        EXPECT_TRUE(d.IsWindowVisible());
        // OK leaves Apply enabled. The next test shows that a successful Apply disables itself.
        EXPECT_TRUE(Enabled(d, 1112));  // only Apply disables itself
    });
    // ASSERT_EQ stops the test before actions[0] is read if the list of sent codes differs.
    ASSERT_EQ(main.Codes(), std::vector<WPARAM>{CONFIG_MODIFY_PROFILE});
    const DialConfiguration& sent = main.actions[0].profile;
    EXPECT_STREQ(sent.ApnName, "internet.example");
    EXPECT_STREQ(sent.Username, "user");
    EXPECT_STREQ(sent.Password, "");
    EXPECT_EQ(sent.PdpType, 3);
    EXPECT_EQ(sent.ProfileType, 0);
    EXPECT_EQ(sent.AuthPref, 1);
    EXPECT_EQ(dlg.ApnName, "internet.example");
    EXPECT_EQ(dlg.Username, "user");
    EXPECT_EQ(dlg.Password, "");
    EXPECT_EQ(boxes.Count(), 0u);
}

// The presses traced: the first Apply sends only the profile. Turning AutoConnect on re-enables
// Apply, and the second Apply sends AUTOCONNECT_ON, then the profile. After typing, the third
// Apply sends only the profile, because AutoConnect did not change. Turning it off and pressing
// Apply sends AUTOCONNECT_OFF, then the profile. That gives six codes, and the
// automatic-connection code always comes before the profile.
TEST_F(ConfigurationDialog, AutoConnectIsReportedOnlyWhenItChangesAndApplyDisablesItself)
{
    main.ready = true;
    CDialconfigurationDlg dlg(&main);
    Supply(dlg);
    ui::test::RunModal(dlg, [&](CDialog& d) {
        ui::test::Click(Item(d, 1112));
        EXPECT_FALSE(Enabled(d, 1112));
        ui::test::Click(Item(d, 1271));  // AutoConnect on
        EXPECT_TRUE(Enabled(d, 1112));
        ui::test::Click(Item(d, 1112));
        EXPECT_FALSE(Enabled(d, 1112));
        EXPECT_TRUE(dlg.AutoConnect);
        // With the caret moved to the end, the typed "2" is appended to "user", so actions[3]
        // carries "user2".
        ui::test::KeyClick(Item(d, 1294), Qt::Key_End);  // the caret after the given text
        ui::test::TypeText(Item(d, 1294), "2");
        EXPECT_TRUE(Enabled(d, 1112));
        ui::test::Click(Item(d, 1112));
        ui::test::Click(Item(d, 1271));  // off again
        ui::test::Click(Item(d, 1112));
        EXPECT_FALSE(dlg.AutoConnect);
    });
    EXPECT_EQ(main.Codes(), (std::vector<WPARAM>{CONFIG_MODIFY_PROFILE, CONFIG_AUTOCONNECT_ON, CONFIG_MODIFY_PROFILE,
                                                 CONFIG_MODIFY_PROFILE, CONFIG_AUTOCONNECT_OFF,
                                                 CONFIG_MODIFY_PROFILE}));
    EXPECT_STREQ(main.actions[3].profile.Username, "user2");
}

// Apply has already sent AutoConnect on, so the member stays true after Cancel. Cancel itself
// sends nothing and ends the dialog with IDCANCEL.
TEST_F(ConfigurationDialog, CancelAfterApplyKeepsWhatWasSentAndTheNewAutoConnect)
{
    main.ready = true;
    CDialconfigurationDlg dlg(&main);
    Supply(dlg);
    const INT_PTR result = ui::test::RunModal(dlg, [&](CDialog& d) {
        ui::test::Click(Item(d, 1271));
        ui::test::Click(Item(d, 1112));
        ui::test::Click(Item(d, IDCANCEL));
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(dlg.AutoConnect);
    EXPECT_EQ(main.Codes(), (std::vector<WPARAM>{CONFIG_AUTOCONNECT_ON, CONFIG_MODIFY_PROFILE}));
}

// Each click on Debug Open (1276) sends CONFIG_DEBUG_POLLING at once, with the box's new state as
// its argument. Starting from 0, the two clicks send 1 and then 0. Starting from 1, they send 0
// and then 1.
TEST_F(ConfigurationDialog, DebugOpenIsSentAtEachClickWithoutOkOrApply)
{
    main.ready = true;
    for (BYTE open : {0, 1}) {
        SCOPED_TRACE(int(open));
        main.actions.clear();
        CDialconfigurationDlg dlg(&main);
        Supply(dlg);
        dlg.DebugOpen = open;
        ui::test::RunModal(dlg, [&](CDialog& d) {
            EXPECT_EQ(d.IsDlgButtonChecked(1276), open ? BST_CHECKED : BST_UNCHECKED);
            ui::test::Click(Item(d, 1276));
            ui::test::Click(Item(d, 1276));
        });
        ASSERT_EQ(main.Codes(), (std::vector<WPARAM>{CONFIG_DEBUG_POLLING, CONFIG_DEBUG_POLLING}));
        EXPECT_EQ(main.actions[0].argument, open ? 0 : 1);
        EXPECT_EQ(main.actions[1].argument, open ? 1 : 0);
    }
}

// With no module ready at open, AutoConnect, Debug Open, OK, Apply and 1273 are all disabled, but
// AutoConnect still shows the member's value. Typing re-enables Apply only, and since nothing is
// pressed, nothing is sent.
TEST_F(ConfigurationDialog, WithoutAReadyDeviceItsButtonsAreDisabledUntilAFieldChanges)
{
    main.ready = false;
    CDialconfigurationDlg dlg(&main);
    Supply(dlg);
    dlg.AutoConnect = true;
    ui::test::RunModal(dlg, [&](CDialog& d) {
        // The Looks test notes that 1273 is disabled by its template, whatever the module's state.
        for (int id : {1271, 1276, IDOK, 1112, 1273})
            EXPECT_FALSE(Enabled(d, id)) << id;
        EXPECT_EQ(d.IsDlgButtonChecked(1271), BST_CHECKED);
        ui::test::Click(Item(d, IDOK));  // disabled: nothing
        ui::test::TypeText(Item(d, 1293), "x");
        EXPECT_TRUE(Enabled(d, 1112));
        EXPECT_FALSE(Enabled(d, IDOK));
    });
    EXPECT_TRUE(main.actions.empty());
}

// With no module at open, only Apply can be pressed (once typing enables it), which gives one box.
// When the module is pulled out while the dialog is open, OK is pressed first and then Apply,
// which gives two boxes. Every refused press keeps the typed text, the check and an enabled Apply.
// Because nothing was sent, dlg.AutoConnect stays false.
TEST_F(ConfigurationDialog, WithoutAModuleNothingIsSavedAndTheUserIsTold)
{
    // None plugged in when the dialog opens, or pulled out while it is open.
    for (const bool readyAtOpen : {false, true}) {
        SCOPED_TRACE(readyAtOpen ? "pulled out while open" : "none plugged in");
        main.ready = readyAtOpen;
        main.actions.clear();
        boxes.Clear();
        CDialconfigurationDlg dlg(&main);
        Supply(dlg);
        ui::test::RunModal(dlg, [&](CDialog& d) {
            // The dialog reads main.ready again at each press. In the pulled-out case the buttons
            // stay enabled, since no device-state notice arrives, yet the press is still refused.
            main.ready = false;
            if (readyAtOpen) {
                ui::test::Click(Item(d, 1271));  // AutoConnect on
                ui::test::Click(Item(d, IDOK));
            }
            // With the caret at the end, the typed text is appended, giving "internet.example.net"
            // as checked below.
            ui::test::KeyClick(Item(d, 1293), Qt::Key_End);  // the caret after the given text
            ui::test::TypeText(Item(d, 1293), ".net");
            ui::test::Click(Item(d, 1112));
            EXPECT_TRUE(Enabled(d, 1112));
            EXPECT_EQ(d.GetDlgItem(1293)->GetWindowTextString(), "internet.example.net");
            EXPECT_EQ(d.IsDlgButtonChecked(1271), readyAtOpen ? BST_CHECKED : BST_UNCHECKED);
        });
        EXPECT_TRUE(main.actions.empty());
        EXPECT_FALSE(dlg.AutoConnect);
        const std::vector<ui::MessageBoxRequest> shown = boxes.Boxes();
        ASSERT_EQ(shown.size(), readyAtOpen ? 2u : 1u);
        for (const ui::MessageBoxRequest& box : shown) {
            EXPECT_EQ(box.text, "No module is connected: the settings were not saved.");
            EXPECT_EQ(box.caption, "Configuration");
        }
    }
}

// Typing one character more than each limit leaves exactly the limit in the edit. Apply then sends
// those full-length texts with no box, so the dialog's length check accepts the same counts that
// the edits allow.
TEST_F(ConfigurationDialog, TheEditsAndTheCheckCountTheSameCharacters)
{
    main.ready = true;
    CDialconfigurationDlg dlg(&main);
    Supply(dlg);
    dlg.ApnName.clear();
    dlg.Username.clear();
    dlg.Password.clear();
    const struct {
        int id;
        std::size_t most;
    } edits[] = {{1293, 258}, {1294, 127}, {1295, 127}};
    ui::test::RunModal(dlg, [&](CDialog& d) {
        // Each edit takes as many characters as the check lets through, and no more.
        for (const auto& edit : edits) {
            ui::test::TypeText(Item(d, edit.id), std::string(edit.most + 1, 'x'));
            EXPECT_EQ(d.GetDlgItem(edit.id)->GetWindowTextString().size(), edit.most) << edit.id;
        }
        ui::test::Click(Item(d, 1112));
    });
    ASSERT_EQ(main.Codes(), std::vector<WPARAM>{CONFIG_MODIFY_PROFILE});
    EXPECT_EQ(std::string(main.actions[0].profile.ApnName), std::string(258, 'x'));
    EXPECT_EQ(std::string(main.actions[0].profile.Username), std::string(127, 'x'));
    EXPECT_EQ(std::string(main.actions[0].profile.Password), std::string(127, 'x'));
    EXPECT_EQ(boxes.Count(), 0u);
}

// Apply is pressed before each list change so that re-enabling Apply is caused by that list alone.
// The Down key moves PDP from 0 to 1 and authentication from 2 to 3. There are three presses, each
// sending only the profile, so actions[2] carries both changes.
TEST_F(ConfigurationDialog, ChoosingInAListEnablesApply)
{
    main.ready = true;
    CDialconfigurationDlg dlg(&main);
    Supply(dlg);
    ui::test::RunModal(dlg, [&](CDialog& d) {
        for (int id : {1272, 1274}) {
            ui::test::Click(Item(d, 1112));
            // An ASSERT inside the lambda returns from the lambda only, which skips the rest of
            // the callback but not the checks after RunModal.
            ASSERT_FALSE(Enabled(d, 1112));
            ui::test::KeyClick(Item(d, id), Qt::Key_Down);
            EXPECT_TRUE(Enabled(d, 1112)) << id;
        }
        ui::test::Click(Item(d, 1112));
    });
    ASSERT_EQ(main.actions.size(), 3u);
    EXPECT_EQ(main.actions[2].profile.PdpType, 1);
    EXPECT_EQ(main.actions[2].profile.AuthPref, 3);
}

// Return and keypad Enter in the APN edit neither press OK nor close the dialog. Escape closes it
// with IDCANCEL and sends nothing. Activate comes first so that the key events reach a focused
// control in the active window.
TEST_F(ConfigurationDialog, EnterDoesNothingAndEscapeEndsTheDialog)
{
    main.ready = true;
    CDialconfigurationDlg dlg(&main);
    Supply(dlg);
    const INT_PTR result = ui::test::RunModal(dlg, [&](CDialog& d) {
        ui::test::Activate(d);
        d.GetDlgItem(1293)->SetFocus();
        ui::test::KeyClick(Item(d, 1293), Qt::Key_Return);
        ui::test::KeyClick(Item(d, 1293), Qt::Key_Enter);
        EXPECT_TRUE(d.IsWindowVisible());
        ui::test::KeyClick(Item(d, 1293), Qt::Key_Escape);
        EXPECT_FALSE(d.IsWindowVisible());
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(main.actions.empty());
}

// Each row breaks one field, then presses both OK and Apply. Each press gives one box naming the
// field, moves the focus to that control with all its text selected, and sends nothing. The
// AutoConnect change is not sent either, so the member stays true. The last row has both an
// invalid password and an invalid PDP type but is refused with the password box, so the password
// is checked before the PDP type.
TEST_F(ConfigurationDialog, ValuesTheModuleCannotTakeAreRefusedNamingTheFieldAndNothingIsSent)
{
    const struct {
        const char* name;
        void (*change)(CDialconfigurationDlg&);
        const char* box;
        // For the two lists, the cast to QLineEdit gives null, so only the focus is checked.
        int focus;  // the control the box names: it has the focus afterwards, its text selected
    } rows[] = {
        {"PDP type outside the list", [](CDialconfigurationDlg& d) { d.PdpType = 9; }, "Please choose the PDP type.",
         1272},
        {"no authentication", [](CDialconfigurationDlg& d) { d.AuthPref = -1; },
         "Please choose the authentication preference.", 1274},
        {"APN with a blank inside", [](CDialconfigurationDlg& d) { d.ApnName = "my apn"; },
         "The APN name must not contain spaces or braces.", 1293},
        {"user name with a brace", [](CDialconfigurationDlg& d) { d.Username = "a}b"; },
         "The user name must not contain spaces or braces.", 1294},
        {"password with a tab inside", [](CDialconfigurationDlg& d) { d.Password = "pa\tss"; },
         "The password must not contain spaces or braces.", 1295},
        {"user name with accents, within its edit's characters",
         [](CDialconfigurationDlg& d) {
             // Each pass appends the same two-byte non-ASCII sequence. That is 200 bytes but 100
             // characters, under the limit of 127, so the refusal must come from the ASCII check
             // and not the length check.
             d.Username.clear();
             for (int i = 0; i < 100; ++i)
                 d.Username += "\xC3\xA9";
         },
         "The user name may contain only ASCII characters (no accents or other scripts).", 1294},
        {"APN given longer than its edit takes", [](CDialconfigurationDlg& d) { d.ApnName = std::string(300, 'a'); },
         "The APN name is too long: it may have at most 258 characters.", 1293},
        {"password one character over", [](CDialconfigurationDlg& d) { d.Password = std::string(128, 'p'); },
         "The password is too long: it may have at most 127 characters.", 1295},
        {"APN NULL", [](CDialconfigurationDlg& d) { d.ApnName = "NULL"; },
         "The APN name cannot be the word NULL, which stands for an empty text.", 1293},
        {"user name NULL", [](CDialconfigurationDlg& d) { d.Username = " NULL "; },
         "The user name cannot be the word NULL, which stands for an empty text.", 1294},
        {"password NULL", [](CDialconfigurationDlg& d) { d.Password = "NULL"; },
         "The password cannot be the word NULL, which stands for an empty text.", 1295},
        {"password NULL and no PDP type: the first named",
         [](CDialconfigurationDlg& d) {
             d.Password = "NULL";
             d.PdpType = -1;
         },
         "The password cannot be the word NULL, which stands for an empty text.", 1295},
    };
    main.ready = true;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        boxes.Clear();
        CDialconfigurationDlg dlg(&main);
        Supply(dlg);
        dlg.AutoConnect = true;
        row.change(dlg);
        // The copy is compared with the shown text. The 300-character row shows that a given text
        // longer than the edit's limit is displayed whole and only refused when a button is
        // pressed.
        const std::string apn = dlg.ApnName;
        ui::test::RunModal(dlg, [&](CDialog& d) {
            EXPECT_EQ(d.GetDlgItem(1293)->GetWindowTextString(), apn);  // shown whole
            ui::test::Activate(d);
            // Because every press is refused, this change is never sent, and dlg.AutoConnect is
            // still true after the dialog ends.
            ui::test::Click(Item(d, 1271));  // AutoConnect off
            auto* edit = qobject_cast<QLineEdit*>(d.GetDlgItem(row.focus)->GetWidget());
            for (int button : {IDOK, 1112}) {
                // The focus elsewhere and nothing selected when the button is pressed.
                d.GetDlgItem(IDCANCEL)->SetFocus();
                if (edit != nullptr)
                    edit->deselect();
                ui::test::Click(Item(d, button));
                EXPECT_EQ(CWnd::GetFocus(), d.GetDlgItem(row.focus)) << button;
                if (edit != nullptr) {
                    // A non-empty text keeps the selection check from passing merely because both
                    // strings are empty.
                    EXPECT_FALSE(edit->text().isEmpty());
                    EXPECT_EQ(edit->selectedText(), edit->text()) << button;
                }
            }
            EXPECT_TRUE(Enabled(d, 1112));
            EXPECT_TRUE(d.IsWindowVisible());
        });
        EXPECT_TRUE(main.actions.empty());
        EXPECT_TRUE(dlg.AutoConnect);
        // One box for each of the two presses.
        ASSERT_EQ(boxes.Count(), 2u);
        EXPECT_EQ(boxes.Boxes()[0].text, row.box);
        EXPECT_EQ(boxes.Boxes()[0].caption, "Configuration");
    }
}

TEST_F(ConfigurationDialog, AModulesTextLeftAsGivenGoesBackByteForByteAndOnlyTypedTextIsChecked)
{
    // Passwords a module may hold that could not be typed here: not ASCII, and not even
    // UTF-8 (the edit shows such bytes as replacement characters).
    const std::string givens[] = {"p\xC3\xA4ss\xC3\xB6rd", "p\xE4ss\x80\xFF"};
    const char* const notAscii = "The password may contain only ASCII characters (no accents or other scripts).";
    const struct {
        const char* name;
        void (*edit)(CWnd& password);
        // A null box means the press is accepted.
        const char* box;    // null: accepted
        // A null typed means the given bytes are expected back unchanged.
        const char* typed;  // what is sent when accepted; null: the given bytes
    } rows[] = {
        {"left alone", [](CWnd&) {}, nullptr, nullptr},
        {"typed into and put back",
         [](CWnd& e) {
             ui::test::TypeText(e, "x");
             // The backspace restores the shown text, and this row expects the given bytes to be
             // sent back unchanged, as if the edit had not been touched.
             ui::test::KeyClick(e, Qt::Key_Backspace);
         },
         nullptr, nullptr},
        {"typed into", [](CWnd& e) { ui::test::TypeText(e, "x"); }, notAscii, nullptr},
        {"replaced by typed accents",
         [](CWnd& e) {
             // Selecting from 0 to -1 selects everything, so the typing replaces the given text.
             static_cast<CEdit&>(e).SetSel(0, -1);
             ui::test::TypeText(e, "p\xC3\xA4ss");
         },
         notAscii, nullptr},
        {"replaced by typed ASCII",
         [](CWnd& e) {
             static_cast<CEdit&>(e).SetSel(0, -1);
             ui::test::TypeText(e, "plain");
         },
         nullptr, "plain"},
    };
    main.ready = true;
    for (const std::string& given : givens) {
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(row.name) + ", given " + std::to_string(given.size()) + " bytes");
            main.actions.clear();
            boxes.Clear();
            CDialconfigurationDlg dlg(&main);
            Supply(dlg);
            dlg.Password = given;
            dlg.Username = "\xC3\xBCser";  // not ASCII either, and left alone
            ui::test::RunModal(dlg, [&](CDialog& d) {
                row.edit(Item(d, 1295));
                // If the press is refused, AUTOCONNECT_ON is not sent either, and dlg.AutoConnect
                // stays false.
                ui::test::Click(Item(d, 1271));  // AutoConnect on
                ui::test::Click(Item(d, IDOK));
            });
            if (row.box != nullptr) {
                EXPECT_TRUE(main.actions.empty());
                EXPECT_FALSE(dlg.AutoConnect);
                // The guard avoids indexing an empty list, so a missing box still fails the
                // comparison with row.box.
                EXPECT_EQ(boxes.Count() > 0 ? boxes.Boxes()[0].text : "", row.box);
                continue;
            }
            EXPECT_EQ(boxes.Count(), 0u);
            ASSERT_EQ(main.Codes(), (std::vector<WPARAM>{CONFIG_AUTOCONNECT_ON, CONFIG_MODIFY_PROFILE}));
            // When the edit was left alone or put back, the given bytes are expected byte for
            // byte, even the ones that are not valid UTF-8.
            const std::string sent = row.typed != nullptr ? row.typed : given;
            EXPECT_EQ(std::string(main.actions[1].profile.Password), sent);
            EXPECT_EQ(dlg.Password, sent);
            // The user name is left untouched and goes back unchanged, even though it is not
            // ASCII.
            EXPECT_STREQ(main.actions[1].profile.Username, "\xC3\xBCser");
        }
    }
}

// The user name starts as ASCII "user". Typing non-ASCII into it leads Apply to refuse with the
// user-name box and send nothing.
TEST_F(ConfigurationDialog, ATypedTextThatIsNotAsciiIsRefusedInAFieldGivenAsciiToo)
{
    main.ready = true;
    CDialconfigurationDlg dlg(&main);
    Supply(dlg);
    ui::test::RunModal(dlg, [&](CDialog& d) {
        ui::test::TypeText(Item(d, 1294), "\xC3\xB6");
        ui::test::Click(Item(d, 1112));
    });
    EXPECT_TRUE(main.actions.empty());
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "The user name may contain only ASCII characters (no accents or other scripts).");
}

// Only OBSERVER_DEVICE_STATE changes the four buttons: value 2 enables them, 0 disables them, and
// 1 leaves them as they were. PIN notices change nothing. Update returns true for every step.
// main.ready is set only before the final OK, because the press checks it; that OK sends only the
// profile, since AutoConnect was not changed.
TEST_F(ConfigurationDialog, OnlyTheModulesArrivalAndDepartureEnableAndDisableItsActions)
{
    main.ready = false;
    CDialconfigurationDlg dlg(&main);
    Supply(dlg);
    const struct {
        int32_t kind;
        int32_t value;
        bool enabled;  // AutoConnect, Debug Open, OK and Apply afterwards
    } steps[] = {
        {OBSERVER_PIN_ACTIONS, 2, false},  // a PIN state, not the module's
        {OBSERVER_DEVICE_STATE, 2, true},  // arrived
        {OBSERVER_PIN_ACTIONS, 0, true},
        {OBSERVER_DEVICE_STATE, 1, true},  // no state the main window sends
        {OBSERVER_DEVICE_STATE, 0, false},  // gone
        {OBSERVER_DEVICE_STATE, 2, true},
    };
    ui::test::RunModal(dlg, [&](CDialog& d) {
        for (const auto& step : steps) {
            ObserverData data;
            data.Kind = step.kind;
            data.Value = step.value;
            EXPECT_TRUE(dlg.Update(data));
            for (int id : {1271, 1276, IDOK, 1112})
                EXPECT_EQ(Enabled(d, id), step.enabled) << "kind " << step.kind << ", value " << step.value << ", " << id;
        }
        // The notices do not change main.ready, so the test sets it before pressing OK.
        main.ready = true;
        ui::test::Click(Item(d, IDOK));
    });
    EXPECT_EQ(main.Codes(), std::vector<WPARAM>{CONFIG_MODIFY_PROFILE});
}

// The profile-read notice replaces the fields the user did not touch (user name, password, PDP
// type) and keeps the typed APN and the chosen authentication. AutoConnect takes the module's
// value unless the user turned it on. OK then sends AUTOCONNECT_ON only when the check differs
// from the module's value: in the first row the check was taken from the module, and in the second
// row they already agree.
TEST_F(ConfigurationDialog, AProfileReadAnewReplacesWhatTheUserHasNotChanged)
{
    main.ready = true;
    const struct {
        const char* name;
        bool userTurnsAutoConnectOn;
        bool moduleAutoconnect;
        std::vector<WPARAM> codes;  // what OK sends afterwards
    } rows[] = {
        {"AutoConnect left, the module's on", false, true, {CONFIG_MODIFY_PROFILE}},
        {"AutoConnect turned on, the module's on", true, true, {CONFIG_MODIFY_PROFILE}},
        {"AutoConnect turned on, the module's off", true, false, {CONFIG_AUTOCONNECT_ON, CONFIG_MODIFY_PROFILE}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        main.actions.clear();
        // Resets the fake's copies so that nothing carries over from the previous row.
        main.profile = CurrentProfile{};
        main.autoconnect = false;
        CDialconfigurationDlg dlg(&main);
        Supply(dlg);
        ui::test::RunModal(dlg, [&](CDialog& d) {
            // The user types an APN and chooses another authentication; then the module's
            // profile is read.
            ui::test::KeyClick(Item(d, 1293), Qt::Key_A, Qt::ControlModifier);
            ui::test::TypeText(Item(d, 1293), "typed.example");
            static_cast<CComboBox&>(Item(d, 1274)).SetCurSel(1);
            if (row.userTurnsAutoConnectOn)
                ui::test::Click(Item(d, 1271));
            main.profile = {"module.example", "anna", "Pa55word", 3, 0};
            main.autoconnect = row.moduleAutoconnect;
            ObserverData read;
            read.Kind = OBSERVER_PROFILE_READ;
            EXPECT_TRUE(dlg.Update(read));
            EXPECT_EQ(Item(d, 1293).GetWindowTextString(), "typed.example");
            EXPECT_EQ(Item(d, 1294).GetWindowTextString(), "anna");
            EXPECT_EQ(Item(d, 1295).GetWindowTextString(), "Pa55word");
            // PDP type takes the module's 3, while authentication keeps the user's choice of 1.
            EXPECT_EQ(static_cast<CComboBox&>(Item(d, 1272)).GetCurSel(), 3);
            EXPECT_EQ(static_cast<CComboBox&>(Item(d, 1274)).GetCurSel(), 1);
            EXPECT_EQ(d.IsDlgButtonChecked(1271), row.userTurnsAutoConnectOn || row.moduleAutoconnect
                                                      ? BST_CHECKED : BST_UNCHECKED);
            ui::test::Click(Item(d, IDOK));
        });
        EXPECT_EQ(main.Codes(), row.codes);
        ASSERT_FALSE(main.actions.empty());
        const DialConfiguration& sent = main.actions.back().profile;
        EXPECT_STREQ(sent.ApnName, "typed.example");
        EXPECT_STREQ(sent.Username, "anna");
        EXPECT_STREQ(sent.Password, "Pa55word");
        EXPECT_EQ(sent.PdpType, 3);
        EXPECT_EQ(sent.AuthPref, 1);
    }
}

// Only the profile's read holds a press back: the automatic connection goes only as the
// user changed it, whatever its read.
TEST_F(ConfigurationDialog, UntilTheModulesProfileIsReadNothingIsSentAndWhatWasTypedStays)
{
    // Expected outcome per row: a profile still pending gives the "reading" box and a failed
    // profile read gives the "failed" box, whatever the AutoConnect read state. A profile that has
    // been read lets the press send. Each of the 8 rows is pressed with OK and with Apply, so
    // there are 16 runs.
    main.ready = true;
    constexpr auto P = SettingsRead::Pending, R = SettingsRead::Read, F = SettingsRead::Failed;
    const char* const reading =
        "The module's settings are still being read: nothing was saved. Please try again in a moment.";
    const char* const failed = "The module's settings could not be read, so nothing was saved over them. They are "
                               "being read again: please try once more in a moment.";
    const struct {
        SettingsRead profile;
        SettingsRead autoconnect;
        const char* box;  // null: sent
    } rows[] = {{P, R, reading}, {P, P, reading}, {P, F, reading}, {F, R, failed}, {F, P, failed},
                {R, R, nullptr}, {R, P, nullptr}, {R, F, nullptr}};
    for (const auto& row : rows) {
        for (const int button : {IDOK, 1112}) {
            SCOPED_TRACE(testing::Message() << "profile " << static_cast<int>(row.profile) << ", autoconnect "
                                            << static_cast<int>(row.autoconnect) << ", button " << button);
            main.actions.clear();
            main.readsAgain = 0;
            main.profileRead = row.profile;
            main.autoconnectRead = row.autoconnect;
            boxes.Clear();
            CDialconfigurationDlg dlg(&main);
            Supply(dlg);
            ui::test::RunModal(dlg, [&](CDialog& d) {
                ui::test::KeyClick(Item(d, 1293), Qt::Key_A, Qt::ControlModifier);
                ui::test::TypeText(Item(d, 1293), "typed.example");
                ui::test::Click(Item(d, 1271));  // AutoConnect on
                ui::test::Click(Item(d, button));
                EXPECT_EQ(Item(d, 1293).GetWindowTextString(), "typed.example");
                EXPECT_EQ(d.IsDlgButtonChecked(1271), BST_CHECKED);
                // Apply is disabled afterwards only when Apply itself sent successfully; a refused
                // press or OK leaves it enabled.
                EXPECT_EQ(Enabled(d, 1112), row.box != nullptr || button == IDOK);
            });
            if (row.box == nullptr) {
                EXPECT_EQ(main.Codes(), (std::vector<WPARAM>{CONFIG_AUTOCONNECT_ON, CONFIG_MODIFY_PROFILE}));
                EXPECT_TRUE(dlg.AutoConnect);
                EXPECT_EQ(boxes.Count(), 0u);
            } else {
                // A refused press sends nothing, not even the AutoConnect change, but keeps the
                // typed APN and the check.
                EXPECT_TRUE(main.actions.empty());
                EXPECT_FALSE(dlg.AutoConnect);
                ASSERT_EQ(boxes.Count(), 1u);
                EXPECT_EQ(boxes.Boxes()[0].text, row.box);
                EXPECT_EQ(boxes.Boxes()[0].caption, "Configuration");
            }
            // The main window is asked to read the profile again (it does when the read
            // failed or has been pending too long), so that a later press can save.
            EXPECT_EQ(main.readsAgain, row.box != nullptr ? 1 : 0);
        }
    }
}

// What the main window did not send (CONFIG_NOT_SENT) is not taken as sent: Apply stays
// enabled, and an automatic-connection change is sent again by the next press.
TEST_F(ConfigurationDialog, WhatTheMainWindowDidNotSendIsSentAgainByTheNextPress)
{
    // The fake answers both codes with CONFIG_NOT_SENT, so the first Apply stays enabled and the
    // member stays false. After the results are set to 0, the next Apply sends both codes again
    // and takes effect.
    main.ready = true;
    main.autoconnectResult = CONFIG_NOT_SENT;
    main.profileResult = CONFIG_NOT_SENT;
    CDialconfigurationDlg dlg(&main);
    Supply(dlg);
    ui::test::RunModal(dlg, [&](CDialog& d) {
        ui::test::Click(Item(d, 1271));  // AutoConnect on
        ui::test::Click(Item(d, 1112));
        EXPECT_TRUE(Enabled(d, 1112));
        EXPECT_FALSE(dlg.AutoConnect);
        main.autoconnectResult = 0;
        main.profileResult = 0;
        ui::test::Click(Item(d, 1112));
        EXPECT_FALSE(Enabled(d, 1112));
        EXPECT_TRUE(dlg.AutoConnect);
    });
    EXPECT_EQ(main.Codes(), (std::vector<WPARAM>{CONFIG_AUTOCONNECT_ON, CONFIG_MODIFY_PROFILE, CONFIG_AUTOCONNECT_ON,
                                                 CONFIG_MODIFY_PROFILE}));
    EXPECT_EQ(boxes.Count(), 0u);
}

// On the profile-read notice, the dialog takes the profile only when profileRead is Read, and the
// automatic connection only when autoconnectRead is Read. A pending or failed read leaves the
// values that Supply set.
TEST_F(ConfigurationDialog, ASettingIsTakenOnlyOnceItHasBeenRead)
{
    main.ready = true;
    const struct {
        SettingsRead profile;
        SettingsRead autoconnect;
    } rows[] = {{SettingsRead::Read, SettingsRead::Pending},
                {SettingsRead::Pending, SettingsRead::Read},
                {SettingsRead::Failed, SettingsRead::Read}};
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "profile " << static_cast<int>(row.profile) << ", autoconnect "
                                        << static_cast<int>(row.autoconnect));
        main.profile = CurrentProfile{};
        main.autoconnect = false;
        main.profileRead = row.profile;
        main.autoconnectRead = row.autoconnect;
        CDialconfigurationDlg dlg(&main);
        Supply(dlg);
        ui::test::RunModal(dlg, [&](CDialog& d) {
            // The window's copy changes; the notice says one of the two was read.
            main.profile = {"module.example", "anna", "Pa55word", 3, 0};
            main.autoconnect = true;
            ObserverData read;
            read.Kind = OBSERVER_PROFILE_READ;
            EXPECT_TRUE(dlg.Update(read));
            const bool profileTaken = row.profile == SettingsRead::Read;
            // When the profile is not taken, the controls keep Supply's "internet.example", "user"
            // and PDP 0.
            EXPECT_EQ(Item(d, 1293).GetWindowTextString(), profileTaken ? "module.example" : "internet.example");
            EXPECT_EQ(Item(d, 1294).GetWindowTextString(), profileTaken ? "anna" : "user");
            EXPECT_EQ(static_cast<CComboBox&>(Item(d, 1272)).GetCurSel(), profileTaken ? 3 : 0);
            EXPECT_EQ(d.IsDlgButtonChecked(1271),
                      row.autoconnect == SettingsRead::Read ? BST_CHECKED : BST_UNCHECKED);
            EXPECT_EQ(dlg.AutoConnect, row.autoconnect == SettingsRead::Read);
        });
    }
}

// Given texts exactly at the limits (258 and 127) are shown and sent whole. The extra typed
// character is dropped because the password edit is already full.
TEST_F(ConfigurationDialog, EditsAreBoundedByTheirRecordFields)
{
    main.ready = true;
    CDialconfigurationDlg dlg(&main);
    Supply(dlg);
    dlg.ApnName = std::string(258, 'a');
    dlg.Password = std::string(127, 'p');
    ui::test::RunModal(dlg, [&](CDialog& d) {
        EXPECT_EQ(static_cast<CEdit&>(Item(d, 1293)).GetLimitText(), 258u);
        EXPECT_EQ(static_cast<CEdit&>(Item(d, 1294)).GetLimitText(), 127u);
        EXPECT_EQ(static_cast<CEdit&>(Item(d, 1295)).GetLimitText(), 127u);
        ui::test::TypeText(Item(d, 1295), "x");  // one more than the field takes
        EXPECT_EQ(d.GetDlgItem(1295)->GetWindowTextString(), std::string(127, 'p'));
        ui::test::Click(Item(d, IDOK));
    });
    ASSERT_EQ(main.actions.size(), 1u);
    EXPECT_EQ(std::string(main.actions[0].profile.ApnName), std::string(258, 'a'));
    EXPECT_EQ(std::string(main.actions[0].profile.Password), std::string(127, 'p'));
}

// For both module states, the test saves a screenshot and then checks each control's area against
// its candidates. The first candidate is what the control should look like, and the others are
// near variants it must not match. AutoConnect is checked in both shots and enabled only with a
// module. Debug Open shows unchecked.
TEST_F(ConfigurationDialog, Looks)
{
    using look::Candidate;
    // The lambda captures the string-literal pointer, and each literal lives for the whole
    // program.
    const auto select = [](const char* item) {
        // Builds the candidate image on a copy by adding the item to that copy's list and
        // selecting it.
        return Candidate{item, [item](CDialog& copy, int id) {
                             auto& list = static_cast<CComboBox&>(*copy.GetDlgItem(id));
                             list.SetCurSel(list.AddString(item));
                         }};
    };
    // The label names the state, for example "checked, disabled", so a failure report tells which
    // look matched.
    const auto check = [](bool on, bool enabled) {
        return Candidate{std::string(on ? "checked" : "unchecked") + (enabled ? "" : ", disabled"),
                         [on, enabled](CDialog& copy, int id) {
                             copy.CheckDlgButton(id, on ? BST_CHECKED : BST_UNCHECKED);
                             copy.GetDlgItem(id)->EnableWindow(enabled);
                         }};
    };
    const auto enable = [](bool on) {
        return Candidate{on ? "enabled" : "disabled",
                         [on](CDialog& copy, int id) { copy.GetDlgItem(id)->EnableWindow(on); }};
    };
    for (const bool ready : {true, false}) {
        SCOPED_TRACE(ready ? "ready" : "no module");
        main.ready = ready;
        CDialconfigurationDlg dlg(&main);
        Supply(dlg);
        dlg.AutoConnect = true;
        ui::test::RunModal(dlg, [&](CDialog& d) {
            // The focus is on Cancel when the shot is taken, the same for both module states.
            d.GetDlgItem(IDCANCEL)->SetFocus();
            const QImage shot = apptest::SaveShot(d, ready ? "configuration-dialog.png"
                                                           : "configuration-dialog-no-module.png");
            const struct {
                int id;
                std::vector<Candidate> shown;  // what it shows first, then what it does not
            } rows[] = {
                {1293, {look::Text("internet.example"), look::Text("internet"), look::Text("")}},
                {1294, {look::Text("user"), look::Text("users"), look::Text("")}},
                {1295, {look::Text("secret"), look::Text("secre"), look::Text("")}},  // masked alike
                {1272, {select("PDP-IP(IPv4)"), select("PDP-PPP"), select("")}},
                {1274, {select("CHAP"), select("PAP"), select("NONE")}},
                {1273, {select("3GPP"), select("3GPP2")}},  // disabled by its template
                {1271, {check(true, ready), check(false, ready), check(true, !ready)}},
                {1276, {check(false, ready), check(true, ready), check(false, !ready)}},
                {1112, {enable(ready), enable(!ready)}},
                {IDOK, {enable(ready), enable(!ready)}},
            };
            for (const auto& row : rows) {
                std::string report;
                // Expects the control's area in the shot to match the first candidate rather than
                // any later one. On failure, report carries the details.
                EXPECT_TRUE(look::Shows(shot, {0, 0}, 219, row.id, row.shown, &report)) << report;
            }
        });
    }
}

}  // namespace
