// The QoS TLVs: flow and filter entries, flow and filter requests and QoS
// entries from text to bytes and printed lines, from bytes to accessors, and the
// error TLVs of a refusal.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "qmi/qos/QosErrorTlv.h"
#include "qmi/qos/QosSpecTlv.h"
#include "tests/qos/QosTestSupport.h"

namespace {

// Prefix of every warning published when a text cannot be built; most expected warning texts below
// start with it.
const std::string BUILD = "Warning: unable to build message:\n";

// Text of the warning published when a word stands where the next field name of a sub-TLV was
// expected, as when the fields come out of order.
std::string FieldNameWarning(const std::string& expected, const std::string& found)
{
    return BUILD + "Expected field name '" + expected + "'.\nField name found was '" + found + "'.\n\n";
}

// Text of the warning published when unpacking meets a sub-TLV type its branch does not know; the
// type is given in lower-case hex, as "0x1c".
std::string UnknownSubTlv(const std::string& type)
{
    return "BranchTlv::Unpack Warning: unknown tlv found:\nUnknown tlv type '" + type + "' found.\n\n";
}

// A text built into an entry of class B, then packed and printed.
struct SpecCase {
    // Words read by BuildTlv, in the same form the printed lines take.
    std::string text;
    std::string bytes;     // packed, type and length included; empty: the build fails
    std::string printed;   // empty: not compared
    std::string warnings;  // every warning published
};

// Runs each case through build, pack, length and print, then rebuilds from the printed text; the
// tests below use it for QosFlowSpecTlv and QosFilterSpecTlv.
template <class B>
void CheckSpecCases(const std::vector<SpecCase>& cases)
{
    for (const SpecCase& c : cases) {
        SCOPED_TRACE(c.text);
        // A collector per case, so status.All() compares only the warnings of this case.
        StatusCollector status;
        std::string rest;
        // BuildTlv uses the default type 0x10, which is why every packed text in the cases begins
        // with 10.
        std::unique_ptr<B> made = BuildTlv<B>(c.text, &rest);
        // Warnings are compared before the null check, so a case whose build fails still checks
        // the exact message it caused.
        EXPECT_EQ(status.All(), c.warnings);
        if (c.bytes.empty()) {
            EXPECT_EQ(made, nullptr);
            continue;
        }
        ASSERT_NE(made, nullptr);
        // rest stays empty only when the build used every word of the text.
        EXPECT_EQ(rest, "");
        // Spaced rewrites the expected hex with one blank between bytes, so the cases may group
        // sub-TLVs with wider gaps.
        EXPECT_EQ(PackedTlv(*made), Spaced(c.bytes));
        // Three header bytes (the type and a two-byte length) plus GetLength must give the packed
        // size, so the length summed while building matches what Pack writes.
        EXPECT_EQ(made->GetLength() + 3u, Bytes(c.bytes).size()) << "the length kept while building";
        const std::string printed = PrintedTlv(*made);
        // Cases with an empty printed field still go through the round trip below.
        if (!c.printed.empty()) {
            EXPECT_EQ(printed, c.printed);
        }
        // The printed lines, read as words, build the same entry again.
        std::unique_ptr<B> again = BuildTlv<B>(printed);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(PackedTlv(*again), Spaced(c.bytes));
    }
}

// Flow entries pack their sub-TLVs by type from 0x10 up to 0x1B whatever the text order, and print
// each value in decimal.
TEST(QosFlowSpec, TextPacksInTableOrderAndPrintsBackToTheSameText)
{
    // Gives all twelve sub-TLVs in exactly the reverse of their table order.
    const std::string allTwelve =
        "IpFlow3gppProfileIdTlv IpFlow3gpp2ProfileId 0x1234 "
        "IpFlow3gppTrafficHandlingPriorityTlv IpFlow3gppTrafficHandlingPriority 3 "
        "IpFlow3gppResidualBitErrorRateTlv IpFlow3gppResidualBitErrorRate 2 "
        "IpFlowMaxAllowedPacketSizeTlv IpFlowMaxAllowedPacketSize 1500 "
        "IpFlowMinPolicedPacketSizeTlv IpFlowMinPolicedPacketSize 64 "
        "IpFlowPacketErrorRateTlv IpFlowPacketErrorRateMultiplier 1 IpFlowPacketErrorRateExponent 6 "
        "IpFlowJitterTlv IpFlowJitter 20 IpFlowLatencyTlv IpFlowLatency 100 "
        "IpFlowDataRateTokenBucketTlv IpFlowPeakRate 3 IpFlowTokenRate 2 IpFlowBucketSize 1 "
        "IpFlowDataRateMinMaxTlv IpFlowDataRateMax 64000 IpFlowGuaranteedRate 32000 "
        "IpFlowTrafficClassTlv IpFlowTrafficClass 1 IndexTlv Index 7";
    // First case: outer type 0x10 with length 8, holding the index 0x10 (length 1, value 1) and
    // the traffic class 0x11 (length 1, value 2). The traffic class of 300 packs as 0x2C because
    // 300 - 256 = 44.
    const std::vector<SpecCase> cases = {
        {"IndexTlv Index 1 IpFlowTrafficClassTlv IpFlowTrafficClass 2", "10 08 00 10 01 00 01 11 01 00 02",
         "  IndexTlv\n    Index  1\n  IpFlowTrafficClassTlv\n    IpFlowTrafficClass  2\n", ""},
        // Every value form; a uint8 keeps its low bits.
        {"IpFlowLatencyTlv IpFlowLatency 100", "10 07 00 14 04 00 64 00 00 00", "", ""},
        {"IpFlowLatencyTlv IpFlowLatency 0x64", "10 07 00 14 04 00 64 00 00 00", "", ""},
        {"IpFlowLatencyTlv IpFlowLatency 1100100b", "10 07 00 14 04 00 64 00 00 00", "", ""},
        {"IpFlowTrafficClassTlv IpFlowTrafficClass 300", "10 04 00 11 01 00 2C", "", ""},
        // Sub-TLVs pack in table order whatever the order of the text.
        {"IpFlowJitterTlv IpFlowJitter 9 IndexTlv Index 1", "10 0B 00 10 01 00 01 15 04 00 09 00 00 00", "", ""},
        {allTwelve,
         "10 52 00  10 01 00 07  11 01 00 01  12 08 00 00 FA 00 00 00 7D 00 00 "
         "13 0C 00 03 00 00 00 02 00 00 00 01 00 00 00  14 04 00 64 00 00 00  15 04 00 14 00 00 00 "
         "16 04 00 01 00 06 00  17 04 00 40 00 00 00  18 04 00 DC 05 00 00  19 01 00 02  1A 01 00 03 "
         "1B 02 00 34 12",
         "  IndexTlv\n    Index  7\n  IpFlowTrafficClassTlv\n    IpFlowTrafficClass  1\n"
         "  IpFlowDataRateMinMaxTlv\n    IpFlowDataRateMax  64000\n    IpFlowGuaranteedRate  32000\n"
         "  IpFlowDataRateTokenBucketTlv\n    IpFlowPeakRate  3\n    IpFlowTokenRate  2\n    IpFlowBucketSize  1\n"
         "  IpFlowLatencyTlv\n    IpFlowLatency  100\n  IpFlowJitterTlv\n    IpFlowJitter  20\n"
         "  IpFlowPacketErrorRateTlv\n    IpFlowPacketErrorRateMultiplier  1\n    IpFlowPacketErrorRateExponent  6\n"
         "  IpFlowMinPolicedPacketSizeTlv\n    IpFlowMinPolicedPacketSize  64\n"
         "  IpFlowMaxAllowedPacketSizeTlv\n    IpFlowMaxAllowedPacketSize  1500\n"
         "  IpFlow3gppResidualBitErrorRateTlv\n    IpFlow3gppResidualBitErrorRate  2\n"
         "  IpFlow3gppTrafficHandlingPriorityTlv\n    IpFlow3gppTrafficHandlingPriority  3\n"
         "  IpFlow3gppProfileIdTlv\n    IpFlow3gpp2ProfileId  4660\n",
         ""},
        // A sub-TLV given twice: the second replaces the first, and the length counts it once.
        {"IpFlowLatencyTlv IpFlowLatency 1 IpFlowLatencyTlv IpFlowLatency 2", "10 07 00 14 04 00 02 00 00 00", "", ""},
        // Fields out of order, a missing value, a value that does not read.
        {"IpFlowDataRateMinMaxTlv IpFlowDataRateMax 1000 IpFlowLatency 5", "", "",
         FieldNameWarning("IpFlowGuaranteedRate", "IpFlowLatency")},
        {"IpFlowJitterTlv IpFlowJitter", "", "",
         BUILD + "The message string field, IpFlowJitter, has no associated value.\n\n"},
        {"IpFlowJitterTlv IpFlowJitter fast", "", "",
         BUILD + "Error extracting the value for field, IpFlowJitter.\n\n"},
    };
    // In the allTwelve case the length 0x52 is 82: twelve 3-byte headers plus 46 value bytes;
    // 64000 packs little-endian as 00 FA 00 00, and the profile id 0x1234 packs as 34 12 but
    // prints as 4660.
    CheckSpecCases<QosFlowSpecTlv>(cases);

    // The accessors read the values held by the built entry, not the packed bytes.
    std::unique_ptr<QosFlowSpecTlv> made = BuildTlv<QosFlowSpecTlv>(allTwelve);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsIndexPresent());
    EXPECT_EQ(made->GetIndex(), 7);
    EXPECT_EQ(made->GetIpFlowDataRateMax(), 64000u);
    EXPECT_EQ(made->GetIpFlowGuaranteedRate(), 32000u);
    EXPECT_EQ(made->GetIpFlowBucketSize(), 1u);
    EXPECT_EQ(made->GetIpFlowPacketErrorRateExponent(), 6);
    EXPECT_EQ(made->GetIpFlow3gpp2ProfileId(), 0x1234);
    EXPECT_TRUE(made->IsIpFlow3gppProfileIdPresent());
}

