/*
 * Hosts a Windows-style header control on a QHeaderView. Items live in HeaderModel as the columns
 * of a table with no rows, so the view draws only their sections. HDM_* messages arrive in
 * ClassMessage, which reads and changes the items and sections. Dragging a divider is reported to
 * the enclosing window as WM_NOTIFY codes in a fixed order: HDN_BEGINTRACK, then HDN_ITEMCHANGING
 * and HDN_TRACK for each step, then HDN_ENDTRACK and HDN_ITEMCHANGED on release. The adjusting_
 * flag keeps the program's own resizes and moves from being reported as user drags. CHeaderCtrl's
 * methods only send the matching messages to the widget.
 */
#include "platform/ui/HeaderCtrl.h"

#include "platform/ui/DC.h"
#include "platform/ui/GdiQt.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/WindowHost.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionHeader>

#include <algorithm>
#include <cstring>
#include <vector>

namespace ui::detail {

namespace {

// One item's data. With callback set, text is ignored and the parent is asked for it through
// HDN_GETDISPINFOA each time the item is drawn; without a format mask the item is left-justified
// text.
struct HeaderItem {
    std::string text;
    bool callback = false;
    int fmt = HDF_LEFT | HDF_STRING;
    LPARAM lParam = 0;
    int image = -1;
};

class HeaderWidget;

// The header's items as columns of an otherwise empty table.
class HeaderModel : public QAbstractTableModel {
public:
    // header_ is used only to resolve item text, which may need a notification sent to the parent.
    explicit HeaderModel(HeaderWidget* header) : header_(header) {}
    int rowCount(const QModelIndex& = QModelIndex()) const override { return 0; }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override {
        // A valid parent has no children in this flat table, so only the root reports columns.
        return parent.isValid() ? 0 : static_cast<int>(items.size());
    }
    QVariant data(const QModelIndex&, int) const override { return QVariant(); }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // The begin/end calls make the view add a section at the same logical index; index must be in
    // 0..size, which ClassMessage clamps to.
    void Insert(int index, const HeaderItem& item) {
        beginInsertColumns(QModelIndex(), index, index);
        items.insert(items.begin() + index, item);
        endInsertColumns();
    }
    // index must name an existing item; ClassMessage checks this first.
    void Remove(int index) {
        beginRemoveColumns(QModelIndex(), index, index);
        items.erase(items.begin() + index);
        endRemoveColumns();
    }
    // Makes the view repaint the one section after its fields change.
    void Changed(int index) { emit headerDataChanged(Qt::Horizontal, index, index); }
    std::vector<HeaderItem> items;

private:
    HeaderWidget* header_;
};

class HeaderWidget : public Hosted<QHeaderView> {
public:
    // Minimum and default section sizes of 0 let an item inserted without a width stay 0 pixels
    // wide, as HDM_INSERTITEMA sets it.
    HeaderWidget() : Hosted<QHeaderView>(WindowKind::Header, Qt::Horizontal), model_(this) {
        setModel(&model_);
        setMinimumSectionSize(0);
        setDefaultSectionSize(0);
        setStretchLastSection(false);
        setSectionResizeMode(QHeaderView::Interactive);
        setHighlightSections(false);
        setFocusPolicy(Qt::NoFocus);
        // Every section resize, the user's or the program's, goes through OnResized, which filters
        // out all but user drags.
        QObject::connect(this, &QHeaderView::sectionResized, this, [this](int logical, int old, int now) {
            OnResized(logical, old, now);
        });
        // Clicks are reported only while the control has the HDS_BUTTONS style.
        QObject::connect(this, &QHeaderView::sectionClicked, this, [this](int logical) {
            if (windowStyle & HDS_BUTTONS) Notify(HDN_ITEMCLICK, logical, nullptr);
        });
        QObject::connect(this, &QHeaderView::sectionHandleDoubleClicked, this,
                         [this](int logical) { Notify(HDN_DIVIDERDBLCLICK, logical, nullptr); });
        // Qt has already moved the section when this fires, and the notification's result is
        // ignored, so the parent cannot undo the move; iOrder carries the new visual position.
        QObject::connect(this, &QHeaderView::sectionMoved, this, [this](int logical, int, int now) {
            HDITEMA item{};
            item.mask = HDI_ORDER;
            item.iOrder = now;
            Notify(HDN_ENDDRAG, logical, &item);
        });
    }

