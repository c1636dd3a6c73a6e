/*
 * CStatic is backed by a QLabel. The icon handle is kept in the label's dynamic "icon" property,
 * so GetIcon returns exactly what SetIcon stored. The handle is only recorded and drawn, not
 * deleted.
 */
#include "platform/ui/Static.h"

#include "platform/ui/Cursor.h"

#include <QLabel>
#include <QPixmap>
#include <QVariant>

BOOL CStatic::Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create("STATIC", text, style, rect, parent, id);
}

HICON CStatic::SetIcon(HICON icon) {
    auto* label = qobject_cast<QLabel*>(GetWidget());
    if (!label) return nullptr;
    // This is null when no icon was set before, because the missing property converts to 0.
    auto previous = reinterpret_cast<HICON>(label->property("icon").value<quintptr>());
    label->setProperty("icon", QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(icon)));
    QImage image = ui::IconImage(icon);
    // A handle that yields no image clears the picture instead of keeping the old one.
    if (image.isNull())
        label->setPixmap(QPixmap());
    else
        label->setPixmap(QPixmap::fromImage(image));
    return previous;
}

HICON CStatic::GetIcon() const {
    auto* label = qobject_cast<QLabel*>(GetWidget());
    // This also gives null when the widget is not a QLabel.
    return label ? reinterpret_cast<HICON>(label->property("icon").value<quintptr>()) : nullptr;
}
