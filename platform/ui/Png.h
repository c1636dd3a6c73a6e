// PNG decoding on libpng, for the pictures the windows are skinned with.
#pragma once

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <string>

namespace ui {

// Decodes PNG bytes into a premultiplied ARGB32 image (QImage::Format_ARGB32_Premultiplied),
// whatever the file's colour type, bit depth or interlacing. A missing, truncated or corrupt
// PNG, or one with absurd dimensions, gives a null image, the reason in `error` (when
// given) and one log line; never a crash or a huge allocation.
QImage DecodePng(const std::uint8_t* data, std::size_t size, std::string* error = nullptr);

}  // namespace ui
