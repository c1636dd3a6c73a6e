#pragma once

// Builds small PNG files byte by byte (zlib for the image data and the checksums), so the
// decoder tests can make every colour type, bit depth and interlacing, and damage a file
// in a chosen place.

#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace pngtest {

enum ColourType : std::uint8_t { GRAY = 0, RGB = 2, PALETTE = 3, GRAY_ALPHA = 4, RGBA = 6 };

inline int Channels(int colourType) {
    switch (colourType) {
    case GRAY: return 1;
    case RGB: return 3;
    case PALETTE: return 1;
    case GRAY_ALPHA: return 2;
    case RGBA: return 4;
    }
    throw std::invalid_argument("colour type");
}

struct Fixture {
    std::uint32_t width = 1;
    std::uint32_t height = 1;
    int colourType = RGBA;
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<std::uint8_t> palette;  // PLTE body: r, g, b per entry
    std::vector<std::uint8_t> trns;     // tRNS body, as stored
    // The samples of pixel (x, y), one per channel, each within the bit depth.
    std::function<std::vector<std::uint16_t>(int x, int y)> samples;
};

inline void PutBe32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

inline void AddChunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& body) {
    PutBe32(out, static_cast<std::uint32_t>(body.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    PutBe32(out, static_cast<std::uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

// One scan line of the given pixels, with filter type 0 in front.
inline void AddRow(std::vector<std::uint8_t>& raw, const Fixture& fixture, const std::vector<std::pair<int, int>>& pixels) {
    raw.push_back(0);
    unsigned bits = 0, used = 0;
    for (const auto& [x, y] : pixels) {
        const std::vector<std::uint16_t> samples = fixture.samples(x, y);
        if (samples.size() != static_cast<std::size_t>(Channels(fixture.colourType)))
            throw std::invalid_argument("sample count");
        for (std::uint16_t s : samples) {
            if (fixture.bitDepth == 16) {
                raw.push_back(static_cast<std::uint8_t>(s >> 8));
                raw.push_back(static_cast<std::uint8_t>(s));
            } else if (fixture.bitDepth == 8) {
                raw.push_back(static_cast<std::uint8_t>(s));
            } else {
                bits = (bits << fixture.bitDepth) | s;
                used += static_cast<unsigned>(fixture.bitDepth);
                if (used == 8) {
                    raw.push_back(static_cast<std::uint8_t>(bits));
                    bits = used = 0;
                }
            }
        }
    }
    if (used > 0) raw.push_back(static_cast<std::uint8_t>(bits << (8 - used)));
}

inline std::vector<std::uint8_t> Ihdr(std::uint32_t width, std::uint32_t height, int bitDepth, int colourType, bool interlaced) {
    std::vector<std::uint8_t> body;
    PutBe32(body, width);
    PutBe32(body, height);
    body.push_back(static_cast<std::uint8_t>(bitDepth));
    body.push_back(static_cast<std::uint8_t>(colourType));
    body.push_back(0);
    body.push_back(0);
    body.push_back(interlaced ? 1 : 0);
    return body;
}

inline const std::uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

inline std::vector<std::uint8_t> Build(const Fixture& fixture) {
    std::vector<std::uint8_t> raw;
    const int w = static_cast<int>(fixture.width), h = static_cast<int>(fixture.height);
    if (!fixture.interlaced) {
        for (int y = 0; y < h; ++y) {
            std::vector<std::pair<int, int>> row;
            for (int x = 0; x < w; ++x) row.emplace_back(x, y);
            AddRow(raw, fixture, row);
        }
    } else {
        // Adam7: start column, start row, column step, row step of each pass.
        constexpr int PASSES[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                      {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
        for (const auto& pass : PASSES) {
            if (pass[0] >= w || pass[1] >= h) continue;  // an empty pass has no rows at all
            for (int y = pass[1]; y < h; y += pass[3]) {
                std::vector<std::pair<int, int>> row;
                for (int x = pass[0]; x < w; x += pass[2]) row.emplace_back(x, y);
                AddRow(raw, fixture, row);
            }
        }
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK)
        throw std::runtime_error("compress2");
    packed.resize(packedSize);

    std::vector<std::uint8_t> out(SIGNATURE, SIGNATURE + 8);
    AddChunk(out, "IHDR", Ihdr(fixture.width, fixture.height, fixture.bitDepth, fixture.colourType, fixture.interlaced));
    if (!fixture.palette.empty()) AddChunk(out, "PLTE", fixture.palette);
    if (!fixture.trns.empty()) AddChunk(out, "tRNS", fixture.trns);
    AddChunk(out, "IDAT", packed);
    AddChunk(out, "IEND", {});
    return out;
}

// The offset of the first chunk of `type` (its length field), or npos.
inline std::size_t FindChunk(const std::vector<std::uint8_t>& png, const char* type) {
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::uint32_t length = (std::uint32_t{png[at]} << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3];
        if (std::memcmp(&png[at + 4], type, 4) == 0) return at;
        at += 12 + length;
    }
    return std::string::npos;
}

// Recomputes the checksum of the chunk at `at` after its body was changed on purpose.
inline void FixCrc(std::vector<std::uint8_t>& png, std::size_t at) {
    const std::uint32_t length = (std::uint32_t{png[at]} << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3];
    const std::uint32_t crc = static_cast<std::uint32_t>(crc32(0, &png[at + 4], length + 4));
    for (int i = 0; i < 4; ++i) png[at + 8 + length + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
}

}  // namespace pngtest
