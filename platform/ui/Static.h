// CStatic: text ("&" marks a mnemonic and "&&" stands for "&" unless the style has
// SS_NOPREFIX), etched lines (SS_ETCHEDHORZ), icons (SS_ICON) and plain pictures.
// Statics without SS_NOTIFY let mouse input through to their parent, as in Windows.
#pragma once

#include "platform/ui/Wnd.h"

class CStatic : public CWnd {
public:
    using CWnd::Create;
    BOOL Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF);
    HICON SetIcon(HICON icon);
    HICON GetIcon() const;
};
