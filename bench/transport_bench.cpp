// The transport against the simulated module:
//   RoundTrip:  a request given in its text form to MessageManager::SendMessage until its
//               response notice reaches a subscriber (caller -> read thread -> received-message
//               thread -> subscriber, which wakes the caller);
//   HandOffs:   the baseline, the same three thread hand-offs through the same platform events
//               and waits with nothing else done;
//   Indications: indications from the module to a subscriber, per second.
// Each latency is taken per iteration; after the runs the program prints the medians, the
// 99th percentiles and their ratios, and the CPU time the idle, connected process used in
// one second.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <thread>
#include <vector>

#include "Src/Mem/Notice.h"
#include "bench/BenchSupport.h"
#include "Src/Mem/Publisher.h"
#include "platform/Kernel.h"
#include "qmi/core/Message.h"
#include "sim/SimulatedDriver.h"
#include "transport/DeviceMonitor.h"
#include "transport/MessageManager.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr MsgUID kPktSrvcStatusRsp = 0x01020022;
constexpr MsgUID kPktSrvcStatusInd = 0x01040022;
constexpr int kRoundTrips = 20000;
constexpr int kIndicationBatch = 1000;

// Wakes the caller on the response it waits for, and counts indications.
class Waiter : public NoticeSubscriber {
public:
    Waiter() : response(CreateEventA(nullptr, FALSE, FALSE, nullptr)), batchDone(CreateEventA(nullptr, FALSE, FALSE, nullptr)) {}
    ~Waiter() override
    {
        CloseHandle(response);
        CloseHandle(batchDone);
    }

    void Notify(Publisher<TRCPointer<Notice>>&, const TRCPointer<Notice>& notice) override
    {
        const MsgUID uid = bench::KeyOf(notice);
        if (uid == kPktSrvcStatusRsp)
            SetEvent(response);
        else if (uid == kPktSrvcStatusInd && indications.fetch_add(1) + 1 == batchTarget.load())
            SetEvent(batchDone);
    }

    HANDLE response;
    HANDLE batchDone;
    std::atomic<long> indications{0};
    std::atomic<long> batchTarget{0};
};

// The module plugged in and connected, for the whole run.
struct Rig {
    Rig()
    {
        waiter.Subscribe(MessageManager::Instance());
        driver.PlugIn();
        MessageManager::Instance().Start();
        MessageManager::Instance().EstablishDevice(driver.Names().adapterName, QMI_SVC_DMS);
    }
    ~Rig()
    {
        MessageManager::Instance().Stop();
        waiter.Unsubscribe(MessageManager::Instance());
    }
    bool Connected() const { return DeviceMonitor::Instance().IsConnected(); }

    sim::SimulatedDriver driver;
    Waiter waiter;
};

Rig& TheRig()
{
    static Rig rig;
    return rig;
}

std::vector<double> roundTripMicros;
std::vector<double> handOffMicros;

double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

void RoundTrip(benchmark::State& state)
{
    Rig& rig = TheRig();
    if (!rig.Connected()) {
        state.SkipWithError("the simulated module did not connect");
        return;
    }
    roundTripMicros.clear();
    for (auto _ : state) {
        // The module's own log of what it received is not part of the road measured.
        if (roundTripMicros.size() % 1000 == 0)
            rig.driver.ClearReceived();
        const Clock::time_point start = Clock::now();
        if (!MessageManager::Instance().SendMessage("QMI_WDS_GET_PKT_SRVC_STATUS_REQ {}")) {
            state.SkipWithError("send failed");
            return;
        }
        WaitForSingleObject(rig.waiter.response, INFINITE);
        roundTripMicros.push_back(Micros(Clock::now() - start));
    }
}
BENCHMARK(RoundTrip)->Iterations(kRoundTrips)->Unit(benchmark::kMicrosecond);

// Three threads hand a token on as the request's road does: the caller sets the read event
// (the driver completing a read), the "read thread" sets the queue event, the
// "received-message thread" wakes the caller (the subscriber's signal).
struct HandOffChain {
    HANDLE readDone = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE readExit = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    HANDLE queueNotEmpty = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE stop = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE answered = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    HANDLE reader = nullptr;
    HANDLE receiver = nullptr;

