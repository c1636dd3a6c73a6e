// Pictures of the executable's resources, decoded (the window layer's own files only).
#pragma once

#include "platform/ui/Resources.h"

#include <QImage>

namespace ui::detail {

// The picture of a resource (premultiplied ARGB32), or a null image (with a log line)
// when the resource is missing or does not decode.
QImage ResourceImage(ResourceKind kind, int id);
// A cursor resource's hot spot.
HotSpot ResourceHotSpot(int id);

}  // namespace ui::detail
