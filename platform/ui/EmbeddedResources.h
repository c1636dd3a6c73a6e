// The table of resources compiled into the executable. The build generates its definition
// from the files under res/art (see res/EmbedFiles.cmake); Resources.cpp searches it.
#pragma once

#include "platform/ui/Resources.h"

#include <cstddef>
#include <cstdint>

namespace ui::detail {

struct EmbeddedResource {
    ResourceKind kind;
    int id;
    const std::uint8_t* data;
    std::size_t size;
};

extern const EmbeddedResource EMBEDDED_RESOURCES[];
extern const std::size_t EMBEDDED_RESOURCE_COUNT;

}  // namespace ui::detail
