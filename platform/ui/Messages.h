// Window messages, notification codes, command ids and key codes the program's windows
// use, with their Windows values.
#pragma once

#include "platform/ui/WinUser.h"

// ---- window messages ------------------------------------------------------------------
inline constexpr UINT WM_NULL = 0x0000;
inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_MOVE = 0x0003;
inline constexpr UINT WM_SIZE = 0x0005;
inline constexpr UINT WM_SETFOCUS = 0x0007;
inline constexpr UINT WM_KILLFOCUS = 0x0008;
inline constexpr UINT WM_ENABLE = 0x000A;
inline constexpr UINT WM_SETTEXT = 0x000C;
inline constexpr UINT WM_GETTEXT = 0x000D;
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_QUIT = 0x0012;
inline constexpr UINT WM_ERASEBKGND = 0x0014;
inline constexpr UINT WM_SHOWWINDOW = 0x0018;
inline constexpr UINT WM_CTLCOLOR = 0x0019;  // the reflected form of every WM_CTLCOLOR* message
inline constexpr UINT WM_SETTINGCHANGE = 0x001A;
inline constexpr UINT WM_SETCURSOR = 0x0020;
inline constexpr UINT WM_ICONERASEBKGND = 0x0027;
inline constexpr UINT WM_DRAWITEM = 0x002B;
inline constexpr UINT WM_SETFONT = 0x0030;
inline constexpr UINT WM_GETFONT = 0x0031;
inline constexpr UINT WM_QUERYDRAGICON = 0x0037;
inline constexpr UINT WM_NOTIFY = 0x004E;
inline constexpr UINT WM_NCDESTROY = 0x0082;
inline constexpr UINT WM_NCHITTEST = 0x0084;
inline constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;
inline constexpr UINT WM_CHAR = 0x0102;
inline constexpr UINT WM_INITDIALOG = 0x0110;
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr UINT WM_SYSCOMMAND = 0x0112;
inline constexpr UINT WM_TIMER = 0x0113;
inline constexpr UINT WM_HSCROLL = 0x0114;
inline constexpr UINT WM_VSCROLL = 0x0115;
// The seven WM_CTLCOLOR* messages are consecutive (0x132 to 0x138), in the order of the CTLCOLOR_
// kinds below; the CtlColor map entry covers them with one range because of this.
inline constexpr UINT WM_CTLCOLORMSGBOX = 0x0132;
inline constexpr UINT WM_CTLCOLOREDIT = 0x0133;
inline constexpr UINT WM_CTLCOLORLISTBOX = 0x0134;
inline constexpr UINT WM_CTLCOLORBTN = 0x0135;
inline constexpr UINT WM_CTLCOLORDLG = 0x0136;
inline constexpr UINT WM_CTLCOLORSCROLLBAR = 0x0137;
inline constexpr UINT WM_CTLCOLORSTATIC = 0x0138;
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_RBUTTONUP = 0x0205;
inline constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
inline constexpr UINT WM_MBUTTONDOWN = 0x0207;
inline constexpr UINT WM_MBUTTONUP = 0x0208;
inline constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
inline constexpr UINT WM_MOUSEWHEEL = 0x020A;
inline constexpr UINT WM_POWERBROADCAST = 0x0218;
inline constexpr UINT WM_DEVICECHANGE = 0x0219;
inline constexpr UINT WM_MOUSEHOVER = 0x02A1;
inline constexpr UINT WM_MOUSELEAVE = 0x02A3;
// WM_USER and up are for a window class's own messages, WM_APP and up for the application's;
// WM_APP + 1 is 0x8001.
inline constexpr UINT WM_USER = 0x0400;
inline constexpr UINT WM_APP = 0x8000;
// Reflected messages (a parent hands a control's notification back to the control) are
// WM_REFLECT_BASE + the message.
inline constexpr UINT WM_REFLECT_BASE = 0xBC00;

