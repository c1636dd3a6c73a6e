// DMS requests: text form to packed bytes and printed form, the texts refused, and PINs
// that never show.

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "qmi/dms/DMSMessages.h"
#include "tests/support/MessageTestSupport.h"

namespace {

// Packed requests begin with the little-endian message id and payload length, with no flag byte or
// transaction id. So 26 00 00 00 is message 0x26 with nothing after it. In the first event report,
// TLV 0x10 holds the one-byte mode and TLV 0x11 the lower then upper limit (32 32 = 50 50), 9
// bytes in all. The mode is written PowerStateReportMode but prints as ReportPowerState, a name
// the text form refuses.
TEST(DmsRequests, PackAndPrintFromTheTextForm)
{
    // Each row gives the text, the packed bytes and the expected print. Numbers are read by
    // prefix: 010 is octal 8, 0x5A is hex, and 257 keeps its low byte, 01. A PIN request packs one
    // TLV 0x01: PinId, then a length byte before each PIN's characters, so VERIFY's payload is 3 +
    // 1 + 1 + 4 = 9. Each PIN or PUK prints as four stars whatever its length, except an empty
    // one, which packs as length 00 and prints NULL.
    ExpectRequests({
        // The main window's start-up requests.
        {"QMI_DMS_GET_POWER_STATE_REQ\n{}", "26 00 00 00", "QMI_DMS_GET_POWER_STATE_REQ\n{}\n\n"},
        {"QMI_DMS_SET_EVENT_REPORT_REQ\n{\n  PowerStateReportMode 1\n  BatteryLvlLowerLimit 50\n"
         "  BatteryLvlUpperLimit 50\n}",
         "01 00 09 00  10 01 00 01  11 02 00 32 32", ""},
        {"QMI_DMS_SET_EVENT_REPORT_REQ\n{\n  PowerStateReportMode 1\n  BatteryLvlLowerLimit 50\n"
         "  BatteryLvlUpperLimit 50\n  ReportPinState 1\n}",
         "01 00 0D 00  10 01 00 01  11 02 00 32 32  12 01 00 01",
         "QMI_DMS_SET_EVENT_REPORT_REQ\n{\n  PowerStateReportingTlv\n    ReportPowerState 1\n"
         "  BatteryLvlReportLimitsTlv\n    BatteryLvlLowerLimit 50\n    BatteryLvlUpperLimit 50\n"
         "  PinStateReportingTlv\n    ReportPinState 1\n}\n\n"},
        {"QMI_DMS_UIM_GET_PIN_STATUS_REQ\n{\n}\n", "2B 00 00 00", "QMI_DMS_UIM_GET_PIN_STATUS_REQ\n{}\n\n"},
        {"QMI_DMS_GET_DEVICE_REV_ID_REQ\n{\n}\n", "23 00 00 00", "QMI_DMS_GET_DEVICE_REV_ID_REQ\n{}\n\n"},
        // Any order packs in the class's order; numbers keep their low byte.
        {"QMI_DMS_SET_EVENT_REPORT_REQ { ReportPinState 257 BatteryLvlLowerLimit 010 BatteryLvlUpperLimit 0x5A "
         "PowerStateReportMode 0x1 }",
         "01 00 0D 00  10 01 00 01  11 02 00 08 5A  12 01 00 01", ""},
        {"QMI_DMS_SET_EVENT_REPORT_REQ {}", "01 00 00 00", "QMI_DMS_SET_EVENT_REPORT_REQ\n{\n}\n\n"},
        {"QMI_DMS_GET_DEVICE_CAP_REQ {}", "20 00 00 00", "QMI_DMS_GET_DEVICE_CAP_REQ\n{}\n\n"},
        {"QMI_DMS_GET_DEVICE_MFR_REQ {}", "21 00 00 00", "QMI_DMS_GET_DEVICE_MFR_REQ\n{}\n\n"},
        {"QMI_DMS_GET_DEVICE_MODEL_ID_REQ {}", "22 00 00 00", "QMI_DMS_GET_DEVICE_MODEL_ID_REQ\n{}\n\n"},
        {"QMI_DMS_GET_MSISDN_REQ {}", "24 00 00 00", "QMI_DMS_GET_MSISDN_REQ\n{}\n\n"},
        {"QMI_DMS_GET_DEVICE_SERIAL_NUMBERS_REQ {}", "25 00 00 00", "QMI_DMS_GET_DEVICE_SERIAL_NUMBERS_REQ\n{}\n\n"},

        // The PIN operations: a 4-character PIN packs 16 bytes in all, and so on.
        {"QMI_DMS_UIM_VERIFY_PIN_REQ\n{\n  PinId 1\n  PinValue 1234\n}", "28 00 09 00  01 06 00 01 04 31 32 33 34",
         "QMI_DMS_UIM_VERIFY_PIN_REQ\n{\n  PinValueTlv\n    PinId 1\n    PinValue ****\n}\n\n"},
        {"QMI_DMS_UIM_SET_PIN_PROTECTION_REQ { PinId 2 ProtectionSetting 0 PinValue 5678 }",
         "27 00 0A 00  01 07 00 02 00 04 35 36 37 38",
         "QMI_DMS_UIM_SET_PIN_PROTECTION_REQ\n{\n  PinProtectionInfoTlv\n    PinId 2\n    ProtectionSetting 0\n"
         "    PinValue ****\n}\n\n"},
        {"QMI_DMS_UIM_UNBLOCK_PIN_REQ { PinId 1 PukValue 12345678 NewPinValue 4321 }",
         "29 00 12 00  01 0F 00 01 08 31 32 33 34 35 36 37 38 04 34 33 32 31",
         "QMI_DMS_UIM_UNBLOCK_PIN_REQ\n{\n  PinUnblockInfoTlv\n    PinId 1\n    PukValue ****\n"
         "    NewPinValue ****\n}\n\n"},
        {"QMI_DMS_UIM_CHANGE_PIN_REQ { PinId 1 OldPinValue 1234 NewPinValue 4321 }",
         "2A 00 0E 00  01 0B 00 01 04 31 32 33 34 04 34 33 32 31", ""},
        // "NULL" is an empty PIN, and prints so; a PIN id keeps its low byte.
        {"QMI_DMS_UIM_CHANGE_PIN_REQ { PinId 0x102 OldPinValue 1234 NewPinValue NULL }",
         "2A 00 0A 00  01 07 00 02 04 31 32 33 34 00",
         "QMI_DMS_UIM_CHANGE_PIN_REQ\n{\n  PinChangeInfoTlv\n    PinId 2\n    OldPinValue ****\n"
         "    NewPinValue NULL\n}\n\n"},
    });
}

// Each row pairs a refused text with the whole warning it raises. BatteryLvlUpperLimit must come
// straight after BatteryLvlLowerLimit. The warning's second line names the attribute before a
// misplaced one ('' when it comes first), or the word found in its place, or the end of the text.
// PIN requests take PinId and then the rest in fixed order. A word that could be a PIN shows as
// eight stars, as does the non-number given for ProtectionSetting.
TEST(DmsRequests, RefusedTextsAndTheirWarnings)
{
    // Every refusal warning starts with this line, then gives the reason and ends with a blank
    // line.
    const std::string build = "Warning: unable to build message:\n";
    ExpectRefused({
        {"QMI_DMS_SET_EVENT_REPORT_REQ { BatteryLvlUpperLimit 50 }",
         build + "Expected attribute 'BatteryLvlUpperLimit' to follow attribute 'BatteryLvlLowerLimit'.\n"
                 "Previous attribute was ''.\n\n"},
        {"QMI_DMS_SET_EVENT_REPORT_REQ { PowerStateReportMode 1 BatteryLvlUpperLimit 50 BatteryLvlLowerLimit 50 }",
         build + "Expected attribute 'BatteryLvlUpperLimit' to follow attribute 'BatteryLvlLowerLimit'.\n"
                 "Previous attribute was 'PowerStateReportMode'.\n\n"},
        {"QMI_DMS_SET_EVENT_REPORT_REQ { BatteryLvlLowerLimit 50 ReportPinState 1 }",
         build + "Expected attribute 'BatteryLvlUpperLimit' to follow attribute 'BatteryLvlLowerLimit'.\n"
                 "Attribute found was 'ReportPinState'.\n\n"},
        {"QMI_DMS_SET_EVENT_REPORT_REQ { BatteryLvlLowerLimit 50 }",
         build + "Expected attribute 'BatteryLvlUpperLimit' to follow attribute 'BatteryLvlLowerLimit'.\n"
                 "Reached end of message string.\n\n"},
        {"QMI_DMS_SET_EVENT_REPORT_REQ { ReportPowerState 1 }", build + "Unknown attribute 'ReportPowerState' found.\n\n"},
        {"QMI_DMS_SET_EVENT_REPORT_REQ { ReportPinState yes }",
         build + "The value of attribute 'ReportPinState', 'yes', is not a number.\n\n"},
        {"QMI_DMS_GET_DEVICE_REV_ID_REQ { Revision 1 }", build + "Unknown attribute 'Revision' found.\n\n"},
        {"QMI_DMS_UIM_GET_PIN_STATUS_REQ { Pin1 }",
         build + "The message string attribute, Pin1, has no associated value.\n\n"},
        // The PIN operations: PinId first, every attribute in its order, none left out.
        {"QMI_DMS_UIM_VERIFY_PIN_REQ {}", build + "Expected attribute 'PinId'.\n\n"},
        {"QMI_DMS_UIM_VERIFY_PIN_REQ { PinId 1 }",
         build + "Expected attribute 'PinValue' to follow attribute 'PinId'.\nReached end of message string.\n\n"},
        {"QMI_DMS_UIM_SET_PIN_PROTECTION_REQ { PinId 1 PinValue 1234 }",
         build + "Expected attribute 'ProtectionSetting' to follow attribute 'PinId'.\n"
                 "Attribute found was 'PinValue'.\n\n"},
        {"QMI_DMS_UIM_SET_PIN_PROTECTION_REQ { PinId 1 ProtectionSetting on PinValue 1234 }",
         build + "The value of attribute 'ProtectionSetting', '********', is not a number.\n\n"},
        {"QMI_DMS_UIM_UNBLOCK_PIN_REQ { PinId 1 PukValue 12345678 }",
         build + "Expected attribute 'NewPinValue' to follow attribute 'PukValue'.\nReached end of message string.\n\n"},
        // Where a PIN is expected, the word found may be one: it is masked.
        {"QMI_DMS_UIM_CHANGE_PIN_REQ { PinId 1 NewPinValue 4321 OldPinValue 1234 }",
         build + "Expected attribute 'OldPinValue' to follow attribute 'PinId'.\nAttribute found was '********'.\n\n"},
        {"QMI_DMS_UIM_VERIFY_PIN_REQ { PinId 1 PinValue " + std::string(256, '7') + " }",
         build + "The value of attribute 'PinValue' is 256 characters long; its length field holds at most 255.\n\n"},
    });
}

TEST(DmsRequests, PinsNeverShowInPrintsDumpsOrWarnings)
{
    // 97531 fills every PIN position, and the eight-character PUK begins with it too.
    const std::vector<std::string> texts = {
        "QMI_DMS_UIM_VERIFY_PIN_REQ { PinId 1 PinValue 97531 }",
        "QMI_DMS_UIM_SET_PIN_PROTECTION_REQ { PinId 1 ProtectionSetting 1 PinValue 97531 }",
        "QMI_DMS_UIM_UNBLOCK_PIN_REQ { PinId 1 PukValue 97531975 NewPinValue 97531 }",
        "QMI_DMS_UIM_CHANGE_PIN_REQ { PinId 2 OldPinValue 97531 NewPinValue 97531 }",
    };
    for (const std::string& text : texts) {
        // Names the text in any failure reported from this pass.
        SCOPED_TRACE(text);
        TRCPointer<Message> request = Build(text);
        // A null build ends the whole test here, before Get() would be used.
        ASSERT_FALSE(request.IsNull());
        std::ostringstream dump;
        request.Get()->PrintBuffer(dump);
        // The dump must show masked bytes, so the searches below can't pass merely because the PIN
        // field never reached the dump.
        EXPECT_NE(dump.str().find("** **"), std::string::npos) << dump.str();
        // The print and the dump are joined so that each search covers both.
        const std::string shown = Printed(*request.Get()) + dump.str();
        EXPECT_EQ(shown.find("97531"), std::string::npos) << shown;
        // This is the digits' characters in the dump's space-separated hex form.
        EXPECT_EQ(shown.find("39 37 35 33 31"), std::string::npos) << shown;
    }

    // Refused texts, repeated in the factory's warnings.
    for (const char* text : {
             "QMI_DMS_UIM_VERIFY_PIN_REQ { PinId x PinValue 97531 }",
             "QMI_DMS_UIM_CHANGE_PIN_REQ { PinId 1 OldPinValue NewPinValue 97531 }",
             "QMI_DMS_UIM_UNBLOCK_PIN_REQ { PinId 1 PukValue NewPinValue 97531 }",
             "QMI_DMS_UIM_CHANGE_PIN_REQ { PinId 1 OldPinValue 97531 NewPinValue 97531 Extra }",
         }) {
        SCOPED_TRACE(text);
        // The warnings raised while Build runs are read back from status.texts.
        StatusCapture status;
        // Each text is malformed, so Build must return null.
        EXPECT_TRUE(Build(text).IsNull());
        // At least one warning must exist, or the loop below would check nothing.
        ASSERT_FALSE(status.texts.empty());
        for (const std::string& warning : status.texts)
            EXPECT_EQ(warning.find("97531"), std::string::npos) << warning;
    }
}

}  // namespace
