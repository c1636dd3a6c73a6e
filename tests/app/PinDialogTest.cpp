// The PIN dialog: its layouts by action and by PIN status, what the main window's
// observer records change, the request texts of Submit, and the values it refuses.
#include <cstring>
#include <string>
#include <vector>

#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QCoreApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include "FakeMainWindow.h"
#include "app/UnlockPinDlg.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "tests/app/WindowLook.h"

namespace {

using apptest::FakeMainWindow;

// Submit sends this request after every action, refused ones included, so each Submit test expects
// it last.
constexpr const char* kStatusRequest = "QMI_DMS_UIM_GET_PIN_STATUS_REQ\n{}";
constexpr int kDisable = 1306;
constexpr int kEnable = 1307;

// A record of the device-state kind. In these tests 2 enables the controls that follow the state,
// 0 disables them and 1 changes nothing.
ObserverData DeviceState(int32_t value)
{
    ObserverData data;
    data.Kind = OBSERVER_DEVICE_STATE;
    data.Value = value;
    return data;
}


// A record carrying a PIN1 status that narrows the action list; the status table test traces each
// value.
ObserverData PinActions(int32_t status)
{
    ObserverData data;
    data.Kind = OBSERVER_PIN_ACTIONS;
    data.Value = status;
    return data;
}

// The dialog is created as a child of the fake main window, which records requests and answers
// `ready` and `pin1Status`. `sleeps` records the dialog's sleeps instead of waiting.
class PinDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dlg.Create(220, &main));
        // As the main window does right after creating it.
        dlg.Update(DeviceState(0));
    }
    void TearDown() override { dlg.DestroyWindow(); }

    // `main.ready` is set as well as the state, because showing the window consults the main
    // window's flag too.
    void Ready()
    {
        main.ready = true;
        dlg.Update(DeviceState(2));
        dlg.ShowWindow(SW_SHOW);
    }
    CWnd& Item(int id) { return *dlg.GetDlgItem(id); }
    std::string Text(int id) { return Item(id).GetWindowTextString(); }
    bool Shown(int id) { return !Item(id).GetWidget()->isHidden(); }
    bool Enabled(int id) { return Item(id).IsWindowEnabled() != FALSE; }
    CComboBox& List(int id) { return static_cast<CComboBox&>(Item(id)); }
    std::vector<std::string> Items(int id)
    {
        std::vector<std::string> items;
        for (int i = 0; i < List(id).GetCount(); ++i) {
            std::string text;
            List(id).GetLBText(i, text);
            items.push_back(text);
        }
        return items;
    }
    std::string Selected(int id)
    {
        std::string text;
        // A negative current selection means nothing is selected, for example after status 5
        // empties the list, and it yields an empty text.
        if (List(id).GetCurSel() >= 0)
            List(id).GetLBText(List(id).GetCurSel(), text);
        return text;
    }
    // The user's choice of an item, as the list reports it.
    void Choose(int id, const std::string& item) { ASSERT_TRUE(ui::test::ChooseItem(Item(id), item)) << item; }
    std::vector<std::string> BoxTexts() const
    {
        std::vector<std::string> texts;
        for (const ui::MessageBoxRequest& box : boxes.Boxes())
            texts.push_back(box.text);
        return texts;
    }
    // After a refusal: the control it names has the focus, and an edit's whole text is
    // selected, so that what is typed next replaces it.
    void ExpectFocusedWhole(int id)
    {
        EXPECT_EQ(CWnd::GetFocus(), &Item(id)) << id;
        // Non-edit controls, the radio buttons, get only the focus check.
        if (auto* edit = qobject_cast<QLineEdit*>(Item(id).GetWidget())) {
            EXPECT_EQ(edit->selectedText(), edit->text()) << id;
        }
    }
    // A ready module whose PIN1 is blocked, the unblock action's two values (the PUK and the
    // new PIN) shown, and the dialog active.
    void ReadyToUnblock()
    {
        Ready();
        // The record gives 0 verify retries and 10 unblock retries, and status 4 leaves Unblock
        // PIN as the only action, with its PUK and new-PIN rows.
        dlg.Update(MakePinStatusRecord("Pin Blocked", 0, 10));
        dlg.Update(PinActions(4));
        ui::test::Activate(dlg);
    }
    void Type(int id, const std::string& text)
    {
        ui::test::TypeText(Item(id), text);
        // Asserting the text right away makes a keystroke the edit dropped fail at once, not later
        // at Submit.
        ASSERT_EQ(Text(id), text);
    }

    FakeMainWindow main;
    CUnlockPinDlg dlg{&main};
    ui::test::MessageBoxRecorder boxes;
    apptest::SleepRecorder sleeps;
};

