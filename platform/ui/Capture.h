// Ending a mouse capture (CWnd::SetCapture starts one).
#pragma once

#include "platform/ui/WinUser.h"

// Gives the mouse back to the window under it; TRUE also when nothing had it captured.
BOOL ReleaseCapture();
