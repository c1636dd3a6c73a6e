// The standard controls' Windows behaviours: lists without a selection and selection
// changes reported for the user only, text changes reported for the program's own too,
// edits that limit and filter, radio buttons of a group, statics' "&".
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ProgressCtrl.h"
#include "platform/ui/Static.h"
#include "platform/ui/testing/UiTesting.h"
#include "tests/support/Locales.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kControls = 9002;

class Parent : public CDialog {
public:
    Parent() : CDialog(kControls) {}
    std::vector<std::pair<int, int>> notes;  // (id, code)
    BOOL OnCommand(WPARAM w, LPARAM l) override {
        notes.emplace_back(LOWORD(w), HIWORD(w));
        return CDialog::OnCommand(w, l);
    }
    void OnOK() override {}
    void OnCancel() override {}
};

class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        constexpr DWORD v = WS_VISIBLE | WS_TABSTOP;
        ui::RegisterDialogTemplate({kControls, "Controls", DS_SETFONT | WS_POPUP | WS_CAPTION, "MS Shell Dlg", 8, 200, 200,
                                    false,
                                    {
                                        {"COMBOBOX", 10, "", CBS_DROPDOWNLIST | v, 7, 7, 100, 60},
                                        {"COMBOBOX", 11, "", CBS_DROPDOWNLIST | CBS_SORT | v, 110, 7, 80, 60},
                                        {"EDIT", 20, "", ES_AUTOHSCROLL | v, 7, 30, 100, 12},
                                        {"EDIT", 21, "", ES_AUTOHSCROLL | ES_NUMBER | ES_PASSWORD | v, 7, 45, 100, 12},
                                        {"BUTTON", 30, "One", BS_AUTORADIOBUTTON | WS_GROUP | v, 7, 60, 50, 10},
                                        {"BUTTON", 31, "Two", BS_AUTORADIOBUTTON | v, 7, 72, 50, 10},
                                        {"BUTTON", 32, "Other", BS_AUTORADIOBUTTON | WS_GROUP | v, 7, 84, 50, 10},
                                        {"BUTTON", 40, "Auto", BS_AUTOCHECKBOX | v, 70, 60, 50, 10},
                                        {"BUTTON", 41, "Manual", BS_CHECKBOX | v, 70, 72, 50, 10},
                                        {"STATIC", 50, "&Save && go", SS_LEFT | WS_VISIBLE, 7, 100, 80, 8},
                                        {"STATIC", 51, "&Save && go", SS_LEFT | SS_NOPREFIX | WS_VISIBLE, 7, 110, 80, 8},
                                        {"static", 52, "&Save && go", SS_LEFT | WS_VISIBLE, 110, 100, 80, 8},
                                        {"msctls_progress32", 60, "", WS_VISIBLE, 7, 125, 100, 10},
                                    }});
        {
            // Made in Turkish, where the C library's toupper('i') is 'i': a class named in lower
            // case is the same class.
            test::ThreadLocale turkish(test::kTurkish);
            ASSERT_TRUE(parent.Create(kControls));
        }
        parent.ShowWindow(SW_SHOW);
        ui::test::Activate(parent);
        parent.notes.clear();
    }
    void TearDown() override {
        parent.DestroyWindow();
        ui::UnregisterDialogTemplate(kControls);
    }
    // The notifications other than focus changes.
    std::vector<std::pair<int, int>> Changes() const {
        std::vector<std::pair<int, int>> out;
        for (auto note : parent.notes)
            if (note.second != CBN_KILLFOCUS && note.second != CBN_SETFOCUS && note.second != EN_KILLFOCUS &&
                note.second != EN_SETFOCUS)
                out.push_back(note);
        return out;
    }
    template <class T>
    T& Item(int id) {
        return *static_cast<T*>(parent.GetDlgItem(id));
    }
    Parent parent;
};

