// Dialog templates as data: the dialog's caption, style, font and size, and its controls
// by window class, id, text, style and rectangle, in the order they are created (which
// is the tab order, and later controls lie above earlier ones).
//
// Geometry is in dialog units of the template's font (a quarter of the average letter
// width across, an eighth of the line height down), so a dialog keeps its proportions
// with the font; a template may give pixels instead.
#pragma once

#include "platform/ui/Styles.h"

#include <QRect>
#include <QSize>

#include <string>
#include <vector>

namespace ui {

struct ControlTemplate {
    const char* className;  // "BUTTON", "STATIC", "EDIT", "COMBOBOX", "msctls_progress32"
    int id;                 // IDC_STATIC (-1) for controls nobody addresses
    const char* text;       // for an SS_ICON static: "#" and the icon's resource id
    DWORD style;            // WS_CHILD is implied
    int x;
    int y;
    int cx;
    int cy;
};

struct DialogTemplate {
    int id;
    const char* caption;
    DWORD style;
    const char* fontFace;
    int fontPoints;
    int cx;
    int cy;
    bool pixels;  // geometry in pixels instead of dialog units
    std::vector<ControlTemplate> controls;
};

// The template of an id: one registered at run time (tests), else the program's.
const DialogTemplate* FindDialogTemplate(int id);
// The program's templates (the resource data).
const std::vector<DialogTemplate>& ProgramDialogTemplates();
// Adds a template (replacing a registered one of the same id); for tests.
void RegisterDialogTemplate(const DialogTemplate& dialog);
void UnregisterDialogTemplate(int id);

// Pixel geometry: a control's rectangle in the dialog's client area, and the client size.
QRect ControlRect(const DialogTemplate& dialog, const ControlTemplate& control);
QSize DialogClientSize(const DialogTemplate& dialog);

}  // namespace ui
