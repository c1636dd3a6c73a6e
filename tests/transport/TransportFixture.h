#pragma once

// The fixture of the transport's end-to-end scenarios: the simulated driver, a started
// MessageManager and a subscriber that records every notice with the thread it arrived on;
// the tests wait for the notices they expect, never for a time.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Src/Mem/Notice.h"
#include "Src/Mem/Publisher.h"
#include "platform/Kernel.h"
#include "qmi/core/Message.h"
#include "sim/SimulatedDriver.h"
#include "transport/DeviceMonitor.h"
#include "transport/DriverAccess.h"
#include "transport/MessageManager.h"
#include "transport/ServiceChannel.h"

// How long a test waits for what the code guarantees.
inline constexpr std::chrono::seconds kBound{10};

// One notice as the subscriber saw it.
struct Seen {
    uint8_t type = 0;
    uint8_t code = 0;  // status level or device state
    std::string text;
    DeviceNameList names;
    TRCPointer<Message> message;
    std::thread::id thread;

    MsgUID Uid() const
    {
        const Message* m = message.Get();
        return m == nullptr ? 0 : MakeMsgUID(m->GetServiceType(), m->GetControlType(), m->GetMessageType());
    }
};

using Match = std::function<bool(const Seen&)>;

inline Match IsMessage(MsgUID uid) { return [uid](const Seen& s) { return s.type == NT_MSG && s.Uid() == uid; }; }

inline Match IsMessage(MsgUID uid, uint16_t transactionId)
{
    return [uid, transactionId](const Seen& s) {
        return s.type == NT_MSG && s.Uid() == uid && s.message.Get()->GetTransactionId() == transactionId;
    };
}

inline Match IsDevice(uint8_t state) { return [state](const Seen& s) { return s.type == NT_DEVICE && s.code == state; }; }

inline Match IsStatus(const std::string& part)
{
    return [part](const Seen& s) { return s.type == NT_STATUS && s.text.find(part) != std::string::npos; };
}

class Recorder : public NoticeSubscriber {
public:
    void Notify(Publisher<TRCPointer<Notice>>&, const TRCPointer<Notice>& notice) override
    {
        Seen seen;
        seen.type = notice.Get()->GetType();
        seen.thread = std::this_thread::get_id();
        if (auto* status = dynamic_cast<StatusNotice*>(notice.Get())) {
            seen.code = status->GetLevel();
            seen.text = status->GetText();
        } else if (auto* device = dynamic_cast<DeviceNotice*>(notice.Get())) {
            seen.code = device->GetState();
            seen.text = device->GetText();
            seen.names = device->GetDeviceNames();
        } else if (auto* message = dynamic_cast<MsgNotice*>(notice.Get())) {
            seen.message = message->GetMessage();
        }
        if (onArrival)
            onArrival(seen);
        std::lock_guard lock(mutex);
        if (closed)
            ++late;
        seen_.push_back(std::move(seen));
        arrived.notify_all();
    }

    size_t Size()
    {
        std::lock_guard lock(mutex);
        return seen_.size();
    }

    // The first notice at or after `from` that matches, waiting for it up to the bound.
    std::optional<Seen> WaitFor(const Match& match, size_t from = 0)
    {
        std::unique_lock lock(mutex);
        std::optional<Seen> found;
        arrived.wait_for(lock, kBound, [&] {
            for (size_t i = from; i < seen_.size(); ++i) {
                if (match(seen_[i])) {
                    found = seen_[i];
                    return true;
                }
            }
            return false;
        });
        return found;
    }

    std::vector<Seen> Since(size_t from)
    {
        std::lock_guard lock(mutex);
        return std::vector<Seen>(seen_.begin() + static_cast<std::ptrdiff_t>(from), seen_.end());
    }

    size_t Count(const Match& match, size_t from)
    {
        size_t n = 0;
        for (const Seen& s : Since(from))
            n += match(s) ? 1 : 0;
        return n;
    }