TEST_F(ControlsTest, AListHasNoSelectionUntilOneIsMadeAndReportsOnlyTheUsersChoices) {
    auto& list = Item<CComboBox>(10);
    EXPECT_EQ(list.AddString("alpha"), 0);
    EXPECT_EQ(list.AddString("beta"), 1);
    EXPECT_EQ(list.InsertString(1, "gamma"), 1);
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetCurSel(), -1);
    EXPECT_EQ(list.GetWindowTextString(), "");
    EXPECT_EQ(list.SetCurSel(2), 2);
    EXPECT_EQ(list.SetCurSel(7), CB_ERR);
    EXPECT_EQ(list.GetCurSel(), -1);
    EXPECT_EQ(list.SetCurSel(1), 1);
    EXPECT_TRUE(parent.notes.empty());  // the program's own changes are not reported

    list.SetFocus();
    ui::test::KeyClick(list, Qt::Key_Down);
    EXPECT_EQ(list.GetCurSel(), 2);
    EXPECT_EQ(Changes(), (std::vector<std::pair<int, int>>{{10, CBN_SELCHANGE}, {10, CBN_SELENDOK}}));

    std::string text;
    list.GetLBText(0, text);
    EXPECT_EQ(text, "alpha");
    EXPECT_EQ(list.FindStringExact(-1, "BETA"), 2);
    EXPECT_EQ(list.DeleteString(2), 2);  // the selected one
    EXPECT_EQ(list.GetCurSel(), -1);
    list.ResetContent();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetCurSel(), -1);

    auto& sorted = Item<CComboBox>(11);
    for (const char* s : {"PAP", "CHAP", "NONE"}) sorted.AddString(s);
    std::vector<std::string> items(3);
    for (int i = 0; i < 3; ++i) sorted.GetLBText(i, items[static_cast<std::size_t>(i)]);
    EXPECT_EQ(items, (std::vector<std::string>{"CHAP", "NONE", "PAP"}));
}

TEST_F(ControlsTest, AnEditReportsEveryChangeOfItsTextTheProgramsToo) {
    auto& edit = Item<CEdit>(20);
    edit.SetWindowText("apn");
    EXPECT_EQ(parent.notes, (std::vector<std::pair<int, int>>{{20, EN_CHANGE}}));
    parent.notes.clear();
    edit.SetFocus();
    EXPECT_EQ(parent.notes.back(), (std::pair<int, int>{20, EN_SETFOCUS}));
    parent.notes.clear();
    edit.SetSel(-1, -1);
    edit.SetSel(3, 3);
    ui::test::TypeText(edit, "xy");
    EXPECT_EQ(edit.GetWindowTextString(), "apnxy");
    EXPECT_EQ(Changes(), (std::vector<std::pair<int, int>>{{20, EN_CHANGE}, {20, EN_CHANGE}}));
    int start = 0, end = 0;
    edit.GetSel(start, end);
    EXPECT_EQ(start, 5);
    EXPECT_EQ(end, 5);
    edit.SetLimitText(6);
    ui::test::TypeText(edit, "123");
    EXPECT_EQ(edit.GetWindowTextString(), "apnxy1");
}

