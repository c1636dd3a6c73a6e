// CToolTipCtrl: tips for tools (a window, or a rectangle of a window, by id). When the
// mouse rests over a tool of an active tooltip control, its text shows (Qt's tooltip);
// a tool whose text is LPSTR_TEXTCALLBACK asks the tool's window with TTN_GETDISPINFO
// (through WM_NOTIFY) each time. "&" marks are taken out unless the control has
// TTS_NOPREFIX. Qt keeps track of the mouse itself, so relaying messages changes nothing;
// the per-control delays are kept but Qt's global ones apply.
#pragma once

#include "platform/ui/HeaderCtrl.h"
#include "platform/ui/Wnd.h"

struct TOOLINFOA {
    UINT cbSize;
    UINT uFlags;
    HWND hwnd;
    UINT_PTR uId;
    RECT rect;
    HINSTANCE hinst;
    LPSTR lpszText;
    LPARAM lParam;
};
using TOOLINFO = TOOLINFOA;
using LPTOOLINFO = TOOLINFOA*;

struct NMTTDISPINFOA {
    NMHDR hdr;
    LPSTR lpszText;
    char szText[80];
    HINSTANCE hinst;
    UINT uFlags;
    LPARAM lParam;
};
using NMTTDISPINFO = NMTTDISPINFOA;
using LPNMTTDISPINFO = NMTTDISPINFOA*;

inline constexpr UINT TTF_IDISHWND = 0x1;
inline constexpr UINT TTF_CENTERTIP = 0x2;
inline constexpr UINT TTF_SUBCLASS = 0x10;
inline constexpr UINT TTF_TRACK = 0x20;
inline constexpr UINT TTF_ABSOLUTE = 0x80;
inline constexpr UINT TTF_TRANSPARENT = 0x100;

inline constexpr DWORD TTDT_AUTOMATIC = 0;
inline constexpr DWORD TTDT_RESHOW = 1;
inline constexpr DWORD TTDT_AUTOPOP = 2;
inline constexpr DWORD TTDT_INITIAL = 3;

inline constexpr UINT TTM_ACTIVATE = WM_USER + 1;
inline constexpr UINT TTM_SETDELAYTIME = WM_USER + 3;
inline constexpr UINT TTM_ADDTOOLA = WM_USER + 4;
inline constexpr UINT TTM_DELTOOLA = WM_USER + 5;
inline constexpr UINT TTM_NEWTOOLRECTA = WM_USER + 6;
inline constexpr UINT TTM_RELAYEVENT = WM_USER + 7;
inline constexpr UINT TTM_GETTOOLINFOA = WM_USER + 8;
inline constexpr UINT TTM_SETTOOLINFOA = WM_USER + 9;
inline constexpr UINT TTM_GETTEXTA = WM_USER + 11;
inline constexpr UINT TTM_UPDATETIPTEXTA = WM_USER + 12;
inline constexpr UINT TTM_GETTOOLCOUNT = WM_USER + 13;
inline constexpr UINT TTM_GETDELAYTIME = WM_USER + 21;
inline constexpr UINT TTM_SETMAXTIPWIDTH = WM_USER + 24;
inline constexpr UINT TTM_GETMAXTIPWIDTH = WM_USER + 25;
inline constexpr UINT TTM_POP = WM_USER + 28;
inline constexpr UINT TTM_UPDATE = WM_USER + 29;
inline constexpr UINT TTM_ADDTOOL = TTM_ADDTOOLA;
inline constexpr UINT TTM_DELTOOL = TTM_DELTOOLA;
inline constexpr UINT TTM_NEWTOOLRECT = TTM_NEWTOOLRECTA;
inline constexpr UINT TTM_GETTOOLINFO = TTM_GETTOOLINFOA;
inline constexpr UINT TTM_UPDATETIPTEXT = TTM_UPDATETIPTEXTA;

inline constexpr UINT TTN_FIRST = static_cast<UINT>(-520);
inline constexpr UINT TTN_GETDISPINFOA = TTN_FIRST - 0;
inline constexpr UINT TTN_SHOW = TTN_FIRST - 1;
inline constexpr UINT TTN_POP = TTN_FIRST - 2;
inline constexpr UINT TTN_GETDISPINFO = TTN_GETDISPINFOA;
inline constexpr UINT TTN_NEEDTEXT = TTN_GETDISPINFOA;

class CToolInfo : public TOOLINFOA {
public:
    CToolInfo() : TOOLINFOA{sizeof(TOOLINFOA), 0, nullptr, 0, {0, 0, 0, 0}, nullptr, szText, 0} {}
    char szText[256] = {};
};

class CToolTipCtrl : public CWnd {
public:
    using CWnd::Create;
    BOOL Create(CWnd* parent, DWORD style = 0);

    void Activate(BOOL activate);
    // A tool for a rectangle of `wnd` (id `id`), or, without a rectangle, for the whole
    // window (TTF_IDISHWND). The text is copied; LPSTR_TEXTCALLBACK asks for it each time.
    BOOL AddTool(CWnd* wnd, LPCSTR text = LPSTR_TEXTCALLBACK, LPCRECT rect = nullptr, UINT_PTR id = 0);
    BOOL AddTool(CWnd* wnd, UINT textResource, LPCRECT rect = nullptr, UINT_PTR id = 0);
    void DelTool(CWnd* wnd, UINT_PTR id = 0);
    void UpdateTipText(LPCSTR text, CWnd* wnd, UINT_PTR id = 0);
    void SetToolRect(CWnd* wnd, UINT_PTR id, LPCRECT rect);
    BOOL GetToolInfo(CToolInfo& info, CWnd* wnd, UINT_PTR id = 0) const;
    int GetToolCount() const;
    void SetDelayTime(UINT delay);
    void SetDelayTime(DWORD which, int milliseconds);
    int GetDelayTime(DWORD which) const;
    int SetMaxTipWidth(int width);
    void RelayEvent(LPMSG msg);
    void Update();
    void Pop();
};
