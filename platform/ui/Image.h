// CxImage: the imaging kit's picture object, as the skinned controls use it. Decodes a
// PNG resource (found with FindResourceA, type "PNG") or takes the colours of a bitmap,
// and draws it stretched into a rectangle of a device context, without smoothing, blended
// over what the context holds by the picture's alpha channel, leaving out the pixels of
// its transparent colour when it has one. Other formats of the kit are not offered.
//
//     CxImage* image = new CxImage(0);
//     image->LoadResource(FindResourceA(nullptr, MAKEINTRESOURCEA(243), "PNG"), CXIMAGE_FORMAT_PNG);
//     image->Draw(dc.GetSafeHdc(), rect);
//     delete image;
#pragma once

#include "platform/ui/Resources.h"
#include "platform/ui/WinUser.h"

#include <QImage>

#include <string>

inline constexpr DWORD CXIMAGE_FORMAT_UNKNOWN = 0;
inline constexpr DWORD CXIMAGE_FORMAT_PNG = 4;

class CxImage {
public:
    explicit CxImage(DWORD imageType = CXIMAGE_FORMAT_UNKNOWN);
    virtual ~CxImage();
    CxImage(const CxImage&) = delete;
    CxImage& operator=(const CxImage&) = delete;

    // Decodes a resource of this executable; false (and no picture) for a null resource,
    // another format than PNG, or bytes that do not decode.
    bool LoadResource(HRSRC resource, DWORD imageType, HMODULE module = nullptr);
    bool Decode(const BYTE* buffer, DWORD size, DWORD imageType);
    // Takes a copy of a bitmap's colours as a 24-bit picture (a pixel the bitmap holds
    // translucent gives the colour it shows over black); false, and no picture, for a
    // handle that is not a bitmap.
    bool CreateFromHBITMAP(HBITMAP bitmap);
    bool IsValid() const { return !image_.isNull(); }
    DWORD GetWidth() const { return static_cast<DWORD>(image_.width()); }
    DWORD GetHeight() const { return static_cast<DWORD>(image_.height()); }
    // Bits per pixel: 32 for a decoded PNG (with its alpha), 24 for a bitmap's colours,
    // 0 without a picture.
    WORD GetBpp() const { return static_cast<WORD>(image_.depth()); }
    void Destroy();

    // The colour whose pixels Draw leaves out. A picture has none until one is set; a new
    // picture (or none) drops it. GetTransColor is CLR_NONE while there is none.
    void SetTransColor(COLORREF colour) { transColour_ = colour & 0xFFFFFF; }
    bool IsTransparent() const { return transColour_ != CLR_NONE; }
    COLORREF GetTransColor() const { return transColour_; }
    const char* GetLastError() const { return error_.c_str(); }

    // Draws the picture stretched into `rect` (within `clip` when given); `smooth`
    // filters when stretching; `flipY` draws it upside down. False without a picture or
    // a valid context.
    bool Draw(HDC dc, const RECT& rect, RECT* clip = nullptr, bool smooth = false, bool flipY = false);
    bool Draw(HDC dc, long x = 0, long y = 0, long cx = -1, long cy = -1, RECT* clip = nullptr, bool smooth = false);

    // The picture (premultiplied ARGB32 when decoded, RGB888 when taken from a bitmap).
    const QImage& Image() const { return image_; }

private:
    QImage image_;
    std::string error_;
    COLORREF transColour_ = CLR_NONE;
};
