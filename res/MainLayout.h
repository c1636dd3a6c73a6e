// Geometry of the main window (dialog template 102), in pixels of its client area. The
// artwork is drawn at these sizes, so a picture fills its control exactly.
#pragma once

namespace MainLayout {

struct Rect {
    int x, y, w, h;
};

inline constexpr int Width = 340;
inline constexpr int Height = 220;

inline constexpr Rect Close{308, 8, 24, 24};          // 1113, picture 250
inline constexpr Rect Minimise{280, 8, 24, 24};       // 1114, picture 251
inline constexpr Rect Title{12, 8, 200, 32};          // 1295, picture 240
inline constexpr Rect StatusPanel{12, 48, 316, 60};   // 1297, picture 248
inline constexpr Rect SignalBars{24, 58, 48, 40};     // 1284, pictures 233-238
inline constexpr Rect RadioInterface{84, 64, 64, 28}; // 1292, pictures 230-232
inline constexpr Rect PinLock{160, 60, 28, 36};       // 1293, picture 239
inline constexpr Rect Connect{20, 132, 196, 52};      // 1277, picture 243 (caption 24 px right)
inline constexpr Rect Configuration{232, 140, 32, 32};// 1281, picture 244
inline constexpr Rect Pin{268, 140, 32, 32};          // 1282, picture 245
inline constexpr Rect Information{304, 140, 32, 32};  // 1283, picture 246

}  // namespace MainLayout
