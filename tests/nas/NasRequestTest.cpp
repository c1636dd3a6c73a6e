// NAS requests: text form to packed bytes and printed form, and the texts refused.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "qmi/nas/NASMessages.h"
#include "tests/support/MessageTestSupport.h"

namespace {

// Each case gives the request text, the packed bytes expected (the message id and the body length,
// two bytes each and low byte first, then the TLVs) and the printed form expected. The text is
// accepted on one line or several, with or without a trailing newline. Requests with no TLVs print
// "{}". Requests whose optional TLVs are left out print "{" and "}" on separate lines. Some TLV
// names print with a trailing space and some without, and the expected strings keep each as
// printed.
TEST(NasRequests, PackAndPrintFromTheTextForm)
{
    // Values keep their low bits when packed. A threshold of -106 packs as 256 - 106 = 0x96.
    // ReportSigStrength 0x100 keeps its low byte 00, and 200 packs as C8. 70000 is 0x11170, whose
    // low 16 bits 0x1170 go out as 70 11. 0x106 is 262, and 65540 is 0x10004, which packs as 04
    // 00. The threshold TLV's 7 bytes are the report byte, the count byte 05 and five thresholds.
    // The list TLVs are the 2-byte count plus 4 bytes per forbidden entry or 6 per preferred
    // entry.
    ExpectRequests({
        // The main window's requests.
        {"QMI_NAS_GET_SERVING_SYSTEM_REQ\n{}", "24 00 00 00", "QMI_NAS_GET_SERVING_SYSTEM_REQ\n{}\n\n"},
        {"QMI_NAS_GET_SIGNAL_STRENGTH_REQ\n{}\n", "20 00 00 00", "QMI_NAS_GET_SIGNAL_STRENGTH_REQ\n{}\n\n"},
        {"QMI_NAS_SET_EVENT_REPORT_REQ\n{\n  ReportSigStrength 1\n  SignalStrengthThreshold -106\n"
         "  SignalStrengthThreshold -100\n  SignalStrengthThreshold -93\n  SignalStrengthThreshold -86\n"
         "  SignalStrengthThreshold -80\n}",
         "02 00 0A 00  10 07 00 01 05 96 9C A3 AA B0",
         "QMI_NAS_SET_EVENT_REPORT_REQ\n{\n  SignalStrengthIndicatorTlv\n    ReportSignalStrength 1\n"
         "    SignalStrengthThreshold -106\n    SignalStrengthThreshold -100\n    SignalStrengthThreshold -93\n"
         "    SignalStrengthThreshold -86\n    SignalStrengthThreshold -80\n}\n\n"},
        {"QMI_NAS_INITIATE_ATTACH_REQ\n{\n  PsAttachAction 2\n}\n", "23 00 04 00  10 01 00 02",
         "QMI_NAS_INITIATE_ATTACH_REQ\n{\n  PsAttachActionTlv\n    PsAttachAction 2\n}\n\n"},

        {"QMI_NAS_SET_EVENT_REPORT_REQ {}", "02 00 00 00", "QMI_NAS_SET_EVENT_REPORT_REQ\n{\n}\n\n"},
        {"QMI_NAS_SET_EVENT_REPORT_REQ { ReportSigStrength 0x100 SignalStrengthThreshold 200 }",
         "02 00 06 00  10 03 00 00 01 C8", ""},
        {"QMI_NAS_INITIATE_ATTACH_REQ {}", "23 00 00 00", "QMI_NAS_INITIATE_ATTACH_REQ\n{\n}\n\n"},
        {"QMI_NAS_ABORT_REQ { TxId 0x2A51 }", "01 00 05 00  01 02 00 51 2A",
         "QMI_NAS_ABORT_REQ\n{\n  TxIdTlv\n    TxId 10833\n}\n\n"},
        {"QMI_NAS_INITIATE_NETWORK_REGISTER_REQ { RegisterAction 1 }", "22 00 04 00  01 01 00 01",
         "QMI_NAS_INITIATE_NETWORK_REGISTER_REQ\n{\n  RegisterActionTlv\n    RegisterAction 1\n}\n\n"},
        // A code keeps its low 16 bits: 70000 is 4464.
        {"QMI_NAS_INITIATE_NETWORK_REGISTER_REQ { RegisterAction 2 MobileCountryCode 70000 MobileNetworkCode 1 "
         "RadioAccessTech 5 }",
         "22 00 0C 00  01 01 00 02  10 05 00 70 11 01 00 05",
         "QMI_NAS_INITIATE_NETWORK_REGISTER_REQ\n{\n  RegisterActionTlv\n    RegisterAction 2\n"
         "  ManualNetworkRegisterInfoTlv\n    MobileCountryCode 4464\n    MobileNetworkCode 1\n"
         "    RadioAccessTech 5\n}\n\n"},
        {"QMI_NAS_SET_SYSTEM_SELECTION_PREFERENCE_REQ { EmergencyMode 1 }", "33 00 04 00  10 01 00 01",
         "QMI_NAS_SET_SYSTEM_SELECTION_PREFERENCE_REQ\n{\n  EmergencyModeTlv \n    EmergencyMode 1\n}\n\n"},
        {"QMI_NAS_SET_SYSTEM_SELECTION_PREFERENCE_REQ {}", "33 00 00 00", ""},

        {"QMI_NAS_GET_PREFERRED_NETWORKS_REQ {}", "26 00 00 00", "QMI_NAS_GET_PREFERRED_NETWORKS_REQ\n{}\n\n"},
        {"QMI_NAS_GET_FORBIDDEN_NETWORKS_REQ {}", "28 00 00 00", "QMI_NAS_GET_FORBIDDEN_NETWORKS_REQ\n{}\n\n"},
        {"QMI_NAS_GET_HOME_NETWORK_REQ {}", "25 00 00 00", "QMI_NAS_GET_HOME_NETWORK_REQ\n{}\n\n"},
        {"QMI_NAS_PERFORM_NETWORK_SCAN_REQ {}", "21 00 00 00", "QMI_NAS_PERFORM_NETWORK_SCAN_REQ\n{}\n\n"},
        {"QMI_NAS_SET_FORBIDDEN_NETWORKS_REQ { NumForbiddenNetworks 1 MobileCountryCode 262 MobileNetworkCode 1 }",
         "29 00 09 00  10 06 00 01 00 06 01 01 00",
         "QMI_NAS_SET_FORBIDDEN_NETWORKS_REQ\n{\n  ForbiddenNetworks3gppTlv \n    NumForbiddenNetworks 1\n"
         "    MobileCountryCode 262\n    MobileNetworkCode 1\n}\n\n"},
        {"QMI_NAS_SET_PREFERRED_NETWORKS_REQ { NumPreferredNetworks 1 MobileCountryCode 262 MobileNetworkCode 1 "
         "RadioAccessTech 3 }",
         "27 00 0B 00  10 08 00 01 00 06 01 01 00 03 00",
         "QMI_NAS_SET_PREFERRED_NETWORKS_REQ\n{\n  PreferredNetworks3gppTlv \n    NumPreferredNetworks 1\n"
         "    MobileCountryCode 262\n    MobileNetworkCode 1\n    RadioAccessTech 3\n}\n\n"},
        {"QMI_NAS_SET_PREFERRED_NETWORKS_REQ { NumPreferredNetworks 2 MobileCountryCode 262 MobileNetworkCode 1 "
         "RadioAccessTech 3 MobileCountryCode 0x106 MobileNetworkCode 2 RadioAccessTech 65540 }",
         "27 00 11 00  10 0E 00 02 00 06 01 01 00 03 00 06 01 02 00 04 00", ""},
        {"QMI_NAS_SET_PREFERRED_NETWORKS_REQ {}", "27 00 00 00", "QMI_NAS_SET_PREFERRED_NETWORKS_REQ\n{\n}\n\n"},
        {"QMI_NAS_SET_FORBIDDEN_NETWORKS_REQ { NumForbiddenNetworks 0 }", "29 00 05 00  10 02 00 00 00",
         "QMI_NAS_SET_FORBIDDEN_NETWORKS_REQ\n{\n  ForbiddenNetworks3gppTlv \n    NumForbiddenNetworks 0\n}\n\n"},
    });
}

TEST(NasRequests, AbortAnswersTheTransactionItCancels)
{
    // Build parses the text form. The TRCPointer is null when the text is refused.
    TRCPointer<Message> abort = Build("QMI_NAS_ABORT_REQ { TxId 0x2A51 }");
    ASSERT_FALSE(abort.IsNull());
    // On the built abort, GetTransactionId answers the TxId attribute's value.
    EXPECT_EQ(abort.Get()->GetTransactionId(), 0x2A51);
    const sim::Bytes bytes = PackedBytes(*abort.Get());
    // The nine request bytes this text packs to in the table above, plus three leading bytes.
    ASSERT_EQ(bytes.size(), 12u);
    // The qualified call asks the Message base, not the abort, for the id. The packed bytes 1 and
    // 2, low byte first, must hold that value.
    EXPECT_EQ(bytes[1] | bytes[2] << 8, abort.Get()->Message::GetTransactionId());
}

TEST(NasRequests, RefusedTextsAndTheirWarnings)
{
    // Refusals while parsing attributes are reported with the build prefix. Those found once a
    // message exists, such as count limits and a count that does not match its entries, are
    // reported with the pack prefix. Each warning ends with a blank line.
    const std::string build = "Warning: unable to build message:\n";
    const std::string pack = "Warning: unable to pack message:\n";
    // 256 thresholds is one more than the one-byte count 'NumThresholds' can hold. Building
    // succeeds, and packing refuses.
    std::string manyThresholds = "QMI_NAS_SET_EVENT_REPORT_REQ { ReportSigStrength 1";
    for (int i = 0; i < 256; ++i)
        manyThresholds += " SignalStrengthThreshold -90";
    // An order rule names the expected attribute and the one it must follow, then what was there
    // instead. That is "Attribute found was" for a wrong attribute in that place, "Previous
    // attribute was" for the attribute before a misplaced one ('' at the start), or "Reached end
    // of message string". Repeats, unknown attributes and values that are not numbers are refused
    // during building.
    ExpectRefused({
        {"QMI_NAS_GET_SERVING_SYSTEM_REQ { RegistrationState 1 }",
         build + "Unknown attribute 'RegistrationState' found.\n\n"},
        // At least one threshold after ReportSigStrength, and none before it.
        {"QMI_NAS_SET_EVENT_REPORT_REQ { ReportSigStrength 1 }",
         build + "Expected attribute 'SignalStrengthThreshold' to follow attribute 'ReportSigStrength'.\n"
                 "Reached end of message string.\n\n"},
        {"QMI_NAS_SET_EVENT_REPORT_REQ { ReportSigStrength 1 ReportSigStrength 1 }",
         build + "Expected attribute 'SignalStrengthThreshold' to follow attribute 'ReportSigStrength'.\n"
                 "Attribute found was 'ReportSigStrength'.\n\n"},
        {"QMI_NAS_SET_EVENT_REPORT_REQ { SignalStrengthThreshold -90 }",
         build + "Expected attribute 'SignalStrengthThreshold' to follow attribute 'ReportSigStrength'.\n"
                 "Previous attribute was ''.\n\n"},
        {"QMI_NAS_SET_EVENT_REPORT_REQ { ReportSigStrength 1 SignalStrengthThreshold -90 ReportSigStrength 1 "
         "SignalStrengthThreshold -80 }",
         build + "Attribute 'ReportSigStrength' found more than once.\n\n"},
        {"QMI_NAS_SET_EVENT_REPORT_REQ { ReportSigStrength 1 SignalStrengthThreshold low }",
         build + "The value of attribute 'SignalStrengthThreshold', 'low', is not a number.\n\n"},
        {manyThresholds + " }",
         pack + "Tlv 'SignalStrengthIndicatorTlv' holds 256 entries; its count 'NumThresholds' holds at most 255.\n\n"},
        {"QMI_NAS_ABORT_REQ {}", build + "Expected attribute 'TxId'.\n\n"},
        // Registration: RegisterAction first; the manual network's three fields together
        // and in order, MobileCountryCode first.
        {"QMI_NAS_INITIATE_NETWORK_REGISTER_REQ { MobileCountryCode 262 }",
         build + "Expected attribute 'RegisterAction'.\nAttribute found was 'MobileCountryCode'.\n\n"},
        {"QMI_NAS_INITIATE_NETWORK_REGISTER_REQ { RegisterAction 1 MobileNetworkCode 1 }",
         build + "Expected attribute 'MobileNetworkCode' to follow attribute 'MobileCountryCode'.\n"
                 "Previous attribute was 'RegisterAction'.\n\n"},
        {"QMI_NAS_INITIATE_NETWORK_REGISTER_REQ { RegisterAction 1 RadioAccessTech 5 }",
         build + "Expected attribute 'RadioAccessTech' to follow attribute 'MobileNetworkCode'.\n"
                 "Previous attribute was 'RegisterAction'.\n\n"},
        {"QMI_NAS_INITIATE_NETWORK_REGISTER_REQ { RegisterAction 1 MobileCountryCode 262 }",
         build + "Expected attribute 'MobileNetworkCode' to follow attribute 'MobileCountryCode'.\n"
                 "Reached end of message string.\n\n"},
        {"QMI_NAS_INITIATE_NETWORK_REGISTER_REQ { RegisterAction 1 MobileCountryCode 262 MobileNetworkCode 1 }",
         build + "Expected attribute 'RadioAccessTech' to follow attribute 'MobileNetworkCode'.\n"
                 "Reached end of message string.\n\n"},
        // Lists: the count first, each entry whole, the count equal to the entries given.
        {"QMI_NAS_SET_PREFERRED_NETWORKS_REQ { MobileCountryCode 262 MobileNetworkCode 1 RadioAccessTech 3 }",
         build + "Expected attribute 'MobileCountryCode' to follow attribute 'NumPreferredNetworks'.\n"
                 "Previous attribute was ''.\n\n"},
        {"QMI_NAS_SET_PREFERRED_NETWORKS_REQ { NumPreferredNetworks 1 MobileCountryCode 262 RadioAccessTech 3 }",
         build + "Expected attribute 'MobileNetworkCode' to follow attribute 'MobileCountryCode'.\n"
                 "Attribute found was 'RadioAccessTech'.\n\n"},
        {"QMI_NAS_SET_PREFERRED_NETWORKS_REQ { NumPreferredNetworks 1 MobileNetworkCode 1 }",
         build + "Expected attribute 'MobileNetworkCode' to follow attribute 'MobileCountryCode'.\n"
                 "Previous attribute was 'NumPreferredNetworks'.\n\n"},
        {"QMI_NAS_SET_FORBIDDEN_NETWORKS_REQ { NumForbiddenNetworks 2 MobileCountryCode 262 MobileNetworkCode 1 }",
         pack + "Count 'NumForbiddenNetworks' is 2 but 1 entries were given.\n\n"},
        {"QMI_NAS_SET_FORBIDDEN_NETWORKS_REQ { NumForbiddenNetworks 1 MobileCountryCode 262 MobileNetworkCode 1 "
         "NumForbiddenNetworks 1 }",
         build + "Attribute 'NumForbiddenNetworks' found more than once.\n\n"},
        {"QMI_NAS_SET_FORBIDDEN_NETWORKS_REQ { NumForbiddenNetworks 1 MobileCountryCode 262 MobileNetworkCode 1 "
         "RadioAccessTech 3 }",
         build + "Unknown attribute 'RadioAccessTech' found.\n\n"},
    });
}

}  // namespace
