// Until the embedded pictures are part of the build, there are none.
#include "platform/ui/ResourceImages.h"

namespace ui::detail {

QImage ResourceImage(ResourceKind, int) {
    return QImage();
}

HotSpot ResourceHotSpot(int) {
    return HotSpot{};
}

}  // namespace ui::detail
