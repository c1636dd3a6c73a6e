// Device contexts over QPainter: a memory context paints into the bitmap selected into
// it; a window context paints into the window (inside its WM_PAINT or WM_ERASEBKGND,
// straight into the paint event; outside of them, into a layer over the window that
// stays until the area is invalidated, as screen pixels drawn by a client DC stay until
// repainted). Reading a window context (BitBlt from it) gives the window's own pixels
// without its child windows.
//
// Coordinates are logical (moved by SetWindowOrg / SetViewportOrg); clip regions are in
// device coordinates; rectangles exclude their right and bottom edges; lines exclude
// their last point. No antialiasing except for text. Every call is for the UI thread.
#pragma once

#include "platform/ui/Gdi.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Messages.h"

#include <memory>
#include <string>
#include <vector>

class CWnd;
class QImage;
class QRect;

// Background modes, stretch modes, raster operations.
inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;
inline constexpr int BLACKONWHITE = 1;
inline constexpr int WHITEONBLACK = 2;
inline constexpr int COLORONCOLOR = 3;
inline constexpr int HALFTONE = 4;
inline constexpr DWORD SRCCOPY = 0x00CC0020;
inline constexpr DWORD SRCPAINT = 0x00EE0086;
inline constexpr DWORD SRCAND = 0x008800C6;
inline constexpr DWORD SRCINVERT = 0x00660046;
inline constexpr DWORD PATCOPY = 0x00F00021;
inline constexpr DWORD BLACKNESS = 0x00000042;
inline constexpr DWORD WHITENESS = 0x00FF0062;

// DrawText formats.
inline constexpr UINT DT_TOP = 0x0;
inline constexpr UINT DT_LEFT = 0x0;
inline constexpr UINT DT_CENTER = 0x1;
inline constexpr UINT DT_RIGHT = 0x2;
inline constexpr UINT DT_VCENTER = 0x4;
inline constexpr UINT DT_BOTTOM = 0x8;
inline constexpr UINT DT_WORDBREAK = 0x10;
inline constexpr UINT DT_SINGLELINE = 0x20;
inline constexpr UINT DT_EXPANDTABS = 0x40;
inline constexpr UINT DT_NOCLIP = 0x100;
inline constexpr UINT DT_CALCRECT = 0x400;
inline constexpr UINT DT_NOPREFIX = 0x800;
inline constexpr UINT DT_END_ELLIPSIS = 0x8000;

// GetDeviceCaps indexes.
inline constexpr int HORZRES = 8;
inline constexpr int VERTRES = 10;
inline constexpr int BITSPIXEL = 12;
inline constexpr int PLANES = 14;
inline constexpr int NUMCOLORS = 24;
inline constexpr int LOGPIXELSX = 88;
inline constexpr int LOGPIXELSY = 90;

namespace ui::detail {
class PaintSession;
struct DcState;
}

class CDC {
public:
    CDC();
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    HDC m_hDC = nullptr;
    HDC m_hAttribDC = nullptr;
    operator HDC() const { return m_hDC; }
    HDC GetSafeHdc() const { return m_hDC; }
    // The live context of a handle, or null.
    static CDC* FromHandle(HDC dc);

    // A memory context (initially with a 1 x 1 bitmap selected).
    BOOL CreateCompatibleDC(CDC* dc);
    BOOL DeleteDC();

    // ---- objects ------------------------------------------------------------------------
    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    CFont* SelectObject(CFont* font);
    CBitmap* SelectObject(CBitmap* bitmap);
    HGDIOBJ SelectObject(HGDIOBJ object);
    CGdiObject* SelectStockObject(int which);
    CFont* GetCurrentFont() const;
    CBitmap* GetCurrentBitmap() const;

    // ---- attributes ---------------------------------------------------------------------
    int SetBkMode(int mode);
    int GetBkMode() const;
    COLORREF SetBkColor(COLORREF colour);
    COLORREF GetBkColor() const;
    COLORREF SetTextColor(COLORREF colour);
    COLORREF GetTextColor() const;
    int SetStretchBltMode(int mode);
    int GetStretchBltMode() const;
    CPoint SetBrushOrg(int x, int y);
    CPoint SetWindowOrg(int x, int y);
    CPoint SetWindowOrg(POINT p) { return SetWindowOrg(p.x, p.y); }
    CPoint GetWindowOrg() const;
    CPoint SetViewportOrg(int x, int y);
    CPoint GetViewportOrg() const;
    int SaveDC();
    BOOL RestoreDC(int saved);
    int GetDeviceCaps(int index) const;
    void LPtoDP(LPPOINT points, int count = 1) const;
    void DPtoLP(LPPOINT points, int count = 1) const;

