// CComboBox: a drop-down list (CBS_DROPDOWNLIST; CBS_DROPDOWN adds an edit). A list
// has no selection (GetCurSel -1) until the program or the user makes one, also after
// items are added. CBN_SELCHANGE and then CBN_SELENDOK reach the parent when the user
// chooses an item, never for the program's own SetCurSel. CBS_SORT keeps the items
// sorted; without it they stay in the order they are inserted.
#pragma once

#include "platform/ui/Wnd.h"

#include <string>

class CComboBox : public CWnd {
public:
    using CWnd::Create;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    int AddString(LPCSTR text);                 // the new item's index
    int InsertString(int index, LPCSTR text);   // -1 appends; CB_ERR past the end
    int DeleteString(UINT index);               // items left, or CB_ERR
    void ResetContent();
    int GetCount() const;
    int GetCurSel() const;                      // -1 when none
    int SetCurSel(int select);                  // -1 (or out of range: CB_ERR) clears it
    int GetLBText(int index, LPSTR buffer) const;
    void GetLBText(int index, std::string& text) const;
    int GetLBTextLen(int index) const;
    int FindString(int startAfter, LPCSTR prefix) const;      // case-insensitive prefix
    int FindStringExact(int startAfter, LPCSTR text) const;   // case-insensitive
    int SelectString(int startAfter, LPCSTR prefix);
    int SetItemData(int index, DWORD_PTR data);
    DWORD_PTR GetItemData(int index) const;
    BOOL GetDroppedState() const;
    void ShowDropDown(BOOL show = TRUE);
};