// The order of the unrestricted action list, with Set PIN Protection first and selected on
// opening.
const std::vector<std::string> kAllActions = {"Set PIN Protection", "Verify PIN", "Unblock PIN", "Change PIN"};

TEST_F(PinDialog, OpensOnPin1AndProtectionWithItsControlsFollowingTheDeviceState)
{
    EXPECT_EQ(Items(1272), (std::vector<std::string>{"PIN1", "PIN2"}));
    EXPECT_EQ(Selected(1272), "PIN1");
    EXPECT_EQ(Items(1298), kAllActions);
    EXPECT_EQ(Selected(1298), "Set PIN Protection");
    EXPECT_EQ(Text(1274), "PIN:");
    EXPECT_FALSE(Shown(1299));
    EXPECT_FALSE(Shown(1297));
    EXPECT_EQ(Text(kDisable), "Disable");
    EXPECT_EQ(Text(kEnable), "Enable");
    EXPECT_EQ(dlg.IsDlgButtonChecked(kDisable), BST_UNCHECKED);
    EXPECT_EQ(dlg.IsDlgButtonChecked(kEnable), BST_UNCHECKED);

    // These controls follow the device state. The radio buttons stay disabled even at state 2
    // because no status record has yet checked one.
    const std::vector<int> followers = {1218, 1220, 1221, 1219, 1222, 1223, 1298, 1272, 1296, 1112};
    for (int id : followers)
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_FALSE(Enabled(kDisable));
    EXPECT_FALSE(Enabled(kEnable));
    EXPECT_TRUE(Enabled(1297));  // never touched by the device state

    dlg.Update(DeviceState(2));
    for (int id : followers)
        EXPECT_TRUE(Enabled(id)) << id;
    EXPECT_FALSE(Enabled(kDisable));
    dlg.Update(DeviceState(1));  // no such state: nothing changes
    for (int id : followers)
        EXPECT_TRUE(Enabled(id)) << id;
    ObserverData unknown;
    unknown.Kind = 7;
    // A record of an unknown kind is still reported as handled and changes nothing.
    EXPECT_TRUE(dlg.Update(unknown));
    EXPECT_TRUE(Enabled(1112));
}

TEST_F(PinDialog, EachActionHasItsLayout)
{
    const struct {
        const char* action;
        bool radios;
        bool secondRow;
        const char* first;
        bool emptied;
    } rows[] = {
        {"Verify PIN", false, false, "PIN:", true},
        {"Unblock PIN", false, true, "PUK:", true},
        {"Change PIN", false, true, "Old PIN:", true},
        {"Set PIN Protection", true, false, "PIN:", false},
    };
    Ready();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.action);
        // Filling both edits before each choice shows which actions empty them: all except Set PIN
        // Protection.
        dlg.SetDlgItemText(1296, "1111");
        dlg.SetDlgItemText(1297, "2222");
        Choose(1298, row.action);
        EXPECT_EQ(Shown(kDisable), row.radios);
        EXPECT_EQ(Shown(kEnable), row.radios);
        EXPECT_EQ(Shown(1299), row.secondRow);
        EXPECT_EQ(Shown(1297), row.secondRow);
        EXPECT_EQ(Text(1274), row.first);
        if (row.secondRow) {
            EXPECT_EQ(Text(1299), "New PIN:");
        }
        EXPECT_EQ(Text(1296), row.emptied ? "" : "1111");
        EXPECT_EQ(Text(1297), row.emptied ? "" : "2222");
    }
}