    // ---- clipping -------------------------------------------------------------------------
    int SelectClipRgn(CRgn* region);
    int IntersectClipRect(int left, int top, int right, int bottom);
    int IntersectClipRect(LPCRECT rect) { return IntersectClipRect(rect->left, rect->top, rect->right, rect->bottom); }
    int ExcludeClipRect(int left, int top, int right, int bottom);
    int ExcludeClipRect(LPCRECT rect) { return ExcludeClipRect(rect->left, rect->top, rect->right, rect->bottom); }
    int GetClipBox(LPRECT rect) const;

    // ---- drawing ----------------------------------------------------------------------
    void FillSolidRect(LPCRECT rect, COLORREF colour);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF colour);
    void FillRect(LPCRECT rect, CBrush* brush);
    void FrameRect(LPCRECT rect, CBrush* brush);
    void Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight);
    void Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight);
    void DrawFocusRect(LPCRECT rect);
    BOOL Rectangle(int left, int top, int right, int bottom);
    BOOL Rectangle(LPCRECT rect) { return Rectangle(rect->left, rect->top, rect->right, rect->bottom); }
    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT p) { return MoveTo(p.x, p.y); }
    BOOL LineTo(int x, int y);
    BOOL LineTo(POINT p) { return LineTo(p.x, p.y); }
    COLORREF GetPixel(int x, int y) const;
    COLORREF SetPixel(int x, int y, COLORREF colour);

    BOOL BitBlt(int x, int y, int width, int height, CDC* source, int sx, int sy, DWORD rop);
    BOOL StretchBlt(int x, int y, int width, int height, CDC* source, int sx, int sy, int sw, int sh, DWORD rop);
    // Stretches the source into the rectangle, leaving pixels of the key colour out.
    BOOL TransparentBlt(int x, int y, int width, int height, CDC* source, int sx, int sy, int sw, int sh,
                        UINT transparentColour);
    BOOL DrawIcon(int x, int y, HICON icon);
    BOOL DrawIcon(POINT p, HICON icon) { return DrawIcon(p.x, p.y, icon); }
    // Moves the pixels of scrollRect (the whole surface when null) by (dx, dy) within
    // clipRect; the uncovered part goes to *update.
    BOOL ScrollDC(int dx, int dy, LPCRECT scrollRect, LPCRECT clipRect, CRgn* updateRegion, LPRECT update);

    // ---- text ------------------------------------------------------------------------
    // The DT_ formats above; returns the height of the text (with DT_CALCRECT the
    // rectangle grows or shrinks to the text and nothing is drawn).
    int DrawText(LPCSTR text, int count, LPRECT rect, UINT format);
    int DrawText(const std::string& text, LPRECT rect, UINT format);
    BOOL TextOut(int x, int y, LPCSTR text, int count);
    BOOL TextOut(int x, int y, const std::string& text);
    CSize GetTextExtent(LPCSTR text, int count) const;
    CSize GetTextExtent(const std::string& text) const;
    BOOL GetTextMetrics(LPTEXTMETRIC metrics) const;

    // Draws an image stretched into `rect`, blended over the surface by its alpha channel
    // (the imaging kit's drawing), within `clip` (logical coordinates) when given.
    BOOL DrawImage(const RECT& rect, const QImage& image, bool smooth, const RECT* clip = nullptr);

    // ---- layer use --------------------------------------------------------------------
    // A context on a window (client area), inside the window's paint when one runs.
    void AttachWindow(CWnd* wnd);
    // The surface's pixels in device coordinates (a copy).
    QImage ReadDevice(const QRect& area) const;
    // The full size of the surface in device pixels.
    CSize DeviceSize() const;

protected:
    friend class DcPainter;
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The context of a paint: inside OnPaint (or OnEraseBkgnd), the paint event of the window.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC() override;
    HWND m_hWnd = nullptr;
    PAINTSTRUCT m_ps{};
};

class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* wnd);
    HWND m_hWnd = nullptr;
};

class CWindowDC : public CDC {
public:
    explicit CWindowDC(CWnd* wnd);
    HWND m_hWnd = nullptr;
};

// ---- handle functions ------------------------------------------------------------------
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
int SetBkMode(HDC dc, int mode);
COLORREF SetTextColor(HDC dc, COLORREF colour);
COLORREF SetBkColor(HDC dc, COLORREF colour);
int GetDeviceCaps(HDC dc, int index);
int FillRect(HDC dc, LPCRECT rect, HBRUSH brush);
int DrawTextA(HDC dc, LPCSTR text, int count, LPRECT rect, UINT format);
BOOL BitBlt(HDC dc, int x, int y, int width, int height, HDC source, int sx, int sy, DWORD rop);
BOOL StretchBlt(HDC dc, int x, int y, int width, int height, HDC source, int sx, int sy, int sw, int sh, DWORD rop);
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);
int SelectClipRgn(HDC dc, HRGN region);