    static DWORD Read(LPVOID self)
    {
        auto* chain = static_cast<HandOffChain*>(self);
        const HANDLE waits[2] = {chain->readExit, chain->readDone};
        while (WaitForMultipleObjects(2, waits, FALSE, INFINITE) == WAIT_OBJECT_0 + 1) {
            ResetEvent(chain->readDone);
            SetEvent(chain->queueNotEmpty);
        }
        return 0;
    }
    static DWORD Receive(LPVOID self)
    {
        auto* chain = static_cast<HandOffChain*>(self);
        const HANDLE waits[2] = {chain->stop, chain->queueNotEmpty};
        while (WaitForMultipleObjects(2, waits, FALSE, INFINITE) == WAIT_OBJECT_0 + 1) {
            ResetEvent(chain->queueNotEmpty);
            SetEvent(chain->answered);
        }
        return 0;
    }

    HandOffChain()
    {
        reader = CreateThread(nullptr, 0, Read, this, 0, nullptr);
        receiver = CreateThread(nullptr, 0, Receive, this, 0, nullptr);
    }
    ~HandOffChain()
    {
        SetEvent(readExit);
        SetEvent(stop);
        for (HANDLE thread : {reader, receiver}) {
            WaitForSingleObject(thread, INFINITE);
            CloseHandle(thread);
        }
        for (HANDLE event : {readDone, readExit, queueNotEmpty, stop, answered})
            CloseHandle(event);
    }
};

void HandOffs(benchmark::State& state)
{
    HandOffChain chain;
    handOffMicros.clear();
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        SetEvent(chain.readDone);
        WaitForSingleObject(chain.answered, INFINITE);
        handOffMicros.push_back(Micros(Clock::now() - start));
    }
}
BENCHMARK(HandOffs)->Iterations(kRoundTrips)->Unit(benchmark::kMicrosecond);

void Indications(benchmark::State& state)
{
    Rig& rig = TheRig();
    if (!rig.Connected()) {
        state.SkipWithError("the simulated module did not connect");
        return;
    }
    for (auto _ : state) {
        rig.waiter.indications.store(0);
        rig.waiter.batchTarget.store(kIndicationBatch);
        rig.driver.ClearReceived();
        for (int i = 0; i < kIndicationBatch; ++i)
            rig.driver.InjectIndication(sim::kWds, 0x0022, {sim::Tlv{0x01, {2, 0}}});
        WaitForSingleObject(rig.waiter.batchDone, INFINITE);
    }
    state.SetItemsProcessed(state.iterations() * kIndicationBatch);
}
BENCHMARK(Indications)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();

    const double tripMedian = bench::Percentile(roundTripMicros, 0.5);
    const double tripP99 = bench::Percentile(roundTripMicros, 0.99);
    const double baseMedian = bench::Percentile(handOffMicros, 0.5);
    const double baseP99 = bench::Percentile(handOffMicros, 0.99);
    std::printf("\nround trip   median %8.1f us   p99 %8.1f us   (%zu samples)\n", tripMedian, tripP99,
                roundTripMicros.size());
    std::printf("hand-offs    median %8.1f us   p99 %8.1f us   (%zu samples)\n", baseMedian, baseP99,
                handOffMicros.size());
    if (baseMedian > 0 && baseP99 > 0)
        std::printf("ratio        median %8.2f      p99 %8.2f\n", tripMedian / baseMedian, tripP99 / baseP99);

    // Idle: connected, nothing sent; every thread of the transport and the module waits.
    if (TheRig().Connected()) {
        const double before = bench::ProcessCpuMillis();
        std::this_thread::sleep_for(std::chrono::seconds(1));
        std::printf("idle         %.2f ms of CPU in 1 s, connected\n", bench::ProcessCpuMillis() - before);
    }
    benchmark::Shutdown();
    return 0;
}
