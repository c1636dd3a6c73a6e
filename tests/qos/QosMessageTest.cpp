// The QOS messages: request texts to packed bytes and printed form (and back), the texts
// refused, received bytes to accessors and printed form, bad buffers, and the modify
// classes, which are made directly.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "qmi/qos/QOSMessages.h"
#include "tests/qos/QosTestSupport.h"

namespace {

// Every build warning these tests expect starts with this header, and the helpers below append the
// specific reason and the blank line that ends each warning.
const std::string BUILD = "Warning: unable to build message:\n";

// The warning for a word that no TLV open at that point of the text accepts. It covers case
// mistakes, names from another message and a surplus list entry alike.
std::string Unknown(const std::string& word)
{
    return BUILD + "Unknown tlv '" + word + "' found.\n\n";
}

// The warning for a TLV that the message always carries but the text left out. It is checked both
// through the factory and for a class built directly.
std::string Missing(const std::string& name)
{
    return BUILD + "Tlv '" + name + "' is missing.\n\n";
}

// The warning for a field name that differs from the one the TLV expects next. The found name is
// empty when the text ended before the field, as when a list runs short.
std::string FieldNameWarning(const std::string& expected, const std::string& found)
{
    return BUILD + "Expected field name '" + expected + "'.\nField name found was '" + found + "'.\n\n";
}

// The text of a whole QoS entry: two transmit flows, a receive flow, an IPv4 filter
// for transmit and an IPv6 filter for receive.
const char WHOLE_SPEC[] =
    "QosSpecTlv IndexTlv Index 1\n"
    "  TxQosFlowRequestTlv\n"
    "    QosFlowSpecTlv IndexTlv Index 1 IpFlowTrafficClassTlv IpFlowTrafficClass 1\n"
    "      IpFlowDataRateMinMaxTlv IpFlowDataRateMax 64000 IpFlowGuaranteedRate 32000\n"
    "    QosFlowSpecTlv IndexTlv Index 2 IpFlowLatencyTlv IpFlowLatency 100\n"
    "  RxQosFlowRequestTlv\n"
    "    QosFlowSpecTlv IndexTlv Index 3 IpFlowJitterTlv IpFlowJitter 20\n"
    "  TxQosFilterRequestTlv\n"
    "    QosFilterSpecTlv IndexTlv Index 1 IpFilterVersionTlv IpFilterVersion 4\n"
    "      Ipv4FilterSrcAddrTlv Ipv4FilterSourceAddr 192.168.1.2 Ipv4FilterSourceAddrSubnetMask 255.255.255.0\n"
    "      TcpFilterSrcPortTlv TcpFilterSourcePort 80 TcpFilterSourcePortRange 0\n"
    "  RxQosFilterRequestTlv\n"
    "    QosFilterSpecTlv IndexTlv Index 2 IpFilterVersionTlv IpFilterVersion 6\n"
    "      Ipv6FilterSrcAddrTlv Ipv6FilterSourceAddr 2001:db8::1 Ipv6FilterSourceAddrPrefixLen 64\n";

// One request case. The test packs the text, compares the bytes, then rebuilds from the printed
// form and expects the same bytes again. This round trip runs even when the printed text itself is
// not compared.
struct RequestCase {
    std::string text;
    std::string bytes;    // the packed request from its message id on
    std::string printed;  // empty: not compared
};

TEST(QosRequests, TextPacksPrintsAndPrintsBackToTheSameBytes)
{
    // Values may be written in decimal, in hex with 0x or in binary with a trailing b. For example
    // 0x10 and 10000b both pack as 10, the same as decimal 16. Nested entries print flat at
    // two-space indent with two spaces before each value, and the rebuild must still accept that
    // layout.
    const std::vector<RequestCase> cases = {
        {"QMI_QOS_RESET_REQ {}", "00 00 00 00", "QMI_QOS_RESET_REQ\n{\n}\n\n"},
        {"QMI_QOS_GET_QOS_NETWORK_STATUS_REQ {  \n }", "27 00 00 00", "QMI_QOS_GET_QOS_NETWORK_STATUS_REQ\n{\n}\n\n"},
        {"QMI_QOS_GET_GRANTED_QOS_REQ { QosIdentifierTlv QosIdentifier 7 }", "25 00 07 00 01 04 00 07 00 00 00",
         "QMI_QOS_GET_GRANTED_QOS_REQ\n{\n  QosIdentifierTlv\n    QosIdentifier 7\n}\n\n"},
        {"QMI_QOS_GET_GRANTED_QOS_REQ { QosIdentifierTlv QosIdentifier 0x10 }", "25 00 07 00 01 04 00 10 00 00 00", ""},
        {"QMI_QOS_GET_GRANTED_QOS_REQ { QosIdentifierTlv QosIdentifier 10000b }", "25 00 07 00 01 04 00 10 00 00 00",
         ""},
        // Given twice: the second replaces the first.
        {"QMI_QOS_GET_GRANTED_QOS_REQ { QosIdentifierTlv QosIdentifier 1 QosIdentifierTlv QosIdentifier 16 }",
         "25 00 07 00 01 04 00 10 00 00 00", ""},
        {"QMI_QOS_GET_QOS_STATUS_REQ {\n  QosIdentifierTlv\n    QosIdentifier 4294967295\n}",
         "26 00 07 00 01 04 00 FF FF FF FF",
         "QMI_QOS_GET_QOS_STATUS_REQ\n{\n  QosIdentifierTlv\n    QosIdentifier 4294967295\n}\n\n"},
        {"QMI_QOS_RELEASE_QOS_REQ { QosIdentiferListTlv NumQosIdentifiers 2 QosIdentifier 5 QosIdentifier 6 }",
         "21 00 0C 00 01 09 00 02 05 00 00 00 06 00 00 00",
         "QMI_QOS_RELEASE_QOS_REQ\n{\n  QosIdentiferListTlv\n    NumQosIdentifiers 2\n    QosIdentifier 5\n"
         "    QosIdentifier 6\n}\n\n"},
        {"QMI_QOS_RELEASE_QOS_REQ { QosIdentiferListTlv NumQosIdentifiers 0 }", "21 00 04 00 01 01 00 00",
         "QMI_QOS_RELEASE_QOS_REQ\n{\n  QosIdentiferListTlv\n    NumQosIdentifiers 0\n}\n\n"},
        // A count keeps its low eight bits.
        {"QMI_QOS_RELEASE_QOS_REQ { QosIdentiferListTlv NumQosIdentifiers 257 QosIdentifier 9 }",
         "21 00 08 00 01 05 00 01 09 00 00 00", ""},
        {"QMI_QOS_SUSPEND_QOS_REQ { QosIdentifierListTlv NumQosIdentifiers 2 QosIdentifier 5 QosIdentifier 7 }",
         "22 00 0C 00 01 09 00 02 05 00 00 00 07 00 00 00", ""},
        {"QMI_QOS_RESUME_QOS_REQ { QosIdentifierListTlv NumQosIdentifiers 2 QosIdentifier 5 QosIdentifier 7 }",
         "23 00 0C 00 01 09 00 02 05 00 00 00 07 00 00 00",
         "QMI_QOS_RESUME_QOS_REQ\n{\n  QosIdentifierListTlv\n    NumQosIdentifiers 2\n    QosIdentifier 5\n"
         "    QosIdentifier 7\n}\n\n"},
        {"QMI_QOS_SUSPEND_QOS_REQ { QosIdentifierListTlv NumQosIdentifiers 0 }", "22 00 04 00 01 01 00 00",
         "QMI_QOS_SUSPEND_QOS_REQ\n{\n  QosIdentifierListTlv\n    NumQosIdentifiers 0\n}\n\n"},
        {"QMI_QOS_REQUEST_QOS_REQ {}", "20 00 00 00", "QMI_QOS_REQUEST_QOS_REQ\n{\n}\n\n"},
        {"QMI_QOS_REQUEST_QOS_REQ { QosSpecTlv }", "20 00 03 00 10 00 00",
         "QMI_QOS_REQUEST_QOS_REQ\n{\n  QosSpecTlv\n}\n\n"},
        {"QMI_QOS_REQUEST_QOS_REQ { QosSpecTlv IndexTlv Index 1 TxQosFlowRequestTlv QosFlowSpecTlv IndexTlv Index 1 "
         "IpFlowLatencyTlv IpFlowLatency 100 }",
         "20 00 18 00 10 15 00 10 01 00 01 11 0E 00 10 0B 00 10 01 00 01 14 04 00 64 00 00 00", ""},
        // Two entries, in text order.
        {"QMI_QOS_REQUEST_QOS_REQ { QosSpecTlv IndexTlv Index 2 QosSpecTlv IndexTlv Index 1 }",
         "20 00 0E 00 10 04 00 10 01 00 02 10 04 00 10 01 00 01", ""},
        {std::string("QMI_QOS_REQUEST_QOS_REQ {\n") + WHOLE_SPEC + "}",
         "20 00 81 00 10 7E 00 10 01 00 01 "
         "11 24 00 10 13 00 10 01 00 01 11 01 00 01 12 08 00 00 FA 00 00 00 7D 00 00 "
         "10 0B 00 10 01 00 02 14 04 00 64 00 00 00 "
         "12 0E 00 10 0B 00 10 01 00 03 15 04 00 14 00 00 00 "
         "13 1D 00 10 1A 00 10 01 00 01 11 01 00 04 12 08 00 02 01 A8 C0 00 FF FF FF 1B 04 00 50 00 00 00 "
         "14 1F 00 10 1C 00 10 01 00 02 11 01 00 06 "
         "16 11 00 01 00 00 00 00 00 00 00 00 00 00 00 B8 0D 01 20 40",
         "QMI_QOS_REQUEST_QOS_REQ\n{\n  QosSpecTlv\n  IndexTlv\n    Index  1\n"
         "  TxQosFlowRequestTlv\n"
         "  QosFlowSpecTlv\n  IndexTlv\n    Index  1\n  IpFlowTrafficClassTlv\n    IpFlowTrafficClass  1\n"
         "  IpFlowDataRateMinMaxTlv\n    IpFlowDataRateMax  64000\n    IpFlowGuaranteedRate  32000\n"
         "  QosFlowSpecTlv\n  IndexTlv\n    Index  2\n  IpFlowLatencyTlv\n    IpFlowLatency  100\n"
         "  RxQosFlowRequestTlv\n"
         "  QosFlowSpecTlv\n  IndexTlv\n    Index  3\n  IpFlowJitterTlv\n    IpFlowJitter  20\n"
         "  TxQosFilterRequestTlv\n"
         "  QosFilterSpecTlv\n  IndexTlv\n    Index  1\n  IpFilterVersionTlv\n    IpFilterVersion  4\n"
         "  Ipv4FilterSrcAddrTlv\n    Ipv4FilterSourceAddr  192.168.1.2\n"
         "    Ipv4FilterSourceAddrSubnetMask  255.255.255.0\n"
         "  TcpFilterSrcPortTlv\n    TcpFilterSourcePort  80\n    TcpFilterSourcePortRange  0\n"
         "  RxQosFilterRequestTlv\n"
         "  QosFilterSpecTlv\n  IndexTlv\n    Index  2\n  IpFilterVersionTlv\n    IpFilterVersion  6\n"
         "  Ipv6FilterSrcAddrTlv\n    Ipv6FilterSourceAddr  2001:0DB8:0000:0000:0000:0000:0000:0001\n"
         "    Ipv6FilterSourceAddrPrefixLen  64\n}\n\n"},
    };
    // Each case is traced by its text, so a failure names the case. Every assertion below applies
    // to each case in turn.
    for (const RequestCase& c : cases) {
        SCOPED_TRACE(c.text);
        StatusCollector status;
        // A null pointer means the build failed. The collected status text is attached to the
        // assertion to show why.
        TRCPointer<Message> request = Build(c.text);
        ASSERT_FALSE(request.IsNull()) << status.All();
        // The comparison starts at the message id, so the transaction id, which changes from build
        // to build, never enters it.
        EXPECT_EQ(PackedAfterTxId(*request.Get()), Spaced(c.bytes));
        const MsgBuf* packed = request.Get()->GetMsgBuf();
        // The packed buffer opens with a zero byte ahead of the two transaction id bytes.
        EXPECT_EQ(packed->GetData()[0], 0x00);
        // The transaction id is stored low byte first in bytes 1 and 2. For example, id 0x0102
        // appears as 02 01.
        EXPECT_EQ(packed->GetData()[1] | packed->GetData()[2] << 8, request.Get()->GetTransactionId());
        // The buffer holds three bytes of prefix and id, the four-byte header from the message id
        // on, and the TLV bytes. For example, "25 00 07 00 ..." has a length of 7, and 3 + 4 + 7 =
        // 14 = 7 + 7.
        EXPECT_EQ(request.Get()->GetLength() + 7u, packed->GetSize());
        const std::string printed = Printed(*request.Get());
        // An empty expected printed form skips only this comparison. The rebuild below still runs.
        if (!c.printed.empty()) {
            EXPECT_EQ(printed, c.printed);
        }
        // Parsing the printed form must give back the same message, so printing loses nothing that
        // packing needs.
        TRCPointer<Message> again = Build(printed);
        ASSERT_FALSE(again.IsNull());
        EXPECT_EQ(PackedAfterTxId(*again.Get()), Spaced(c.bytes));
        // Neither the build nor the rebuild may report anything for a valid text.
        EXPECT_EQ(status.All(), "");
    }

    // Two copies of the whole entry give two QoS entries, and both carry Index 1. The accessors
    // take the QoS entry first, then the direction (0 transmit, 1 receive), then the list entry.
    TRCPointer<Message> message = Build(std::string("QMI_QOS_REQUEST_QOS_REQ {") + WHOLE_SPEC + WHOLE_SPEC + "}");
    ASSERT_FALSE(message.IsNull());
    const auto& request = As<QOSRequestQosReq>(message);
    // Only entries 0 and 1 exist, so presence checks for entry 2 fail.
    EXPECT_EQ(request.GetNumQosSpecs(), 2u);
    EXPECT_TRUE(request.IsQosSpecPresent(1));
    EXPECT_FALSE(request.IsQosSpecPresent(2));
    EXPECT_EQ(request.GetIndex(1), 1);
    // Entry 0's transmit flow request holds two flow specs, and the second of them carries Index
    // 2.
    EXPECT_EQ(request.GetNumFlowSpecs(0, 0), 2u);
    EXPECT_EQ(request.GetFlowSpecIndex(0, 0, 1), 2);
    // Entry 1's second transmit flow reads like entry 0's, since both entries come from the same
    // text.
    EXPECT_EQ(request.GetIpFlowLatency(1, 0, 1), 100u);
    EXPECT_EQ(request.GetIpFlowGuaranteedRate(0, 0, 0), 32000u);
    EXPECT_EQ(request.GetIpFlowJitter(0, 1, 0), 20u);
    EXPECT_EQ(request.GetIpv4FilterSourceAddrSubnetMask(0, 0, 0), 0xFFFFFF00u);
    EXPECT_EQ(request.GetTcpFilterSourcePort(0, 0, 0), 80);
    EXPECT_TRUE(request.IsIpv6FilterSrcAddrPresent(1, 1, 0));
    // groups[7] holds the leading group of the address, 2001, so the groups are stored in the
    // reverse of printed order.
    EXPECT_EQ(request.GetIpv6FilterSourceAddr(1, 1, 0).groups[7], 0x2001);
    // The prefix length and the address come from the same TLV of the receive filter, so either
    // entry reads it.
    EXPECT_EQ(request.GetIpv6FilterSourceAddrPrefixLen(0, 1, 0), 64);
    EXPECT_EQ(request.GetFilterSpecIndex(0, 1, 0), 2);
    // Out of range: a QoS entry, a direction, a list entry.
    EXPECT_FALSE(request.IsIndexPresent(2));
    // An index past the end at any level (here the QoS entry) returns zero instead of failing.
    EXPECT_EQ(request.GetIpFlowLatency(2, 0, 1), 0u);
    // Direction 2 is out of range, since only 0 and 1 exist, so the accessor gives zero.
    EXPECT_EQ(request.GetIpFlowLatency(0, 2, 1), 0u);
    // The transmit flow request has two entries, so list entry 2 is past its end.
    EXPECT_EQ(request.GetIpFlowLatency(0, 0, 2), 0u);
    // An out-of-range address read returns a default-constructed address.
    EXPECT_EQ(request.GetIpv6FilterSourceAddr(2, 1, 0), IPV6ADDR());
    // Direction 3 is out of range, so the filter request reads as absent.
    EXPECT_FALSE(request.IsFilterRequestPresent(0, 3));
}

// Each refused text gives a null message and exactly two status texts: the build's own reason,
// then the factory's report.
TEST(QosRequests, RefusedTextsSayWhy)
{
    struct Case {
        std::string text;
        // Compared whole, so the wording of each reason is fixed by these cases.
        std::string warnings;  // the build's own, before the factory's
    };
    // A lowercase TLV name is unknown, so names match case for case. A value that is not a number,
    // an address with three parts, and fields given in the wrong order are each refused with their
    // own text.
    const std::vector<Case> cases = {
        {"QMI_QOS_GET_GRANTED_QOS_REQ { qosidentifiertlv QosIdentifier 16 }", Unknown("qosidentifiertlv")},
        {"QMI_QOS_GET_GRANTED_QOS_REQ { QosIdentifierTlv }", FieldNameWarning("QosIdentifier", "")},
        {"QMI_QOS_GET_GRANTED_QOS_REQ { QosIdentifierTlv QosIdentifier }",
         BUILD + "The message string field, QosIdentifier, has no associated value.\n\n"},
        {"QMI_QOS_GET_QOS_STATUS_REQ { QosIdentifierTlv QosIdentifier seven }",
         BUILD + "Error extracting the value for field, QosIdentifier.\n\n"},
        // A TLV that the request always carries, left out.
        {"QMI_QOS_GET_GRANTED_QOS_REQ {}", Missing("QosIdentifierTlv")},
        {"QMI_QOS_GET_QOS_STATUS_REQ {}", Missing("QosIdentifierTlv")},
        {"QMI_QOS_RELEASE_QOS_REQ {}", Missing("QosIdentiferListTlv")},
        {"QMI_QOS_SUSPEND_QOS_REQ {}", Missing("QosIdentifierListTlv")},
        {"QMI_QOS_RESUME_QOS_REQ { }", Missing("QosIdentifierListTlv")},
        // Names of another family, a surplus or a missing list entry.
        {"QMI_QOS_RELEASE_QOS_REQ { QosIdentifierTlv QosIdentifier 5 }", Unknown("QosIdentifierTlv")},
        {"QMI_QOS_RELEASE_QOS_REQ { QosIdentiferListTlv NumQosIdentifiers 1 QosIdentifier 5 QosIdentifier 6 }",
         Unknown("QosIdentifier")},
        {"QMI_QOS_RESUME_QOS_REQ { QosIdentifierListTlv NumQosIdentifiers 2 QosIdentifier 5 }",
         FieldNameWarning("QosIdentifier", "")},
        {"QMI_QOS_SUSPEND_QOS_REQ { QosIdentifierListTlv QosIdentifier 5 }",
         FieldNameWarning("NumQosIdentifiers", "QosIdentifier")},
        {"QMI_QOS_RESET_REQ { IndexTlv Index 1 }", Unknown("IndexTlv")},
        {"QMI_QOS_GET_QOS_NETWORK_STATUS_REQ { QosIdentifierTlv QosIdentifier 7 }", Unknown("QosIdentifierTlv")},
        // Inside entries: a word no open branch knows, fields out of order, a bad value.
        {"QMI_QOS_REQUEST_QOS_REQ { IndexTlv Index 1 }", Unknown("IndexTlv")},
        {"QMI_QOS_REQUEST_QOS_REQ { QosSpecTlv TxQosFlowRequestTlv QosFlowSpecTlv QosFilterSpecTlv }",
         Unknown("QosFilterSpecTlv")},
        {"QMI_QOS_REQUEST_QOS_REQ { QosSpecTlv TxQosFilterRequestTlv QosFilterSpecTlv TcpFilterSrcPortTlv "
         "TcpFilterSourcePortRange 0 TcpFilterSourcePort 80 }",
         FieldNameWarning("TcpFilterSourcePort", "TcpFilterSourcePortRange")},
        {"QMI_QOS_REQUEST_QOS_REQ { QosSpecTlv RxQosFilterRequestTlv QosFilterSpecTlv Ipv4FilterDstAddrTlv "
         "Ipv4FilterDestinationAddr 10.0.0 Ipv4FilterDestinationAddrSubnetMask 255.0.0.0 }",
         BUILD + "Error extracting the value for field, Ipv4FilterDestinationAddr.\n\n"},
        {"QMI_QOS_REQUEST_QOS_REQ { QosSpecTlv IndexTlv Index 1 IndexTlv 2 }", FieldNameWarning("Index", "2")},
    };
    // Each refused case is checked the same way, traced by its text.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        StatusCollector status;
        EXPECT_TRUE(Build(c.text).IsNull());
        const std::vector<std::string> texts = status.Texts();
        // Any extra or missing status text fails here. Everything collected is printed to show
        // what arrived.
        ASSERT_EQ(texts.size(), 2u) << status.All();
        EXPECT_EQ(texts[0], c.warnings);
        // rfind with a start position of 0 can only match at position 0, so this checks that the
        // second text begins with the factory's prefix.
        EXPECT_EQ(texts[1].rfind("Unable to create message from string:", 0), 0u) << texts[1];
    }

