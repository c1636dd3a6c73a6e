// The picture controls of the skinned main window: CvImgButton, a push button drawn from PNG
// pictures over a copy of what its parent shows under it, and CvImagesStatic, a panel that
// shows one picture of a list over its parent's background.
//
//     // members of the dialog, attached in DoDataExchange
//     CvImgButton m_connect;               DDX_Control(dx, 1277, m_connect);
//     CvImagesStatic m_signal;             DDX_Control(dx, 1284, m_signal);
//
//     // OnInitDialog
//     m_connect.LoadImages(243, 241, 242, "PNG");   // face, hover and pressed pictures
//     m_connect.SetShowText(true);                    // the window text, in white, 24 px right
//     auto* picture = new CxImage(0);
//     picture->LoadResource(FindResourceA(nullptr, MAKEINTRESOURCEA(234), "PNG"), CXIMAGE_FORMAT_PNG);
//     m_signal.AddImage(picture);                     // the panel owns it from now on
//     m_signal.SetImageIndex(0);                      // an index past the list: background only
//
//     // OnEraseBkgnd, with the background bitmap selected into `memory`
//     m_signal.CaptureBackground(&memory);
//
// The backgrounds come from the parent's own rendering: a button that was given none takes
// the parent's pixels under it without the parent's child windows, never the screen. A
// disabled button (EnableWindow(FALSE) or SetDrawState(2)) shows a dimmed look of its face
// and its caption in a dimmed colour.
//
// UI thread only.
#pragma once

#include "controls/DisabledLook.h"
#include "platform/ui/ToolTipCtrl.h"
#include "platform/ui/WindowLayer.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Ctrl::detail {

// An off-screen picture of a control's size: a memory context with a bitmap of its own
// selected into it. The displaced bitmap is selected back before the bitmap is deleted.
class Surface {
public:
    Surface() = default;
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    bool Exists() const { return m_exists; }
    CDC* DC() { return &m_dc; }
    int Width() const { return m_size.cx; }
    int Height() const { return m_size.cy; }

    // A new context compatible with `compatible` and a bitmap of the size selected into it.
    void Create(CDC* compatible, CSize size);
    void Release();
    // Creates the surface and copies the block at `at` (its size) from `source` into it.
    void Capture(CDC* source, const CRect& at);
    // The same copy, re-creating only the context; the bitmap is kept when its size fits.
    void Recapture(CDC* source, const CRect& at);
    // Copies the surface into `target` at (0, 0); nothing when it does not exist.
    void CopyTo(CDC* target) const;

private:
    CDC m_dc;
    CBitmap m_bitmap;
    CBitmap* m_displaced = nullptr;
    CSize m_size;
    bool m_exists = false;
};

// The block of the parent's client area a control covers: its window rectangle in the
// parent's client coordinates, with its client size.
CRect AreaInParent(const CWnd& control);

// Takes the parent's own pixels under the control, without the parent's child windows,
// unless the surface holds a background already.
void TakeParentBackground(Surface& background, const CWnd& control);
// Replaces the background with the block of `source` at the control's place; false (and
// nothing changed) for a null source.
bool CaptureBackground(Surface& background, const CWnd& control, CDC* source);

}  // namespace Ctrl::detail

class CvImgButton : public CButton {
public:
    // The caption's left edge lies this far right of the button's left edge.
    static constexpr int CAPTION_OFFSET = 24;
    static constexpr COLORREF CAPTION_COLOUR = RGB(255, 255, 255);
    static constexpr COLORREF DISABLED_CAPTION_COLOUR =
        RGB((Ctrl::DISABLED_CAPTION_RGB >> 16) & 0xFF, (Ctrl::DISABLED_CAPTION_RGB >> 8) & 0xFF, Ctrl::DISABLED_CAPTION_RGB & 0xFF);

    CvImgButton();
    ~CvImgButton() override;

    // Decodes the face (normal), hover and pressed pictures from the PNG resources of the
    // given type, in that order, stopping at the first failure; true when all three decoded.
    // The hover and pressed looks are those pictures under the face.
    bool LoadImages(WORD normalId, WORD hoverId, WORD pressedId, LPCSTR type);
    // Draws the window text over the picture (takes effect at the next paint).
    void SetShowText(bool show);
    // A tooltip over the whole button (an empty text changes nothing); shown again each time
    // the mouse comes to rest on the button. The resource form takes a string-table entry.
    void SetTooltipText(const std::string& text, bool activate = true);
    void SetTooltipText(int stringId, bool activate = true);
    // 2 shows the disabled look; any other state the look of the button's state.
    void SetDrawState(int state);
    // Only in check mode, which nothing switches on: shows the pressed or normal look.
    void SetChecked(int checked);
    // Whether the second click of a double click is a second press (the default), or no
    // press at all: for a button whose press changes what the next press does.
    void SetDoubleClickPresses(bool presses) { m_doubleClickPresses = presses; }
    // Takes the background from `source` (for instance a memory context holding the
    // parent's background bitmap) at the button's place; false for a null source.
    bool CaptureBackground(CDC* source);
    void RecaptureBackground(CDC* source);

    void PreSubclassWindow() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void DrawItem(LPDRAWITEMSTRUCT item) override;

protected:
    // Before each paint: composes the state pictures once the face exists.
    HBRUSH CtlColor(CDC* dc, UINT ctlColor);
    BOOL OnClicked();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnMouseMove(UINT flags, CPoint point);
    void OnMouseHover(UINT flags, CPoint point);
    void OnMouseLeave();
    DECLARE_MESSAGE_MAP()

private:
    HBRUSH PrepareStateImages(CDC* dc);
    void CreateTooltip();
    void DeleteTooltip();
    // The background, then what `draw` draws over it, into `mem`; kept as `surface`.
    void Compose(CDC* mem, Ctrl::detail::Surface& surface, const std::function<void(CDC*, const CRect&)>& draw);
    void PaintBackground(CDC* target);
    void DrawCurrentState(CDC* dc);

    std::string m_tooltipText;
    std::unique_ptr<CToolTipCtrl> m_tooltip;
    bool m_prepared = false;
    bool m_disabledLook = false;
    bool m_hover = false;
    bool m_tracking = false;
    bool m_checkMode = false;
    std::unique_ptr<CxImage> m_normal;
    std::unique_ptr<CxImage> m_hoverPicture;
    std::unique_ptr<CxImage> m_pressedPicture;
    Ctrl::detail::Surface m_background;
    Ctrl::detail::Surface m_normalSurface;
    Ctrl::detail::Surface m_hoverSurface;
    Ctrl::detail::Surface m_pressedSurface;
    Ctrl::detail::Surface m_disabledSurface;
    Ctrl::detail::Surface* m_current = nullptr;
    bool m_showText = false;
    bool m_doubleClickPresses = true;
    CFont m_captionFont;
};

class CvImagesStatic : public CStatic {
public:
    CvImagesStatic();
    ~CvImagesStatic() override;

    // Appends the picture; the panel owns it from now on (null entries are kept and show
    // nothing).
    void AddImage(CxImage* image);
    // Shows picture `index` (at the next paint); an index at or past the end shows the
    // background only.
    void SetImageIndex(UINT index);
    UINT GetImageIndex() const { return m_index; }
    std::size_t GetImageCount() const { return m_images.size(); }
    // Replaces the background with the block of `source` at the panel's place; false for a
    // null source.
    bool CaptureBackground(CDC* source);

protected:
    void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    void DrawBackground(CDC* dc);

    std::vector<std::unique_ptr<CxImage>> m_images;
    UINT m_index = 0;
    Ctrl::detail::Surface m_background;
};
