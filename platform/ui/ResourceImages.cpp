/*
 * Turns embedded resource bytes into images by decoding them as PNG, and passes cursor hot spots
 * through from the resource table.
 */
#include "platform/ui/ResourceImages.h"

#include "platform/ui/Png.h"

#include "Src/Mem/Logger.h"

namespace ui::detail {

QImage ResourceImage(ResourceKind kind, int id) {
    ResourceData data = FindResourceData(kind, id);
    // A missing resource is logged here; a resource that fails to decode is logged by DecodePng.
    if (!data) {
        Logger::Instance().Log("Resource %d of kind %d is missing\n", id, static_cast<int>(kind));
        return QImage();
    }
    return DecodePng(data.data, data.size);
}

HotSpot ResourceHotSpot(int id) {
    return CursorHotSpot(id);
}

}  // namespace ui::detail
