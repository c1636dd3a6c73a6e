// Every registered QOS class is found by its name and by its MsgUID; the modify classes are
// not registered.

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "qmi/qos/QOSMessages.h"
#include "tests/support/RegistryCheck.h"

namespace {

// Each Of entry pairs a class with its text name and MsgUID; a request, its response and any
// indication share the low 16 bits and differ in the second byte, 00, 02 or 04, as in 0x04000026,
// 0x04020026 and 0x04040026.
TEST(QosRegistry, ResolvesEveryClassByNameAndByKey)
{
    // Bodies passed with the requests that take one QoS identifier or a list of them; entries
    // without a third argument pass none.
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
    // Pinning the list size keeps it in step with the count of 18 service keys checked at the end.
    ASSERT_EQ(all.size(), 18u);

    ExpectRegistered(all);

    const std::vector<std::string> names = MessageFactory::Instance().GetRegisteredNames();
    const std::vector<MsgUID> keys = MessageFactory::Instance().GetRegisteredUIDs();
    // The modify classes exist but are not registered.
    for (const char* name : {"QMI_QOS_MODIFY_QOS_REQ", "QMI_QOS_MODIFY_QOS_RSP"})
        EXPECT_EQ(std::count(names.begin(), names.end(), name), 0) << name;
    // Low byte 0x24 is the gap in the list between resume (0x23) and get granted (0x25); neither
    // its request key nor its response key may be registered.
    for (MsgUID key : {0x04000024u, 0x04020024u})
        EXPECT_EQ(std::count(keys.begin(), keys.end(), key), 0) << key;
    // Shifting out 24 bits leaves the top byte, so exactly 18 registered keys may match
    // QMI_SVC_QOS, none beyond those in the list.
    EXPECT_EQ(std::count_if(keys.begin(), keys.end(), [](MsgUID key) { return key >> 24 == QMI_SVC_QOS; }), 18);
}

}  // namespace
