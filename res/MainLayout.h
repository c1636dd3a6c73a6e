// Geometry of the main window (dialog template 102), in pixels of its client area. The
// artwork is drawn at these sizes, so a picture fills its control exactly.
//
//  +--------------------------------------------------------------+
//  | [logo Tallinor]                                    [_]  [x]  |  title row
//  | +----------------------------------------------------------+ |
//  | | bars   [radio]   lock                  status decoration | |  status card (background)
//  | +----------------------------------------------------------+ |
//  | [ (o)      Connect      ]                 [cfg] [pin] [info] |  command row
//  +--------------------------------------------------------------+
#pragma once

namespace MainLayout {

struct Rect {
    int x, y, w, h;
};

inline constexpr int Width = 360;
inline constexpr int Height = 216;

inline constexpr Rect Close{320, 14, 24, 24};         // 1113, picture 250
inline constexpr Rect Minimise{292, 14, 24, 24};      // 1114, picture 251
inline constexpr Rect Title{16, 12, 200, 28};         // 1295, picture 240
inline constexpr Rect StatusPanel{224, 60, 112, 60};  // 1297, picture 248
inline constexpr Rect SignalBars{32, 70, 48, 40};     // 1284, pictures 233-238
inline constexpr Rect RadioInterface{96, 76, 64, 28}; // 1292, pictures 230-232
inline constexpr Rect PinLock{176, 72, 28, 36};       // 1293, picture 239
inline constexpr Rect Connect{16, 146, 196, 52};      // 1277, picture 243 (caption 24 px right)
inline constexpr Rect Configuration{228, 154, 36, 36};// 1281, picture 244
inline constexpr Rect Pin{268, 154, 36, 36};          // 1282, picture 245
inline constexpr Rect Information{308, 154, 36, 36};  // 1283, picture 246

}  // namespace MainLayout
