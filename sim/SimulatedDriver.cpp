/*
 * Simulates a USB modem driver on the platform's device layer. A Core keeps the module, the
 * per-file clients and the pending requests under one mutex. DriverFile objects registered under
 * the control and service file names forward each open, request, cancel and close to the Core.
 * Written frames go to SimulatedModule; Deliver queues its answers per client and Serve hands them
 * to pending reads, while a timer thread releases answers held until a deadline. The
 * SimulatedDriver facade adds and removes the registry entries and devices of plugging in and
 * pulling out, shares a decoy machine with other drivers, and lets tests inject frames, fail calls
 * and wait on state.
 */
#include "sim/SimulatedDriver.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "platform/DeviceNamespace.h"
#include "platform/DeviceStore.h"
#include "platform/Registry.h"

namespace sim {

namespace {

// Service versions the driver reports in SERVICE_INFO.
struct ServiceVersion {
    uint8_t service;
    uint16_t major;
    uint16_t minor;
};
// Caps received_: once this many requests are logged, Write drops the oldest before adding a new
// one.
constexpr size_t kReceivedLogLimit = 10000;

// Major and minor version for each listed service. A known service missing from this list reports
// zero versions in SERVICE_INFO.
constexpr ServiceVersion kVersions[] = {{kCtl, 1, 3}, {kWds, 1, 8}, {kDms, 1, 3}, {kNas, 1, 2}, {kQos, 1, 2}, {kVoice, 1, 0}};

std::string Join(const std::string& a, const std::string& b) { return a + "\\" + b; }

// A device record with the ids the store and the registry share.
platform::DeviceInfo Device(const GUID& cls, const std::string& className, const std::string& instanceId,
                            std::vector<std::string> hardwareIds, const std::string& friendlyName,
                            const std::string& description, const std::string& driverKey) {
    // Only these fields are set; hidden, status and problem keep the DeviceInfo defaults.
    platform::DeviceInfo d;
    d.classGuid = cls;
    d.className = className;
    d.instanceId = instanceId;
    d.hardwareIds = std::move(hardwareIds);
    d.friendlyName = friendlyName;
    d.description = description;
    d.driverKey = driverKey;
    return d;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The driver's state, shared with the device objects the platform calls.

class SimulatedDriver::Core : public std::enable_shared_from_this<SimulatedDriver::Core> {
public:
    explicit Core(DriverNames names) : names_(std::move(names)) {
        // The timer thread runs from construction until StopTimer and touches module_ only while
        // holding mutex_.
        timer_ = std::thread([this] { TimerLoop(); });
    }

    ~Core() = default;

    // stopping_ is set under the lock so TimerLoop cannot miss it between its check and its wait;
    // then the thread is woken and joined. This must run before Core is destroyed, since
    // destroying a joinable std::thread terminates the program.
    void StopTimer() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        if (timer_.joinable()) timer_.join();
    }

    std::string ServiceFileName(uint8_t service) const {
        // A service that ServiceName knows by name is suffixed with that name; otherwise the
        // number is used, so service 200 gives the control file's name followed by "_200".
        return names_.controlFile + "_" + (ServiceName(service) ? ServiceName(service) : std::to_string(service));
    }

    // --- what the platform calls -------------------------------------------------------

    DWORD Open(const platform::FileObjectPtr& file, bool control, uint8_t service) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!plugged_) return ERROR_DEVICE_NOT_CONNECTED;
        // passOpens_ first lets that many matching opens through, then failOpens_ matching opens
        // fail. FailOpens(2, err, ControlFile, 1) passes one control-file open and fails the next
        // two. Opens that do not match the target are neither passed nor counted.
        if (failOpens_ > 0 && (failTarget_ == OpenTarget::AnyFile ||
                               (failTarget_ == OpenTarget::ControlFile) == control)) {
            if (passOpens_ > 0) {
                --passOpens_;
            } else {
                --failOpens_;
                return failError_;
            }
        }
        // Only service files become clients; reads and writes on the control file later fail
        // because it has no entry here.
        if (!control) clients_[file->Id()] = Client{service, nextClient_++, false, {}, {}};
        changed_.notify_all();
        return ERROR_SUCCESS;
    }