TEST_F(PinDialog, ThePin1StatusRestrictsTheActionsAndSetsTheirLayout)
{
    const struct {
        int32_t status;
        std::vector<std::string> actions;
        const char* first;
        bool secondRow;
        bool radios;
    } rows[] = {
        {4, {"Unblock PIN"}, "PUK:", true, false},
        {6, kAllActions, "PIN:", false, true},  // the layout follows the selected action
        {1, {"Verify PIN"}, "PIN:", false, false},
        {2, {"Set PIN Protection", "Change PIN"}, "PIN:", false, true},
        {3, {"Set PIN Protection"}, "PIN:", false, true},
        {0, kAllActions, "PIN:", false, true},
        {5, {}, "PIN:", false, false},  // permanently blocked: nothing is left to do
        {3, {"Set PIN Protection"}, "PIN:", false, true},
    };
    // The rows run in order on one dialog, each starting from the last. Status 3 after 5 shows
    // that the list refills after being emptied.
    Ready();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.status);
        dlg.Update(PinActions(row.status));
        EXPECT_EQ(Items(1298), row.actions);
        EXPECT_EQ(Selected(1298), row.actions.empty() ? "" : row.actions.front());
        EXPECT_EQ(Text(1274), row.first);
        EXPECT_EQ(Shown(1297), row.secondRow);
        EXPECT_EQ(Shown(kEnable), row.radios);
        for (int id : {1298, 1296, 1112})
            EXPECT_EQ(Enabled(id), !row.actions.empty()) << id;
    }
    dlg.SetDlgItemText(1296, "1234");
    // A new status empties the value already typed.
    dlg.Update(PinActions(4));
    EXPECT_EQ(Text(1296), "");
}

// The record's status text picks the radio button: the state opposite the current one is checked
// and enabled, and the other is unchecked and disabled. For example, "Pin Disabled" checks Enable.
TEST_F(PinDialog, ThePinStatusRecordSetsTheRadioButtonsAndThePin1Lines)
{
    const struct {
        const char* name;
        int checked;
        int other;
    } rows[] = {
        {"Pin Disabled", kEnable, kDisable},
        {"Pin Enabled, Verified", kDisable, kEnable},
        {"Pin Enabled, Not Verified", kDisable, kEnable},
        {"pin disabled", kDisable, kEnable},  // the test is for "Disabled" as written
    };
    Ready();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        dlg.Update(MakePinStatusRecord(row.name, 3, 10));
        EXPECT_EQ(dlg.IsDlgButtonChecked(row.checked), BST_CHECKED);
        EXPECT_TRUE(Enabled(row.checked));
        EXPECT_EQ(dlg.IsDlgButtonChecked(row.other), BST_UNCHECKED);
        EXPECT_FALSE(Enabled(row.other));
        EXPECT_EQ(Text(1218), std::string("Status: ") + row.name);
        EXPECT_EQ(Text(1220), "Verify Retries Left: 3");
        EXPECT_EQ(Text(1221), "Unblock Retries Left: 10");
    }
    // A text that fills its field without a terminator is read up to the field's end.
    ObserverData full = MakePinStatusRecord("", 0, 2);
    std::memset(full.Text, 'A', sizeof full.Text);
    dlg.Update(full);
    // 64 is the size of the record's text field, so this expectation follows that size.
    EXPECT_EQ(Text(1218), "Status: " + std::string(64, 'A'));
    EXPECT_EQ(Text(1221), "Unblock Retries Left: 2");
}

// The protection setting follows the checked radio: Disable gives 0 and Enable gives 1. Each
// Submit records exactly one sleep of 500, then both edits are emptied.
TEST_F(PinDialog, SubmitSendsTheActionsTextThenThePinStatusAndEmptiesTheValues)
{
    const struct {
        const char* action;
        const char* pin;
        const char* status;  // the PIN status record that sets the radio buttons
        const char* first;
        const char* second;
        const char* request;
    } rows[] = {
        {"Set PIN Protection", "PIN1", "Pin Enabled, Verified", "1234", "",
         "QMI_DMS_UIM_SET_PIN_PROTECTION_REQ\n{\n  PinId 1\n ProtectionSetting 0\n  PinValue 1234\n}"},
        {"Set PIN Protection", "PIN2", "Pin Disabled", "0000", "",
         "QMI_DMS_UIM_SET_PIN_PROTECTION_REQ\n{\n  PinId 2\n ProtectionSetting 1\n  PinValue 0000\n}"},
        {"Verify PIN", "PIN1", "Pin Enabled, Not Verified", "9713", "",
         "QMI_DMS_UIM_VERIFY_PIN_REQ\n{\n  PinId 1\n  PinValue 9713\n}"},
        {"Verify PIN", "PIN2", "Pin Enabled, Not Verified", "4321", "",
         "QMI_DMS_UIM_VERIFY_PIN_REQ\n{\n  PinId 2\n  PinValue 4321\n}"},
        {"Unblock PIN", "PIN1", "Pin Blocked", "12345678", "4321",
         "QMI_DMS_UIM_UNBLOCK_PIN_REQ\n{\n  PinId 1\n  PukValue 12345678\n  NewPinValue 4321\n}"},
        {"Change PIN", "PIN2", "Pin Enabled, Verified", "1111", "2222",
         "QMI_DMS_UIM_CHANGE_PIN_REQ\n{\n  PinId 2\n OldPinValue 1111\n  NewPinValue 2222\n}"},
    };
    Ready();
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.action) + " " + row.pin);
        main.requests.clear();
        sleeps.sleeps.clear();
        dlg.Update(MakePinStatusRecord(row.status, 3, 10));
        Choose(1298, row.action);
        Choose(1272, row.pin);
        Type(1296, row.first);
        if (*row.second)
            Type(1297, row.second);
        ui::test::Click(Item(1112));
        EXPECT_EQ(main.requests, (std::vector<std::string>{row.request, kStatusRequest}));
        EXPECT_EQ(sleeps.sleeps, std::vector<DWORD>{500});
        EXPECT_EQ(Text(1296), "");
        EXPECT_EQ(Text(1297), "");
    }
    EXPECT_EQ(boxes.Count(), 0u);
}

