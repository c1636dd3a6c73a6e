// CEdit: a one-line edit (QLineEdit). ES_PASSWORD masks the text, ES_NUMBER refuses
// typed characters other than digits (with a beep), ES_READONLY. EN_CHANGE reaches the
// parent for every change of the text, the program's own (SetWindowText) included;
// EN_SETFOCUS and EN_KILLFOCUS when the focus comes and goes. SetWindowText shows the new
// text from its start, the caret before its first character.
#pragma once

#include "platform/ui/Wnd.h"

class CEdit : public CWnd {
public:
    using CWnd::Create;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // The most characters the edit takes (0: the largest number it can hold). The text, the
    // caret and the selection stay as they are, unless the text is longer: then it is cut.
    void SetLimitText(UINT max);
    void LimitText(int max = 0) { SetLimitText(static_cast<UINT>(max)); }
    UINT GetLimitText() const;
    // Selection, in characters; start == end is the caret.
    void GetSel(int& start, int& end) const;
    DWORD GetSel() const;
    void SetSel(int start, int end, BOOL noScroll = FALSE);
    void ReplaceSel(LPCSTR text, BOOL canUndo = FALSE);
    BOOL SetReadOnly(BOOL readOnly = TRUE);
    void Clear();
    void Copy();
    void Cut();
    void Paste();
};
