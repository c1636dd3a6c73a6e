/*
 * Checks the PNG decoder against files built by pngtest::Build. Each good case pairs a Fixture
 * with the premultiplied ARGB value expected at every pixel. Each bad case yields bytes that must
 * decode to a null image, with a non-empty reason that holds an expected fragment and exactly one
 * log line that carries it. Damaged files start from GoodFile. They are cut at FindChunk offsets
 * or altered inside a chunk body, and FixCrc is used when the damage should get past the checksum
 * check and reach the decoder.
 */
#include <gtest/gtest.h>

#include "Src/Mem/Logger.h"
#include "platform/ui/Png.h"
#include "tests/media/PngBuilder.h"
#include "tests/support/TempWorkDir.h"

#include <QImage>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using pngtest::Fixture;
using Samples = std::vector<std::uint16_t>;

// A fixed list of pixels, row by row.
std::function<Samples(int, int)> Pixels(int width, std::vector<Samples> pixels) {
    // Pixels indexes the list row by row, so pixel (x, y) is entry y * width + x; in a 2 x 2 list,
    // entries 0 to 3 are (0,0), (1,0), (0,1), (1,1). at() throws if the fixture asks for a pixel
    // the list lacks.
    return [width, pixels](int x, int y) { return pixels.at(static_cast<std::size_t>(y * width + x)); };
}
// The same row-major lookup, for the expected 0xAARRGGBB values that are compared with
// QImage::pixel.
std::function<std::uint32_t(int, int)> Expected(int width, std::vector<std::uint32_t> pixels) {
    return [width, pixels](int x, int y) { return pixels.at(static_cast<std::size_t>(y * width + x)); };
}

struct GoodCase {
    const char* name;
    Fixture fixture;
    std::function<std::uint32_t(int, int)> expected;  // premultiplied 0xAARRGGBB
};

// Fills every Fixture field in one call. Palette and tRNS bodies default to empty, and Build then
// leaves those chunks out.
Fixture Make(std::uint32_t w, std::uint32_t h, int colourType, int depth, std::function<Samples(int, int)> samples,
          bool interlaced = false, std::vector<std::uint8_t> palette = {}, std::vector<std::uint8_t> trns = {}) {
    Fixture fixture;
    fixture.width = w;
    fixture.height = h;
    fixture.colourType = colourType;
    fixture.bitDepth = depth;
    fixture.interlaced = interlaced;
    fixture.palette = std::move(palette);
    fixture.trns = std::move(trns);
    fixture.samples = std::move(samples);
    return fixture;
}

// Red, green, blue, white; entry 0 fully transparent, entry 1 half.
const std::vector<std::uint8_t> PALETTE4 = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
// A palette's tRNS body holds one alpha per entry; entries 2 and 3 have none, so they stay opaque.
const std::vector<std::uint8_t> TRNS2 = {0x00, 0x80};
// Entry 1 is green at alpha 0x80, and 255 * 128 / 255 = 128 premultiplies it to 0x80008000; entry
// 3, white with no alpha, stays 0xFFFFFFFF.
const std::vector<std::uint32_t> PALETTE4_PIXELS = {0x00000000, 0x80008000, 0xFF0000FF, 0xFFFFFFFF};

