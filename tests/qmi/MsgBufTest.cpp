/*
 * Tests MsgBuf, a byte buffer read and written through one moving index. The cases cover
 * little-endian fields written back to back and read again, and accesses that would pass the end.
 * Those accesses must publish exactly one warning and leave the bytes and the index untouched. The
 * tests also cover the lasting failure after an overrun, views that fail without a warning, hex
 * dumps with masked ranges, and what copies and comparisons carry over. A StatusCollector is
 * created before each access under test so that it records only that access's warnings; the Hex
 * and Bytes helpers turn buffers into text and back.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "qmi/core/MsgBuf.h"
#include "tests/qmi/Bytes.h"
#include "tests/qmi/StatusCollector.h"

namespace {

// Builds the exact text expected for a failed access; for example, "byte read" yields "Warning:
// reached end of buffer during byte read." followed by a blank line.
std::string EndWarning(const std::string& operation)
{
    return "Warning: reached end of buffer during " + operation + ".\n\n";
}

TEST(MsgBufTest, ReadsAndWritesLittleEndianFieldsBackToBack)
{
    // 27 bytes is 1 + 2 + 4 + 16 + 4, so the buffer is exactly full after the last write and AtEnd
    // must hold.
    MsgBuf out(27);
    out.WriteByte(0xA1);
    out.WriteWord(0x0102);
    out.WriteDword(0x03040506);
    IPV6ADDR address;
    // Group i gets 8 - i in its high byte and i in its low byte, so group 0 is 0x0800 and is
    // written as 00 08, while group 1 is 0x0701 and is written as 01 07. This makes the
    // little-endian order of each group visible in the dump.
    for (int i = 0; i < 8; ++i)
        address.groups[i] = static_cast<uint16_t>(0x0100 * (8 - i) + i);
    out.WriteIPv6Addr(address);
    out.WriteCopy("xyzw", 4);
    EXPECT_TRUE(out.AtEnd());
    EXPECT_EQ(Hex(&out), "A1 02 01 06 05 04 03 00 08 01 07 02 06 03 05 04 04 05 03 06 02 07 01 78 79 7A 77");

    // The copy starts at index 0 even though the source was written to its end.
    MsgBuf in(out);
    EXPECT_EQ(in.GetIndex(), 0u);
    EXPECT_EQ(in.ReadByte(), 0xA1);
    EXPECT_EQ(in.ReadWord(), 0x0102);
    EXPECT_EQ(in.ReadDword(), 0x03040506u);
    // Offset 7 is 1 + 2 + 4, where the first IPv6 group 0x0800 begins; indexed reads use absolute
    // offsets and leave the index alone.
    EXPECT_EQ(in.ReadIndexedWord(7), 0x0800);
    EXPECT_EQ(in.ReadIndexedByte(26), 'w');
    // Offset 23 is where the four text bytes begin, after 1 + 2 + 4 + 16 bytes of fields.
    in.SetIndex(23);
    char text[4];
    in.ReadCopy(text, 4);
    EXPECT_EQ(std::string(text, 4), "xyzw");
    EXPECT_TRUE(in.AtEnd());
    EXPECT_FALSE(in.Overrun());
}

// Each access that would pass the end: its warning, the index afterwards, what it yields.
TEST(MsgBufTest, AccessesPastTheEndAreNeutralisedWithOneWarning)
{
    // One row per access: buffer size, start index, the access itself, the expected warning text,
    // and the index and bytes expected afterwards.
    struct Case {
        const char* what;
        unsigned int size;
        unsigned int index;
        std::function<uint32_t(MsgBuf&)> access;
        std::string warning;
        unsigned int indexAfter;
        std::string bytesAfter;
    };
    const std::vector<Case> cases = {
        {"byte read of an empty buffer", 0, 0, [](MsgBuf& b) { return b.ReadByte(); }, EndWarning("byte read"), 0, ""},
        {"word read with one byte left", 3, 2, [](MsgBuf& b) { return b.ReadWord(); }, EndWarning("word read"), 3,
         "AA AA AA"},
        {"dword read with three left", 4, 1, [](MsgBuf& b) { return b.ReadDword(); }, EndWarning("dword read"), 4,
         "AA AA AA AA"},
        {"dword write with three left writes nothing", 4, 1, [](MsgBuf& b) { b.WriteDword(0x11223344); return 0u; },
         EndWarning("dword write"), 4, "AA AA AA AA"},
        {"word write at the end", 2, 2, [](MsgBuf& b) { b.WriteWord(1); return 0u; }, EndWarning("word write"), 2,
         "AA AA"},
        {"byte write at the end", 1, 1, [](MsgBuf& b) { b.WriteByte(1); return 0u; }, EndWarning("byte write"), 1,
         "AA"},
        {"IPv6 write with 15 left", 15, 0, [](MsgBuf& b) { b.WriteIPv6Addr(IPV6ADDR()); return 0u; },
         EndWarning("IPv6Addr write"), 15, "AA AA AA AA AA AA AA AA AA AA AA AA AA AA AA"},
        {"copy write with 2 left", 3, 1, [](MsgBuf& b) { b.WriteCopy("abc", 3); return 0u; },
         EndWarning("copy write"), 3, "AA AA AA"},
        {"index set beyond the size", 4, 1, [](MsgBuf& b) { b.SetIndex(5); return 0u; }, EndWarning("index set"), 4,
         "AA AA AA AA"},
        {"index set to the size", 4, 1, [](MsgBuf& b) { b.SetIndex(4); return 0u; }, "", 4, "AA AA AA AA"},
        {"indexed byte read keeps the index", 4, 1, [](MsgBuf& b) { return b.ReadIndexedByte(4); },
         EndWarning("indexed byte read"), 1, "AA AA AA AA"},
        {"indexed word read keeps the index", 4, 1, [](MsgBuf& b) { return b.ReadIndexedWord(3); },
         EndWarning("indexed word read"), 1, "AA AA AA AA"},
        {"copies of 0 bytes at the end do nothing", 2, 2,
         [](MsgBuf& b) { b.ReadCopy(nullptr, 0); b.WriteCopy(nullptr, 0); return 0u; }, "", 2, "AA AA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StatusCollector status;
        // Filling with 0xAA makes any partial write show up in bytesAfter.
        const std::vector<uint8_t> fill(c.size, 0xAA);
        MsgBuf buffer(fill.data(), c.size);
        // Setting an index no greater than the size publishes nothing, so the collector sees only
        // the access under test.
        buffer.SetIndex(c.index);
        // Failed reads must yield 0; the write lambdas return 0 so that every row can share this
        // check.
        EXPECT_EQ(c.access(buffer), 0u);
        EXPECT_EQ(status.All(), c.warning);
        EXPECT_EQ(buffer.GetIndex(), c.indexAfter);
        EXPECT_EQ(Hex(&buffer), c.bytesAfter);
        // Rows expecting a warning must also get exactly one status, and it must be at warning
        // level.
        if (!c.warning.empty()) {
            EXPECT_EQ(status.Levels(), std::vector<uint8_t>{ST_WARNING});
        }
    }
}

TEST(MsgBufTest, AfterAFailedReadEveryReadFailsAndACopyIsZeroFilled)
{
    StatusCollector status;
    MsgBuf buffer(Bytes("01 02 03 04").data(), 4);
    buffer.SetIndex(1);
    uint8_t copy[5] = {9, 9, 9, 9, 9};
    // Only 3 bytes remain for a 5-byte copy; the whole destination is zeroed, not only the missing
    // tail.
    buffer.ReadCopy(copy, 5);
    EXPECT_EQ(Hex(copy, 5), "00 00 00 00 00");
    // This byte is within the size, yet the read still fails because the earlier overrun persists.
    EXPECT_EQ(buffer.ReadByte(), 0);
    EXPECT_EQ(status.All(), EndWarning("copy read") + EndWarning("byte read"));
    EXPECT_TRUE(buffer.Overrun());
}

TEST(MsgBufTest, AViewReadsItsBytesOnlyAndFailsQuietly)
{
    StatusCollector status;
    const std::vector<uint8_t> bytes = Bytes("01 02 03 04 05");
    // The view covers bytes 02 03 of the vector; its size is 2, not the vector's 5.
    MsgBuf view = MsgBuf::View(bytes.data() + 1, 2);
    EXPECT_EQ(view.ReadWord(), 0x0302);
    EXPECT_FALSE(view.Overrun());
    EXPECT_EQ(view.ReadByte(), 0);
    EXPECT_TRUE(view.Overrun());
    // Unlike an owning buffer, a view's overrun publishes no status.
    EXPECT_EQ(status.All(), "");
}

// A dump is a header with the size, then 16 bytes per line behind a four-digit decimal offset (the
// second line is 0016). Three extra spaces follow the eighth byte, and a blank line ends the dump.
TEST(MsgBufTest, DumpShowsSixteenBytesALineWithDecimalOffsets)
{
    struct Case {
        unsigned int size;
        std::string dump;
    };
    const std::vector<Case> cases = {
        {0, "Buffer (0 bytes): \n\n"},
        {8, "Buffer (8 bytes): \n0000: 01 02 03 04 05 06 07 08 \n\n"},
        {9, "Buffer (9 bytes): \n0000: 01 02 03 04 05 06 07 08    09 \n\n"},
        {20, "Buffer (20 bytes): \n0000: 01 02 03 04 05 06 07 08    09 0A 0B 0C 0D 0E 0F 10 \n0016: 11 12 13 14 \n\n"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes;
        for (unsigned int i = 1; i <= c.size; ++i)
            bytes.push_back(static_cast<uint8_t>(i));
        MsgBuf buffer(bytes.data(), c.size);
        std::ostringstream os;
        buffer.Print(os) << 255;
        EXPECT_EQ(os.str(), c.dump + "FF") << c.size;  // the stream is left in upper-case hex
    }
}

TEST(MsgBufTest, DumpHidesTheGivenRanges)
{
    MsgBuf buffer(Bytes("01 02 03 04 05").data(), 5);
    std::ostringstream os;
    // Each pair is an offset and a length: {1, 2} masks offsets 1 and 2, and {4, 1} masks offset
    // 4.
    buffer.Print(os, {{1, 2}, {4, 1}});
    EXPECT_EQ(os.str(), "Buffer (5 bytes): \n0000: 01 ** ** 04 ** \n\n");
}

TEST(MsgBufTest, CopiesCompareBytesSizeAndServiceButNotTheIndex)
{
    MsgBuf a(Bytes("01 02 03").data(), 3);
    a.SetServiceType(QMI_SVC_NAS);
    a.ReadByte();
    MsgBuf b(1);
    // Assignment copies the bytes, size and service type but resets the index to 0, as the next
    // checks show.
    b = a;
    EXPECT_TRUE(b == a);
    EXPECT_EQ(b.GetIndex(), 0u);
    EXPECT_EQ(b.GetServiceType(), QMI_SVC_NAS);
    const MsgBuf& same = b;
    // Assigning a buffer to itself must leave its contents and service type unchanged.
    b = same;
    EXPECT_TRUE(b == a);
    b.SetServiceType(QMI_SVC_DMS);
    // Equality also compares the service type, so identical bytes with different services are
    // unequal.
    EXPECT_FALSE(b == a);
    EXPECT_EQ(MsgBuf(4).GetServiceType(), QMI_SVC_NONE);
    EXPECT_EQ(Hex(&static_cast<const MsgBuf&>(MsgBuf(3))), "00 00 00");  // new buffers start zeroed
    EXPECT_EQ(Hex(&static_cast<const MsgBuf&>(MsgBuf(nullptr, 2))), "00 00");
}

}  // namespace
