// Fonts: the one table that maps the faces the program names (Microsoft Sans Serif,
// MS Shell Dlg, Tahoma, Arial) to free families of the same metrics installed from
// Debian (Liberation Sans, with DejaVu Sans behind it), so text fits its rectangles the
// same on every machine. Sizes are pixels at 96 pixels per inch, as the program's
// original platform counts them.
#pragma once

#include "platform/ui/Gdi.h"

#include <QFont>
#include <QStringList>

#include <string>

namespace ui {

// The pixels per inch the layer reports and sizes fonts by.
inline constexpr int kLogPixels = 96;

// The families to ask for, in order, for a face name ("" is the default face).
QStringList FontFamiliesFor(const std::string& face);

// The font a LOGFONT describes.
QFont FontFromLogFont(const LOGFONTA& font);

// A dialog font: face and size in points (as dialog templates give them).
LOGFONTA DialogLogFont(const std::string& face, int points);

// Windows' dialog base units of a font: the average width of the letters and the
// height of a line, which dialog-unit geometry is measured in.
struct BaseUnits {
    int x;
    int y;
};
BaseUnits DialogBaseUnits(const QFont& font);

}  // namespace ui
