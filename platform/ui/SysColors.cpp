/*
 * Win32 system colour and metric indices are answered from the current Qt palette and style, read
 * again on every call. Solid brushes are cached per index and colour, so repeated calls give the
 * same handle while the colour stays the same.
 */
#include "platform/ui/SysColors.h"

#include "platform/ui/Gdi.h"
#include "platform/ui/GdiQt.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QStyle>
#include <QStyleHints>

#include <map>
#include <mutex>

COLORREF GetSysColor(int index) {
    const QPalette palette = QGuiApplication::palette();
    // Any index not listed falls back to the Window colour.
    QPalette::ColorRole role = QPalette::Window;
    switch (index) {
        case COLOR_SCROLLBAR: role = QPalette::Mid; break;
        case COLOR_MENU: role = QPalette::Window; break;
        case COLOR_WINDOW: role = QPalette::Base; break;
        case COLOR_WINDOWTEXT: role = QPalette::Text; break;
        case COLOR_HIGHLIGHT: role = QPalette::Highlight; break;
        case COLOR_HIGHLIGHTTEXT: role = QPalette::HighlightedText; break;
        case COLOR_BTNFACE: role = QPalette::Button; break;
        case COLOR_BTNSHADOW: role = QPalette::Mid; break;
        // Grey text is the Disabled group's text colour. Every other role comes from the Active
        // group.
        case COLOR_GRAYTEXT: return ui::ToColorRef(palette.color(QPalette::Disabled, QPalette::Text));
        case COLOR_BTNTEXT: role = QPalette::ButtonText; break;
        case COLOR_BTNHIGHLIGHT: role = QPalette::Light; break;
        case COLOR_3DDKSHADOW: role = QPalette::Shadow; break;
        case COLOR_3DLIGHT: role = QPalette::Midlight; break;
        case COLOR_INFOTEXT: role = QPalette::ToolTipText; break;
        case COLOR_INFOBK: role = QPalette::ToolTipBase; break;
        default: break;
    }
    return ui::ToColorRef(palette.color(QPalette::Active, role));
}

HBRUSH GetSysColorBrush(int index) {
    static std::mutex lock;
    // The key includes the colour, so a palette change makes a new brush; brushes for old colours
    // stay in the map.
    static std::map<std::pair<int, COLORREF>, HBRUSH> brushes;
    // The colour is read before the lock is taken, so only the map access is serialised.
    const COLORREF colour = GetSysColor(index);
    std::lock_guard<std::mutex> guard(lock);
    HBRUSH& brush = brushes[{index, colour}];
    if (!brush) brush = CreateSolidBrush(colour);
    return brush;
}

BOOL CBrush::CreateSysColorBrush(int index) {
    return CreateSolidBrush(GetSysColor(index));
}

int GetSystemMetrics(int index) {
    // QApplication::style needs a widgets application. Under a plain QCoreApplication, style is
    // null and the fixed fallbacks below are used.
    QStyle* style = qobject_cast<QApplication*>(QCoreApplication::instance()) ? QApplication::style() : nullptr;
    switch (index) {
        case SM_CXSCREEN:
        case SM_CYSCREEN: {
            QScreen* screen = QGuiApplication::primaryScreen();
            // Without a primary screen the size defaults to 1024x768.
            QSize size = screen ? screen->size() : QSize(1024, 768);
            return index == SM_CXSCREEN ? size.width() : size.height();
        }
        case SM_CXVSCROLL:
        case SM_CYHSCROLL:
        case SM_CYVSCROLL:
        case SM_CXHSCROLL:
            // All four scroll-bar metrics use the style's scroll-bar extent, as Extent does for
            // bars without a set width.
            return style ? style->pixelMetric(QStyle::PM_ScrollBarExtent) : 16;
        case SM_CXHTHUMB:
        case SM_CYVTHUMB:
            // Thumb sizes use the style's minimum slider length.
            return style ? style->pixelMetric(QStyle::PM_ScrollBarSliderMin) : 16;
        case SM_CXICON:
        case SM_CYICON:
        case SM_CXCURSOR:
        case SM_CYCURSOR:
            return 32;
        case SM_CXSMICON:
        case SM_CYSMICON:
            return 16;
        case SM_CXDOUBLECLK:
        case SM_CYDOUBLECLK:
            return 4;
        default:
            // Indexes with no mapping return 0.
            return 0;
    }
}

UINT GetDoubleClickTime() {
    // The double-click interval is taken from the style hints, or 500 ms when none are available.
    return QGuiApplication::styleHints() ? static_cast<UINT>(QGuiApplication::styleHints()->mouseDoubleClickInterval())
                                         : 500;
}
