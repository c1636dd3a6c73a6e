/*
 * Implements off-screen surfaces and the two picture controls built on them. A Surface holds a
 * memory context with its own bitmap, and the free functions fill one with the parent's pixels
 * under a control. CvImgButton composes one surface per look (normal, hover, pressed, disabled),
 * each the background with pictures over it, and DrawItem copies the one its state picks.
 * CvImagesStatic paints its background, then the selected picture.
 */
#include "controls/ImageControls.h"

namespace Ctrl::detail {

Surface::~Surface()
{
    Release();
}

void Surface::Create(CDC* compatible, CSize size)
{
    Release();
    m_dc.CreateCompatibleDC(compatible);
    m_bitmap.CreateCompatibleBitmap(compatible, size.cx, size.cy);
    // The bitmap this selection displaces is kept so that Release can put it back before deleting
    // ours.
    m_displaced = m_dc.SelectObject(&m_bitmap);
    m_size = size;
    m_exists = true;
}

void Surface::Release()
{
    if (!m_exists)
        return;
    // Our bitmap must be out of the context before it is deleted, so the displaced one goes back
    // first.
    m_dc.SelectObject(m_displaced);
    m_displaced = nullptr;
    m_bitmap.DeleteObject();
    m_dc.DeleteDC();
    m_exists = false;
}

void Surface::Capture(CDC* source, const CRect& at)
{
    Create(source, CSize(at.Width(), at.Height()));
    m_dc.BitBlt(0, 0, at.Width(), at.Height(), source, at.left, at.top, SRCCOPY);
}

void Surface::Recapture(CDC* source, const CRect& at)
{
    const CSize size(at.Width(), at.Height());
    if (!m_exists || m_size != size) {
        Capture(source, at);
        return;
    }
    // Same size: the bitmap is taken out, the context is rebuilt compatible with the new source,
    // and the bitmap is selected back in before the copy overwrites its old pixels.
    m_dc.SelectObject(m_displaced);
    m_dc.DeleteDC();
    m_dc.CreateCompatibleDC(source);
    m_displaced = m_dc.SelectObject(&m_bitmap);
    m_dc.BitBlt(0, 0, size.cx, size.cy, source, at.left, at.top, SRCCOPY);
}

void Surface::CopyTo(CDC* target) const
{
    if (m_exists && target)
        target->BitBlt(0, 0, m_size.cx, m_size.cy, const_cast<CDC*>(&m_dc), 0, 0, SRCCOPY);
}

CRect AreaInParent(const CWnd& control)
{
    CRect client;
    control.GetClientRect(&client);
    CRect window;
    control.GetWindowRect(&window);
    // Example: a window at screen (300, 200) under a parent whose client origin is at screen (100,
    // 50) becomes (200, 150), and an 80x24 client gives (200, 150, 280, 174); without a parent,
    // screen coordinates are kept.
    if (CWnd* parent = control.GetParent())
        parent->ScreenToClient(&window);
    return CRect(window.left, window.top, window.left + client.Width(), window.top + client.Height());
}

void TakeParentBackground(Surface& background, const CWnd& control)
{
    if (background.Exists())
        return;
    if (CWnd* parent = control.GetParent()) {
        CClientDC parentDc(parent);
        // With no parent the surface stays empty, and later paints copy no background.
        background.Capture(&parentDc, AreaInParent(control));
    }
}

bool CaptureBackground(Surface& background, const CWnd& control, CDC* source)
{
    if (!source)
        return false;
    // Releasing first makes a capture always replace the old background, even at the same size.
    background.Release();
    background.Capture(source, AreaInParent(control));
    return true;
}

}  // namespace Ctrl::detail

using Ctrl::detail::Surface;

namespace {

bool HasPicture(const std::unique_ptr<CxImage>& picture)
{
    return picture && picture->IsValid();
}

}  // namespace

// ---- CvImgButton ----------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CvImgButton, CButton)
    ON_WM_CTLCOLOR_REFLECT()
    ON_CONTROL_REFLECT_EX(BN_CLICKED, &CvImgButton::OnClicked)
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSEHOVER()
    ON_WM_MOUSELEAVE()
END_MESSAGE_MAP()

CvImgButton::CvImgButton() = default;

CvImgButton::~CvImgButton() = default;

bool CvImgButton::LoadImages(WORD normalId, WORD hoverId, WORD pressedId, LPCSTR type)
{
    // Each call replaces all three pictures; after a failure, those decoded before it stay and the
    // rest stay empty.
    m_normal = std::make_unique<CxImage>(0);
    m_hoverPicture = std::make_unique<CxImage>(0);
    m_pressedPicture = std::make_unique<CxImage>(0);
    const std::pair<CxImage*, WORD> pictures[] = {
        {m_normal.get(), normalId}, {m_hoverPicture.get(), hoverId}, {m_pressedPicture.get(), pressedId}};
    for (const auto& [picture, id] : pictures) {
        if (!picture->LoadResource(FindResourceA(nullptr, MAKEINTRESOURCEA(id), type), CXIMAGE_FORMAT_PNG))
            return false;
    }
    return true;
}