    void Submit(const platform::IoRequestPtr& request, bool control, uint8_t service) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!plugged_) {
            Fail(request, ERROR_DEVICE_NOT_CONNECTED);
            return;
        }
        switch (request->Kind()) {
            case platform::IoKind::Control: Control(request, control, service); break;
            case platform::IoKind::Write: Write(request); break;
            case platform::IoKind::Read: Read(request); break;
        }
    }

    void Cancelled(const platform::IoRequestPtr& request) {
        std::unique_lock<std::mutex> lock(mutex_);
        // Removed from whichever list holds it, so nothing completes the request after its cancel.
        Forget(notifications_, request);
        auto it = clients_.find(request->File()->Id());
        if (it != clients_.end()) Forget(it->second.reads, request);
        changed_.notify_all();
        // Only cancels of reads on a file of the held service block; every other cancel returns at
        // once.
        if (it == clients_.end() || request->Kind() != platform::IoKind::Read || holdCancels_ != it->second.service)
            return;
        // Held: the thread that cancelled stays here until the test or a pull-out lets it go.
        ++heldCancels_;
        changed_.notify_all();
        // The wait releases mutex_, so the rest of the driver, including the call that releases
        // the hold, keeps working while this thread is held.
        changed_.wait(lock, [&] { return !holdCancels_; });
        --heldCancels_;
        // Counts, for CancelsReturnedToClosedFiles, held cancels whose file was closed by the time
        // they returned.
        if (!request->File()->IsOpen()) ++cancelsReturnedToClosedFiles_;
        changed_.notify_all();
    }

    void Closed(const platform::FileObjectPtr& file) {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = clients_.find(file->Id());
        if (it == clients_.end()) return;
        // The module is told that this client id is gone before the entry is erased.
        module_.ClientClosed(it->second.id);
        clients_.erase(it);
        changed_.notify_all();
    }

    // --- plug and pull -------------------------------------------------------------------

    bool SetPlugged(bool plugged) {
        std::lock_guard<std::mutex> lock(mutex_);
        // Returns false when nothing changes, so a repeated PlugIn or PullOut skips its registry
        // and device work.
        if (plugged_ == plugged) return false;
        plugged_ = plugged;
        if (!plugged) {
            // Clearing the hold releases any threads blocked in Cancelled.
            holdCancels_.reset();
            // Pending notification waits complete with the detached bit as the first byte of a
            // little-endian 32-bit mask.
            const uint8_t mask[4] = {kDeviceDetachedMask, 0, 0, 0};
            for (const platform::IoRequestPtr& r : notifications_) r->Complete(ERROR_SUCCESS, mask);
            notifications_.clear();
            // The platform fails the requests still pending and makes no more calls for
            // the files of a removed device.
            // The module loses power: nothing held will be answered.
            for (const auto& [file, c] : clients_) module_.ClientClosed(c.id);
            clients_.clear();
            ModuleState& s = module_.State();
            // The call and every report flag are reset, so a later plug-in starts with no session
            // and no indications turned on. Fields not listed here, such as PIN settings, keep
            // their values.
            s.sessionUp = s.callByModule = false;
            s.packetDataHandle = 0;
            s.reportPowerState = s.reportPinState = s.reportSignalStrength = false;
            s.reportChannelRate = s.reportDataBearerTech = s.reportDormancyStatus = false;
            s.reportCurrentDataBearerTech = false;
        }
        changed_.notify_all();
        return true;
    }

    bool IsPlugged() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return plugged_;
    }

    // --- test control --------------------------------------------------------------------

    void FailOpens(int count, DWORD error, OpenTarget target, int after) {
        std::lock_guard<std::mutex> lock(mutex_);
        // A new call replaces any earlier failure setup rather than adding to it.
        passOpens_ = after;
        failOpens_ = count;
        failError_ = error;
        failTarget_ = target;
    }

    void FailWrites(int count, DWORD error, DWORD bytesWritten) {
        std::lock_guard<std::mutex> lock(mutex_);
        failWrites_ = count;
        failWriteError_ = error;
        failWriteBytes_ = bytesWritten;
    }

    void HoldReadCancels(std::optional<uint8_t> service) {
        std::lock_guard<std::mutex> lock(mutex_);
        // nullopt ends the hold; the notify wakes threads waiting in Cancelled.
        holdCancels_ = service;
        changed_.notify_all();
    }

    void CompleteNotifications(uint32_t mask) {
        std::lock_guard<std::mutex> lock(mutex_);
        // Packed little-endian, so 0x00000102 gives 02 01 00 00.
        const uint8_t bytes[4] = {static_cast<uint8_t>(mask), static_cast<uint8_t>(mask >> 8),
                                  static_cast<uint8_t>(mask >> 16), static_cast<uint8_t>(mask >> 24)};
        for (const platform::IoRequestPtr& r : notifications_) r->Complete(ERROR_SUCCESS, bytes);
        notifications_.clear();
        changed_.notify_all();
    }

    // Runs f on the module under the lock and delivers the frames it returns.
    template <class F>
    void WithModule(F f) {
        std::lock_guard<std::mutex> lock(mutex_);
        // The frames f returns are delivered while the lock is still held, so they are queued
        // before any other request is handled.
        Deliver(f(module_));
        // Wakes the timer, since f may have changed the next deadline.
        wake_.notify_all();
    }

    template <class F>
    auto Inspect(F f) const {
        std::lock_guard<std::mutex> lock(mutex_);
        // The callback sees module_, the received log, the clients and the number of pending
        // notification waits, all read under the lock.
        return f(module_, received_, clients_, notifications_.size());
    }

    void Broadcast(uint8_t service, Bytes frame) {
        std::lock_guard<std::mutex> lock(mutex_);
        // kAllClients sends the frame to every active client of the service.
        Deliver({Outgoing{service, kAllClients, std::move(frame)}});
    }

    void ClearReceived() {
        std::lock_guard<std::mutex> lock(mutex_);
        received_.clear();
    }

    template <class Pred>
    bool WaitFor(std::chrono::milliseconds timeout, Pred pred) {
        std::unique_lock<std::mutex> lock(mutex_);
        // pred runs under mutex_, so it may read Core's members directly. The result is false if
        // the timeout passes first.
        return changed_.wait_for(lock, timeout, [&] { return pred(); });
    }

    // Members read by the wait predicates of the facade (always under mutex_).
    struct Client {
        uint8_t service;
        int id;
        // Set by the first read or write: a file that does neither (the detach watch's, which
        // only waits for the device notification) is sent no indications.
        bool active = false;
        std::deque<Bytes> inbox;
        std::vector<platform::IoRequestPtr> reads;
    };
    // Frames pushed out of full inboxes, summed over all clients.
    size_t droppedFrames_ = 0;
    // Threads currently blocked inside Cancelled.
    size_t heldCancels_ = 0;
    size_t cancelsReturnedToClosedFiles_ = 0;
    std::deque<ReceivedRequest> received_;
    // Keyed by the platform's file id; only service files appear here.
    std::map<uint64_t, Client> clients_;
    // Pending device-notification waits. CompleteNotifications or a pull-out completes them all at
    // once; a cancel removes one.
    std::vector<platform::IoRequestPtr> notifications_;

