// What top-level windows tell the window manager, and how owned windows behave (the
// window layer's own files only).
//
// An owned window (a top-level window with an owner: a dialog or message box with a
// parent) is transient for its owner, has no task-bar entry of its own, and hands the
// activation back to its owner when it goes while active. A window's frame asks for the
// title-bar buttons and functions its style gives: the close button with WS_SYSMENU,
// minimise and maximise only with WS_MINIMIZEBOX and WS_MAXIMIZEBOX, resizing only with
// WS_THICKFRAME.
#pragma once

#include "platform/ui/Styles.h"

#include <cstdint>
#include <optional>

class QWidget;

namespace ui::detail {

// Motif window-manager hints (the _MOTIF_WM_HINTS property on X11).
struct MotifHints {
    static constexpr std::uint32_t kFunctions = 1, kDecorations = 2;
    static constexpr std::uint32_t kFuncResize = 2, kFuncMove = 4, kFuncMinimize = 8, kFuncMaximize = 16,
                                   kFuncClose = 32;
    static constexpr std::uint32_t kDecorBorder = 2, kDecorResizeHandle = 4, kDecorTitle = 8, kDecorMenu = 16,
                                   kDecorMinimize = 32, kDecorMaximize = 64;
    std::uint32_t flags = 0;
    std::uint32_t functions = 0;
    std::uint32_t decorations = 0;
    bool operator==(const MotifHints&) const = default;
};

// The hints a top-level window of the style asks for; none for a window without a
// caption (its frameless look is Qt's to ask for).
std::optional<MotifHints> MotifHintsFor(DWORD style);

// Called as a top-level window is about to be shown (its native window exists and is
// not mapped yet): sets its frame hints from the style and, for an owned window, the
// state that keeps it out of the task bar. Nothing on platforms other than X11.
void PrepareTopLevelShow(QWidget* window, DWORD style);

// Called once an owned window has been hidden: when it was the active window, its owner
// becomes active again.
void HandBackActivation(QWidget* window, bool wasActive);

// Notes the activation of one of the layer's top-level windows.
void NoteActivated(QWidget* window);
// The owned window of `owner` that was active last, if it is still shown; else `owner`.
QWidget* LastActivePopup(QWidget* owner);

}  // namespace ui::detail
