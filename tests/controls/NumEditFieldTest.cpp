// The decimal number field as the user types into it: the characters it takes and refuses
// (with a beep), and the canonical text it shows when the focus comes and goes.
#include "controls/NumEdit.h"
#include "platform/ui/testing/UiTesting.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Template id of the test form; kOther is a second edit that only takes the focus away from the
// number field.
constexpr int kNumDialog = 9103;
constexpr int kNumber = 10, kOther = 11;

class Form : public CDialog {
public:
    Form() : CDialog(kNumDialog) {}
    CNumEdit number;
    int focusNotes = 0;  // the field's focus notifications that reached the dialog
    void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, kNumber, number); }
    // Both the set-focus and kill-focus notifications land here, so any one that reaches the
    // dialog raises focusNotes.
    void OnNumberFocus() { ++focusNotes; }
    // Empty overrides keep Enter and Escape from closing the form during a test.
    void OnOK() override {}
    void OnCancel() override {}

protected:
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(Form, CDialog)
    ON_EN_SETFOCUS(kNumber, &Form::OnNumberFocus)
    ON_EN_KILLFOCUS(kNumber, &Form::OnNumberFocus)
END_MESSAGE_MAP()

class NumEditFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        constexpr DWORD v = WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL;
        ui::RegisterDialogTemplate({kNumDialog, "Number", WS_POPUP, "MS Shell Dlg", 8, 200, 60, true,
                                    {{"EDIT", kNumber, "", v, 10, 10, 120, 20}, {"EDIT", kOther, "", v, 10, 35, 120, 20}}});
        ASSERT_TRUE(form.Create(kNumDialog));
        form.ShowWindow(SW_SHOW);
        ui::test::Activate(form);
    }
    void TearDown() override {
        form.DestroyWindow();
        ui::UnregisterDialogTemplate(kNumDialog);
    }
    // Moving the focus to the other field makes the number field run its leaving behaviour.
    void FocusOther() { form.GetDlgItem(kOther)->SetFocus(); }
    Form form;
};

TEST_F(NumEditFieldTest, TypedCharactersThatKeepTheNumberWellFormedAreTakenAndOthersBeep) {
    struct Case {
        int precision;
        bool allowNegative;
        const char* text;
        int caret;
        int key;          // Qt key typed
        const char* after;
    };
    // The caret is where the key is typed: inserting 3 at caret 2 of "1.25" would give "1.325",
    // three fraction digits with precision 2, so it is refused.
    const Case cases[] = {
        {2, true, "", 0, Qt::Key_7, "7"},
        {2, true, "", 0, Qt::Key_Period, "."},      // an empty field takes a point
        {2, true, "12", 0, Qt::Key_Period, "12"},   // not at the very beginning
        {2, true, "12", 1, Qt::Key_Period, "1.2"},
        {2, true, "1.2", 3, Qt::Key_Period, "1.2"},  // one point only
        {2, true, "1.25", 4, Qt::Key_3, "1.25"},     // a third fraction digit
        {2, true, "1.25", 2, Qt::Key_3, "1.25"},
        {2, true, "1.25", 0, Qt::Key_9, "91.25"},   // integer digits are unlimited
        {2, true, "1.25", 4, Qt::Key_Backspace, "1.2"},
        {2, true, "12", 0, Qt::Key_Minus, "-12"},
        {2, true, "12", 1, Qt::Key_Minus, "12"},
        {2, false, "", 0, Qt::Key_Minus, ""},
        {0, true, "12", 2, Qt::Key_Period, "12"},
        {2, true, "12", 2, Qt::Key_A, "12"},
        {2, true, "12", 2, Qt::Key_Comma, "12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "' at " + std::to_string(c.caret) + ", key " + std::to_string(c.key));
        // SetNumber first resets the precision and sign rule for each case.
        form.number.SetNumber(0, c.precision, c.allowNegative);
        form.number.SetFocus();
        form.number.SetWindowText(c.text);
        form.number.SetSel(c.caret, c.caret);
        // Created just before the key, so it counts only the keystroke's beeps.
        ui::test::BeepCounter beeps;
        ui::test::KeyClick(form.number, c.key);
        EXPECT_EQ(form.number.GetWindowTextString(), c.after);
        // A key is refused when the text is unchanged and the key is not Backspace; a refusal must
        // beep exactly once and an accepted key not at all.
        const bool refused = std::string(c.text) == c.after && c.key != Qt::Key_Backspace;
        EXPECT_EQ(beeps.Count(), refused ? 1 : 0);
    }
}

TEST_F(NumEditFieldTest, TheFocusShowsTheCanonicalTextAndLeavingReadsTheLeadingNumber) {
    struct Case {
        int precision;
        const char* typed;
        double value;
        const char* shown;
    };
    // Leaving reads the leading number and shows it at the set precision: "abc" and "" give 0, and
    // with precision 0 the value 2.6 is shown as "3" while GetValue keeps 2.6.
    const Case cases[] = {
        {2, "abc", 0.0, "0.00"},
        {2, "3.14159", 3.14159, "3.14"},
        {2, "-12.5", -12.5, "-12.50"},
        {0, "2.6", 2.6, "3"},
        {3, "", 0.0, "0.000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        form.number.SetNumber(1.0, c.precision, true);
        form.number.SetFocus();
        form.number.SetWindowText(c.typed);
        // Leaving the field is what puts the canonical text in the window.
        FocusOther();
        EXPECT_EQ(form.number.GetWindowTextString(), c.shown);
        EXPECT_DOUBLE_EQ(form.number.GetValue(), c.value);
        EXPECT_EQ(form.number.GetText(), c.shown);
    }

    // ShowNumber formats and focuses; SetNumber leaves the window text alone.
    form.number.ShowNumber(7.125, 1, true);
    EXPECT_EQ(CWnd::GetFocus(), &form.number);
    EXPECT_EQ(form.number.GetWindowTextString(), "7.1");
    FocusOther();
    // Without the focus, SetNumber changes only what GetText reports; the window text follows when
    // the focus returns.
    form.number.SetNumber(9.5, 2, true);
    EXPECT_EQ(form.number.GetWindowTextString(), "7.1");
    EXPECT_EQ(form.number.GetText(), "9.50");
    form.number.SetFocus();
    EXPECT_EQ(form.number.GetWindowTextString(), "9.50");
    // With the focus held, SetValue rewrites the window text at once at the current precision of
    // 2.
    form.number.SetValue(0.5);
    EXPECT_EQ(form.number.GetWindowTextString(), "0.50");

    // The field keeps its focus notifications to itself.
    EXPECT_EQ(form.focusNotes, 0);
}

}  // namespace
