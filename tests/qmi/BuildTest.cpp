/*
 * Tests the message factory's text parser and packer on request classes: a class name followed by
 * a braced body of attribute and value words becomes a message whose packed bytes, printed form
 * and transaction id are compared with exact expectations. Refused texts are checked through the
 * warnings a StatusCollector created per case gathers, and passwords, PINs and PUKs are checked to
 * stay out of every warning, printout and buffer dump, in each locale the locale helpers supply.
 * Build and Packed are the shared helpers, and each case loop sets SCOPED_TRACE so a failure names
 * its text.
 */
#include <gtest/gtest.h>

#include <optional>
#include <sstream>

#include "Src/Mem/TRCPointer.h"
#include "qmi/core/MessageFactory.h"
#include "qmi/core/TransactionId.h"
#include "tests/qmi/Bytes.h"
#include "tests/qmi/StatusCollector.h"
#include "tests/qmi/TestMessages.h"
#include "tests/support/Locales.h"

namespace {

// Opening lines of the two warning kinds: BUILD where the parser refuses a word or value, PACK
// where values parse but do not fit the packed lengths or counts.
const std::string BUILD = "Warning: unable to build message:\n";
const std::string PACK = "Warning: unable to pack message:\n";

// Lays the body out on its own lines between braces after the name; the factory's result is
// wrapped in TRCPointer and is null when the text is refused.
TRCPointer<Message> Build(const std::string& name, const std::string& body)
{
    return TRCPointer<Message>(MessageFactory::Instance().CreateFromString(name + "\n{\n" + body + "\n}\n"));
}

// The packed bytes with the transaction id shown as ".. ..".
std::string Packed(const Message& message)
{
    std::string hex = Hex(message.GetMsgBuf());
    // Each byte takes three characters "XX ", so characters 3 to 7 cover bytes 1 and 2, the
    // transaction id: "00 34 12 20" becomes "00 .. .. 20"; shorter texts are left alone.
    if (hex.size() >= 8)
        hex.replace(3, 5, ".. ..");
    return hex;
}

std::string Printed(const Message& message)
{
    // Capturing Print's output into a string lets the print test compare the whole form at once.
    std::ostringstream os;
    message.Print(os);
    return os.str();
}

TEST(BuildTest, TextFormsPackByteExact)
{
    // packed is the expected hex of the whole buffer with the transaction id blanked as Packed
    // does.
    struct Case {
        const char* name;
        std::string body;
        std::string packed;
    };
    const std::string pin = "TEST_VERIFY_PIN_REQ";
    const std::string profile = "TEST_MODIFY_PROFILE_REQ";
    const std::vector<Case> cases = {
        {"TEST_START_REQ", "", "00 .. .. 20 00 00 00"},
        {"TEST_MODIFY_PROFILE_REQ", "ProfileType 0\n  ProfileIndex 1", "00 .. .. 28 00 05 00 01 02 00 00 01"},
        {"TEST_MODIFY_PROFILE_REQ", "ProfileType 010 ProfileIndex -1", "00 .. .. 28 00 05 00 01 02 00 08 FF"},
        {"TEST_MODIFY_PROFILE_REQ", "ProfileType 12abc ProfileIndex 0X1f", "00 .. .. 28 00 05 00 01 02 00 0C 1F"},
        {"TEST_MODIFY_PROFILE_REQ", "ProfileType 0x0 ProfileIndex -0x10", "00 .. .. 28 00 05 00 01 02 00 00 F0"},
        {"TEST_MODIFY_PROFILE_REQ", "ProfileType 0 ProfileIndex 1 ProfileName NULL",
         "00 .. .. 28 00 08 00 01 02 00 00 01 10 00 00"},
        {"TEST_MODIFY_PROFILE_REQ", "ProfileType 0 ProfileIndex 1 PrimaryDnsIpv4AddrPref 1.2.3.4",
         "00 .. .. 28 00 0C 00 01 02 00 00 01 15 04 00 04 03 02 01"},
        {"TEST_MODIFY_PROFILE_REQ", "ProfileType 0 ProfileIndex 1 Ipv6AddrPref 1:2:3:4:5:6:7:8",
         "00 .. .. 28 00 18 00 01 02 00 00 01 22 10 00 08 00 07 00 06 00 05 00 04 00 03 00 02 00 01 00"},
        {"TEST_MODIFY_PROFILE_REQ",
         "ProfileType 1 ProfileIndex 2 ReqTrafficClass 0x10 ReqMaxUplinkBitrate 4294967295 "
         "ReqMaxDownlinkBitrate 2147483648",
         "00 .. .. 28 00 11 00 01 02 00 01 02 17 09 00 10 FF FF FF FF 00 00 00 80"},
        // Pack order: 0x31 first, the hidden 0x9C between 0x1B and 0x1C; "NULL" literal there.
        {"TEST_MODIFY_PROFILE_REQ",
         "ProfileType 0 ProfileIndex 1 Password pw AuthPassword NULL Username u ProfileId3gpp 300",
         "00 .. .. 28 00 19 00 31 01 00 2C 01 02 00 00 01 1B 01 00 75 9C 04 00 4E 55 4C 4C 1C 02 00 70 77"},
        {"TEST_VERIFY_PIN_REQ", "PinId 1 PinValue 1234", "00 .. .. 29 00 09 00 01 06 00 01 04 31 32 33 34"},
        {"TEST_VERIFY_PIN_REQ", "PinId 0x102 PinValue NULL", "00 .. .. 29 00 05 00 01 02 00 02 00"},
        {"TEST_SET_EVENT_REPORT_REQ",
         "ReportSigStrength 1 SignalStrengthThreshold -106 SignalStrengthThreshold -100 "
         "SignalStrengthThreshold -93 SignalStrengthThreshold -86 SignalStrengthThreshold -80",
         "00 .. .. 02 00 0A 00 10 07 00 01 05 96 9C A3 AA B0"},
        {"TEST_SET_EVENT_REPORT_REQ", "", "00 .. .. 02 00 00 00"},
        {"TEST_SET_PREFERRED_NETWORKS_REQ",
         "NumPreferredNetworks 1 MobileCountryCode 262 MobileNetworkCode 1 RadioAccessTech 3",
         "00 .. .. 27 00 0B 00 10 08 00 01 00 06 01 01 00 03 00"},
        {"TEST_SET_PREFERRED_NETWORKS_REQ",
         "NumPreferredNetworks 2 MobileCountryCode 1 MobileNetworkCode 2 RadioAccessTech 3 "
         "MobileCountryCode 4 MobileNetworkCode 5 RadioAccessTech 6",
         "00 .. .. 27 00 11 00 10 0E 00 02 00 01 00 02 00 03 00 04 00 05 00 06 00"},
        {"TEST_SET_PREFERRED_NETWORKS_REQ", "NumPreferredNetworks 0", "00 .. .. 27 00 05 00 10 02 00 00 00"},
        {"TEST_ABORT_REQ", "TxId 5", "00 .. .. 01 00 05 00 01 02 00 05 00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " {" + c.body + "}");
        // A fresh collector per case keeps one case's warnings out of the next; on a null message
        // its texts go into the failure output.
        StatusCollector status;
        TRCPointer<Message> message = Build(c.name, c.body);
        ASSERT_FALSE(message.IsNull()) << status.All();
        EXPECT_EQ(Packed(*message.Get()), c.packed);
        // GetLength counts only the bytes after the 7-byte header, e.g. "PinId 1 PinValue 1234"
        // packs 9 body bytes into 16.
        EXPECT_EQ(message.Get()->GetLength() + 7u, message.Get()->GetMsgBuf()->GetSize());
        // A successful build publishes no status text at all.
        EXPECT_EQ(status.All(), "");
    }
}

TEST(BuildTest, EveryBuildDrawsOneTransactionIdAndTheAbortRequestNamesItsTarget)
{
    // The +2 below counts on GetNextTransactionId itself taking an id and the refused build taking
    // the next.
    const uint16_t before = GetNextTransactionId();
    // Bogus is no attribute of the start request, so this build is refused, yet it still draws an
    // id.
    EXPECT_TRUE(Build("TEST_START_REQ", "Bogus 1").IsNull());
    TRCPointer<Message> message = Build("TEST_START_REQ", "");
    ASSERT_FALSE(message.IsNull());
    EXPECT_EQ(message.Get()->GetTransactionId(), static_cast<uint16_t>(before + 2));
    const MsgBuf& packed = *message.Get()->GetMsgBuf();
    // The packed buffer carries the id low byte first in bytes 1 and 2.
    EXPECT_EQ(packed.GetData()[1] | packed.GetData()[2] << 8, before + 2);

    TRCPointer<Message> abort = Build("TEST_ABORT_REQ", "TxId 0x1234");
    ASSERT_FALSE(abort.IsNull());
    // The abort request carries the TxId it names, not a newly drawn id.
    EXPECT_EQ(abort.Get()->GetTransactionId(), 0x1234);
}

TEST(BuildTest, RefusedTextsGiveOneWarningAndNoMessage)
{
    struct Case {
        const char* name;
        std::string body;
        std::string warning;
        std::string shown = "";  // the body as the factory's warning repeats it, when not the same
    };
    // Both address texts stop at the quote before the value, which these cases expect masked.
    const std::string ipv4 =
        "Warning: unable to extract IPv4 address:\nAddresses should be formatted as 'w.x.y.z', where the values of "
        "w, x, y and z are 0 to 255 inclusive.\nThe string recieved was '";
    const std::string ipv6 =
        "Warning: unable to extract IPv6 address:\nAddresses should be formatted as "
        "'xxxx:xxxx:xxxx:xxxx:xxxx:xxxx:xxxx:xxxx'. \nThe string recieved was '";
    const std::string profile = "TEST_MODIFY_PROFILE_REQ";
    // ProfileType and ProfileIndex must come first, so later cases start with them to reach the
    // optional attributes.
    const std::string start = "ProfileType 0 ProfileIndex 1 ";
    const std::string many(256 * 28, ' ');
    // 256 thresholds are one more than the count 'NumThresholds' can hold, so the text parses but
    // packing refuses it.
    std::string thresholds = "ReportSigStrength 1";
    for (int i = 0; i < 256; ++i)
        thresholds += " SignalStrengthThreshold 1";
    // Each case expects exactly two warnings, the reason and then the factory's repetition of the
    // text. Pack limits come from byte sums: two 40000-character values plus the 5-byte profile
    // identifier tlv and two 3-byte tlv headers give 80011 tlv bytes, over 65535. A
    // preferred-networks count of 2 with one entry given is caught only at packing.
    const std::vector<Case> cases = {
        {"TEST_MODIFY_PROFILE_REQ", "", BUILD + "Expected attribute 'ProfileType'.\n\n"},
        {"TEST_MODIFY_PROFILE_REQ", "ProfileType",
         BUILD + "The message string attribute, ProfileType, has no associated value.\n\n"},
        {"TEST_MODIFY_PROFILE_REQ", "ProfileType 0",
         BUILD + "Expected attribute 'ProfileIndex' to follow attribute 'ProfileType'.\n"
                 "Reached end of message string.\n\n"},
        // In a class with secrets, a word that is no attribute name may be a secret: it is masked,
        // and so is every value after the last one accepted, in the setter's own warning too.
        {"TEST_MODIFY_PROFILE_REQ", "ProfileTyp 0",
         BUILD + "Expected attribute 'ProfileType'.\nAttribute found was '********'.\n\n", "******** ********"},
        {"TEST_MODIFY_PROFILE_REQ", "ProfileType 0 ApnName x",
         BUILD + "Expected attribute 'ProfileIndex' to follow attribute 'ProfileType'.\n"
                 "Attribute found was 'ApnName'.\n\n",
         "ProfileType 0 ApnName ********"},
        {"TEST_MODIFY_PROFILE_REQ", start + "Bogus 1", BUILD + "Unknown attribute '********' found.\n\n",
         start + "******** ********"},
        {"TEST_MODIFY_PROFILE_REQ", start + "ReqMaxUplinkBitrate 5",
         BUILD + "Expected attribute 'ReqMaxUplinkBitrate' to follow attribute 'ReqTrafficClass'.\n"
                 "Previous attribute was 'ProfileIndex'.\n\n",
         start + "ReqMaxUplinkBitrate ********"},
        {"TEST_MODIFY_PROFILE_REQ", start + "ReqTrafficClass 1 ReqMaxUplinkBitrate 2",
         BUILD + "Expected attribute 'ReqMaxDownlinkBitrate' to follow attribute 'ReqMaxUplinkBitrate'.\n"
                 "Reached end of message string.\n\n"},
        {"TEST_MODIFY_PROFILE_REQ", start + "ApnName a ApnName b",
         BUILD + "Attribute 'ApnName' found more than once.\n\n", start + "ApnName a ApnName ********"},
        {"TEST_MODIFY_PROFILE_REQ", "ProfileType x ProfileIndex 1",
         BUILD + "The value of attribute 'ProfileType', '********', is not a number.\n\n",
         "ProfileType ******** ProfileIndex ********"},
        {"TEST_MODIFY_PROFILE_REQ", "ProfileType 0x ProfileIndex 1",
         BUILD + "The value of attribute 'ProfileType', '********', is not a number.\n\n",
         "ProfileType ******** ProfileIndex ********"},
        {"TEST_MODIFY_PROFILE_REQ", "ProfileType 0 ProfileIndex -0xg",
         BUILD + "The value of attribute 'ProfileIndex', '********', is not a number.\n\n",
         "ProfileType 0 ProfileIndex ********"},
        {"TEST_MODIFY_PROFILE_REQ", start + "PrimaryDnsIpv4AddrPref 1.2.3", ipv4 + "********'.\n\n",
         start + "PrimaryDnsIpv4AddrPref ********"},
        {"TEST_MODIFY_PROFILE_REQ", start + "PrimaryDnsIpv4AddrPref 1.2.3.256", ipv4 + "********'.\n\n",
         start + "PrimaryDnsIpv4AddrPref ********"},
        {"TEST_MODIFY_PROFILE_REQ", start + "Ipv6AddrPref ::1", ipv6 + "********'.\n\n",
         start + "Ipv6AddrPref ********"},
        {"TEST_MODIFY_PROFILE_REQ", start + "Ipv6AddrPref 1:2:3:4:5:6:7:8:9", ipv6 + "********'.\n\n",
         start + "Ipv6AddrPref ********"},
        {"TEST_MODIFY_PROFILE_REQ", start + "Ipv6AddrPref 1:2:3:4:5:6:7:12345", ipv6 + "********'.\n\n",
         start + "Ipv6AddrPref ********"},
        {"TEST_MODIFY_PROFILE_REQ", start + "ApnName " + std::string(70000, 'a'),
         PACK + "Tlv 'ApnNameTlv' would hold 70000 bytes; its length field holds at most 65535.\n\n"},
        {"TEST_MODIFY_PROFILE_REQ", start + "ApnName " + std::string(40000, 'a') + " Username " + std::string(40000, 'u'),
         PACK + "The message would hold 80011 tlv bytes; its length field holds at most 65535.\n\n"},
        {"TEST_VERIFY_PIN_REQ", "PinId 1 PinValue " + std::string(256, '1'),
         BUILD + "The value of attribute 'PinValue' is 256 characters long; its length field holds at most 255.\n\n",
         "PinId 1 PinValue ********"},
        {"TEST_SET_EVENT_REPORT_REQ", "ReportSigStrength 1",
         BUILD + "Expected attribute 'SignalStrengthThreshold' to follow attribute 'ReportSigStrength'.\n"
                 "Reached end of message string.\n\n"},
        {"TEST_SET_EVENT_REPORT_REQ", "SignalStrengthThreshold 5",
         BUILD + "Expected attribute 'SignalStrengthThreshold' to follow attribute 'ReportSigStrength'.\n"
                 "Previous attribute was ''.\n\n"},
        {"TEST_SET_EVENT_REPORT_REQ", thresholds,
         PACK + "Tlv 'SignalStrengthIndicatorTlv' holds 256 entries; its count 'NumThresholds' holds at most 255.\n\n"},
        {"TEST_SET_PREFERRED_NETWORKS_REQ",
         "NumPreferredNetworks 2 MobileCountryCode 1 MobileNetworkCode 2 RadioAccessTech 3",
         PACK + "Count 'NumPreferredNetworks' is 2 but 1 entries were given.\n\n"},
        {"TEST_SET_PREFERRED_NETWORKS_REQ", "MobileCountryCode 1",
         BUILD + "Expected attribute 'MobileCountryCode' to follow attribute 'NumPreferredNetworks'.\n"
                 "Previous attribute was ''.\n\n"},
        {"TEST_SET_PREFERRED_NETWORKS_REQ", "NumPreferredNetworks 1 NumPreferredNetworks 1",
         BUILD + "Attribute 'NumPreferredNetworks' found more than once.\n\n"},
        {"TEST_ABORT_REQ", "TxId 0", BUILD + "TxId '0' names no transaction.\n\n"},
        {"TEST_START_REQ", "X 1", BUILD + "Unknown attribute 'X' found.\n\n"},
    };
    for (const Case& c : cases) {
        // The body is cut to 80 characters in the trace because some bodies run to tens of
        // thousands.
        SCOPED_TRACE(std::string(c.name) + " {" + c.body.substr(0, 80) + "}");
        StatusCollector status;
        // The text is built on one line with " {" and "}", so the repetition must show exactly
        // this layout.
        const std::string text = std::string(c.name) + " {" + c.body + "}";
        EXPECT_TRUE(TRCPointer<Message>(MessageFactory::Instance().CreateFromString(text)).IsNull());
        const std::vector<std::string> texts = status.Texts();
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[0], c.warning);
        // The repetition shows shown in place of the body whenever masking changed it.
        EXPECT_EQ(texts[1], "Unable to create message from string:\n\n" + std::string(c.name) + " {" +
                                (c.shown.empty() ? c.body : c.shown) + "}\nMessage string disregarded.\n\n");
        EXPECT_EQ(status.Levels(), (std::vector<uint8_t>{ST_WARNING, ST_WARNING}));
    }
}

TEST(BuildTest, RequestsPrintInTableOrderWithSecretsMasked)
{
    struct Case {
        const char* name;
        std::string body;
        std::string printed;
    };
    // Printing follows the class's tlv order, not the text's: Password, given fourth, prints after
    // the QoS tlv. Password prints as eight stars whatever its value, NULL included, while a PIN
    // prints one star per character and a NULL PIN stays visible. AuthPassword does not print at
    // all, IPv6 groups print zero-padded to four digits, and ProfileId3gpp 300 prints as
    // Profile3gppIndex 44, the one byte it packed into.
    const std::vector<Case> cases = {
        {"TEST_START_REQ", "", "TEST_START_REQ\n{}\n\n"},
        {"TEST_MODIFY_PROFILE_REQ",
         "ProfileType 0 ProfileIndex 1 ProfileId3gpp 300 Password secret AuthPassword hidden ProfileName NULL "
         "PrimaryDnsIpv4AddrPref 1.2.3.4 Ipv6AddrPref 1:2:3:4:5:6:7:8 ReqTrafficClass 1 ReqMaxUplinkBitrate 2 "
         "ReqMaxDownlinkBitrate 4294967295",
         "TEST_MODIFY_PROFILE_REQ\n{\n"
         "  ProfileIdentifierTlv\n    ProfileType 0\n    ProfileIndex 1\n"
         "  ProfileNameTlv\n    ProfileName NULL\n"
         "  PrimaryDnsIpv4AddrPrefTlv\n    PrimaryDnsIpv4AddrPref 1.2.3.4\n"
         "  UmtsRequestedQosTlv\n    ReqTrafficClass 1\n    ReqMaxUplinkBitrate 2\n"
         "    ReqMaxDownlinkBitrate 4294967295\n"
         "  PasswordTlv\n    Password ********\n"
         "  Ipv6AddrPrefTlv\n    Ipv6AddrPref 0001:0002:0003:0004:0005:0006:0007:0008\n"
         "  ConfiguredProfileId3gppTlv\n    Profile3gppIndex 44\n}\n\n"},
        {"TEST_MODIFY_PROFILE_REQ", "ProfileType 0 ProfileIndex 1 Password NULL",
         "TEST_MODIFY_PROFILE_REQ\n{\n  ProfileIdentifierTlv\n    ProfileType 0\n    ProfileIndex 1\n"
         "  PasswordTlv\n    Password ********\n}\n\n"},
        {"TEST_VERIFY_PIN_REQ", "PinId 1 PinValue 1234",
         "TEST_VERIFY_PIN_REQ\n{\n  PinValueTlv\n    PinId 1\n    PinValue ****\n}\n\n"},
        {"TEST_VERIFY_PIN_REQ", "PinId 1 PinValue NULL",
         "TEST_VERIFY_PIN_REQ\n{\n  PinValueTlv\n    PinId 1\n    PinValue NULL\n}\n\n"},
        {"TEST_SET_EVENT_REPORT_REQ", "ReportSigStrength 1 SignalStrengthThreshold -106 SignalStrengthThreshold 0x50",
         "TEST_SET_EVENT_REPORT_REQ\n{\n  SignalStrengthIndicatorTlv\n    ReportSignalStrength 1\n"
         "    SignalStrengthThreshold -106\n    SignalStrengthThreshold 80\n}\n\n"},
        {"TEST_SET_EVENT_REPORT_REQ", "", "TEST_SET_EVENT_REPORT_REQ\n{\n}\n\n"},
        {"TEST_SET_PREFERRED_NETWORKS_REQ",
         "NumPreferredNetworks 1 MobileCountryCode 262 MobileNetworkCode 1 RadioAccessTech 3",
         "TEST_SET_PREFERRED_NETWORKS_REQ\n{\n  PreferredNetworks3gppTlv \n    NumPreferredNetworks 1\n"
         "    MobileCountryCode 262\n    MobileNetworkCode 1\n    RadioAccessTech 3\n}\n\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TRCPointer<Message> message = Build(c.name, c.body);
        ASSERT_FALSE(message.IsNull());
        EXPECT_EQ(Printed(*message.Get()), c.printed);
    }
}

// The masking tables, in each locale: a secret attribute name is one in any letter case,
// whatever the C library's letter case (in Turkish and Azerbaijani 'I' and 'i' are not one
// letter's two cases).
class BuildInEachLocale : public test::InEachLocale {};
// Runs each TEST_P of this suite once per locale from test::EachLocale, named by
// test::LocaleTestName.
INSTANTIATE_TEST_SUITE_P(Locales, BuildInEachLocale, test::EachLocale(), test::LocaleTestName);

// No status text and no dump repeats a password, PIN or PUK, however the text is malformed:
// a secret attribute name misspelt or left out, a brace in a secret, a value that ends like a
// secret attribute name, text after the body; in a request of any service.
TEST_P(BuildInEachLocale, SecretsStayOutOfWarningsAndDumps)
{
    struct Case {
        std::string text;
        // Strings that must appear in no published text.
        std::vector<std::string> secrets;
        std::string repeated;  // the text as the factory's last warning repeats it
        // When given: every warning published before the factory's, in order.
        std::optional<std::vector<std::string>> warnings = std::nullopt;
    };
    using Warnings = std::vector<std::string>;
    // Prefixes ending inside an open body; each case appends the rest, with or without a closing
    // brace.
    const std::string profile = "TEST_MODIFY_PROFILE_REQ { ProfileType 0 ProfileIndex 1 ";
    const std::string pin = "TEST_VERIFY_PIN_REQ { PinId 1 ";
    const std::string start = "QMI_WDS_START_NETWORK_INTERFACE_REQ { ";
    const std::string ipv4 =
        "Warning: unable to extract IPv4 address:\nAddresses should be formatted as 'w.x.y.z', where the values of "
        "w, x, y and z are 0 to 255 inclusive.\nThe string recieved was '********'.\n\n";
    const std::string ipv6 =
        "Warning: unable to extract IPv6 address:\nAddresses should be formatted as "
        "'xxxx:xxxx:xxxx:xxxx:xxxx:xxxx:xxxx:xxxx'. \nThe string recieved was '********'.\n\n";
    // In pin + "4321 x }" the PIN's name is left out, so 4321 stands where PinValue belongs and is
    // masked along with the word after it. For "hun{ter2" both halves are listed, so the test
    // fails whether the secret leaks whole or split at the brace.
    const std::vector<Case> cases = {
        {profile + "Username u Pasword hunter2 }", {"hunter2"}, profile + "Username u ******** ******** }"},
        {profile + "Username u hunter2 }", {"hunter2"}, profile + "Username u ******** }"},
        {"TEST_MODIFY_PROFILE_REQ { Username u Pasword hunter2 }", {"hunter2"},
         "TEST_MODIFY_PROFILE_REQ { Username ******** ******** ******** }"},
        {"TEST_MODIFY_PROFILE_REQ { Username u hunter2 }", {"hunter2"},
         "TEST_MODIFY_PROFILE_REQ { Username ******** ******** }"},
        {pin + "PinVlaue 4321 }", {"4321"}, pin + "******** ******** }"},
        {pin + "4321 }", {"4321"}, pin + "******** }"},
        {pin + "4321 x }", {"4321"}, pin + "******** ******** }"},
        {pin + "PinValue 4321 Extra 1 }", {"4321"}, pin + "PinValue ******** ******** ******** }"},
        {pin + "} PinValue 4321", {"4321"}, pin + "} PinValue ********"},
        {profile + "Password hun{ter2 Bogus 1 }", {"hun", "ter2"}, profile + "Password ******** ******** ******** }"},
        {profile + "Username joePassword Password hunter2 Bogus 1 }", {"hunter2"},
         profile + "Username joePassword Password ******** ******** ******** }"},
        // The body's words are counted as the builder counts them, after the factory's trimming.
        {"TEST_MODIFY_PROFILE_REQ {\b ProfileType 0 ProfileIndex 1 Password pw Username u Bogus 1 }", {"pw"},
         "TEST_MODIFY_PROFILE_REQ {\b ProfileType 0 ProfileIndex 1 Password ******** Username u ******** ******** }"},
        // A class without secrets, and names no class registered.
        {"TEST_START_REQ { Password abc }", {"abc"}, "TEST_START_REQ { Password ******** }"},
        {"TEST_VERIFY_PN_REQ { PinId 1 PinValue 4321 }", {"4321"}, "TEST_VERIFY_PN_REQ { PinId 1 PinValue ******** }"},
        {"TEST_VERIFY_PN_REQ { PinValue hun{ter2 }", {"hun", "ter2"}, "TEST_VERIFY_PN_REQ { PinValue ******** }"},
        {"X NewPinValue 4321 Password abc", {"4321", "abc"}, "X NewPinValue ******** ******** ********"},
        // In a class with a secret, a setter's refusal masks the value, as the repetition does:
        // it may be the secret, its name left out.
        {start + "TechPref hunter2 }", {"hunter2"}, start + "TechPref ******** }",
         Warnings{BUILD + "The value of attribute 'TechPref', '********', is not a number.\n\n"}},
        {start + "PrimaryDnsPref hunter2 }", {"hunter2"}, start + "PrimaryDnsPref ******** }", Warnings{ipv4}},
        {start + "PrimaryDnsPref 1.2.3.999 }", {"999"}, start + "PrimaryDnsPref ******** }", Warnings{ipv4}},
        {"QMI_WDS_CREATE_PROFILE_REQ { ProfileType 0 Ipv6AddrPref hunter2 }", {"hunter2"},
         "QMI_WDS_CREATE_PROFILE_REQ { ProfileType 0 Ipv6AddrPref ******** }", Warnings{ipv6}},
        {"QMI_DMS_UIM_VERIFY_PIN_REQ { PinId s3cr3t PinValue 1234 }", {"s3cr3t", "1234"},
         "QMI_DMS_UIM_VERIFY_PIN_REQ { PinId ******** PinValue ******** }",
         Warnings{BUILD + "The value of attribute 'PinId', '********', is not a number.\n\n"}},
        // After the build stopped, the word after a secret name is masked even where it names
        // an attribute.
        {"QMI_DMS_UIM_UNBLOCK_PIN_REQ { PinI 1 PukValue NewPinValue }", {"NewPinValue"},
         "QMI_DMS_UIM_UNBLOCK_PIN_REQ { ******** ******** PukValue ******** }",
         Warnings{BUILD + "Expected attribute 'PinId'.\nAttribute found was '********'.\n\n"}},
        // Without a secret field, a word after one that ends like a secret name is masked by
        // every warning, the QOS builder's too.
        {"QMI_QOS_GET_QOS_STATUS_REQ { QosIdentifierTlv QosIdentifier 5PinValue 4711 }", {"4711"},
         "QMI_QOS_GET_QOS_STATUS_REQ { QosIdentifierTlv QosIdentifier 5PinValue ******** }",
         Warnings{BUILD + "Unknown tlv '********' found.\n\n"}},
        {"QMI_QOS_GET_QOS_STATUS_REQ { QosIdentifierTlv QosIdentifier 7Password QosIdentifierTlv hunter2 1 }",
         {"hunter2"},
         "QMI_QOS_GET_QOS_STATUS_REQ { QosIdentifierTlv QosIdentifier 7Password ******** ******** ******** }",
         Warnings{BUILD + "Expected field name 'QosIdentifier'.\nField name found was '********'.\n\n"}},
        {"QMI_QOS_GET_QOS_STATUS_REQ { QosIdentifierTlv QosIdentifier 7Password QosIdentifierTlv QosIdentifier "
         "1.2.3.999 }",
         {"999"},
         "QMI_QOS_GET_QOS_STATUS_REQ { QosIdentifierTlv QosIdentifier 7Password ******** ******** ******** }",
         Warnings{"Warning: unable to extract IPv4 address:\nAddresses should be formatted as 'w.x.y.z', where the "
                  "value of w, x, y and z are 0 to 255 inclusive.\nThe string recieved was '********'.\n\n",
                  BUILD + "Error extracting the value for field, QosIdentifier.\n\n"}},
        {"QMI_WDS_GET_PROFILE_SETTINGS_REQ { ProfileType 1Password hunter2 }", {"hunter2"},
         "QMI_WDS_GET_PROFILE_SETTINGS_REQ { ProfileType 1Password ******** }",
         Warnings{BUILD + "The message string attribute, ********, has no associated value.\n\n"}},
        // A secret name in any letter case.
        {"QMI_WDS_START_NETWORK_INTERFACE_REQ password hunter2", {"hunter2"},
         "QMI_WDS_START_NETWORK_INTERFACE_REQ password ********", Warnings{}},
        {"QMI_WDS_GET_PROFILE_LIST_REQ { PASSWORD hunter2 }", {"hunter2"},
         "QMI_WDS_GET_PROFILE_LIST_REQ { PASSWORD ******** }",
         Warnings{BUILD + "Unknown attribute 'PASSWORD' found.\n\n"}},
        {"QMI_WDS_GET_PROFILE_LIST_REQ { pinvalue 1234 }", {"1234"},
         "QMI_WDS_GET_PROFILE_LIST_REQ { pinvalue ******** }",
         Warnings{BUILD + "Unknown attribute 'pinvalue' found.\n\n"}},
        {"QMI_WDS_GET_PROFILE_LIST_REQ { PINVALUE 97531 }", {"97531"},
         "QMI_WDS_GET_PROFILE_LIST_REQ { PINVALUE ******** }",
         Warnings{BUILD + "Unknown attribute 'PINVALUE' found.\n\n"}},
        // A secret before the brace: the type no class registered is named masked.
        {"QMI_WDS_START_NETWORK_INTERFACE_REQ Password hunter2 { }", {"hunter2"},
         "QMI_WDS_START_NETWORK_INTERFACE_REQ Password ******** { }", Warnings{}},
        {"X pinvalue 1234\tPukValue 87654321 {}", {"1234", "87654321"},
         "X pinvalue ********\t******** ******** {}", Warnings{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        StatusCollector status;
        // Every text here is refused, so at least the factory's own final warning is published.
        EXPECT_TRUE(TRCPointer<Message>(MessageFactory::Instance().CreateFromString(c.text)).IsNull());
        const std::vector<std::string> texts = status.Texts();
        ASSERT_FALSE(texts.empty());
        // Every secret is searched for in every text, the factory's repetition included.
        for (const std::string& text : texts)
            for (const std::string& secret : c.secrets)
                EXPECT_EQ(text.find(secret), std::string::npos) << text;
        // The repetition is matched between the blank line after the heading and its closing
        // newline, so masks must fall exactly where repeated puts them.
        EXPECT_NE(texts.back().find("\n\n" + c.repeated + "\n"), std::string::npos) << texts.back();
        // Only where warnings is given are the earlier texts compared exactly; an empty list
        // requires the factory's warning to be the only one.
        if (c.warnings) {
            EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.end() - 1), *c.warnings);
        }
    }

    // Where a secret is expected, the word found in its place is not shown.
    StatusCollector status;
    EXPECT_TRUE(Build("TEST_VERIFY_PIN_REQ", "PinId 1 4321 x").IsNull());
    EXPECT_TRUE(Build("TEST_VERIFY_PIN_REQ", "PinId 1 4321").IsNull());
    // Texts 0 and 2 are the builder's warnings for the two builds, 1 and 3 the factory's
    // repetitions.
    ASSERT_EQ(status.Texts().size(), 4u);
    EXPECT_EQ(status.Texts()[0], "Warning: unable to build message:\nExpected attribute 'PinValue' to follow "
                                 "attribute 'PinId'.\nAttribute found was '********'.\n\n");
    // With nothing after 4321 the word is taken as an attribute name with no value, and that name
    // is masked too.
    EXPECT_EQ(status.Texts()[2], "Warning: unable to build message:\nThe message string attribute, ********, has no "
                                 "associated value.\n\n");

    TRCPointer<Message> message = Build("TEST_MODIFY_PROFILE_REQ", "ProfileType 0 ProfileIndex 1 Password pw");
    ASSERT_FALSE(message.IsNull());
    std::ostringstream dump;
    // PrintBuffer dumps the packed bytes in hex; both password bytes show as **, the second on the
    // dump's next row.
    message.Get()->PrintBuffer(dump);
    EXPECT_NE(dump.str().find("00 0A 00 01    02 00 00 01 1C 02 00 ** \n0016: ** \n"), std::string::npos)
        << dump.str();
}

// A password, PIN or PUK joined to its name by anything but white space (a sign, a brace, a
// letter, a control or an invisible character) stays out of every status text, wherever the
// text repeats it: in a class with a secret field or without one, under a name no class
// registered, in the body, after it or before the brace. The readable parts around it stay.
TEST_P(BuildInEachLocale, SecretsJoinedToTheirNamesStayOutOfWarnings)
{
    struct Joined {
        std::string words;  // a secret name, what joins it, the secret
        std::string secret;
    };
    using namespace std::string_literals;
    // Each joiner keeps the secret from being a separate word after its name; the s literal keeps
    // the string from ending at the embedded NUL.
    const std::vector<Joined> joined = {
        {"Password=hunter2", "hunter2"},
        {"Password:hunter2", "hunter2"},
        {"PinValue=4321", "4321"},
        {"pukvalue:87654321", "87654321"},
        {"Password}hunter2", "hunter2"},
        {"Password{hunter2", "hunter2"},
        {"Passwords hunter2", "hunter2"},
        {"PinValueX 4321", "4321"},
        {"PASSWORDhunter2", "hunter2"},
        {"PINVALUE=4321", "4321"},
        {"Password\bhunter2", "hunter2"},
        {"Password\0hunter2"s, "hunter2"},
        {"Password\xC2\xA0hunter2", "hunter2"},      // a no-break space
        {"Password\xE2\x80\x8Bhunter2", "hunter2"},  // a zero-width space
    };
    struct Path {
        std::string text;   // '@' stands for the joined words
        std::string shown;  // what the factory's last warning still shows
    };
    // Each shown part ends just before '@', so the words before the joined secret must stay
    // readable while the secret must not appear.
    const std::vector<Path> paths = {
        // A class with a secret field, in the body and after it.
        {"QMI_WDS_START_NETWORK_INTERFACE_REQ { Username bob @ }",
         "QMI_WDS_START_NETWORK_INTERFACE_REQ { Username bob "},
        {"TEST_MODIFY_PROFILE_REQ { ProfileType 0 ProfileIndex 1 Username bob Bogus 1 } @",
         "TEST_MODIFY_PROFILE_REQ { ProfileType 0 ProfileIndex 1 Username bob "},
        {"TEST_VERIFY_PIN_REQ { PinId 1 @ }", "TEST_VERIFY_PIN_REQ { PinId 1 "},
        // Classes without one, the QOS builder's among them.
        {"QMI_WDS_GET_PROFILE_LIST_REQ { @ }", "QMI_WDS_GET_PROFILE_LIST_REQ { "},
        {"QMI_DMS_UIM_GET_PIN_STATUS_REQ { Bogus 1 } @", "QMI_DMS_UIM_GET_PIN_STATUS_REQ { Bogus 1 } "},
        {"QMI_QOS_GET_QOS_STATUS_REQ { QosIdentifierTlv QosIdentifier 5 @ }",
         "QMI_QOS_GET_QOS_STATUS_REQ { QosIdentifierTlv QosIdentifier 5 "},
        // Names no class registered; before the brace, with or without a "}" before it.
        {"QMI_WDS_GET_PROFILE_LST_REQ { Username bob @ }", "QMI_WDS_GET_PROFILE_LST_REQ { Username bob "},
        {"QMI_WDS_START_NETWORK_INTERFACE_REQ @ { Username bob }", "QMI_WDS_START_NETWORK_INTERFACE_REQ "},
        {"QMI_WDS_START_NETWORK_INTERFACE_REQ @ {", "QMI_WDS_START_NETWORK_INTERFACE_REQ "},
        {"QMI_WDS_START_NETWORK_INTERFACE_REQ Username bob @", "QMI_WDS_START_NETWORK_INTERFACE_REQ Username bob "},
    };
    for (const Path& path : paths) {
        for (const Joined& j : joined) {
            std::string text = path.text;
            // Each path holds exactly one '@', and it is the only one replaced.
            text.replace(text.find('@'), 1, j.words);
            // PrintToString escapes the NUL and control characters so the trace stays readable.
            SCOPED_TRACE(testing::PrintToString(text));
            StatusCollector status;
            EXPECT_TRUE(TRCPointer<Message>(MessageFactory::Instance().CreateFromString(text)).IsNull());
            const std::vector<std::string> texts = status.Texts();
            ASSERT_FALSE(texts.empty());
            for (const std::string& warning : texts)
                EXPECT_EQ(warning.find(j.secret), std::string::npos) << testing::PrintToString(warning);
            // Finding shown in the last warning checks that masking stopped at the joined words
            // and left the readable part intact.
            EXPECT_NE(texts.back().find(path.shown), std::string::npos) << texts.back();
        }
    }
}

}  // namespace
