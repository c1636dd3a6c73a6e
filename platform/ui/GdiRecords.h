// The records behind GDI handles (the window layer's own files only).
#pragma once

#include "platform/ui/GdiQt.h"

#include <memory>
#include <mutex>
#include <optional>

namespace ui::detail {

struct GdiRecord {
    DWORD type = 0;  // OBJ_PEN, OBJ_BRUSH, OBJ_FONT, OBJ_BITMAP, OBJ_REGION
    bool stock = false;
    int selectedCount = 0;  // device contexts holding it selected; it cannot be deleted meanwhile
    PenData pen{PS_SOLID, 1, 0};
    std::optional<COLORREF> brush;  // none: the null brush
    LOGFONTA logFont{};
    QFont font;
    QImage image;
    QRegion region;
    std::unique_ptr<CGdiObject> wrapper;  // FromHandle's non-owning wrapper
};

GdiRecord* NewRecord(DWORD type);
// The live record of a handle (of the given type, 0 for any), or null.
GdiRecord* FindRecord(HGDIOBJ handle, DWORD type);
std::mutex& TableLock();

}  // namespace ui::detail