TEST_F(PinDialog, SubmitNeverSendsAValueTheUserDidNotGiveButStillAsksForThePinStatus)
{
    const struct {
        const char* action;
        const char* status;  // empty: no status record, so no radio button checked
        const char* first;
        const char* second;
        const char* box;
        int focus;  // the control the box names: it has the focus afterwards, an edit's text selected
    } rows[] = {
        {"Verify PIN", "Pin Enabled, Not Verified", "", "", "Please enter the PIN.", 1296},
        {"Set PIN Protection", "", "1234", "", "Please choose Disable or Enable.", kDisable},
        {"Set PIN Protection", "Pin Disabled", "", "", "Please enter the PIN.", 1296},
        {"Unblock PIN", "Pin Blocked", "", "", "Please enter the PUK.", 1296},
        {"Unblock PIN", "Pin Blocked", "12345678", "", "Please enter the new PIN.", 1297},
        {"Change PIN", "Pin Enabled, Verified", "", "2222", "Please enter the old PIN.", 1296},
        {"Verify PIN", "Pin Enabled, Not Verified", "12 34", "", "The PIN may contain digits only.", 1296},
        {"Change PIN", "Pin Enabled, Verified", "1111", "22}2", "The new PIN may contain digits only.", 1297},
        {"Unblock PIN", "Pin Blocked", "1234567a", "2468", "The PUK may contain digits only.", 1296},
    };
    // Each row sends only the status request and one box, and the first value stays as typed. The
    // second row unchecks both radios, so protection has no choice to send.
    Ready();
    ui::test::Activate(dlg);
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.action) + " '" + row.first + "' '" + row.second + "'");
        main.requests.clear();
        sleeps.sleeps.clear();
        boxes.Clear();
        if (*row.status)
            dlg.Update(MakePinStatusRecord(row.status, 3, 10));
        else
            for (int id : {kDisable, kEnable})
                dlg.CheckDlgButton(id, BST_UNCHECKED);
        Choose(1298, row.action);
        // Set as a paste would: the edits refuse only typed non-digits.
        dlg.SetDlgItemText(1296, row.first);
        dlg.SetDlgItemText(1297, row.second);
        // The focus on Submit when it is pressed, as after the user's click.
        Item(1112).SetFocus();
        ui::test::Click(Item(1112));
        EXPECT_EQ(main.requests, std::vector<std::string>{kStatusRequest});
        ASSERT_EQ(boxes.Count(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, row.box);
        EXPECT_EQ(Text(1296), row.first);  // kept for the user to complete
        ExpectFocusedWhole(row.focus);
    }
}

