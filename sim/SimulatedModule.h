// The simulated module: its state and its answers to QMI requests.
//
// Pure logic: bytes of one request in, frames out (the response to the requesting client,
// indications to every client of a service). Not thread-safe; SimulatedDriver serialises
// every call under its own lock.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sim/ControlCommand.h"
#include "sim/QmiCodec.h"

namespace sim {

// QMI service types, as the driver names its service files.
enum Service : uint8_t { kCtl = 0, kWds = 1, kDms = 2, kNas = 3, kQos = 4, kVoice = 9 };

const char* ServiceName(uint8_t service);  // "CTL", "WDS", ...; null for another type
bool IsKnownService(uint8_t service);

using Clock = std::chrono::steady_clock;

constexpr int kAllClients = -1;

// One frame the module sends: to one client, or to every client of the service.
struct Outgoing {
    uint8_t service = 0;
    int client = kAllClients;
    Bytes bytes;
};

// PIN states as the DMS messages carry them.
enum PinStatus : uint8_t {
    kPinNotInitialized = 0,
    kPinEnabledNotVerified = 1,
    kPinEnabledVerified = 2,
    kPinDisabled = 3,
    kPinBlocked = 4,
    kPinPermanentlyBlocked = 5,
};

struct PinState {
    uint8_t status = kPinDisabled;
    uint8_t verifyRetriesLeft = 3;
    uint8_t unblockRetriesLeft = 10;
    std::string pin = "1234";
    std::string puk = "12345678";
};

struct Identity {
    std::string manufacturer = "Corvane";
    std::string model = "CV-H6 HSPA";
    std::string revision = "H6_01.02.07 2009-06-12 release";
    std::string msisdn = "+4915112345678";
    std::string esn;
    std::string imei = "354123456789012";
    std::string meid;
    uint32_t maxTxChannelRate = 5760000;
    uint32_t maxRxChannelRate = 14400000;
    uint8_t dataServiceCapability = 3;
    uint8_t simCapability = 2;
    std::vector<uint8_t> radioIfs{4, 5};
};

// Registration state: 0 not registered, 1 registered, 2 searching, 3 denied, 4 unknown.
// Attach states: 0 unknown, 1 attached, 2 detached. Radio interfaces: 4 GSM, 5 UMTS.
struct ServingSystem {
    uint8_t registration = 1;
    uint8_t csAttach = 1;
    uint8_t psAttach = 1;
    uint8_t registeredNetwork = 2;  // 3GPP
    std::vector<uint8_t> radioIfs{5};
    uint8_t roaming = 1;  // off
    std::vector<uint8_t> dataServiceCaps{2, 4, 5};
    uint16_t mcc = 262;
    uint16_t mnc = 1;
    std::string networkDesc = "Corvane Net";
    uint16_t lac = 0x1A2B;
    uint32_t cellId = 0x00C0FFEE;
};

// One data profile, held as its setting TLVs under the ids of the create and modify requests.
struct Profile {
    std::map<uint8_t, Bytes> settings;
};

struct ModuleState {
    // DMS
    uint8_t powerStatus = 0;
    uint8_t batteryLevel = 100;
    bool reportPowerState = false;
    bool reportPinState = false;
    uint8_t batteryLowerLimit = 0;
    uint8_t batteryUpperLimit = 100;
    Identity identity;
    PinState pin1{kPinDisabled, 3, 10, "1234", "12345678"};
    PinState pin2{kPinEnabledNotVerified, 3, 10, "5678", "87654321"};

    // NAS
    ServingSystem serving;
    uint16_t homeMcc = 262;
    uint16_t homeMnc = 1;
    std::string homeNetworkDesc = "Corvane Net";
    int8_t signalStrength = -75;
    uint8_t signalRadioIf = 5;
    bool reportSignalStrength = false;
    std::vector<int8_t> signalThresholds;

    // WDS
    bool sessionUp = false;
    // The call up is the module's own (its automatic connection), not a client's start: turning
    // the automatic connection off ends it.
    bool callByModule = false;
    uint32_t packetDataHandle = 0;
    uint32_t nextPacketDataHandle = 0x9A3F1B20;  // module handles often have the top bit set
    bool dormant = false;
    uint8_t autoconnect = 0;
    uint8_t ipFamilyPreference = 4;
    uint32_t currentTxRate = 1920000;
    uint32_t currentRxRate = 7200000;
    bool reportChannelRate = false;
    uint8_t statsPeriod = 0;
    uint32_t statsMask = 0;
    bool reportDataBearerTech = false;
    bool reportDormancyStatus = false;
    bool reportCurrentDataBearerTech = false;
    uint8_t dataBearerTech = 4;  // UMTS
    std::map<std::pair<uint8_t, uint8_t>, Profile> profiles;  // (type, index)
};

// What the module does with the next requests of one message id, instead of answering
// them at once.
struct AnswerRule {
    enum class Action {
        Hold,       // keep the request unanswered until released (or its delay has passed)
        Drop,       // carry the request out but lose its response
        Duplicate,  // send the response twice
        Fail,       // answer with the given QMI error without carrying it out
    };
    uint8_t service = kWds;
    uint16_t messageId = 0;
    Action action = Action::Hold;
    uint16_t error = kErrInternal;            // Fail
    std::chrono::milliseconds delay{0};       // Hold: 0 holds until released
    int times = 1;                            // requests it applies to; negative: all
};

// A request the module received, as the test reads it back.
struct ReceivedRequest {
    uint8_t service = 0;
    int client = 0;
    Bytes bytes;
    std::optional<QmiMessage> message;  // when the bytes decode
};

class SimulatedModule {
public:
    SimulatedModule();

