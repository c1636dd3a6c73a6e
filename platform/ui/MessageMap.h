// Message maps: an ordered table of handlers per class, searched from the class's own
// entries to its base class's. The first entry that matches a message (and, for
// commands and notifications, its code and control id) wins; later entries for the same
// id are never reached.
//
//     // .h, inside the class
//     DECLARE_MESSAGE_MAP()
//
//     // .cpp
//     BEGIN_MESSAGE_MAP(TallinorDlg, CBkDialogST)
//         ON_WM_PAINT()
//         ON_MESSAGE(WM_NOTICE_QUEUED, &TallinorDlg::OnNoticeQueued)
//         ON_COMMAND(1113, &TallinorDlg::OnClose)
//         ON_BN_CLICKED(1277, &TallinorDlg::OnConnect)
//     END_MESSAGE_MAP()
//
// The ON_WM_ entries call the handler of the usual name and signature (OnPaint(),
// OnMouseMove(UINT flags, CPoint point), ...), which CWnd declares with a default that
// calls Default(), so a handler can pass a message on to the default processing.
#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/Messages.h"

#include <functional>
#include <initializer_list>
#include <vector>

// Only pointers and references to these classes appear in the declarations below, so forward
// declarations are enough here.
class CCmdTarget;
class CWnd;
class CDC;
class CScrollBar;

namespace ui {

struct MessageMapEntry {
    UINT message = 0;      // first message of the entry (WM_REFLECT_BASE + message for reflected ones)
    UINT messageLast = 0;  // last message it covers (the same as `message` for one message)
    UINT code = 0;         // notification code, for WM_COMMAND and WM_NOTIFY entries
    UINT idFirst = 0;      // control id range, for WM_COMMAND and WM_NOTIFY entries
    UINT idLast = 0;
    // The handler: (object, wParam, lParam, notification result) → message result, or for
    // the _EX forms whether the handler took the message.
    std::function<LRESULT(CCmdTarget& self, UINT message, WPARAM w, LPARAM l, LRESULT* result)> call;
    // Set only by CommandReflectEx and NotifyEx; their call returns the handler's BOOL, while the
    // other helpers return a fixed TRUE or the handler's message result.
    bool ex = false;
};

// Each class that uses DECLARE_MESSAGE_MAP gets one, a function-local static built by
// BEGIN_MESSAGE_MAP and END_MESSAGE_MAP; it holds its own entries and a function yielding the base
// class's map, so the chain is followed only when searched.
class MessageMap {
public:
    using BaseMap = const MessageMap* (*)();
    // The entries are copied in the order they are written, which is the order Find tries them.
    MessageMap(BaseMap base, std::initializer_list<MessageMapEntry> entries) : base_(base), entries_(entries) {}
    // Calls the base's GetThisMessageMap each time instead of storing its result, so a map never
    // depends on its base's static already being built; a null pointer ends the chain.
    const MessageMap* Base() const { return base_ ? base_() : nullptr; }
    const std::vector<MessageMapEntry>& Entries() const { return entries_; }