// WM_CTLCOLOR* kinds, as OnCtlColor receives them.
inline constexpr UINT CTLCOLOR_MSGBOX = 0;
// A kind is its message minus WM_CTLCOLORMSGBOX: WM_CTLCOLORBTN is 0x135, and 0x135 − 0x132 = 3 =
// CTLCOLOR_BTN.
inline constexpr UINT CTLCOLOR_EDIT = 1;
inline constexpr UINT CTLCOLOR_LISTBOX = 2;
inline constexpr UINT CTLCOLOR_BTN = 3;
inline constexpr UINT CTLCOLOR_DLG = 4;
inline constexpr UINT CTLCOLOR_SCROLLBAR = 5;
inline constexpr UINT CTLCOLOR_STATIC = 6;

// ---- control notifications (WM_COMMAND high word, WM_NOTIFY code) ------------------------
inline constexpr UINT BN_CLICKED = 0;
inline constexpr UINT BN_DOUBLECLICKED = 5;
inline constexpr UINT BN_SETFOCUS = 6;
inline constexpr UINT BN_KILLFOCUS = 7;
// BN_CLICKED and STN_CLICKED are both 0, the same code as a plain menu or accelerator command, so
// one entry with code 0 serves all three.
inline constexpr UINT STN_CLICKED = 0;
// A WM_COMMAND wParam holds the code in its high word and the control id in its low word:
// EN_CHANGE from control 1277 (0x04FD) arrives as 0x030004FD.
inline constexpr UINT EN_SETFOCUS = 0x0100;
inline constexpr UINT EN_KILLFOCUS = 0x0200;
inline constexpr UINT EN_CHANGE = 0x0300;
inline constexpr UINT EN_UPDATE = 0x0400;
inline constexpr UINT EN_MAXTEXT = 0x0501;
// Combo box codes are small numbers that other kinds of control can also send, so a map entry
// pairs a code with a control id.
inline constexpr UINT CBN_SELCHANGE = 1;
inline constexpr UINT CBN_SETFOCUS = 3;
inline constexpr UINT CBN_KILLFOCUS = 4;
inline constexpr UINT CBN_DROPDOWN = 7;
inline constexpr UINT CBN_CLOSEUP = 8;
inline constexpr UINT CBN_SELENDOK = 9;
inline constexpr UINT CBN_SELENDCANCEL = 10;
// WM_NOTIFY codes are negative and stored here wrapped to UINT: -2 becomes 0xFFFFFFFE, so they are
// compared as UINT.
inline constexpr UINT NM_CLICK = static_cast<UINT>(-2);
inline constexpr UINT NM_DBLCLK = static_cast<UINT>(-3);
inline constexpr UINT NM_RCLICK = static_cast<UINT>(-5);

// ---- command ids ---------------------------------------------------------------------
inline constexpr int IDOK = 1;
// Dialog and message box results; ResultFor in MessageBox.cpp maps each box button onto one of
// IDOK to IDNO, and anything else onto IDCANCEL.
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;
// -1 marks a control with no id of its own, such as a static label.
inline constexpr int IDC_STATIC = -1;
// Standard command ids in the 0xE000 range, sent as WM_COMMAND with code 0.
inline constexpr UINT ID_EDIT_COPY = 0xE122;
inline constexpr UINT ID_EDIT_SELECT_ALL = 0xE12A;
inline constexpr UINT ID_HELP = 0xE146;

// WM_SYSCOMMAND codes (compare wParam & 0xFFF0) and WM_NCHITTEST results.
inline constexpr UINT SC_SIZE = 0xF000;
// wParam 0xF012 & 0xFFF0 gives 0xF010, SC_MOVE.
inline constexpr UINT SC_MOVE = 0xF010;
inline constexpr UINT SC_MINIMIZE = 0xF020;
inline constexpr UINT SC_MAXIMIZE = 0xF030;
inline constexpr UINT SC_CLOSE = 0xF060;
inline constexpr UINT SC_RESTORE = 0xF120;
// From WM_NCHITTEST, HTCAPTION makes a click in the client area act as a caption drag, and
// HTTRANSPARENT passes it to the window beneath.
inline constexpr int HTTRANSPARENT = -1;
inline constexpr int HTCLIENT = 1;
inline constexpr int HTCAPTION = 2;

// WM_SIZE kinds.
inline constexpr UINT SIZE_RESTORED = 0;
// These arrive as OnSize's first argument.
inline constexpr UINT SIZE_MINIMIZED = 1;
inline constexpr UINT SIZE_MAXIMIZED = 2;

