/*
 * Implements a tooltip control as a hosted widget that keeps a list of tools and answers the TTM_
 * messages, while QToolTip draws the tip itself. Every live control registers in a global list.
 * ShowToolTipFor asks each control in turn whether it has a tool under a point of a host window,
 * and the first that does shows its text. Text is either stored when the tool is added or, for
 * callback tools, fetched with TTN_GETDISPINFOA through WM_NOTIFY each time the tip shows. The
 * CToolTipCtrl methods build a TOOLINFOA key from a window and an id and send the matching
 * message.
 */
#include "platform/ui/ToolTipCtrl.h"

#include "platform/ui/App.h"
#include "platform/ui/GdiQt.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Widgets.h"
#include "platform/ui/WindowHost.h"

#include <QHelpEvent>
#include <QPointer>
#include <QToolTip>

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

namespace ui::detail {

namespace {

// One registered tool, keyed by the pair (hwnd, id). For TTF_IDISHWND tools the id holds the
// window handle and the rectangle plays no part in matching. When `callback` is set, `text` is
// unused.
struct Tool {
    UINT flags = 0;
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    RECT rect{};
    bool callback = false;
    std::string text;
    LPARAM lParam = 0;
};

class ToolTipWidget;
// A function-local static, so the registry exists before the first control is built. Controls add
// themselves in the constructor and remove themselves in the destructor.
std::vector<ToolTipWidget*>& Controls() {
    static std::vector<ToolTipWidget*> controls;
    return controls;
}

class ToolTipWidget : public Hosted<QWidget> {
public:
    ToolTipWidget() : Hosted<QWidget>(WindowKind::ToolTip) { Controls().push_back(this); }
    ~ToolTipWidget() override {
        auto& all = Controls();
        all.erase(std::remove(all.begin(), all.end(), this), all.end());
    }

    void setVisible(bool) override {}  // the tip itself is Qt's

    bool ClassMessage(UINT message, WPARAM w, LPARAM l, LRESULT* result) override {
        // Every message reads l as a TOOLINFOA pointer, but only the tool messages dereference it,
        // and each of those checks it for null first.
        auto* info = reinterpret_cast<TOOLINFOA*>(l);
        *result = 0;
        switch (message) {
            case TTM_ACTIVATE:
                active_ = w != 0;
                if (!active_) QToolTip::hideText();
                return true;
            case TTM_SETDELAYTIME:
                // The delay is the signed low word of l, stored per TTDT_ kind. For example, l =
                // 0xFFFF stores -1. The stored values are only reported back.
                delays_[static_cast<DWORD>(w)] = static_cast<int>(static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(l))));
                return true;
            case TTM_GETDELAYTIME: {
                // A kind that was never set reports 500 ms.
                auto it = delays_.find(static_cast<DWORD>(w));
                *result = it == delays_.end() ? 500 : it->second;
                return true;
            }
            case TTM_ADDTOOLA: {
                if (!info) return true;
                Tool tool = ToolFrom(*info);
                // Adding a tool whose (hwnd, id) already exists replaces the old entry. The new
                // one goes to the end of the order that ShowFor searches.
                tools_.erase(std::remove_if(tools_.begin(), tools_.end(),
                                            [&](const Tool& t) { return t.hwnd == tool.hwnd && t.id == tool.id; }),
                             tools_.end());
                tools_.push_back(tool);
                *result = TRUE;
                return true;
            }
            case TTM_DELTOOLA:
                if (info)
                    tools_.erase(std::remove_if(tools_.begin(), tools_.end(),
                                                [&](const Tool& t) { return t.hwnd == info->hwnd && t.id == info->uId; }),
                                 tools_.end());
                return true;
            case TTM_NEWTOOLRECTA:
                if (Tool* t = info ? FindTool(info->hwnd, info->uId) : nullptr) t->rect = info->rect;
                return true;
            case TTM_GETTOOLINFOA: {
                Tool* t = info ? FindTool(info->hwnd, info->uId) : nullptr;
                if (!t) return true;
                info->uFlags = t->flags;
                info->rect = t->rect;
                info->lParam = t->lParam;
                // A callback tool reports LPSTR_TEXTCALLBACKA instead of its text. Otherwise at
                // most 79 characters plus the terminator are copied, so the caller's buffer must
                // hold 80 bytes.
                if (t->callback)
                    info->lpszText = LPSTR_TEXTCALLBACKA;
                else if (info->lpszText && info->lpszText != LPSTR_TEXTCALLBACKA)
                    std::strcpy(info->lpszText, t->text.substr(0, 79).c_str());
                *result = TRUE;
                return true;
            }
            case TTM_SETTOOLINFOA:
                // Replaces the whole tool, key and text included, from the given info.
                if (Tool* t = info ? FindTool(info->hwnd, info->uId) : nullptr) *t = ToolFrom(*info);
                return true;
            case TTM_GETTEXTA:
                if (Tool* t = info ? FindTool(info->hwnd, info->uId) : nullptr; t && info->lpszText) {
                    // A callback tool yields an empty string here, because its text is only
                    // fetched when the tip shows.
                    std::string text = t->callback ? std::string() : t->text;
                    std::strcpy(info->lpszText, text.substr(0, 79).c_str());
                }
                return true;
            case TTM_UPDATETIPTEXTA:
                if (Tool* t = info ? FindTool(info->hwnd, info->uId) : nullptr) {
                    // Only the text and the callback flag change. If this tool's tip is showing,
                    // it is shown again at the same place so the new text appears at once.
                    Tool updated = ToolFrom(*info);
                    t->callback = updated.callback;
                    t->text = updated.text;
                    if (shown_ && shownTool_ == std::make_pair(t->hwnd, t->id)) Show(*t, shownAt_);
                }
                return true;
            case TTM_GETTOOLCOUNT:
                *result = static_cast<LRESULT>(tools_.size());
                return true;
            case TTM_SETMAXTIPWIDTH:
                *result = maxWidth_;
                // The previous width has already been placed in the result. The starting value is
                // -1, and the stored width is only ever reported back.
                maxWidth_ = static_cast<int>(l);
                return true;
            case TTM_GETMAXTIPWIDTH:
                *result = maxWidth_;
                return true;
            case TTM_RELAYEVENT:
                return true;
            case TTM_UPDATE:
                // Shows the current tip again, with fresh text, if its tool still exists.
                if (shown_)
                    if (Tool* t = FindTool(shownTool_.first, shownTool_.second)) Show(*t, shownAt_);
                return true;
            case TTM_POP:
                QToolTip::hideText();
                shown_ = false;
                return true;
            default:
                return false;
        }
    }

