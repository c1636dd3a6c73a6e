#pragma once

// Checks that message classes are registered by their names and keys, and that the registry
// makes each of them: requests only from their text form, responses and indications only
// from received bytes.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Src/Mem/TRCPointer.h"
#include "qmi/core/MessageFactory.h"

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

inline void ExpectRegistered(const std::vector<Registration>& all)
{
    MessageFactory& factory = MessageFactory::Instance();
    const std::vector<std::string> names = factory.GetRegisteredNames();
    const std::vector<MsgUID> keys = factory.GetRegisteredUIDs();
    for (const Registration& r : all) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(std::count(names.begin(), names.end(), r.name), 1);
        EXPECT_EQ(std::count(keys.begin(), keys.end(), r.key), 1);

        // By key: the header alone of a message of this kind.
        const uint8_t control = r.key >> 16 & 0xFF;
        const uint8_t header[] = {control, 0x01, 0x00, static_cast<uint8_t>(r.key & 0xFF),
                                  static_cast<uint8_t>(r.key >> 8 & 0xFF), 0x00, 0x00};
        MsgBuf buffer(header, sizeof header);
        buffer.SetServiceType(static_cast<uint8_t>(r.key >> 24));
        TRCPointer<Message> received(factory.CreateFromMsgBuf(buffer));
        const bool request = control == QMI_CTL_FLAG_REQUEST;
        EXPECT_EQ(received.IsNull(), request) << "requests are never made from received bytes";

        // By name: only requests are made from the text form.
        TRCPointer<Message> built(factory.CreateFromString(r.name + " { " + r.body + " }"));
        EXPECT_EQ(built.IsNull(), !request) << "responses and indications are never built from text";

        Message* made = request ? built.Get() : received.Get();
        ASSERT_NE(made, nullptr);
        EXPECT_TRUE(r.isClass(made));
        EXPECT_EQ(MakeMsgUID(made->GetServiceType(), made->GetControlType(), made->GetMessageType()), r.key);
        EXPECT_EQ(made->GetDef()->registeredName, r.name);
    }
}
