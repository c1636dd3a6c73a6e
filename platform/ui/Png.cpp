// PNG decoding on libpng.
//
// libpng reports errors by longjmp. The calls into libpng that may fail are made only from
// ReadHeader and ReadPixels, each of which sets its own jump target and holds nothing with a
// destructor; everything libpng touches lives in the plain Reader record. The C++ objects
// (the image, the row table) belong to DecodePng, whose frame a jump never crosses.
#include "platform/ui/Png.h"

#include "Src/Mem/Logger.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

namespace ui {
namespace {

// Limits that keep a hostile or broken file from asking for a huge allocation. The skin's
// pictures are a few hundred pixels wide; these are far beyond anything it holds.
constexpr png_uint_32 MAX_SIDE = 16384;                 // pixels, either side
constexpr std::uint64_t MAX_PIXELS = 16u * 1024 * 1024;  // 64 MiB as 32-bit pixels
constexpr png_alloc_size_t MAX_CHUNK_BYTES = 8u * 1024 * 1024;

struct Reader {
    png_structp png = nullptr;
    png_infop info = nullptr;
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::size_t offset = 0;
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    bool hasAlpha = false;
    char reason[200] = {};
    char warning[120] = {};  // the last warning, which often says what an error means
};

void SetReason(Reader& reader, const char* text) { std::snprintf(reader.reason, sizeof reader.reason, "%s", text); }

[[noreturn]] void OnError(png_structp png, png_const_charp message) {
    Reader& reader = *static_cast<Reader*>(png_get_error_ptr(png));
    if (!message) message = "libpng error";
    if (reader.warning[0])
        std::snprintf(reader.reason, sizeof reader.reason, "%s (%s)", message, reader.warning);
    else
        SetReason(reader, message);
    png_longjmp(png, 1);
}

// Warnings (an unknown or damaged ancillary chunk, say) do not stop the decode.
void OnWarning(png_structp png, png_const_charp message) {
    Reader& reader = *static_cast<Reader*>(png_get_error_ptr(png));
    std::snprintf(reader.warning, sizeof reader.warning, "%s", message ? message : "");
}

void OnRead(png_structp png, png_bytep out, png_size_t length) {
    auto* reader = static_cast<Reader*>(png_get_io_ptr(png));
    if (length > reader->size - reader->offset) png_error(png, "the data ends before the image does (truncated)");
    std::memcpy(out, reader->data + reader->offset, length);
    reader->offset += length;
}

// Reads the header and sets up the conversion of every colour type and depth to 8-bit
// samples in QImage's ARGB32 memory order.
bool ReadHeader(Reader& r) {
    if (setjmp(png_jmpbuf(r.png))) return false;

    png_set_user_limits(r.png, MAX_SIDE, MAX_SIDE);
    png_set_chunk_malloc_max(r.png, MAX_CHUNK_BYTES);
    png_set_read_fn(r.png, &r, OnRead);
    png_read_info(r.png, r.info);

    const int colourType = png_get_color_type(r.png, r.info);
    const int bitDepth = png_get_bit_depth(r.png, r.info);
    const bool transparencyChunk = png_get_valid(r.png, r.info, PNG_INFO_tRNS) != 0;

    if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(r.png);
    if (colourType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(r.png);
    if (transparencyChunk) png_set_tRNS_to_alpha(r.png);
    if (bitDepth == 16) png_set_scale_16(r.png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(r.png);

    r.hasAlpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0 || transparencyChunk;
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    // 0xAARRGGBB in memory: B, G, R, A.
    png_set_bgr(r.png);
    if (!r.hasAlpha) png_set_filler(r.png, 0xFF, PNG_FILLER_AFTER);
#else
    // A, R, G, B.
    if (r.hasAlpha) png_set_swap_alpha(r.png);
    else png_set_filler(r.png, 0xFF, PNG_FILLER_BEFORE);
#endif
    png_set_interlace_handling(r.png);
    png_read_update_info(r.png, r.info);

    r.width = png_get_image_width(r.png, r.info);
    r.height = png_get_image_height(r.png, r.info);
    if (png_get_rowbytes(r.png, r.info) != std::size_t{r.width} * 4) {
        SetReason(r, "unexpected row layout after conversion");
        return false;
    }
    return true;
}

// Reads every row (all passes of an interlaced image) and the chunks up to IEND.
bool ReadPixels(Reader& r, png_bytepp rows) {
    if (setjmp(png_jmpbuf(r.png))) return false;
    png_read_image(r.png, rows);
    png_read_end(r.png, nullptr);
    return true;
}

QImage Fail(const Reader& reader, std::string* error) {
    Logger::Instance().Log("PNG decode failed: %s\n", reader.reason);
    if (error) *error = reader.reason;
    return QImage();
}

// Releases libpng's structures however DecodePng leaves.
struct ReaderCleanup {
    Reader& reader;
    ~ReaderCleanup() {
        if (reader.png) png_destroy_read_struct(&reader.png, reader.info ? &reader.info : nullptr, nullptr);
    }
};

}  // namespace

QImage DecodePng(const std::uint8_t* data, std::size_t size, std::string* error) {
    Reader reader;
    reader.data = data;
    reader.size = size;
    if (!data || size == 0) {
        SetReason(reader, "no data");
        return Fail(reader, error);
    }
    if (size < 8 || png_sig_cmp(data, 0, 8) != 0) {
        SetReason(reader, "not a PNG file (bad signature)");
        return Fail(reader, error);
    }

    ReaderCleanup cleanup{reader};
    reader.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reader, OnError, OnWarning);
    if (reader.png) reader.info = png_create_info_struct(reader.png);
    if (!reader.png || !reader.info) {
        SetReason(reader, "out of memory for the decoder");
        return Fail(reader, error);
    }

    if (!ReadHeader(reader)) return Fail(reader, error);

    const std::uint64_t pixels = std::uint64_t{reader.width} * reader.height;
    if (pixels > MAX_PIXELS) {
        std::snprintf(reader.reason, sizeof reader.reason, "image of %u x %u pixels is larger than the limit of %llu pixels",
                      static_cast<unsigned>(reader.width), static_cast<unsigned>(reader.height),
                      static_cast<unsigned long long>(MAX_PIXELS));
        return Fail(reader, error);
    }

    QImage image(static_cast<int>(reader.width), static_cast<int>(reader.height), QImage::Format_ARGB32);
    if (image.isNull()) {
        SetReason(reader, "out of memory for the image");
        return Fail(reader, error);
    }
    std::vector<png_bytep> rows(reader.height);
    for (png_uint_32 y = 0; y < reader.height; ++y) rows[y] = image.scanLine(static_cast<int>(y));

    if (!ReadPixels(reader, rows.data())) return Fail(reader, error);

    if (reader.hasAlpha) image.convertTo(QImage::Format_ARGB32_Premultiplied);
    else image.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);  // opaque: the same bytes
    if (error) error->clear();
    return image;
}

}  // namespace ui