    // Every failed build still draws a transaction id.
    TRCPointer<Message> first = Build("QMI_QOS_RESET_REQ {}");
    // A failed build between the two good ones must still use up one transaction id.
    EXPECT_TRUE(Build("QMI_QOS_RESET_REQ { Bogus }").IsNull());
    TRCPointer<Message> second = Build("QMI_QOS_RESET_REQ {}");
    // The cast to 16 bits keeps the difference right across wraparound. For example, ids 65535 and
    // 1 give -65534 as an int, which becomes 2 as a uint16_t.
    EXPECT_EQ(static_cast<uint16_t>(second.Get()->GetTransactionId() - first.Get()->GetTransactionId()), 2);
}

// A text that parses but whose TLVs outgrow the 16-bit length field is refused while packing.
TEST(QosRequests, AMessageLongerThanItsLengthFieldIsRefused)
{
    // Seven entries, each with a flow request of 1000 entries of 10 bytes.
    std::string oneSpec = " QosSpecTlv TxQosFlowRequestTlv";
    // Each flow spec entry adds 10 bytes, so the 1000 entries make 10000 bytes inside the flow
    // request.
    for (int i = 0; i < 1000; ++i)
        oneSpec += " QosFlowSpecTlv IpFlowJitterTlv IpFlowJitter 1";
    std::string text = "QMI_QOS_REQUEST_QOS_REQ {";
    // The flow request adds a 3-byte header (10003), and the entry adds another (10006). Seven
    // entries make 70042 TLV bytes, more than 65535.
    for (int i = 0; i < 7; ++i)
        text += oneSpec;
    StatusCollector status;
    EXPECT_TRUE(Build(text + " }").IsNull());
    // Only the first status text, the packing reason, is compared. Any that follow are not
    // checked.
    ASSERT_FALSE(status.Texts().empty());
    EXPECT_EQ(status.Texts()[0], "Warning: unable to pack message:\nThe message would hold 70042 tlv bytes; its "
                                 "length field holds at most 65535.\n\n");
}

