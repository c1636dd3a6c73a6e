// The cost of the message model per message, against a baseline of allocating a heap
// buffer and copying the same bytes into it:
//   Unpack: a response created from its received buffer and its fields read;
//   Print:  its readable form written to a stream;
//   Pack:   a request created from its text form (built and packed);
//   Counted: a message object made and released without reading anything.
// Small: a start-network-interface-like response (18 bytes) and a PIN request; large: a
// profile-settings-like response (116 bytes) and a modify-profile request with ten TLVs.

#include <benchmark/benchmark.h>

#include <cstring>
#include <ostream>
#include <sstream>
#include <streambuf>

#include "Src/Mem/TRCPointer.h"
#include "qmi/core/MessageFactory.h"
#include "tests/qmi/Bytes.h"
#include "tests/qmi/TestMessages.h"

namespace {

const char SMALL_RSP[] = "02 01 00 20 00 0B 00  02 04 00 00 00 00 00  01 04 00 12 34 56 78";
const char LARGE_RSP[] =
    "02 01 00 2B 00 6D 00  02 04 00 00 00 00 00  10 08 00 49 6E 74 65 72 6E 65 74  11 01 00 00"
    "  14 0C 00 69 6E 74 65 72 6E 65 74 2E 63 6F 6D  15 04 00 08 08 08 08  16 04 00 04 04 08 08"
    "  17 09 00 03 00 10 00 00 00 20 00 00  1B 04 00 75 73 65 72  1C 06 00 73 65 63 72 65 74"
    "  1D 01 00 03  1E 04 00 01 02 00 0A  28 10 00 01 00 00 00 00 00 00 00 00 00 00 00 00 00 B8 0D";

const char SMALL_REQ[] = "TEST_VERIFY_PIN_REQ\n{\n  PinId 1\n  PinValue 1234\n}\n";
const char LARGE_REQ[] =
    "TEST_MODIFY_PROFILE_REQ\n{\n  ProfileType 0\n  ProfileIndex 1\n  ProfileName Internet\n"
    "  ApnName internet.com\n  PrimaryDnsIpv4AddrPref 8.8.8.8\n  ReqTrafficClass 3\n  ReqMaxUplinkBitrate 64\n"
    "  ReqMaxDownlinkBitrate 384\n  Username user\n  Password secret\n  Ipv6AddrPref 2001:db8:0:0:0:0:0:1\n"
    "  AuthPassword x\n  ProfileId3gpp 1\n}\n";

// A stream that only counts what is written: the cost of formatting, not of a sink.
class CountingBuffer : public std::streambuf {
protected:
    int_type overflow(int_type c) override
    {
        ++count;
        return c;
    }
    std::streamsize xsputn(const char*, std::streamsize n) override
    {
        count += n;
        return n;
    }

public:
    std::size_t count = 0;
};

void Baseline(benchmark::State& state, const char* hex)
{
    const std::vector<uint8_t> bytes = Bytes(hex);
    for (auto _ : state) {
        uint8_t* copy = new uint8_t[bytes.size()];
        std::memcpy(copy, bytes.data(), bytes.size());
        benchmark::DoNotOptimize(copy);
        delete[] copy;
    }
}

// What every message costs before any byte is read: the object made, counted by its
// pointer (two atomic operations) and released.
void Counted(benchmark::State& state)
{
    for (auto _ : state) {
        TRCPointer<Message> message(new THeapObject<TestStartRsp>());
        benchmark::DoNotOptimize(message.Get());
    }
}

void UnpackSmall(benchmark::State& state, const char* hex)
{
    MsgBuf buffer = Received(TEST_SERVICE, hex);
    for (auto _ : state) {
        TRCPointer<Message> message(MessageFactory::Instance().CreateFromMsgBuf(buffer));
        const auto* m = static_cast<const TestStartRsp*>(message.Get());
        benchmark::DoNotOptimize(m->GetResultCode());
        benchmark::DoNotOptimize(m->GetPktDataHandle());
    }
}

void UnpackLarge(benchmark::State& state, const char* hex)
{
    MsgBuf buffer = Received(TEST_SERVICE, hex);
    for (auto _ : state) {
        TRCPointer<Message> message(MessageFactory::Instance().CreateFromMsgBuf(buffer));
        const auto* m = static_cast<const TestProfileSettingsRsp*>(message.Get());
        benchmark::DoNotOptimize(m->GetResultCode());
        benchmark::DoNotOptimize(m->GetApnName());
        benchmark::DoNotOptimize(m->GetPdpType());
    }
}

void Print(benchmark::State& state, const char* hex)
{
    MsgBuf buffer = Received(TEST_SERVICE, hex);
    TRCPointer<Message> message(MessageFactory::Instance().CreateFromMsgBuf(buffer));
    CountingBuffer sink;
    std::ostream os(&sink);
    for (auto _ : state)
        message.Get()->Print(os);
    benchmark::DoNotOptimize(sink.count);
}

void Pack(benchmark::State& state, const char* text)
{
    for (auto _ : state) {
        TRCPointer<Message> message(MessageFactory::Instance().CreateFromString(text));
        benchmark::DoNotOptimize(message.Get()->GetMsgBuf());
    }
}

BENCHMARK_CAPTURE(Baseline, Small, SMALL_RSP);
BENCHMARK_CAPTURE(Baseline, Large, LARGE_RSP);
BENCHMARK(Counted);
BENCHMARK_CAPTURE(UnpackSmall, Small, SMALL_RSP);
BENCHMARK_CAPTURE(UnpackLarge, Large, LARGE_RSP);
BENCHMARK_CAPTURE(Print, Small, SMALL_RSP);
BENCHMARK_CAPTURE(Print, Large, LARGE_RSP);
BENCHMARK_CAPTURE(Pack, Small, SMALL_REQ);
BENCHMARK_CAPTURE(Pack, Large, LARGE_REQ);

}  // namespace

BENCHMARK_MAIN();
