/*
 * Turns a LOGFONT into a QFont: the face name picks an ordered list of families, the height
 * becomes a pixel size, and weight, italic, underline, strike-out and width are carried over.
 * DialogLogFont builds the LOGFONT for a face and point size, and DialogBaseUnits measures a font
 * in dialog base units.
 */
#include "platform/ui/Fonts.h"

#include "platform/Ascii.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ui {

namespace {

// Liberation Sans has the metrics of Arial, which the program's sans-serif faces share
// closely enough for text to fit the same rectangles; DejaVu Sans stands behind it.
const QStringList kSansFamilies = {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};

// One face name and the families asked for in its place.
struct FaceMapping {
    const char* face;
    const QStringList* families;
};
// Matched case-insensitively; the "" entry covers a LOGFONT with no face name.
const FaceMapping kFaceTable[] = {
    {"", &kSansFamilies},
    {"MS Shell Dlg", &kSansFamilies},
    {"MS Shell Dlg 2", &kSansFamilies},
    {"Microsoft Sans Serif", &kSansFamilies},
    {"MS Sans Serif", &kSansFamilies},
    {"Tahoma", &kSansFamilies},
    {"Arial", &kSansFamilies},
    {"System", &kSansFamilies},
};

// Pixel size of the characters for a LOGFONT height: negative heights are character
// heights, positive ones cell heights (characters plus internal leading).
int PixelSizeFor(const QFont& base, LONG height) {
    if (height < 0) return std::max<LONG>(1, -height);
    // A height of 0 becomes a 16-pixel font.
    if (height == 0) return 16;
    int size = static_cast<int>(height);
    QFont f = base;
    // A positive height is a cell height. The loop tries pixel sizes from the height downward
    // until a line fits it. For a height of 16, if a 16-pixel font's line is 19 pixels tall, it
    // tries 15, 14, and so on. It never goes below 1.
    while (size > 1) {
        f.setPixelSize(size);
        if (QFontMetrics(f).height() <= height) break;
        --size;
    }
    return size;
}

}  // namespace

QStringList FontFamiliesFor(const std::string& face) {
    // A face in the table gets only the sans families.
    for (const FaceMapping& m : kFaceTable)
        if (platform::ascii::EqualNoCase(face, m.face)) return *m.families;
    // An unknown face is asked for first, with the sans families behind it: "Courier New" gives
    // Courier New, Liberation Sans, DejaVu Sans.
    QStringList families{QString::fromStdString(face)};
    families += kSansFamilies;
    return families;
}

QFont FontFromLogFont(const LOGFONTA& lf) {
    // lfFaceName need not end in a zero, so it is copied into a zeroed buffer one byte longer.
    char face[LF_FACESIZE + 1] = {};
    std::memcpy(face, lf.lfFaceName, LF_FACESIZE);
    QFont font;
    font.setFamilies(FontFamiliesFor(face));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(PixelSizeFor(font, lf.lfHeight));
    // A weight of 0 or less becomes 400; other weights are clamped into 1..1000.
    font.setWeight(static_cast<QFont::Weight>(lf.lfWeight <= 0 ? 400 : std::clamp<LONG>(lf.lfWeight, 1, 1000)));
    font.setItalic(lf.lfItalic != 0);
    font.setUnderline(lf.lfUnderline != 0);
    font.setStrikeOut(lf.lfStrikeOut != 0);
    // A positive width sets the stretch as a percentage of the natural average character width: a
    // width of 8 over a natural width of 6 gives 133.
    if (lf.lfWidth > 0) {
        int natural = QFontMetrics(font).averageCharWidth();
        if (natural > 0) {
            int stretch = static_cast<int>(std::lround(100.0 * lf.lfWidth / natural));
            font.setStretch(std::clamp(stretch, 1, 4000));
        }
    }
    return font;
}

LOGFONTA DialogLogFont(const std::string& face, int points) {
    LOGFONTA lf{};
    // Points become a negative (character) pixel height at 96 per inch: 8 points give -MulDiv(8,
    // 96, 72) = -11.
    lf.lfHeight = -MulDiv(points, kLogPixels, 72);
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    // The copy stops one byte short of the field, so the last byte stays zero from the
    // value-initialised LOGFONT.
    std::strncpy(lf.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    return lf;
}

BaseUnits DialogBaseUnits(const QFont& font) {
    QFontMetrics metrics(font);
    int letters = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // The width is the average over the 52 letters, rounded half up: 312 pixels give 312 / 26 =
    // 12, then (12 + 1) / 2 = 6.
    return {(letters / 26 + 1) / 2, metrics.height()};
}

}  // namespace ui