    ModuleState& State() { return state_; }
    const ModuleState& State() const { return state_; }

    // One whole write of a client on a service file. Returns false when the bytes are too
    // short to carry a message header (nothing can be answered); else true, with the
    // frames to send appended to `out`.
    bool Receive(uint8_t service, int client, const Bytes& bytes, std::vector<Outgoing>& out,
                 Clock::time_point now = Clock::now());

    // Answer rules, applied in the order added; the first that matches a request wins.
    void AddRule(const AnswerRule& rule) { rules_.push_back(rule); }
    void ClearRules() { rules_.clear(); }

    // Held requests: release (carry out and answer) all, or those of one message id, or
    // those whose delay has passed.
    std::vector<Outgoing> ReleaseHeld();
    std::vector<Outgoing> ReleaseHeld(uint8_t service, uint16_t messageId);
    std::vector<Outgoing> ReleaseDue(Clock::time_point now);
    // Answers the oldest held request of the message id with `error`, without carrying it
    // out; nothing when none is held.
    std::vector<Outgoing> RefuseHeld(uint8_t service, uint16_t messageId, uint16_t error);
    std::optional<Clock::time_point> NextDeadline() const;
    size_t HeldCount() const { return held_.size(); }

    // A client closed its file: its held requests are forgotten.
    void ClientClosed(int client);

    // State changes from outside the protocol; each returns the indications it causes.
    std::vector<Outgoing> SetSignal(int8_t dbm, uint8_t radioIf);
    std::vector<Outgoing> SetServingSystem(const ServingSystem& serving);
    std::vector<Outgoing> SetPin(uint8_t pinId, const PinState& pin);
    std::vector<Outgoing> SetPower(uint8_t powerStatus, uint8_t batteryLevel);
    std::vector<Outgoing> DropDataCall(uint16_t callEndReason);
    // A command of the test interface that acts on the module (plugging in and pulling out
    // are the driver's, and do nothing here).
    std::vector<Outgoing> Control(const ControlCommand& command);

private:
    struct Reply {
        uint16_t error = kErrNone;
        std::vector<Tlv> tlvs;
    };
    struct Held {
        uint8_t service;
        int client;
        QmiMessage request;
        std::optional<Clock::time_point> deadline;
    };

    std::vector<Outgoing> ReleaseWhere(const std::function<bool(const Held&)>& due);
    void Answer(uint8_t service, int client, const QmiMessage& request, std::vector<Outgoing>& out,
                int copies = 1, bool dropResponse = false);
    Reply Dispatch(uint8_t service, int client, const QmiMessage& request, std::vector<Outgoing>& out);
    Reply HandleDms(const QmiMessage& m, std::vector<Outgoing>& out);
    Reply HandleNas(int client, const QmiMessage& m, std::vector<Outgoing>& out);
    Reply HandleWds(int client, const QmiMessage& m, std::vector<Outgoing>& out);
    Reply HandleAbort(uint8_t service, int client, const QmiMessage& m, std::vector<Outgoing>& out);
    Reply PinOperation(const QmiMessage& m, std::vector<Outgoing>& out);
    Reply StartNetworkInterface(const QmiMessage& m, std::vector<Outgoing>& out);
    Reply StopNetworkInterface(const QmiMessage& m, std::vector<Outgoing>& out);
    Reply StoreProfile(const QmiMessage& m, bool create);
    Reply ProfileSettings(const QmiMessage& m, bool defaults);
    Reply Attach(const QmiMessage& m, std::vector<Outgoing>& out);

    void BringDataCallUp(bool byModule, std::vector<Outgoing>& out);
    // Whether the SIM lets a data call up: PIN1 verified or disabled.
    bool SimReady() const;
    void EndDataCall(uint16_t callEndReason, std::vector<Outgoing>& out);
    void PinIndication(uint8_t pinId, std::vector<Outgoing>& out) const;
    void ServingSystemIndication(std::vector<Outgoing>& out) const;
    void WdsEventReport(std::vector<Tlv> tlvs, std::vector<Outgoing>& out) const;
    std::vector<Tlv> ServingSystemTlvs() const;
    AnswerRule* MatchRule(uint8_t service, uint16_t messageId);

    ModuleState state_;
    std::vector<AnswerRule> rules_;
    std::deque<Held> held_;
};

}  // namespace sim