private:
    static void Fail(const platform::IoRequestPtr& r, DWORD error) {
        // Writes complete with a byte count, so a failed write uses the write completion with zero
        // bytes.
        if (r->Kind() == platform::IoKind::Write)
            r->CompleteWrite(error, 0);
        else
            r->Complete(error);
    }

    static void Forget(std::vector<platform::IoRequestPtr>& list, const platform::IoRequestPtr& r) {
        std::erase(list, r);
    }

    void Control(const platform::IoRequestPtr& r, bool control, uint8_t fileService) {
        const std::vector<BYTE>& in = r->Input();
        switch (r->ControlCode()) {
            // Only the control file answers this request, with the service file's name followed by
            // a zero byte.
            case kIoctlGetServiceFile: {
                if (!control) return Fail(r, ERROR_INVALID_FUNCTION);
                if (in.empty() || !IsKnownService(in[0])) return Fail(r, ERROR_INVALID_PARAMETER);
                std::string name = ServiceFileName(in[0]);
                // The capacity must include the terminator, so a 10-character name needs 11 bytes.
                if (r->OutputCapacity() < name.size() + 1) return Fail(r, ERROR_INSUFFICIENT_BUFFER);
                std::vector<BYTE> out(name.begin(), name.end());
                out.push_back(0);
                r->Complete(ERROR_SUCCESS, out);
                return;
            }
            case kIoctlGetServiceInfo: {
                // Without input, the request describes the file's own service.
                const uint8_t service = in.empty() ? fileService : in[0];
                if (!IsKnownService(service)) return Fail(r, ERROR_INVALID_PARAMETER);
                if (r->OutputCapacity() < kServiceInfoSize) return Fail(r, ERROR_INSUFFICIENT_BUFFER);
                std::vector<BYTE> out(kServiceInfoSize, 0);
                for (const ServiceVersion& v : kVersions) {
                    if (v.service != service) continue;
                    out[0] = static_cast<BYTE>(v.major);
                    out[1] = static_cast<BYTE>(v.major >> 8);
                    out[2] = static_cast<BYTE>(v.minor);
                    out[3] = static_cast<BYTE>(v.minor >> 8);
                }
                const std::string name = ServiceName(service);
                // The name goes from offset 8 on, after the versions at 0 to 3 and four zero
                // bytes; the rest of the buffer stays zero.
                std::copy(name.begin(), name.end(), out.begin() + 8);
                r->Complete(ERROR_SUCCESS, out);
                return;
            }
            case kIoctlQueryControlByte: {
                const BYTE answer[1] = {1};
                r->Complete(ERROR_SUCCESS, answer);
                return;
            }
            case kIoctlQueryControlDword: {
                const BYTE answer[4] = {0, 0, 0, 0};
                r->Complete(ERROR_SUCCESS, answer);
                return;
            }
            case kIoctlWaitDeviceNotification:
                if (r->OutputCapacity() < 4) return Fail(r, ERROR_INSUFFICIENT_BUFFER);
                // Kept without an answer until CompleteNotifications, a pull-out or its cancel.
                notifications_.push_back(r);
                changed_.notify_all();
                return;
            default: return Fail(r, ERROR_INVALID_FUNCTION);
        }
    }

    void Write(const platform::IoRequestPtr& r) {
        auto it = clients_.find(r->File()->Id());
        if (it == clients_.end()) return Fail(r, ERROR_INVALID_FUNCTION);  // the control file
        // An injected failure happens before the client is marked active and before logging, so
        // the failed write reaches neither the module nor the received log.
        if (failWrites_ > 0) {
            --failWrites_;
            r->CompleteWrite(failWriteError_, failWriteBytes_);
            return;
        }
        Client& c = it->second;
        c.active = true;
        const Bytes bytes(r->Input().begin(), r->Input().end());
        // A long run of the program must not grow the log without bound.
        if (received_.size() >= kReceivedLogLimit) received_.pop_front();
        // Decode's result is kept even when empty, so waits can match requests by message id while
        // undecodable frames still appear in the log.
        received_.push_back(ReceivedRequest{c.service, c.id, bytes, Decode(bytes)});
        std::vector<Outgoing> out;
        // A frame the module refuses completes with ERROR_INVALID_DATA and zero bytes, and nothing
        // is delivered.
        if (!module_.Receive(c.service, c.id, bytes, out)) {
            r->CompleteWrite(ERROR_INVALID_DATA, 0);
        } else {
            r->CompleteWrite(ERROR_SUCCESS, static_cast<DWORD>(bytes.size()));
            Deliver(std::move(out));
        }
        changed_.notify_all();
        wake_.notify_all();  // a held answer may have a deadline now
    }

    void Read(const platform::IoRequestPtr& r) {
        auto it = clients_.find(r->File()->Id());
        if (it == clients_.end()) return Fail(r, ERROR_INVALID_FUNCTION);
        it->second.active = true;
        // Reads queue in arrival order, and any frames already waiting are handed over before this
        // call returns.
        it->second.reads.push_back(r);
        Serve(it->second);
        changed_.notify_all();
    }

    // Hands queued frames to pending reads, oldest first, one frame per read.
    static void Serve(Client& c) {
        while (!c.inbox.empty() && !c.reads.empty()) {
            platform::IoRequestPtr r = c.reads.front();
            c.reads.erase(c.reads.begin());
            // If Complete reports failure, the frame stays at the front for the next read; the
            // read itself is removed in either case.
            if (r->Complete(ERROR_SUCCESS, c.inbox.front())) c.inbox.pop_front();
        }
    }

    // Queues each frame for its client, or an indication for every active client of the
    // service. An inbox holds at most kInboxLimit frames: beyond that the oldest is dropped.
    void Deliver(std::vector<Outgoing> frames) {
        // Frames produced while the module is pulled out are discarded.
        if (!plugged_) return;
        for (Outgoing& o : frames) {
            for (auto& [id, c] : clients_) {
                if (c.service != o.service) continue;
                // Broadcasts reach only active clients; addressed frames reach only the client
                // with that id.
                if (o.client == kAllClients ? !c.active : o.client != c.id) continue;
                // With a full inbox, the oldest frame is dropped and droppedFrames_ grows by one
                // before the new frame is queued.
                if (c.inbox.size() >= kInboxLimit) {
                    c.inbox.pop_front();
                    ++droppedFrames_;
                }
                c.inbox.push_back(o.bytes);
                Serve(c);
            }
        }
    }

    void TimerLoop() {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!stopping_) {
            // Sleeps until the module's earliest deadline, or with no timeout when nothing is
            // held. WithModule, Write and StopTimer notify wake_ so the deadline is recomputed.
            if (std::optional<Clock::time_point> next = module_.NextDeadline())
                wake_.wait_until(lock, *next);
            else
                wake_.wait(lock);
            if (stopping_) break;
            // Delivers whatever the module reports as due now; after an early or spurious wake-up
            // that may be nothing.
            Deliver(module_.ReleaseDue(Clock::now()));
        }
    }

    const DriverNames names_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;  // requests received, clients opened or closed
    std::condition_variable wake_;     // the timer: a new deadline or stop
    std::thread timer_;
    bool stopping_ = false;
    bool plugged_ = false;
    SimulatedModule module_;
    // Client ids start at 1 and are not reused for as long as the driver lives.
    int nextClient_ = 1;
    int failOpens_ = 0;
    int passOpens_ = 0;
    DWORD failError_ = ERROR_GEN_FAILURE;
    OpenTarget failTarget_ = OpenTarget::AnyFile;
    int failWrites_ = 0;
    DWORD failWriteError_ = ERROR_GEN_FAILURE;
    DWORD failWriteBytes_ = 0;
    std::optional<uint8_t> holdCancels_;  // the service whose read cancels are held
};