// Filter entries print IPv4 addresses dotted and IPv6 addresses as eight upper-case groups of four
// digits; their table order is not by type number, since the port sub-TLVs 0x1B to 0x1E pack
// before the IPv6 ones 0x16 to 0x1A.
TEST(QosFilterSpec, TextPacksInTableOrderAndPrintsAddressesInTheirTextForms)
{
    // Again the reverse of the table order: IPv6 rules first, then ports, IPv4 rules, version and
    // index.
    const std::string allFourteen =
        "Ipv6FilterFlowLabelTlv Ipv6FilterFlowLabel 0x12345 "
        "Ipv6FilterTrafficClassTlv Ipv6FilterTrafficClass 0xB8 Ipv6FilterTrafficClassMask 0xFC "
        "Ipv6FilterDstAddrTlv Ipv6FilterDestinationAddr fe80::1:2 Ipv6FilterDestinationAddrPrefixLen 128 "
        "Ipv6FilterSrcAddrTlv Ipv6FilterSourceAddr 2001:db8::1 Ipv6FilterSourceAddrPrefixLen 64 "
        "UdpFilterDstPortTlv UdpFilterDestinationPort 53 UdpFilterDestinationPortRange 0 "
        "UdpFilterSrcPortTlv UdpFilterSourcePort 5000 UdpFilterSourcePortRange 10 "
        "TcpFilterDstPortTlv TcpFilterDestinationPort 443 TcpFilterDestinationPortRange 0 "
        "TcpFilterSrcPortTlv TcpFilterSourcePort 80 TcpFilterSourcePortRange 0 "
        "Ipv4FilterTypeOfServiceTlv Ipv4FilterTypeOfService 0x28 Ipv4FilterTypeOfServiceMask 0xFF "
        "Ipv4FilterNextHeaderProtocolTlv Ipv4FilterNextHeaderProtocol 6 "
        "Ipv4FilterDstAddrTlv Ipv4FilterDestinationAddr 10.0.0.1 Ipv4FilterDestinationAddrSubnetMask 255.0.0.0 "
        "Ipv4FilterSrcAddrTlv Ipv4FilterSourceAddr 192.168.1.2 Ipv4FilterSourceAddrSubnetMask 255.255.255.0 "
        "IpFilterVersionTlv IpFilterVersion 4 IndexTlv Index 2";
    const std::string ipv4Part = "10 0F 00 11 01 00 04 12 08 00 02 01 A8 C0 00 FF FF FF";
    // Type 0x16, length 17: the eight groups of 2001:db8::1 from the last to the first, each low
    // byte first (01 00 ... B8 0D 01 20), then the prefix length 0x40 = 64.
    const std::string ipv6Source = "16 11 00 01 00 00 00 00 00 00 00 00 00 00 00 B8 0D 01 20 40";
    // Cases put ipv6Source under the outer header 10 14 00, where 0x14 = 20 is its 17 bytes plus
    // its own 3-byte header.
    const std::vector<SpecCase> cases = {
        {"IpFilterVersionTlv IpFilterVersion 4 Ipv4FilterSrcAddrTlv Ipv4FilterSourceAddr 192.168.1.2 "
         "Ipv4FilterSourceAddrSubnetMask 255.255.255.0",
         ipv4Part,
         "  IpFilterVersionTlv\n    IpFilterVersion  4\n  Ipv4FilterSrcAddrTlv\n"
         "    Ipv4FilterSourceAddr  192.168.1.2\n    Ipv4FilterSourceAddrSubnetMask  255.255.255.0\n",
         ""},
        {"Ipv6FilterSrcAddrTlv Ipv6FilterSourceAddr 2001:db8::1 Ipv6FilterSourceAddrPrefixLen 64",
         "10 14 00 " + ipv6Source,
         "  Ipv6FilterSrcAddrTlv\n    Ipv6FilterSourceAddr  2001:0DB8:0000:0000:0000:0000:0000:0001\n"
         "    Ipv6FilterSourceAddrPrefixLen  64\n",
         ""},
        // The word before an address is not compared.
        {"Ipv6FilterSrcAddrTlv anything 2001:db8::1 Ipv6FilterSourceAddrPrefixLen 64", "10 14 00 " + ipv6Source, "",
         ""},
        // The ports pack before the IPv6 rules.
        {"Ipv6FilterSrcAddrTlv Ipv6FilterSourceAddr 2001:db8::1 Ipv6FilterSourceAddrPrefixLen 64 "
         "UdpFilterDstPortTlv UdpFilterDestinationPort 53 UdpFilterDestinationPortRange 1",
         "10 1B 00 1E 04 00 35 00 01 00 " + ipv6Source, "", ""},
        {"TcpFilterSrcPortTlv TcpFilterSourcePort 80 TcpFilterSourcePortRange 0", "10 07 00 1B 04 00 50 00 00 00", "",
         ""},
        {allFourteen,
         "10 77 00  10 01 00 02  11 01 00 04  12 08 00 02 01 A8 C0 00 FF FF FF  13 08 00 01 00 00 0A 00 00 00 FF "
         "14 01 00 06  15 02 00 28 FF  1B 04 00 50 00 00 00  1C 04 00 BB 01 00 00  1D 04 00 88 13 0A 00 "
         "1E 04 00 35 00 00 00  " +
             ipv6Source +
             "  17 11 00 02 00 01 00 00 00 00 00 00 00 00 00 00 00 80 FE 80 "
             "19 02 00 B8 FC  1A 04 00 45 23 01 00",
         "  IndexTlv\n    Index  2\n  IpFilterVersionTlv\n    IpFilterVersion  4\n"
         "  Ipv4FilterSrcAddrTlv\n    Ipv4FilterSourceAddr  192.168.1.2\n"
         "    Ipv4FilterSourceAddrSubnetMask  255.255.255.0\n"
         "  Ipv4FilterDstAddrTlv\n    Ipv4FilterDestinationAddr  10.0.0.1\n"
         "    Ipv4FilterDestinationAddrSubnetMask  255.0.0.0\n"
         "  Ipv4FilterNextHeaderProtocolTlv\n    Ipv4FilterNextHeaderProtocol  6\n"
         "  Ipv4FilterTypeOfServiceTlv\n    Ipv4FilterTypeOfService  40\n    Ipv4FilterTypeOfServiceMask  255\n"
         "  TcpFilterSrcPortTlv\n    TcpFilterSourcePort  80\n    TcpFilterSourcePortRange  0\n"
         "  TcpFilterDstPortTlv\n    TcpFilterDestinationPort  443\n    TcpFilterDestinationPortRange  0\n"
         "  UdpFilterSrcPortTlv\n    UdpFilterSourcePort  5000\n    UdpFilterSourcePortRange  10\n"
         "  UdpFilterDstPortTlv\n    UdpFilterDestinationPort  53\n    UdpFilterDestinationPortRange  0\n"
         "  Ipv6FilterSrcAddrTlv\n    Ipv6FilterSourceAddr  2001:0DB8:0000:0000:0000:0000:0000:0001\n"
         "    Ipv6FilterSourceAddrPrefixLen  64\n"
         "  Ipv6FilterDstAddrTlv\n    Ipv6FilterDestinationAddr  FE80:0000:0000:0000:0000:0000:0001:0002\n"
         "    Ipv6FilterDestinationAddrPrefixLen  128\n"
         "  Ipv6FilterTrafficClassTlv\n    Ipv6FilterTrafficClass  184\n    Ipv6FilterTrafficClassMask  252\n"
         "  Ipv6FilterFlowLabelTlv\n    Ipv6FilterFlowLabel  74565\n",
         ""},
        {"Ipv4FilterSrcAddrTlv Ipv4FilterSourceAddr 256.1.1.1 Ipv4FilterSourceAddrSubnetMask 255.0.0.0", "", "",
         "Warning: unable to extract IPv4 address:\nAddresses should be formatted as 'w.x.y.z', where the value of "
         "w, x, y and z are 0 to 255 inclusive.\nThe string recieved was '256.1.1.1'.\n\n" +
             BUILD + "Error extracting the value for field, Ipv4FilterSourceAddr.\n\n"},
        {"Ipv6FilterDstAddrTlv Ipv6FilterDestinationAddr 1:2:3 Ipv6FilterDestinationAddrPrefixLen 64", "", "",
         "Warning: unable to extract IPv6 address:\nAddresses should be formatted as "
         "'xxxx:xxxx:xxxx:xxxx:xxxx:xxxx:xxxx:xxxx'. \nIf 0s are omitted, addresses should be formatted as "
         "'xxxx::xxxx:xxxx:xxxx:xxxx'. \nThe string recieved was '1:2:3'.\n\n"
         "Warning: unable to extract IPv6 address:\nAddresses should be formatted as "
         "'xxxx:xxxx:xxxx:xxxx:xxxx:xxxx:xxxx:xxxx'. \nThe string recieved was '1:2:3'.\n\n"},
        {"TcpFilterSrcPortTlv TcpFilterSourcePortRange 0 TcpFilterSourcePort 80", "", "",
         FieldNameWarning("TcpFilterSourcePort", "TcpFilterSourcePortRange")},
    };
    // In allFourteen the length 0x77 is 119 (42 header bytes plus 77 value bytes), and the flow
    // label 0x12345 packs as 45 23 01 00 and prints as 74565.
    CheckSpecCases<QosFilterSpecTlv>(cases);

    // Getters give host values: the IPv4 source reads 0xC0A80102 though it was packed low byte
    // first.
    std::unique_ptr<QosFilterSpecTlv> made = BuildTlv<QosFilterSpecTlv>(allFourteen);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetIpv4FilterSourceAddr(), 0xC0A80102u);
    EXPECT_EQ(made->GetIpv4FilterDestinationAddrSubnetMask(), 0xFF000000u);
    EXPECT_EQ(made->GetUdpFilterSourcePortRange(), 10);
    // IPV6ADDR keeps its groups from the last to the first, so 2001:db8::1 has groups[0] = 1 and
    // groups[7] = 0x2001, the same order the packed bytes take.
    IPV6ADDR source;
    const uint16_t groups[8] = {1, 0, 0, 0, 0, 0, 0x0DB8, 0x2001};
    std::copy(groups, groups + 8, source.groups);
    EXPECT_EQ(made->GetIpv6FilterSourceAddr(), source);
    EXPECT_EQ(made->GetIpv6FilterFlowLabel(), 0x12345u);

    // A sub-TLV never built reports absent, and its getters give a zero address and a zero prefix
    // length.
    std::unique_ptr<QosFilterSpecTlv> ipv4Only = BuildTlv<QosFilterSpecTlv>("IpFilterVersionTlv IpFilterVersion 4");
    ASSERT_NE(ipv4Only, nullptr);
    EXPECT_FALSE(ipv4Only->IsIpv6FilterDstAddrPresent());
    EXPECT_EQ(ipv4Only->GetIpv6FilterDestinationAddr(), IPV6ADDR());
    EXPECT_EQ(ipv4Only->GetIpv6FilterDestinationAddrPrefixLen(), 0);
}