    // Shows the tip of the tool under `point` of the window `host`, if this control has one.
    bool ShowFor(WindowHost* host, QPoint point) {
        // An inactive or destroyed control shows nothing, which lets ShowToolTipFor try the next
        // control.
        if (!active_ || Destroyed()) return false;
        for (Tool& t : tools_) {
            // A window tool matches anywhere in its window. A rectangle tool matches only on that
            // same window, when the point (in the host widget's coordinates) lies inside its
            // rectangle. The first match in add order wins.
            bool whole = (t.flags & TTF_IDISHWND) && reinterpret_cast<HWND>(t.id) == host->Handle();
            bool inRect = !(t.flags & TTF_IDISHWND) && t.hwnd == host->Handle() && ToQRect(t.rect).contains(point);
            if (whole || inRect) {
                // The global position is kept so TTM_UPDATE and TTM_UPDATETIPTEXTA can redraw the
                // tip at the same place.
                shownAt_ = host->Widget()->mapToGlobal(point);
                return Show(t, shownAt_);
            }
        }
        return false;
    }

private:
    Tool ToolFrom(const TOOLINFOA& info) {
        Tool t;
        t.flags = info.uFlags;
        t.hwnd = info.hwnd;
        t.id = info.uId;
        t.rect = info.rect;
        t.lParam = info.lParam;
        // A text pointer equal to LPSTR_TEXTCALLBACKA marks a callback tool. A null pointer leaves
        // the text empty. A value made with MAKEINTRESOURCE loads that string resource now.
        t.callback = info.lpszText == LPSTR_TEXTCALLBACKA;
        if (!t.callback && info.lpszText) {
            if (IS_INTRESOURCE(info.lpszText))
                LoadStringResource(static_cast<int>(reinterpret_cast<std::uintptr_t>(info.lpszText)), t.text);
            else
                t.text = info.lpszText;
        }
        return t;
    }