// Scroll bars: WM_HSCROLL / WM_VSCROLL codes, bars, SCROLLINFO masks.
inline constexpr UINT SB_LINEUP = 0;
// Vertical and horizontal names share values (SB_LINEUP and SB_LINELEFT are both 0), so one switch
// serves both WM_HSCROLL and WM_VSCROLL.
inline constexpr UINT SB_LINELEFT = 0;
inline constexpr UINT SB_LINEDOWN = 1;
inline constexpr UINT SB_LINERIGHT = 1;
inline constexpr UINT SB_PAGEUP = 2;
inline constexpr UINT SB_PAGELEFT = 2;
inline constexpr UINT SB_PAGEDOWN = 3;
inline constexpr UINT SB_PAGERIGHT = 3;
inline constexpr UINT SB_THUMBPOSITION = 4;
inline constexpr UINT SB_THUMBTRACK = 5;
inline constexpr UINT SB_TOP = 6;
inline constexpr UINT SB_LEFT = 6;
inline constexpr UINT SB_BOTTOM = 7;
inline constexpr UINT SB_RIGHT = 7;
inline constexpr UINT SB_ENDSCROLL = 8;
// Which bar a scroll-info call addresses: the window's own horizontal or vertical bar, a
// scroll-bar control, or both.
inline constexpr int SB_HORZ = 0;
inline constexpr int SB_VERT = 1;
inline constexpr int SB_CTL = 2;
inline constexpr int SB_BOTH = 3;
inline constexpr UINT SIF_RANGE = 0x1;
inline constexpr UINT SIF_PAGE = 0x2;
inline constexpr UINT SIF_POS = 0x4;
inline constexpr UINT SIF_DISABLENOSCROLL = 0x8;
inline constexpr UINT SIF_TRACKPOS = 0x10;
// SIF_ALL is 0x17, every field mask except SIF_DISABLENOSCROLL, which is added on its own when
// needed.
inline constexpr UINT SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;

// Mouse key flags (wParam of mouse messages) and the wheel step.
inline constexpr UINT MK_LBUTTON = 0x0001;
// The flags combine: a mouse message with the left button and Ctrl held carries 0x0009.
inline constexpr UINT MK_RBUTTON = 0x0002;
inline constexpr UINT MK_SHIFT = 0x0004;
inline constexpr UINT MK_CONTROL = 0x0008;
inline constexpr UINT MK_MBUTTON = 0x0010;
// One wheel notch; a delta of -240 is two notches toward the user.
inline constexpr int WHEEL_DELTA = 120;

// Hover and leave tracking.
inline constexpr DWORD TME_HOVER = 0x00000001;
// The TME_ flags combine in one tracking request.
inline constexpr DWORD TME_LEAVE = 0x00000002;
inline constexpr DWORD TME_QUERY = 0x40000000;
inline constexpr DWORD TME_CANCEL = 0x80000000;
// Asks for the system's hover time instead of a time in milliseconds.
inline constexpr DWORD HOVER_DEFAULT = 0xFFFFFFFF;

// Owner draw.
inline constexpr UINT ODT_BUTTON = 4;
inline constexpr UINT ODT_STATIC = 5;
inline constexpr UINT ODT_HEADER = 100;
inline constexpr UINT ODA_DRAWENTIRE = 0x1;
inline constexpr UINT ODA_SELECT = 0x2;
inline constexpr UINT ODA_FOCUS = 0x4;
// State bits combine: a selected item that has the focus carries 0x0011.
inline constexpr UINT ODS_SELECTED = 0x0001;
inline constexpr UINT ODS_GRAYED = 0x0002;
inline constexpr UINT ODS_DISABLED = 0x0004;
inline constexpr UINT ODS_CHECKED = 0x0008;
inline constexpr UINT ODS_FOCUS = 0x0010;
inline constexpr UINT ODS_HOTLIGHT = 0x0040;

// Button states.
inline constexpr UINT BST_UNCHECKED = 0;
// Checked and indeterminate are check states; BST_PUSHED and BST_FOCUS are extra bits of a
// button's state.
inline constexpr UINT BST_CHECKED = 1;
inline constexpr UINT BST_INDETERMINATE = 2;
inline constexpr UINT BST_PUSHED = 4;
inline constexpr UINT BST_FOCUS = 8;