    // The base style is applied first; clickable and movable sections then follow HDS_BUTTONS and
    // HDS_DRAGDROP, so a later style change takes effect as well.
    void ApplyStyle(DWORD oldStyle) override {
        WindowHost::ApplyStyle(oldStyle);
        setSectionsClickable(windowStyle & HDS_BUTTONS);
        setSectionsMovable(windowStyle & HDS_DRAGDROP);
    }

    // The text of an item, asking the parent for one it supplies itself.
    QString TextOf(int index) const {
        if (index < 0 || index >= static_cast<int>(model_.items.size())) return QString();
        const HeaderItem& item = model_.items[static_cast<std::size_t>(index)];
        if (!item.callback) return QString::fromStdString(item.text);
        // The parent may write into the buffer or point pszText at its own text. The last byte is
        // forced to zero in case it fills all 260 bytes, and a pszText left null or set to the
        // callback marker falls back to the buffer.
        char buffer[260] = {};
        NMHDDISPINFOA info{};
        info.iItem = index;
        info.mask = HDI_TEXT;
        info.pszText = buffer;
        info.cchTextMax = sizeof buffer;
        info.lParam = item.lParam;
        const_cast<HeaderWidget*>(this)->SendNotify(HDN_GETDISPINFOA, &info.hdr);
        buffer[sizeof buffer - 1] = '\0';
        return QString::fromUtf8(info.pszText && info.pszText != LPSTR_TEXTCALLBACKA ? info.pszText : buffer);
    }

    // Out-of-range sections get format 0, so paintSection draws them the default way.
    int Fmt(int index) const {
        return index >= 0 && index < static_cast<int>(model_.items.size())
                   ? model_.items[static_cast<std::size_t>(index)].fmt
                   : 0;
    }

    bool ClassMessage(UINT message, WPARAM w, LPARAM l, LRESULT* result) override;

    // The height the header takes: that of a line of its font, items or not (a header
    // laid out before its first item is as tall as it will be with them).
    int LayoutHeight() const {
        QStyleOptionHeader option;
        initStyleOption(&option);
        // A sample letter makes the style size a section that holds text even when there are no
        // items yet.
        option.text = QStringLiteral("X");
        const QSize text(0, fontMetrics().height());
        const int line = style()->sizeFromContents(QStyle::CT_HeaderSection, &option, text, this).height();
        return std::max(line, sizeHint().height());
    }

protected:
    // Owner drawing needs both HDF_OWNERDRAW and an attached window. The painter is wrapped in a
    // CDC, the pressed section is marked ODS_SELECTED, and WM_DRAWITEM goes to the enclosing host;
    // only without one is the header's own DrawItem called.
    void paintSection(QPainter* painter, const QRect& rect, int logical) const override {
        if (!(Fmt(logical) & HDF_OWNERDRAW) || !Wnd()) {
            QHeaderView::paintSection(painter, rect, logical);
            return;
        }
        CDC dc;
        dc.AttachPainter(painter);
        DRAWITEMSTRUCT item{};
        item.CtlType = ODT_HEADER;
        item.CtlID = static_cast<UINT>(id);
        item.itemID = static_cast<UINT>(logical);
        item.itemAction = ODA_DRAWENTIRE;
        item.itemState = logical == pressed_ ? ODS_SELECTED : 0;
        item.hwndItem = Handle();
        item.hDC = dc.GetSafeHdc();
        item.rcItem = ToRect(rect);
        auto* self = const_cast<HeaderWidget*>(this);
        if (WindowHost* parent = Enclosing(parentWidget()))
            parent->Send(WM_DRAWITEM, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&item));
        else
            self->Wnd()->DrawItem(&item);
    }

    // A left press sets buttonDown_, so OnResized treats the resizes that follow as user drags. It
    // also records the item under the pointer as pressed_, but only over an item and only with
    // HDS_BUTTONS.
    bool viewportEvent(QEvent* e) override {
        switch (e->type()) {
            case QEvent::MouseButtonPress: {
                auto* me = static_cast<QMouseEvent*>(e);
                if (me->button() == Qt::LeftButton) {
                    buttonDown_ = true;
                    HDHITTESTINFO hit{{me->position().toPoint().x(), me->position().toPoint().y()}, 0, -1};
                    HitTest(&hit);
                    pressed_ = (hit.flags & HHT_ONHEADER) && (windowStyle & HDS_BUTTONS) ? hit.iItem : -1;
                    viewport()->update();
                }
                break;
            }
            case QEvent::MouseButtonRelease: {
                auto* me = static_cast<QMouseEvent*>(e);
                if (me->button() == Qt::LeftButton) {
                    // The release is passed to Qt first, so the final resize and click are handled
                    // while buttonDown_ is still true; only then does tracking end and the state
                    // reset.
                    bool ok = QHeaderView::viewportEvent(e);
                    EndTracking();
                    buttonDown_ = false;
                    pressed_ = -1;
                    viewport()->update();
                    return ok;
                }
                if (me->button() == Qt::RightButton) {
                    // The header is left empty; SendNotify fills in the sender and code.
                    NMHDR header{};
                    SendNotify(NM_RCLICK, &header);
                }
                break;
            }
            default:
                break;
        }
        return QHeaderView::viewportEvent(e);
    }

private:
    friend class HeaderModel;

