/*
 * Maps combo-box operations onto the window's QComboBox. Each method finds the widget through
 * ComboOf and returns CB_ERR, or does nothing, when the window has none. The program's own changes
 * run under a QSignalBlocker, so they send the parent no notification. They also restore Windows
 * list behaviour where Qt differs, such as keeping no selection. Texts pass as UTF-8 in both
 * directions, and item data is stored as a quintptr on each item.
 */
#include "platform/ui/ComboBox.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QSignalBlocker>
#include <QVariant>

#include <cstring>

namespace {

QComboBox* ComboOf(const CWnd* wnd) {
    return qobject_cast<QComboBox*>(wnd->GetWidget());
}

bool SameText(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Searches from the item after `startAfter` round to it; -1 when none matches.
template <class Match>
int Search(const QComboBox* c, int startAfter, Match match) {
    int count = c->count();
    if (count == 0) return CB_ERR;
    // The search starts after startAfter and wraps, checking startAfter itself last: with 5 items
    // and startAfter 3 the order is 4, 0, 1, 2, 3. A startAfter of -1, or one out of range, starts
    // at 0.
    int first = (startAfter < 0 || startAfter >= count) ? 0 : startAfter + 1;
    for (int n = 0; n < count; ++n) {
        int i = (first + n) % count;
        if (match(c->itemText(i))) return i;
    }
    return CB_ERR;
}

}  // namespace

BOOL CComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create("COMBOBOX", "", style, rect, parent, id);
}

int CComboBox::AddString(LPCSTR text) {
    QComboBox* c = ComboOf(this);
    if (!c || !text) return CB_ERR;
    QString item = QString::fromUtf8(text);
    int index = c->count();
    // The new item goes after every item that compares equal or lower, ignoring case, so equal
    // texts keep their insertion order; adding banana to apple, Cherry gives index 1.
    if (GetStyle() & CBS_SORT) {
        index = 0;
        while (index < c->count() && c->itemText(index).compare(item, Qt::CaseInsensitive) <= 0) ++index;
    }
    return InsertString(index, text);
}

int CComboBox::InsertString(int index, LPCSTR text) {
    QComboBox* c = ComboOf(this);
    if (!c || !text) return CB_ERR;
    // A negative index appends, and an index equal to the count is also a valid append; any index
    // past the count fails.
    if (index < 0) index = c->count();
    if (index > c->count()) return CB_ERR;
    int selected = c->currentIndex();
    QSignalBlocker block(c);
    c->insertItem(index, QString::fromUtf8(text));
    // Qt selects the first item added to an empty list; a Windows list keeps having none.
    if (selected < 0) c->setCurrentIndex(-1);
    return index;
}

int CComboBox::DeleteString(UINT index) {
    QComboBox* c = ComboOf(this);
    // The index is unsigned, so no negative value gets through; deleting the selected item leaves
    // none selected.
    if (!c || index >= static_cast<UINT>(c->count())) return CB_ERR;
    int selected = c->currentIndex();
    QSignalBlocker block(c);
    c->removeItem(static_cast<int>(index));
    if (selected == static_cast<int>(index)) c->setCurrentIndex(-1);
    return c->count();
}

void CComboBox::ResetContent() {
    if (QComboBox* c = ComboOf(this)) {
        QSignalBlocker block(c);
        c->clear();
        // Set explicitly so the emptied list keeps no selection.
        c->setCurrentIndex(-1);
    }
}

int CComboBox::GetCount() const {
    QComboBox* c = ComboOf(this);
    return c ? c->count() : CB_ERR;
}

int CComboBox::GetCurSel() const {
    QComboBox* c = ComboOf(this);
    return c ? c->currentIndex() : CB_ERR;
}

int CComboBox::SetCurSel(int select) {
    QComboBox* c = ComboOf(this);
    if (!c) return CB_ERR;
    QSignalBlocker block(c);
    // -1 and any out-of-range index clear the selection and report CB_ERR.
    if (select < 0 || select >= c->count()) {
        c->setCurrentIndex(-1);
        return CB_ERR;
    }
    c->setCurrentIndex(select);
    return select;
}

int CComboBox::GetLBText(int index, LPSTR buffer) const {
    QComboBox* c = ComboOf(this);
    if (!c || index < 0 || index >= c->count() || !buffer) return CB_ERR;
    QByteArray text = c->itemText(index).toUtf8();
    // Copies the text with its terminator, so the buffer must hold GetLBTextLen(index) + 1 bytes;
    // lengths count UTF-8 bytes, so é takes 2.
    std::memcpy(buffer, text.constData(), static_cast<std::size_t>(text.size()) + 1);
    return static_cast<int>(text.size());
}

void CComboBox::GetLBText(int index, std::string& text) const {
    QComboBox* c = ComboOf(this);
    text = (c && index >= 0 && index < c->count()) ? c->itemText(index).toStdString() : std::string();
}

int CComboBox::GetLBTextLen(int index) const {
    QComboBox* c = ComboOf(this);
    if (!c || index < 0 || index >= c->count()) return CB_ERR;
    // The length is in UTF-8 bytes, matching what GetLBText copies.
    return static_cast<int>(c->itemText(index).toUtf8().size());
}

int CComboBox::FindString(int startAfter, LPCSTR prefix) const {
    QComboBox* c = ComboOf(this);
    if (!c || !prefix) return CB_ERR;
    QString p = QString::fromUtf8(prefix);
    return Search(c, startAfter, [&](const QString& t) { return t.startsWith(p, Qt::CaseInsensitive); });
}

int CComboBox::FindStringExact(int startAfter, LPCSTR text) const {
    QComboBox* c = ComboOf(this);
    if (!c || !text) return CB_ERR;
    QString s = QString::fromUtf8(text);
    return Search(c, startAfter, [&](const QString& t) { return SameText(t, s); });
}

int CComboBox::SelectString(int startAfter, LPCSTR prefix) {
    // The selection goes through SetCurSel, so no notification is sent; when nothing matches, the
    // selection stays as it was.
    int index = FindString(startAfter, prefix);
    if (index != CB_ERR) SetCurSel(index);
    return index;
}

int CComboBox::SetItemData(int index, DWORD_PTR data) {
    QComboBox* c = ComboOf(this);
    if (!c || index < 0 || index >= c->count()) return CB_ERR;
    c->setItemData(index, QVariant::fromValue<quintptr>(data));
    return 0;
}

DWORD_PTR CComboBox::GetItemData(int index) const {
    QComboBox* c = ComboOf(this);
    if (!c || index < 0 || index >= c->count()) return static_cast<DWORD_PTR>(CB_ERR);
    // An item never given data holds no value and reads as 0; a bad index reads as CB_ERR
    // converted to DWORD_PTR.
    return c->itemData(index).value<quintptr>();
}

BOOL CComboBox::GetDroppedState() const {
    QComboBox* c = ComboOf(this);
    // The list counts as dropped when the popup's view is visible.
    return c && c->view() && c->view()->isVisible();
}

void CComboBox::ShowDropDown(BOOL show) {
    if (QComboBox* c = ComboOf(this)) {
        if (show)
            c->showPopup();
        else
            c->hidePopup();
    }
}
