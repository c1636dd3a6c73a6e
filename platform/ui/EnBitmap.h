// CEnBitmap: a bitmap with the helpers a skinned button needs: loading from a file or a
// resource, cutting one cell out of a grid of equal cells, a window region of the pixels
// that are not the key colour, and drawing (copied, or stretched with the key colour left
// out).
#pragma once

#include "platform/ui/DC.h"

class CEnBitmap : public CBitmap {
public:
    // Loads a picture file (PNG or BMP), replacing the bitmap held.
    BOOL LoadImage(LPCSTR path);
    // Loads a bitmap resource, replacing the bitmap held.
    BOOL LoadImage(UINT resourceId);
    // Makes the bitmap a copy of the whole of another, replacing the bitmap held.
    BOOL CopyImage(HBITMAP bitmap);
    int GetWidth() const;
    int GetHeight() const;
    CRect GetRect() const { return CRect(0, 0, GetWidth(), GetHeight()); }
    // Copies the cell in column `column` and row `row` (both counted from 1) of a grid of
    // `columns` x `rows` equal cells into `target` (a new bitmap). FALSE for a cell
    // outside the grid.
    BOOL CopyCell(int column, int row, int columns, int rows, CBitmap& target) const;
    // A region (the caller owns it) of the pixels whose colour differs from `key` by
    // more than `tolerance` in at least one of red, green and blue.
    HRGN CreateRegion(COLORREF key, COLORREF tolerance) const;
    // Copies the bitmap into `rect` (stretched to it).
    BOOL Draw(CDC* dc, LPCRECT rect) const;
    // Stretches the bitmap into `rect`, leaving the pixels of `key` out.
    BOOL TransparentStretch(CDC* dc, LPCRECT rect, COLORREF key) const;
};
