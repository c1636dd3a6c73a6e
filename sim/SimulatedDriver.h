// The replacement driver of the simulated module.
//
// Plugging the module in fills the registry and the device store as the module's USB
// driver would and registers, in the device namespace, the control file and one service
// file per QMI service (CTL, WDS, DMS, NAS, QOS, VOICE). Every open service file is one
// client: a write carries one whole service message, a read delivers one message the
// module sent (or pends until there is one). Indications go only to clients that have read
// or written; a client's inbox holds at most kInboxLimit frames, the oldest dropped (and
// counted) beyond that. Pulling it out completes the pending
// device-notification requests with mask 1, fails pending and later I/O and takes the
// files, the serial-port value and the present devices away again.
//
// Test control: opens that fail, answers that are held, dropped, duplicated or failed,
// cancels of reads that are held, injected indications and malformed frames, state
// changes, and read-back of every request the program wrote.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Types.h"
#include "sim/SimulatedModule.h"

namespace sim {

// The driver's I/O control codes (device type 0x22, buffered, any access).
inline constexpr DWORD kIoctlGetServiceFile = 0x223430;
inline constexpr DWORD kIoctlGetServiceInfo = 0x22205C;
inline constexpr DWORD kIoctlQueryControlByte = 0x22343C;
inline constexpr DWORD kIoctlQueryControlDword = 0x223440;
inline constexpr DWORD kIoctlWaitDeviceNotification = 0x222004;

inline constexpr size_t kServiceInfoSize = 264;
// The most frames a client's inbox holds; a further frame drops the oldest.
inline constexpr size_t kInboxLimit = 4096;
inline constexpr uint32_t kDeviceDetachedMask = 1;

// The services the driver offers, in the order it registers their files.
inline constexpr uint8_t kDriverServices[] = {kCtl, kWds, kDms, kNas, kQos, kVoice};

// Names the driver registers. The service files are named "<controlFile>_<service>",
// e.g. "CorvaneQmi0_WDS".
struct DriverNames {
    std::string adapterName = "Corvane HSPA Wireless Ethernet Adapter";
    std::string controlFile = "CorvaneQmi0";
    std::string portName = "Corvane HSPA Diagnostics Port (COM7)";
    std::string comPort = "COM7";
    std::string usbId = "VID_1E0E&PID_9001";  // the USB device; its interfaces add &MI_xx
    std::string usbInstance = "6&3A1B2C3D&0";
    std::string netClassInstance = "0012";    // below the network adapter class key
    std::string portClassInstance = "0007";   // below the ports class key
};

// Registry paths the driver fills (below HKEY_LOCAL_MACHINE).
inline constexpr const char* kUsbEnumKey = "SYSTEM\\CurrentControlSet\\Enum\\USB";
inline constexpr const char* kSerialCommKey = "HARDWARE\\DEVICEMAP\\SERIALCOMM";
inline constexpr const char* kControlFileValue = "HSDeviceControlFile";

enum class OpenTarget { AnyFile, ControlFile, ServiceFile };

// Frames the driver can deliver in place of a message.
enum class MalformedFrame {
    ShortHeader,       // 5 bytes: no TLV length
    TlvLengthPastEnd,  // a TLV whose length runs past the end of the message
    ZeroLength,        // a read that completes with 0 bytes
    Oversize,          // 3000 bytes: more than a 2048-byte read takes (ERROR_MORE_DATA)
};

class SimulatedDriver {
public:
    explicit SimulatedDriver(DriverNames names = {});
    // Pulls the module out if plugged in and removes every entry the driver made.
    ~SimulatedDriver();
    SimulatedDriver(const SimulatedDriver&) = delete;
    SimulatedDriver& operator=(const SimulatedDriver&) = delete;

    // False when already plugged in or a device name is taken.
    bool PlugIn();
    void PullOut();
    bool IsPluggedIn() const;

    const DriverNames& Names() const { return names_; }
    std::string ServiceFileName(uint8_t service) const;