void CvImgButton::SetShowText(bool show)
{
    m_showText = show;
}

void CvImgButton::SetTooltipText(const std::string& text, bool activate)
{
    if (text.empty())
        return;
    if (!m_tooltip)
        CreateTooltip();
    m_tooltipText = text;
    // The tool, id 1 over the client rectangle as it is now, is added only once; later calls
    // change only its text.
    if (m_tooltip->GetToolCount() == 0) {
        CRect client;
        GetClientRect(&client);
        m_tooltip->AddTool(this, m_tooltipText.c_str(), &client, 1);
    }
    m_tooltip->UpdateTipText(m_tooltipText.c_str(), this, 1);
    m_tooltip->SetDelayTime(TTDT_AUTOMATIC, 2000);
    m_tooltip->Activate(activate);
}

void CvImgButton::SetTooltipText(int stringId, bool activate)
{
    m_tooltipText.clear();
    ui::LoadStringResource(stringId, m_tooltipText);
    // A copy is passed because the other overload assigns its argument to m_tooltipText, this same
    // string.
    if (!m_tooltipText.empty())
        SetTooltipText(std::string(m_tooltipText), activate);
}

void CvImgButton::CreateTooltip()
{
    m_tooltip = std::make_unique<CToolTipCtrl>();
    m_tooltip->Create(this, 0);
    m_tooltip->Activate(TRUE);
}

void CvImgButton::DeleteTooltip()
{
    if (!m_tooltip)
        return;
    if (m_tooltip->m_hWnd)
        m_tooltip->DestroyWindow();
    m_tooltip.reset();
}

void CvImgButton::SetDrawState(int state)
{
    // Any state but 2 clears the disabled look; a disabled window still gets it through
    // ODS_DISABLED.
    m_disabledLook = state == 2;
    Invalidate(TRUE);
}

void CvImgButton::SetChecked(int checked)
{
    if (!m_checkMode)
        return;
    // Only moves the pointer; DrawItem picks the surface again from the button's state at each
    // paint.
    m_current = checked ? &m_pressedSurface : &m_normalSurface;
}

bool CvImgButton::CaptureBackground(CDC* source)
{
    return Ctrl::detail::CaptureBackground(m_background, *this, source);
}

void CvImgButton::RecaptureBackground(CDC* source)
{
    if (source)
        m_background.Recapture(source, Ctrl::detail::AreaInParent(*this));
}