// One received-buffer case: the bytes to parse, the exact printed form, the exact status text, and
// a callback that checks accessors.
struct ResponseCase {
    const char* what;
    // Unlike the request cases, these bytes include the leading bytes before the message id.
    std::string hex;  // the whole service message
    std::string printed;
    // The empty string means no status text may appear at all.
    std::string warnings;
    std::function<void(const TRCPointer<Message>&)> check;
};

// Runs each case: receive, require a message, compare print and status exactly, then run the
// case's own checks.
void CheckResponses(const std::vector<ResponseCase>& cases)
{
    for (const ResponseCase& c : cases) {
        SCOPED_TRACE(c.what);
        StatusCollector status;
        TRCPointer<Message> message = Receive(c.hex);
        // Receiving must succeed even when a TLV is disregarded, since the rest of the buffer is
        // still read.
        ASSERT_FALSE(message.IsNull()) << status.All();
        EXPECT_EQ(Printed(*message.Get()), c.printed);
        EXPECT_EQ(status.All(), c.warnings);
        // The callback runs last, after the print and status checks, and only when the message
        // exists.
        c.check(message);
    }
}

// The printed lines of a result TLV with zero result and zero error, shared by the successful
// responses.
const char RESULT_LINES[] = "  ResultCodeTlv\n    ResultCode 0\n    ErrorCode 0\n";