    // Fills in the sender handle, id and code on any notification record; with no enclosing host
    // nothing is sent and 0 is returned.
    LRESULT SendNotify(UINT code, NMHDR* header) {
        header->hwndFrom = Handle();
        header->idFrom = static_cast<UINT_PTR>(id);
        header->code = code;
        WindowHost* parent = Enclosing(parentWidget());
        return parent ? parent->Send(WM_NOTIFY, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(header)) : 0;
    }

    LRESULT Notify(UINT code, int index, HDITEMA* item) {
        NMHEADERA n{};
        n.iItem = index;
        n.iButton = 0;
        n.pitem = item;
        return SendNotify(code, &n.hdr);
    }

    // A width change: the parent may refuse it or change the width (HDN_ITEMCHANGING).
    int Changing(int index, int width, bool* refused) {
        HDITEMA item{};
        item.mask = HDI_WIDTH;
        item.cxy = width;
        *refused = Notify(HDN_ITEMCHANGING, index, &item) != 0;
        // The parent may have written a different width into cxy; that width is the one to apply.
        return item.cxy;
    }

    // adjusting_ is held around resizeSection so the sectionResized it raises is not taken for a
    // user drag. Negative widths become 0.
    void Resize(int logical, int width) {
        adjusting_ = true;
        resizeSection(logical, std::max(width, 0));
        adjusting_ = false;
    }

    // The first resize of a section in a drag sends HDN_BEGINTRACK with the old width; a nonzero
    // answer refuses the whole drag, and each later step snaps back. Otherwise each step asks
    // HDN_ITEMCHANGING and applies the parent's width. For example, dragging 100 to 120 with the
    // parent answering 110 resizes to 110 and reports 110 in HDN_TRACK.
    void OnResized(int logical, int old, int now) {
        if (adjusting_ || !buttonDown_) return;  // the program's own changes report themselves
        HDITEMA item{};
        item.mask = HDI_WIDTH;
        if (tracking_ != logical) {
            tracking_ = logical;
            item.cxy = old;
            if (Notify(HDN_BEGINTRACK, logical, &item) != 0) {
                refusedTrack_ = true;
            }
        }
        if (refusedTrack_) {
            Resize(logical, old);
            return;
        }
        bool refused = false;
        int width = Changing(logical, now, &refused);
        if (refused) {
            Resize(logical, old);
            return;
        }
        if (width != now) Resize(logical, width);
        item.cxy = sectionSize(logical);
        Notify(HDN_TRACK, logical, &item);
    }

    // The track state is cleared before notifying, so a handler that resizes the section starts no
    // new track. A refused track sends nothing.
    void EndTracking() {
        if (tracking_ < 0) return;
        int logical = tracking_;
        bool refused = refusedTrack_;
        tracking_ = -1;
        refusedTrack_ = false;
        if (refused) return;
        HDITEMA item{};
        item.mask = HDI_WIDTH;
        item.cxy = sectionSize(logical);
        Notify(HDN_ENDTRACK, logical, &item);
        // The width is read again because the HDN_ENDTRACK handler may have changed it.
        item.cxy = sectionSize(logical);
        Notify(HDN_ITEMCHANGED, logical, &item);
    }

