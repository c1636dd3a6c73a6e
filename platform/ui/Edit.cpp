/*
 * Each CEdit call reaches the QLineEdit behind the window by casting the window's widget, and does
 * nothing (or returns 0) when that widget is not a QLineEdit. Selections are read from and written
 * to the line edit directly, so they always match what it shows. SetLimitText saves the caret and
 * the selection before changing the limit and puts them back afterwards.
 */
#include "platform/ui/Edit.h"

#include <algorithm>

#include <QLineEdit>

namespace {
QLineEdit* EditOf(const CWnd* wnd) {
    return qobject_cast<QLineEdit*>(wnd->GetWidget());
}
// What a limit of 0, or any limit above this, becomes; it also keeps the cast to int in range.
constexpr int kLargestLimit = 0x7FFFFFFE;
}  // namespace

BOOL CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create("EDIT", "", style, rect, parent, id);
}

void CEdit::SetLimitText(UINT max) {
    QLineEdit* e = EditOf(this);
    if (!e) return;
    // Qt sets the text anew for a new limit, which moves the caret to its end and scrolls
    // there; the limit leaves the caret and the selection where they were (cut to a text the
    // limit shortened).
    const int caret = e->cursorPosition();
    // The anchor is the selection end the caret is not on. For a selection of 2..5 with the caret
    // at 2 the anchor is 5; with no selection the anchor is the caret itself.
    const int anchor = !e->hasSelectedText() ? caret
                       : caret == e->selectionStart() ? e->selectionEnd()
                                                      : e->selectionStart();
    e->setMaxLength(max == 0 || max > kLargestLimit ? kLargestLimit : static_cast<int>(max));
    const int length = static_cast<int>(e->text().size());
    // Both ends are clamped to the text the new limit may have shortened. For example, a
    // 10-character text with the anchor at 3 and the caret at 8 and a limit of 5 becomes the
    // selection 3..5, with the caret at 5.
    const int from = std::min(anchor, length), to = std::min(caret, length);
    if (from == to)
        e->setCursorPosition(to);
    else
        e->setSelection(from, to - from);
}

UINT CEdit::GetLimitText() const {
    QLineEdit* e = EditOf(this);
    return e ? static_cast<UINT>(e->maxLength()) : 0;
}

void CEdit::GetSel(int& start, int& end) const {
    start = end = 0;
    QLineEdit* e = EditOf(this);
    if (!e) return;
    if (e->hasSelectedText()) {
        start = e->selectionStart();
        end = e->selectionEnd();
    } else {
        start = end = e->cursorPosition();
    }
}

DWORD CEdit::GetSel() const {
    int start = 0, end = 0;
    GetSel(start, end);
    // Start goes in the low word and end in the high word: start 3 and end 7 give 0x00070003.
    return MAKELONG(static_cast<WORD>(start), static_cast<WORD>(end));
}

void CEdit::SetSel(int start, int end, BOOL) {
    QLineEdit* e = EditOf(this);
    if (!e) return;
    // A start of -1 drops the selection and leaves the caret where it is; the noScroll flag is not
    // used.
    if (start == -1) {
        e->deselect();
        return;
    }
    int length = static_cast<int>(e->text().size());
    // A negative end, or one past the text, means the end of the text, so SetSel(0, -1) selects
    // everything. Start is clamped into 0..length.
    if (end < 0 || end > length) end = length;
    start = std::min(std::max(start, 0), length);
    e->setSelection(start, end - start);
}

void CEdit::ReplaceSel(LPCSTR text, BOOL) {
    // The text replaces the selection, or goes in at the caret when nothing is selected; a null
    // text inserts an empty string. canUndo is not used.
    if (QLineEdit* e = EditOf(this)) e->insert(QString::fromUtf8(text ? text : ""));
}

BOOL CEdit::SetReadOnly(BOOL readOnly) {
    // Read-only is carried by the ES_READONLY style alone, and the call reports TRUE either way.
    if (readOnly)
        ModifyStyle(0, ES_READONLY);
    else
        ModifyStyle(ES_READONLY, 0);
    return TRUE;
}

void CEdit::Clear() {
    // QLineEdit::del removes the selected text, or the character after the caret when nothing is
    // selected.
    if (QLineEdit* e = EditOf(this)) e->del();
}

void CEdit::Copy() {
    if (QLineEdit* e = EditOf(this)) e->copy();
}

void CEdit::Cut() {
    if (QLineEdit* e = EditOf(this)) e->cut();
}

void CEdit::Paste() {
    if (QLineEdit* e = EditOf(this)) e->paste();
}