TEST(QosResponses, ReceivedBytesReadIntoAccessorsAndPrint)
{
    const std::vector<ResponseCase> cases = {
        {"reset", "02 01 00 00 00 07 00 02 04 00 00 00 00 00",
         std::string("QMI_QOS_RESET_RESP\n{\n") + RESULT_LINES + "}\n\n", "",
         [](const TRCPointer<Message>& m) {
             // A present result TLV with zero result reads as zero in both fields.
             EXPECT_TRUE(As<QOSResetRsp>(m).IsResultCodePresent());
             EXPECT_EQ(As<QOSResetRsp>(m).GetResultCode(), 0);
             EXPECT_EQ(As<QOSResetRsp>(m).GetErrorCode(), 0);
         }},
        // Without the result TLV, or with one cut short, a response reads as failed.
        {"reset without a result", "02 01 00 00 00 00 00", "QMI_QOS_RESET_RESP\n{\n}\n\n", "",
         [](const TRCPointer<Message>& m) {
             // With no result TLV, both codes read as 0xFFFF, not 0, so an absent result never
             // reads as success.
             EXPECT_FALSE(As<QOSResetRsp>(m).IsResultCodePresent());
             EXPECT_EQ(As<QOSResetRsp>(m).GetResultCode(), 0xFFFF);
             EXPECT_EQ(As<QOSResetRsp>(m).GetErrorCode(), 0xFFFF);
         }},
        {"suspend with a result cut short", "02 01 00 22 00 05 00 02 02 00 00 00", "QMI_QOS_SUSPEND_QOS_RESP\n{\n}\n\n",
         "Warning: unable to unpack tlv:\nTlv 'ResultCodeTlv' (type 0x2) holds 2 bytes, too few for its fields.\n"
         "Tlv disregarded.\n\n",
         [](const TRCPointer<Message>& m) {
             // A 2-byte result TLV is too short for its fields. It is disregarded with a warning
             // and reads as absent, giving 0xFFFF.
             EXPECT_FALSE(As<QOSSuspendQosRsp>(m).IsResultCodePresent());
             EXPECT_EQ(As<QOSSuspendQosRsp>(m).GetResultCode(), 0xFFFF);
         }},
        {"resume refused", "02 01 00 23 00 07 00 02 04 00 01 00 1A 00",
         "QMI_QOS_RESUME_QOS_RESP\n{\n  ResultCodeTlv\n    ResultCode 1\n    ErrorCode 26\n}\n\n", "",
         [](const TRCPointer<Message>& m) { EXPECT_EQ(As<QOSResumeQosRsp>(m).GetErrorCode(), 26); }},
        {"release", "02 01 00 21 00 07 00 02 04 00 00 00 00 00",
         std::string("QMI_QOS_RELEASE_QOS_RESP\n{\n") + RESULT_LINES + "}\n\n", "",
         [](const TRCPointer<Message>& m) { EXPECT_EQ(As<QOSReleaseQosRsp>(m).GetResultCode(), 0); }},
        {"granted QoS", "02 01 00 25 00 25 00 02 04 00 00 00 00 00 10 0E 00 10 0B 00 10 01 00 01 14 04 00 64 00 00 00 "
                        "11 0A 00 10 07 00 15 04 00 05 00 00 00",
         std::string("QMI_QOS_GET_GRANTED_QOS_RESP\n{\n") + RESULT_LINES +
             "  TxQosFlowGrantedTlv\n  QosFlowSpecTlv\n  IndexTlv\n    Index  1\n  IpFlowLatencyTlv\n"
             "    IpFlowLatency  100\n  RxQosFlowGrantedTlv\n  QosFlowSpecTlv\n  IpFlowJitterTlv\n    IpFlowJitter  5\n"
             "}\n\n",
         "",
         [](const TRCPointer<Message>& m) {
             // Granted-QoS accessors take a direction only: 0 for the transmit flow, 1 for the
             // receive flow.
             const auto& granted = As<QOSGetGrantedQosRsp>(m);
             EXPECT_TRUE(granted.IsFlowGrantedPresent(0));
             EXPECT_TRUE(granted.IsFlowGrantedPresent(1));
             // Direction 2 is out of range, so it reads as absent.
             EXPECT_FALSE(granted.IsFlowGrantedPresent(2));
             EXPECT_EQ(granted.GetFlowSpecIndex(0), 1);
             EXPECT_EQ(granted.GetIpFlowLatency(0), 100u);
             // The receive flow holds only jitter, so latency and the index read as absent there.
             EXPECT_FALSE(granted.IsIpFlowLatencyPresent(1));
             EXPECT_EQ(granted.GetIpFlowJitter(1), 5u);
             EXPECT_FALSE(granted.IsFlowSpecIndexPresent(1));
             // Out-of-range directions return zero or absent, never an error.
             EXPECT_EQ(granted.GetIpFlowLatency(2), 0u);
             EXPECT_FALSE(granted.IsIpFlowJitterPresent(2));
         }},
        // A flow of two entries: the accessors read the first one, never the second.
        {"granted QoS of two flow entries",
         "02 01 00 25 00 2D 00 02 04 00 00 00 00 00 10 23 00 10 0B 00 10 01 00 01 14 04 00 64 00 00 00 "
         "10 12 00 10 01 00 02 14 04 00 C8 00 00 00 15 04 00 05 00 00 00",
         std::string("QMI_QOS_GET_GRANTED_QOS_RESP\n{\n") + RESULT_LINES +
             "  TxQosFlowGrantedTlv\n  QosFlowSpecTlv\n  IndexTlv\n    Index  1\n  IpFlowLatencyTlv\n"
             "    IpFlowLatency  100\n  QosFlowSpecTlv\n  IndexTlv\n    Index  2\n  IpFlowLatencyTlv\n"
             "    IpFlowLatency  200\n  IpFlowJitterTlv\n    IpFlowJitter  5\n}\n\n",
         "",
         [](const TRCPointer<Message>& m) {
             // The transmit flow holds two entries. The accessors read only the first, so the
             // second's index 2 and latency 200 stay unreachable.
             const auto& granted = As<QOSGetGrantedQosRsp>(m);
             EXPECT_TRUE(granted.IsFlowSpecIndexPresent(0));
             EXPECT_EQ(granted.GetFlowSpecIndex(0), 1);
             EXPECT_TRUE(granted.IsIpFlowLatencyPresent(0));
             EXPECT_EQ(granted.GetIpFlowLatency(0), 100u);
             // The jitter TLV belongs to the second entry, so for the first it is absent and reads
             // as 0.
             EXPECT_FALSE(granted.IsIpFlowJitterPresent(0));
             EXPECT_EQ(granted.GetIpFlowJitter(0), 0u);
         }},
        {"granted QoS without flows", "02 01 00 25 00 07 00 02 04 00 00 00 00 00",
         std::string("QMI_QOS_GET_GRANTED_QOS_RESP\n{\n") + RESULT_LINES + "}\n\n", "",
         [](const TRCPointer<Message>& m) {
             // With neither flow present, every flow accessor returns zero in both directions.
             const auto& granted = As<QOSGetGrantedQosRsp>(m);
             EXPECT_FALSE(granted.IsFlowGrantedPresent(0));
             EXPECT_FALSE(granted.IsFlowGrantedPresent(1));
             EXPECT_EQ(granted.GetIpFlowDataRateMax(0), 0u);
             EXPECT_EQ(granted.GetIpFlow3gpp2ProfileId(1), 0);
         }},
        {"QoS status", "02 01 00 26 00 0B 00 02 04 00 00 00 00 00 01 01 00 03",
         std::string("QMI_QOS_GET_QOS_STATUS_RESP\n{\n") + RESULT_LINES + "  QosStatusTlv\n    QosStatus 3\n}\n\n", "",
         [](const TRCPointer<Message>& m) {
             // The status TLV arrives after the result TLV and is read on its own.
             EXPECT_TRUE(As<QOSGetQosStatusRsp>(m).IsQosStatusPresent());
             EXPECT_EQ(As<QOSGetQosStatusRsp>(m).GetQosStatus(), 3);
         }},
        {"QoS status indication", "04 00 00 26 00 09 00 01 06 00 05 00 00 00 01 02",
         "QMI_QOS_GET_QOS_STATUS_IND\n{\n  QosStatusTlv\n    QosIdentifier 5\n    QosStatus 1\n    QosEvent 2\n}\n\n",
         "",
         [](const TRCPointer<Message>& m) {
             // The indication's status TLV carries three fields: identifier, status and event.
             const auto& status = As<QOSStatusInd>(m);
             EXPECT_TRUE(status.IsQosStatusPresent());
             EXPECT_EQ(status.GetQosIdentifier(), 5u);
             EXPECT_EQ(status.GetQosStatus(), 1);
             EXPECT_EQ(status.GetQosEvent(), 2);
             // An absent reason reads as 0, unlike the result codes, which read as 0xFFFF.
             EXPECT_FALSE(status.IsReasonCodePresent());
             EXPECT_EQ(status.GetReasonCode(), 0);
         }},
        {"QoS status indication with a reason", "04 00 00 26 00 0D 00 10 01 00 07 01 06 00 05 00 00 00 01 02",
         "QMI_QOS_GET_QOS_STATUS_IND\n{\n  QosStatusTlv\n    QosIdentifier 5\n    QosStatus 1\n    QosEvent 2\n"
         "  ReasonCodeTlv\n    ReasonCode 7\n}\n\n",
         "", [](const TRCPointer<Message>& m) { EXPECT_EQ(As<QOSStatusInd>(m).GetReasonCode(), 7); }},
        {"network status", "02 01 00 27 00 0B 00 02 04 00 00 00 00 00 01 01 00 01",
         std::string("QMI_QOS_GET_QOS_NETWORK_STATUS_RESP\n{\n") + RESULT_LINES +
             "  NetworkQosSupportStatusTlv\n    NetworkQosSupportStatus 1\n}\n\n",
         "",
         [](const TRCPointer<Message>& m) {
             // Only the status value is checked. The result TLV is covered by the printed form.
             EXPECT_EQ(As<QOSGetQosNetworkStatusRsp>(m).GetNetworkQosSupportStatus(), 1);
         }},
        // The indication prints under the response's name.
        {"network status indication", "04 00 00 27 00 04 00 01 01 00 00",
         "QMI_QOS_GET_QOS_NETWORK_STATUS_RESP\n{\n  NetworkQosSupportStatusTlv\n    NetworkQosSupportStatus 0\n}\n\n",
         "",
         [](const TRCPointer<Message>& m) {
             // Presence is reported even though the value carried is 0.
             EXPECT_TRUE(As<QOSNetworkStatusInd>(m).IsNetworkQosSupportStatusPresent());
         }},
        {"request QoS", "02 01 00 20 00 37 00 02 04 00 01 00 1A 00 01 09 00 02 05 00 00 00 07 00 00 00 "
                        "10 13 00 10 01 00 02 11 0C 00 10 09 00 10 01 00 01 11 02 00 12 14 "
                        "10 0B 00 14 08 00 10 05 00 11 02 00 19 1A",
         "QMI_QOS_REQUEST_QOS_RESP\n{\n  ResultCodeTlv\n    ResultCode 1\n    ErrorCode 26\n"
         "  QosIdentifierListTlv\n    NumQosIdentifiers 2\n    QosIdentifier 5\n    QosIdentifier 7\n"
         "  IndexTlv\n    Index 2\n  TxQosFlowRequestErrorTlv\n  QosFlowSpecErrorTlv\n  IndexTlv\n    Index  1\n"
         "  FailedTlvListTlv\n    FailedTlvList  18 20 \n"
         "  RxQosFilterRequestErrorTlv\n  QosFilterSpecErrorTlv\n  FailedTlvListTlv\n    FailedTlvList  25 26 \n"
         "}\n\n",
         "",
         [](const TRCPointer<Message>& m) {
             // Request-QoS error accessors take the QoS entry, then the direction, then the list
             // entry, like the request's own accessors.
             const auto& answer = As<QOSRequestQosRsp>(m);
             EXPECT_EQ(answer.GetNumQosIdentifiers(), 2);
             // The identifiers come back in buffer order, and their count matches the count field.
             EXPECT_EQ(answer.GetQosIdentifiers(), (std::vector<uint32_t>{5, 7}));
             // The buffer yields two QoS error entries: one holding the Index TLV, and one holding
             // the flow and filter errors.
             EXPECT_EQ(answer.GetNumQosSpecErrors(), 2u);
             EXPECT_TRUE(answer.IsQosSpecErrorPresent(1));
             EXPECT_FALSE(answer.IsQosSpecErrorPresent(2));
             EXPECT_EQ(answer.GetIndex(0), 2);
             // The second error entry has no Index TLV, so its index reads as absent.
             EXPECT_FALSE(answer.IsIndexPresent(1));
             // The failed-TLV list is returned as raw bytes. It prints in decimal, so 0x12 0x14
             // appears as "18 20".
             EXPECT_EQ(answer.GetFlowSpecFailedTlvList(0, 0, 0), (std::vector<uint8_t>{0x12, 0x14}));
             // Entry 1 has no transmit flow error, only a receive filter error.
             EXPECT_FALSE(answer.IsFlowErrorPresent(1, 0));
             EXPECT_EQ(answer.GetNumFilterSpecErrors(1, 1), 1u);
             // That filter error holds only a failed list, with no Index TLV, so its index reads
             // as absent.
             EXPECT_FALSE(answer.IsFilterSpecErrorIndexPresent(1, 1, 0));
             EXPECT_EQ(answer.GetFilterSpecFailedTlvList(1, 1, 0), (std::vector<uint8_t>{0x19, 0x1A}));
             // An out-of-range QoS entry gives an empty list.
             EXPECT_TRUE(answer.GetFilterSpecFailedTlvList(2, 1, 0).empty());
         }},
        {"request QoS granting nothing", "02 01 00 20 00 04 00 01 01 00 00",
         "QMI_QOS_REQUEST_QOS_RESP\n{\n  QosIdentifierListTlv\n    NumQosIdentifiers 0\n}\n\n", "",
         [](const TRCPointer<Message>& m) {
             // A list with count 0 is still present and yields no identifiers.
             EXPECT_TRUE(As<QOSRequestQosRsp>(m).IsQosIdentifierListPresent());
             EXPECT_TRUE(As<QOSRequestQosRsp>(m).GetQosIdentifiers().empty());
             // The buffer has no result TLV, so the code reads as 0xFFFF.
             EXPECT_EQ(As<QOSRequestQosRsp>(m).GetResultCode(), 0xFFFF);
         }},
        // The count promises more identifiers than the TLV holds.
        {"request QoS with a count too large", "02 01 00 20 00 0C 00 01 09 00 03 05 00 00 00 07 00 00 00",
         "QMI_QOS_REQUEST_QOS_RESP\n{\n}\n\n",
         "Warning: unable to unpack tlv:\nTlv 'QosIdentifierListTlv' (type 0x1) holds 9 bytes, too few for its "
         "fields.\nTlv disregarded.\n\n",
         [](const TRCPointer<Message>& m) {
             // A count of 3 needs 1 + 3 × 4 = 13 bytes, but the TLV holds 9. The whole TLV is
             // disregarded, so it reads as absent and the count as 0.
             EXPECT_FALSE(As<QOSRequestQosRsp>(m).IsQosIdentifierListPresent());
             EXPECT_EQ(As<QOSRequestQosRsp>(m).GetNumQosIdentifiers(), 0);
         }},
    };
    CheckResponses(cases);
}

