/*
 * Tests the text and binary handling of TLVs. It reads one field value from text in decimal, hex,
 * binary and dotted forms, wrapped to the target width, and it expands, reads and prints IPv6
 * addresses. It prints binary values and IPv4 addresses, and it builds a two-leaf BranchTlv from
 * text and unpacks it from buffers. Each case runs under its own StatusCollector and compares the
 * full warning text, so the exact wording of every warning is part of what is checked.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>

#include "Src/Mem/Exception.h"
#include "qmi/core/Tlv.h"
#include "tests/qmi/Bytes.h"
#include "tests/qmi/StatusCollector.h"

namespace {

// This is the first line of every build-time warning. FieldError appends the closing line that
// names the field, so expected texts are assembled from parts.
const std::string BUILD = "Warning: unable to build message:\n";
// This is the first line of every IPv6 warning; a failed read emits it twice, as the reads table
// shows.
const std::string IPV6_HEAD =
    "Warning: unable to extract IPv6 address:\nAddresses should be formatted as "
    "'xxxx:xxxx:xxxx:xxxx:xxxx:xxxx:xxxx:xxxx'. \n";

std::string FieldError(const std::string& name)
{
    return BUILD + "Error extracting the value for field, " + name + ".\n\n";
}

TEST(TlvTest, FieldValuesFollowTheGrammar)
{
    struct Case {
        std::string text;
        int width;  // bytes of the field
        bool ok;
        uint32_t value;
        std::string warnings;
    };
    const std::string ipv4 =
        "Warning: unable to extract IPv4 address:\nAddresses should be formatted as 'w.x.y.z', where the value of "
        "w, x, y and z are 0 to 255 inclusive.\nThe string recieved was '1.2.3.256'.\n\n";
    // Values wrap to the field width: 300 in one byte is 300 - 256 = 44, 70000 in two bytes is
    // 70000 - 65536 = 4464, and -0x10 becomes 0xF0 or 0xFFFFFFF0. Text after the digits is
    // ignored, so 12abc gives 12, and an empty binary string b gives 0. An octet of 256 emits the
    // IPv4 warning before the field error. Field names match case-sensitively, and a name followed
    // only by whitespace has no value.
    const std::vector<Case> cases = {
        {"Index 16", 1, true, 16, ""},
        {"Index 0x10", 1, true, 16, ""},
        {"Index 10000b", 1, true, 16, ""},
        {"Index 0X1f", 1, true, 31, ""},
        {"Index 0x1B", 1, true, 27, ""},
        {"Index 101B", 1, true, 5, ""},
        {"Index b", 1, true, 0, ""},
        {"Index 300", 1, true, 44, ""},
        {"Index 70000", 2, true, 4464, ""},
        {"Index 12abc", 4, true, 12, ""},
        {"Index 1.2.3.4", 4, true, 0x01020304, ""},
        {"Index 4294967295", 4, true, 0xFFFFFFFF, ""},
        {"Index 1.2.3", 4, false, 0, FieldError("Index")},
        {"Index 1.2.3.256", 4, false, 0, ipv4 + FieldError("Index")},
        {"Index 102b", 1, false, 0,
         "Warning: unable to extract binary:\nBinary strings should include only 0's and 1's.\nThe string recieved "
         "included '2'.\n\n" + FieldError("Index")},
        {"Index -0x10", 1, true, 0xF0, ""},
        {"Index -0x10", 4, true, 0xFFFFFFF0, ""},
        {"Index +0x10", 2, true, 16, ""},
        {"Index 0x", 1, false, 0, FieldError("Index")},
        {"Index -0x", 1, false, 0, FieldError("Index")},
        {"Index xyz", 1, false, 0, FieldError("Index")},
        {"index 5", 1, false, 0, BUILD + "Expected field name 'Index'.\nField name found was 'index'.\n\n"},
        {"", 1, false, 0, BUILD + "Expected field name 'Index'.\nField name found was ''.\n\n"},
        {"Index", 1, false, 0, BUILD + "The message string field, Index, has no associated value.\n\n"},
        {"Index   \n", 1, false, 0, BUILD + "The message string field, Index, has no associated value.\n\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        StatusCollector status;
        // One tlv object serves every width, because ExtractField is called with a target of the
        // case's width, and that target decides where the value wraps.
        OneFieldTlv<uint8_t> tlv(0x01);
        std::istringstream in(c.text);
        uint32_t value = 0;
        bool ok = false;
        if (c.width == 1) {
            uint8_t v = 0;
            ok = tlv.ExtractField(in, "Index", v);
            value = v;
        } else if (c.width == 2) {
            uint16_t v = 0;
            ok = tlv.ExtractField(in, "Index", v);
            value = v;
        } else {
            ok = tlv.ExtractField(in, "Index", value);
        }
        EXPECT_EQ(ok, c.ok);
        if (c.ok) {
            EXPECT_EQ(value, c.value);
        }
        // The warning text is compared for successful cases too, where it must stay empty.
        EXPECT_EQ(status.All(), c.warnings);
    }
}

TEST(TlvTest, IPv6TextsExpandAndReadInto8Groups)
{
    struct Case {
        std::string text;
        bool expands;
        std::string expanded;
    };
    // ExpandIPv6 rewrites the text in place only when the result has 8 groups; on false the text
    // is left as given. The last case already holds 8 groups besides the ::, which leaves the ::
    // nothing to stand for, so it is refused.
    const std::vector<Case> expansions = {
        {"1::2", true, "1:0:0:0:0:0:0:2"},
        {"fe80::1:2", true, "fe80:0:0:0:0:0:1:2"},
        {"1::", true, "1:0:0:0:0:0:0:0"},
        {"::1", true, "0:0:0:0:0:0:0:1"},
        {"::", true, "0:0:0:0:0:0:0:0"},
        {"1:2:3:4:5:6:7:8", true, "1:2:3:4:5:6:7:8"},
        {"1:2:3", false, "1:2:3"},
        {"1:2:3:4:5:6:7:8:9", false, "1:2:3:4:5:6:7:8:9"},
        {"0001:0002:0003:0004:0005:0006:0007::0008", false, "0001:0002:0003:0004:0005:0006:0007::0008"},
    };
    OneFieldTlv<IPV6ADDR> tlv(0x01);
    for (const Case& c : expansions) {
        std::string text = c.text;
        EXPECT_EQ(tlv.ExpandIPv6(text), c.expands) << c.text;
        EXPECT_EQ(text, c.expanded);
    }

    struct Read {
        std::string text;
        bool ok;
        std::string printed;
        std::string warnings;
    };
    const std::string notExpanded = "If 0s are omitted, addresses should be formatted as 'xxxx::xxxx:xxxx:xxxx:xxxx'. \n";
    // A failed read warns twice: first with the hint about omitted zeros, then without it, and
    // each warning quotes the text.
    const std::vector<Read> reads = {
        {"Addr 2001:db8::1", true, "2001:0DB8:0000:0000:0000:0000:0000:0001", ""},
        {"Addr 1:2:3:4:5:6:7:8", true, "0001:0002:0003:0004:0005:0006:0007:0008", ""},
        {"Addr 1:2:3", false, "",
         IPV6_HEAD + notExpanded + "The string recieved was '1:2:3'.\n\n" + IPV6_HEAD +
             "The string recieved was '1:2:3'.\n\n"},
        {"Addr 1:2:3:4:5:6:7:8:9", false, "",
         IPV6_HEAD + notExpanded + "The string recieved was '1:2:3:4:5:6:7:8:9'.\n\n" + IPV6_HEAD +
             "The string recieved was '1:2:3:4:5:6:7:8:9'.\n\n"},
    };
    for (const Read& r : reads) {
        SCOPED_TRACE(r.text);
        StatusCollector status;
        std::istringstream in(r.text);
        IPV6ADDR address;
        EXPECT_EQ(tlv.ExtractIPv6(in, address), r.ok);
        if (r.ok) {
            std::ostringstream os;
            tlv.PrintIPv6(address, os);
            // Streaming 10 after the address shows that PrintIPv6 leaves the stream in decimal;
            // had hex formatting stayed on, this would not print as 10.
            os << 10;
            EXPECT_EQ(os.str(), r.printed + "10");
        }
        EXPECT_EQ(status.All(), r.warnings);
    }
}

TEST(TlvTest, BinaryAndIPv4Printing)
{
    OneFieldTlv<uint32_t> tlv(0x01);
    uint32_t value = 0;
    EXPECT_TRUE(tlv.ParseBinary(std::string("1") + std::string(32, '0') + "1", value));  // the last 32 digits
    EXPECT_EQ(value, 1u);
    // An empty digit string counts as success and yields 0.
    EXPECT_TRUE(tlv.ParseBinary("", value));
    EXPECT_EQ(value, 0u);
    std::ostringstream os;
    // Zero prints as 0b, with no digit before the suffix, while 5 prints as 101b.
    tlv.PrintBinary(0, os);
    os << ' ';
    tlv.PrintBinary(5, os);
    os << ' ';
    // The most significant byte prints first.
    tlv.PrintIPv4(0xC0A80001, os);
    EXPECT_EQ(os.str(), "0b 101b 192.168.0.1");
}

// A branch of two leaves, shaped like the QoS flow TLVs: "IndexTlv Index n" (type 0x01) and
// "RateTlv Max n Guaranteed n" (type 0x02); parsers of type 0x09 and 0x0A throw and refuse.
class TestBranch : public BranchTlv {
public:
    // The branch's type is 0x10, and its length grows only as each leaf is built successfully.
    TestBranch() : BranchTlv(0x10) {}

    // Writes the 3-byte branch header (a type byte and a length word), then each leaf present with
    // its own 3-byte header. It does not check the buffer's room, so the caller sizes the buffer
    // as GetLength() + 3.
    bool Pack(MsgBuf& out) override
    {
        out.WriteByte(type);
        out.WriteWord(length);
        if (index) {
            out.WriteByte(index->GetType());
            out.WriteWord(index->GetLength());
            out.WriteByte(index->firstValue);
        }
        if (rate) {
            out.WriteByte(rate->GetType());
            out.WriteWord(rate->GetLength());
            out.WriteDword(rate->firstValue);
            out.WriteDword(rate->secondValue);
        }
        return true;
    }

    // Only the first field of each leaf is printed.
    void Print(std::ostream& os) override
    {
        if (index)
            os << "    " << index->firstName << "  " << unsigned(index->firstValue) << '\n';
        if (rate)
            os << "    " << rate->firstName << "  " << rate->firstValue << '\n';
    }

    // Maps a leaf keyword read from text to its builder; the static map is built once and shared
    // by all instances.
    const BuilderMap& GetAttributeMap() override
    {
        static const BuilderMap map = {{"IndexTlv", AsBuilder(&TestBranch::BuildIndex)},
                                       {"RateTlv", AsBuilder(&TestBranch::BuildRate)}};
        return map;
    }

    // Maps a sub-TLV type byte to its parser. Types 0x09 and 0x0A are there to show how Unpack
    // handles a throw and a false return.
    const ParserMap& GetTlvMap() override
    {
        static const ParserMap map = {{0x01, AsParser(&TestBranch::ParseIndex)},
                                      {0x02, AsParser(&TestBranch::ParseRate)},
                                      {0x09, AsParser(&TestBranch::ParseThrowing)},
                                      {0x0A, AsParser(&TestBranch::ParseRefusing)}};
        return map;
    }

    // Reads "Index n" into a fresh leaf, which replaces any earlier one. Only on success are the
    // leaf's 1 byte and its 3-byte header added to the branch length.
    bool BuildIndex(std::istream& is)
    {
        index = std::make_unique<OneFieldTlv<uint8_t>>(0x01);
        index->firstName = "Index";
        index->SetLength(1);
        if (!index->ExtractField(is, "Index", index->firstValue))
            return false;
        length += index->GetLength() + 3;
        return true;
    }

    bool BuildRate(std::istream& is)
    {
        rate = std::make_unique<TwoFieldTlv<uint32_t, uint32_t>>(0x02);
        rate->firstName = "Max";
        rate->secondName = "Guaranteed";
        rate->SetLength(8);
        // If Guaranteed fails after Max was read, the function returns before length is touched,
        // so the branch length keeps only what earlier leaves added.
        if (!rate->ExtractField(is, "Max", rate->firstValue) || !rate->ExtractField(is, "Guaranteed", rate->secondValue))
            return false;
        length += rate->GetLength() + 3;
        return true;
    }

    // Reads the length word and one byte, and keeps the new leaf only if neither read ran past the
    // buffer. It returns true either way, so a short read just leaves index as it was.
    bool ParseIndex(MsgBuf& buffer)
    {
        auto tlv = std::make_unique<OneFieldTlv<uint8_t>>(0x01);
        tlv->SetLength(buffer.ReadWord());
        tlv->firstValue = buffer.ReadByte();
        if (!buffer.Overrun())
            index = std::move(tlv);
        return true;
    }

    // Works like ParseIndex but reads two dwords; the declared length is stored, not compared with
    // 8 here.
    bool ParseRate(MsgBuf& buffer)
    {
        auto tlv = std::make_unique<TwoFieldTlv<uint32_t, uint32_t>>(0x02);
        tlv->SetLength(buffer.ReadWord());
        tlv->firstValue = buffer.ReadDword();
        tlv->secondValue = buffer.ReadDword();
        if (!buffer.Overrun())
            rate = std::move(tlv);
        return true;
    }

    bool ParseThrowing(MsgBuf&) { SYSTEM_THROW(System::Exception("bad filter", "")); }
    bool ParseRefusing(MsgBuf&) { return false; }

    std::unique_ptr<OneFieldTlv<uint8_t>> index;
    std::unique_ptr<TwoFieldTlv<uint32_t, uint32_t>> rate;
};

TEST(TlvTest, BranchBuildsFromTextUntilAWordItDoesNotKnow)
{
    struct Case {
        std::string text;
        bool ok;
        uint16_t length;
        std::string rest;  // the next word left in the stream
    };
    // Building stops without error at the first word no builder knows and leaves that word in the
    // stream. Index adds 1 + 3 = 4 and Rate adds 8 + 3 = 11, so both together give 15. The
    // misspelled Guarantee fails after Index has already added its 4.
    const std::vector<Case> cases = {
        {"IndexTlv Index 3 RateTlv Max 10 Guaranteed 0x5 NextTlv Index 1", true, 15, "NextTlv"},
        {"  Other", true, 0, "Other"},
        {"", true, 0, ""},
        {"RateTlv Max 10 Guaranteed 5", true, 11, ""},
        {"IndexTlv Index 3 RateTlv Max 10 Guarantee 5", false, 4, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        StatusCollector status;
        TestBranch branch;
        std::istringstream in(c.text);
        EXPECT_EQ(branch.BuildFromStream(in), c.ok);
        EXPECT_EQ(branch.GetLength(), c.length);
        if (c.ok) {
            std::string next;
            in >> next;
            EXPECT_EQ(next, c.rest);
            EXPECT_EQ(status.All(), "");
        }
    }

    TestBranch branch;
    std::istringstream in("IndexTlv Index 3 RateTlv Max 10 Guaranteed 5");
    ASSERT_TRUE(branch.BuildFromStream(in));
    // The buffer is sized exactly to the header plus the length, so AtEnd proves that Pack wrote 3
    // + 15 = 18 bytes, with the length word written low byte first (0F 00).
    MsgBuf out(branch.GetLength() + 3u);
    EXPECT_TRUE(branch.Pack(out));
    EXPECT_TRUE(out.AtEnd());
    EXPECT_EQ(Hex(&out), "10 0F 00 01 01 00 03 02 08 00 0A 00 00 00 05 00 00 00");
}

TEST(TlvTest, BranchUnpacksSubTlvsWithinItsLength)
{
    // An unknown sub-TLV type is skipped by its length, and a branch that declares more than
    // remains is skipped to the buffer's end. A sub-TLV too short for its fields is skipped whole,
    // and parsing goes on after a parser throws.
    struct Case {
        const char* what;
        std::string hex;  // from the branch's length on, then one byte after the branch
        bool ok;
        unsigned int indexAfter;
        std::string warnings;
        std::function<void(const TestBranch&)> check;
    };
    // indexAfter counts the bytes consumed from the length word on: 2 + 0x13 = 21 in the first
    // case, which leaves EE unread. In the surplus case the first Index leaf declares 2 bytes, so
    // FF is skipped and the second leaf's 4 replaces the 3. In the past-the-branch case the
    // branch's 7 bytes end right after the rate leaf's header. A refusing parser makes Unpack
    // return false just after its 3-byte header, at index 5.
    const std::vector<Case> cases = {
        {"two known around an unknown", "13 00 01 01 00 03 05 01 00 AA 02 08 00 0A 00 00 00 05 00 00 00 EE", true, 21,
         "BranchTlv::Unpack Warning: unknown tlv found:\nUnknown tlv type '0x5' found.\n\n",
         [](const TestBranch& b) {
             ASSERT_TRUE(b.index && b.rate);
             EXPECT_EQ(b.index->firstValue, 3);
             EXPECT_EQ(b.rate->secondValue, 5u);
         }},
        {"empty branch", "00 00 EE", true, 2, "", [](const TestBranch& b) { EXPECT_FALSE(b.index || b.rate); }},
        {"length cut short", "05", true, 1, "Warning: reached end of buffer during word read.\n\n",
         [](const TestBranch& b) { EXPECT_EQ(b.GetLength(), 0); }},
        {"branch longer than the buffer", "09 00 01 01 00", true, 5,
         "Warning: unable to unpack tlv:\nTlv type '0x10' declares 9 bytes, but only 3 remain in the buffer.\n"
         "Tlv disregarded.\n\n",
         [](const TestBranch& b) { EXPECT_FALSE(b.index); }},
        {"sub-TLV too short", "0A 00 01 00 00 02 04 00 0A 00 00 00 EE", true, 12,
         "Warning: unable to unpack tlv:\nTlv type '0x1' holds 0 bytes, too few for its fields.\nTlv disregarded.\n\n"
         "Warning: unable to unpack tlv:\nTlv type '0x2' holds 4 bytes, too few for its fields.\nTlv disregarded.\n\n",
         [](const TestBranch& b) { EXPECT_FALSE(b.index || b.rate); }},
        {"surplus bytes of a sub-TLV skipped", "09 00 01 02 00 03 FF 01 01 00 04 EE", true, 11, "",
         [](const TestBranch& b) { EXPECT_EQ(b.index->firstValue, 4); }},
        {"sub-TLV past the branch", "07 00 01 01 00 03 02 01 00 EE", true, 9,
         "Warning: unable to unpack tlv:\nTlv type '0x2' declares 1 bytes, but only 0 remain in the buffer.\n"
         "Tlv disregarded.\n\n",
         [](const TestBranch& b) { EXPECT_EQ(b.index->firstValue, 3); }},
        {"a parser throws", "0C 00 01 01 00 03 09 00 00 01 01 00 04 EE", true, 14,
         "Warning: exception during tlv unpacking:\nbad filter\n\n",
         [](const TestBranch& b) { EXPECT_EQ(b.index->firstValue, 3); }},
        {"a parser refuses", "03 00 0A 00 00 EE", false, 5, "", [](const TestBranch&) {}},
    };
    // Each branch is read from a fresh buffer, and again from one on which a read has
    // already failed (as after a short TLV before the branch): the outcome is the same.
    for (const bool earlierFailure : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (earlierFailure ? ", after a failed read" : ""));
            StatusCollector status;
            TestBranch branch;
            std::vector<uint8_t> bytes = Bytes(c.hex);
            MsgBuf buffer(bytes.data(), static_cast<unsigned int>(bytes.size()));
            if (earlierFailure) {
                // Reading at the buffer's size runs past its end and sets the overrun state; Clear
                // then drops that warning, so only Unpack's warnings are compared.
                buffer.ReadIndexedByte(buffer.GetSize());
                ASSERT_TRUE(buffer.Overrun());
                status.Clear();
            }
            EXPECT_EQ(branch.Unpack(buffer), c.ok);
            // The index matches with or without the earlier failure, which shows Unpack is not
            // stopped by an overrun left by an earlier read.
            EXPECT_EQ(buffer.GetIndex(), c.indexAfter);
            EXPECT_EQ(status.All(), c.warnings);
            c.check(branch);
        }
    }
}

}  // namespace
