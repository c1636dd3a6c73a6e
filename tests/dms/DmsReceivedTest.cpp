// DMS responses and the event report indication: received bytes to accessor values and
// printed form.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "qmi/dms/DMSMessages.h"
#include "tests/support/MessageTestSupport.h"

namespace {

using namespace std::string_literals;

const std::string RESULT_OK = "  ResultCodeTlv\n    ResultCode 0\n    ErrorCode 0\n";

// Each row's bytes are laid out as follows. First comes one flag byte, 02 on responses and 04 on
// the indication. Then come a two-byte transaction id and the little-endian message id and payload
// length. Last come TLVs, each a type byte, a two-byte length and the value. In the first row, 0C
// 00 is 12: the 7 bytes of TLV 0x02 plus the 5 of TLV 0x01.
TEST(DmsReceived, PowerStateAndEventReport)
{
    // Each row holds a name, the received bytes, a check on the accessors, the expected printed
    // form and the warnings expected while reading; {} expects none.
    ExpectReceived(QMI_SVC_DMS, {
        {"power state", "02 01 00 26 00 0C 00  02 04 00 00 00 00 00  01 02 00 00 64",
         Check<DMSGetPowerStateRsp>([](const DMSGetPowerStateRsp& m) {
             // TLV 0x02 holds the result code and the error code as two little-endian 16-bit
             // values.
             EXPECT_EQ(m.GetResultCode(), 0);
             EXPECT_TRUE(m.IsPowerStatePresent());
             // TLV 0x01 of this response holds the power status byte 00, then the battery level
             // 0x64 = 100.
             EXPECT_EQ(m.GetPowerStatus(), 0);
             EXPECT_EQ(m.GetBatteryLvl(), 100);
         }),
         "QMI_DMS_GET_POWER_STATE_RESP\n{\n" + RESULT_OK + "  PowerStateTlv\n    PowerStatus 0\n    BatteryLvl 100\n}\n\n",
         {}},
        {"power state: no state", "02 01 00 26 00 07 00  02 04 00 01 00 03 00",
         Check<DMSGetPowerStateRsp>([](const DMSGetPowerStateRsp& m) {
             // The result TLV 02 04 00 01 00 03 00 gives result 1 and error 3, and no TLV 0x01
             // follows it.
             EXPECT_EQ(m.GetErrorCode(), 3);
             EXPECT_FALSE(m.IsPowerStatePresent());
             // An absent power state leaves both of its byte accessors at 0xFF.
             EXPECT_EQ(m.GetPowerStatus(), 0xFF);
             EXPECT_EQ(m.GetBatteryLvl(), 0xFF);
         }),
         "QMI_DMS_GET_POWER_STATE_RESP\n{\n  ResultCodeTlv\n    ResultCode 1\n    ErrorCode 3\n}\n\n", {}},
        {"set event report", "02 02 00 01 00 07 00  02 04 00 00 00 00 00",
         Check<DMSSetEventReportRsp>([](const DMSSetEventReportRsp& m) { EXPECT_EQ(m.GetResultCode(), 0); }),
         "QMI_DMS_SET_EVENT_REPORT_RESP\n{\n" + RESULT_OK + "}\n\n", {}},
        {"set event report: the result cut short reads as failure", "02 02 00 01 00 06 00  02 03 00 00 00 00",
         Check<DMSSetEventReportRsp>([](const DMSSetEventReportRsp& m) {
             // TLV 0x02 declares 3 value bytes where the two codes need 4. The reader drops it
             // with a ShortTlv warning naming type 0x2 and length 3, and the printed body stays
             // empty.
             EXPECT_FALSE(m.IsResultCodePresent());
             // A missing result reads as 0xFFFF for both codes rather than 0, which is why the
             // row's name calls it failure.
             EXPECT_EQ(m.GetResultCode(), 0xFFFF);
             EXPECT_EQ(m.GetErrorCode(), 0xFFFF);
         }),
         "QMI_DMS_SET_EVENT_REPORT_RESP\n{\n}\n\n", {ShortTlv("ResultCodeTlv", "0x2", 3)}},
        {"event report: PIN1 only", "04 00 00 01 00 06 00  11 03 00 01 03 0A",
         Check<DMSEventReportInd>([](const DMSEventReportInd& m) {
             // In the indication the power state is TLV 0x10, PIN1 0x11 and PIN2 0x12. Here only
             // 11 03 00 01 03 0A arrives: status 1, 3 verify retries and 0x0A = 10 unblock
             // retries.
             EXPECT_FALSE(m.IsPowerStatePresent());
             EXPECT_EQ(m.GetPowerStatus(), 0xFF);
             EXPECT_TRUE(m.IsPin1StatusPresent());
             EXPECT_EQ(m.GetPin1Status(), 1);
             EXPECT_EQ(m.GetPin1VerifyRetriesLeft(), 3);
             EXPECT_EQ(m.GetPin1UnblockRetriesLeft(), 10);
             EXPECT_FALSE(m.IsPin2StatusPresent());
             EXPECT_EQ(m.GetPin2Status(), 0xFF);
         }),
         "QMI_DMS_EVENT_REPORT_IND\n{\n  Pin1StatusTlv\n    Pin1Status 1\n    Pin1VerifyRetriesLeft 3\n"
         "    Pin1UnblockRetriesLeft 10\n}\n\n",
         {}},
        {"event report: power and both PINs", "04 00 00 01 00 11 00  12 03 00 04 00 09  10 02 00 01 32  11 03 00 02 03 0A",
         Check<DMSEventReportInd>([](const DMSEventReportInd& m) {
             // The bytes send PIN2 (0x12) first, then power (0x10), then PIN1 (0x11); 0x11 = 17
             // payload bytes is 6 + 5 + 6. The printed form still lists power, PIN1, PIN2, so
             // printing follows the class's order, not the order received.
             EXPECT_EQ(m.GetPowerStatus(), 1);
             EXPECT_EQ(m.GetBatteryLvl(), 50);
             EXPECT_EQ(m.GetPin1Status(), 2);
             EXPECT_EQ(m.GetPin2Status(), 4);
             // PIN2's value 04 00 09 gives status 4, no verify retries and 9 unblock retries.
             EXPECT_EQ(m.GetPin2VerifyRetriesLeft(), 0);
             EXPECT_EQ(m.GetPin2UnblockRetriesLeft(), 9);
         }),
         "QMI_DMS_EVENT_REPORT_IND\n{\n  PowerStateTlv\n    PowerStatus 1\n    BatteryLvl 50\n  Pin1StatusTlv\n"
         "    Pin1Status 2\n    Pin1VerifyRetriesLeft 3\n    Pin1UnblockRetriesLeft 10\n  Pin2StatusTlv\n"
         "    Pin2Status 4\n    Pin2VerifyRetriesLeft 0\n    Pin2UnblockRetriesLeft 9\n}\n\n",
         {}},
        {"event report: a PIN state cut short is disregarded", "04 00 00 01 00 05 00  12 02 00 04 00",
         Check<DMSEventReportInd>([](const DMSEventReportInd& m) {
             // TLV 0x12 brings 2 bytes where three are needed, so none of the PIN2 fields are
             // taken, the status byte included.
             EXPECT_FALSE(m.IsPin2StatusPresent());
             EXPECT_EQ(m.GetPin2Status(), 0xFF);
         }),
         "QMI_DMS_EVENT_REPORT_IND\n{\n}\n\n", {ShortTlv("Pin2StatusTlv", "0x12", 2)}},
    });
}

TEST(DmsReceived, IdentityQueries)
{
    // Several responses below have no TLV 0x02 at all: the second capabilities row, the model, the
    // empty revision and the three serial numbers. They read with no warning and print no
    // ResultCodeTlv.
    ExpectReceived(QMI_SVC_DMS, {
        // Rates of 5760000 and 2^31 (printed signed), then two radio interfaces: 13 value bytes.
        {"capabilities", "02 03 00 20 00 17 00  02 04 00 00 00 00 00  01 0D 00 00 E4 57 00 00 00 00 80 03 02 02 04 05",
         Check<DMSGetDeviceCapRsp>([](const DMSGetDeviceCapRsp& m) {
             // The 13 value bytes split as 4 + 4 for the two rates, then one byte each for data
             // service capability (3) and SIM capability (2). A count byte (2) follows, then that
             // many interface bytes (04 05).
             EXPECT_TRUE(m.IsDeviceCapabilitiesPresent());
             EXPECT_EQ(m.GetSimCapability(), 2);
             EXPECT_EQ(m.GetRadioIfs(), (std::vector<uint8_t>{4, 5}));
         }),
         "QMI_DMS_GET_DEVICE_CAP_RESP\n{\n" + RESULT_OK +
             "  DeviceCapabilitiesTlv\n    MaxTxChannelRate 5760000\n    MaxRxChannelRate -2147483648\n"
             "    DataServiceCapability 3\n    SimCapability 2\n    RadioIf 4\n    RadioIf 5\n}\n\n",
         {}},
        {"capabilities: no radio interface", "02 03 00 20 00 0E 00  01 0B 00 01 00 00 00 02 00 00 00 01 01 00",
         Check<DMSGetDeviceCapRsp>([](const DMSGetDeviceCapRsp& m) {
             // With no TLV 0x02 the result code reads 0xFFFF. The 11-byte value has count 0, so no
             // interface bytes follow. The list is empty, the TLV still counts as present, and the
             // print has no RadioIf line.
             EXPECT_EQ(m.GetResultCode(), 0xFFFF);
             EXPECT_EQ(m.GetSimCapability(), 1);
             EXPECT_TRUE(m.GetRadioIfs().empty());
         }),
         "QMI_DMS_GET_DEVICE_CAP_RESP\n{\n  DeviceCapabilitiesTlv\n    MaxTxChannelRate 1\n    MaxRxChannelRate 2\n"
         "    DataServiceCapability 1\n    SimCapability 1\n}\n\n",
         {}},
        {"capabilities: a count promising more radio interfaces than there are",
         "02 03 00 20 00 10 00  01 0D 00 00 00 00 00 00 00 00 00 03 02 03 04 05",
         Check<DMSGetDeviceCapRsp>([](const DMSGetDeviceCapRsp& m) {
             // The count byte 03 asks for three interface bytes, but only 04 05 remain of the 13,
             // so the whole TLV is rejected. SimCapability reads 0xFF although its byte arrived,
             // and the warning reports the declared length 13.
             EXPECT_FALSE(m.IsDeviceCapabilitiesPresent());
             EXPECT_EQ(m.GetSimCapability(), 0xFF);
             EXPECT_TRUE(m.GetRadioIfs().empty());
         }),
         "QMI_DMS_GET_DEVICE_CAP_RESP\n{\n}\n\n", {ShortTlv("DeviceCapabilitiesTlv", "0x1", 13)}},
        {"manufacturer", "02 04 00 21 00 11 00  02 04 00 00 00 00 00  01 07 00 43 6F 72 76 61 6E 65",
         Check<DMSGetDeviceMfrRsp>([](const DMSGetDeviceMfrRsp& m) {
             // A string TLV carries the text as its whole value, with no length byte or
             // terminator: 7 value bytes give a 7-character name.
             EXPECT_TRUE(m.IsDeviceManufacturerPresent());
             EXPECT_EQ(m.GetDeviceManufacturer(), "Corvane");
         }),
         "QMI_DMS_GET_DEVICE_MFR_RESP\n{\n" + RESULT_OK + "  DeviceManufacturerTlv\n    DeviceManufacturer Corvane\n}\n\n",
         {}},
        {"model: a zero byte is kept", "02 05 00 22 00 06 00  01 03 00 43 00 56",
         Check<DMSGetDeviceModelIdRsp>([](const DMSGetDeviceModelIdRsp& m) {
             EXPECT_TRUE(m.IsDeviceModelPresent());
             // The zero byte stays inside the string instead of ending it, in the accessor and the
             // print alike. The s suffix keeps the embedded \0 in the expected strings, where a
             // plain literal would stop there.
             EXPECT_EQ(m.GetDeviceModelId(), "C\0V"s);
         }),
         "QMI_DMS_GET_DEVICE_MODEL_ID_RESP\n{\n  DeviceModelTlv\n    DeviceModelId C\0V\n}\n\n"s, {}},
        {"revision", "02 06 00 23 00 15 00  02 04 00 00 00 00 00  01 0B 00 48 36 5F 30 31 20 72 65 6C 20 31",
         Check<DMSGetDeviceRevIdRsp>([](const DMSGetDeviceRevIdRsp& m) {
             EXPECT_TRUE(m.IsDeviceRevisionPresent());
             EXPECT_EQ(m.GetDeviceRevId(), "H6_01 rel 1");
         }),
         "QMI_DMS_GET_DEVICE_REV_ID_RESP\n{\n" + RESULT_OK + "  DeviceRevisionTlv\n    DeviceRevId H6_01 rel 1\n}\n\n",
         {}},
        {"revision: empty", "02 06 00 23 00 03 00  01 00 00",
         Check<DMSGetDeviceRevIdRsp>([](const DMSGetDeviceRevIdRsp& m) {
             // A zero-length TLV 0x01 still counts as present and yields an empty string, printed
             // as the field name and a space.
             EXPECT_TRUE(m.IsDeviceRevisionPresent());
             EXPECT_EQ(m.GetDeviceRevId(), "");
         }),
         "QMI_DMS_GET_DEVICE_REV_ID_RESP\n{\n  DeviceRevisionTlv\n    DeviceRevId \n}\n\n", {}},
        {"revision: not sent", "02 06 00 23 00 07 00  02 04 00 01 00 10 00",
         Check<DMSGetDeviceRevIdRsp>([](const DMSGetDeviceRevIdRsp& m) {
             // Error 0x10 = 16 comes with no TLV 0x01. The absent revision reads as an empty
             // string just like the present empty one, so only IsDeviceRevisionPresent tells the
             // two apart.
             EXPECT_EQ(m.GetErrorCode(), 16);
             EXPECT_FALSE(m.IsDeviceRevisionPresent());
             EXPECT_EQ(m.GetDeviceRevId(), "");
         }),
         "", {}},
        {"telephone number", "02 07 00 24 00 0D 00  02 04 00 00 00 00 00  01 03 00 2B 34 39",
         Check<DMSGetMsisdnRsp>([](const DMSGetMsisdnRsp& m) {
             EXPECT_TRUE(m.IsVoiceNumberPresent());
             EXPECT_EQ(m.GetVoiceNumber(), "+49");
         }),
         "QMI_DMS_GET_MSISDN_RESP\n{\n" + RESULT_OK + "  VoiceNumberTlv\n    VoiceNumber +49\n}\n\n", {}},
        {"serial numbers: the IMEI alone, after a TLV the class does not know",
         "02 08 00 25 00 12 00  02 04 00 00 00 00 00  01 01 00 07  11 04 00 33 35 34 31",
         Check<DMSGetDeviceSerialNumbersRsp>([](const DMSGetDeviceSerialNumbersRsp& m) {
             // TLV 0x01 means nothing in this response, so it is skipped with an UnknownTlv
             // warning and reading goes on to TLV 0x11, the IMEI. The ESN and MEID stay absent and
             // read as empty strings.
             EXPECT_FALSE(m.IsEsnPresent());
             EXPECT_EQ(m.GetEsn(), "");
             EXPECT_TRUE(m.IsImeiPresent());
             EXPECT_EQ(m.GetImei(), "3541");
             EXPECT_FALSE(m.IsMeidPresent());
         }),
         "QMI_DMS_GET_DEVICE_SERIAL_NUMBERS_RESP\n{\n" + RESULT_OK + "  ImeiTlv\n    Imei 3541\n}\n\n",
         {UnknownTlv("0x1")}},
        {"serial numbers: all three", "02 08 00 25 00 0C 00  12 01 00 4D  10 01 00 45  11 01 00 49",
         Check<DMSGetDeviceSerialNumbersRsp>([](const DMSGetDeviceSerialNumbersRsp& m) {
             // The TLVs arrive as 0x12, 0x10, 0x11 and are matched by type to MEID, ESN and IMEI.
             // The print lists Esn, Imei, Meid regardless of arrival order.
             EXPECT_EQ(m.GetEsn(), "E");
             EXPECT_EQ(m.GetImei(), "I");
             EXPECT_EQ(m.GetMeid(), "M");
         }),
         "QMI_DMS_GET_DEVICE_SERIAL_NUMBERS_RESP\n{\n  EsnTlv\n    Esn E\n  ImeiTlv\n    Imei I\n  MeidTlv\n    Meid M\n}\n\n",
         {}},
    });
}

TEST(DmsReceived, PinStatusAndPinOperations)
{
    ExpectReceived(QMI_SVC_DMS, {
        {"PIN status: result only", "02 09 00 2B 00 07 00  02 04 00 00 00 00 00",
         Check<DMSUimGetPinStatusRsp>([](const DMSUimGetPinStatusRsp& m) {
             // Only the result TLV arrives, so both PIN fields are absent and their byte accessors
             // read 0xFF.
             EXPECT_FALSE(m.IsPin1StatusPresent());
             EXPECT_FALSE(m.IsPin2StatusPresent());
             EXPECT_EQ(m.GetPin1VerifyRetriesLeft(), 0xFF);
         }),
         "QMI_DMS_UIM_GET_PIN_STATUS_RESP\n{\n" + RESULT_OK + "}\n\n", {}},
        {"PIN status: both PINs", "02 09 00 2B 00 13 00  02 04 00 00 00 00 00  11 03 00 02 03 0A  12 03 00 01 02 0A",
         Check<DMSUimGetPinStatusRsp>([](const DMSUimGetPinStatusRsp& m) {
             // This response uses 0x11 and 0x12 for PIN1 and PIN2, as the indication does. Its
             // printed TLV names end with a space, and the expected text must keep it.
             EXPECT_EQ(m.GetPin1Status(), 2);
             EXPECT_EQ(m.GetPin1VerifyRetriesLeft(), 3);
             EXPECT_EQ(m.GetPin1UnblockRetriesLeft(), 10);
             EXPECT_EQ(m.GetPin2Status(), 1);
             EXPECT_EQ(m.GetPin2VerifyRetriesLeft(), 2);
             EXPECT_EQ(m.GetPin2UnblockRetriesLeft(), 10);
         }),
         "QMI_DMS_UIM_GET_PIN_STATUS_RESP\n{\n" + RESULT_OK +
             "  Pin1StatusTlv \n    Pin1Status 2\n    Pin1VerifyRetriesLeft 3\n    Pin1UnblockRetriesLeft 10\n"
             "  Pin2StatusTlv \n    Pin2Status 1\n    Pin2VerifyRetriesLeft 2\n    Pin2UnblockRetriesLeft 10\n}\n\n",
         {}},
        {"verify: a wrong PIN, two attempts left", "02 0A 00 28 00 0C 00  02 04 00 01 00 0C 00  10 02 00 02 0A",
         Check<DMSUimVerifyPinRsp>([](const DMSUimVerifyPinRsp& m) {
             // 0x0C = 12 is the error code. TLV 0x10 holds the verify retries, then the unblock
             // retries, one byte each.
             EXPECT_EQ(m.GetResultCode(), 1);
             EXPECT_EQ(m.GetErrorCode(), 12);
             EXPECT_TRUE(m.IsRetriesLeftPresent());
             EXPECT_EQ(m.GetVerifyRetriesLeft(), 2);
             EXPECT_EQ(m.GetUnblockRetriesLeft(), 10);
         }),
         "QMI_DMS_UIM_VERIFY_PIN_RESP\n{\n  ResultCodeTlv\n    ResultCode 1\n    ErrorCode 12\n"
         "  RetriesLeftTlv \n    VerifyRetriesLeft 2\n    UnblockRetriesLeft 10\n}\n\n",
         {}},
        {"change: success", "02 0B 00 2A 00 0C 00  02 04 00 00 00 00 00  10 02 00 03 0A",
         Check<DMSUimChangePinRsp>([](const DMSUimChangePinRsp& m) { EXPECT_EQ(m.GetVerifyRetriesLeft(), 3); }),
         "QMI_DMS_UIM_CHANGE_PIN_RESP\n{\n" + RESULT_OK +
             "  RetriesLeftTlv \n    VerifyRetriesLeft 3\n    UnblockRetriesLeft 10\n}\n\n",
         {}},
        {"set protection", "02 0C 00 27 00 0C 00  02 04 00 00 00 00 00  10 02 00 03 0A",
         Check<DMSUimSetPinProtectionRsp>([](const DMSUimSetPinProtectionRsp& m) {
             // Set protection and unblock print RetriesLeftTlv without the trailing space that
             // verify and change print.
             EXPECT_EQ(m.GetUnblockRetriesLeft(), 10);
         }),
         "QMI_DMS_UIM_SET_PIN_PROTECTION_RESP\n{\n" + RESULT_OK +
             "  RetriesLeftTlv\n    VerifyRetriesLeft 3\n    UnblockRetriesLeft 10\n}\n\n",
         {}},
        {"unblock: a wrong PUK", "02 0D 00 29 00 0C 00  02 04 00 01 00 0C 00  10 02 00 00 09",
         Check<DMSUimUnblockPinRsp>([](const DMSUimUnblockPinRsp& m) {
             EXPECT_EQ(m.GetErrorCode(), 12);
             EXPECT_EQ(m.GetUnblockRetriesLeft(), 9);
         }),
         "QMI_DMS_UIM_UNBLOCK_PIN_RESP\n{\n  ResultCodeTlv\n    ResultCode 1\n    ErrorCode 12\n"
         "  RetriesLeftTlv\n    VerifyRetriesLeft 0\n    UnblockRetriesLeft 9\n}\n\n",
         {}},
        {"unblock: no retries", "02 0D 00 29 00 07 00  02 04 00 01 00 24 00",
         Check<DMSUimUnblockPinRsp>([](const DMSUimUnblockPinRsp& m) {
             // Error 0x24 = 36 arrives with no TLV 0x10, so both retry counts read 0xFF.
             EXPECT_FALSE(m.IsRetriesLeftPresent());
             EXPECT_EQ(m.GetVerifyRetriesLeft(), 0xFF);
             EXPECT_EQ(m.GetUnblockRetriesLeft(), 0xFF);
         }),
         "QMI_DMS_UIM_UNBLOCK_PIN_RESP\n{\n  ResultCodeTlv\n    ResultCode 1\n    ErrorCode 36\n}\n\n", {}},
    });
}

}  // namespace