void CvImgButton::PreSubclassWindow()
{
    // The owner-draw style makes the system call DrawItem instead of drawing the button itself.
    ModifyStyle(0, BS_OWNERDRAW, SWP_FRAMECHANGED);
    m_captionFont.DeleteObject();
    m_captionFont.CreateFont(16, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    CButton::PreSubclassWindow();
}

BOOL CvImgButton::PreTranslateMessage(MSG* msg)
{
    // A double click is a second press, or nothing.
    if (msg->message == WM_LBUTTONDBLCLK) {
        // Returning TRUE marks the message handled, so the button never sees it.
        if (!m_doubleClickPresses)
            return TRUE;
        // Rewritten in place, so the rest of the path treats it as an ordinary press.
        msg->message = WM_LBUTTONDOWN;
    }
    if (m_tooltip && m_tooltip->m_hWnd)
        m_tooltip->RelayEvent(msg);
    return CButton::PreTranslateMessage(msg);
}

HBRUSH CvImgButton::CtlColor(CDC* dc, UINT)
{
    return PrepareStateImages(dc);
}

HBRUSH CvImgButton::PrepareStateImages(CDC* dc)
{
    // Runs once: after the first composition with a decoded face and a context, every later call
    // returns at once.
    if (m_prepared || !HasPicture(m_normal) || !dc)
        return nullptr;
    CRect client;
    GetClientRect(&client);
    {
        // What is composed last stays in the control's context; the owner draw that
        // follows paints the right state over it.
        CMemDC mem(dc, &client);
        auto pictures = [](std::initializer_list<CxImage*> list) {
            return [list = std::vector<CxImage*>(list)](CDC* dc, const CRect& area) {
                for (CxImage* picture : list)
                    if (picture && picture->IsValid())
                        picture->Draw(dc->GetSafeHdc(), area);
            };
        };
        // The hover look is composed only in the pass that composes the normal one; its picture is
        // drawn first and the face over it.
        if (!m_normalSurface.Exists()) {
            Compose(&mem, m_normalSurface, pictures({m_normal.get()}));
            if (!m_hoverSurface.Exists())
                Compose(&mem, m_hoverSurface, pictures({m_hoverPicture.get(), m_normal.get()}));
        }
        if (!m_pressedSurface.Exists())
            Compose(&mem, m_pressedSurface, pictures({m_pressedPicture.get(), m_normal.get()}));
        if (!m_disabledSurface.Exists()) {
            // The disabled look is the face greyed and faded by DimmedPicture, drawn over the
            // background.
            const QImage dimmed = Ctrl::DimmedPicture(m_normal->Image());
            Compose(&mem, m_disabledSurface, [&](CDC* dc, const CRect& area) { dc->DrawImage(area, dimmed, false); });
        }
    }
    if (!m_current)
        m_current = &m_normalSurface;
    m_prepared = true;
    return nullptr;
}

void CvImgButton::Compose(CDC* mem, Surface& surface, const std::function<void(CDC*, const CRect&)>& draw)
{
    CRect client;
    GetClientRect(&client);
    // Each composition repaints the whole of mem, background first, so earlier looks do not show
    // through.
    PaintBackground(mem);
    draw(mem, client);
    surface.Create(mem, CSize(client.Width(), client.Height()));
    surface.DC()->BitBlt(0, 0, client.Width(), client.Height(), mem, 0, 0, SRCCOPY);
}

void CvImgButton::PaintBackground(CDC* target)
{
    Ctrl::detail::TakeParentBackground(m_background, *this);
    m_background.CopyTo(target);
}

void CvImgButton::DrawCurrentState(CDC* dc)
{
    if (m_current)
        m_current->CopyTo(dc);
}

void CvImgButton::DrawItem(LPDRAWITEMSTRUCT item)
{
    CDC* dc = CDC::FromHandle(item->hDC);
    if (!dc)
        return;
    const std::string text = GetWindowTextString();
    // Look priority: disabled, then pressed, then hover, then normal; a surface not yet composed
    // copies nothing.
    const bool disabled = m_disabledLook || (item->itemState & ODS_DISABLED) != 0;
    if (disabled)
        m_current = &m_disabledSurface;
    else if (item->itemState & ODS_SELECTED)
        m_current = &m_pressedSurface;
    else if (m_hover)
        m_current = &m_hoverSurface;
    else
        m_current = &m_normalSurface;
    DrawCurrentState(dc);

    dc->SetBkMode(TRANSPARENT);
    if (m_showText) {
        CFont* previous = dc->SelectObject(&m_captionFont);
        dc->SetTextColor(disabled ? DISABLED_CAPTION_COLOUR : CAPTION_COLOUR);
        CRect area = item->rcItem;
        area.left += CAPTION_OFFSET;
        dc->DrawText(text, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        dc->SelectObject(previous);
    }
}

BOOL CvImgButton::OnClicked()
{
    SetFocus();
    return FALSE;  // the parent's click handler runs as well
}

BOOL CvImgButton::OnEraseBkgnd(CDC*)
{
    // Reports the background as erased without erasing, since each state surface carries its own
    // background.
    return TRUE;
}

void CvImgButton::OnMouseMove(UINT flags, CPoint point)
{
    if (!m_tracking) {
        // Hover and leave notices are requested once per stay; m_tracking stays true until the
        // leave arrives, so the hover fires once each time the mouse enters.
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_HOVER | TME_LEAVE, m_hWnd, 1};
        m_tracking = TrackMouseEvent(&track) != FALSE;
    }
    CButton::OnMouseMove(flags, point);
}

void CvImgButton::OnMouseHover(UINT, CPoint)
{
    m_hover = true;
    Invalidate(TRUE);
    // The tooltip is rebuilt from the stored text on each hover, which shows it again; the copy
    // keeps the member from being the argument it is assigned from.
    DeleteTooltip();
    SetTooltipText(std::string(m_tooltipText), true);
    if (m_tooltip && m_tooltip->m_hWnd)
        m_tooltip->Update();
}

void CvImgButton::OnMouseLeave()
{
    // Tracking ended with the leave notice, so the next move requests it again.
    m_tracking = false;
    m_hover = false;
    Invalidate(TRUE);
}

// ---- CvImagesStatic -------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CvImagesStatic, CStatic)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CvImagesStatic::CvImagesStatic() = default;

CvImagesStatic::~CvImagesStatic() = default;

void CvImagesStatic::AddImage(CxImage* image)
{
    m_images.emplace_back(image);
}

void CvImagesStatic::SetImageIndex(UINT index)
{
    m_index = index;
    Invalidate(TRUE);
}

bool CvImagesStatic::CaptureBackground(CDC* source)
{
    return Ctrl::detail::CaptureBackground(m_background, *this, source);
}

void CvImagesStatic::DrawBackground(CDC* dc)
{
    Ctrl::detail::TakeParentBackground(m_background, *this);
    m_background.CopyTo(dc);
}

void CvImagesStatic::OnPaint()
{
    CPaintDC dc(this);
    DrawBackground(&dc);
    dc.SetBkMode(TRANSPARENT);
    CRect client;
    GetClientRect(&client);
    // An index past the end, a null entry or an undecoded picture draws nothing over the
    // background.
    if (m_index < m_images.size() && HasPicture(m_images[m_index]))
        m_images[m_index]->Draw(dc.GetSafeHdc(), client);
}
