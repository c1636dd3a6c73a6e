// Feeds arbitrary bytes to MessageFactory::CreateFromMsgBuf under every registered key, and
// arbitrary text to MessageFactory::CreateFromString, alone and as the body of every
// registered name. Nothing may crash, read out of bounds or leak.

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "Src/Mem/TRCPointer.h"
#include "qmi/core/MessageFactory.h"

namespace {

// Runs both print paths into a stream buffer that accepts and drops every character, so printing
// code is exercised without producing output.
void Print(const Message& message)
{
    struct Sink : std::streambuf {
        int_type overflow(int_type c) override { return c; }
        std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
    } buffer;
    std::ostream os(&buffer);
    message.Print(os);
    message.PrintBuffer(os);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    MessageFactory& factory = MessageFactory::Instance();
    // These are static, so the key and name lists are fetched once, on the first input.
    static const std::vector<MsgUID> keys = factory.GetRegisteredUIDs();
    static const std::vector<std::string> names = factory.GetRegisteredNames();

    for (MsgUID key : keys) {
        // For each key, the prefix is the key's third byte, then the first two input bytes or
        // zeros, then the key's low byte and second byte. The input follows, and the key's top
        // byte becomes the service type.
        std::vector<uint8_t> bytes = {static_cast<uint8_t>(key >> 16), size > 0 ? data[0] : uint8_t(0),
                                      size > 1 ? data[1] : uint8_t(0), static_cast<uint8_t>(key),
                                      static_cast<uint8_t>(key >> 8)};
        bytes.insert(bytes.end(), data, data + size);
        MsgBuf buffer(bytes.data(), static_cast<unsigned int>(bytes.size()));
        buffer.SetServiceType(static_cast<uint8_t>(key >> 24));
        TRCPointer<Message> message(factory.CreateFromMsgBuf(buffer));
        if (!message.IsNull())
            Print(*message.Get());
    }
    // The input is also fed alone, with its first byte standing as the service type.
    MsgBuf raw(data, static_cast<unsigned int>(size));
    raw.SetServiceType(size > 0 ? data[0] : 0);
    TRCPointer<Message> received(factory.CreateFromMsgBuf(raw));

    const std::string text(reinterpret_cast<const char*>(data), size);
    TRCPointer<Message> plain(factory.CreateFromString(text));
    for (const std::string& name : names) {
        // Each registered name is tried with the input as its body between braces.
        TRCPointer<Message> message(factory.CreateFromString(name + " {" + text + "}"));
        if (!message.IsNull())
            Print(*message.Get());
    }
    return 0;
}