// A QoS spec opens a request and then an entry on their words; each following word goes to the
// innermost open branch that knows it, closing the branches it does not fit, and a word no open
// branch knows ends the whole build and stays in the stream.
TEST(QosSpec, EntriesNestUntilAWordTheOpenBranchDoesNotKnow)
{
    struct Case {
        std::string text;
        std::string bytes;
        std::string rest;  // the word left for the holder
    };
    // Types seen in the bytes: transmit flow request 0x11, receive flow 0x12, transmit filter
    // 0x13, receive filter 0x14, with entries 0x10 inside them. In the first case 0x15 = 21 is the
    // index (4) plus the request (3 + 14), and 14 is the entry header plus its 11 bytes.
    const std::vector<Case> cases = {
        // A flow request with one flow entry.
        {"IndexTlv Index 1 TxQosFlowRequestTlv QosFlowSpecTlv IndexTlv Index 1 IpFlowLatencyTlv IpFlowLatency 100",
         "10 15 00 10 01 00 01 11 0E 00 10 0B 00 10 01 00 01 14 04 00 64 00 00 00", ""},
        // An "IndexTlv" after the flow entry is opened belongs to it.
        {"TxQosFlowRequestTlv QosFlowSpecTlv IpFlowLatencyTlv IpFlowLatency 100 IndexTlv Index 1",
         "10 11 00 11 0E 00 10 0B 00 10 01 00 01 14 04 00 64 00 00 00", ""},
        // A request word alone: an empty request.
        {"TxQosFlowRequestTlv", "10 03 00 11 00 00", ""},
        {"RxQosFilterRequestTlv QosSpecTlv IndexTlv Index 2", "10 03 00 14 00 00", "QosSpecTlv"},
        // A request given again replaces the first, and the length counts only the second.
        {"TxQosFlowRequestTlv QosFlowSpecTlv TxQosFlowRequestTlv", "10 03 00 11 00 00", ""},
        // A request word closes the open entry and request.
        {"TxQosFilterRequestTlv QosFilterSpecTlv IpFilterVersionTlv IpFilterVersion 6 RxQosFlowRequestTlv "
         "QosFlowSpecTlv QosFlowSpecTlv IpFlowJitterTlv IpFlowJitter 1",
         "10 1A 00 12 0D 00 10 00 00 10 07 00 15 04 00 01 00 00 00 13 07 00 10 04 00 11 01 00 06", ""},
        // A filter word inside a flow request closes every branch.
        {"TxQosFlowRequestTlv QosFlowSpecTlv QosFilterSpecTlv", "10 06 00 11 03 00 10 00 00", "QosFilterSpecTlv"},
    };
    // In the mixed case the receive flow request 0x12 packs before the transmit filter request
    // 0x13 though given after it, and of its two flow entries the second, not the empty first,
    // holds the jitter.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        StatusCollector status;
        std::string rest;
        std::unique_ptr<QosSpecTlv> made = BuildTlv<QosSpecTlv>(c.text, &rest);
        ASSERT_NE(made, nullptr);
        // Expected bytes are written one blank apart here, so they are compared without Spaced.
        EXPECT_EQ(PackedTlv(*made), c.bytes);
        // rest holds the word that ended the build, such as QosSpecTlv, which no open branch
        // takes.
        EXPECT_EQ(rest, c.rest);
        EXPECT_EQ(status.All(), "");
    }

    // The presence checks below show that direction 0 is the transmit request and direction 1 the
    // receive request.
    std::unique_ptr<QosSpecTlv> made = BuildTlv<QosSpecTlv>(
        "IndexTlv Index 3 TxQosFlowRequestTlv QosFlowSpecTlv IndexTlv Index 1 QosFlowSpecTlv IndexTlv Index 2 "
        "IpFlowLatencyTlv IpFlowLatency 80 RxQosFlowRequestTlv RxQosFilterRequestTlv QosFilterSpecTlv "
        "Ipv6FilterFlowLabelTlv Ipv6FilterFlowLabel 9");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetIndex(), 3);
    EXPECT_TRUE(made->IsFlowRequestPresent(0));
    EXPECT_TRUE(made->IsFlowRequestPresent(1));
    // Direction 2 names no request, so it reads absent.
    EXPECT_FALSE(made->IsFlowRequestPresent(2));
    EXPECT_EQ(made->GetNumFlowSpecs(0), 2u);
    EXPECT_EQ(made->GetNumFlowSpecs(1), 0u);
    // Entries count from 0 in text order: (0, 1) is the second transmit flow entry, the one with
    // index 2 and latency 80.
    EXPECT_EQ(made->GetFlowSpecIndex(0, 1), 2);
    EXPECT_EQ(made->GetIpFlowLatency(0, 1), 80u);
    EXPECT_FALSE(made->IsIpFlowLatencyPresent(0, 0));
    // Entries and directions out of range read as 0 rather than failing.
    EXPECT_EQ(made->GetIpFlowLatency(0, 2), 0u);  // past the list
    EXPECT_EQ(made->GetIpFlowLatency(1, 0), 0u);  // the empty receive request
    EXPECT_EQ(made->GetIpFlowLatency(2, 1), 0u);  // no such direction
    EXPECT_FALSE(made->IsFilterRequestPresent(0));
    EXPECT_EQ(made->GetNumFilterSpecs(1), 1u);
    EXPECT_EQ(made->GetNumFilterSpecs(7), 0u);
    EXPECT_EQ(made->GetIpv6FilterFlowLabel(1, 0), 9u);
    EXPECT_FALSE(made->IsFilterSpecIndexPresent(1, 0));
    EXPECT_EQ(made->GetIpv6FilterSourceAddr(1, 0), IPV6ADDR());
    // Printing flattens the nesting: every branch word and sub-TLV name has the same indent, and
    // the words alone rebuild the tree through the rules above.
    EXPECT_EQ(PrintedTlv(*made),
              "  IndexTlv\n    Index  3\n  TxQosFlowRequestTlv\n  QosFlowSpecTlv\n  IndexTlv\n    Index  1\n"
              "  QosFlowSpecTlv\n  IndexTlv\n    Index  2\n  IpFlowLatencyTlv\n    IpFlowLatency  80\n"
              "  RxQosFlowRequestTlv\n  RxQosFilterRequestTlv\n  QosFilterSpecTlv\n  Ipv6FilterFlowLabelTlv\n"
              "    Ipv6FilterFlowLabel  9\n");
}