std::vector<GoodCase> GoodCases() {
    using namespace pngtest;
    std::vector<GoodCase> cases;
    // Premultiplication: (200, 100, 50) at alpha 128 is stored as (100, 50, 25); a clear
    // pixel becomes all zero whatever its colour.
    cases.push_back({"rgba 8-bit",
                     Make(2, 2, RGBA, 8, Pixels(2, {{200, 100, 50, 128}, {255, 255, 255, 0}, {10, 20, 30, 255}, {0, 0, 0, 255}})),
                     Expected(2, {0x80643219, 0x00000000, 0xFF0A141E, 0xFF000000})});
    // Sixteen-bit samples keep only their high byte, so 0x8080 becomes 0x80; the second pixel, red
    // at alpha 0x80, premultiplies to 0x80800000.
    cases.push_back({"rgba 16-bit",
                     Make(2, 1, RGBA, 16, Pixels(2, {{0xFFFF, 0x8080, 0, 0xFFFF}, {0xFFFF, 0, 0, 0x8080}})),
                     Expected(2, {0xFFFF8000, 0x80800000})});
    cases.push_back({"rgb 8-bit", Make(2, 1, RGB, 8, Pixels(2, {{1, 2, 3}, {250, 128, 0}})),
                     Expected(2, {0xFF010203, 0xFFFA8000})});
    cases.push_back({"rgb 16-bit", Make(1, 1, RGB, 16, Pixels(1, {{0xFFFF, 0x8080, 0x0000}})), Expected(1, {0xFFFF8000})});
    // For RGB the tRNS body is three 16-bit big-endian samples, here 10, 20, 30. Only an exact
    // match turns clear, so a blue of 31 stays opaque.
    cases.push_back({"rgb 8-bit with a transparent colour",
                     Make(2, 1, RGB, 8, Pixels(2, {{10, 20, 30}, {10, 20, 31}}), false, {}, {0, 10, 0, 20, 0, 30}),
                     Expected(2, {0x00000000, 0xFF0A141F})});
    cases.push_back({"gray 1-bit", Make(3, 1, GRAY, 1, Pixels(3, {{0}, {1}, {0}})),
                     Expected(3, {0xFF000000, 0xFFFFFFFF, 0xFF000000})});
    // Low depths scale to 8 bits by 255 / (2^depth - 1): at 2 bits each step is 85 (0x55), and at
    // 4 bits each step is 17, so 7 gives 0x77.
    cases.push_back({"gray 2-bit", Make(4, 1, GRAY, 2, Pixels(4, {{0}, {1}, {2}, {3}})),
                     Expected(4, {0xFF000000, 0xFF555555, 0xFFAAAAAA, 0xFFFFFFFF})});
    cases.push_back({"gray 4-bit", Make(3, 1, GRAY, 4, Pixels(3, {{0}, {7}, {15}})),
                     Expected(3, {0xFF000000, 0xFF777777, 0xFFFFFFFF})});
    cases.push_back({"gray 8-bit with a transparent level",
                     Make(2, 1, GRAY, 8, Pixels(2, {{7}, {8}}), false, {}, {0, 7}),
                     Expected(2, {0x00000000, 0xFF080808})});
    cases.push_back({"gray 16-bit", Make(2, 1, GRAY, 16, Pixels(2, {{0x8080}, {0xFFFF}})),
                     Expected(2, {0xFF808080, 0xFFFFFFFF})});
    // Gray 200 at alpha 51 premultiplies to 200 * 51 / 255 = 40, which gives 0x33282828.
    cases.push_back({"gray and alpha 8-bit", Make(2, 1, GRAY_ALPHA, 8, Pixels(2, {{200, 51}, {9, 255}})),
                     Expected(2, {0x33282828, 0xFF090909})});
    cases.push_back({"gray and alpha 16-bit", Make(1, 1, GRAY_ALPHA, 16, Pixels(1, {{0xFFFF, 0x8080}})),
                     Expected(1, {0x80808080})});
    for (int depth : {2, 4, 8}) {
        // The array is indexed by bit depth, so only entries 2, 4 and 8 are read.
        static const char* names[] = {"", "", "palette 2-bit with alpha", "", "palette 4-bit with alpha", "", "", "",
                                      "palette 8-bit with alpha"};
        // The same four indices and expected pixels are used at every depth. At 2 bits the four
        // fit in one byte, and at 4 bits they fill two bytes.
        cases.push_back({names[depth], Make(4, 1, PALETTE, depth, Pixels(4, {{0}, {1}, {2}, {3}}), false, PALETTE4, TRNS2),
                         Expected(4, PALETTE4_PIXELS)});
    }
    // Nine 1-bit pixels fill one byte and one bit of the next, which AddRow pads with zeros, so a
    // trailing partial byte is decoded too.
    cases.push_back({"palette 1-bit without alpha",
                     Make(9, 1, PALETTE, 1, [](int x, int) { return Samples{static_cast<std::uint16_t>(x % 2)}; }, false,
                          {0, 0, 0, 255, 255, 255}),
                     [](int x, int) { return x % 2 ? 0xFFFFFFFFu : 0xFF000000u; }});

    // Interlaced images of 9 x 10 pixels use all seven passes, the last ones partly.
    cases.push_back({"interlaced rgba 8-bit",
                     Make(9, 10, RGBA, 8,
                          [](int x, int y) {
                              // The factors keep every sample below 256: at most 8 * 28 = 224, 9 *
                              // 25 = 225 and 8 * 9 = 72.
                              return Samples{static_cast<std::uint16_t>(x * 28), static_cast<std::uint16_t>(y * 25),
                                             static_cast<std::uint16_t>(x * y), 255};
                          },
                          true),
                     [](int x, int y) {
                         return 0xFF000000u | std::uint32_t(x * 28) << 16 | std::uint32_t(y * 25) << 8 | std::uint32_t(x * y);
                     }});
    cases.push_back({"interlaced gray 1-bit",
                     Make(9, 10, GRAY, 1, [](int x, int y) { return Samples{static_cast<std::uint16_t>((x + y) % 2)}; }, true),
                     [](int x, int y) { return (x + y) % 2 ? 0xFFFFFFFFu : 0xFF000000u; }});
    cases.push_back({"interlaced palette 2-bit with alpha",
                     Make(9, 10, PALETTE, 2, [](int x, int y) { return Samples{static_cast<std::uint16_t>((x + 2 * y) % 4)}; },
                          true, PALETTE4, TRNS2),
                     [](int x, int y) { return PALETTE4_PIXELS[static_cast<std::size_t>((x + 2 * y) % 4)]; }});
    cases.push_back({"interlaced gray 16-bit",
                     Make(9, 10, GRAY, 16, [](int x, int) { return Samples{static_cast<std::uint16_t>(x * 0x0101 * 20)}; }, true),
                     [](int x, int) { return 0xFF000000u | 0x010101u * std::uint32_t(x * 20); }});
    return cases;
}