    // Positions above, below or left of the control are flagged and end the search. Dividers are
    // checked before items, within 4 pixels of each visible section's right edge; for a section
    // spanning 0 to 100, x from 96 to 104 is its divider.
    void HitTest(HDHITTESTINFO* info) const {
        const int x = info->pt.x;
        const int y = info->pt.y;
        info->iItem = -1;
        info->flags = 0;
        if (y < 0) info->flags |= HHT_ABOVE;
        if (y >= height()) info->flags |= HHT_BELOW;
        if (x < 0) info->flags |= HHT_TOLEFT;
        if (info->flags) return;
        // A divider is the right edge of an item, give or take a few pixels.
        for (int visual = count() - 1; visual >= 0; --visual) {
            int logical = logicalIndex(visual);
            if (isSectionHidden(logical)) continue;
            int right = sectionViewportPosition(logical) + sectionSize(logical);
            if (std::abs(x - right) <= 4) {
                info->iItem = logical;
                info->flags = HHT_ONDIVIDER;
                return;
            }
        }
        int logical = logicalIndexAt(x);
        if (logical >= 0) {
            info->iItem = logical;
            info->flags = HHT_ONHEADER;
        } else {
            // Past the end of the last section is HHT_TORIGHT; any other gap is HHT_NOWHERE.
            info->flags = x >= length() ? HHT_TORIGHT : HHT_NOWHERE;
        }
    }

    HeaderModel model_;
    // Logical index of the section pressed with the left button, or -1.
    int pressed_ = -1;
    // Logical index of the section being drag-resized, or -1 between drags.
    int tracking_ = -1;
    // Set when the parent refused HDN_BEGINTRACK; it holds the section at its old width until the
    // button is released.
    bool refusedTrack_ = false;
    bool buttonDown_ = false;
    bool adjusting_ = false;
    // Not owned; stored and handed back by the image-list messages only.
    CImageList* images_ = nullptr;
};

// Display text goes through TextOf, so callback items ask the parent on every repaint. Alignment
// comes from the item's justify bits, always vertically centred.
QVariant HeaderModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= static_cast<int>(items.size())) return QVariant();
    if (role == Qt::DisplayRole) return header_->TextOf(section);
    if (role == Qt::TextAlignmentRole) {
        int justify = items[static_cast<std::size_t>(section)].fmt & HDF_JUSTIFYMASK;
        Qt::Alignment h = justify == HDF_CENTER ? Qt::AlignHCenter : justify == HDF_RIGHT ? Qt::AlignRight : Qt::AlignLeft;
        return QVariant::fromValue(static_cast<int>(h | Qt::AlignVCenter));
    }
    return QVariant();
}

