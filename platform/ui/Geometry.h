// CPoint, CSize and CRect over POINT, SIZE and RECT, and the rectangle functions.
// Rectangles exclude their right and bottom edges, as in Windows.
#pragma once

#include "platform/ui/WinUser.h"

#include <algorithm>

// Keeps cx and cy; converts implicitly from SIZE, so SIZE values can be passed where CSize is
// expected.
class CSize : public SIZE {
public:
    CSize() : SIZE{0, 0} {}
    CSize(int cx, int cy) : SIZE{cx, cy} {}
    CSize(SIZE s) : SIZE(s) {}
    // Symmetric, so that comparing two CSize (or a CSize and a SIZE, either way round) has
    // one best candidate; != follows from ==.
    friend bool operator==(const SIZE& a, const SIZE& b) { return a.cx == b.cx && a.cy == b.cy; }
};

class CPoint : public POINT {
public:
    CPoint() : POINT{0, 0} {}
    CPoint(int x, int y) : POINT{x, y} {}
    CPoint(POINT p) : POINT(p) {}
    // A point packed into an LPARAM (x in the low word, y in the high word, both signed).
    explicit CPoint(LPARAM l) : POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)} {}
    void Offset(int dx, int dy) { x += dx; y += dy; }
    friend bool operator==(const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }
    // Moving a point by a size gives a point, while the difference of two points gives a size:
    // (5,7) - (2,3) is CSize(3,4).
    CPoint operator+(const SIZE& s) const { return {x + s.cx, y + s.cy}; }
    CPoint operator-(const SIZE& s) const { return {x - s.cx, y - s.cy}; }
    CSize operator-(const POINT& p) const { return {x - p.x, y - p.y}; }
    // Lets a CPoint be passed where a POINT pointer is expected.
    operator LPPOINT() { return this; }
};

// Fails on a null pointer; in that case nothing is written.
inline BOOL SetRect(LPRECT r, int left, int top, int right, int bottom) {
    if (!r) return FALSE;
    *r = {left, top, right, bottom};
    return TRUE;
}
inline BOOL SetRectEmpty(LPRECT r) { return SetRect(r, 0, 0, 0, 0); }
inline BOOL CopyRect(LPRECT to, LPCRECT from) {
    if (!to || !from) return FALSE;
    *to = *from;
    return TRUE;
}
// A null pointer counts as empty, as does an inverted rectangle: {10,0,5,5} is empty because right
// <= left.
inline BOOL IsRectEmpty(LPCRECT r) { return !r || r->right <= r->left || r->bottom <= r->top; }
// Left and top are inside, right and bottom outside: {0,0,10,10} holds (0,0) and (9,9) but not
// (10,5).
inline BOOL PtInRect(LPCRECT r, POINT p) {
    return r && p.x >= r->left && p.x < r->right && p.y >= r->top && p.y < r->bottom;
}
inline BOOL OffsetRect(LPRECT r, int dx, int dy) {
    if (!r) return FALSE;
    r->left += dx; r->right += dx; r->top += dy; r->bottom += dy;
    return TRUE;
}
// Each side moves by the amount, so the width grows by 2 * dx; negative amounts shrink the
// rectangle.
inline BOOL InflateRect(LPRECT r, int dx, int dy) {
    if (!r) return FALSE;
    r->left -= dx; r->right += dx; r->top -= dy; r->bottom += dy;
    return TRUE;
}
// The common part; an empty rectangle (and FALSE) when there is none.
inline BOOL IntersectRect(LPRECT out, LPCRECT a, LPCRECT b) {
    if (!out || !a || !b) return FALSE;
    RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
           std::min(a->bottom, b->bottom)};
    if (IsRectEmpty(&r)) {
        SetRectEmpty(out);
        return FALSE;
    }
    *out = r;
    return TRUE;
}
// An empty input is ignored. When both are empty, out is b and the result is FALSE.
inline BOOL UnionRect(LPRECT out, LPCRECT a, LPCRECT b) {
    if (!out || !a || !b) return FALSE;
    if (IsRectEmpty(a)) { *out = *b; return !IsRectEmpty(b); }
    if (IsRectEmpty(b)) { *out = *a; return TRUE; }
    *out = {std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
            std::max(a->bottom, b->bottom)};
    return TRUE;
}
inline BOOL EqualRect(LPCRECT a, LPCRECT b) {
    return a && b && a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

class CRect : public RECT {
public:
    CRect() : RECT{0, 0, 0, 0} {}
    CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    CRect(const RECT& r) : RECT(r) {}
    // A null pointer gives the zero rectangle.
    CRect(LPCRECT r) : RECT(r ? *r : RECT{0, 0, 0, 0}) {}
    CRect(POINT topLeft, SIZE size) : RECT{topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy} {}
    CRect(POINT topLeft, POINT bottomRight) : RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y} {}

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return {Width(), Height()}; }
    CPoint TopLeft() const { return {left, top}; }
    CPoint BottomRight() const { return {right, bottom}; }
    // Integer division truncates: {0,0,5,5} has centre (2,2).
    CPoint CenterPoint() const { return {(left + right) / 2, (top + bottom) / 2}; }
    BOOL IsRectEmpty() const { return ::IsRectEmpty(this); }
    // All four fields zero. {5,5,5,5} is empty but not null.
    BOOL IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    BOOL PtInRect(POINT p) const { return ::PtInRect(this, p); }
    void SetRect(int l, int t, int r, int b) { *this = CRect(l, t, r, b); }
    void SetRectEmpty() { SetRect(0, 0, 0, 0); }
    void CopyRect(LPCRECT r) { ::CopyRect(this, r); }
    BOOL EqualRect(LPCRECT r) const { return ::EqualRect(this, r); }
    void OffsetRect(int dx, int dy) { ::OffsetRect(this, dx, dy); }
    void OffsetRect(POINT p) { OffsetRect(p.x, p.y); }
    void OffsetRect(SIZE s) { OffsetRect(s.cx, s.cy); }
    // right is set first, while Width() still reads the old left; swapping the two lines would
    // lose the width.
    void MoveToX(int x) { right = Width() + x; left = x; }
    void MoveToY(int y) { bottom = Height() + y; top = y; }
    void MoveToXY(int x, int y) { MoveToX(x); MoveToY(y); }
    void InflateRect(int dx, int dy) { ::InflateRect(this, dx, dy); }
    // Each side moves by its own amount, outward for positive values.
    void InflateRect(int l, int t, int r, int b) { left -= l; top -= t; right += r; bottom += b; }
    void DeflateRect(int dx, int dy) { ::InflateRect(this, -dx, -dy); }
    void DeflateRect(int l, int t, int r, int b) { left += l; top += t; right -= r; bottom -= b; }
    BOOL IntersectRect(LPCRECT a, LPCRECT b) { return ::IntersectRect(this, a, b); }
    BOOL UnionRect(LPCRECT a, LPCRECT b) { return ::UnionRect(this, a, b); }
    // Swaps reversed edges, so {10,10,0,0} becomes {0,0,10,10} and no longer counts as empty.
    void NormalizeRect() {
        if (left > right) std::swap(left, right);
        if (top > bottom) std::swap(top, bottom);
    }
    friend bool operator==(const RECT& a, const RECT& b) { return ::EqualRect(&a, &b); }
    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }
};