    // The first entry, from this class's map to its bases', for which `match` holds.
    template <class Match>
    const MessageMapEntry* Find(Match match) const {
        // Tries this map's entries in order, then each base map's, so a derived class's entry
        // shadows a base entry for the same message: with ON_WM_PAINT in both maps, only the
        // derived class's OnPaint is reached.
        for (const MessageMap* map = this; map; map = map->Base())
            for (const MessageMapEntry& e : map->entries_)
                if (match(e)) return &e;
        return nullptr;
    }

private:
    // A null pointer here makes Base return null, which ends Find's walk.
    BaseMap base_;
    std::vector<MessageMapEntry> entries_;
};

namespace map {

// Turn a wParam, or an lParam cast to WPARAM, into the wrapper for a device context or window
// handle; the erase, colour, focus, scroll and cursor helpers use them.
CDC* DcFromParam(WPARAM w);
CWnd* WndFromParam(WPARAM w);

// Builds an entry for one message whose handler needs only self, wParam and lParam; the wrapper
// drops the message number and the notification-result pointer. CtlColor needs the message number,
// so it fills its entry itself.
template <class F>
MessageMapEntry Message(UINT message, F&& call) {
    MessageMapEntry e;
    e.message = e.messageLast = message;
    e.call = [call](CCmdTarget& self, UINT, WPARAM w, LPARAM l, LRESULT*) -> LRESULT { return call(self, w, l); };
    return e;
}

// T is the class whose map holds the entry and B the class that declares the handler (T or a
// base); self is downcast to T unchecked, so an entry may only be called on an object of that
// class.
#define UI_MAP_SELF static_cast<T&>(self)

// For handlers without arguments (WM_DESTROY, WM_PAINT, WM_CLOSE, WM_MOUSELEAVE); the message
// result is always 0.
template <class T, class B> MessageMapEntry Void(UINT message, void (B::*f)()) {
    return Message(message, [f](CCmdTarget& self, WPARAM, LPARAM) -> LRESULT { (UI_MAP_SELF.*f)(); return 0; });
}
// lParam is the CREATESTRUCT pointer; the handler's int is returned as the message result.
template <class T, class B> MessageMapEntry Create(int (B::*f)(LPCREATESTRUCT)) {
    return Message(WM_CREATE, [f](CCmdTarget& self, WPARAM, LPARAM l) -> LRESULT {
        return (UI_MAP_SELF.*f)(reinterpret_cast<LPCREATESTRUCT>(l));
    });
}
// The handler's BOOL is returned as the message result.
template <class T, class B> MessageMapEntry EraseBkgnd(BOOL (B::*f)(CDC*)) {
    return Message(WM_ERASEBKGND, [f](CCmdTarget& self, WPARAM w, LPARAM) -> LRESULT {
        return (UI_MAP_SELF.*f)(DcFromParam(w));
    });
}
// wParam is the SIZE_ kind; lParam packs the new width and height, split into its low and high
// words.
template <class T, class B> MessageMapEntry Size(void (B::*f)(UINT, int, int)) {
    return Message(WM_SIZE, [f](CCmdTarget& self, WPARAM w, LPARAM l) -> LRESULT {
        (UI_MAP_SELF.*f)(static_cast<UINT>(w), GET_X_LPARAM(l), GET_Y_LPARAM(l));
        return 0;
    });
}
// wParam carries the MK_ key flags; lParam's packed coordinates become a CPoint.
template <class T, class B> MessageMapEntry Mouse(UINT message, void (B::*f)(UINT, CPoint)) {
    return Message(message, [f](CCmdTarget& self, WPARAM w, LPARAM l) -> LRESULT {
        (UI_MAP_SELF.*f)(static_cast<UINT>(w), CPoint(l));
        return 0;
    });
}
// wParam packs the key state (low word) and the signed wheel delta (high word): one notch away
// from the user gives +120.
template <class T, class B> MessageMapEntry MouseWheel(BOOL (B::*f)(UINT, short, CPoint)) {
    return Message(WM_MOUSEWHEEL, [f](CCmdTarget& self, WPARAM w, LPARAM l) -> LRESULT {
        return (UI_MAP_SELF.*f)(GET_KEYSTATE_WPARAM(w), GET_WHEEL_DELTA_WPARAM(w), CPoint(l));
    });
}
template <class T, class B> MessageMapEntry Timer(void (B::*f)(UINT_PTR)) {
    return Message(WM_TIMER, [f](CCmdTarget& self, WPARAM w, LPARAM) -> LRESULT { (UI_MAP_SELF.*f)(w); return 0; });
}
// Shared by WM_SETFOCUS and WM_KILLFOCUS; wParam is the handle of the other window involved.
template <class T, class B> MessageMapEntry Focus(UINT message, void (B::*f)(CWnd*)) {
    return Message(message, [f](CCmdTarget& self, WPARAM w, LPARAM) -> LRESULT {
        (UI_MAP_SELF.*f)(WndFromParam(w));
        return 0;
    });
}
// wParam is the key or character; lParam's low word is the repeat count and its high word the key
// flags, passed as the last two arguments.
template <class T, class B> MessageMapEntry Key(UINT message, void (B::*f)(UINT, UINT, UINT)) {
    return Message(message, [f](CCmdTarget& self, WPARAM w, LPARAM l) -> LRESULT {
        (UI_MAP_SELF.*f)(static_cast<UINT>(w), LOWORD(static_cast<DWORD_PTR>(l)), HIWORD(static_cast<DWORD_PTR>(l)));
        return 0;
    });
}
// wParam packs the SB_ code (low word) and thumb position (high word); lParam is the scroll-bar
// control's handle, turned into a window and passed as a CScrollBar.
template <class T, class B> MessageMapEntry Scroll(UINT message, void (B::*f)(UINT, UINT, CScrollBar*)) {
    return Message(message, [f](CCmdTarget& self, WPARAM w, LPARAM l) -> LRESULT {
        (UI_MAP_SELF.*f)(LOWORD(w), HIWORD(w), reinterpret_cast<CScrollBar*>(WndFromParam(static_cast<WPARAM>(l))));
        return 0;
    });
}
// lParam's low word is the hit-test code and its high word the mouse message; the handler's BOOL
// is the result.
template <class T, class B> MessageMapEntry SetCursor(BOOL (B::*f)(CWnd*, UINT, UINT)) {
    return Message(WM_SETCURSOR, [f](CCmdTarget& self, WPARAM w, LPARAM l) -> LRESULT {
        return (UI_MAP_SELF.*f)(WndFromParam(w), LOWORD(static_cast<DWORD_PTR>(l)), HIWORD(static_cast<DWORD_PTR>(l)));
    });
}
template <class T, class B> MessageMapEntry ShowWindow(void (B::*f)(BOOL, UINT)) {
    return Message(WM_SHOWWINDOW, [f](CCmdTarget& self, WPARAM w, LPARAM l) -> LRESULT {
        (UI_MAP_SELF.*f)(static_cast<BOOL>(w), static_cast<UINT>(l));
        return 0;
    });
}
template <class T, class B> MessageMapEntry SysCommand(void (B::*f)(UINT, LPARAM)) {
    return Message(WM_SYSCOMMAND, [f](CCmdTarget& self, WPARAM w, LPARAM l) -> LRESULT {
        (UI_MAP_SELF.*f)(static_cast<UINT>(w), l);
        return 0;
    });
}
// The cursor handle is returned as the message result.
template <class T, class B> MessageMapEntry QueryDragIcon(HCURSOR (B::*f)()) {
    return Message(WM_QUERYDRAGICON, [f](CCmdTarget& self, WPARAM, LPARAM) -> LRESULT {
        return reinterpret_cast<LRESULT>((UI_MAP_SELF.*f)());
    });
}
// One entry covers the seven WM_CTLCOLOR* messages, WM_CTLCOLORMSGBOX (0x132) to WM_CTLCOLORSTATIC
// (0x138); the handler's kind is the message minus WM_CTLCOLORMSGBOX, so WM_CTLCOLOREDIT (0x133)
// gives 1, CTLCOLOR_EDIT.
template <class T, class B> MessageMapEntry CtlColor(HBRUSH (B::*f)(CDC*, CWnd*, UINT)) {
    MessageMapEntry e;
    e.message = WM_CTLCOLORMSGBOX;
    e.messageLast = WM_CTLCOLORSTATIC;
    e.call = [f](CCmdTarget& self, UINT message, WPARAM w, LPARAM l, LRESULT*) -> LRESULT {
        // wParam is the device context and lParam the control's handle; the returned brush handle
        // is the message result.
        return reinterpret_cast<LRESULT>((UI_MAP_SELF.*f)(DcFromParam(w), WndFromParam(static_cast<WPARAM>(l)),
                                                          message - WM_CTLCOLORMSGBOX));
    };
    return e;
}
// The reflected form goes to the control itself, so its handler gets no window argument; it is
// keyed under WM_REFLECT_BASE + WM_CTLCOLOR, that is 0xBC19.
template <class T, class B> MessageMapEntry CtlColorReflect(HBRUSH (B::*f)(CDC*, UINT)) {
    // lParam carries the CTLCOLOR_ kind for the reflected form.
    return Message(WM_REFLECT_BASE + WM_CTLCOLOR, [f](CCmdTarget& self, WPARAM w, LPARAM l) -> LRESULT {
        return reinterpret_cast<LRESULT>((UI_MAP_SELF.*f)(DcFromParam(w), static_cast<UINT>(l)));
    });
}
// wParam is the control id and lParam the DRAWITEMSTRUCT describing what to draw.
template <class T, class B> MessageMapEntry DrawItem(void (B::*f)(int, LPDRAWITEMSTRUCT)) {
    return Message(WM_DRAWITEM, [f](CCmdTarget& self, WPARAM w, LPARAM l) -> LRESULT {
        (UI_MAP_SELF.*f)(static_cast<int>(w), reinterpret_cast<LPDRAWITEMSTRUCT>(l));
        // TRUE tells the sender the item was handled.
        return TRUE;
    });
}
template <class T, class B> MessageMapEntry SettingChange(void (B::*f)(UINT, LPCSTR)) {
    return Message(WM_SETTINGCHANGE, [f](CCmdTarget& self, WPARAM w, LPARAM l) -> LRESULT {
        (UI_MAP_SELF.*f)(static_cast<UINT>(w), reinterpret_cast<LPCSTR>(l));
        return 0;
    });
}
// wParam is the DBT_ event and lParam its data as an integer; the handler's BOOL becomes the
// result.
template <class T, class B> MessageMapEntry DeviceChange(BOOL (B::*f)(UINT, DWORD_PTR)) {
    return Message(WM_DEVICECHANGE, [f](CCmdTarget& self, WPARAM w, LPARAM l) -> LRESULT {
        return (UI_MAP_SELF.*f)(static_cast<UINT>(w), static_cast<DWORD_PTR>(l));
    });
}
// wParam is the PBT_ event; the handler's UINT becomes the result.
template <class T, class B> MessageMapEntry PowerBroadcast(UINT (B::*f)(UINT, LPARAM)) {
    return Message(WM_POWERBROADCAST, [f](CCmdTarget& self, WPARAM w, LPARAM l) -> LRESULT {
        return (UI_MAP_SELF.*f)(static_cast<UINT>(w), l);
    });
}
// ON_MESSAGE: any message, with wParam and lParam passed through and the handler's LRESULT
// returned unchanged.
template <class T, class B> MessageMapEntry Generic(UINT message, LRESULT (B::*f)(WPARAM, LPARAM)) {
    return Message(message, [f](CCmdTarget& self, WPARAM w, LPARAM l) -> LRESULT { return (UI_MAP_SELF.*f)(w, l); });
}

// WM_COMMAND entries: code 0 is a plain command (and BN_CLICKED, which is 0 too).
template <class T, class B> MessageMapEntry Command(UINT code, UINT id, void (B::*f)()) {
    MessageMapEntry e;
    e.message = e.messageLast = WM_COMMAND;
    e.code = code;
    // One control id: idFirst and idLast are equal.
    e.idFirst = e.idLast = id;
    // The call returns TRUE whatever the handler does.
    e.call = [f](CCmdTarget& self, UINT, WPARAM, LPARAM, LRESULT*) -> LRESULT { (UI_MAP_SELF.*f)(); return TRUE; };
    return e;
}
// code stays 0, the value of a plain command and of BN_CLICKED.
template <class T, class B> MessageMapEntry CommandRange(UINT first, UINT last, void (B::*f)(UINT)) {
    MessageMapEntry e;
    e.message = e.messageLast = WM_COMMAND;
    e.idFirst = first;
    e.idLast = last;
    // LOWORD(wParam) is the id that fired, telling the handler which of the range it was: a range
    // 1000 to 1009 hit by id 1004 passes 1004.
    e.call = [f](CCmdTarget& self, UINT, WPARAM w, LPARAM, LRESULT*) -> LRESULT { (UI_MAP_SELF.*f)(LOWORD(w)); return TRUE; };
    return e;
}
// Reflected commands reach the control that sent them, so only the code is kept and the ids stay
// 0.
template <class T, class B> MessageMapEntry CommandReflect(UINT code, void (B::*f)()) {
    MessageMapEntry e;
    e.message = e.messageLast = WM_REFLECT_BASE + WM_COMMAND;
    e.code = code;
    e.call = [f](CCmdTarget& self, UINT, WPARAM, LPARAM, LRESULT*) -> LRESULT { (UI_MAP_SELF.*f)(); return TRUE; };
    return e;
}
// With ex set, the handler's BOOL is returned as is instead of a fixed TRUE.
template <class T, class B> MessageMapEntry CommandReflectEx(UINT code, BOOL (B::*f)()) {
    MessageMapEntry e;
    e.message = e.messageLast = WM_REFLECT_BASE + WM_COMMAND;
    e.code = code;
    e.ex = true;
    e.call = [f](CCmdTarget& self, UINT, WPARAM, LPARAM, LRESULT*) -> LRESULT { return (UI_MAP_SELF.*f)(); };
    return e;
}

// WM_NOTIFY entries.
template <class T, class B> MessageMapEntry Notify(UINT code, UINT id, void (B::*f)(NMHDR*, LRESULT*)) {
    MessageMapEntry e;
    e.message = e.messageLast = WM_NOTIFY;
    e.code = code;
    e.idFirst = e.idLast = id;
    // lParam is the NMHDR; the handler writes the notification's result through r, and the call
    // itself returns TRUE.
    e.call = [f](CCmdTarget& self, UINT, WPARAM, LPARAM l, LRESULT* r) -> LRESULT {
        (UI_MAP_SELF.*f)(reinterpret_cast<NMHDR*>(l), r);
        return TRUE;
    };
    return e;
}
// Like Notify, but the handler also gets wParam (the sender's id), and its BOOL is the call's
// result.
template <class T, class B> MessageMapEntry NotifyEx(UINT code, UINT id, BOOL (B::*f)(UINT, NMHDR*, LRESULT*)) {
    MessageMapEntry e;
    e.message = e.messageLast = WM_NOTIFY;
    e.code = code;
    e.idFirst = e.idLast = id;
    e.ex = true;
    e.call = [f](CCmdTarget& self, UINT, WPARAM w, LPARAM l, LRESULT* r) -> LRESULT {
        return (UI_MAP_SELF.*f)(static_cast<UINT>(w), reinterpret_cast<NMHDR*>(l), r);
    };
    return e;
}
// Reflected to the control itself: only the code is kept, the ids stay 0.
template <class T, class B> MessageMapEntry NotifyReflect(UINT code, void (B::*f)(NMHDR*, LRESULT*)) {
    MessageMapEntry e;
    e.message = e.messageLast = WM_REFLECT_BASE + WM_NOTIFY;
    e.code = code;
    e.call = [f](CCmdTarget& self, UINT, WPARAM, LPARAM l, LRESULT* r) -> LRESULT {
        (UI_MAP_SELF.*f)(reinterpret_cast<NMHDR*>(l), r);
        return TRUE;
    };
    return e;
}

#undef UI_MAP_SELF

}  // namespace map
}  // namespace ui