// Returns true with *result set for every header message it handles; any other message returns
// false.
bool HeaderWidget::ClassMessage(UINT message, WPARAM w, LPARAM l, LRESULT* result) {
    const int count = static_cast<int>(model_.items.size());
    auto answer = [result](LRESULT value) {
        *result = value;
        return true;
    };
    switch (message) {
        case HDM_GETITEMCOUNT:
            return answer(count);
        case HDM_INSERTITEMA: {
            auto* in = reinterpret_cast<HDITEMA*>(l);
            if (!in) return answer(-1);
            // Out-of-range positions insert at an end; with 3 items, w = 99 inserts at 3.
            int index = std::clamp(static_cast<int>(w), 0, count);
            HeaderItem item;
            if (in->mask & HDI_TEXT) {
                item.callback = in->pszText == LPSTR_TEXTCALLBACKA;
                if (!item.callback && in->pszText) item.text = in->pszText;
            }
            if (in->mask & HDI_FORMAT) item.fmt = in->fmt;
            if (in->mask & HDI_LPARAM) item.lParam = in->lParam;
            if (in->mask & HDI_IMAGE) item.image = in->iImage;
            // Insertion, sizing and reordering are all program changes, so adjusting_ keeps them
            // from sending notifications.
            adjusting_ = true;
            model_.Insert(index, item);
            resizeSection(index, (in->mask & HDI_WIDTH) ? std::max(in->cxy, 0) : 0);
            // The bound is count + 1 because count still holds the number of items before the
            // insert.
            if ((in->mask & HDI_ORDER) && in->iOrder >= 0 && in->iOrder < count + 1)
                moveSection(visualIndex(index), in->iOrder);
            adjusting_ = false;
            return answer(index);
        }
        case HDM_DELETEITEM: {
            int index = static_cast<int>(w);
            if (index < 0 || index >= count) return answer(FALSE);
            model_.Remove(index);
            return answer(TRUE);
        }
        case HDM_GETITEMA: {
            auto* out = reinterpret_cast<HDITEMA*>(l);
            int index = static_cast<int>(w);
            if (!out || index < 0 || index >= count) return answer(FALSE);
            const HeaderItem& item = model_.items[static_cast<std::size_t>(index)];
            if (out->mask & HDI_WIDTH) out->cxy = sectionSize(index);
            if (out->mask & HDI_FORMAT) out->fmt = item.fmt;
            if (out->mask & HDI_LPARAM) out->lParam = item.lParam;
            if (out->mask & HDI_IMAGE) out->iImage = item.image;
            if (out->mask & HDI_ORDER) out->iOrder = visualIndex(index);
            // Text is cut to cchTextMax - 1 bytes and always zero-terminated; a callback item
            // returns the marker rather than text.
            if (out->mask & HDI_TEXT) {
                if (item.callback) {
                    out->pszText = LPSTR_TEXTCALLBACKA;
                } else if (out->pszText && out->cchTextMax > 0) {
                    std::size_t n = std::min<std::size_t>(item.text.size(), static_cast<std::size_t>(out->cchTextMax - 1));
                    std::memcpy(out->pszText, item.text.data(), n);
                    out->pszText[n] = '\0';
                }
            }
            return answer(TRUE);
        }
        case HDM_SETITEMA: {
            auto* in = reinterpret_cast<HDITEMA*>(l);
            int index = static_cast<int>(w);
            if (!in || index < 0 || index >= count) return answer(FALSE);
            HeaderItem& item = model_.items[static_cast<std::size_t>(index)];
            // HDN_ITEMCHANGING is asked before any field changes, so a refusal leaves the whole
            // item untouched and returns FALSE; otherwise the parent's width is applied.
            if (in->mask & HDI_WIDTH) {
                bool refused = false;
                int width = Changing(index, in->cxy, &refused);
                if (refused) return answer(FALSE);
                Resize(index, width);
            }
            if (in->mask & HDI_TEXT) {
                item.callback = in->pszText == LPSTR_TEXTCALLBACKA;
                // A null text pointer stores empty text.
                item.text = !item.callback && in->pszText ? in->pszText : "";
            }
            if (in->mask & HDI_FORMAT) item.fmt = in->fmt;
            if (in->mask & HDI_LPARAM) item.lParam = in->lParam;
            if (in->mask & HDI_IMAGE) item.image = in->iImage;
            if ((in->mask & HDI_ORDER) && in->iOrder >= 0 && in->iOrder < count) moveSection(visualIndex(index), in->iOrder);
            model_.Changed(index);
            // HDN_ITEMCHANGED follows only a width change, and reports the width actually applied.
            if (in->mask & HDI_WIDTH) {
                HDITEMA changed{};
                changed.mask = HDI_WIDTH;
                changed.cxy = sectionSize(index);
                Notify(HDN_ITEMCHANGED, index, &changed);
            }
            return answer(TRUE);
        }
        case HDM_LAYOUT: {
            auto* layout = reinterpret_cast<HDLAYOUT*>(l);
            if (!layout || !layout->prc || !layout->pwpos) return answer(FALSE);
            // The header takes the full width of prc at its top and moves prc's top down by its
            // height. With prc {0,0,300,200} and height 24, the header gets 0,0 at 300 x 24 and
            // prc becomes {0,24,300,200}; HDS_HIDDEN gives height 0.
            int height = (windowStyle & HDS_HIDDEN) ? 0 : LayoutHeight();
            RECT& r = *layout->prc;
            *layout->pwpos = WINDOWPOS{Handle(), nullptr, static_cast<int>(r.left), static_cast<int>(r.top),
                                       static_cast<int>(r.right - r.left), height, 0};
            r.top += height;
            return answer(TRUE);
        }
        case HDM_HITTEST: {
            auto* info = reinterpret_cast<HDHITTESTINFO*>(l);
            if (!info) return answer(-1);
            HitTest(info);
            return answer(info->iItem);
        }
        case HDM_GETITEMRECT: {
            auto* rect = reinterpret_cast<RECT*>(l);
            int index = static_cast<int>(w);
            if (!rect || index < 0 || index >= count) return answer(FALSE);
            // The viewport position includes any scroll offset, and the rectangle spans the
            // control's full height.
            int left = sectionViewportPosition(index);
            *rect = RECT{left, 0, left + sectionSize(index), height()};
            return answer(TRUE);
        }
        case HDM_ORDERTOINDEX:
            // An order outside 0..count-1 is returned unchanged.
            return answer(static_cast<int>(w) >= 0 && static_cast<int>(w) < count ? logicalIndex(static_cast<int>(w))
                                                                              : static_cast<int>(w));
        case HDM_GETORDERARRAY: {
            auto* order = reinterpret_cast<int*>(l);
            // Both order-array messages require w to equal the item count exactly.
            if (!order || static_cast<int>(w) != count) return answer(FALSE);
            for (int v = 0; v < count; ++v) order[v] = logicalIndex(v);
            return answer(TRUE);
        }
        case HDM_SETORDERARRAY: {
            auto* order = reinterpret_cast<const int*>(l);
            if (!order || static_cast<int>(w) != count) return answer(FALSE);
            // With signals blocked, the moves send no HDN_ENDDRAG and the viewport must be
            // repainted by hand. Each pass moves the section wanted at position v into v; entries
            // out of range are skipped.
            adjusting_ = true;
            blockSignals(true);
            for (int v = 0; v < count; ++v)
                if (order[v] >= 0 && order[v] < count) moveSection(visualIndex(order[v]), v);
            blockSignals(false);
            adjusting_ = false;
            viewport()->update();
            return answer(TRUE);
        }
        case HDM_SETIMAGELIST: {
            auto* previous = images_;
            // Returns the previous list; the header owns neither list.
            images_ = reinterpret_cast<CImageList*>(l);
            return answer(reinterpret_cast<LRESULT>(previous));
        }
        case HDM_GETIMAGELIST:
            return answer(reinterpret_cast<LRESULT>(images_));
        default:
            return false;
    }
}

}  // namespace

