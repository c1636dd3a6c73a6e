/*
 * Checks the helpers messages share: IPv4 and IPv6 parsing and printing with their warnings,
 * lookups in the QMI name tables, the process-wide transaction-id counter, masking of secret
 * values in message text in every locale, and refusal of malformed field tables when they are
 * built.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <stdexcept>

#include "Src/Mem/TRCPointer.h"
#include "qmi/core/MessageFactory.h"
#include "qmi/core/QmiNames.h"
#include "qmi/core/TransactionId.h"
#include "tests/qmi/StatusCollector.h"
#include "tests/qmi/TestMessages.h"
#include "tests/support/Locales.h"

namespace {

TEST(MessageHelpersTest, AddressesParseAndPrintAtMessageLevel)
{
    TRCPointer<Message> message(new THeapObject<TestEmptyReq>());
    const Message& m = *message.Get();
    const std::string ipv4Warning =
        "Warning: unable to extract IPv4 address:\nAddresses should be formatted as 'w.x.y.z', where the values of "
        "w, x, y and z are 0 to 255 inclusive.\nThe string recieved was '";
    struct V4 {
        std::string text;
        bool ok;
        uint32_t value;
    };
    for (const V4& c : std::vector<V4>{{"10.11.12.13", true, 0x0A0B0C0D},
                                       {"1.2.3.4.5", true, 0x01020304},
                                       {"255.255.255.255", true, 0xFFFFFFFF},
                                       {"1.2.3", false, 0},
                                       {"1.2.3.256", false, 0},
                                       {"-1.2.3.4", false, 0},
                                       {"a.b.c.d", false, 0}}) {
        SCOPED_TRACE(c.text);
        StatusCollector status;
        uint32_t value = 0;
        EXPECT_EQ(m.ParseIPv4(c.text, value), c.ok);
        if (c.ok) {
            EXPECT_EQ(value, c.value);
            EXPECT_EQ(status.All(), "");
        } else {
            EXPECT_EQ(status.All(), ipv4Warning + c.text + "'.\n\n");
        }
    }
    std::ostringstream os;
    m.PrintIPv4(0xC0A80001, os);
    EXPECT_EQ(os.str(), "192.168.0.1");

    const std::string ipv6Warning =
        "Warning: unable to extract IPv6 address:\nAddresses should be formatted as "
        "'xxxx:xxxx:xxxx:xxxx:xxxx:xxxx:xxxx:xxxx'. \nThe string recieved was '";
    // Rejected: the compressed "::" form, seven or nine groups, and a group beyond 16 bits
    // (10000).
    for (const std::string bad : {"::1", "1:2:3:4:5:6:7", "1:2:3:4:5:6:7:8:9", "1:2:3:4:5:6:7:10000"}) {
        StatusCollector status;
        std::vector<uint16_t> groups;
        EXPECT_FALSE(m.ParseIPv6(bad, groups)) << bad;
        EXPECT_EQ(status.All(), ipv6Warning + bad + "'.\n\n");
    }
    std::vector<uint16_t> groups;
    ASSERT_TRUE(m.ParseIPv6("1:2:3:4:5:6:7:fFfF", groups));
    // Groups are stored last group first, and hex digits are accepted in either case.
    EXPECT_EQ(groups, (std::vector<uint16_t>{0xFFFF, 7, 6, 5, 4, 3, 2, 1}));
    std::ostringstream printed;
    m.PrintIPv6(groups, printed);
    // Printing restores the written order, with each group as four upper-case digits.
    EXPECT_EQ(printed.str(), "0001:0002:0003:0004:0005:0006:0007:FFFF");

    StatusCollector status;
    std::ostringstream none;
    // Seven groups are 14 bytes, short of 16, so nothing is printed and a warning is given.
    m.PrintIPv6(std::vector<uint16_t>(7), none);
    EXPECT_EQ(none.str(), "");
    EXPECT_EQ(status.All(), "Warning: unable to print IPv6 address:\nAddresses should contain 16 bytes.\n"
                            "The buffer recieved contained 14 bytes.\n\n");
}

TEST(MessageHelpersTest, NameTablesNameCodesBelowTheirSizeOnly)
{
    // A code inside a table gets its entry; a code past the end gets its decimal number. The gaps
    // 18, 20 and 21 read "UNSUPPORTED ERROR CODE".
    EXPECT_EQ(QmiNameOr(QmiErrorNames, 0), "None");
    EXPECT_EQ(QmiNameOr(QmiErrorNames, 12), "Incorrect Pin");
    EXPECT_EQ(QmiNameOr(QmiErrorNames, 45), "Invalid Data Format");
    EXPECT_EQ(QmiNameOr(QmiErrorNames, 46), "46");
    for (unsigned int code : {18u, 20u, 21u})
        EXPECT_EQ(QmiNameOr(QmiErrorNames, code), "UNSUPPORTED ERROR CODE");
    EXPECT_EQ(QmiNameOr(QmiRadioIfNames, 5), "UMTS");
    EXPECT_EQ(QmiNameOr(QmiRadioIfNames, 6), "6");
    EXPECT_EQ(QmiNameOr(QmiPinStatusNames, 7), "Pin Changed");
    EXPECT_EQ(QmiNameOr(QmiDataBearerNames, 5), "IEEE 802.11 (WiFi)");
    EXPECT_EQ(QmiNameOr(QmiServiceNames, QMI_SVC_QOS), "QOS");
    EXPECT_EQ(QmiNameOr(QmiServiceNames, QMI_SVC_VOICE), "9");
    EXPECT_STREQ(Qmi3gppName, "3GPP");
}

TEST(MessageHelpersTest, TransactionIdsWrapPast65535To1)
{
    // The counter is shared by the whole process, so the test starts from wherever earlier draws
    // left it.
    uint16_t id = GetNextTransactionId();
    ASSERT_NE(id, 0);
    // The draw limit ends the loop even if 65535 is never reached.
    for (int draws = 0; id != 65535 && draws < 65536; ++draws) {
        const uint16_t next = GetNextTransactionId();
        ASSERT_EQ(next, static_cast<uint16_t>(id + 1));
        id = next;
    }
    // After 65535 the counter wraps to 1, skipping 0.
    EXPECT_EQ(GetNextTransactionId(), 1);
    EXPECT_EQ(GetNextTransactionId(), 2);
}

// The masking table, in each locale: a secret attribute name is one in any letter case,
// whatever the C library's letter case (in Turkish and Azerbaijani 'I' and 'i' are not one
// letter's two cases).
class MessageHelpersInEachLocale : public test::InEachLocale {};
// Runs the parameterised suite once for each locale that test::EachLocale yields, each named by
// test::LocaleTestName.
INSTANTIATE_TEST_SUITE_P(Locales, MessageHelpersInEachLocale, test::EachLocale(), test::LocaleTestName);

// A text no class built: every word after one holding a secret attribute name is masked,
// wherever the braces stand. Words end at white space only: a brace within a word is masked
// with it, and only the body's braces standing alone are kept.
TEST_P(MessageHelpersInEachLocale, SecretValuesAreMaskedInRepeatedTexts)
{
    struct Case {
        std::string text;
        std::string masked;
    };
    for (const Case& c : std::vector<Case>{
             {"QMI_DMS_UIM_VERIFY_PIN_REQ\n{\n  PinId 1\n  PinValue 1234\n}\n",
              "QMI_DMS_UIM_VERIFY_PIN_REQ\n{\n  PinId 1\n  PinValue ********\n}\n"},
             {"X{PukValue 12345678 NewPinValue 1111 OldPinValue 2}",
              "X{PukValue ******** ******** ******** ******** ********"},
             {"X { Password Password AuthPassword pw Username Password }",
              "X { Password ******** ******** ******** ******** ******** }"},
             {"X { Password hun{ter2 Bogus 1 }", "X { Password ******** ******** ******** }"},
             {"X NewPinValue 4321 Password abc", "X NewPinValue ******** ******** ********"},
             {"QMI_WDS_GET_PROFILE_LIST_REQ { PINVALUE 97531 }", "QMI_WDS_GET_PROFILE_LIST_REQ { PINVALUE ******** }"},
             // An empty old PIN left out: the new one still never shows.
             {"X { PinId 1 OldPinValue NewPinValue 4321 }", "X { PinId 1 OldPinValue ******** ******** }"},
             {"X { Password", "X { Password"},
             // A "{" after the body's may be the password itself; a "}" before the "{" is none
             // of the body's.
             {"X { Password { }", "X { Password ******** }"},
             {"X Password } {", "X Password ******** {"},
             {"X Username bob Password=pw { }", "X Username bob ******** { }"},
         }) {
        // "PINVALUE" matches PinValue, so secret names are matched in any letter case, in every
        // locale.
        EXPECT_EQ(MaskSecretValues(c.text), c.masked);
    }
}

// Tables that would make the generic code misbehave are refused when they are built.
TEST(MessageHelpersTest, MalformedTablesAreRefused)
{
    // Gives the tables a member of each kind they bind to: a TLV slot, scalars, a string and
    // lists.
    struct Probe : Message {
        TlvSlot slot;
        uint8_t number = 0;
        uint8_t count = 0;
        std::string text;
        std::vector<uint8_t> list;
        std::vector<int8_t> signedList;
    };
    using F = Fields<Probe>;
    // Each lambda builds one table that is expected to throw. They are: a list inside a TLV, and a
    // count with no list. Then a string named Password, and a masked U8 named PinValue. Then two
    // TLVs sharing one slot member, and a repeated TLV id 1. Then a pack order naming only one of
    // two TLVs, a U8 item over an int8 list, and a list given two items.
    const std::vector<std::function<void()>> tables = {
        [] { MessageDef(1, 1, 0, "A", {F::Tlv(1, "L", &Probe::slot, {F::List(&Probe::list, {Item::U8("I")})})}); },
        [] { MessageDef(1, 1, 0, "A", {F::Tlv(1, "L", &Probe::slot, {F::Count8(&Probe::count, "N")})}); },
        [] { MessageDef(1, 1, 0, "A", {F::Tlv(1, "L", &Probe::slot, {F::String(&Probe::text, "Password")})}); },
        [] { MessageDef(1, 1, 0, "A", {F::Tlv(1, "L", &Probe::slot, {F::U8(&Probe::number, "PinValue").Masked()})}); },
        [] {
            MessageDef(1, 1, 0, "A",
                       {F::Tlv(1, "L", &Probe::slot, {F::U8(&Probe::number, "N")}),
                        F::Tlv(2, "M", &Probe::slot, {F::U8(&Probe::number, "N")})});
        },
        [] {
            MessageDef(1, 1, 2, "A",
                       {F::Tlv(1, "L", &Probe::slot, {}), F::Tlv(1, "M", &Probe::slot, {})});
        },
        [] {
            MessageDef(1, 1, 0, "A", {F::Tlv(1, "L", &Probe::slot, {}), F::Tlv(2, "M", &Probe::slot, {})},
                       {.packOrder = {2}});
        },
        [] { F::List(&Probe::signedList, {Item::U8("I")}); },
        [] {
            F::List(&Probe::list, {Item::U8("I"), Item::U8("J")});
        },
    };
    // The index in the failure message identifies which table did not throw.
    for (std::size_t i = 0; i < tables.size(); ++i)
        EXPECT_THROW(tables[i](), std::logic_error) << i;
}

}  // namespace