// Passes the caller's error pointer, or none, straight to ui::DecodePng.
QImage Decode(const std::vector<std::uint8_t>& bytes, std::string* error = nullptr) {
    return ui::DecodePng(bytes.data(), bytes.size(), error);
}

TEST(PngDecodeTest, EveryColourTypeDepthAndInterlacingGivesPremultipliedArgb) {
    for (const GoodCase& c : GoodCases()) {
        SCOPED_TRACE(c.name);
        // Seeded with text so that the check below shows the decoder clears the reason on success.
        std::string error = "stale";
        const QImage image = Decode(pngtest::Build(c.fixture), &error);
        ASSERT_FALSE(image.isNull()) << error;
        EXPECT_EQ(error, "");
        EXPECT_EQ(image.format(), QImage::Format_ARGB32_Premultiplied);
        // A wrong size ends the test here, before the pixel loop reads outside the expected grid.
        ASSERT_EQ(image.width(), static_cast<int>(c.fixture.width));
        ASSERT_EQ(image.height(), static_cast<int>(c.fixture.height));
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                EXPECT_EQ(image.pixel(x, y), c.expected(x, y)) << "pixel " << x << "," << y;
    }
}

// A 16 x 16 picture with some transparency, the base of the damaged files.
std::vector<std::uint8_t> GoodFile() {
    // Red x * 16 and green y * 16 stay below 256, and alpha x * y runs from 0 up to 225, so the
    // file mixes clear, partly clear and nearly opaque pixels.
    return pngtest::Build(Make(16, 16, pngtest::RGBA, 8, [](int x, int y) {
        return Samples{static_cast<std::uint16_t>(x * 16), static_cast<std::uint16_t>(y * 16), 99,
                       static_cast<std::uint16_t>(x * y)};
    }));
}

// A header and, when asked, the start of the image data: enough to test the size checks.
std::vector<std::uint8_t> HeaderOnly(std::uint32_t width, std::uint32_t height, bool withData = true) {
    // Always 8-bit RGBA and not interlaced. Only the sides vary, so each case reaches the size
    // checks with a valid header checksum.
    std::vector<std::uint8_t> out(pngtest::SIGNATURE, pngtest::SIGNATURE + 8);
    pngtest::AddChunk(out, "IHDR", pngtest::Ihdr(width, height, 8, pngtest::RGBA, false));
    // A zlib stream of one stored block of zero bytes: the image's first rows, all empty.
    if (withData) pngtest::AddChunk(out, "IDAT", {0x78, 0x01, 0x00, 0x10, 0x00, 0xEF, 0xFF});
    pngtest::AddChunk(out, "IEND", {});
    return out;
}

struct BadCase {
    const char* name;
    std::function<std::vector<std::uint8_t>()> bytes;
    const char* reason;  // a part of the reason given, or "" when libpng words it
};