    Tool* FindTool(HWND hwnd, UINT_PTR id) {
        for (Tool& t : tools_)
            if (t.hwnd == hwnd && t.id == id) return &t;
        return nullptr;
    }

    std::string TextOf(const Tool& t) {
        if (!t.callback) return t.text;
        // lpszText starts out pointing at szText. The handler may fill szText in place, point
        // lpszText elsewhere, or give a resource id.
        NMTTDISPINFOA info{};
        info.hdr.hwndFrom = Handle();
        info.hdr.idFrom = t.id;
        info.hdr.code = TTN_GETDISPINFOA;
        info.lpszText = info.szText;
        info.lParam = t.lParam;
        info.uFlags = t.flags;
        HWND tool = t.hwnd;
        // The notification goes to the tool's own window, not to the control's parent. If that
        // window has no host, szText stays zeroed and the result is empty.
        if (WindowHost* owner = WindowHost::Find(tool))
            owner->Send(WM_NOTIFY, t.id, reinterpret_cast<LPARAM>(&info));
        if (!info.lpszText || info.lpszText == LPSTR_TEXTCALLBACKA) return std::string();
        if (IS_INTRESOURCE(info.lpszText)) {
            std::string text;
            LoadStringResource(static_cast<int>(reinterpret_cast<std::uintptr_t>(info.lpszText)), text);
            return text;
        }
        // Text written into szText is read with strnlen bounded by its 80 bytes, so a handler that
        // leaves out the terminator still yields at most 80 characters.
        if (info.lpszText == info.szText) return std::string(info.szText, strnlen(info.szText, sizeof info.szText));
        return info.lpszText;
    }

    bool Show(const Tool& t, QPoint global) {
        HWND toolWindow = t.hwnd;
        std::string text = TextOf(t);
        // Mnemonic ampersands are removed unless TTS_NOPREFIX is set: "&Save && quit" shows as
        // "Save & quit".
        if (!(windowStyle & TTS_NOPREFIX)) text = StripMnemonics(text);
        WindowHost* owner = WindowHost::Find(toolWindow);
        // An empty text, or a tool window with no host, hides any tip and returns false, so
        // ShowToolTipFor moves on to the next control.
        if (text.empty() || !owner) {
            QToolTip::hideText();
            shown_ = false;
            return false;
        }
        // The area is where the tip stays up while the mouse moves. A window tool uses the whole
        // widget.
        QRect area = (t.flags & TTF_IDISHWND) ? owner->Widget()->rect() : ToQRect(t.rect);
        QToolTip::showText(global, QString::fromStdString(text), owner->Widget(), area);
        shown_ = true;
        shownTool_ = {t.hwnd, t.id};
        return true;
    }

    std::vector<Tool> tools_;
    std::map<DWORD, int> delays_;
    bool active_ = true;
    int maxWidth_ = -1;
    bool shown_ = false;
    // The showing tool is stored as a key and looked up again rather than held as a pointer,
    // because adding or deleting tools moves elements of tools_.
    std::pair<HWND, UINT_PTR> shownTool_{nullptr, 0};
    QPoint shownAt_;
};

}  // namespace

WindowHost* NewToolTipWidget() {
    return new ToolTipWidget;
}

bool ShowToolTipFor(WindowHost* host, QPoint point) {
    // The registry is copied into guarded pointers first. Showing a tip can call into the
    // application through WM_NOTIFY, which may destroy controls and change the registry mid-walk;
    // a destroyed control's pointer turns null and is skipped.
    std::vector<QPointer<QWidget>> controls;
    for (ToolTipWidget* c : Controls()) controls.emplace_back(c);
    for (const QPointer<QWidget>& c : controls)
        if (c && static_cast<ToolTipWidget*>(c.data())->ShowFor(host, point)) return true;
    return false;
}

}  // namespace ui::detail

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style) {
    // A zero-sized popup, since the control draws nothing of its own.
    return CWnd::Create("tooltips_class32", "", WS_POPUP | style, CRect(0, 0, 0, 0), parent, 0);
}

void CToolTipCtrl::Activate(BOOL activate) {
    SendMessage(TTM_ACTIVATE, activate);
}

