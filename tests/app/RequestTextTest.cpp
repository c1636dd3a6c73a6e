// The request texts the main window composes, exactly, and what the message factory
// makes of them; the configuration's profile text with empty and refused values.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/TallinorDlg.h"
#include "qmi/core/Message.h"
#include "qmi/core/MessageFactory.h"
#include "qmi/core/MsgBuf.h"
#include "qmi/core/QmiTypes.h"
#include "tests/support/TempWorkDir.h"

namespace {

using D = TallinorDlg;

// One builder's output beside the exact text it must equal; builder only names the row in failure
// messages.
struct Row {
    const char* builder;
    std::string text;
    std::string expected;
};

// The builders log; the log goes to a directory of the test's own.
class RequestTexts : public TempWorkDir {};

// Each text must match in full, including blank space and any trailing newline, because the
// expected forms differ here: "{}" against "{\n}" and some end with "\n". The abort and stop rows
// pass 40000 and 2587892512, which are above the signed 16-bit and 32-bit limits, so the builders
// must print them unsigned.
TEST_F(RequestTexts, AreExactlyAsTheReaderTakesThem)
{
    const Row rows[] = {
        {"start", D::BuildWDSStartString(), "QMI_WDS_START_NETWORK_INTERFACE_REQ\n{\n}"},
        {"abort above 32767", D::BuildWDSAbortString(40000), "QMI_WDS_ABORT_REQ\n{\n  TxId 40000\n}"},
        {"stop above 2^31", D::BuildWDSStopString(2587892512u),
         "QMI_WDS_STOP_NETWORK_INTERFACE_REQ\n{\n  PktDataHandle 2587892512\n}"},
        {"stop, autoconnect off", D::BuildWDSStopDisableAutoconnectString(),
         "QMI_WDS_STOP_NETWORK_INTERFACE_REQ\n{\n  PktDataHandle 4294967295\n  DisableAutoconnect 1\n}"},
        {"reset", D::BuildWDSResetString(), "QMI_WDS_RESET_REQ\n{\n}"},
        {"packet service", D::BuildWDSPktSrvcStatusString(), "QMI_WDS_GET_PKT_SRVC_STATUS_REQ\n{}"},
        {"get autoconnect", D::BuildWDSGetAutoconnectString(), "QMI_WDS_GETAUTOCONNECTSETTINGS_REQ\n{\n}"},
        {"autoconnect on", D::BuildAutoconnectOnString(),
         "QMI_WDS_SETAUTOCONNECTSETTINGS_REQ\n{\n  autoconnect_settings 1\n}"},
        {"autoconnect off", D::BuildAutoconnectOffString(),
         "QMI_WDS_SETAUTOCONNECTSETTINGS_REQ\n{\n  autoconnect_settings 0\n}"},
        {"profile 1", D::BuildWDSProfileSettingsString(),
         "QMI_WDS_GET_PROFILE_SETTINGS_REQ\n{\n ProfileType 0\n ProfileIndex 1\n}\n"},
        {"power state", D::BuildDMSPowerStateString(), "QMI_DMS_GET_POWER_STATE_REQ\n{}"},
        {"event report", D::BuildDMSEventReportString(false),
         "QMI_DMS_SET_EVENT_REPORT_REQ\n{\n  PowerStateReportMode 1\n  BatteryLvlLowerLimit 50\n"
         "  BatteryLvlUpperLimit 50\n}"},
        {"event report with PIN", D::BuildDMSEventReportString(true),
         "QMI_DMS_SET_EVENT_REPORT_REQ\n{\n  PowerStateReportMode 1\n  BatteryLvlLowerLimit 50\n"
         "  BatteryLvlUpperLimit 50\n  ReportPinState 1\n}"},
        {"PIN status", D::BuildDMSPinStatusString(), "QMI_DMS_UIM_GET_PIN_STATUS_REQ\n{\n}\n"},
        {"revision", D::BuildDMSRevisionString(), "QMI_DMS_GET_DEVICE_REV_ID_REQ\n{\n}\n"},
        {"serving system", D::BuildNASServingSystemString(), "QMI_NAS_GET_SERVING_SYSTEM_REQ\n{}"},
        {"signal strength", D::BuildNASSignalStrengthString(), "QMI_NAS_GET_SIGNAL_STRENGTH_REQ\n{}\n"},
        {"signal reports", D::BuildNASEventReportString(),
         "QMI_NAS_SET_EVENT_REPORT_REQ\n{\n  ReportSigStrength 1\n  SignalStrengthThreshold -106\n"
         "  SignalStrengthThreshold -100\n  SignalStrengthThreshold -93\n  SignalStrengthThreshold -86\n"
         "  SignalStrengthThreshold -80\n}"},
        {"detach", D::BuildNASAttachString(2), "QMI_NAS_INITIATE_ATTACH_REQ\n{\n  PsAttachAction 2\n}\n"},
    };
    // Every row is checked twice: once against the expected text, and once by handing the same
    // text to the message factory.
    for (const Row& row : rows) {
        EXPECT_EQ(row.text, row.expected) << row.builder;
        // The factory builds each one: the text form is one the reader takes.
        TRCPointer<Message> message(MessageFactory::Instance().CreateFromString(row.text));
        // A null pointer would mean the factory could not read the text the builder wrote.
        EXPECT_FALSE(message.IsNull()) << row.builder;
    }
    // TempWorkDir gives the test its own directory for the log. The search shows that
    // BuildDMSEventReportString logs its own name, a colon before it, followed by the request name
    // it built.
    EXPECT_NE(ReadFile("corvane_log.txt").find(":BuildDMSEventReportString--->QMI_DMS_SET_EVENT_REPORT_REQ"),
              std::string::npos);
}

// Fixes PdpType 3, ProfileType 0 and AuthPref 2, so that only the three texts vary between rows.
// The {} value-initialises the struct, so bytes past each copied text start at zero.
DialConfiguration Configuration(const char* apn, const char* user, const char* password)
{
    DialConfiguration config{};
    config.PdpType = 3;
    config.ProfileType = 0;
    config.AuthPref = 2;
    CopyToField(config.ApnName, apn);
    CopyToField(config.Username, user);
    CopyToField(config.Password, password);
    return config;
}

TEST(ModifyProfileText, WritesNullForEmptyValuesSoAProfileWithoutCredentialsIsSent)
{
    std::string text, refused;
    // All three texts empty: each one is written as NULL rather than left blank, and the factory
    // still reads the result.
    ASSERT_TRUE(D::BuildModifyProfileString(Configuration("", "", ""), text, refused));
    EXPECT_EQ(text,
              "QMI_WDS_MODIFY_PROFILE_SETTINGS_REQ\n{\n  ProfileType 0\n  ProfileIndex 1\n  ApnName NULL\n"
              "  PdpType 3\n  Username NULL\n  Password NULL\n  AuthPref 2\n}\n");
    EXPECT_FALSE(TRCPointer<Message>(MessageFactory::Instance().CreateFromString(text)).IsNull());

    // Ordinary one-word values appear exactly as given, in the order ApnName, PdpType, Username,
    // Password.
    ASSERT_TRUE(D::BuildModifyProfileString(Configuration("internet.example", "anna", "Pa55word"), text, refused));
    EXPECT_NE(text.find("  ApnName internet.example\n  PdpType 3\n  Username anna\n  Password Pa55word\n"),
              std::string::npos);
    EXPECT_FALSE(TRCPointer<Message>(MessageFactory::Instance().CreateFromString(text)).IsNull());

    DialConfiguration unselected = Configuration("apn", "u", "p");
    // The numeric fields are written as they stand, here -1, and the profile is still built rather
    // than refused.
    unselected.PdpType = unselected.ProfileType = unselected.AuthPref = -1;
    ASSERT_TRUE(D::BuildModifyProfileString(unselected, text, refused));
    EXPECT_NE(text.find("  ProfileType -1\n"), std::string::npos);
}

// A space, tab, newline or brace, or the word NULL, in any of the three texts refuses the whole
// profile. The refused field is the first bad one in the order APN, user name, password: the "a b"
// and "c d" row names the user name.
TEST(ModifyProfileText, RefusesAValueThatIsNotOneWordAndNamesTheField)
{
    const struct {
        const char* apn;
        const char* user;
        const char* password;
        const char* field;
    } rows[] = {
        {"my apn", "u", "p", "APN"},
        {"apn", "u\tx", "p", "user name"},
        {"apn", "u", "p}  AuthPref 9", "password"},
        {"apn", "u", "p{", "password"},
        {"apn\n", "u", "p", "APN"},
        {"apn", "a b", "c d", "user name"},  // the first field that is not a word
        {"NULL", "u", "p", "APN"},           // the reader would take it for an empty text
        {"apn", "NULL", "p", "user name"},
        {"apn", "u", "NULL", "password"},
    };
    for (const auto& row : rows) {
        // The "untouched" value shows whether the builder wrote anything to text before it
        // refused.
        std::string text = "untouched", refused;
        EXPECT_FALSE(D::BuildModifyProfileString(Configuration(row.apn, row.user, row.password), text, refused))
            << row.field;
        EXPECT_EQ(refused, row.field);
        EXPECT_EQ(text, "untouched");
    }
}

// Username is filled to its full size with no terminating zero. The builder must stop at the
// array's end, giving exactly sizeof Username letters and nothing read beyond it.
TEST(ModifyProfileText, ReadsAnUnterminatedFieldOnlyToItsEnd)
{
    DialConfiguration config = Configuration("apn", "", "");
    std::memset(config.Username, 'u', sizeof config.Username);  // no terminator
    std::string text, refused;
    ASSERT_TRUE(D::BuildModifyProfileString(config, text, refused));
    EXPECT_NE(text.find("  Username " + std::string(sizeof config.Username, 'u') + "\n"), std::string::npos);
}

// A one-word PIN gives the verify request for PinId 1. An empty PIN, one with a space, one with a
// brace, and nullptr are all refused.
TEST(VerifyPinText, CarriesOneWordOnly)
{
    std::string text;
    ASSERT_TRUE(D::BuildVerifyPinString("9731", text));
    EXPECT_EQ(text, "QMI_DMS_UIM_VERIFY_PIN_REQ\n{\n  PinId 1\n  PinValue 9731\n}");
    for (const char* bad : {"", "12 34", "1}"}) {
        std::string refused = "untouched";
        EXPECT_FALSE(D::BuildVerifyPinString(bad, refused)) << bad;
        // A refusal must leave the output string exactly as it was.
        EXPECT_EQ(refused, "untouched");
    }
    std::string none;
    EXPECT_FALSE(D::BuildVerifyPinString(nullptr, none));
}

// The byte array is read by the factory as a WDS response. The trace must begin with the time,
// then the transaction id and a blank line, then the readable form with fields indented by four
// spaces, then the byte count, and it must end with a newline.
TEST(FormatTrace, HoldsTheTimeTheTransactionIdTheReadableFormAndTheBytes)
{
    const uint8_t startRsp[] = {0x02, 0x2A, 0x00, 0x20, 0x00, 0x0E, 0x00, 0x02, 0x04, 0x00,
                                0x00, 0x00, 0x00, 0x00, 0x01, 0x04, 0x00, 0x20, 0x1B, 0x3F, 0x9A};
    MsgBuf buffer(startRsp, sizeof startRsp);
    // The test sets the service to WDS so that the factory reads these bytes as a WDS message.
    buffer.SetServiceType(QMI_SVC_WDS);
    TRCPointer<Message> message(MessageFactory::Instance().CreateFromMsgBuf(buffer));
    ASSERT_FALSE(message.IsNull());
    const std::string trace = D::FormatTrace(*message.Get());
    // rfind starting at position 0 can only match at the very start, so this checks a prefix.
    EXPECT_EQ(trace.rfind("Time: ", 0), 0u);
    const size_t id = trace.find("\nTransaction Id: 42\n\nQMI_WDS_START_NETWORK_INTERFACE_RESP\n{\n");
    ASSERT_NE(id, std::string::npos) << trace;
    EXPECT_NE(trace.find("    PktDataHandle ", id), std::string::npos) << trace;
    // The count in the text must equal the array's length, 21. The search starts at id so that it
    // matches after the header.
    EXPECT_NE(trace.find("Buffer (21 bytes)", id), std::string::npos) << trace;
    EXPECT_EQ(trace.back(), '\n');
}

}  // namespace
