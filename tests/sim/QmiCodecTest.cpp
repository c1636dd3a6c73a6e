// The module's own encoder and decoder against literal service messages.
#include "sim/QmiCodec.h"

#include <gtest/gtest.h>

namespace sim {
namespace {

// One literal frame together with the header fields and TLV list it must decode to; `name` becomes
// the test's suffix, so each name must be unique and usable in a test name.
struct WireCase {
    const char* name;
    const char* hex;
    uint8_t flags;
    uint16_t tx;
    uint16_t msg;
    std::vector<Tlv> tlvs;
};

class WireFormat : public ::testing::TestWithParam<WireCase> {};

// Decodes the hex, checks each header field and the TLVs in order, then encodes the result again
// and compares both as hex, so a mismatch shows which byte differs.
TEST_P(WireFormat, DecodesAndEncodesBackToTheSameBytes) {
    const WireCase& c = GetParam();
    const Bytes bytes = FromHex(c.hex);
    // Starts as ShortHeader rather than None, so the check below shows that a successful Decode
    // wrote None and did not just leave the value alone.
    DecodeError error = DecodeError::ShortHeader;
    std::optional<QmiMessage> m = Decode(bytes, &error);
    ASSERT_TRUE(m) << DecodeErrorName(error);
    EXPECT_EQ(error, DecodeError::None);
    EXPECT_EQ(m->controlFlags, c.flags);
    EXPECT_EQ(m->transactionId, c.tx);
    EXPECT_EQ(m->messageId, c.msg);
    EXPECT_EQ(m->tlvs, c.tlvs);
    EXPECT_EQ(HexString(Encode(*m)), HexString(bytes));
}

// The last argument turns each case's `name` into the generated test's name.
INSTANTIATE_TEST_SUITE_P(
    Literal, WireFormat,
    ::testing::Values(
        WireCase{"StartWithEmptyBody", "00 07 00 20 00 00 00", 0, 7, 0x0020, {}},
        WireCase{"StopHandle258", "00 03 00 21 00 07 00 01 04 00 02 01 00 00", 0, 3, 0x0021,
                 {{0x01, {0x02, 0x01, 0x00, 0x00}}}},
        WireCase{"NasEventReportThresholds", "00 02 01 02 00 0A 00 10 07 00 01 05 96 9C A3 AA B0", 0, 0x0102,
                 0x0002, {{0x10, {0x01, 0x05, 0x96, 0x9C, 0xA3, 0xAA, 0xB0}}}},
        WireCase{"VerifyPin", "00 09 00 28 00 09 00 01 06 00 01 04 31 32 33 34", 0, 9, 0x0028,
                 {{0x01, {0x01, 0x04, '1', '2', '3', '4'}}}},
        WireCase{"DmsEventReportOfTheMainWindow",
                 "00 04 00 01 00 0D 00 10 01 00 01 11 02 00 32 32 12 01 00 01", 0, 4, 0x0001,
                 {{0x10, {0x01}}, {0x11, {0x32, 0x32}}, {0x12, {0x01}}}},
        WireCase{"ProfileNameNull", "00 05 00 28 00 08 00 01 02 00 00 01 10 00 00", 0, 5, 0x0028,
                 {{0x01, {0x00, 0x01}}, {0x10, {}}}},
        WireCase{"ServingSystemResponse", "02 05 00 24 00 11 00 02 04 00 00 00 00 00 01 07 00 01 01 01 02 02 04 05",
                 2, 5, 0x0024, {{0x02, {0, 0, 0, 0}}, {0x01, {1, 1, 1, 2, 2, 4, 5}}}},
        WireCase{"PacketServiceIndication", "04 00 00 22 00 05 00 01 02 00 02 00", 4, 0, 0x0022,
                 {{0x01, {0x02, 0x00}}}}),
    [](const ::testing::TestParamInfo<WireCase>& i) { return std::string(i.param.name); });

// Each frame breaks exactly one length rule, and the expected error names the check that must
// catch it; Decode must return nothing and report that error.
TEST(WireFormatErrors, EveryLengthIsCheckedAgainstTheBytesThere) {
    struct Case {
        const char* hex;
        DecodeError error;
    };
    const Case cases[] = {
        {"", DecodeError::ShortHeader},
        {"00 01 00 20 00 00", DecodeError::ShortHeader},
        {"00 01 00 20 00 04 00 01 01 00", DecodeError::LengthMismatch},           // says 4, 3 follow
        {"00 01 00 20 00 00 00 30 01 00 01", DecodeError::LengthMismatch},        // says 0, 4 follow
        {"00 01 00 20 00 02 00 30 01", DecodeError::TlvHeaderTruncated},
        {"00 01 00 20 00 05 00 30 05 00 01 02", DecodeError::TlvValuePastEnd},    // TLV length past the end
        {"00 01 00 20 00 05 00 30 FF FF 01 02", DecodeError::TlvValuePastEnd},
        {"00 01 00 20 00 08 00 30 01 00 01 30 01 00 02", DecodeError::DuplicateTlv},
    };
    for (const Case& c : cases) {
        DecodeError error = DecodeError::None;
        // The hex goes into the failure message, so a failing case can be told apart from the
        // others in the loop.
        EXPECT_FALSE(Decode(FromHex(c.hex), &error)) << c.hex;
        EXPECT_EQ(error, c.error) << c.hex;
    }
    // The pointer-and-length form refuses a null buffer even with a nonzero length.
    EXPECT_FALSE(Decode(nullptr, 10));
}

// The expected values show the byte order: bytes 34 12 read as 0x1234, and Str8 takes a one-byte
// count followed by that many characters. After one overrun the reader stays failed. The failed
// read consumes nothing, so AtEnd is still false.
TEST(FieldReader, ReadsAreBoundedByTheValue) {
    const Bytes value = FromHex("01 34 12 78 56 34 12 03 41 42 43 05 41");
    FieldReader r(value);
    uint8_t b = 0;
    uint16_t w = 0;
    uint32_t d = 0;
    std::string s;
    EXPECT_TRUE(r.U8(b));
    EXPECT_TRUE(r.U16(w));
    EXPECT_TRUE(r.U32(d));
    EXPECT_TRUE(r.Str8(s));
    EXPECT_EQ(b, 1);
    EXPECT_EQ(w, 0x1234);
    EXPECT_EQ(d, 0x12345678u);
    EXPECT_EQ(s, "ABC");
    EXPECT_EQ(r.Remaining(), 2u);
    EXPECT_FALSE(r.Str8(s));  // says 5 characters, 1 is there
    EXPECT_FALSE(r.Ok());
    EXPECT_FALSE(r.U8(b));  // every later read fails too
    EXPECT_FALSE(r.AtEnd());
}

// MakeResponse keeps the request's transaction and message ids, sets control flags to 2 and puts
// the result TLV (type 02) before any TLVs passed in.
TEST(Responses, CarryTheRequestsIdsControlFlagsTwoAndTheResultFirst) {
    QmiMessage request;
    request.transactionId = 0x0102;
    request.messageId = 0x0020;
    const Bytes ok = Encode(MakeResponse(request, kErrNone, {FieldWriter().U32(0x9A3F1B20).Done(0x01)}));
    EXPECT_EQ(HexString(ok), "02 02 01 20 00 0E 00 02 04 00 00 00 00 00 01 04 00 20 1B 3F 9A");
    const Bytes aborted = Encode(MakeResponse(request, kErrAborted));
    EXPECT_EQ(HexString(aborted), "02 02 01 20 00 07 00 02 04 00 01 00 04 00");
    // A 300-character string is written with a count byte of FF, not 300 mod 256 = 44 (2C), so the
    // count is capped at 255.
    EXPECT_EQ(HexString(FieldWriter().Str8(std::string(300, 'x')).Value()).substr(0, 2), "FF");
}

}  // namespace
}  // namespace sim
