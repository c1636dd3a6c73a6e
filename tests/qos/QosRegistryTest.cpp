// Every registered QOS class is found by its name and by its MsgUID; the modify classes are
// not registered.

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "qmi/qos/QOSMessages.h"
#include "tests/qos/QosTestSupport.h"

namespace {

struct Registration {
    std::string name;
    MsgUID key;
    std::string body;  // requests: a body the class accepts
    std::function<bool(Message*)> isClass;
};

template <class T>
Registration Of(const char* name, MsgUID key, const char* body = "")
{
    return {name, key, body, [](Message* m) { return dynamic_cast<T*>(m) != nullptr; }};
}

TEST(QosRegistry, ResolvesEveryClassByNameAndByKey)
{
    const char* identifier = "QosIdentifierTlv QosIdentifier 1";
    const char* identifiers = "QosIdentifierListTlv NumQosIdentifiers 1 QosIdentifier 1";
    const std::vector<Registration> all = {
        Of<QOSResetReq>("QMI_QOS_RESET_REQ", 0x04000000),
        Of<QOSResetRsp>("QMI_QOS_RESET_RSP", 0x04020000),
        Of<QOSRequestQosReq>("QMI_QOS_REQUEST_QOS_REQ", 0x04000020),
        Of<QOSRequestQosRsp>("QMI_QOS_REQUEST_QOS_RSP", 0x04020020),
        Of<QOSReleaseQosReq>("QMI_QOS_RELEASE_QOS_REQ", 0x04000021,
                             "QosIdentiferListTlv NumQosIdentifiers 1 QosIdentifier 1"),
        Of<QOSReleaseQosRsp>("QMI_QOS_RELEASE_QOS_RSP", 0x04020021),
        Of<QOSSuspendQosReq>("QMI_QOS_SUSPEND_QOS_REQ", 0x04000022, identifiers),
        Of<QOSSuspendQosRsp>("QMI_QOS_SUSPEND_QOS_RSP", 0x04020022),
        Of<QOSResumeQosReq>("QMI_QOS_RESUME_QOS_REQ", 0x04000023, identifiers),
        Of<QOSResumeQosRsp>("QMI_QOS_RESUME_QOS_RSP", 0x04020023),
        Of<QOSGetGrantedQosReq>("QMI_QOS_GET_GRANTED_QOS_REQ", 0x04000025, identifier),
        Of<QOSGetGrantedQosRsp>("QMI_QOS_GET_GRANTED_QOS_RSP", 0x04020025),
        Of<QOSGetQosStatusReq>("QMI_QOS_GET_QOS_STATUS_REQ", 0x04000026, identifier),
        Of<QOSGetQosStatusRsp>("QMI_QOS_GET_QOS_STATUS_RSP", 0x04020026),
        Of<QOSStatusInd>("QMI_QOS_STATUS_IND", 0x04040026),
        Of<QOSGetQosNetworkStatusReq>("QMI_QOS_GET_QOS_NETWORK_STATUS_REQ", 0x04000027),
        Of<QOSGetQosNetworkStatusRsp>("QMI_QOS_GET_QOS_NETWORK_STATUS_RSP", 0x04020027),
        Of<QOSNetworkStatusInd>("QMI_QOS_NETWORK_STATUS_IND", 0x04040027),
    };

    MessageFactory& factory = MessageFactory::Instance();
    const std::vector<std::string> names = factory.GetRegisteredNames();
    const std::vector<MsgUID> keys = factory.GetRegisteredUIDs();
    for (const Registration& r : all) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(std::count(names.begin(), names.end(), r.name), 1);
        EXPECT_EQ(std::count(keys.begin(), keys.end(), r.key), 1);

        // By key: the header alone of a message of this kind.
        const uint8_t control = r.key >> 16 & 0xFF;
        char header[32];
        std::snprintf(header, sizeof header, "%02X 01 00 %02X %02X 00 00", control, r.key & 0xFF, r.key >> 8 & 0xFF);
        TRCPointer<Message> received = Receive(header);
        const bool request = control == QMI_CTL_FLAG_REQUEST;
        EXPECT_EQ(received.IsNull(), request) << "requests are never made from received bytes";

        // By name: only requests are made from the text form.
        TRCPointer<Message> built = Build(r.name + " { " + r.body + " }");
        EXPECT_EQ(built.IsNull(), !request) << "responses and indications are never built from text";

        Message* made = request ? built.Get() : received.Get();
        ASSERT_NE(made, nullptr);
        EXPECT_TRUE(r.isClass(made));
        EXPECT_EQ(MakeMsgUID(made->GetServiceType(), made->GetControlType(), made->GetMessageType()), r.key);
        EXPECT_EQ(made->GetDef()->registeredName, r.name);
    }

    // The modify classes exist but are not registered.
    for (const char* name : {"QMI_QOS_MODIFY_QOS_REQ", "QMI_QOS_MODIFY_QOS_RSP"})
        EXPECT_EQ(std::count(names.begin(), names.end(), name), 0) << name;
    for (MsgUID key : {0x04000024u, 0x04020024u})
        EXPECT_EQ(std::count(keys.begin(), keys.end(), key), 0) << key;
    EXPECT_EQ(std::count_if(keys.begin(), keys.end(), [](MsgUID key) { return key >> 24 == QMI_SVC_QOS; }), 18);
}

}  // namespace