// ---- declaring and defining maps ---------------------------------------------------------------
#define DECLARE_MESSAGE_MAP()                             \
protected:                                                \
    static const ::ui::MessageMap* GetThisMessageMap();   \
    const ::ui::MessageMap* GetMessageMap() const override;

// Defines GetMessageMap, the override each object answers with, and GetThisMessageMap, whose
// static map is built on its first call (C++ runs that initialisation once, also across threads)
// and chains to baseClass's map; ThisClass is the name the entry macros use.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                  \
    const ::ui::MessageMap* theClass::GetMessageMap() const { return GetThisMessageMap(); }   \
    const ::ui::MessageMap* theClass::GetThisMessageMap() {                                    \
        using ThisClass [[maybe_unused]] = theClass;                                            \
        using TheBaseClass = baseClass;                                                         \
        static const ::ui::MessageMap messageMap(&TheBaseClass::GetThisMessageMap, {

// Closes the entries' braced list and returns the static map, so every call returns the same
// object.
#define END_MESSAGE_MAP() \
        });               \
        return &messageMap; \
    }

// ---- entries -----------------------------------------------------------------------------
#define ON_MESSAGE(message, memberFn) ::ui::map::Generic<ThisClass>(message, memberFn),
// Code 0 is also the value of BN_CLICKED and STN_CLICKED, so ON_COMMAND(id, f) and
// ON_BN_CLICKED(id, f) build identical entries.
#define ON_COMMAND(id, memberFn) ::ui::map::Command<ThisClass>(0, id, memberFn),
// The entry keeps code 0; the handler receives the id that fired.
#define ON_COMMAND_RANGE(first, last, memberFn) ::ui::map::CommandRange<ThisClass>(first, last, memberFn),
// Any WM_COMMAND notification code paired with one control id; the ON_BN_, ON_EN_ and ON_CBN_
// forms below only fix the code.
#define ON_CONTROL(code, id, memberFn) ::ui::map::Command<ThisClass>(code, id, memberFn),
#define ON_BN_CLICKED(id, memberFn) ON_CONTROL(BN_CLICKED, id, memberFn)
#define ON_BN_DOUBLECLICKED(id, memberFn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFn)
#define ON_EN_CHANGE(id, memberFn) ON_CONTROL(EN_CHANGE, id, memberFn)
#define ON_EN_SETFOCUS(id, memberFn) ON_CONTROL(EN_SETFOCUS, id, memberFn)
#define ON_EN_KILLFOCUS(id, memberFn) ON_CONTROL(EN_KILLFOCUS, id, memberFn)
#define ON_CBN_SELCHANGE(id, memberFn) ON_CONTROL(CBN_SELCHANGE, id, memberFn)
#define ON_CBN_SELENDOK(id, memberFn) ON_CONTROL(CBN_SELENDOK, id, memberFn)
// The reflect forms take no id: the control handles its own notification.
#define ON_CONTROL_REFLECT(code, memberFn) ::ui::map::CommandReflect<ThisClass>(code, memberFn),
#define ON_CONTROL_REFLECT_EX(code, memberFn) ::ui::map::CommandReflectEx<ThisClass>(code, memberFn),
#define ON_NOTIFY(code, id, memberFn) ::ui::map::Notify<ThisClass>(code, id, memberFn),
#define ON_NOTIFY_EX(code, id, memberFn) ::ui::map::NotifyEx<ThisClass>(code, id, memberFn),
#define ON_NOTIFY_REFLECT(code, memberFn) ::ui::map::NotifyReflect<ThisClass>(code, memberFn),