// Given a text longer than it is wide, an edit shows the text's start with the caret before
// it, whatever it showed before: empty, the end of a text typed into it, or a selection.
TEST_F(ControlsTest, AnEditShowsATextItIsGivenFromItsStart) {
    const std::string given = "first." + std::string(150, 'm') + ".last";
    const struct {
        const char* name;
        void (*before)(CEdit&);
    } cases[] = {
        {"fresh", [](CEdit&) {}},
        {"typed into up to its end, with the focus",
         [](CEdit& e) {
             e.SetFocus();
             ui::test::TypeText(e, std::string(80, 'w'));
         }},
        {"its text selected",
         [](CEdit& e) {
             e.SetWindowText(std::string(80, 's'));
             e.SetSel(40, -1);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CEdit edit;
        ASSERT_TRUE(edit.Create(ES_AUTOHSCROLL | WS_VISIBLE | WS_TABSTOP, CRect(10, 140, 110, 160), &parent, 70));
        c.before(edit);
        edit.SetWindowText(given);
        auto* shown = qobject_cast<QLineEdit*>(edit.GetWidget());
        ASSERT_GT(shown->fontMetrics().horizontalAdvance(shown->text()), 4 * shown->width());
        // A limit set afterwards, as a dialog bounds what may be typed, changes nothing.
        for (const char* step : {"given", "limited"}) {
            SCOPED_TRACE(step);
            int start = -1, end = -1;
            edit.GetSel(start, end);
            EXPECT_EQ(start, 0);
            EXPECT_EQ(end, 0);
            shown->grab();  // laid out and painted, scrolled to the caret
            EXPECT_LT(shown->inputMethodQuery(Qt::ImCursorRectangle).toRect().left(), shown->width() / 4);
            edit.SetLimitText(static_cast<UINT>(given.size()) + 10);
        }
        // As a typed text's would: the view follows the caret.
        shown->end(false);
        shown->grab();
        EXPECT_GT(shown->inputMethodQuery(Qt::ImCursorRectangle).toRect().left(), shown->width() / 2);
        edit.DestroyWindow();
    }
}

// A new limit leaves the caret and the selection where they were, either way round; a
// text longer than the limit is cut, and they with it.
TEST_F(ControlsTest, AnEditsLimitLeavesItsCaretAndSelection) {
    auto& edit = Item<CEdit>(20);
    auto* shown = qobject_cast<QLineEdit*>(edit.GetWidget());
    const struct {
        int anchor, caret;  // the selection's fixed end and the caret's (the same: no selection)
        UINT limit;
        int anchorAfter, caretAfter;
    } cases[] = {
        {0, 0, 40, 0, 0},   {4, 4, 40, 4, 4},   {2, 7, 40, 2, 7},
        {7, 2, 40, 7, 2},   {0, 10, 0, 0, 10},  {3, 9, 6, 3, 6},
        {9, 3, 6, 6, 3},    {8, 8, 5, 5, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.anchor << ".." << c.caret << " limit " << c.limit);
        edit.SetLimitText(0);
        edit.SetWindowText("0123456789");
        shown->setSelection(c.anchor, c.caret - c.anchor);
        parent.notes.clear();
        edit.SetLimitText(c.limit);
        EXPECT_EQ(shown->cursorPosition(), c.caretAfter);
        const int anchorAfter = !shown->hasSelectedText()           ? shown->cursorPosition()
                                : shown->selectionStart() == c.caretAfter ? shown->selectionEnd()
                                                                          : shown->selectionStart();
        EXPECT_EQ(anchorAfter, c.anchorAfter);
        if (c.limit == 0 || c.limit >= 10) {
            EXPECT_TRUE(Changes().empty());  // the text is as it was
        }
    }
}

TEST_F(ControlsTest, ANumberEditRefusesOtherCharactersWithABeepAndMasksItsText) {
    ui::test::BeepCounter beeps;
    auto& digits = Item<CEdit>(21);
    digits.SetFocus();
    ui::test::TypeText(digits, "1a2-");
    EXPECT_EQ(digits.GetWindowTextString(), "12");
    EXPECT_EQ(beeps.Count(), 2);
    auto* shown = qobject_cast<QLineEdit*>(digits.GetWidget());
    EXPECT_EQ(shown->displayText().size(), 2);
    EXPECT_NE(shown->displayText(), QStringLiteral("12"));
}

// A digit of another script, typed on its keyboard, pasted or composed by an input method,
// is the ASCII digit of its value; a letter of another script is refused as any letter is.
TEST_F(ControlsTest, ANumberEditTakesTheDigitsOfEveryScriptAsAsciiDigits) {
    auto& digits = Item<CEdit>(21);
    auto* shown = qobject_cast<QLineEdit*>(digits.GetWidget());
    const struct {
        const char* how;
        const char* text;
        const char* taken;
        int beeps;
    } rows[] = {
        {"typed", "\u06F1\u06F2\u06F3\u06F4", "1234", 0},         // Persian
        {"typed", "\u0660\u0669", "09", 0},                         // Arabic-Indic
        {"typed", "\u096A\u0968", "42", 0},                         // Devanagari
        {"typed", "7\u0627\u06F8", "78", 1},                        // an Arabic letter between
        {"typed", "\U0001E951\U0001E952\U0001E953", "123", 0},    // Adlam, beyond the first plane
        {"typed", "\U00011137\U0001D7D7", "19", 0},                // Chakma, mathematical bold
        {"typed", "1\u00B2\u2460\u00BD\u2163", "1", 4},            // superscript, circled, half, Roman: no digits
        {"pasted", "\u06F1\u06F2\u06F3\u06F4\u06F5", "12345", 0},
        {"pasted", "\U0001E954\U0001E955", "45", 0},
        {"composed", "\uFF11\uFF12\uFF13\uFF14", "1234", 0},      // full-width, from an input method
        {"composed", "\U0001E959", "9", 0},
    };
    digits.SetFocus();
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.how) + " " + row.text);
        digits.SetWindowText("");
        ui::test::BeepCounter beeps;
        if (std::string(row.how) == "typed") {
            ui::test::TypeText(digits, row.text);
        } else if (std::string(row.how) == "pasted") {
            QGuiApplication::clipboard()->setText(QString::fromUtf8(row.text));
            ui::test::KeyClick(digits, Qt::Key_V, Qt::ControlModifier);
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(QString::fromUtf8(row.text));
            QCoreApplication::sendEvent(shown, &commit);
        }
        EXPECT_EQ(digits.GetWindowTextString(), row.taken);
        EXPECT_EQ(beeps.Count(), row.beeps);
    }
    // A pair of UTF-16 units taken as one digit leaves the caret after it.
    digits.SetWindowText("19");
    shown->setCursorPosition(1);
    QGuiApplication::clipboard()->setText(QString::fromUtf8("\U0001E954\U0001E955"));
    ui::test::KeyClick(digits, Qt::Key_V, Qt::ControlModifier);
    ui::test::TypeText(digits, "7");
    EXPECT_EQ(digits.GetWindowTextString(), "14579");
}

