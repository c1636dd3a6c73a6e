// VOICE requests: text form to packed bytes and printed form, and the texts refused.

#include <string>

#include <gtest/gtest.h>

#include "qmi/voice/VOICEMessages.h"
#include "tests/support/MessageTestSupport.h"

namespace {

// Each case gives the text, its packed bytes and its printed form; the bytes open with a two-byte
// message id and a two-byte length, as in 21 00 04 00 for end call with one four-byte TLV.
TEST(VoiceRequests, PackAndPrintFromTheTextForm)
{
    // CallType 0x101 packs as 01 and prints 1, as only the low byte is kept; +4930123 is 8
    // characters, so its TLV is 3 + 8 and the length 0x0B = 11.
    ExpectRequests({
        {"QMI_VOICE_END_CALL_REQ { CallId 3 }", "21 00 04 00  01 01 00 03",
         "QMI_VOICE_END_CALL_REQ\n{\n\n  CallIdTlv\n    CallId 3\n}\n\n"},
        {"QMI_VOICE_END_CALL_REQ {}", "21 00 00 00", "QMI_VOICE_END_CALL_REQ\n{\n\n}\n\n"},
        // "NULL" is an empty number; the attributes' order does not change the bytes.
        {"QMI_VOICE_DIAL_CALL_REQ { CallNumber NULL CallType 0 }", "20 00 07 00  01 00 00  10 01 00 00",
         "QMI_VOICE_DIAL_CALL_REQ\n{\n\n  CallNumberTlv\n    CallNumber \n  CallTypeTlv\n    CallType 0\n}\n\n"},
        {"QMI_VOICE_DIAL_CALL_REQ { CallType 0 CallNumber NULL }", "20 00 07 00  01 00 00  10 01 00 00", ""},
        {"QMI_VOICE_DIAL_CALL_REQ { CallType 0x101 }", "20 00 04 00  10 01 00 01",
         "QMI_VOICE_DIAL_CALL_REQ\n{\n\n  CallTypeTlv\n    CallType 1\n}\n\n"},
        {"QMI_VOICE_DIAL_CALL_REQ\n{\n  CallNumber +4930123\n}", "20 00 0B 00  01 08 00 2B 34 39 33 30 31 32 33",
         "QMI_VOICE_DIAL_CALL_REQ\n{\n\n  CallNumberTlv\n    CallNumber +4930123\n}\n\n"},
        {"QMI_VOICE_ANSWER_CALL_REQ { CallId 1 }", "22 00 04 00  01 01 00 01",
         "QMI_VOICE_ANSWER_CALL_REQ\n{\n\n  CallIdTlv\n    CallId 1\n}\n\n"},
        {"QMI_VOICE_GET_CALL_INFO_REQ { CallId 2 }", "24 00 04 00  01 01 00 02",
         "QMI_VOICE_GET_CALL_INFO_REQ\n{\n\n  CallIdTlv\n    CallId 2\n}\n\n"},
    });
}

TEST(VoiceRequests, RefusedTextsAndTheirWarnings)
{
    const std::string build = "Warning: unable to build message:\n";
    // Each text builds no message and yields exactly this warning: a value that is not a number, a
    // repeated attribute, an attribute the class lacks, or a name with nothing after it.
    ExpectRefused({
        {"QMI_VOICE_DIAL_CALL_REQ { CallType voice }",
         build + "The value of attribute 'CallType', 'voice', is not a number.\n\n"},
        {"QMI_VOICE_DIAL_CALL_REQ { CallNumber 1 CallNumber 2 }", build + "Attribute 'CallNumber' found more than once.\n\n"},
        {"QMI_VOICE_END_CALL_REQ { CallId 1 CallId 2 }", build + "Attribute 'CallId' found more than once.\n\n"},
        {"QMI_VOICE_ANSWER_CALL_REQ { CallNumber 1 }", build + "Unknown attribute 'CallNumber' found.\n\n"},
        {"QMI_VOICE_GET_CALL_INFO_REQ { CallId }",
         build + "The message string attribute, CallId, has no associated value.\n\n"},
    });
}

}  // namespace
