/*
 * Exercises the MessageFactory singleton: registering creators by name and by key, creators that
 * register only for their lifetime, the warnings given when text or a buffer matches nothing, and
 * a check that every registered class builds from its name and its key. All tests share one
 * factory, so registrations made in one test stay visible to later ones unless they are undone.
 * Warnings are read back through a StatusCollector created in each test.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Src/Mem/TRCPointer.h"
#include "qmi/core/MessageFactory.h"
#include "tests/qmi/Bytes.h"
#include "tests/qmi/StatusCollector.h"
#include "tests/qmi/TestMessages.h"

namespace {

// Every test goes through this one instance, so each uses names and keys of its own.
MessageFactory& Factory()
{
    return MessageFactory::Instance();
}

// A creator that only counts its calls.
class CountingCreator : public IMessageCreator {
public:
    // Returning null lets the test check which creator the factory chose only through the
    // counters.
    Message* CreateFromMsgBuf(MsgBuf&) override
    {
        ++calls;
        return nullptr;
    }
    Message* CreateFromString(const std::string& body, BuildProgress&) override
    {
        ++calls;
        // Keeps the body the factory passed on. Here "  TEST_FAKE_REQ \r\n { \t A 1\n } trailing"
        // arrives as "A 1": the name and braces are gone, surrounding white space is trimmed, and
        // the text after the closing brace is dropped.
        lastBody = body;
        return nullptr;
    }
    int calls = 0;
    std::string lastBody;
};

TEST(FactoryTest, FirstRegistrationWinsAndUnregisteringErasesWhateverIsThere)
{
    StatusCollector status;
    CountingCreator first;
    CountingCreator second;
    Factory().RegisterByName("TEST_FAKE_REQ", &first);
    // The second registration under a taken name or key is expected to be ignored, so second.calls
    // stays 0.
    Factory().RegisterByName("TEST_FAKE_REQ", &second);
    Factory().RegisterByUID(0x7F000001, &first);
    Factory().RegisterByUID(0x7F000001, &second);

    EXPECT_EQ(Factory().CreateFromString("  TEST_FAKE_REQ \r\n { \t A 1\n } trailing"), nullptr);
    // Key 0x7F000001 is the service (0x7F) in the top byte, the control byte (0) next, and the
    // message type in the low 16 bits. The message type is read little-endian from bytes 3–4 ("01
    // 00"), giving 1.
    MsgBuf buffer = Received(0x7F, "00 00 00 01 00 00 00");
    EXPECT_EQ(Factory().CreateFromMsgBuf(buffer), nullptr);
    // One call from the string and one from the buffer, and both reach the first creator.
    EXPECT_EQ(first.calls, 2);
    EXPECT_EQ(second.calls, 0);
    EXPECT_EQ(first.lastBody, "A 1");

    // Unregistering with a creator other than the registered one still erases the entry, as the
    // test name states.
    Factory().UnregisterByName("TEST_FAKE_REQ", &second);
    Factory().UnregisterByUID(0x7F000001, &second);
    Factory().UnregisterByUID(0x7F000001, &second);  // no entry: no effect
    status.Clear();
    EXPECT_EQ(Factory().CreateFromString("TEST_FAKE_REQ{}"), nullptr);
    EXPECT_EQ(Factory().CreateFromMsgBuf(buffer), nullptr);
    EXPECT_EQ(first.calls, 2);
    // With the entries gone, each creation is refused and adds one warning.
    EXPECT_EQ(status.Texts().size(), 2u);
}

TEST(FactoryTest, CreatorsRegisterWhileTheyLive)
{
    {
        // Constructing a MessageCreator registers it; leaving the block unregisters it, as the
        // checks after the block show.
        MessageCreator<TestEmptyReq> byName("TEST_LOCAL_REQ");
        MessageCreator<TestEmptyReq> byKey(0x7F000002u);
        const auto names = Factory().GetRegisteredNames();
        EXPECT_NE(std::find(names.begin(), names.end(), "TEST_LOCAL_REQ"), names.end());
        TRCPointer<Message> message(Factory().CreateFromString("TEST_LOCAL_REQ{}"));
        ASSERT_FALSE(message.IsNull());
        // A count of 1 means the new message is held only by this pointer.
        EXPECT_EQ(message.Get()->GetRefCount(), 1);
    }
    StatusCollector status;
    EXPECT_EQ(Factory().CreateFromString("TEST_LOCAL_REQ{}"), nullptr);
    const auto keys = Factory().GetRegisteredUIDs();
    EXPECT_EQ(std::find(keys.begin(), keys.end(), 0x7F000002u), keys.end());
}

TEST(FactoryTest, MessageStringsThatMatchNoRequestAreRefused)
{
    struct Case {
        std::string text;
        std::string warning;
    };
    // The cases cover braces that are missing or unclosed, a name whose letter case differs (so
    // matching is case-sensitive), and a registered response name refused with a shorter warning.
    // The last case is an unknown attribute whose echoed text has the password masked.
    const std::string head = "Warning: unable to create message from string:\n\n";
    const std::vector<Case> cases = {
        {"TEST_START_REQ", head + "TEST_START_REQ\nBraces ('{}') around the message attributes are missing.\n"
                                  "Message string disregarded.\n\n"},
        {"TEST_START_REQ {", head + "TEST_START_REQ {\nBraces ('{}') around the message attributes are missing.\n"
                                    "Message string disregarded.\n\n"},
        {"test_start_req {}", head + "test_start_req {}\n\nThe message type, test_start_req, cannot be matched to "
                                     "a known message.\nMessage string disregarded.\n\n"},
        {"TEST_START_RSP {}", "Unable to create message from string:\n\nTEST_START_RSP {}\nMessage string "
                              "disregarded.\n\n"},
        {"TEST_START_REQ { X 1 } Password abc",
         "Warning: unable to build message:\nUnknown attribute 'X' found.\n\nUnable to create message from "
         "string:\n\nTEST_START_REQ { X 1 } Password ********\nMessage string disregarded.\n\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        StatusCollector status;
        EXPECT_EQ(Factory().CreateFromString(c.text), nullptr);
        EXPECT_EQ(status.All(), c.warning);
    }
}

TEST(FactoryTest, BuffersThatMatchNoClassAreRefusedWithADump)
{
    struct Case {
        uint8_t service;
        std::string hex;
        std::string warning;
    };
    // Each dump decodes the header. Control type is byte 0. Transaction id is bytes 1–2 and
    // message type is bytes 3–4, both little-endian and printed in hex. A service is printed by
    // name only where the name table has one: QOS is named, VOICE appears as 9, and NONE as 255.
    const std::string head = "Warning: unable to create message from MsgBuf:\n";
    const std::string tail = "Message buffer disregarded.\n\n";
    // The 3-byte buffer cannot supply the message-type word, so it reads as 0 after an extra
    // warning. The final case's key, 0x20000020, is TEST_START_REQ, a request class, so only the
    // shorter warning without a header breakdown appears.
    const std::vector<Case> cases = {
        {TEST_SERVICE, "02 05 00 99 00 00 00",
         head + "Buffer (7 bytes): \n0000: 02 05 00 99 00 00 00 \n\nMessage buffer cannot be matched to a known "
                "message.\n  Service Type: 32\n  Control Type: 2\n  Transaction Id: 5\n  Message Type: 99\n" + tail},
        {TEST_SERVICE, "01 1A 00 20 00 00 00",
         head + "Buffer (7 bytes): \n0000: 01 1A 00 20 00 00 00 \n\nMessage buffer cannot be matched to a known "
                "message.\n  Service Type: 32\n  Control Type: 1\n  Transaction Id: 1A\n  Message Type: 20\n" + tail},
        {QMI_SVC_QOS, "04 00 00 FF 7F 00 00",
         head + "Buffer (7 bytes): \n0000: 04 00 00 FF 7F 00 00 \n\nMessage buffer cannot be matched to a known "
                "message.\n  Service Type: QOS\n  Control Type: 4\n  Transaction Id: 0\n  Message Type: 7FFF\n" + tail},
        {QMI_SVC_VOICE, "04 00 00 FF 7F 00 00",
         head + "Buffer (7 bytes): \n0000: 04 00 00 FF 7F 00 00 \n\nMessage buffer cannot be matched to a known "
                "message.\n  Service Type: 9\n  Control Type: 4\n  Transaction Id: 0\n  Message Type: 7FFF\n" + tail},
        {QMI_SVC_NONE, "02 00 00 20 00 00 00",
         head + "Buffer (7 bytes): \n0000: 02 00 00 20 00 00 00 \n\nMessage buffer cannot be matched to a known "
                "message.\n  Service Type: 255\n  Control Type: 2\n  Transaction Id: 0\n  Message Type: 20\n" + tail},
        {TEST_SERVICE, "02 05 00",
         "Warning: reached end of buffer during word read.\n\n" + head +
             "Buffer (3 bytes): \n0000: 02 05 00 \n\nMessage buffer cannot be matched to a known message.\n"
             "  Service Type: 32\n  Control Type: 2\n  Transaction Id: 5\n  Message Type: 0\n" + tail},
        {TEST_SERVICE, "00 05 00 20 00 00 00",
         "Unable to create message from MsgBuf:\nBuffer (7 bytes): \n0000: 00 05 00 20 00 00 00 \n\n" + tail},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hex);
        StatusCollector status;
        MsgBuf buffer = Received(c.service, c.hex);
        EXPECT_EQ(Factory().CreateFromMsgBuf(buffer), nullptr);
        EXPECT_EQ(status.All(), c.warning);
    }
}

// The test classes reach this program through an object library; each is registered under
// its name and under the key its objects carry.
TEST(FactoryTest, EveryRegisteredClassResolvesByNameAndKey)
{
    struct Case {
        const char* name;
        MsgUID key;
    };
    // Each key packs service, control and message type, for example 0x20020020 = service 0x20,
    // control 2 (response), type 0x0020.
    const std::vector<Case> classes = {
        {"TEST_MODIFY_PROFILE_REQ", 0x20000028},     {"TEST_VERIFY_PIN_REQ", 0x20000029},
        {"TEST_SET_EVENT_REPORT_REQ", 0x20000002},   {"TEST_SET_PREFERRED_NETWORKS_REQ", 0x20000027},
        {"TEST_ABORT_REQ", 0x20000001},              {"TEST_START_REQ", 0x20000020},
        {"TEST_START_RSP", 0x20020020},              {"TEST_GET_SERVING_SYSTEM_RSP", 0x20020024},
        {"TEST_GET_SIGNAL_STRENGTH_RSP", 0x20020030}, {"TEST_GET_PROFILE_SETTINGS_RSP", 0x2002002B},
        {"TEST_CALL_IND", 0x20040003},
    };
    const auto names = Factory().GetRegisteredNames();
    const auto keys = Factory().GetRegisteredUIDs();
    for (const Case& c : classes) {
        EXPECT_NE(std::find(names.begin(), names.end(), c.name), names.end()) << c.name;
        EXPECT_NE(std::find(keys.begin(), keys.end(), c.key), keys.end()) << c.name;
    }

    StatusCollector status;
    for (MsgUID key : keys) {
        // Unpacks the key and rebuilds the 7-byte header it stands for, with a zero transaction id
        // and the message type little-endian at bytes 3–4.
        const uint8_t service = static_cast<uint8_t>(key >> 24);
        const uint8_t control = static_cast<uint8_t>(key >> 16);
        const uint8_t header[7] = {control, 0, 0, static_cast<uint8_t>(key), static_cast<uint8_t>(key >> 8), 0, 0};
        MsgBuf buffer(header, sizeof header);
        buffer.SetServiceType(service);
        TRCPointer<Message> message(Factory().CreateFromMsgBuf(buffer));
        // Keys with the request control value give no object from a buffer, so the round-trip
        // check applies only to responses and indications.
        if (control == QMI_CTL_FLAG_REQUEST) {
            EXPECT_TRUE(message.IsNull());  // requests are never unpacked
            continue;
        }
        ASSERT_FALSE(message.IsNull()) << std::hex << key;
        // The built object must report the same service, control and message type as the key it
        // was found under.
        EXPECT_EQ(MakeMsgUID(message.Get()->GetServiceType(), message.Get()->GetControlType(),
                             message.Get()->GetMessageType()),
                  key);
    }
    // The temporary pointer releases each message at once; only the warnings matter here.
    for (const std::string& name : names)
        TRCPointer<Message>(Factory().CreateFromString(name + " {}"));
    // Other refusals are allowed (responses are not built from text), but no registered name may
    // fail to match.
    EXPECT_EQ(status.All().find("cannot be matched"), std::string::npos) << status.All();
}

}  // namespace
