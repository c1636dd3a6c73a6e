// Image lists: equal-sized pictures by index, drawn at a point (ILD_TRANSPARENT: blended by
// alpha or, for masked lists, without the mask colour; ILD_FOCUS / ILD_SELECTED: tinted
// 25 % / 50 % with the foreground colour, the highlight colour by default).
#pragma once

#include "platform/ui/DC.h"

struct _IMAGELIST;
using HIMAGELIST = _IMAGELIST*;

struct IMAGEINFO {
    HBITMAP hbmImage;
    HBITMAP hbmMask;
    int Unused1;
    int Unused2;
    RECT rcImage;
};

inline constexpr UINT ILC_MASK = 0x1;
inline constexpr UINT ILC_COLOR = 0x0;
inline constexpr UINT ILC_COLOR24 = 0x18;
inline constexpr UINT ILC_COLOR32 = 0x20;
inline constexpr UINT ILD_NORMAL = 0x0;
inline constexpr UINT ILD_TRANSPARENT = 0x1;
inline constexpr UINT ILD_BLEND25 = 0x2;
inline constexpr UINT ILD_FOCUS = 0x2;
inline constexpr UINT ILD_BLEND50 = 0x4;
inline constexpr UINT ILD_SELECTED = 0x4;
inline constexpr UINT ILD_BLEND = 0x4;

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow);
BOOL ImageList_Destroy(HIMAGELIST list);
HIMAGELIST ImageList_Duplicate(HIMAGELIST list);
// Adds the bitmap's pictures (its width divided by the list's picture width); the index of
// the first, or -1. Masked lists leave the mask's set pixels (or the key colour) out.
int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask);
int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF key);
int ImageList_AddIcon(HIMAGELIST list, HICON icon);
int ImageList_GetImageCount(HIMAGELIST list);
BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy);
BOOL ImageList_GetImageInfo(HIMAGELIST list, int index, IMAGEINFO* info);
COLORREF ImageList_SetBkColor(HIMAGELIST list, COLORREF colour);
// dx, dy: the part drawn from the top-left (0: the whole picture); background and
// foreground colours as CLR_NONE, CLR_DEFAULT or a colour.
BOOL ImageList_DrawEx(HIMAGELIST list, int index, HDC dc, int x, int y, int dx, int dy, COLORREF background,
                      COLORREF foreground, UINT style);
BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style);

class CImageList {
public:
    CImageList() = default;
    ~CImageList();
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    HIMAGELIST m_hImageList = nullptr;
    operator HIMAGELIST() const { return m_hImageList; }
    HIMAGELIST GetSafeHandle() const { return m_hImageList; }

    BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
    // A copy of another list.
    BOOL Create(CImageList* source);
    BOOL DeleteImageList();
    BOOL Attach(HIMAGELIST list);
    HIMAGELIST Detach();
    int Add(CBitmap* image, CBitmap* mask);
    int Add(CBitmap* image, COLORREF key);
    int Add(HICON icon);
    int GetImageCount() const { return ImageList_GetImageCount(m_hImageList); }
    BOOL GetImageInfo(int index, IMAGEINFO* info) const { return ImageList_GetImageInfo(m_hImageList, index, info); }
    COLORREF SetBkColor(COLORREF colour) { return ImageList_SetBkColor(m_hImageList, colour); }
    BOOL Draw(CDC* dc, int index, POINT at, UINT style);
    BOOL DrawEx(CDC* dc, int index, POINT at, SIZE size, COLORREF background, COLORREF foreground, UINT style);
};
