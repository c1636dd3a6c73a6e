// The registry of a program that links every message family: 120 classes, each registered
// once by name and once by key (55 requests, 55 responses, 10 indications), no name or key
// shared, and the QOS modify classes left out.

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "qmi/core/MessageFactory.h"

namespace {

TEST(WholeRegistry, HoldsEveryRegisteredClassOnce)
{
    const MessageFactory& factory = MessageFactory::Instance();
    const std::vector<std::string> names = factory.GetRegisteredNames();
    const std::vector<MsgUID> keys = factory.GetRegisteredUIDs();
    EXPECT_EQ(names.size(), 120u);
    EXPECT_EQ(keys.size(), 120u);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
    EXPECT_EQ(std::set<MsgUID>(keys.begin(), keys.end()).size(), keys.size());

    int requests = 0, responses = 0, indications = 0;
    for (MsgUID key : keys) {
        switch (key >> 16 & 0xFF) {
        case QMI_CTL_FLAG_REQUEST: ++requests; break;
        case QMI_CTL_FLAG_RESPONSE: ++responses; break;
        case QMI_CTL_FLAG_INDICATION: ++indications; break;
        default: ADD_FAILURE() << std::hex << key;
        }
    }
    EXPECT_EQ(requests, 55);
    EXPECT_EQ(responses, 55);
    EXPECT_EQ(indications, 10);

    for (const char* modify : {"QMI_QOS_MODIFY_QOS_REQ", "QMI_QOS_MODIFY_QOS_RSP"})
        EXPECT_EQ(std::count(names.begin(), names.end(), modify), 0) << modify;
    for (MsgUID modify : {0x04000024u, 0x04020024u})
        EXPECT_EQ(std::count(keys.begin(), keys.end(), modify), 0) << std::hex << modify;
}

}  // namespace