TEST(QosResponses, BadBuffersAreReportedAndTheRestIsRead)
{
    // A result TLV with zero codes, placed ahead of each faulty part.
    const std::string result = "02 04 00 00 00 00 00";
    const std::vector<ResponseCase> cases = {
        {"a flow longer than the buffer", "02 01 00 25 00 0D 00 " + result + " 10 20 00 10 07 00",
         std::string("QMI_QOS_GET_GRANTED_QOS_RESP\n{\n") + RESULT_LINES + "}\n\n",
         "Warning: unable to unpack tlv:\nTlv 'TxQosFlowGrantedTlv' (type 0x10) declares 32 bytes, but only 3 remain "
         "in the buffer.\nTlv disregarded.\n\n",
         [](const TRCPointer<Message>& m) {
             // The flow declares 32 bytes with only 3 left, so the flow is dropped while the
             // result TLV read before it keeps its value.
             EXPECT_FALSE(As<QOSGetGrantedQosRsp>(m).IsFlowGrantedPresent(0));
             EXPECT_EQ(As<QOSGetGrantedQosRsp>(m).GetResultCode(), 0);
         }},
        // The flow declares 10 bytes, its entry 12: the entry is not read
        // beyond the flow, and the receive flow after it is read.
        {"nested lengths that disagree",
         "02 01 00 25 00 1E 00 " + result + " 10 0A 00 10 0C 00 14 04 00 64 00 00 00 11 07 00 10 04 00 10 01 00 09",
         std::string("QMI_QOS_GET_GRANTED_QOS_RESP\n{\n") + RESULT_LINES +
             "  TxQosFlowGrantedTlv\n  RxQosFlowGrantedTlv\n  QosFlowSpecTlv\n  IndexTlv\n    Index  9\n}\n\n",
         "Warning: unable to unpack tlv:\nTlv type '0x10' declares 12 bytes, but only 7 remain in the buffer.\n"
         "Tlv disregarded.\n\n",
         [](const TRCPointer<Message>& m) {
             // The flow's 10 bytes minus the entry's 3-byte header leave 7. The entry, which
             // claims 12, is dropped, and reading goes on after the flow's declared end.
             const auto& granted = As<QOSGetGrantedQosRsp>(m);
             // The flow itself stays present, only empty.
             EXPECT_TRUE(granted.IsFlowGrantedPresent(0));
             EXPECT_FALSE(granted.IsIpFlowLatencyPresent(0));
             // The receive flow after the faulty one is read in full.
             EXPECT_EQ(granted.GetFlowSpecIndex(1), 9);
         }},
        {"an error TLV whose list runs past it",
         "02 01 00 20 00 12 00 " + result + " 10 08 00 10 01 00 02 11 05 00 12",
         std::string("QMI_QOS_REQUEST_QOS_RESP\n{\n") + RESULT_LINES + "  IndexTlv\n    Index 2\n}\n\n",
         "Warning: unable to unpack tlv:\nTlv type '0x11' declares 5 bytes, but only 1 remain in the buffer.\n"
         "Tlv disregarded.\n\n",
         [](const TRCPointer<Message>&) {}},
        {"a TLV header cut short", "02 01 00 26 00 09 00 " + result + " 01 01",
         std::string("QMI_QOS_GET_QOS_STATUS_RESP\n{\n") + RESULT_LINES + "}\n\n",
         "Warning: reached end of buffer during word read.\n\n",
         [](const TRCPointer<Message>& m) { EXPECT_FALSE(As<QOSGetQosStatusRsp>(m).IsQosStatusPresent()); }},
        {"an unknown TLV", "02 01 00 27 00 0C 00 " + result + " 05 02 00 01 02",
         std::string("QMI_QOS_GET_QOS_NETWORK_STATUS_RESP\n{\n") + RESULT_LINES + "}\n\n",
         "Warning: unknown tlv found:\nUnknown tlv type '0x5' found.\n\n", [](const TRCPointer<Message>&) {}},
    };
    // Each case checks that a bad part yields its warning while every part before and after it is
    // still read.
    CheckResponses(cases);
}

