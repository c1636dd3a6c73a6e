/*
 * Tests how received buffers become messages through MessageFactory. Fields, lists, strings,
 * signed values and hidden values are read and printed, and malformed buffers yield a message with
 * exact warnings rather than a null. ThrowingInd, with its own MessageDef, shows what exceptions
 * and false-returning readers do to an unpack in progress. The last test checks that a response
 * refuses building and packing and a request refuses unpacking.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "Src/Mem/Exception.h"
#include "Src/Mem/TRCPointer.h"
#include "qmi/core/MessageFactory.h"
#include "tests/qmi/Bytes.h"
#include "tests/qmi/StatusCollector.h"
#include "tests/qmi/TestMessages.h"

namespace {

// The factory creates the message from the buffer that Received builds for TEST_SERVICE; the
// result may be null, and callers check that with IsNull.
TRCPointer<Message> Receive(const std::string& hex)
{
    MsgBuf buffer = Received(TEST_SERVICE, hex);
    return TRCPointer<Message>(MessageFactory::Instance().CreateFromMsgBuf(buffer));
}

template <class T>
TRCPointer<T> ReceiveAs(const std::string& hex)
{
    return TRCPointerCast<T>(Receive(hex));
}

std::string Printed(const Message& message)
{
    std::ostringstream os;
    message.Print(os);
    return os.str();
}

// Builds the warning for a TLV shorter than its fields need, for example Short("RawTlv", "0x11",
// 3).
std::string Short(const std::string& label, const std::string& type, int bytes)
{
    return "Warning: unable to unpack tlv:\nTlv '" + label + "' (type " + type + ") holds " + std::to_string(bytes) +
           " bytes, too few for its fields.\nTlv disregarded.\n\n";
}

TEST(UnpackTest, ServingSystemResponseReadsListsAndStringsAndPrintsThem)
{
    auto rsp = ReceiveAs<TestServingSystemRsp>(
        "02 0A 00 24 00 30 00  02 04 00 00 00 00 00  01 07 00 01 01 01 02 02 04 05"
        "  12 08 00 06 01 01 00 03 41 42 43  13 09 00 07 01 02 00 04 41 42 43 44"
        "  1C 02 00 34 12  1D 04 00 78 56 34 12");
    ASSERT_FALSE(rsp.IsNull());
    const TestServingSystemRsp& m = *rsp.Get();
    EXPECT_EQ(m.GetTransactionId(), 0x000A);
    EXPECT_EQ(m.GetLength(), 0x30);
    EXPECT_TRUE(m.IsResultCodePresent());
    EXPECT_EQ(m.GetResultCode(), 0);
    EXPECT_TRUE(m.IsServingSystemPresent());
    EXPECT_EQ(m.GetRegistrationState(), 1);
    EXPECT_EQ(m.GetRadioIfs(), (std::vector<uint8_t>{4, 5}));
    // 262 comes from the two bytes 06 01 read low byte first.
    EXPECT_EQ(m.GetMobileCountryCode(), 262);
    EXPECT_EQ(m.GetNetworkDesc(), "ABC");
    EXPECT_EQ(m.GetLac(), 0x1234);
    EXPECT_EQ(m.GetCellId(), 0x12345678u);
    EXPECT_EQ(Printed(m),
              "TEST_SERVING_SYSTEM_RESP\n{\n"
              "  ResultCodeTlv\n    ResultCode 0\n    ErrorCode 0\n"
              "  ServingSystemTlv \n    RegistrationState 1\n    CsAttachState 1\n    PsAttachState 1\n"
              "    RegisteredNetwork 2\n    NumRadioIfs 2\n    RadioIf 4\n    RadioIf 5\n"
              "  CurrentPlmnTlv \n    MobileCountryCode 262\n    MobileNetworkCode 1\n    NetworkDesc ABC\n"
              "  HomeNetworkTlv\n    MobileCountryCode 263\n    MobileNetworkCode 2\n    NetworkDescLen 4\n"
              "    NetworkDesc ABCD\n}\n\n");
}

TEST(UnpackTest, SignedValuesListsAddressesAndHiddenSecretsRead)
{
    auto signal = ReceiveAs<TestSignalRsp>("02 01 00 30 00 0E 00  01 02 00 B5 05  10 06 00 02 00 B5 05 C4 04");
    ASSERT_FALSE(signal.IsNull());
    // The byte B5 is read as signed, giving -75 rather than 181.
    EXPECT_EQ(signal.Get()->GetSignalStrength(), -75);
    EXPECT_EQ(signal.Get()->GetNumSignalStrengthListEntries(), 2);
    // List indices count from 0, so entry 1 is the second one, and index 2, past the two entries,
    // reads as 0.
    EXPECT_EQ(signal.Get()->GetListSignalStrength(1), -60);
    EXPECT_EQ(signal.Get()->GetListRadioIf(1), 4);
    EXPECT_EQ(signal.Get()->GetListRadioIf(2), 0);
    EXPECT_EQ(signal.Get()->GetResultCode(), 0xFFFF);  // no result TLV: failure
    EXPECT_EQ(Printed(*signal.Get()),
              "TEST_GET_SIGNAL_STRENGTH_RESP\n{\n  SignalStrengthTlv\n    SignalStrength -75\n    RadioIf 5\n"
              "  SignalStrengthListTlv \n    NumSignalStrengthListEntries 2\n    SignalStrength -75\n    RadioIf 5\n"
              "    SignalStrength -60\n    RadioIf 4\n}\n\n");

    auto start = ReceiveAs<TestStartRsp>("02 01 00 20 00 0E 00  02 04 00 00 00 00 00  01 04 00 FE FF FF FF");
    ASSERT_FALSE(start.IsNull());
    EXPECT_EQ(start.Get()->GetPktDataHandle(), 0xFFFFFFFEu);
    EXPECT_FALSE(start.Get()->IsCallEndReasonPresent());
    // The handle is read as unsigned, yet Print shows 0xFFFFFFFE as -2.
    EXPECT_NE(Printed(*start.Get()).find("  PacketDataHandleTlv\n    PktDataHandle -2\n"), std::string::npos);

    auto settings = ReceiveAs<TestProfileSettingsRsp>(
        "02 01 00 2B 00 30 00  14 00 00  1C 03 00 70 77 64  15 04 00 04 03 02 01  11 01 00 03"
        "  28 10 00 08 00 07 00 06 00 05 00 04 00 03 00 02 00 01 00");
    ASSERT_FALSE(settings.IsNull());
    const TestProfileSettingsRsp& s = *settings.Get();
    EXPECT_TRUE(s.IsApnNamePresent());
    // A zero-length ApnName TLV still counts as present, reads as an empty string and prints as
    // NULL.
    EXPECT_EQ(s.GetApnName(), "");
    EXPECT_EQ(s.GetPassword(), "pwd");
    EXPECT_EQ(s.GetIpv6AddrPref(), (std::vector<uint16_t>{8, 7, 6, 5, 4, 3, 2, 1}));
    // The password TLV does not appear in Print's output at all.
    EXPECT_EQ(Printed(s),
              "TEST_GET_PROFILE_SETTINGS_RESP\n{\n  PdpTypeTlv\n    PdpType 3\n  ApnNameTlv\n    ApnName NULL\n"
              "  PrimaryDnsIpv4AddrPrefTlv\n    PrimaryDnsIpv4AddrPref 1.2.3.4\n"
              "  Ipv6AddrPrefTlv\n    Ipv6AddrPref 0001:0002:0003:0004:0005:0006:0007:0008\n}\n\n");
    std::ostringstream dump;
    s.PrintBuffer(dump);
    // In the raw dump the three password bytes are masked as ** while the other bytes print as
    // hex.
    EXPECT_NE(dump.str().find("1C 03 00 ** ** ** \n0016: 15"), std::string::npos) << dump.str();
}

TEST(UnpackTest, SecondTlvNumbersHandWrittenReadersAndPrinters)
{
    auto ind = ReceiveAs<TestCallInd>("04 00 00 03 00 17 00  10 01 00 07  11 05 00 03 00 AA BB CC"
                                      "  12 05 00 02 01 02 03 04");
    ASSERT_FALSE(ind.IsNull());
    // 0x10 is the type byte of the TLV that carries CallId 7 in this buffer.
    EXPECT_EQ(ind.Get()->GetCallIdType(), 0x10);
    EXPECT_EQ(ind.Get()->GetCallId(), 7);
    EXPECT_EQ(ind.Get()->GetRaw(), (std::vector<uint8_t>{0xAA, 0xBB, 0xCC}));
    // Each array element prints as its own numbered block, ArrayOfCallInformationTlv0 and
    // ArrayOfCallInformationTlv1.
    EXPECT_EQ(Printed(*ind.Get()),
              "TEST_CALL_IND\n{\n  CallIdTlv\n    CallId 7\n  RawTlv\n  ArrayOfCallInformationTlv0\n    CallId 1\n"
              "    CallState 2\n  ArrayOfCallInformationTlv1\n    CallId 3\n    CallState 4\n}\n\n");
}

// Bad buffers: the warnings, and what the message holds afterwards.
TEST(UnpackTest, MalformedBuffersAreReadWithinTheirBoundsWithWarnings)
{
    struct Case {
        const char* what;
        std::string hex;
        std::string warnings;
        std::function<void(const Message&)> check;
    };
    auto start = [](const Message& m) -> const TestStartRsp& { return dynamic_cast<const TestStartRsp&>(m); };
    const std::string result = "02 04 00 00 00 00 00";
    // A TLV shorter than its fields, or one running past the end, is dropped with a warning while
    // the TLVs around it are still read. A truncated result TLV leaves GetResultCode at 0xFFFF,
    // and a repeated TLV keeps the later value. A count of FF FF against 4 bytes rejects the whole
    // list and leaves the count at 0.
    const std::vector<Case> cases = {
        {"header cut short", "02 05 00 20 00", "Warning: reached end of buffer during word read.\n\n",
         [&](const Message& m) { EXPECT_EQ(start(m).GetResultCode(), 0xFFFF); }},
        {"TLV header cut short", "02 05 00 20 00 08 00 " + result + " 01",
         "Warning: reached end of buffer during word read.\n\n",
         [&](const Message& m) { EXPECT_TRUE(start(m).IsResultCodePresent()); }},
        {"TLV past the end", "02 05 00 20 00 0B 00 " + result + " 01 08 00 01",
         "Warning: unable to unpack tlv:\nTlv 'PacketDataHandleTlv' (type 0x1) declares 8 bytes, but only 1 "
         "remain in the buffer.\nTlv disregarded.\n\n",
         [&](const Message& m) {
             EXPECT_TRUE(start(m).IsResultCodePresent());
             EXPECT_FALSE(start(m).IsPktDataHandlePresent());
         }},
        {"truncated result TLV reads as failure", "02 05 00 20 00 0C 00 02 02 00 00 00 01 04 00 07 00 00 00",
         Short("ResultCodeTlv", "0x2", 2),
         [&](const Message& m) {
             EXPECT_FALSE(start(m).IsResultCodePresent());
             EXPECT_EQ(start(m).GetResultCode(), 0xFFFF);
             EXPECT_EQ(start(m).GetPktDataHandle(), 7u);
         }},
        {"empty result TLV", "02 05 00 20 00 03 00 02 00 00", Short("ResultCodeTlv", "0x2", 0),
         [&](const Message& m) { EXPECT_EQ(start(m).GetErrorCode(), 0xFFFF); }},
        {"surplus bytes skipped", "02 05 00 20 00 0E 00 01 06 00 07 00 00 00 AA BB 10 02 00 05 00", "",
         [&](const Message& m) {
             EXPECT_EQ(start(m).GetPktDataHandle(), 7u);
             EXPECT_EQ(start(m).GetCallEndReason(), 5);
         }},
        {"unknown TLV between two", "02 05 00 20 00 13 00 " + result + " 11 01 00 AA 01 04 00 07 00 00 00",
         "Warning: unknown tlv found:\nUnknown tlv type '0x11' found.\n\n",
         [&](const Message& m) {
             EXPECT_TRUE(start(m).IsResultCodePresent());
             EXPECT_EQ(start(m).GetPktDataHandle(), 7u);
         }},
        {"unknown TLV type 0 past the end", "02 05 00 20 00 05 00 00 09 00 AA",
         "Warning: reached end of buffer during index set.\n\nWarning: unknown tlv found:\nUnknown tlv type '0' "
         "found.\n\n",
         [&](const Message& m) { EXPECT_FALSE(start(m).IsResultCodePresent()); }},
        {"the same TLV twice: the later stands", "02 05 00 20 00 0E 00 01 04 00 07 00 00 00 01 04 00 08 00 00 00", "",
         [&](const Message& m) { EXPECT_EQ(start(m).GetPktDataHandle(), 8u); }},
        {"huge count", "02 05 00 30 00 07 00 10 04 00 FF FF B5 05",
         Short("SignalStrengthListTlv", "0x10", 4),
         [](const Message& m) {
             const auto& s = dynamic_cast<const TestSignalRsp&>(m);
             EXPECT_FALSE(s.IsSignalStrengthListPresent());
             EXPECT_EQ(s.GetNumSignalStrengthListEntries(), 0);
         }},
        {"a string longer than its TLV", "02 05 00 24 00 09 00 12 06 00 06 01 01 00 09 41",
         Short("CurrentPlmnTlv", "0x12", 6),
         [](const Message& m) {
             EXPECT_FALSE(dynamic_cast<const TestServingSystemRsp&>(m).IsCurrentPlmnPresent());
         }},
        {"a hand-written reader that runs past its TLV", "04 05 00 03 00 0A 00 11 03 00 05 00 AA 01 01 00 09",
         Short("RawTlv", "0x11", 3),
         [](const Message& m) {
             // The hand-written RawTlv reader takes a count of 5 from a TLV that holds 3 bytes, so
             // that TLV is disregarded while the CallId TLV after it is still read as 9.
             const auto& ind = dynamic_cast<const TestCallInd&>(m);
             EXPECT_FALSE(ind.IsRawPresent());
             EXPECT_EQ(ind.GetCallId(), 9);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StatusCollector status;
        TRCPointer<Message> message = Receive(c.hex);
        ASSERT_FALSE(message.IsNull()) << status.All();
        EXPECT_EQ(status.All(), c.warnings);
        c.check(*message.Get());
        // The message keeps every received byte unchanged, even when parts of it were disregarded.
        EXPECT_EQ(Hex(message.Get()->GetMsgBuf()), Hex(Bytes(c.hex).data(), Bytes(c.hex).size()));
    }
}

// A class whose readers throw: the message keeps what was read before.
class ThrowingInd : public Message {
public:
    ThrowingInd() : Message(Def()) {}
    // The def is a function static, so it is built once and shared. TLV 0x01 reads one byte into
    // value, while 0x02, 0x03 and 0x04 use readers that throw a System::Exception, throw an int,
    // or return false.
    static const MessageDef& Def()
    {
        using F = Fields<ThrowingInd>;
        static const MessageDef def(TEST_SERVICE, 0x0040, QMI_CTL_FLAG_INDICATION, "TEST_THROWING_IND",
                                    {F::Tlv(0x01, "ValueTlv", &ThrowingInd::valueTlv, {F::U8(&ThrowingInd::value, "V")}),
                                     F::Tlv(0x02, "SystemTlv", &ThrowingInd::systemTlv, {}).Reader(&ThrowingInd::Throw),
                                     F::Tlv(0x03, "OtherTlv", &ThrowingInd::otherTlv, {}).Reader(&ThrowingInd::Other),
                                     F::Tlv(0x04, "FalseTlv", &ThrowingInd::falseTlv, {}).Reader(&ThrowingInd::Refuse)});
        return def;
    }
    bool Throw(MsgBuf&) { SYSTEM_THROW(System::Exception("broken device", "")); }
    bool Other(MsgBuf&) { throw 5; }
    bool Refuse(MsgBuf&) { return false; }

    TlvSlot valueTlv;
    uint8_t value = 0;
    TlvSlot systemTlv;
    TlvSlot otherTlv;
    TlvSlot falseTlv;
};

TEST(UnpackTest, ExceptionsKeepTheMessageAndAFalseReaderRefusesIt)
{
    struct Case {
        std::string hex;
        bool unpacked;
        std::string warning;
    };
    // Each buffer holds ValueTlv with 5, then the failing TLV; in the first two cases it is
    // followed by a second ValueTlv with 6 that is never reached.
    const std::vector<Case> cases = {
        {"04 00 00 40 00 08 00 01 01 00 05 02 00 00 01 01 00 06",
         true, "Warning: exception during message unpacking:\nbroken device\n\n"},
        {"04 00 00 40 00 08 00 01 01 00 05 03 00 00 01 01 00 06",
         true, "Warning: unknown exception during message unpacking.\n\n"},
        {"04 00 00 40 00 07 00 01 01 00 05 04 00 00", false, ""},
    };
    for (const Case& c : cases) {
        StatusCollector status;
        TRCPointer<ThrowingInd> m(new THeapObject<ThrowingInd>());
        MsgBuf buffer = Received(TEST_SERVICE, c.hex);
        // An exception is caught and reported, and Unpack still returns true. A false reader makes
        // Unpack return false, and the message then keeps no buffer.
        EXPECT_EQ(m.Get()->Unpack(buffer), c.unpacked);
        EXPECT_EQ(status.All(), c.warning);
        EXPECT_EQ(m.Get()->value, 5);  // the TLV before, not the one after
        EXPECT_EQ(m.Get()->GetMsgBuf() != nullptr, c.unpacked);
    }
}

TEST(UnpackTest, EachDirectionRefusesTheOtherAndNullPathsAreHarmless)
{
    // A response has no text form and cannot be packed. With no buffer, PrintBuffer writes nothing
    // and Print gives only the empty braces.
    TRCPointer<Message> rsp(new THeapObject<TestStartRsp>());
    EXPECT_FALSE(rsp.Get()->BuildFromString(""));
    EXPECT_FALSE(rsp.Get()->Pack());
    std::ostringstream os;
    rsp.Get()->PrintBuffer(os);
    EXPECT_EQ(os.str(), "");
    EXPECT_EQ(rsp.Get()->GetMsgBuf(), nullptr);
    EXPECT_EQ(Printed(*rsp.Get()), "TEST_START_RESP\n{\n}\n\n");

    TRCPointer<Message> req(new THeapObject<TestEmptyReq>());
    MsgBuf buffer = Received(TEST_SERVICE, "00 01 00 20 00 00 00");
    // A request refuses a received buffer.
    EXPECT_FALSE(req.Get()->Unpack(buffer));
}

}  // namespace
