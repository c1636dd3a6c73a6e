// VOICE responses and indications: received bytes to accessor values and printed form.

#include <string>

#include <gtest/gtest.h>

#include "qmi/voice/VOICEMessages.h"
#include "tests/support/MessageTestSupport.h"

namespace {

// Printed result TLV for a result and an error code of 0, shared by the successful cases.
const std::string RESULT_OK = "  ResultCodeTlv\n    ResultCode 0\n    ErrorCode 0\n";

TEST(VoiceReceived, CallControlResponses)
{
    // Each case gives a label, the received bytes, checks on the decoded class, the exact printed
    // form and the TLV problems expected; TLVs are one type byte, a two-byte little-endian length
    // and the value.
    ExpectReceived(QMI_SVC_VOICE, {
        {"dial: the call id as TLV 0x10, a 20-character alpha identifier",
         "02 01 00 20 00 24 00  02 04 00 00 00 00 00  10 01 00 05 "
         "11 16 00 01 14 41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50 51 52 53 54",
         Check<VOICEDialCallRsp>([](const VOICEDialCallRsp& m) {
             // The header's length 0x24 = 36 is the result TLV at 3 + 4, TLV 0x10 at 3 + 1 and TLV
             // 0x11 at 3 + 22, where 22 = 0x16 is the coding byte, the count 0x14 = 20 and twenty
             // letters.
             EXPECT_TRUE(m.IsCallIdPresent());
             EXPECT_EQ(m.GetCallId(), 5);
             EXPECT_TRUE(m.IsAlphaIdPresent());
         }),
         "QMI_VOICE_DIAL_CALL_RESP\n{\n" + RESULT_OK +
             "  CallIdTlv\n    CallId 5\n  AlphaIdTlv\n    AlphaDcs 1\n    AlphaLen 20\n"
             "    AlphaText ABCDEFGHIJKLMNOPQRST\n}\n\n",
         {}},
        {"dial: failed, no call", "02 01 00 20 00 07 00  02 04 00 01 00 0E 00",
         Check<VOICEDialCallRsp>([](const VOICEDialCallRsp& m) {
             // The result TLV carries 1 and 0x000E, so the error code reads 14.
             EXPECT_EQ(m.GetErrorCode(), 14);
             EXPECT_FALSE(m.IsCallIdPresent());
             // An absent call id reads 0xFF, not 0.
             EXPECT_EQ(m.GetCallId(), 0xFF);
             EXPECT_FALSE(m.IsAlphaIdPresent());
         }),
         "QMI_VOICE_DIAL_CALL_RESP\n{\n  ResultCodeTlv\n    ResultCode 1\n    ErrorCode 14\n}\n\n", {}},
        {"end: the call id as TLV 0x10", "02 02 00 21 00 0B 00  02 04 00 00 00 00 00  10 01 00 03",
         Check<VOICEEndCallRsp>([](const VOICEEndCallRsp& m) { EXPECT_TRUE(m.IsCallIdPresent()); }),
         "QMI_VOICE_END_CALL_RESP\n{\n" + RESULT_OK + "  CallIdTlv\n    CallId 3\n}\n\n", {}},
        {"answer: the call id as TLV 0x20", "02 03 00 22 00 0B 00  02 04 00 00 00 00 00  20 01 00 04",
         Check<VOICEAnswerCallRsp>([](const VOICEAnswerCallRsp& m) { EXPECT_EQ(m.GetCallId(), 4); }),
         "QMI_VOICE_ANSWER_CALL_RESP\n{\n" + RESULT_OK + "  CallIdTlv\n    CallId 4\n}\n\n", {}},
        {"answer: TLV 0x10 is not its call id", "02 03 00 22 00 04 00  10 01 00 04",
         Check<VOICEAnswerCallRsp>([](const VOICEAnswerCallRsp& m) {
             // The answer response keeps its id in TLV 0x20, so TLV 0x10 is reported unknown, the
             // id stays absent and the printed body is empty.
             EXPECT_FALSE(m.IsCallIdPresent());
             EXPECT_EQ(m.GetCallId(), 0xFF);
         }),
         "QMI_VOICE_ANSWER_CALL_RESP\n{\n}\n\n", {UnknownTlv("0x10")}},
        {"call information: every TLV",
         "02 04 00 24 00 25 00  02 04 00 00 00 00 00  01 05 00 01 02 00 01 00  10 06 00 04 31 32 33 34 01 "
         "11 02 00 03 00  12 01 00 01  13 01 00 05",
         Check<VOICEGetCallInfoRsp>([](const VOICEGetCallInfoRsp& m) {
             // Length 0x25 = 37 is 7 for the result TLV plus 8, 9, 5, 4 and 4 for TLVs 0x01 and
             // 0x10 to 0x13; TLV 0x01's bytes 01 02 00 01 00 give id, state, type, direction and
             // mode in that order.
             EXPECT_TRUE(m.IsCallInformationPresent());
             EXPECT_EQ(m.GetCallId(), 1);
             EXPECT_EQ(m.GetCallState(), 2);
             EXPECT_EQ(m.GetCallType(), 0);
             EXPECT_EQ(m.GetDirection(), 1);
             EXPECT_EQ(m.GetMode(), 0);
             EXPECT_TRUE(m.IsNumberPresent());
             // The two-byte service option 03 00 is little-endian, so it reads 3.
             EXPECT_EQ(m.GetServiceOption(), 3);
             EXPECT_EQ(m.GetVoicePrivacy(), 1);
             EXPECT_EQ(m.GetOtaspStatus(), 5);
         }),
         "QMI_VOICE_GET_CALL_INFO_RESP\n{\n" + RESULT_OK +
             "  CallInformationTlv\n    CallId 1\n    CallState 2\n    CallType 0\n    Direction 1\n    Mode 0\n"
             " NumberTlv\n    NumberLen 4\n    Number 1234\n    PI 1\n"
             " ServiceOptionTlv\n    ServiceOptionLen 2\n    ServiceOption 3\n"
             " VoicePrivacyTlv\n    VoicePrivacyLen 1\n    VoicePrivacy 1\n"
             " OtaspStatusTlv\n    OtaspStatusLen 1\n    OtaspStatus 5\n}\n\n",
         {}},
        // A TLV longer than its field prints the length it came with.
        {"call information: an empty number, a longer service option", "02 04 00 24 00 0B 00  10 02 00 00 07  11 03 00 21 00 FF",
         Check<VOICEGetCallInfoRsp>([](const VOICEGetCallInfoRsp& m) {
             // No result TLV here: length 0x0B = 11 is TLV 0x10 at 3 + 2, a number length of 0 and
             // PI 7, and TLV 0x11 at 3 + 3.
             EXPECT_FALSE(m.IsCallInformationPresent());
             EXPECT_EQ(m.GetCallId(), 0xFF);
             // The value is the first two bytes 21 00, so 0x21 = 33; the third byte FF does not
             // enter it.
             EXPECT_EQ(m.GetServiceOption(), 33);
             EXPECT_FALSE(m.IsVoicePrivacyPresent());
             // Absent one-byte fields read 0xFF, as the absent call id does.
             EXPECT_EQ(m.GetVoicePrivacy(), 0xFF);
             EXPECT_FALSE(m.IsOtaspStatusPresent());
         }),
         "QMI_VOICE_GET_CALL_INFO_RESP\n{\n NumberTlv\n    NumberLen 0\n    Number \n    PI 7\n"
         " ServiceOptionTlv\n    ServiceOptionLen 3\n    ServiceOption 33\n}\n\n",
         {}},
    });
}

TEST(VoiceReceived, CallIndications)
{
    // Indications go through the same received path as the responses above.
    ExpectReceived(QMI_SVC_VOICE, {
        {"call status: the status alone", "04 00 00 23 00 05 00  01 02 00 01 02",
         Check<VOICECallStatusInd>([](const VOICECallStatusInd& m) {
             // TLV 0x01 alone, id 1 and event 2; every optional TLV stays absent.
             EXPECT_TRUE(m.IsCallStatusPresent());
             EXPECT_FALSE(m.IsCallEndReasonPresent());
             EXPECT_FALSE(m.IsCallTypePresent());
             EXPECT_FALSE(m.IsRetryOrderInformationPresent());
         }),
         "QMI_VOICE_CALL_STATUS_IND\n{\n  CallStatusTlv\n    CallId 1\n    CallEvent 2\n}\n\n", {}},
        {"call status: every TLV", "04 00 00 23 00 17 00  01 02 00 01 03  10 02 00 10 00  11 01 00 01 "
                                   "12 06 00 01 21 00 00 E8 03",
         Check<VOICECallStatusInd>([](const VOICECallStatusInd& m) {
             // Length 0x17 = 23 is 5 + 5 + 4 + 9; the retry TLV's six bytes split as type 1,
             // service option 0x0021 = 33, infinite flag 0 and delay 0x03E8 = 1000 ms.
             EXPECT_TRUE(m.IsCallEndReasonPresent());
             EXPECT_TRUE(m.IsRetryOrderInformationPresent());
         }),
         "QMI_VOICE_CALL_STATUS_IND\n{\n  CallStatusTlv\n    CallId 1\n    CallEvent 3\n"
         " CallEndReasonTlv\n    CallEndReason 16\n CallTypeTlv\n    CallType 1\n"
         " RetryOrderInformationTlv\n    RetryDelayType 1\n    SrvOpt 33\n    InfiniteDelay 0\n"
         "    RetryDelayInMs 1000\n}\n\n",
         {}},
        {"all calls: two", "04 00 00 2E 00 12 00  01 0F 00 02 01 02 00 01 00 00 01 02 04 00 00 00 01 00",
         Check<VOICEAllCallStatusInd>([](const VOICEAllCallStatusInd& m) {
             // One count byte and seven bytes per call: 1 + 2 × 7 = 15 = 0x0F, printed as numbered
             // TLVs 0 and 1.
             EXPECT_TRUE(m.IsArrayOfCallInformationPresent());
         }),
         "QMI_VOICE_ALL_CALL_STATUS_IND\n{\n  ArrayOfCallInformationTlv0\n    CallId 1\n    CallState 2\n"
         "    CallType 0\n    Direction 1\n    Mode 0\n    IsMpty 0\n    Als 1\n  ArrayOfCallInformationTlv1\n"
         "    CallId 2\n    CallState 4\n    CallType 0\n    Direction 0\n    Mode 0\n    IsMpty 1\n    Als 0\n}\n\n",
         {}},
        {"all calls: none", "04 00 00 2E 00 04 00  01 01 00 00",
         Check<VOICEAllCallStatusInd>([](const VOICEAllCallStatusInd& m) {
             // A count of 0 still makes the array present, though nothing prints.
             EXPECT_TRUE(m.IsArrayOfCallInformationPresent());
         }),
         "QMI_VOICE_ALL_CALL_STATUS_IND\n{\n}\n\n", {}},
        {"all calls: three counted, two sent", "04 00 00 2E 00 12 00  01 0F 00 03 01 02 00 01 00 00 01 02 04 00 00 00 01 00",
         Check<VOICEAllCallStatusInd>([](const VOICEAllCallStatusInd& m) {
             // Three calls need 1 + 21 = 22 bytes but the TLV holds 15, so the array is reported
             // short with its type and length and counts as absent rather than decoded in part.
             EXPECT_FALSE(m.IsArrayOfCallInformationPresent());
         }),
         "QMI_VOICE_ALL_CALL_STATUS_IND\n{\n}\n\n", {ShortTlv("ArrayOfCallInformationTlv", "0x1", 15)}},
        {"information records: display and caller name", "04 00 00 26 00 0E 00  12 05 00 48 65 6C 6C 6F  14 03 00 42 6F 62",
         Check<VOICEInfoRecInd>([](const VOICEInfoRecInd& m) {
             // Length 0x0E = 14 is TLV 0x12 at 3 + 5 and TLV 0x14 at 3 + 3; both payloads print as
             // text.
             EXPECT_TRUE(m.IsDisplayInformationPresent());
             EXPECT_TRUE(m.IsCallerNameInformationPresent());
             EXPECT_FALSE(m.IsCallIdPresent());
             EXPECT_FALSE(m.IsExtendedDisplayInformationPresent());
         }),
         "QMI_VOICE_INFO_REC_IND\n{\n DisplayInformationTlv\n    DisplayBuffer Hello\n"
         " CallerNameInformationTlv\n    CallerName Bob\n}\n\n",
         {}},
        {"information records: every TLV, an empty caller id",
         "04 00 00 26 00 18 00  01 01 00 07  10 03 00 01 02 03  11 02 00 00 01  13 02 00 41 42  15 01 00 01",
         Check<VOICEInfoRecInd>([](const VOICEInfoRecInd& m) {
             // Length 0x18 = 24 from five TLVs of 4, 6, 5, 5 and 4 bytes; TLV 0x11 holds a caller
             // id length of 0 and PI 1, so the id prints empty.
             EXPECT_TRUE(m.IsCallIdPresent());
             EXPECT_TRUE(m.IsSignalInformationPresent());
             EXPECT_TRUE(m.IsCallerIdInformationPresent());
             EXPECT_FALSE(m.IsDisplayInformationPresent());
             EXPECT_TRUE(m.IsExtendedDisplayInformationPresent());
             EXPECT_TRUE(m.IsCallWaitingPresent());
         }),
         "QMI_VOICE_INFO_REC_IND\n{\n  CallIdTlv\n    CallId 7\n SignalInformationTlv\n    SignalType 1\n"
         "    SignalPitch 2\n    Signal 3\n UnpackCallerIdInformationTlv\n    CallerIdLen 0\n    CallerId \n    PI 1\n"
         " ExtendedDisplayInformationTlv\n    ExtendedDisplayBuffer AB\n CallWaitingTlv\n    CallWaiting 1\n}\n\n",
         {}},
    });
}

}  // namespace