// The modify request and response classes are built straight from TLV text or bytes. The factory
// recognises neither their names nor their buffers.
TEST(QosModify, TheClassesWorkWhenMadeDirectlyAndAreNotRegistered)
{
    // One collector serves the whole test, so its text builds up across steps until it is cleared.
    StatusCollector status;
    // A direct build takes only the TLV text, with no message name or braces. Its TLV names are
    // written in upper case.
    TRCPointer<Message> bare = BuildDirectly<QOSModifyQosReq>("QOS_IDENTIFIER_TLV QosIdentifier 5");
    ASSERT_FALSE(bare.IsNull());
    EXPECT_EQ(PackedAfterTxId(*bare.Get()), "24 00 07 00 01 04 00 05 00 00 00");
    const auto& identifierOnly = As<QOSModifyQosReq>(bare);
    EXPECT_EQ(identifierOnly.GetQosIdentifier(), 5u);
    // Modify accessors take a direction, then a list entry, without the QoS-entry index of the
    // request.
    EXPECT_FALSE(identifierOnly.IsFlowRequestPresent(0));
    EXPECT_FALSE(identifierOnly.IsFilterRequestPresent(1));
    EXPECT_EQ(identifierOnly.GetNumFlowSpecs(0), 0u);
    EXPECT_EQ(identifierOnly.GetIpFlowLatency(1, 0), 0u);

    // The TLVs are written in the order receive filter, transmit flow, identifier.
    TRCPointer<Message> request = BuildDirectly<QOSModifyQosReq>(
        "RX_QOS_FILTER_REQUEST_TLV QosFilterSpecTlv UdpFilterDstPortTlv UdpFilterDestinationPort 53 "
        "UdpFilterDestinationPortRange 0 TX_QOS_FLOW_REQUEST_TLV QosFlowSpecTlv IndexTlv Index 1 QosFlowSpecTlv "
        "IndexTlv Index 2 IpFlowLatencyTlv IpFlowLatency 50 QOS_IDENTIFIER_TLV QosIdentifier 5");
    ASSERT_FALSE(request.IsNull());
    // Packing puts them in a fixed order regardless of the text: identifier, transmit flow,
    // receive filter. The printed form below follows the same order.
    EXPECT_EQ(PackedAfterTxId(*request.Get()), "24 00 2C 00 01 04 00 05 00 00 00 10 15 00 10 04 00 10 01 00 01 10 0B "
                                               "00 10 01 00 02 14 04 00 32 00 00 00 13 0A 00 10 07 00 1E 04 00 35 00 "
                                               "00 00");
    EXPECT_EQ(Printed(*request.Get()),
              "QMI_QOS_MODIFY_QOS_REQ\n{\n  QOS_IDENTIFIER_TLV\n    QosIdentifier 5\n  TX_QOS_FLOW_REQUEST_TLV\n"
              "  QosFlowSpecTlv\n  IndexTlv\n    Index  1\n  QosFlowSpecTlv\n  IndexTlv\n    Index  2\n"
              "  IpFlowLatencyTlv\n    IpFlowLatency  50\n  RX_QOS_FILTER_REQUEST_TLV\n  QosFilterSpecTlv\n"
              "  UdpFilterDstPortTlv\n    UdpFilterDestinationPort  53\n    UdpFilterDestinationPortRange  0\n}\n\n");
    const auto& modify = As<QOSModifyQosReq>(request);
    EXPECT_EQ(modify.GetNumFlowSpecs(0), 2u);
    EXPECT_EQ(modify.GetFlowSpecIndex(0, 1), 2);  // the index reaches the second entry
    EXPECT_EQ(modify.GetIpFlowLatency(0, 1), 50u);
    // Latency is set only on the second entry, so the first reads as absent.
    EXPECT_FALSE(modify.IsIpFlowLatencyPresent(0, 0));
    EXPECT_FALSE(modify.IsFlowRequestPresent(1));
    EXPECT_EQ(modify.GetUdpFilterDestinationPort(1, 0), 53);
    // Only a receive filter was given, so transmit filters number zero.
    EXPECT_EQ(modify.GetNumFilterSpecs(0), 0u);
    // Neither direct build has reported anything so far.
    EXPECT_EQ(status.All(), "");

    // Without the identifier TLV, the direct build fails.
    EXPECT_TRUE(BuildDirectly<QOSModifyQosReq>("TX_QOS_FLOW_REQUEST_TLV QosFlowSpecTlv").IsNull());
    // A direct build reports only the missing TLV, with no factory text after it.
    EXPECT_EQ(status.All(), Missing("QOS_IDENTIFIER_TLV"));
    // Cleared so later checks compare only what they themselves cause.
    status.Clear();

    // The response is read from the whole buffer, leading bytes included.
    TRCPointer<Message> answer = ReceiveDirectly<QOSModifyQosRsp>("02 01 00 24 00 07 00 02 04 00 00 00 00 00");
    ASSERT_FALSE(answer.IsNull());
    EXPECT_EQ(Printed(*answer.Get()), "QMI_QOS_MODIFY_QOS_RESP\n{\n  RESULT_CODE_TLV\n    ResultCode 0\n"
                                      "    ErrorCode 0\n}\n\n");
    // With no error TLVs, the failed lists are empty in both directions.
    EXPECT_TRUE(As<QOSModifyQosRsp>(answer).GetFlowSpecFailedTlvList(0, 0).empty());
    EXPECT_TRUE(As<QOSModifyQosRsp>(answer).GetFilterSpecFailedTlvList(1, 0).empty());

    // A refused modify response with one transmit flow error and one transmit filter error.
    answer = ReceiveDirectly<QOSModifyQosRsp>("02 01 00 24 00 1F 00 02 04 00 01 00 1A 00 10 0B 00 10 08 00 10 01 00 01 "
                                              "11 01 00 13 12 07 00 10 04 00 10 01 00 04");
    ASSERT_FALSE(answer.IsNull());
    EXPECT_EQ(Printed(*answer.Get()),
              "QMI_QOS_MODIFY_QOS_RESP\n{\n  RESULT_CODE_TLV\n    ResultCode 1\n    ErrorCode 26\n"
              "  TX_QOS_FLOW_REQUEST_ERROR_TLV\n  QosFlowSpecErrorTlv\n  IndexTlv\n    Index  1\n  FailedTlvListTlv\n"
              "    FailedTlvList  19 \n  TX_QOS_FILTER_REQUEST_ERROR_TLV\n  QosFilterSpecErrorTlv\n  IndexTlv\n"
              "    Index  4\n}\n\n");
    const auto& refused = As<QOSModifyQosRsp>(answer);
    EXPECT_TRUE(refused.IsFlowErrorPresent(0));
    EXPECT_FALSE(refused.IsFlowErrorPresent(1));
    EXPECT_EQ(refused.GetNumFlowSpecErrors(0), 1u);
    // The flow error's failed list holds one byte, printed in decimal as 19.
    EXPECT_EQ(refused.GetFlowSpecFailedTlvList(0, 0), (std::vector<uint8_t>{0x13}));
    EXPECT_EQ(refused.GetFilterSpecErrorIndex(0, 0), 4);
    // The filter error carries only an index, so its failed list reads as absent.
    EXPECT_FALSE(refused.IsFilterSpecFailedTlvListPresent(0, 0));
    // Both direct receives ran without any status text.
    EXPECT_EQ(status.All(), "");

    // Neither a text nor a received buffer reaches them.
    EXPECT_TRUE(Build("QMI_QOS_MODIFY_QOS_REQ { QOS_IDENTIFIER_TLV QosIdentifier 5 }").IsNull());
    // Built by name through the factory, the modify request is not recognised.
    EXPECT_NE(status.All().find("The message type, QMI_QOS_MODIFY_QOS_REQ, cannot be matched to a known message."),
              std::string::npos);
    status.Clear();
    // Received through the factory, the modify response buffer is not recognised either.
    EXPECT_TRUE(Receive("02 01 00 24 00 07 00 02 04 00 00 00 00 00").IsNull());
    EXPECT_NE(status.All().find("Message buffer cannot be matched to a known message."), std::string::npos);
}

}  // namespace
