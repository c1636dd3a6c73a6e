// Placeholder skinned controls, only until the real ones are merged in.
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Static.h"

// An image button whose image loading reports success without loading anything; the show-text
// setting is ignored.
class CvImgButton : public CButton {
public:
    bool LoadImages(WORD, WORD, WORD, LPCSTR) { return true; }
    void SetShowText(bool) {}
};

class CvImagesStatic : public CStatic {
public:
    // The panel takes ownership through unique_ptr, so each added picture is deleted with the
    // control.
    void AddImage(CxImage* image) { images_.emplace_back(image); }
    // Invalidate makes the control repaint for the new index; any value is stored as given.
    void SetImageIndex(unsigned index) { index_ = index; Invalidate(); }
    unsigned GetImageIndex() const { return index_; }
    bool CaptureBackground(CDC*) { return true; }

private:
    std::vector<std::unique_ptr<CxImage>> images_;
    unsigned index_ = 0;
};

// Colour and font settings are accepted and ignored.
class CColorStatic : public CStatic {
public:
    void SetTextColor(COLORREF) {}
    void SetUseOwnFont(bool) {}
};