// A PIN is taken at 4 and 8 digits and refused at 3 and 9; a PUK only at 8. The tried value is a
// prefix of "135792468", for example "1357" for length 4; the action's other value is a right one.
TEST_F(PinDialog, APinHas4To8DigitsAndAPuk8OrNothingIsSent)
{
    // Each value of each action, pasted at the bounds of its length, the action's other
    // value a right one.
    using Lengths = std::vector<std::pair<std::size_t, bool>>;  // and whether it is taken
    const Lengths pin = {{3, false}, {4, true}, {8, true}, {9, false}};
    const Lengths puk = {{7, false}, {8, true}, {9, false}};
    struct Field {
        int id;
        const char* refusal;
        Lengths lengths;
    };
    const struct {
        const char* action;
        const char* status;   // the PIN status record that sets the radio buttons
        const char* request;  // %1: the first value, %2: the second
        const char* right[2];
        std::vector<Field> fields;
    } actions[] = {
        {"Verify PIN", "Pin Enabled, Not Verified", "QMI_DMS_UIM_VERIFY_PIN_REQ\n{\n  PinId 1\n  PinValue %1\n}",
         {"", ""}, {{1296, "The PIN must have 4 to 8 digits.", pin}}},
        {"Set PIN Protection", "Pin Enabled, Verified",
         "QMI_DMS_UIM_SET_PIN_PROTECTION_REQ\n{\n  PinId 1\n ProtectionSetting 0\n  PinValue %1\n}", {"", ""},
         {{1296, "The PIN must have 4 to 8 digits.", pin}}},
        {"Change PIN", "Pin Enabled, Verified",
         "QMI_DMS_UIM_CHANGE_PIN_REQ\n{\n  PinId 1\n OldPinValue %1\n  NewPinValue %2\n}", {"2468", "8642"},
         {{1296, "The old PIN must have 4 to 8 digits.", pin}, {1297, "The new PIN must have 4 to 8 digits.", pin}}},
        {"Unblock PIN", "Pin Blocked",
         "QMI_DMS_UIM_UNBLOCK_PIN_REQ\n{\n  PinId 1\n  PukValue %1\n  NewPinValue %2\n}", {"87654321", "2468"},
         {{1296, "The PUK must have 8 digits.", puk}, {1297, "The new PIN must have 4 to 8 digits.", pin}}},
    };
    const auto paste = [&](int id, const std::string& text) {
        Item(id).SetFocus();
        QGuiApplication::clipboard()->setText(QString::fromStdString(text));
        ui::test::KeyClick(Item(id), Qt::Key_V, Qt::ControlModifier);
    };
    Ready();
    ui::test::Activate(dlg);
    for (const auto& action : actions) {
        for (const Field& field : action.fields) {
            for (const auto& [length, taken] : field.lengths) {
                std::string values[2] = {action.right[0], action.right[1]};
                // The field under test is the second edit only for 1297; otherwise the first value
                // is the one varied.
                std::string& tried = values[field.id == 1297 ? 1 : 0];
                tried = std::string("135792468").substr(0, length);
                SCOPED_TRACE(std::string(action.action) + " " + std::to_string(field.id) + " " + tried);
                dlg.Update(MakePinStatusRecord(action.status, 3, 10));
                Choose(1298, action.action);
                dlg.SetDlgItemText(1296, "");
                dlg.SetDlgItemText(1297, "");
                main.requests.clear();
                boxes.Clear();
                for (int i : {0, 1})
                    if (!values[i].empty())
                        paste(i == 0 ? 1296 : 1297, values[i]);
                ui::test::Click(Item(1112));
                if (taken) {
                    std::string request = action.request;
                    // The template's "%1" becomes the first value, and "%2", present only for
                    // two-value actions, becomes the second.
                    request.replace(request.find("%1"), 2, values[0]);
                    if (const std::size_t at = request.find("%2"); at != std::string::npos)
                        request.replace(at, 2, values[1]);
                    EXPECT_EQ(main.requests, (std::vector<std::string>{request, kStatusRequest}));
                    EXPECT_EQ(boxes.Count(), 0u);
                } else {
                    EXPECT_EQ(main.requests, std::vector<std::string>{kStatusRequest});
                    ExpectFocusedWhole(field.id);
                    ASSERT_GE(boxes.Count(), 1u);
                    // The refusal comes first: at Submit, or at once for a paste too long to take.
                    EXPECT_EQ(boxes.Boxes()[0].text, field.refusal);
                    EXPECT_EQ(boxes.Boxes()[0].caption, "Verify/Unblock Pin");
                    EXPECT_EQ(boxes.Boxes()[0].type & MB_ICONMASK, UINT(MB_ICONWARNING));
                }
            }
        }
    }
}