// A filter over WM_CHAR, the way a numeric edit control of the program filters: what it
// does not pass on with the default processing never reaches the edit.
class Filtered : public CEdit {
public:
    void OnChar(UINT ch, UINT repeat, UINT flags) {
        if (ch == 'x') return;
        CEdit::OnChar(ch, repeat, flags);
    }

protected:
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Filtered, CEdit)
    ON_WM_CHAR()
END_MESSAGE_MAP()

TEST_F(ControlsTest, ACharacterHandlerDecidesWhatTheEditReceives) {
    Filtered edit;
    ASSERT_TRUE(edit.SubclassDlgItem(20, &parent));
    edit.SetFocus();
    ui::test::TypeText(edit, "axbx");
    EXPECT_EQ(edit.GetWindowTextString(), "ab");
    edit.UnsubclassWindow();
}

TEST_F(ControlsTest, AutomaticRadioButtonsCheckOneOfTheirGroupAndMayAllBeUnchecked) {
    auto& one = Item<CButton>(30);
    auto& two = Item<CButton>(31);
    auto& other = Item<CButton>(32);
    EXPECT_EQ(one.GetCheck() + two.GetCheck() + other.GetCheck(), 0);
    other.SetCheck(BST_CHECKED);
    ui::test::Click(one);
    EXPECT_EQ(one.GetCheck(), BST_CHECKED);
    ui::test::Click(two);
    EXPECT_EQ(one.GetCheck(), BST_UNCHECKED);
    EXPECT_EQ(two.GetCheck(), BST_CHECKED);
    ui::test::Click(two);  // clicking the checked one keeps it checked
    EXPECT_EQ(two.GetCheck(), BST_CHECKED);
    EXPECT_EQ(other.GetCheck(), BST_CHECKED);  // another group
    two.SetCheck(BST_UNCHECKED);
    EXPECT_EQ(one.GetCheck() + two.GetCheck(), 0);
    EXPECT_EQ(Changes(), (std::vector<std::pair<int, int>>{{30, BN_CLICKED}, {31, BN_CLICKED}, {31, BN_CLICKED}}));
}

TEST_F(ControlsTest, AnAutomaticCheckBoxTogglesItselfAndAPlainOneLeavesItToTheProgram) {
    auto& automatic = Item<CButton>(40);
    auto& manual = Item<CButton>(41);
    ui::test::Click(automatic);
    ui::test::Click(manual);
    EXPECT_EQ(automatic.GetCheck(), BST_CHECKED);
    EXPECT_EQ(manual.GetCheck(), BST_UNCHECKED);
    EXPECT_EQ(Changes(), (std::vector<std::pair<int, int>>{{40, BN_CLICKED}, {41, BN_CLICKED}}));
    EXPECT_EQ(parent.IsDlgButtonChecked(40), BST_CHECKED);
}

TEST_F(ControlsTest, AStaticShowsItsMnemonicsAsWindowsDoesUnlessToldNotTo) {
    auto* plain = qobject_cast<QLabel*>(parent.GetDlgItem(50)->GetWidget());
    auto* raw = qobject_cast<QLabel*>(parent.GetDlgItem(51)->GetWidget());
    EXPECT_EQ(plain->text(), QStringLiteral("Save & go"));
    EXPECT_EQ(raw->text(), QStringLiteral("&Save && go"));
    EXPECT_EQ(parent.GetDlgItem(50)->GetWindowTextString(), "&Save && go");
    // Its class named in lower case.
    auto* lower = qobject_cast<QLabel*>(parent.GetDlgItem(52)->GetWidget());
    ASSERT_NE(lower, nullptr);
    EXPECT_EQ(lower->text(), QStringLiteral("Save & go"));
}

TEST_F(ControlsTest, AProgressBarKeepsARangeAPositionAndAStep) {
    auto& bar = Item<CProgressCtrl>(60);
    int lower = -1, upper = -1;
    bar.GetRange(lower, upper);
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, 100);
    EXPECT_EQ(bar.SetPos(40), 0);
    EXPECT_EQ(bar.OffsetPos(5), 40);
    EXPECT_EQ(bar.GetPos(), 45);
    bar.SetRange32(10, 10);
    bar.GetRange(lower, upper);
    EXPECT_EQ(lower, 10);
    EXPECT_EQ(upper, 10);
    bar.SetRange32(0, 20);
    bar.SetPos(15);
    EXPECT_EQ(bar.SetStep(10), 10);
    EXPECT_EQ(bar.StepIt(), 15);
    EXPECT_EQ(bar.GetPos(), 5);  // past the end it starts again
}

}  // namespace