    // The next `count` opens of the target fail with `error`, after `after` more have
    // succeeded.
    void FailOpens(int count, DWORD error = ERROR_GEN_FAILURE, OpenTarget target = OpenTarget::AnyFile,
                   int after = 0);
    // The next `count` writes on service files do not reach the module: they complete with
    // `error`, reporting `bytesWritten` bytes (ERROR_SUCCESS with fewer bytes than given is a
    // short write).
    void FailWrites(int count, DWORD error = ERROR_GEN_FAILURE, DWORD bytesWritten = 0);
    // Completes the pending device-notification requests with `mask` (the module stays).
    void CompleteNotifications(uint32_t mask);
    // A pending read on a file of the service that is cancelled (CancelIo or CloseHandle)
    // is aborted for its caller at once, but the cancelling call stays in the driver until
    // ReleaseReadCancels, or until the module is pulled out, which also ends the holding.
    void HoldReadCancels(uint8_t service);
    void ReleaseReadCancels();
    // Waits until exactly `count` cancelling calls are held.
    bool WaitForHeldCancels(size_t count, std::chrono::milliseconds timeout);
    // Held cancels whose file's handle had been closed by the time they returned.
    size_t CancelsReturnedToClosedFiles() const;

    // Answers.
    void AddAnswerRule(const AnswerRule& rule);
    void ClearAnswerRules();
    void ReleaseHeld();
    void ReleaseHeld(uint8_t service, uint16_t messageId);
    // Refuses the oldest held request of the message id with `error` (not carried out).
    void RefuseHeld(uint8_t service, uint16_t messageId, uint16_t error);
    size_t HeldCount() const;

    // Frames to every active client of the service (one that has read or written).
    void InjectIndication(uint8_t service, uint16_t messageId, std::vector<Tlv> tlvs);
    void InjectFrame(uint8_t service, Bytes frame);
    void InjectMalformed(uint8_t service, MalformedFrame kind);

    // Module state. The setters send the indications the change causes.
    void SetSignal(int8_t dbm, uint8_t radioIf);
    void SetServingSystem(const ServingSystem& serving);
    void SetPin(uint8_t pinId, const PinState& pin);
    void SetPower(uint8_t powerStatus, uint8_t batteryLevel);
    void DropDataCall(uint16_t callEndReason);
    // A command of the test interface: plugs in or pulls out, or acts on the module.
    void Control(const ControlCommand& command);
    // Changes the state directly, under the driver's lock, without indications.
    void ConfigureState(const std::function<void(ModuleState&)>& change);
    ModuleState StateSnapshot() const;

    // What the program wrote, in order (the last 10000 writes).
    std::vector<ReceivedRequest> Received() const;
    void ClearReceived();
    // Waits for the n-th (1-based) request of the message id on the service.
    std::optional<ReceivedRequest> WaitForRequest(uint8_t service, uint16_t messageId,
                                                  std::chrono::milliseconds timeout, size_t occurrence = 1);
    // Waits until the service has exactly `count` open clients.
    bool WaitForClients(uint8_t service, size_t count, std::chrono::milliseconds timeout);
    size_t ClientCount(uint8_t service) const;
    // Waits until the service's clients have exactly `count` reads pending.
    bool WaitForPendingReads(uint8_t service, size_t count, std::chrono::milliseconds timeout);
    // Frames waiting in the inboxes of the service's clients, and frames dropped from full
    // inboxes since the driver was made.
    size_t QueuedFrames(uint8_t service) const;
    size_t DroppedFrames() const;
    // Device-notification requests now pending.
    size_t PendingNotifications() const;
    bool WaitForPendingNotifications(size_t count, std::chrono::milliseconds timeout);

    class Core;

private:
    struct Entries;
    DriverNames names_;
    std::shared_ptr<Core> core_;
    std::unique_ptr<Entries> entries_;
};

}  // namespace sim
