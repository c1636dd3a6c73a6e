// The fuzz target's seeds: each is a valid message of its class, which decodes without a
// warning, and every response and indication class of these services has one.

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/MessageTestSupport.h"

namespace {

// Each seed line holds a hex MsgUID, then hex bytes that begin with a two-byte little-endian
// length; lines that are empty or start with '#' or with "text " are skipped.
TEST(FuzzSeeds, EachDecodesCleanlyAndEveryClassHasOne)
{
    std::ifstream file(TALLINOR_FUZZ_SEEDS);
    ASSERT_TRUE(file) << TALLINOR_FUZZ_SEEDS;
    std::set<MsgUID> seeded;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#' || line.rfind("text ", 0) == 0)
            continue;
        SCOPED_TRACE(line);
        std::istringstream words(line);
        std::string keyText;
        words >> keyText;
        // Parsed in base 16; a key that is not hex makes std::stoul throw, and the test fails
        // there.
        const MsgUID key = static_cast<MsgUID>(std::stoul(keyText, nullptr, 16));
        std::string rest;
        std::getline(words, rest);
        const sim::Bytes data = sim::FromHex(rest);
        ASSERT_GE(data.size(), 2u);
        // Little-endian length of the rest: a seed of 7 bytes must begin 05 00.
        EXPECT_EQ(data[0] | data[1] << 8, static_cast<int>(data.size()) - 2) << "the TLV length";
        EXPECT_TRUE(seeded.insert(key).second) << "one seed per class";

        // As the fuzz target builds it.
        sim::Bytes bytes = {static_cast<uint8_t>(key >> 16), data[0], data[1], static_cast<uint8_t>(key),
                            static_cast<uint8_t>(key >> 8)};
        // After five header bytes (the key's control byte, the seed's two length bytes again, then
        // the message type low byte first) the whole seed, length included, is appended.
        bytes.insert(bytes.end(), data.begin(), data.end());
        StatusCapture status;
        TRCPointer<Message> message = ReceiveOn(static_cast<uint8_t>(key >> 24), bytes);
        ASSERT_FALSE(message.IsNull());
        // The streamed operand is only evaluated when the check fails, so front() is read only
        // when a warning exists.
        EXPECT_TRUE(status.texts.empty()) << status.texts.front();
        const Message& m = *message.Get();
        // The decoded message must rebuild the very key, so a seed that lands in another class
        // fails.
        EXPECT_EQ(MakeMsgUID(m.GetServiceType(), m.GetControlType(), m.GetMessageType()), key);
    }

    // Every registered DMS, NAS or VOICE key that is not a request needs exactly one seed; request
    // seeds are allowed but not required.
    for (MsgUID key : MessageFactory::Instance().GetRegisteredUIDs()) {
        const uint8_t service = key >> 24;
        const uint8_t control = key >> 16 & 0xFF;
        if ((service == QMI_SVC_DMS || service == QMI_SVC_NAS || service == QMI_SVC_VOICE) &&
            control != QMI_CTL_FLAG_REQUEST) {
            EXPECT_EQ(seeded.count(key), 1u) << std::hex << key;
        }
    }
}

}  // namespace