// Each ON_WM_ macro names the handler by its usual name on ThisClass; if the class does not
// declare it, name lookup finds the base's, and that base becomes B.
#define ON_WM_CREATE() ::ui::map::Create<ThisClass>(&ThisClass::OnCreate),
#define ON_WM_DESTROY() ::ui::map::Void<ThisClass>(WM_DESTROY, &ThisClass::OnDestroy),
#define ON_WM_NCDESTROY() ::ui::map::Void<ThisClass>(WM_NCDESTROY, &ThisClass::OnNcDestroy),
#define ON_WM_CLOSE() ::ui::map::Void<ThisClass>(WM_CLOSE, &ThisClass::OnClose),
#define ON_WM_PAINT() ::ui::map::Void<ThisClass>(WM_PAINT, &ThisClass::OnPaint),
#define ON_WM_ERASEBKGND() ::ui::map::EraseBkgnd<ThisClass>(&ThisClass::OnEraseBkgnd),
#define ON_WM_SIZE() ::ui::map::Size<ThisClass>(&ThisClass::OnSize),
#define ON_WM_MOUSEMOVE() ::ui::map::Mouse<ThisClass>(WM_MOUSEMOVE, &ThisClass::OnMouseMove),
#define ON_WM_LBUTTONDOWN() ::ui::map::Mouse<ThisClass>(WM_LBUTTONDOWN, &ThisClass::OnLButtonDown),
#define ON_WM_LBUTTONUP() ::ui::map::Mouse<ThisClass>(WM_LBUTTONUP, &ThisClass::OnLButtonUp),
#define ON_WM_LBUTTONDBLCLK() ::ui::map::Mouse<ThisClass>(WM_LBUTTONDBLCLK, &ThisClass::OnLButtonDblClk),
#define ON_WM_RBUTTONDOWN() ::ui::map::Mouse<ThisClass>(WM_RBUTTONDOWN, &ThisClass::OnRButtonDown),
#define ON_WM_RBUTTONUP() ::ui::map::Mouse<ThisClass>(WM_RBUTTONUP, &ThisClass::OnRButtonUp),
// WM_MOUSEHOVER carries key flags and a point like the button messages, while WM_MOUSELEAVE
// carries nothing and uses Void.
#define ON_WM_MOUSEHOVER() ::ui::map::Mouse<ThisClass>(WM_MOUSEHOVER, &ThisClass::OnMouseHover),
#define ON_WM_MOUSELEAVE() ::ui::map::Void<ThisClass>(WM_MOUSELEAVE, &ThisClass::OnMouseLeave),
#define ON_WM_MOUSEWHEEL() ::ui::map::MouseWheel<ThisClass>(&ThisClass::OnMouseWheel),
#define ON_WM_TIMER() ::ui::map::Timer<ThisClass>(&ThisClass::OnTimer),
#define ON_WM_SETFOCUS() ::ui::map::Focus<ThisClass>(WM_SETFOCUS, &ThisClass::OnSetFocus),
#define ON_WM_KILLFOCUS() ::ui::map::Focus<ThisClass>(WM_KILLFOCUS, &ThisClass::OnKillFocus),
#define ON_WM_CHAR() ::ui::map::Key<ThisClass>(WM_CHAR, &ThisClass::OnChar),
#define ON_WM_KEYDOWN() ::ui::map::Key<ThisClass>(WM_KEYDOWN, &ThisClass::OnKeyDown),
#define ON_WM_KEYUP() ::ui::map::Key<ThisClass>(WM_KEYUP, &ThisClass::OnKeyUp),
#define ON_WM_HSCROLL() ::ui::map::Scroll<ThisClass>(WM_HSCROLL, &ThisClass::OnHScroll),
#define ON_WM_VSCROLL() ::ui::map::Scroll<ThisClass>(WM_VSCROLL, &ThisClass::OnVScroll),
#define ON_WM_SETCURSOR() ::ui::map::SetCursor<ThisClass>(&ThisClass::OnSetCursor),
#define ON_WM_SHOWWINDOW() ::ui::map::ShowWindow<ThisClass>(&ThisClass::OnShowWindow),
#define ON_WM_SYSCOMMAND() ::ui::map::SysCommand<ThisClass>(&ThisClass::OnSysCommand),
#define ON_WM_QUERYDRAGICON() ::ui::map::QueryDragIcon<ThisClass>(&ThisClass::OnQueryDragIcon),
#define ON_WM_CTLCOLOR() ::ui::map::CtlColor<ThisClass>(&ThisClass::OnCtlColor),
// The reflected handler is named CtlColor, without the On prefix, and ThisClass or a base must
// declare it under that name.
#define ON_WM_CTLCOLOR_REFLECT() ::ui::map::CtlColorReflect<ThisClass>(&ThisClass::CtlColor),
#define ON_WM_DRAWITEM() ::ui::map::DrawItem<ThisClass>(&ThisClass::OnDrawItem),
#define ON_WM_SETTINGCHANGE() ::ui::map::SettingChange<ThisClass>(&ThisClass::OnSettingChange),
#define ON_WM_DEVICECHANGE() ::ui::map::DeviceChange<ThisClass>(&ThisClass::OnDeviceChange),
#define ON_WM_POWERBROADCAST() ::ui::map::PowerBroadcast<ThisClass>(&ThisClass::OnPowerBroadcast),
