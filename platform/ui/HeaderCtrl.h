// CHeaderCtrl: the column header of a list (QHeaderView). Items have a text (or
// LPSTR_TEXTCALLBACK: the parent is asked with HDN_GETDISPINFO), a width, a format
// (HDF_LEFT/RIGHT/CENTER, HDF_OWNERDRAW: DrawItem paints the item) and an order (HDS_DRAGDROP
// lets the user move items). The parent hears of clicks (HDN_ITEMCLICK, with HDS_BUTTONS),
// double clicks on a divider (HDN_DIVIDERDBLCLICK), a divider dragged (HDN_BEGINTRACK,
// then per move HDN_ITEMCHANGING, whose item width the parent may change, and HDN_TRACK,
// then HDN_ENDTRACK and HDN_ITEMCHANGED), an item moved (HDN_ENDDRAG) and right clicks
// (NM_RCLICK), through WM_NOTIFY.
#pragma once

#include "platform/ui/Wnd.h"

// Only declared here: SetImageList and GetImageList take and return it by pointer.
class CImageList;

// Item record for InsertItem, GetItem and SetItem. The HDI_ bits in mask name which other fields
// count. cxy is the width, and HDI_WIDTH and HDI_HEIGHT share one bit. pszText may be
// LPSTR_TEXTCALLBACK.
struct HDITEMA {
    UINT mask;
    int cxy;
    LPSTR pszText;
    HBITMAP hbm;
    // Size of the buffer pszText points to when an item's text is read back.
    int cchTextMax;
    int fmt;
    LPARAM lParam;
    int iImage;
    // The item's display position, which can differ from its index once items are reordered.
    int iOrder;
};
using HDITEM = HDITEMA;
using LPHDITEM = HDITEMA*;

struct WINDOWPOS {
    HWND hwnd;
    HWND hwndInsertAfter;
    int x;
    int y;
    int cx;
    int cy;
    UINT flags;
};

// Argument of Layout: prc is the rectangle the header is to fit in, and pwpos receives the
// position and size the header should take.
struct HDLAYOUT {
    RECT* prc;
    WINDOWPOS* pwpos;
};
using LPHDLAYOUT = HDLAYOUT*;

// Argument of HitTest: pt is the point to test, flags receives HHT_ bits and iItem the item found
// there.
struct HDHITTESTINFO {
    POINT pt;
    UINT flags;
    int iItem;
};
using LPHDHITTESTINFO = HDHITTESTINFO*;

// Payload of the HDN_ notifications. For HDN_ITEMCHANGING, pitem carries the new width, which the
// parent may alter before it applies.
struct NMHEADERA {
    NMHDR hdr;
    int iItem;
    int iButton;
    HDITEMA* pitem;
};
using NMHEADER = NMHEADERA;
using LPNMHEADER = NMHEADERA*;

// Payload of HDN_GETDISPINFO; the parent writes at most cchTextMax characters into pszText for
// item iItem.
struct NMHDDISPINFOA {
    NMHDR hdr;
    int iItem;
    UINT mask;
    LPSTR pszText;
    int cchTextMax;
    int iImage;
    LPARAM lParam;
};
using NMHDDISPINFO = NMHDDISPINFOA;
using LPNMHDDISPINFO = NMHDDISPINFOA*;

// The pointer value -1, used only as a marker to compare against and never to read through.
inline const LPSTR LPSTR_TEXTCALLBACKA = reinterpret_cast<LPSTR>(static_cast<std::intptr_t>(-1));
inline const LPSTR LPSTR_TEXTCALLBACK = LPSTR_TEXTCALLBACKA;

inline constexpr UINT HDI_WIDTH = 0x1;
inline constexpr UINT HDI_HEIGHT = 0x1;
inline constexpr UINT HDI_TEXT = 0x2;
inline constexpr UINT HDI_FORMAT = 0x4;
inline constexpr UINT HDI_LPARAM = 0x8;
inline constexpr UINT HDI_BITMAP = 0x10;
inline constexpr UINT HDI_IMAGE = 0x20;
inline constexpr UINT HDI_ORDER = 0x80;

// HDF_JUSTIFYMASK covers the three alignment values, so fmt & HDF_JUSTIFYMASK gives HDF_LEFT,
// HDF_RIGHT or HDF_CENTER, while the remaining bits combine freely.
inline constexpr int HDF_LEFT = 0x0;
inline constexpr int HDF_RIGHT = 0x1;
inline constexpr int HDF_CENTER = 0x2;
inline constexpr int HDF_JUSTIFYMASK = 0x3;
inline constexpr int HDF_SORTDOWN = 0x200;
inline constexpr int HDF_SORTUP = 0x400;
inline constexpr int HDF_IMAGE = 0x800;
inline constexpr int HDF_BITMAP = 0x2000;
inline constexpr int HDF_STRING = 0x4000;
inline constexpr int HDF_OWNERDRAW = 0x8000;