// The caller owns the new widget.
WindowHost* NewHeaderWidget() {
    return new HeaderWidget;
}

}  // namespace ui::detail

BOOL CHeaderCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create("SysHeader32", "", style, rect, parent, id);
}

// SendMessage is not const, hence the cast in the const getters here.
int CHeaderCtrl::GetItemCount() const {
    return static_cast<int>(const_cast<CHeaderCtrl*>(this)->SendMessage(HDM_GETITEMCOUNT));
}

// Without a window, -1 is returned and nothing is sent.
int CHeaderCtrl::InsertItem(int index, HDITEMA* item) {
    return m_hWnd ? static_cast<int>(SendMessage(HDM_INSERTITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item)))
                  : -1;
}

BOOL CHeaderCtrl::DeleteItem(int index) {
    return static_cast<BOOL>(SendMessage(HDM_DELETEITEM, static_cast<WPARAM>(index)));
}

BOOL CHeaderCtrl::GetItem(int index, HDITEMA* item) const {
    return static_cast<BOOL>(const_cast<CHeaderCtrl*>(this)->SendMessage(HDM_GETITEMA, static_cast<WPARAM>(index),
                                                                          reinterpret_cast<LPARAM>(item)));
}

BOOL CHeaderCtrl::SetItem(int index, HDITEMA* item) {
    return static_cast<BOOL>(SendMessage(HDM_SETITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item)));
}

BOOL CHeaderCtrl::GetItemRect(int index, LPRECT rect) const {
    return static_cast<BOOL>(const_cast<CHeaderCtrl*>(this)->SendMessage(HDM_GETITEMRECT, static_cast<WPARAM>(index),
                                                                          reinterpret_cast<LPARAM>(rect)));
}

int CHeaderCtrl::OrderToIndex(int order) const {
    return static_cast<int>(const_cast<CHeaderCtrl*>(this)->SendMessage(HDM_ORDERTOINDEX, static_cast<WPARAM>(order)));
}

BOOL CHeaderCtrl::GetOrderArray(LPINT array, int count) const {
    return static_cast<BOOL>(const_cast<CHeaderCtrl*>(this)->SendMessage(HDM_GETORDERARRAY, static_cast<WPARAM>(count),
                                                                          reinterpret_cast<LPARAM>(array)));
}

BOOL CHeaderCtrl::SetOrderArray(int count, LPINT array) {
    return static_cast<BOOL>(SendMessage(HDM_SETORDERARRAY, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(array)));
}

BOOL CHeaderCtrl::Layout(HDLAYOUT* layout) {
    return static_cast<BOOL>(SendMessage(HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(layout)));
}

int CHeaderCtrl::HitTest(LPHDHITTESTINFO info) {
    return static_cast<int>(SendMessage(HDM_HITTEST, 0, reinterpret_cast<LPARAM>(info)));
}

CImageList* CHeaderCtrl::SetImageList(CImageList* images) {
    return reinterpret_cast<CImageList*>(SendMessage(HDM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images)));
}

CImageList* CHeaderCtrl::GetImageList() const {
    return reinterpret_cast<CImageList*>(const_cast<CHeaderCtrl*>(this)->SendMessage(HDM_GETIMAGELIST));
}

// Draws nothing.
void CHeaderCtrl::DrawItem(LPDRAWITEMSTRUCT) {}