namespace {

// One registered name: the control file or the file of one service.
class DriverFile : public platform::Device {
public:
    // Each registered name holds its own reference to the Core, so the Core lives as long as the
    // platform keeps any of these devices.
    DriverFile(std::shared_ptr<SimulatedDriver::Core> core, bool control, uint8_t service)
        : core_(std::move(core)), control_(control), service_(service) {}
    DWORD Open(const platform::FileObjectPtr& file) override { return core_->Open(file, control_, service_); }
    void Submit(const platform::IoRequestPtr& request) override { core_->Submit(request, control_, service_); }
    void Cancelled(const platform::IoRequestPtr& request) override { core_->Cancelled(request); }
    void Closed(const platform::FileObjectPtr& file) override { core_->Closed(file); }

private:
    std::shared_ptr<SimulatedDriver::Core> core_;
    bool control_;
    uint8_t service_;
};

// Devices and registry entries of the machine the module is plugged into: other USB
// devices, a network adapter that is not USB, a hidden disabled miniport whose name
// looks like the module's, a serial port. They make the scans' filters matter.
struct Machine {
    std::vector<DEVINST> devices;
    std::vector<std::string> keys;
    // Whether this machine wrote the serial-port value, so that teardown deletes only a value it
    // created.
    bool serialValue = false;
};

const char* kMachineSerialValue = "\\Device\\Serial0";

Machine BuildMachine() {
    Machine m;
    platform::RegistryCreateKey(kSerialCommKey);
    m.serialValue = platform::RegistrySetString(kSerialCommKey, kMachineSerialValue, "COM1");
    const std::string hub = Join(kUsbEnumKey, "ROOT_HUB20");
    platform::RegistrySetString(Join(hub, "4&1B2C3D4E&0"), "DeviceDesc", "USB Root Hub");
    platform::RegistrySetString(Join(hub, "4&1B2C3D4E&0"), "Driver", "{36FC9E60-C465-11CF-8056-444553540000}\\0001");
    const std::string mouse = Join(kUsbEnumKey, "VID_046D&PID_C077");
    platform::RegistrySetString(Join(mouse, "5&2A3B4C5D&0&1"), "DeviceDesc", "USB Input Device");
    platform::RegistrySetString(Join(mouse, "5&2A3B4C5D&0&1"), "Driver", "{745A17A0-74D3-11D0-B6FE-00A0C90F57DA}\\0003");
    m.keys = {hub, mouse};

    const std::string pci = "PCI\\VEN_8086&DEV_100E&SUBSYS_001E8086&REV_02";
    m.devices.push_back(platform::AddDevice(Device(GUID_DEVCLASS_NET, "Net", pci + "\\3&267A616A&0&18", {pci},
                                                   "Intel(R) PRO/1000 MT Network Connection",
                                                   "Intel(R) PRO/1000 MT Network Connection",
                                                   platform::GuidToString(GUID_DEVCLASS_NET) + "\\0001")));
    platform::DeviceInfo miniport =
        Device(GUID_DEVCLASS_NET, "Net", "ROOT\\MS_NDISWANWEA\\0000", {"ms_ndiswanwea"},
               "WAN Miniport (Wireless Ethernet Adapter)", "WAN Miniport (Wireless Ethernet Adapter)",
               platform::GuidToString(GUID_DEVCLASS_NET) + "\\0002");
    // Hidden and disabled with a problem code, so a scan must look past a name that resembles the
    // module's.
    miniport.hidden = true;
    miniport.status |= DN_HAS_PROBLEM;
    miniport.problem = CM_PROB_DISABLED;
    m.devices.push_back(platform::AddDevice(miniport));
    m.devices.push_back(platform::AddDevice(Device(GUID_DEVCLASS_PORTS, "Ports", "ACPI\\PNP0501\\1", {"ACPI\\PNP0501"},
                                                   "Communications Port (COM1)", "Communications Port",
                                                   platform::GuidToString(GUID_DEVCLASS_PORTS) + "\\0000")));
    return m;
}

void TearDownMachine(const Machine& m) {
    // Removes devices first, then keys, then the serial value only if BuildMachine wrote it.
    for (DEVINST d : m.devices) platform::RemoveDevice(d);
    for (const std::string& k : m.keys) platform::RegistryDeleteKey(k);
    if (m.serialValue) platform::RegistryDeleteValue(kSerialCommKey, kMachineSerialValue);
}

// The machine is shared by every driver alive: built by the first, taken down by the last.
// Never destroyed, so that a driver that outlives static destruction can still release it.
struct SharedMachine {
    std::mutex mutex;
    int users = 0;
    Machine machine;
};

SharedMachine& TheMachine() {
    // Function-static initialization happens once even under concurrent first calls, so every
    // driver shares one instance.
    static SharedMachine* shared = new SharedMachine;
    return *shared;
}

void UseMachine() {
    SharedMachine& m = TheMachine();
    std::lock_guard<std::mutex> lock(m.mutex);
    // The first user builds the machine; later users only add to the count.
    if (m.users++ == 0) m.machine = BuildMachine();
}

void ReleaseMachine() {
    SharedMachine& m = TheMachine();
    std::lock_guard<std::mutex> lock(m.mutex);
    // The last user tears the machine down, and a later driver builds it afresh.
    if (--m.users == 0) TearDownMachine(m.machine);
}

// Deletes a USB instance key and its device key when no other instance is left in it.
void DeleteInstanceKey(const std::string& instanceKey) {
    platform::RegistryDeleteKey(instanceKey);
    // The parent key is found by cutting at the last backslash, so A\B\C gives A\B.
    const std::string deviceKey = instanceKey.substr(0, instanceKey.rfind('\\'));
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, deviceKey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return;
    DWORD subKeys = 0;
    const LONG result =
        RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    RegCloseKey(key);
    // The parent is deleted only when its subkey count reads as zero; any failed query leaves it
    // in place.
    if (result == ERROR_SUCCESS && subKeys == 0) platform::RegistryDeleteKey(deviceKey);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The facade

// What the driver added to the registry and the device store, to take away again.
struct SimulatedDriver::Entries {
    // Devices added at plug-in and removed at pull-out.
    std::vector<DEVINST> moduleDevices;
    std::vector<std::string> usbKeys;    // instance keys below the USB enumeration
    // Class keys below which the control file is named; they are removed only when the driver is
    // destroyed.
    std::vector<std::string> classKeys;
};

SimulatedDriver::SimulatedDriver(DriverNames names)
    : names_(std::move(names)), core_(std::make_shared<Core>(names_)), entries_(std::make_unique<Entries>()) {
    UseMachine();
}

SimulatedDriver::~SimulatedDriver() {
    // Pulling out first removes the registrations and devices before the registry keys and the
    // shared machine go; the timer is stopped last.
    PullOut();
    for (const std::string& k : entries_->usbKeys) DeleteInstanceKey(k);
    for (const std::string& k : entries_->classKeys) platform::RegistryDeleteKey(k);
    ReleaseMachine();
    core_->StopTimer();
}

std::string SimulatedDriver::ServiceFileName(uint8_t service) const { return core_->ServiceFileName(service); }

bool SimulatedDriver::PlugIn() {
    // A repeated PlugIn while plugged in does nothing and returns false.
    if (core_->IsPlugged()) return false;
    const DriverNames& n = names_;
    const std::string netClass = platform::GuidToString(GUID_DEVCLASS_NET);
    const std::string portClass = platform::GuidToString(GUID_DEVCLASS_PORTS);
    // The network interface and the port interface share the USB id and instance prefix, and
    // differ in the MI_ and instance suffixes.
    const std::string netInterface = n.usbId + "&MI_04";
    const std::string portInterface = n.usbId + "&MI_02";
    const std::string netInstance = n.usbInstance + "&0004";
    const std::string portInstance = n.usbInstance + "&0002";

    // What the driver's installation left in the registry: the USB enumeration entries
    // and the class keys below which the control file is named.
    const std::string netEnum = Join(Join(kUsbEnumKey, netInterface), netInstance);
    platform::RegistrySetString(netEnum, "FriendlyName", n.adapterName);
    platform::RegistrySetString(netEnum, "DeviceDesc", "@oem12.inf,%cvwwan%;" + n.adapterName);
    platform::RegistrySetString(netEnum, "Driver", netClass + "\\" + n.netClassInstance);
    const std::string portEnum = Join(Join(kUsbEnumKey, portInterface), portInstance);
    platform::RegistrySetString(portEnum, "FriendlyName", n.portName);
    platform::RegistrySetString(portEnum, "DeviceDesc", "Corvane HSPA Diagnostics Port");
    platform::RegistrySetString(portEnum, "Driver", portClass + "\\" + n.portClassInstance);
    const std::string netKey = Join(platform::ClassKeyPath(GUID_DEVCLASS_NET), n.netClassInstance);
    platform::RegistrySetString(netKey, "DriverDesc", n.adapterName);
    platform::RegistrySetString(netKey, kControlFileValue, "\\Device\\" + n.controlFile);
    const std::string portKey = Join(platform::ClassKeyPath(GUID_DEVCLASS_PORTS), n.portClassInstance);
    platform::RegistrySetString(portKey, "DriverDesc", "Corvane HSPA Diagnostics Port");
    platform::RegistrySetString(portKey, "PortName", n.comPort);

    // The files, before anything tells the program the module is there.
    core_->SetPlugged(true);
    std::vector<std::string> registered;
    bool ok = platform::RegisterDevice(n.controlFile, std::make_shared<DriverFile>(core_, true, kCtl));
    if (ok) registered.push_back(n.controlFile);
    // Registration stops at the first failure, and only the names that succeeded are unregistered.
    for (uint8_t s : kDriverServices) {
        if (!ok) break;
        ok = platform::RegisterDevice(ServiceFileName(s), std::make_shared<DriverFile>(core_, false, s));
        if (ok) registered.push_back(ServiceFileName(s));
    }
    if (!ok) {
        for (const std::string& name : registered) platform::UnregisterDevice(name);
        // Back to pulled out, so a later PlugIn can try again.
        core_->SetPlugged(false);
        return false;
    }

    Entries* entries = entries_.get();
    entries->usbKeys = {netEnum, portEnum};
    entries->classKeys = {netKey, portKey};
    // Device records are added after the files, so a scan that finds them can already open the
    // files.
    entries->moduleDevices.push_back(platform::AddDevice(
        Device(GUID_DEVCLASS_NET, "Net", "USB\\" + netInterface + "\\" + netInstance,
               {"USB\\" + n.usbId + "&REV_0000&MI_04", "USB\\" + netInterface}, n.adapterName, n.adapterName,
               netClass + "\\" + n.netClassInstance)));
    entries->moduleDevices.push_back(platform::AddDevice(
        Device(GUID_DEVCLASS_PORTS, "Ports", "USB\\" + portInterface + "\\" + portInstance,
               {"USB\\" + n.usbId + "&REV_0000&MI_02", "USB\\" + portInterface}, n.portName,
               "Corvane HSPA Diagnostics Port", portClass + "\\" + n.portClassInstance)));
    // Last: the serial-port value the device monitor watches.
    platform::RegistrySetString(kSerialCommKey, "\\Device\\" + n.controlFile + "Serial", n.comPort);
    return true;
}

void SimulatedDriver::PullOut() {
    // Does nothing when already pulled out. SetPlugged(false) has already completed notification
    // waits and dropped the clients.
    if (!core_->SetPlugged(false)) return;
    platform::UnregisterDevice(names_.controlFile, ERROR_DEVICE_NOT_CONNECTED);
    for (uint8_t s : kDriverServices) platform::UnregisterDevice(ServiceFileName(s), ERROR_DEVICE_NOT_CONNECTED);
    for (DEVINST d : entries_->moduleDevices) platform::RemoveDevice(d);
    // Cleared so that devices added by a later PlugIn are not mixed with ones already removed.
    entries_->moduleDevices.clear();
    // Last, as when plugging in: the serial-port value the device monitor watches, so that a
    // rescan it triggers finds the devices gone.
    platform::RegistryDeleteValue(kSerialCommKey, "\\Device\\" + names_.controlFile + "Serial");
}

bool SimulatedDriver::IsPluggedIn() const { return core_->IsPlugged(); }

void SimulatedDriver::FailOpens(int count, DWORD error, OpenTarget target, int after) {
    core_->FailOpens(count, error, target, after);
}

void SimulatedDriver::FailWrites(int count, DWORD error, DWORD bytesWritten) {
    core_->FailWrites(count, error, bytesWritten);
}

void SimulatedDriver::CompleteNotifications(uint32_t mask) { core_->CompleteNotifications(mask); }

void SimulatedDriver::HoldReadCancels(uint8_t service) { core_->HoldReadCancels(service); }

void SimulatedDriver::ReleaseReadCancels() { core_->HoldReadCancels(std::nullopt); }

bool SimulatedDriver::WaitForHeldCancels(size_t count, std::chrono::milliseconds timeout) {
    // Waits for exactly count held threads; more or fewer keep it waiting.
    return core_->WaitFor(timeout, [&] { return core_->heldCancels_ == count; });
}

size_t SimulatedDriver::CancelsReturnedToClosedFiles() const {
    return core_->Inspect(
        [&](const SimulatedModule&, auto&, auto&, size_t) { return core_->cancelsReturnedToClosedFiles_; });
}

void SimulatedDriver::AddAnswerRule(const AnswerRule& rule) {
    core_->WithModule([&](SimulatedModule& m) {
        m.AddRule(rule);
        return std::vector<Outgoing>{};
    });
}

void SimulatedDriver::ClearAnswerRules() {
    core_->WithModule([](SimulatedModule& m) {
        m.ClearRules();
        return std::vector<Outgoing>{};
    });
}

void SimulatedDriver::ReleaseHeld() {
    // Answers released here are delivered at once, under the lock.
    core_->WithModule([](SimulatedModule& m) { return m.ReleaseHeld(); });
}

void SimulatedDriver::ReleaseHeld(uint8_t service, uint16_t messageId) {
    core_->WithModule([&](SimulatedModule& m) { return m.ReleaseHeld(service, messageId); });
}

void SimulatedDriver::RefuseHeld(uint8_t service, uint16_t messageId, uint16_t error) {
    core_->WithModule([&](SimulatedModule& m) { return m.RefuseHeld(service, messageId, error); });
}

size_t SimulatedDriver::HeldCount() const {
    return core_->Inspect([](const SimulatedModule& m, auto&, auto&, size_t) { return m.HeldCount(); });
}

void SimulatedDriver::InjectIndication(uint8_t service, uint16_t messageId, std::vector<Tlv> tlvs) {
    // Indications made here carry transaction id 0 and go to every active client of the service.
    core_->Broadcast(service, Encode(MakeIndication(messageId, std::move(tlvs))));
}

void SimulatedDriver::InjectFrame(uint8_t service, Bytes frame) { core_->Broadcast(service, std::move(frame)); }

void SimulatedDriver::InjectMalformed(uint8_t service, MalformedFrame kind) {
    switch (kind) {
        case MalformedFrame::ShortHeader: InjectFrame(service, FromHex("04 00 00 22 00")); break;
        case MalformedFrame::TlvLengthPastEnd: InjectFrame(service, FromHex("04 00 00 22 00 05 00 01 09 00 02 00")); break;
        case MalformedFrame::ZeroLength: InjectFrame(service, {}); break;
        case MalformedFrame::Oversize: {
            // 3000 bytes in all: 7 header bytes, 3 TLV header bytes and 2990 value bytes.
            QmiMessage m = MakeIndication(0x0022, {Tlv{0x30, Bytes(3000 - kHeaderSize - kTlvHeaderSize, 0x5A)}});
            InjectFrame(service, Encode(m));
            break;
        }
    }
}

void SimulatedDriver::SetSignal(int8_t dbm, uint8_t radioIf) {
    core_->WithModule([&](SimulatedModule& m) { return m.SetSignal(dbm, radioIf); });
}

void SimulatedDriver::SetServingSystem(const ServingSystem& serving) {
    core_->WithModule([&](SimulatedModule& m) { return m.SetServingSystem(serving); });
}

void SimulatedDriver::SetPin(uint8_t pinId, const PinState& pin) {
    core_->WithModule([&](SimulatedModule& m) { return m.SetPin(pinId, pin); });
}

void SimulatedDriver::SetPower(uint8_t powerStatus, uint8_t batteryLevel) {
    core_->WithModule([&](SimulatedModule& m) { return m.SetPower(powerStatus, batteryLevel); });
}

void SimulatedDriver::DropDataCall(uint16_t callEndReason) {
    core_->WithModule([&](SimulatedModule& m) { return m.DropDataCall(callEndReason); });
}

void SimulatedDriver::Control(const ControlCommand& command) {
    switch (command.kind) {
        case ControlCommand::Kind::Unplug: PullOut(); break;
        case ControlCommand::Kind::Plug: PlugIn(); break;
        // Plug and Unplug act on the driver itself because they change registrations; every other
        // command goes to the module under the lock, and its frames are delivered.
        default: core_->WithModule([&](SimulatedModule& m) { return m.Control(command); });
    }
}

void SimulatedDriver::ConfigureState(const std::function<void(ModuleState&)>& change) {
    core_->WithModule([&](SimulatedModule& m) {
        // Runs under mutex_, so no request or timer release sees a change half made.
        change(m.State());
        return std::vector<Outgoing>{};
    });
}

ModuleState SimulatedDriver::StateSnapshot() const {
    // Returns a copy, so later changes do not show in it.
    return core_->Inspect([](const SimulatedModule& m, auto&, auto&, size_t) { return m.State(); });
}

std::vector<ReceivedRequest> SimulatedDriver::Received() const {
    return core_->Inspect([](const SimulatedModule&, const std::deque<ReceivedRequest>& r, auto&, size_t) {
        // The log is copied out so the caller can use it after the lock is released.
        return std::vector<ReceivedRequest>(r.begin(), r.end());
    });
}

void SimulatedDriver::ClearReceived() { core_->ClearReceived(); }

std::optional<ReceivedRequest> SimulatedDriver::WaitForRequest(uint8_t service, uint16_t messageId,
                                                               std::chrono::milliseconds timeout, size_t occurrence) {
    std::optional<ReceivedRequest> found;
    // occurrence counts from 1 over decoded requests of this service and id still in the log, so 2
    // waits for the second one. Returns empty on timeout; ClearReceived or the log limit can
    // remove earlier matches.
    core_->WaitFor(timeout, [&] {
        size_t n = 0;
        for (const ReceivedRequest& r : core_->received_) {
            if (r.service == service && r.message && r.message->messageId == messageId && ++n == occurrence) {
                found = r;
                return true;
            }
        }
        return false;
    });
    return found;
}

size_t SimulatedDriver::ClientCount(uint8_t service) const {
    return core_->Inspect([&](const SimulatedModule&, auto&, const auto& clients, size_t) {
        size_t n = 0;
        // Counts every open file of the service, whether active or not.
        for (const auto& [id, c] : clients) n += c.service == service;
        return n;
    });
}

bool SimulatedDriver::WaitForClients(uint8_t service, size_t count, std::chrono::milliseconds timeout) {
    return core_->WaitFor(timeout, [&] {
        size_t n = 0;
        // The count must match exactly, so this also waits for closes to bring the number down.
        for (const auto& [id, c] : core_->clients_) n += c.service == service;
        return n == count;
    });
}

bool SimulatedDriver::WaitForPendingReads(uint8_t service, size_t count, std::chrono::milliseconds timeout) {
    return core_->WaitFor(timeout, [&] {
        size_t n = 0;
        // Sums pending reads over all files of the service.
        for (const auto& [id, c] : core_->clients_) n += c.service == service ? c.reads.size() : 0;
        return n == count;
    });
}

size_t SimulatedDriver::QueuedFrames(uint8_t service) const {
    return core_->Inspect([&](const SimulatedModule&, auto&, const auto& clients, size_t) {
        size_t n = 0;
        // Frames not yet handed to a read, summed over the service's files.
        for (const auto& [id, c] : clients) n += c.service == service ? c.inbox.size() : 0;
        return n;
    });
}

size_t SimulatedDriver::DroppedFrames() const {
    return core_->Inspect([&](const SimulatedModule&, auto&, auto&, size_t) { return core_->droppedFrames_; });
}

size_t SimulatedDriver::PendingNotifications() const {
    return core_->Inspect([](const SimulatedModule&, auto&, auto&, size_t n) { return n; });
}

bool SimulatedDriver::WaitForPendingNotifications(size_t count, std::chrono::milliseconds timeout) {
    // Reads notifications_ directly, since the predicate runs under mutex_.
    return core_->WaitFor(timeout, [&] { return core_->notifications_.size() == count; });
}

}  // namespace sim