namespace {

TOOLINFOA InfoFor(CWnd* wnd, LPCSTR text, LPCRECT rect, UINT_PTR id) {
    // Every tool gets TTF_SUBCLASS. Without a rectangle the tool becomes the window itself:
    // TTF_IDISHWND is set and the window handle is the id, so the given id is dropped.
    TOOLINFOA info{sizeof(TOOLINFOA), TTF_SUBCLASS, wnd ? wnd->m_hWnd : nullptr, id, {0, 0, 0, 0}, nullptr,
                   const_cast<LPSTR>(text), 0};
    if (rect) {
        info.rect = *rect;
    } else {
        info.uFlags |= TTF_IDISHWND;
        info.uId = reinterpret_cast<UINT_PTR>(wnd ? wnd->m_hWnd : nullptr);
    }
    return info;
}

}  // namespace

BOOL CToolTipCtrl::AddTool(CWnd* wnd, LPCSTR text, LPCRECT rect, UINT_PTR id) {
    if (!wnd) return FALSE;
    TOOLINFOA info = InfoFor(wnd, text, rect, id);
    return static_cast<BOOL>(SendMessage(TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info)));
}

BOOL CToolTipCtrl::AddTool(CWnd* wnd, UINT textResource, LPCRECT rect, UINT_PTR id) {
    return AddTool(wnd, MAKEINTRESOURCEA(static_cast<int>(textResource)), rect, id);
}

namespace {
// The key of a tool as the program names it: a window's own tool for id 0, else the
// rectangle tool of that id.
TOOLINFOA KeyOf(CWnd* wnd, UINT_PTR id, LPCSTR text = nullptr) {
    RECT none{0, 0, 0, 0};
    // The zero rectangle is passed only so InfoFor keeps the id. The lookups match on hwnd and id
    // alone.
    return InfoFor(wnd, text, id ? &none : nullptr, id);
}
}  // namespace

void CToolTipCtrl::DelTool(CWnd* wnd, UINT_PTR id) {
    TOOLINFOA info = KeyOf(wnd, id);
    SendMessage(TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipCtrl::UpdateTipText(LPCSTR text, CWnd* wnd, UINT_PTR id) {
    TOOLINFOA info = KeyOf(wnd, id, text);
    SendMessage(TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipCtrl::SetToolRect(CWnd* wnd, UINT_PTR id, LPCRECT rect) {
    if (!rect) return;
    TOOLINFOA info = InfoFor(wnd, nullptr, rect, id);
    SendMessage(TTM_NEWTOOLRECTA, 0, reinterpret_cast<LPARAM>(&info));
}

BOOL CToolTipCtrl::GetToolInfo(CToolInfo& info, CWnd* wnd, UINT_PTR id) const {
    TOOLINFOA key = KeyOf(wnd, id);
    info.hwnd = key.hwnd;
    info.uId = key.uId;
    // The text pointer is aimed at the CToolInfo's own 256-byte buffer, which takes the control's
    // copy of up to 79 characters.
    info.lpszText = info.szText;
    return static_cast<BOOL>(const_cast<CToolTipCtrl*>(this)->SendMessage(
        TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(static_cast<TOOLINFOA*>(&info))));
}

int CToolTipCtrl::GetToolCount() const {
    // SendMessage is not const, hence the cast; this message only reads the control.
    return static_cast<int>(const_cast<CToolTipCtrl*>(this)->SendMessage(TTM_GETTOOLCOUNT));
}

void CToolTipCtrl::SetDelayTime(UINT delay) {
    // A single delay covering all kinds is sent as TTDT_AUTOMATIC.
    SendMessage(TTM_SETDELAYTIME, TTDT_AUTOMATIC, static_cast<LPARAM>(delay));
}

void CToolTipCtrl::SetDelayTime(DWORD which, int milliseconds) {
    SendMessage(TTM_SETDELAYTIME, which, milliseconds);
}

int CToolTipCtrl::GetDelayTime(DWORD which) const {
    return static_cast<int>(const_cast<CToolTipCtrl*>(this)->SendMessage(TTM_GETDELAYTIME, which));
}

int CToolTipCtrl::SetMaxTipWidth(int width) {
    return static_cast<int>(SendMessage(TTM_SETMAXTIPWIDTH, 0, width));
}

void CToolTipCtrl::RelayEvent(LPMSG msg) {
    SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg));
}

void CToolTipCtrl::Update() {
    SendMessage(TTM_UPDATE);
}

void CToolTipCtrl::Pop() {
    SendMessage(TTM_POP);
}