// Each entry packs as 10 bytes, 3 for its header and 7 for the jitter sub-TLV, so 6554 entries
// give 65540, over the 65535 a 16-bit length holds.
TEST(QosSpec, ABranchLongerThanItsLengthFieldIsRefused)
{
    // 6554 flow entries of 10 bytes each: 65540 bytes in one flow request.
    std::string text = "TxQosFlowRequestTlv";
    for (int i = 0; i < 6554; ++i)
        text += " QosFlowSpecTlv IpFlowJitterTlv IpFlowJitter 1";
    // The build fails as a whole and publishes one warning naming the request that overflowed.
    StatusCollector status;
    EXPECT_EQ(BuildTlv<QosSpecTlv>(text), nullptr);
    EXPECT_EQ(status.All(), BUILD + "Tlv 'TxQosFlowRequestTlv' would hold 65540 bytes; its length field holds at "
                                    "most 65535.\n\n");

    // One entry fewer fits.
    text.resize(text.size() - std::string(" QosFlowSpecTlv IpFlowJitterTlv IpFlowJitter 1").size());
    // Cleared so that the second build is checked for warnings of its own only.
    status.Clear();
    std::unique_ptr<QosSpecTlv> made = BuildTlv<QosSpecTlv>(text);
    ASSERT_NE(made, nullptr);
    // 6553 entries make 65530 bytes in the request; its 3-byte header brings the spec length to
    // 65533, just under the limit.
    EXPECT_EQ(made->GetLength(), 65533);
    EXPECT_EQ(made->GetNumFlowSpecs(0), 6553u);
    EXPECT_EQ(status.All(), "");
}