// With stored status 1, showing or hiding reapplies it as PinActions would, emptying the value and
// leaving the PIN layout. With status 0 the typed text survives, and with `ready` false the list,
// PIN list and edit end up disabled.
TEST_F(PinDialog, ShowingOrHidingAppliesTheStoredPin1StatusAndTheReadyFlag)
{
    Ready();
    main.pin1Status = 1;
    dlg.SetDlgItemText(1296, "1234");
    dlg.ShowWindow(SW_HIDE);
    EXPECT_EQ(Text(1296), "");
    dlg.SetDlgItemText(1296, "1234");
    dlg.ShowWindow(SW_SHOW);
    EXPECT_EQ(Text(1296), "");
    EXPECT_EQ(Text(1274), "PIN:");
    EXPECT_FALSE(Shown(kEnable));

    main.pin1Status = 0;
    dlg.ShowWindow(SW_HIDE);
    dlg.SetDlgItemText(1296, "1234");
    main.ready = false;
    dlg.ShowWindow(SW_SHOW);
    EXPECT_EQ(Text(1296), "1234");
    for (int id : {1298, 1272, 1296})
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_TRUE(Enabled(1112));  // the show handler leaves Submit to the device state
}

TEST_F(PinDialog, EnterNeverSubmitsAndEscapeOrTheCloseBoxHides)
{
    Ready();
    dlg.Update(MakePinStatusRecord("Pin Enabled, Not Verified", 3, 10));
    Choose(1298, "Verify PIN");
    ui::test::Activate(dlg);
    Item(1296).SetFocus();
    Type(1296, "1234");
    ui::test::KeyClick(Item(1296), Qt::Key_Return);
    ui::test::KeyClick(Item(1296), Qt::Key_Enter);
    EXPECT_TRUE(main.requests.empty());
    EXPECT_TRUE(dlg.IsWindowVisible());
    // Escape hides the dialog without destroying it, as the close event does after it; neither
    // Enter key submits.
    ui::test::KeyClick(Item(1296), Qt::Key_Escape);
    EXPECT_FALSE(dlg.IsWindowVisible());
    EXPECT_NE(dlg.m_hWnd, nullptr);
    dlg.ShowWindow(SW_SHOW);
    QCloseEvent close;
    QCoreApplication::sendEvent(dlg.GetWidget(), &close);
    EXPECT_FALSE(dlg.IsWindowVisible());
    EXPECT_TRUE(main.requests.empty());
}

TEST_F(PinDialog, AValueTakesAtMostEightDigitsAndALongerPasteIsRefusedWhole)
{
    ReadyToUnblock();
    Item(1296).SetFocus();
    Type(1296, "12345678");
    // A ninth digit is not taken, and says nothing: the next keys go on where it would
    // have gone.
    ui::test::TypeText(Item(1296), "9");
    EXPECT_EQ(Text(1296), "12345678");
    EXPECT_EQ(boxes.Count(), 0u);
    // Home and four Rights put the caret after "1234". The "0" typed at full length is dropped,
    // Backspace removes the "4", and the retyped "4" restores the same eight digits.
    ui::test::KeyClick(Item(1296), Qt::Key_Home);
    for (int i = 0; i < 4; ++i)
        ui::test::KeyClick(Item(1296), Qt::Key_Right);
    ui::test::TypeText(Item(1296), "0");
    ui::test::KeyClick(Item(1296), Qt::Key_Backspace);
    ui::test::TypeText(Item(1296), "4");
    EXPECT_EQ(Text(1296), "12345678");
    EXPECT_EQ(boxes.Count(), 0u);

    Item(1297).SetFocus();
    Type(1297, "24");
    // Twelve digits are refused whole with one box, and the later "68" is taken, giving "2468".
    // That box is the only one in the whole test.
    QGuiApplication::clipboard()->setText("246813579135");
    ui::test::KeyClick(Item(1297), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Text(1297), "24");  // not cut to eight digits: refused whole
    QGuiApplication::clipboard()->setText("68");
    ui::test::KeyClick(Item(1297), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Text(1297), "2468");

    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"The new PIN must have 4 to 8 digits."});
    ui::test::Click(Item(1112));
    EXPECT_EQ(main.requests,
              (std::vector<std::string>{
                  "QMI_DMS_UIM_UNBLOCK_PIN_REQ\n{\n  PinId 1\n  PukValue 12345678\n  NewPinValue 2468\n}",
                  kStatusRequest}));
}