    // Every notice after this counts as late.
    void Close()
    {
        std::lock_guard lock(mutex);
        closed = true;
    }

    int Late()
    {
        std::lock_guard lock(mutex);
        return late;
    }

    // Runs on the publishing thread before each notice is recorded; set and cleared only
    // while no thread of the transport runs.
    std::function<void(const Seen&)> onArrival;

private:
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<Seen> seen_;
    bool closed = false;
    int late = 0;
};

template <class T>
const T* As(const Seen& seen)
{
    return dynamic_cast<const T*>(seen.message.Get());
}

class TransportTest : public testing::Test {
protected:
    void SetUp() override
    {
        platform::SetSleepHook([this](DWORD milliseconds) {
            std::function<void()> during;
            {
                std::lock_guard lock(pauseMutex);
                pauses.push_back(milliseconds);
                during = duringPause;
            }
            if (during)
                during();
        });
        driver = std::make_unique<sim::SimulatedDriver>();
        // A read thread that a loaded machine keeps waiting must not count as hung: the
        // tests count the status texts that closing a channel publishes.
        closeTimeout = ServiceThreadCloseTimeout;
        ServiceThreadCloseTimeout = static_cast<int>(std::chrono::milliseconds(kBound).count());
        // As the main window does before it rescans: the list left by an earlier run is not news.
        DeviceMonitor::Instance().ClearAdapters();
        recorder.Subscribe(Manager());
    }

    void TearDown() override
    {
        Manager().Stop();
        recorder.Close();
        // Nothing may reach the subscriber any more, whatever the module does now.
        if (driver->IsPluggedIn()) {
            driver->InjectIndication(sim::kWds, 0x0022, {});
            driver->PullOut();
        }
        driver.reset();
        recorder.Unsubscribe(Manager());
        platform::SetSleepHook({});
        ServiceThreadCloseTimeout = closeTimeout;
        EXPECT_EQ(recorder.Late(), 0);
    }

    static MessageManager& Manager() { return MessageManager::Instance(); }
    static DeviceMonitor& Monitor() { return DeviceMonitor::Instance(); }
    const std::string& Adapter() const { return driver->Names().adapterName; }

    std::vector<DWORD> Pauses()
    {
        std::lock_guard lock(pauseMutex);
        return pauses;
    }
    void ClearPauses()
    {
        std::lock_guard lock(pauseMutex);
        pauses.clear();
    }

    // Plugs the module in, starts the transport and connects on DMS.
    void PlugStartConnect(uint8_t serviceType = QMI_SVC_DMS)
    {
        ASSERT_TRUE(driver->PlugIn());
        ASSERT_TRUE(Manager().Start());
        ASSERT_TRUE(recorder.WaitFor(IsDevice(DT_ADAPTER_LIST)));  // the monitor's first scan
        Manager().EstablishDevice(Adapter(), serviceType);
        ASSERT_TRUE(Monitor().IsConnected());
        ASSERT_TRUE(driver->WaitForPendingNotifications(1, kBound));
    }

    // Sends a request and waits for its response.
    std::optional<Seen> Exchange(const std::string& request, MsgUID response)
    {
        const size_t from = recorder.Size();
        uint16_t transactionId = 0;
        if (!Manager().SendMessageWithTxId(request, transactionId))
            return std::nullopt;
        return recorder.WaitFor(IsMessage(response, transactionId), from);
    }

    void ExpectAllChannelsClosed()
    {
        for (uint8_t type = 0; type < MessageManager::SERVICE_CHANNEL_COUNT; ++type)
            EXPECT_FALSE(Manager().GetChannel(type)->IsOpen()) << "service " << int(type);
        for (uint8_t service : sim::kDriverServices)
            EXPECT_EQ(driver->ClientCount(service), 0u) << "service " << int(service);
    }

    Recorder recorder;
    std::unique_ptr<sim::SimulatedDriver> driver;
    std::mutex pauseMutex;
    std::vector<DWORD> pauses;
    std::function<void()> duringPause;
    int closeTimeout = 0;
};