// Reading a flow entry walks its sub-TLVs inside the entry's declared length; an unknown or
// malformed one is reported and skipped without losing the sub-TLVs after it.
TEST(QosFlowSpec, ReceivedSubTlvsAreReadWithinTheirLengths)
{
    struct Case {
        const char* what;
        std::string hex;  // from the entry's length on
        uint32_t latency;
        uint16_t profileId;
        bool indexPresent;
        std::string warnings;
    };
    // In the profile id case 0x1B declares 4 bytes, only the first two are the value 0x1234, and
    // 99 99 are passed over before the index 0x10. In the last case the entry's 9 bytes leave 9 -
    // 4 - 3 = 2 after the index and the latency header, short of 4.
    const std::vector<Case> cases = {
        {"latency alone", "07 00 14 04 00 64 00 00 00", 100, 0, false, ""},
        {"an unknown type between two known", "0F 00 1C 01 00 FF 14 04 00 64 00 00 00 10 01 00 05", 100, 0, true,
         UnknownSubTlv("0x1c")},
        // The surplus bytes of a longer sub-TLV are skipped, not read as the next type.
        {"a profile id of 4 bytes", "0B 00 1B 04 00 34 12 99 99 10 01 00 05", 0, 0x1234, true, ""},
        {"a latency of 2 bytes", "09 00 14 02 00 64 00 10 01 00 05", 0, 0, true,
         "Warning: unable to unpack tlv:\nTlv type '0x14' holds 2 bytes, too few for its fields.\n"
         "Tlv disregarded.\n\n"},
        {"a sub-TLV past the entry", "09 00 10 01 00 05 14 04 00 64 00", 0, 0, true,
         "Warning: unable to unpack tlv:\nTlv type '0x14' declares 4 bytes, but only 2 remain in the buffer.\n"
         "Tlv disregarded.\n\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StatusCollector status;
        // ReadTlv starts at the length and supplies type 0x10 itself, so the hex here holds no
        // type byte.
        std::unique_ptr<QosFlowSpecTlv> made = ReadTlv<QosFlowSpecTlv>(c.hex);
        EXPECT_EQ(made->GetIpFlowLatency(), c.latency);
        // In every case a latency that was read is non-zero, so presence can be taken from the
        // value.
        EXPECT_EQ(made->IsIpFlowLatencyPresent(), c.latency != 0);
        EXPECT_EQ(made->GetIpFlow3gpp2ProfileId(), c.profileId);
        EXPECT_EQ(made->IsIndexPresent(), c.indexPresent);
        // Every case that has an index carries the value 5.
        EXPECT_EQ(made->GetIndex(), c.indexPresent ? 5 : 0);
        // No case holds a jitter, so it stays absent and reads 0.
        EXPECT_EQ(made->GetIpFlowJitter(), 0u);
        EXPECT_EQ(status.All(), c.warnings);
    }
}

// A flow request reads entries only within its own length, and each entry reads only within its
// own, so a short or overlong length never pulls bytes from a neighbour.
TEST(QosFlowRequest, ReceivedEntriesStayInsideTheirDeclaredLengths)
{
    struct Case {
        const char* what;
        std::string hex;  // from the request's length on
        std::vector<uint32_t> jitters;
        std::string warnings;
    };
    // In "nested lengths that disagree" the first entry declares 5 bytes: the jitter header takes
    // 3 and leaves 2 of its 4, so the jitter is dropped but the entry still counts, reading 0. In
    // "an entry past the request" the length 8 leaves 5 after the entry's header, short of its 7.
    const std::vector<Case> cases = {
        {"two entries", "14 00 10 07 00 15 04 00 01 00 00 00 10 07 00 15 04 00 02 00 00 00", {1, 2}, ""},
        {"an unknown type next to an entry", "0E 00 11 01 00 00 10 07 00 15 04 00 03 00 00 00", {3},
         UnknownSubTlv("0x11")},
        {"an empty entry", "03 00 10 00 00", {0}, ""},
        // The first entry declares fewer bytes than its jitter needs: the jitter is
        // not read from the bytes of the next entry.
        {"nested lengths that disagree", "12 00 10 05 00 15 04 00 01 00 10 07 00 15 04 00 02 00 00 00", {0, 2},
         "Warning: unable to unpack tlv:\nTlv type '0x15' declares 4 bytes, but only 2 remain in the buffer.\n"
         "Tlv disregarded.\n\n"},
        {"an entry past the request", "08 00 10 07 00 15 04 00 01 00 00 00", {},
         "Warning: unable to unpack tlv:\nTlv type '0x10' declares 7 bytes, but only 5 remain in the buffer.\n"
         "Tlv disregarded.\n\n"},
        {"a request longer than the buffer", "20 00 10 07 00 15 04 00 01 00 00 00", {},
         "Warning: unable to unpack tlv:\nTlv type '0x11' declares 32 bytes, but only 10 remain in the buffer.\n"
         "Tlv disregarded.\n\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StatusCollector status;
        // Type 0x11 is passed so that the overlong request warning names it.
        std::unique_ptr<QosFlowTlv> flow = ReadTlv<QosFlowTlv>(c.hex, 0x11);
        // ASSERT stops the case before the loop indexes by a count that differs.
        ASSERT_EQ(flow->GetNumFlowSpecs(), c.jitters.size());
        for (uint32_t i = 0; i < c.jitters.size(); ++i)
            EXPECT_EQ(flow->GetIpFlowJitter(i), c.jitters[i]);
        // One past the last entry reads absent and 0.
        EXPECT_FALSE(flow->IsIpFlowJitterPresent(static_cast<uint32_t>(c.jitters.size())));
        EXPECT_EQ(flow->GetIndex(static_cast<uint32_t>(c.jitters.size())), 0);
        EXPECT_EQ(status.All(), c.warnings);
    }

    // A filter request is never received: each entry is skipped with a warning.
    StatusCollector status;
    // Type 0x13 holding two 0x10 entries; both are reported unknown and none is counted.
    std::unique_ptr<QosFilterTlv> filter = ReadTlv<QosFilterTlv>("09 00 10 01 00 01 10 02 00 11 00", 0x13);
    EXPECT_EQ(filter->GetNumFilterSpecs(), 0u);
    EXPECT_EQ(status.All(), UnknownSubTlv("0x10") + UnknownSubTlv("0x10"));
}

// An error spec holds an index and, per direction, request errors, each a list of entry errors
// with an index and a failed TLV list; they are read and printed, and packing is refused.
TEST(QosErrorTlvs, RefusedEntriesReadAndPrint)
{
    StatusCollector status;
    // 0x13 = 19 is the index (4) and the transmit flow error 0x11 (3 + 12); its one 9-byte entry
    // 0x10 holds index 1 and a failed list 0x11 of two types, 0x12 and 0x14.
    std::unique_ptr<QosSpecErrorTlv> error =
        ReadTlv<QosSpecErrorTlv>("13 00 10 01 00 02 11 0C 00 10 09 00 10 01 00 01 11 02 00 12 14");
    EXPECT_EQ(error->GetIndex(), 2);
    EXPECT_TRUE(error->IsFlowErrorPresent(0));
    EXPECT_FALSE(error->IsFlowErrorPresent(1));
    EXPECT_FALSE(error->IsFlowErrorPresent(2));
    EXPECT_EQ(error->GetNumFlowSpecErrors(0), 1u);
    EXPECT_EQ(error->GetFlowSpecErrorIndex(0, 0), 1);
    EXPECT_EQ(error->GetFlowSpecFailedTlvList(0, 0), (std::vector<uint8_t>{0x12, 0x14}));
    EXPECT_EQ(error->GetFlowSpecErrorIndex(0, 1), 0);
    EXPECT_TRUE(error->GetFlowSpecFailedTlvList(0, 1).empty());
    EXPECT_FALSE(error->IsFilterErrorPresent(0));
    EXPECT_EQ(error->GetNumFilterSpecErrors(0), 0u);
    // Failed types print in decimal, 0x12 and 0x14 as 18 and 20, each followed by a blank.
    EXPECT_EQ(PrintedTlv(*error), "  IndexTlv\n    Index 2\n  TxQosFlowRequestErrorTlv\n  QosFlowSpecErrorTlv\n"
                                  "  IndexTlv\n    Index  1\n  FailedTlvListTlv\n    FailedTlvList  18 20 \n");
    EXPECT_EQ(status.All(), "");
    MsgBuf out(64);
    // The buffer index staying at 0 shows the refused pack wrote nothing.
    EXPECT_FALSE(error->Pack(out)) << "error TLVs are only received";
    EXPECT_EQ(out.GetIndex(), 0u);

    // Two entries each in a receive flow error and a transmit filter error, in the order
    // received; an empty failed list is present, an absent one reads empty.
    error = ReadTlv<QosSpecErrorTlv>(
        "29 00 12 12 00 10 07 00 10 01 00 04 11 00 00 10 05 00 11 02 00 15 16 "
        "13 11 00 10 04 00 10 01 00 07 10 07 00 10 01 00 08 11 00 00");
    // 0x29 = 41 is the receive flow error 0x12 (3 + 18) and the transmit filter error 0x13 (3 +
    // 17); 0x12 is read as direction 1 and 0x13 as direction 0.
    EXPECT_EQ(error->GetNumFlowSpecErrors(1), 2u);
    EXPECT_EQ(error->GetFlowSpecErrorIndex(1, 0), 4);
    // The first receive entry carries a failed list of length 0, so the list reads present and
    // empty.
    EXPECT_TRUE(error->IsFlowSpecFailedTlvListPresent(1, 0));
    EXPECT_TRUE(error->GetFlowSpecFailedTlvList(1, 0).empty());
    EXPECT_FALSE(error->IsFlowSpecErrorIndexPresent(1, 1));
    EXPECT_EQ(error->GetFlowSpecFailedTlvList(1, 1), (std::vector<uint8_t>{0x15, 0x16}));
    EXPECT_EQ(error->GetNumFilterSpecErrors(0), 2u);
    // The first filter entry holds only index 7 and no failed list, so the list reads absent and
    // empty.
    EXPECT_FALSE(error->IsFilterSpecFailedTlvListPresent(0, 0));
    EXPECT_TRUE(error->GetFilterSpecFailedTlvList(0, 0).empty());
    EXPECT_EQ(error->GetFilterSpecErrorIndex(0, 1), 8);
    // Entry 2 is past both filter entries and reads 0.
    EXPECT_EQ(error->GetFilterSpecErrorIndex(0, 2), 0);
    // An entry with no index prints no IndexTlv line, and an empty failed list prints its field
    // name with no types after it.
    EXPECT_EQ(PrintedTlv(*error),
              "  RxQosFlowRequestErrorTlv\n  QosFlowSpecErrorTlv\n  IndexTlv\n    Index  4\n  FailedTlvListTlv\n"
              "    FailedTlvList  \n  QosFlowSpecErrorTlv\n  FailedTlvListTlv\n    FailedTlvList  21 22 \n"
              "  TxQosFilterRequestErrorTlv\n  QosFilterSpecErrorTlv\n  IndexTlv\n    Index  7\n"
              "  QosFilterSpecErrorTlv\n  IndexTlv\n    Index  8\n  FailedTlvListTlv\n    FailedTlvList  \n");
    EXPECT_EQ(status.All(), "");
}

}  // namespace