// In the first row, "56" replacing the "5" at [4, 5) would make nine digits, so it is refused. In
// the last, "99" replacing "23" in "1234" makes "1994", four digits, which is taken silently.
TEST_F(PinDialog, APasteIsRefusedWithItsBoxWhateverItReplaces)
{
    ReadyToUnblock();
    const struct {
        int id;
        const char* before;
        int start, end;  // the selection the paste replaces
        const char* pasted;
        const char* after;
        const char* box;  // null: taken
    } rows[] = {
        // Nine digits, one more than the text had: not a typed digit.
        {1296, "12345678", 4, 5, "56", "12345678", "The PUK must have 8 digits."},
        {1297, "12345678", 0, 8, "123456789", "12345678", "The new PIN must have 4 to 8 digits."},
        {1296, "12345678", 8, 8, "9", "12345678", "The PUK must have 8 digits."},
        {1297, "1234", 1, 3, "99", "1994", nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.id << " " << row.before << " [" << row.start << ", " << row.end
                                        << ") " << row.pasted);
        boxes.Clear();
        Item(row.id).SetFocus();
        dlg.SetDlgItemText(row.id, "");
        Type(row.id, row.before);
        auto& edit = static_cast<CEdit&>(Item(row.id));
        edit.SetSel(row.start, row.end);
        QGuiApplication::clipboard()->setText(row.pasted);
        ui::test::KeyClick(edit, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(Text(row.id), row.after);
        EXPECT_EQ(BoxTexts(), row.box != nullptr ? std::vector<std::string>{row.box} : std::vector<std::string>{});
    }
    // Typed over a selection, a digit replaces it; typed at the caret past eight, it is
    // dropped without a word.
    Item(1296).SetFocus();
    dlg.SetDlgItemText(1296, "");
    Type(1296, "12345678");
    // The selection covers the "3", so the typed "0" replaces it; the "9" then falls at the caret
    // with eight digits already there and is dropped.
    static_cast<CEdit&>(Item(1296)).SetSel(2, 3);
    ui::test::TypeText(Item(1296), "0");
    ui::test::TypeText(Item(1296), "9");
    EXPECT_EQ(Text(1296), "12045678");
    EXPECT_TRUE(BoxTexts().empty());
}

// Typed on an Arabic, a Persian or an Adlam keyboard, or pasted, a PIN's digits are the
// module's ASCII digits: counted as digits (an Adlam digit is one, though two UTF-16 units), a
// ninth typed one dropped without a word, and sent as ASCII.
TEST_F(PinDialog, DigitsOfAnotherScriptAreTakenAndSentAsAsciiDigits)
{
    ReadyToUnblock();
    Item(1296).SetFocus();
    ui::test::TypeText(Item(1296), "\u0661\u0662\u0663\u0664");                      // Arabic-Indic
    ui::test::TypeText(Item(1296), "\U0001E955\U0001E956\U0001E957\U0001E958");  // Adlam
    // A ninth digit, an Adlam one, is dropped like an ASCII one.
    ui::test::TypeText(Item(1296), "\U0001E959");
    EXPECT_EQ(Text(1296), "12345678");
    Item(1297).SetFocus();
    // Five Persian digits are pasted and appear as the ASCII "24680", five digits and so within a
    // PIN's range.
    QGuiApplication::clipboard()->setText(QString::fromUtf8("\u06F2\u06F4\u06F6\u06F8\u06F0"));  // Persian
    ui::test::KeyClick(Item(1297), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Text(1297), "24680");
    EXPECT_TRUE(BoxTexts().empty());
    ui::test::Click(Item(1112));
    EXPECT_EQ(main.requests,
              (std::vector<std::string>{
                  "QMI_DMS_UIM_UNBLOCK_PIN_REQ\n{\n  PinId 1\n  PukValue 12345678\n  NewPinValue 24680\n}",
                  kStatusRequest}));
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(PinDialog, TheHiddenButtonAsksTheMainWindowForItsErrorBox)
{
    EXPECT_FALSE(Shown(1215));
    // Button 1215 stays hidden, so the test sends its click message directly; the dialog asks the
    // main window for its error box with 0.
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(1215, BN_CLICKED), 0);
    EXPECT_EQ(main.commandErrors, std::vector<int>{0});
}

TEST_F(PinDialog, Looks)
{
    using look::Candidate;
    const auto select = [](const char* item) {
        // Each candidate applies its state to a copy of the dialog; `look::Shows` checks that the
        // shot matches the first candidate better than the rest.
        return Candidate{item, [item](CDialog& copy, int id) {
                             auto& list = static_cast<CComboBox&>(*copy.GetDlgItem(id));
                             list.SetCurSel(list.AddString(item));
                         }};
    };
    const auto check = [](bool on) {
        return Candidate{on ? "checked" : "unchecked",
                         [on](CDialog& copy, int id) { copy.CheckDlgButton(id, on ? BST_CHECKED : BST_UNCHECKED); }};
    };
    const auto hidden = Candidate{"hidden", [](CDialog& copy, int id) { copy.GetDlgItem(id)->ShowWindow(SW_HIDE); }};
    const auto shows = [&](const QImage& shot, int id, std::vector<Candidate> candidates) {
        std::string report;
        EXPECT_TRUE(look::Shows(shot, {0, 0}, 220, id, candidates, &report)) << report;
    };
    const auto text = [](const char* t) { return look::Text(t); };

    Ready();
    dlg.Update(MakePinStatusRecord("Pin Enabled, Verified", 3, 10));
    // The record fills only 1218, 1220 and 1221, so these three lines are set by hand to give them
    // text to compare.
    dlg.SetDlgItemText(1219, "Status: Pin Enabled, Not Verified");
    dlg.SetDlgItemText(1222, "Verify Retries Left: 3");
    dlg.SetDlgItemText(1223, "Unblock Retries Left: 10");
    // Status 2 leaves Set PIN Protection first, so the radios are shown; "Pin Enabled, Verified"
    // has checked and enabled Disable.
    dlg.Update(PinActions(2));
    dlg.GetDlgItem(1112)->SetFocus();
    const QImage protection = apptest::SaveShot(dlg, "pin-dialog.png");
    shows(protection, 1218, {text("Status: Pin Enabled, Verified"), text("Status: Pin Disabled"), text("Status:")});
    shows(protection, 1220, {text("Verify Retries Left: 3"), text("Verify Retries Left: 2")});
    shows(protection, 1221, {text("Unblock Retries Left: 10"), text("Unblock Retries Left: 1")});
    shows(protection, 1219, {text("Status: Pin Enabled, Not Verified"), text("Status: Pin Enabled, Verified")});
    shows(protection, 1298, {select("Set PIN Protection"), select("Change PIN")});
    shows(protection, 1272, {select("PIN1"), select("PIN2")});
    shows(protection, 1274, {text("PIN:"), text("PUK:")});
    shows(protection, 1306, {check(true), check(false), hidden});
    const auto offered = [](bool on) {
        return Candidate{on ? "checked, offered" : "unchecked, not offered", [on](CDialog& copy, int id) {
                             copy.CheckDlgButton(id, on ? BST_CHECKED : BST_UNCHECKED);
                             copy.GetDlgItem(id)->EnableWindow(on);
                         }};
    };
    // Enable is unchecked and disabled under this status, so that candidate comes first.
    shows(protection, 1307, {offered(false), offered(true), hidden});

    dlg.Update(PinActions(4));
    const QImage unblock = apptest::SaveShot(dlg, "pin-dialog-unblock.png");
    shows(unblock, 1298, {select("Unblock PIN"), select("Set PIN Protection")});
    shows(unblock, 1274, {text("PUK:"), text("PIN:")});
    shows(unblock, 1299, {text("New PIN:"), hidden});
    shows(unblock, 1306, {hidden, check(true)});

    // Status 5 empties and disables the action list, which is what the first candidate for 1298
    // rebuilds.
    dlg.Update(MakePinStatusRecord("Pin Permanently Blocked", 0, 0));
    dlg.Update(PinActions(5));
    const QImage blocked = apptest::SaveShot(dlg, "pin-dialog-permanently-blocked.png");
    shows(blocked, 1218, {text("Status: Pin Permanently Blocked"), text("Status: ")});
    shows(blocked, 1298, {look::Candidate{"empty and disabled", [](CDialog& copy, int id) {
                                              copy.GetDlgItem(id)->EnableWindow(FALSE);
                                          }},
                          select("Unblock PIN")});
}

}  // namespace