std::vector<BadCase> BadCases() {
    // cut keeps the first keep bytes of GoodFile. 8 leaves the signature alone, and 20 stops
    // inside the 25-byte IHDR chunk, which ends at offset 33.
    auto cut = [](std::size_t keep) {
        return [keep] {
            std::vector<std::uint8_t> png = GoodFile();
            png.resize(keep);
            return png;
        };
    };
    // cutBefore keeps everything before the named chunk plus extra bytes of it. For IDAT and 30
    // that is its 8-byte length and type and 22 bytes of its body.
    auto cutBefore = [](const char* chunk, std::size_t extra) {
        return [chunk, extra] {
            std::vector<std::uint8_t> png = GoodFile();
            png.resize(pngtest::FindChunk(png, chunk) + extra);
            return png;
        };
    };
    // Changes a byte of a chunk's body and, when asked, makes its checksum match again so
    // the damage reaches the decoder proper.
    auto damage = [](const char* chunk, std::size_t offset, std::uint8_t value, bool fixCrc) {
        return [=] {
            std::vector<std::uint8_t> png = GoodFile();
            const std::size_t at = pngtest::FindChunk(png, chunk);
            // The body starts 8 bytes after the chunk's length field, past the length and the
            // type. Without fixCrc the stored checksum no longer matches.
            png[at + 8 + offset] = value;
            if (fixCrc) pngtest::FixCrc(png, at);
            return png;
        };
    };
    // IHDR body offsets 8 and 9 are the bit depth and colour type bytes. Depth 4 with RGBA and
    // colour type 5 are both rejected by the header checks, since the checksum is fixed first.
    return {
        {"empty", [] { return std::vector<std::uint8_t>(); }, "no data"},
        {"not a png", [] { return std::vector<std::uint8_t>{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0}; }, "not a PNG"},
        {"signature only", cut(8), "truncated"},
        {"cut inside the header", cut(20), "truncated"},
        {"cut inside the image data", cutBefore("IDAT", 30), "truncated"},
        {"cut before the end chunk", cutBefore("IEND", 0), "truncated"},
        {"last byte missing", [] { std::vector<std::uint8_t> png = GoodFile(); png.pop_back(); return png; }, "truncated"},
        {"header checksum wrong", damage("IHDR", 0, 0x7F, false), ""},
        {"image data checksum wrong", damage("IDAT", 5, 0x55, false), ""},
        {"image data not deflate", damage("IDAT", 0, 0x00, true), ""},
        {"image data damaged inside the stream", damage("IDAT", 4, 0xFF, true), ""},
        {"unknown colour type", damage("IHDR", 9, 5, true), ""},
        {"bit depth not allowed for the colour type", damage("IHDR", 8, 4, true), ""},
        {"palette image without a palette", [] {
             // Build leaves out PLTE because the palette is empty, although the header says colour
             // type 3.
             return pngtest::Build(Make(2, 1, pngtest::PALETTE, 8, Pixels(2, {{0}, {0}})));
         }, ""},
        {"no image data", [] { return HeaderOnly(4, 4, false); }, ""},
        {"too little image data", [] { return HeaderOnly(4, 4); }, ""},
        {"zero width", [] { return HeaderOnly(0, 4); }, ""},
        {"width beyond the side limit", [] { return HeaderOnly(100000, 100000); }, "exceeds user limit"},
        {"largest legal sides", [] { return HeaderOnly(0x7FFFFFFF, 0x7FFFFFFF); }, ""},
        {"too many pixels within the side limit", [] { return HeaderOnly(16384, 16384); }, "larger than the limit"},
        {"too many pixels, wide", [] { return HeaderOnly(8192, 4096); }, "larger than the limit"},
    };
}

class PngDecodeFailureTest : public TempWorkDir {};

TEST_F(PngDecodeFailureTest, BadInputIsANullImageWithAReasonAndOneLogLine) {
    for (const BadCase& c : BadCases()) {
        SCOPED_TRACE(c.name);
        // Removing the log file before each case lets the line count below cover this case alone.
        std::filesystem::remove(Logger::FILE_NAME);
        const std::vector<std::uint8_t> bytes = c.bytes();
        std::string error;
        // The empty case passes a null pointer with size 0 rather than whatever data() returns for
        // an empty vector.
        const QImage image = ui::DecodePng(bytes.empty() ? nullptr : bytes.data(), bytes.size(), &error);
        EXPECT_TRUE(image.isNull());
        EXPECT_FALSE(error.empty());
        // An empty reason is always found at offset 0, so for those cases only the non-empty check
        // above constrains the message.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;

        const std::string log = ReadFile(Logger::FILE_NAME);
        // Exactly one newline means one log line per failure, and that line must carry the same
        // reason that was returned.
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
        EXPECT_NE(log.find("PNG decode failed: " + error), std::string::npos) << log;
    }
}

TEST_F(PngDecodeFailureTest, EveryCutOfAGoodFileFailsCleanly) {
    const std::vector<std::uint8_t> png = GoodFile();
    // Every prefix, from 0 bytes up to one short of the whole file, must fail, and no reason
    // pointer is given.
    for (std::size_t keep = 0; keep < png.size(); ++keep)
        EXPECT_TRUE(ui::DecodePng(png.data(), keep).isNull()) << "kept " << keep << " bytes";
    // The full file must still decode, which shows the failures above come from the cuts and not
    // from the file.
    EXPECT_FALSE(ui::DecodePng(png.data(), png.size()).isNull());
}

TEST_F(PngDecodeFailureTest, ReasonIsOptional) {
    // Both a null buffer and an oversized header must fail when there is no error pointer to write
    // to.
    EXPECT_TRUE(ui::DecodePng(nullptr, 0).isNull());
    const std::vector<std::uint8_t> bytes = HeaderOnly(16384, 16384);
    EXPECT_TRUE(ui::DecodePng(bytes.data(), bytes.size()).isNull());
}

}  // namespace