inline constexpr UINT HHT_NOWHERE = 0x1;
inline constexpr UINT HHT_ONHEADER = 0x2;
inline constexpr UINT HHT_ONDIVIDER = 0x4;
inline constexpr UINT HHT_ONDIVOPEN = 0x8;
inline constexpr UINT HHT_ABOVE = 0x100;
inline constexpr UINT HHT_BELOW = 0x200;
inline constexpr UINT HHT_TORIGHT = 0x400;
inline constexpr UINT HHT_TOLEFT = 0x800;

// Header messages counted upward from HDM_FIRST; the plain names alias the A variants.
inline constexpr UINT HDM_FIRST = 0x1200;
inline constexpr UINT HDM_GETITEMCOUNT = HDM_FIRST + 0;
inline constexpr UINT HDM_INSERTITEMA = HDM_FIRST + 1;
inline constexpr UINT HDM_DELETEITEM = HDM_FIRST + 2;
inline constexpr UINT HDM_GETITEMA = HDM_FIRST + 3;
inline constexpr UINT HDM_SETITEMA = HDM_FIRST + 4;
inline constexpr UINT HDM_LAYOUT = HDM_FIRST + 5;
inline constexpr UINT HDM_HITTEST = HDM_FIRST + 6;
inline constexpr UINT HDM_GETITEMRECT = HDM_FIRST + 7;
inline constexpr UINT HDM_SETIMAGELIST = HDM_FIRST + 8;
inline constexpr UINT HDM_GETIMAGELIST = HDM_FIRST + 9;
inline constexpr UINT HDM_ORDERTOINDEX = HDM_FIRST + 15;
inline constexpr UINT HDM_GETORDERARRAY = HDM_FIRST + 17;
inline constexpr UINT HDM_SETORDERARRAY = HDM_FIRST + 18;
inline constexpr UINT HDM_INSERTITEM = HDM_INSERTITEMA;
inline constexpr UINT HDM_GETITEM = HDM_GETITEMA;
inline constexpr UINT HDM_SETITEM = HDM_SETITEMA;

// Notifications count downward from HDN_FIRST as unsigned values, so HDN_ITEMCHANGING equals
// HDN_FIRST and HDN_ENDDRAG is HDN_FIRST - 11.
inline constexpr UINT HDN_FIRST = static_cast<UINT>(-300);
inline constexpr UINT HDN_ITEMCHANGINGA = HDN_FIRST - 0;
inline constexpr UINT HDN_ITEMCHANGEDA = HDN_FIRST - 1;
inline constexpr UINT HDN_ITEMCLICKA = HDN_FIRST - 2;
inline constexpr UINT HDN_ITEMDBLCLICKA = HDN_FIRST - 3;
inline constexpr UINT HDN_DIVIDERDBLCLICKA = HDN_FIRST - 5;
inline constexpr UINT HDN_BEGINTRACKA = HDN_FIRST - 6;
inline constexpr UINT HDN_ENDTRACKA = HDN_FIRST - 7;
inline constexpr UINT HDN_TRACKA = HDN_FIRST - 8;
inline constexpr UINT HDN_GETDISPINFOA = HDN_FIRST - 9;
inline constexpr UINT HDN_BEGINDRAG = HDN_FIRST - 10;
inline constexpr UINT HDN_ENDDRAG = HDN_FIRST - 11;
inline constexpr UINT HDN_ITEMCHANGING = HDN_ITEMCHANGINGA;
inline constexpr UINT HDN_ITEMCHANGED = HDN_ITEMCHANGEDA;
inline constexpr UINT HDN_ITEMCLICK = HDN_ITEMCLICKA;
inline constexpr UINT HDN_DIVIDERDBLCLICK = HDN_DIVIDERDBLCLICKA;
inline constexpr UINT HDN_BEGINTRACK = HDN_BEGINTRACKA;
inline constexpr UINT HDN_ENDTRACK = HDN_ENDTRACKA;
inline constexpr UINT HDN_TRACK = HDN_TRACKA;
inline constexpr UINT HDN_GETDISPINFO = HDN_GETDISPINFOA;

// Item methods address items by index; OrderToIndex maps a display position back to that index.
class CHeaderCtrl : public CWnd {
public:
    using CWnd::Create;
    // Creates the header as a child of parent with the given id; the HDS_ style bits turn on
    // buttons and drag-and-drop.
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    int GetItemCount() const;
    // The new item's index (or -1).
    int InsertItem(int index, HDITEMA* item);
    BOOL DeleteItem(int index);
    BOOL GetItem(int index, HDITEMA* item) const;
    BOOL SetItem(int index, HDITEMA* item);
    BOOL GetItemRect(int index, LPRECT rect) const;
    int OrderToIndex(int order) const;
    // count is the number of entries in array, one per item, listed in display order.
    BOOL GetOrderArray(LPINT array, int count) const;
    BOOL SetOrderArray(int count, LPINT array);
    BOOL Layout(HDLAYOUT* layout);
    // Fills info's flags and iItem for the point in info->pt.
    int HitTest(LPHDHITTESTINFO info);
    CImageList* SetImageList(CImageList* images);
    CImageList* GetImageList() const;

    // Owner-drawn items (HDF_OWNERDRAW) paint here.
    void DrawItem(LPDRAWITEMSTRUCT item) override;
};