// List results.
inline constexpr int CB_ERR = -1;
// Both negative, so neither can be mistaken for a valid index.
inline constexpr int CB_ERRSPACE = -2;

// Device and power broadcasts.
inline constexpr UINT DBT_DEVICEARRIVAL = 0x8000;
// DBT_ events arrive as WM_DEVICECHANGE's wParam, PBT_ events as WM_POWERBROADCAST's wParam.
inline constexpr UINT DBT_DEVICEREMOVECOMPLETE = 0x8004;
inline constexpr DWORD DBT_DEVTYP_DEVICEINTERFACE = 5;
inline constexpr UINT PBT_APMSUSPEND = 4;
inline constexpr UINT PBT_APMRESUMESUSPEND = 7;
inline constexpr UINT PBT_APMRESUMEAUTOMATIC = 0x12;

// ---- virtual key codes ----------------------------------------------------------------
inline constexpr UINT VK_BACK = 0x08;
// Key codes as OnKeyDown and OnKeyUp receive them in their first argument.
inline constexpr UINT VK_TAB = 0x09;
inline constexpr UINT VK_RETURN = 0x0D;
inline constexpr UINT VK_SHIFT = 0x10;
inline constexpr UINT VK_CONTROL = 0x11;
inline constexpr UINT VK_MENU = 0x12;
inline constexpr UINT VK_ESCAPE = 0x1B;
inline constexpr UINT VK_SPACE = 0x20;
inline constexpr UINT VK_PRIOR = 0x21;
inline constexpr UINT VK_NEXT = 0x22;
inline constexpr UINT VK_END = 0x23;
inline constexpr UINT VK_HOME = 0x24;
inline constexpr UINT VK_LEFT = 0x25;
inline constexpr UINT VK_UP = 0x26;
inline constexpr UINT VK_RIGHT = 0x27;
inline constexpr UINT VK_DOWN = 0x28;
inline constexpr UINT VK_INSERT = 0x2D;
inline constexpr UINT VK_DELETE = 0x2E;
inline constexpr UINT VK_F1 = 0x70;
// Mouse buttons also have key codes, for key state queries.
inline constexpr UINT VK_LBUTTON = 0x01;
inline constexpr UINT VK_RBUTTON = 0x02;
// Digits and letters are their ASCII codes ('0'..'9', 'A'..'Z').

// Message box styles and the beep kinds of MessageBeep.
inline constexpr UINT MB_OK = 0x0;
// MB_ values combine: the low nibble picks the buttons and the next the icon, so MB_YESNO |
// MB_ICONQUESTION is 0x24, which ButtonsFor and IconFor split with MB_TYPEMASK (0x4) and
// MB_ICONMASK (0x20).
inline constexpr UINT MB_OKCANCEL = 0x1;
inline constexpr UINT MB_ABORTRETRYIGNORE = 0x2;
inline constexpr UINT MB_YESNOCANCEL = 0x3;
inline constexpr UINT MB_YESNO = 0x4;
inline constexpr UINT MB_RETRYCANCEL = 0x5;
inline constexpr UINT MB_TYPEMASK = 0xF;
// Three names for one icon value, as with the warning and information pairs below.
inline constexpr UINT MB_ICONHAND = 0x10;
inline constexpr UINT MB_ICONERROR = 0x10;
inline constexpr UINT MB_ICONSTOP = 0x10;
inline constexpr UINT MB_ICONQUESTION = 0x20;
inline constexpr UINT MB_ICONEXCLAMATION = 0x30;
inline constexpr UINT MB_ICONWARNING = 0x30;
inline constexpr UINT MB_ICONASTERISK = 0x40;
inline constexpr UINT MB_ICONINFORMATION = 0x40;
inline constexpr UINT MB_ICONMASK = 0xF0;
// The default-button, modality and window flags lie above both masks, so ButtonsFor and IconFor
// never see them.
inline constexpr UINT MB_DEFBUTTON2 = 0x100;
inline constexpr UINT MB_APPLMODAL = 0x0;
inline constexpr UINT MB_SYSTEMMODAL = 0x1000;
inline constexpr UINT MB_TASKMODAL = 0x2000;
inline constexpr UINT MB_SETFOREGROUND = 0x10000;
inline constexpr UINT MB_TOPMOST = 0x40000;
