// Scroll bars of a window by handle, and the flat scroll-bar calls, which here are the
// same scroll bars (their look is the style's); the metric properties set a bar's width.
#pragma once

#include "platform/ui/Wnd.h"

int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL redraw);
BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info);
BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show);

inline constexpr int WSB_PROP_CYVSCROLL = 0x1;
inline constexpr int WSB_PROP_CXHSCROLL = 0x2;
inline constexpr int WSB_PROP_CYHSCROLL = 0x4;
inline constexpr int WSB_PROP_CXVSCROLL = 0x8;
inline constexpr int WSB_PROP_CXHTHUMB = 0x10;
inline constexpr int WSB_PROP_CYVTHUMB = 0x20;

BOOL InitializeFlatSB(HWND hwnd);
LONG UninitializeFlatSB(HWND hwnd);
BOOL FlatSB_GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info);
int FlatSB_SetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info, BOOL redraw);
BOOL FlatSB_ShowScrollBar(HWND hwnd, int bar, BOOL show);
int FlatSB_GetScrollPos(HWND hwnd, int bar);
int FlatSB_SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw);
BOOL FlatSB_SetScrollProp(HWND hwnd, UINT index, INT_PTR value, BOOL redraw);
BOOL FlatSB_GetScrollProp(HWND hwnd, int index, LPINT value);
