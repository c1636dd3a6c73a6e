/*
 * Simulates a QMI module's answers to service messages. Receive decodes each request and checks
 * the answer rules, which can hold, drop the response of, duplicate or fail it. Other requests go
 * through Answer to Dispatch, whose DMS, NAS and WDS handlers read and change the one ModuleState
 * and return a Reply. The response and any indications the change caused are appended to the
 * caller's Outgoing vector, and indications are addressed to all clients of a service. Held
 * requests wait in held_ until released, refused, aborted by their client or dropped when it
 * closes. The outside setters change the state and return the indications the change causes.
 */
#include "sim/SimulatedModule.h"

#include <algorithm>

#include "platform/Ascii.h"

namespace sim {

namespace {

// DMS message ids.
constexpr uint16_t kDmsSetEventReport = 0x0001;
constexpr uint16_t kDmsGetDeviceCap = 0x0020;
constexpr uint16_t kDmsGetManufacturer = 0x0021;
constexpr uint16_t kDmsGetModel = 0x0022;
constexpr uint16_t kDmsGetRevision = 0x0023;
constexpr uint16_t kDmsGetMsisdn = 0x0024;
constexpr uint16_t kDmsGetSerialNumbers = 0x0025;
constexpr uint16_t kDmsGetPowerState = 0x0026;
constexpr uint16_t kDmsSetPinProtection = 0x0027;
constexpr uint16_t kDmsVerifyPin = 0x0028;
constexpr uint16_t kDmsUnblockPin = 0x0029;
constexpr uint16_t kDmsChangePin = 0x002A;
constexpr uint16_t kDmsGetPinStatus = 0x002B;

// NAS message ids.
constexpr uint16_t kNasAbort = 0x0001;
constexpr uint16_t kNasSetEventReport = 0x0002;
constexpr uint16_t kNasGetSignalStrength = 0x0020;
constexpr uint16_t kNasInitiateAttach = 0x0023;
constexpr uint16_t kNasGetServingSystem = 0x0024;
constexpr uint16_t kNasGetHomeNetwork = 0x0025;

// WDS message ids.
constexpr uint16_t kWdsReset = 0x0000;
constexpr uint16_t kWdsSetEventReport = 0x0001;
constexpr uint16_t kWdsAbort = 0x0002;
constexpr uint16_t kWdsStartNetworkInterface = 0x0020;
constexpr uint16_t kWdsStopNetworkInterface = 0x0021;
constexpr uint16_t kWdsPacketServiceStatus = 0x0022;
constexpr uint16_t kWdsGetChannelRate = 0x0023;
constexpr uint16_t kWdsGoDormant = 0x0025;
constexpr uint16_t kWdsCreateProfile = 0x0027;
constexpr uint16_t kWdsModifyProfile = 0x0028;
constexpr uint16_t kWdsDeleteProfile = 0x0029;
constexpr uint16_t kWdsGetProfileList = 0x002A;
constexpr uint16_t kWdsGetProfileSettings = 0x002B;
constexpr uint16_t kWdsGetDefaultSettings = 0x002C;
constexpr uint16_t kWdsGetAutoconnect = 0x0034;
constexpr uint16_t kWdsSetIpFamily = 0x004D;
constexpr uint16_t kWdsSetAutoconnect = 0x0051;

// Connection-status bytes, sent in the packet service status reply and in every packet service
// status indication.
constexpr uint8_t kConnected = 2;
constexpr uint8_t kDisconnected = 1;
// Call-end reasons, as the protocol numbers them: a call its SIM keeps the module from making
// (PIN1 not verified, or blocked) has no reason of its own there, and ends unspecified.
constexpr uint16_t kCallEndUnspecified = 1;
constexpr uint16_t kCallEndClient = 2;
constexpr uint16_t kCallEndNoService = 3;
// Create takes the lowest free profile index from 1 up to kMaxProfiles. A correct PIN, a
// successful unblock and the Pin1 control command restore the retry counts below.
constexpr uint8_t kMaxProfiles = 16;
constexpr uint8_t kPinRetries = 3;
constexpr uint8_t kPukRetries = 10;

// Length of a profile setting TLV (create and modify id plan); -1 for a string, 0 for
// an id the module does not store.
int ProfileSettingLength(uint8_t id) {
    // The kinds of id: -1 means any length is stored as given, a positive value is the exact byte
    // count StoreProfile demands, and 0 makes StoreProfile skip the TLV. For example, a 0x15 TLV
    // of 3 bytes is refused as malformed, while 0x10 of any length is kept.
    switch (id) {
        case 0x10: case 0x14: case 0x1B: case 0x1C: case 0x9C: return -1;
        case 0x11: case 0x1D: case 0x1F: case 0x9A: return 1;
        case 0x15: case 0x16: case 0x1E: return 4;
        case 0x17: case 0x18: return 33;
        case 0x19: case 0x1A: return 20;
        case 0x20: case 0x21: case 0x22: return 16;
        default: return 0;
    }
}

// Id of a stored setting in the get-profile-settings response; 0 when not sent there.
uint8_t GetSettingsId(uint8_t id) {
    // Stored ids mostly keep their number in the reply. For example, 0x20, 0x21 and 0x22 are sent
    // as 0x23, 0x24 and 0x28, and 0x9A and 0x9C are left out.
    switch (id) {
        case 0x20: return 0x23;
        case 0x21: return 0x24;
        case 0x22: return 0x28;
        case 0x9A: case 0x9C: return 0;
        default: return id;
    }
}

Profile DefaultProfile() {
    // The profile of type 0 and index 1, present from construction. Its 0x10 text is what the
    // profile list reports as its name, and get-default-settings reads this profile.
    Profile p;
    p.settings[0x10] = FieldWriter().Text("Internet").Value();
    p.settings[0x11] = {0};
    p.settings[0x14] = FieldWriter().Text("internet").Value();
    p.settings[0x1B] = {};
    p.settings[0x1C] = {};
    p.settings[0x1D] = {0};
    return p;
}

bool ValidNewPin(const std::string& pin) {
    // A new PIN must be 4 to 8 characters, every one an ASCII digit; "12345" passes, while "123"
    // and "12a4" fail.
    return pin.size() >= 4 && pin.size() <= 8 &&
           std::all_of(pin.begin(), pin.end(), platform::ascii::IsDigit);
}

// Reads a TLV that must be exactly `length` bytes. Sets error: Missing Argument when a
// required TLV is absent, Malformed Message when the length is wrong.
struct TlvArg {
    const Tlv* tlv = nullptr;
    uint16_t error = kErrNone;
};

TlvArg Fixed(const QmiMessage& m, uint8_t type, size_t length, bool required) {
    // The TLV is returned only with exactly `length` bytes. For example, a 0x01 TLV of 3 bytes
    // where 2 are required gives Malformed Message and a null tlv, and an absent optional TLV
    // gives no error and a null tlv. Callers index value[] only after this check.
    TlvArg a;
    a.tlv = m.Find(type);
    if (!a.tlv) {
        if (required) a.error = kErrMissingArgument;
    } else if (a.tlv->value.size() != length) {
        a.error = kErrMalformedMessage;
        a.tlv = nullptr;
    }
    return a;
}

uint8_t U8Of(const Tlv& t) { return t.value[0]; }
// Little-endian: the value bytes {0x02, 0x01} give 0x0102. Both helpers read without a length
// check, so callers pass only TLVs that Fixed has passed.
uint16_t U16Of(const Tlv& t) { return static_cast<uint16_t>(t.value[0] | t.value[1] << 8); }
uint32_t U32Of(const Tlv& t) {
    uint32_t v = 0;
    FieldReader(t.value).U32(v);
    return v;
}

Tlv TextTlv(uint8_t type, const std::string& s) { return FieldWriter().Text(s).Done(type); }

// An indication for every client of the service (kAllClients), not only the one whose request
// caused it.
Outgoing Broadcast(uint8_t service, const QmiMessage& m) { return Outgoing{service, kAllClients, Encode(m)}; }

}  // namespace

const char* ServiceName(uint8_t service) {
    // Returns nullptr for any service this module does not name, which IsKnownService relies on.
    switch (service) {
        case kCtl: return "CTL";
        case kWds: return "WDS";
        case kDms: return "DMS";
        case kNas: return "NAS";
        case kQos: return "QOS";
        case kVoice: return "VOICE";
        default: return nullptr;
    }
}

bool IsKnownService(uint8_t service) { return ServiceName(service) != nullptr; }

// The module starts with one stored profile, so get-default-settings and a start naming profile 1
// work before any profile is created.
SimulatedModule::SimulatedModule() { state_.profiles[{0, 1}] = DefaultProfile(); }

bool SimulatedModule::Receive(uint8_t service, int client, const Bytes& bytes, std::vector<Outgoing>& out,
                              Clock::time_point now) {
    // Fewer than kHeaderSize bytes is not answered at all; the false return leaves the handling to
    // the caller.
    if (bytes.size() < kHeaderSize) return false;
    DecodeError error = DecodeError::None;
    std::optional<QmiMessage> request = Decode(bytes, &error);
    // A frame that does not decode, or that decodes with control flags other than a request, is
    // still answered. The response is Malformed Message, echoing the transaction and message ids
    // read from the raw header.
    if (!request || request->controlFlags != kRequest) {
        // The header is there: answer it as malformed.
        QmiMessage header;
        // Both ids are read little-endian: bytes[1] = 0x34 and bytes[2] = 0x12 give transaction
        // 0x1234.
        header.transactionId = static_cast<uint16_t>(bytes[1] | bytes[2] << 8);
        header.messageId = static_cast<uint16_t>(bytes[3] | bytes[4] << 8);
        out.push_back(Outgoing{service, client, Encode(MakeResponse(header, kErrMalformedMessage))});
        return true;
    }
    // Without a matching rule the request is answered normally; a rule replaces that normal
    // handling for this one request.
    AnswerRule* rule = MatchRule(service, request->messageId);
    if (!rule) {
        Answer(service, client, *request, out);
        return true;
    }
    // The rule is copied first because erasing it from rules_ leaves the `rule` pointer dangling.
    const AnswerRule applied = *rule;
    // A positive `times` counts down, and the rule is removed when it reaches 0. A negative
    // `times` is never decremented, so that rule applies to every matching request.
    if (rule->times > 0 && --rule->times == 0)
        rules_.erase(rules_.begin() + (rule - rules_.data()));
    switch (applied.action) {
        case AnswerRule::Action::Hold: {
            std::optional<Clock::time_point> deadline;
            // With a delay the request gets a deadline for ReleaseDue; without one it stays until
            // an explicit release, refusal, abort or client close.
            if (applied.delay.count() > 0) deadline = now + applied.delay;
            held_.push_back(Held{service, client, *request, deadline});
            break;
        }
        // Drop still carries the request out, so its state change and indications happen; only the
        // response is left out. Duplicate sends the same encoded response twice.
        case AnswerRule::Action::Drop: Answer(service, client, *request, out, 1, true); break;
        case AnswerRule::Action::Duplicate: Answer(service, client, *request, out, 2); break;
        case AnswerRule::Action::Fail:
            // Fail answers with the rule's error without dispatching, so the state is unchanged
            // and no indication is caused.
            out.push_back(Outgoing{service, client, Encode(MakeResponse(*request, applied.error))});
            break;
    }
    return true;
}

AnswerRule* SimulatedModule::MatchRule(uint8_t service, uint16_t messageId) {
    // The first matching rule in the order added wins. A rule whose count has reached 0 never
    // matches.
    for (AnswerRule& r : rules_)
        if (r.service == service && r.messageId == messageId && r.times != 0) return &r;
    return nullptr;
}

void SimulatedModule::Answer(uint8_t service, int client, const QmiMessage& request, std::vector<Outgoing>& out,
                             int copies, bool dropResponse) {
    // Dispatch writes its indications to a separate vector, so that every response copy is queued
    // before the indications the request caused.
    std::vector<Outgoing> caused;
    Reply reply = Dispatch(service, client, request, caused);
    if (!dropResponse) {
        const Bytes response = Encode(MakeResponse(request, reply.error, std::move(reply.tlvs)));
        for (int i = 0; i < copies; ++i) out.push_back(Outgoing{service, client, response});
    }
    for (Outgoing& o : caused) out.push_back(std::move(o));
}

SimulatedModule::Reply SimulatedModule::Dispatch(uint8_t service, int client, const QmiMessage& request,
                                                 std::vector<Outgoing>& out) {
    // CTL, QOS, VOICE and any other service get Op Device Unsupported for every message.
    switch (service) {
        case kDms: return HandleDms(request, out);
        case kNas: return HandleNas(client, request, out);
        case kWds: return HandleWds(client, request, out);
        default: return Reply{kErrOpDeviceUnsupported, {}};
    }
}

// ---------------------------------------------------------------------------------------
// DMS

SimulatedModule::Reply SimulatedModule::HandleDms(const QmiMessage& m, std::vector<Outgoing>& out) {
    ModuleState& s = state_;
    const Identity& id = s.identity;
    switch (m.messageId) {
        // Each TLV is optional, but a present one must have its exact length.
        case kDmsSetEventReport: {
            TlvArg power = Fixed(m, 0x10, 1, false);
            TlvArg battery = Fixed(m, 0x11, 2, false);
            TlvArg pin = Fixed(m, 0x12, 1, false);
            // All three are checked before any is applied, so a malformed TLV leaves every report
            // setting unchanged.
            for (const TlvArg* a : {&power, &battery, &pin})
                if (a->error) return {a->error, {}};
            if (power.tlv) s.reportPowerState = U8Of(*power.tlv) != 0;
            if (battery.tlv) {
                // The 2-byte battery TLV holds the lower limit, then the upper limit.
                s.batteryLowerLimit = battery.tlv->value[0];
                s.batteryUpperLimit = battery.tlv->value[1];
            }
            if (pin.tlv) s.reportPinState = U8Of(*pin.tlv) != 0;
            return {};
        }
        case kDmsGetDeviceCap: {
            FieldWriter w;
            w.U32(id.maxTxChannelRate).U32(id.maxRxChannelRate).U8(id.dataServiceCapability).U8(id.simCapability);
            // The list of radio interfaces is sent as a count byte followed by one byte per
            // interface.
            w.U8(static_cast<uint8_t>(id.radioIfs.size()));
            for (uint8_t r : id.radioIfs) w.U8(r);
            return {kErrNone, {w.Done(0x01)}};
        }
        case kDmsGetManufacturer: return {kErrNone, {TextTlv(0x01, id.manufacturer)}};
        case kDmsGetModel: return {kErrNone, {TextTlv(0x01, id.model)}};
        case kDmsGetRevision: return {kErrNone, {TextTlv(0x01, id.revision)}};
        case kDmsGetMsisdn: return {kErrNone, {TextTlv(0x01, id.msisdn)}};
        case kDmsGetSerialNumbers: {
            Reply r;
            // An empty identity string is left out of the reply. With all three empty the reply
            // succeeds with no TLVs.
            if (!id.esn.empty()) r.tlvs.push_back(TextTlv(0x10, id.esn));
            if (!id.imei.empty()) r.tlvs.push_back(TextTlv(0x11, id.imei));
            if (!id.meid.empty()) r.tlvs.push_back(TextTlv(0x12, id.meid));
            return r;
        }
        case kDmsGetPowerState:
            return {kErrNone, {FieldWriter().U8(s.powerStatus).U8(s.batteryLevel).Done(0x01)}};
        case kDmsGetPinStatus: {
            // Each PIN TLV holds the status, the PIN retries left and the PUK retries left; 0x11
            // is PIN1 and 0x12 is PIN2.
            auto pinTlv = [](uint8_t type, const PinState& p) {
                return FieldWriter().U8(p.status).U8(p.verifyRetriesLeft).U8(p.unblockRetriesLeft).Done(type);
            };
            return {kErrNone, {pinTlv(0x11, s.pin1), pinTlv(0x12, s.pin2)}};
        }
        case kDmsSetPinProtection:
        case kDmsVerifyPin:
        case kDmsUnblockPin:
        case kDmsChangePin: return PinOperation(m, out);
        default: return {kErrOpDeviceUnsupported, {}};
    }
}

SimulatedModule::Reply SimulatedModule::PinOperation(const QmiMessage& m, std::vector<Outgoing>& out) {
    // TLV 0x01 holds the PIN id, a protection byte only for set-protection, the PIN, PUK or old
    // PIN, and a new PIN only for unblock and change.
    const Tlv* t = m.Find(0x01);
    if (!t) return {kErrMissingArgument, {}};
    FieldReader r(t->value);
    uint8_t pinId = 0;
    uint8_t protection = 0;
    std::string first;   // PIN, PUK or old PIN
    std::string second;  // new PIN
    r.U8(pinId);
    if (m.messageId == kDmsSetPinProtection) r.U8(protection);
    r.Str8(first);
    if (m.messageId == kDmsUnblockPin || m.messageId == kDmsChangePin) r.Str8(second);
    // Bytes left over after the expected fields make the request malformed before the PIN id is
    // looked at.
    if (!r.AtEnd()) return {kErrMalformedMessage, {}};
    PinState* pin = pinId == 1 ? &state_.pin1 : pinId == 2 ? &state_.pin2 : nullptr;
    if (!pin) return {kErrInvalidPinId, {}};

    // Kept so that an indication is sent only when the operation changed the status or a retry
    // count.
    const PinState before = *pin;
    uint16_t error = kErrNone;
    // Checks a PIN; a wrong one costs a retry and the last retry blocks the PIN.
    auto checkPin = [&](const std::string& code) -> bool {
        if (code == pin->pin) {
            pin->verifyRetriesLeft = kPinRetries;
            return true;
        }
        if (pin->verifyRetriesLeft > 0) --pin->verifyRetriesLeft;
        if (pin->verifyRetriesLeft == 0) pin->status = kPinBlocked;
        error = kErrIncorrectPin;
        return false;
    };

    // A permanently blocked PIN refuses every operation, including unblock.
    if (pin->status == kPinPermanentlyBlocked) {
        error = kErrPinPermanentlyBlocked;
    } else if (m.messageId == kDmsUnblockPin) {
        // The new PIN's format is checked before the PUK, so a badly formed new PIN costs no PUK
        // retry. Unblock is accepted from any status other than permanently blocked.
        if (!ValidNewPin(second)) {
            error = kErrIncorrectPin;
        } else if (first != pin->puk) {
            // A wrong PUK costs an unblock retry, and the last one makes the block permanent. For
            // example, 1 left and a wrong PUK gives 0 and permanently blocked.
            if (pin->unblockRetriesLeft > 0) --pin->unblockRetriesLeft;
            if (pin->unblockRetriesLeft == 0) pin->status = kPinPermanentlyBlocked;
            error = kErrIncorrectPin;
        } else {
            pin->pin = second;
            pin->verifyRetriesLeft = kPinRetries;
            pin->unblockRetriesLeft = kPukRetries;
            pin->status = kPinEnabledVerified;
        }
    } else if (pin->status == kPinBlocked) {
        // Only unblock gets past a blocked PIN; verify, change and set-protection are refused
        // without costing a retry.
        error = kErrPinBlocked;
    } else if (m.messageId == kDmsVerifyPin) {
        // A correct PIN marks it verified only when it was enabled and not verified; a disabled
        // PIN stays disabled.
        if (checkPin(first) && pin->status == kPinEnabledNotVerified) pin->status = kPinEnabledVerified;
    } else if (m.messageId == kDmsChangePin) {
        // Changing a disabled PIN has no effect and checks nothing, so it costs no retry.
        if (pin->status == kPinDisabled) {
            error = kErrNoEffect;
        } else if (!ValidNewPin(second)) {
            error = kErrIncorrectPin;
        } else if (checkPin(first)) {
            pin->pin = second;
            pin->status = kPinEnabledVerified;
        }
    } else {  // protection
        // The PIN is checked before the state is compared, so a wrong PIN costs a retry even when
        // the request would have had no effect.
        const bool enable = protection != 0;
        if (checkPin(first)) {
            const bool enabled = pin->status != kPinDisabled;
            if (enabled == enable)
                error = kErrNoEffect;
            else
                pin->status = enable ? kPinEnabledVerified : kPinDisabled;
        }
    }
    // Status and retries are compared rather than the stored PIN, so a successful change sends no
    // indication when it was already verified.
    if (pin->status != before.status || pin->verifyRetriesLeft != before.verifyRetriesLeft ||
        pin->unblockRetriesLeft != before.unblockRetriesLeft)
        PinIndication(pinId, out);
    // The retry counts are returned even with an error, so a client sees how many tries remain.
    return {error, {FieldWriter().U8(pin->verifyRetriesLeft).U8(pin->unblockRetriesLeft).Done(0x10)}};
}

void SimulatedModule::PinIndication(uint8_t pinId, std::vector<Outgoing>& out) const {
    // No indication unless a client turned PIN reporting on through set-event-report. Any id other
    // than 1 is sent as PIN2.
    if (!state_.reportPinState) return;
    const PinState& p = pinId == 1 ? state_.pin1 : state_.pin2;
    Tlv t = FieldWriter().U8(p.status).U8(p.verifyRetriesLeft).U8(p.unblockRetriesLeft).Done(pinId == 1 ? 0x11 : 0x12);
    out.push_back(Broadcast(kDms, MakeIndication(kDmsSetEventReport, {t})));
}

// ---------------------------------------------------------------------------------------
// NAS

std::vector<Tlv> SimulatedModule::ServingSystemTlvs() const {
    // Shared by the get-serving-system reply and its indication. TLV 0x01 holds registration, the
    // CS and PS attach states, the registered network and a counted radio list. Then come 0x10
    // roaming, 0x11 the counted data capabilities, and 0x12 MCC, MNC and network description.
    const ServingSystem& s = state_.serving;
    FieldWriter w;
    w.U8(s.registration).U8(s.csAttach).U8(s.psAttach).U8(s.registeredNetwork);
    w.U8(static_cast<uint8_t>(s.radioIfs.size()));
    for (uint8_t r : s.radioIfs) w.U8(r);
    FieldWriter caps;
    caps.U8(static_cast<uint8_t>(s.dataServiceCaps.size()));
    for (uint8_t c : s.dataServiceCaps) caps.U8(c);
    return {w.Done(0x01), FieldWriter().U8(s.roaming).Done(0x10), caps.Done(0x11),
            FieldWriter().U16(s.mcc).U16(s.mnc).Str8(s.networkDesc).Done(0x12)};
}

void SimulatedModule::ServingSystemIndication(std::vector<Outgoing>& out) const {
    out.push_back(Broadcast(kNas, MakeIndication(kNasGetServingSystem, ServingSystemTlvs())));
}

SimulatedModule::Reply SimulatedModule::HandleNas(int client, const QmiMessage& m, std::vector<Outgoing>& out) {
    ModuleState& s = state_;
    switch (m.messageId) {
        case kNasAbort: return HandleAbort(kNas, client, m, out);
        case kNasSetEventReport: {
            // Without TLV 0x10 the request succeeds and changes nothing.
            const Tlv* t = m.Find(0x10);
            if (!t) return {};
            FieldReader r(t->value);
            uint8_t report = 0;
            uint8_t count = 0;
            r.U8(report);
            r.U8(count);
            // The TLV is a report flag, a count and that many signed thresholds. For example, {1,
            // 2, -90, -70} turns reporting on with two thresholds. A count that disagrees with the
            // bytes present fails the AtEnd check and changes nothing.
            std::vector<int8_t> thresholds(count);
            for (int8_t& th : thresholds) r.I8(th);
            if (!r.AtEnd()) return {kErrMalformedMessage, {}};
            s.reportSignalStrength = report != 0;
            s.signalThresholds = std::move(thresholds);
            return {};
        }
        case kNasGetSignalStrength:
            return {kErrNone,
                    {FieldWriter().I8(s.signalStrength).U8(s.signalRadioIf).Done(0x01),
                     FieldWriter().U16(1).I8(s.signalStrength).U8(s.signalRadioIf).Done(0x10)}};
        case kNasInitiateAttach: return Attach(m, out);
        case kNasGetServingSystem: {
            Reply r{kErrNone, ServingSystemTlvs()};
            // The location area code and cell id go only in this reply, not in the serving-system
            // indication.
            r.tlvs.push_back(FieldWriter().U16(s.serving.lac).Done(0x1C));
            r.tlvs.push_back(FieldWriter().U32(s.serving.cellId).Done(0x1D));
            return r;
        }
        case kNasGetHomeNetwork:
            return {kErrNone, {FieldWriter().U16(s.homeMcc).U16(s.homeMnc).Str8(s.homeNetworkDesc).Done(0x01)}};
        default: return {kErrOpDeviceUnsupported, {}};
    }
}

SimulatedModule::Reply SimulatedModule::Attach(const QmiMessage& m, std::vector<Outgoing>& out) {
    // Action 1 attaches and action 2 detaches; anything else is refused.
    TlvArg action = Fixed(m, 0x10, 1, true);
    if (action.error) return {action.error, {}};
    const uint8_t a = U8Of(*action.tlv);
    if (a != 1 && a != 2) return {kErrInvalidPsAttachAction, {}};
    // Asking for the current attach state has no effect and sends no indication.
    if (state_.serving.psAttach == a) return {kErrNoEffect, {}};
    // Detaching ends a running call first, so its disconnect indication precedes the
    // serving-system indication.
    if (a == 2 && state_.sessionUp) EndDataCall(kCallEndNoService, out);
    state_.serving.psAttach = a;
    ServingSystemIndication(out);
    return {};
}

// ---------------------------------------------------------------------------------------
// WDS

SimulatedModule::Reply SimulatedModule::HandleAbort(uint8_t service, int client, const QmiMessage& m,
                                                    std::vector<Outgoing>& out) {
    // Only a request still held for this service and this client can be aborted, found by its
    // transaction id. Anything already answered gets Invalid Transaction Id.
    TlvArg tx = Fixed(m, 0x01, 2, true);
    if (tx.error) return {tx.error, {}};
    const uint16_t target = U16Of(*tx.tlv);
    auto it = std::find_if(held_.begin(), held_.end(), [&](const Held& h) {
        return h.service == service && h.client == client && h.request.transactionId == target;
    });
    if (it == held_.end()) return {kErrInvalidTransactionId, {}};
    // The aborted request is answered right after the abort's own response.
    out.push_back(Outgoing{service, client, Encode(MakeResponse(it->request, kErrAborted))});
    held_.erase(it);
    return {};
}

void SimulatedModule::WdsEventReport(std::vector<Tlv> tlvs, std::vector<Outgoing>& out) const {
    // Sends nothing when none of the reported items is turned on.
    if (!tlvs.empty()) out.push_back(Broadcast(kWds, MakeIndication(kWdsSetEventReport, std::move(tlvs))));
}

SimulatedModule::Reply SimulatedModule::HandleWds(int client, const QmiMessage& m, std::vector<Outgoing>& out) {
    ModuleState& s = state_;
    switch (m.messageId) {
        case kWdsReset:
            // Turns every WDS report and the statistics off; a running call and the stored
            // profiles are untouched.
            s.reportChannelRate = s.reportDataBearerTech = s.reportDormancyStatus = false;
            s.reportCurrentDataBearerTech = false;
            s.statsPeriod = 0;
            s.statsMask = 0;
            return {};
        case kWdsSetEventReport: {
            TlvArg rate = Fixed(m, 0x10, 1, false);
            TlvArg stats = Fixed(m, 0x11, 5, false);
            TlvArg bearer = Fixed(m, 0x12, 1, false);
            TlvArg dormancy = Fixed(m, 0x13, 1, false);
            TlvArg current = Fixed(m, 0x14, 1, false);
            for (const TlvArg* a : {&rate, &stats, &bearer, &dormancy, &current})
                if (a->error) return {a->error, {}};
            if (rate.tlv) s.reportChannelRate = U8Of(*rate.tlv) != 0;
            if (stats.tlv) {
                FieldReader r(stats.tlv->value);
                // The 5-byte statistics TLV holds a one-byte period followed by a 32-bit mask.
                r.U8(s.statsPeriod);
                r.U32(s.statsMask);
            }
            if (bearer.tlv) s.reportDataBearerTech = U8Of(*bearer.tlv) != 0;
            if (dormancy.tlv) s.reportDormancyStatus = U8Of(*dormancy.tlv) != 0;
            if (current.tlv) s.reportCurrentDataBearerTech = U8Of(*current.tlv) != 0;
            return {};
        }
        case kWdsAbort: return HandleAbort(kWds, client, m, out);
        case kWdsStartNetworkInterface: return StartNetworkInterface(m, out);
        case kWdsStopNetworkInterface: return StopNetworkInterface(m, out);
        case kWdsPacketServiceStatus:
            return {kErrNone, {FieldWriter().U8(s.sessionUp ? kConnected : kDisconnected).Done(0x01)}};
        case kWdsGetChannelRate:
            if (!s.sessionUp) return {kErrOutOfCall, {}};
            return {kErrNone,
                    {FieldWriter()
                         .U32(s.currentTxRate)
                         .U32(s.currentRxRate)
                         .U32(s.identity.maxTxChannelRate)
                         .U32(s.identity.maxRxChannelRate)
                         .Done(0x01)}};
        case kWdsGoDormant:
            if (!s.sessionUp) return {kErrOutOfCall, {}};
            // Dormancy needs a running call, and a second request while dormant has no effect. A
            // new call clears the dormant flag again.
            if (s.dormant) return {kErrNoEffect, {}};
            s.dormant = true;
            if (s.reportDormancyStatus) WdsEventReport({FieldWriter().U8(1).Done(0x18)}, out);
            return {};
        case kWdsCreateProfile: return StoreProfile(m, true);
        case kWdsModifyProfile: return StoreProfile(m, false);
        case kWdsDeleteProfile: {
            TlvArg id = Fixed(m, 0x01, 2, true);
            if (id.error) return {id.error, {}};
            // The 2-byte id is profile type then index. Deleting a missing profile, including the
            // default profile 1 a second time, gives Invalid Profile.
            if (s.profiles.erase({id.tlv->value[0], id.tlv->value[1]}) == 0) return {kErrInvalidProfile, {}};
            return {};
        }
        case kWdsGetProfileList: {
            FieldWriter w;
            // A count byte, then for each profile its type, index and the text of setting 0x10; a
            // profile without 0x10 is listed with an empty name.
            w.U8(static_cast<uint8_t>(s.profiles.size()));
            for (const auto& [key, profile] : s.profiles) {
                auto name = profile.settings.find(0x10);
                std::string text = name == profile.settings.end() ? std::string()
                                                                    : std::string(name->second.begin(), name->second.end());
                w.U8(key.first).U8(key.second).Str8(text);
            }
            return {kErrNone, {w.Done(0x01)}};
        }
        case kWdsGetProfileSettings: return ProfileSettings(m, false);
        case kWdsGetDefaultSettings: return ProfileSettings(m, true);
        case kWdsGetAutoconnect: return {kErrNone, {FieldWriter().U8(s.autoconnect).Done(0x01)}};
        case kWdsSetAutoconnect: {
            TlvArg a = Fixed(m, 0x01, 1, true);
            if (a.error) return {a.error, {}};
            s.autoconnect = U8Of(*a.tlv);
            // The module ends the call its automatic connection made; a client's call stays.
            if (s.autoconnect == 0 && s.sessionUp && s.callByModule) EndDataCall(kCallEndClient, out);
            return {};
        }
        case kWdsSetIpFamily: {
            TlvArg a = Fixed(m, 0x01, 1, true);
            if (a.error) return {a.error, {}};
            s.ipFamilyPreference = U8Of(*a.tlv);
            return {};
        }
        default: return {kErrOpDeviceUnsupported, {}};
    }
}

SimulatedModule::Reply SimulatedModule::StartNetworkInterface(const QmiMessage& m, std::vector<Outgoing>& out) {
    ModuleState& s = state_;
    // Fixed-width settings the request may carry; strings (0x14, 0x17, 0x18) may be any length.
    static const std::pair<uint8_t, size_t> kFixed[] = {{0x30, 1}, {0x31, 1}, {0x32, 1}, {0x10, 4}, {0x11, 4},
                                                        {0x12, 4}, {0x13, 4}, {0x15, 4}, {0x16, 1}, {0x19, 1},
                                                        {0x33, 1}};
    // Every fixed-width TLV is checked first, so a wrong length fails the request before the
    // profile, the call or the SIM is looked at.
    for (const auto& [type, length] : kFixed)
        if (TlvArg a = Fixed(m, type, length, false); a.error) return {a.error, {}};
    // A named profile index must exist as a type-0 profile.
    if (const Tlv* profile = m.Find(0x31); profile && !s.profiles.count({0, U8Of(*profile)}))
        return {kErrInvalidProfile, {}};
    // A second start while a call is up reports No Effect but still returns the current handle.
    if (s.sessionUp) return {kErrNoEffect, {FieldWriter().U32(s.packetDataHandle).Done(0x01)}};
    // The SIM is checked before registration, so an unverified PIN1 gives the unspecified end
    // reason even without service.
    if (!SimReady()) return {kErrCallFailed, {FieldWriter().U16(kCallEndUnspecified).Done(0x10)}};
    if (s.serving.registration != 1)
        return {kErrCallFailed, {FieldWriter().U16(kCallEndNoService).Done(0x10)}};
    // The autoconnect TLV takes effect only when the call is actually brought up.
    if (const Tlv* autoconnect = m.Find(0x33)) s.autoconnect = U8Of(*autoconnect);
    BringDataCallUp(false, out);
    return {kErrNone, {FieldWriter().U32(s.packetDataHandle).Done(0x01)}};
}

bool SimulatedModule::SimReady() const {
    // A data call needs the SIM: its PIN1 verified, or not asked for.
    return state_.pin1.status == kPinEnabledVerified || state_.pin1.status == kPinDisabled;
}

// A new call with a new handle, attached, with the indications that tell of it.
void SimulatedModule::BringDataCallUp(bool byModule, std::vector<Outgoing>& out) {
    ModuleState& s = state_;
    // byModule marks a call made by Reconnect, which setting autoconnect to 0 ends; a client's
    // call survives that.
    s.sessionUp = true;
    s.callByModule = byModule;
    s.dormant = false;
    s.packetDataHandle = s.nextPacketDataHandle++;
    // Handles count up from nextPacketDataHandle. When the counter wraps to 0 it is moved to 1,
    // because a handle of 0 means no call.
    if (s.nextPacketDataHandle == 0) s.nextPacketDataHandle = 1;  // 0 is no handle
    // A call implies PS attach: a detached module attaches and announces its serving system before
    // the connected indication.
    if (s.serving.psAttach != 1) {
        s.serving.psAttach = 1;
        ServingSystemIndication(out);
    }
    // Indications go out in this order: serving system if the attach state changed, packet status
    // connected, then an event report with the rate and bearer only if reporting is on.
    out.push_back(Broadcast(kWds, MakeIndication(kWdsPacketServiceStatus,
                                                 {FieldWriter().U8(kConnected).U8(0).Done(0x01)})));
    std::vector<Tlv> report;
    if (s.reportChannelRate) report.push_back(FieldWriter().U32(s.currentTxRate).U32(s.currentRxRate).Done(0x16));
    if (s.reportDataBearerTech) report.push_back(FieldWriter().U8(s.dataBearerTech).Done(0x17));
    WdsEventReport(std::move(report), out);
}

SimulatedModule::Reply SimulatedModule::StopNetworkInterface(const QmiMessage& m, std::vector<Outgoing>& out) {
    // Both TLVs are length-checked before the handle is compared.
    TlvArg handle = Fixed(m, 0x01, 4, true);
    TlvArg disable = Fixed(m, 0x10, 1, false);
    if (handle.error) return {handle.error, {}};
    if (disable.error) return {disable.error, {}};
    // The handle must be that of the running call; with no call every handle is invalid.
    if (!state_.sessionUp || U32Of(*handle.tlv) != state_.packetDataHandle) return {kErrInvalidHandle, {}};
    // A nonzero 0x10 also turns automatic connection off before the call ends.
    if (disable.tlv && U8Of(*disable.tlv) != 0) state_.autoconnect = 0;
    EndDataCall(kCallEndClient, out);
    return {};
}

void SimulatedModule::EndDataCall(uint16_t callEndReason, std::vector<Outgoing>& out) {
    // The PS attach state is left as it is; only the call and its handle are cleared.
    state_.sessionUp = false;
    state_.callByModule = false;
    state_.dormant = false;
    state_.packetDataHandle = 0;
    out.push_back(Broadcast(kWds, MakeIndication(kWdsPacketServiceStatus,
                                                 {FieldWriter().U8(kDisconnected).U8(0).Done(0x01),
                                                  FieldWriter().U16(callEndReason).Done(0x10)})));
}

SimulatedModule::Reply SimulatedModule::StoreProfile(const QmiMessage& m, bool create) {
    // Create takes a 1-byte id (type only), while modify takes 2 bytes (type and index).
    TlvArg id = Fixed(m, 0x01, create ? 1 : 2, true);
    if (id.error) return {id.error, {}};
    const uint8_t type = id.tlv->value[0];
    if (type != 0) return {kErrInvalidProfileType, {}};
    Profile update;
    for (const Tlv& t : m.tlvs) {
        if (t.type == 0x01) continue;
        const int length = ProfileSettingLength(t.type);
        // Unknown TLV ids are ignored rather than refused; they are neither stored nor reported.
        if (length == 0) continue;  // not a setting this module keeps
        if (length > 0 && t.value.size() != static_cast<size_t>(length)) return {kErrMalformedMessage, {}};
        // The 0x11 value is 1 byte here, guaranteed by the length check above.
        if (t.type == 0x11 && t.value[0] > 3) return {kErrInvalidPdpType, {}};
        // The settings are collected before anything is stored, so a refused TLV leaves the
        // profiles unchanged. A later TLV of the same id replaces an earlier one.
        update.settings[t.type] = t.value;
    }
    if (create) {
        uint8_t index = 1;
        while (index <= kMaxProfiles && state_.profiles.count({type, index})) ++index;
        if (index > kMaxProfiles) return {kErrNoFreeProfile, {}};
        state_.profiles[{type, index}] = std::move(update);
        return {kErrNone, {FieldWriter().U8(type).U8(index).Done(0x01)}};
    }
    auto it = state_.profiles.find({type, id.tlv->value[1]});
    if (it == state_.profiles.end()) return {kErrInvalidProfile, {}};
    // Modify merges: the given settings replace their old values and every other stored setting
    // stays.
    for (auto& [k, v] : update.settings) it->second.settings[k] = std::move(v);
    return {};
}

SimulatedModule::Reply SimulatedModule::ProfileSettings(const QmiMessage& m, bool defaults) {
    TlvArg id = Fixed(m, 0x01, defaults ? 1 : 2, true);
    if (id.error) return {id.error, {}};
    const uint8_t type = id.tlv->value[0];
    if (type != 0) return {kErrInvalidProfileType, {}};
    // The defaults are those of the first profile.
    auto it = state_.profiles.find({type, defaults ? uint8_t{1} : id.tlv->value[1]});
    if (it == state_.profiles.end()) return {kErrInvalidProfile, {}};
    Reply r;
    for (const auto& [setting, value] : it->second.settings) {
        // Defaults keep the stored ids but leave out 0x1C, 0x9A and 0x9C. Per-profile settings are
        // renamed through GetSettingsId, which leaves out 0x9A and 0x9C.
        uint8_t out = defaults ? setting : GetSettingsId(setting);
        if (defaults && (setting == 0x1C || setting == 0x9A || setting == 0x9C)) out = 0;
        if (out) r.tlvs.push_back(Tlv{out, value});
    }
    return r;
}

// ---------------------------------------------------------------------------------------
// Held requests and state changes from outside

std::vector<Outgoing> SimulatedModule::ReleaseWhere(const std::function<bool(const Held&)>& due) {
    std::vector<Outgoing> out;
    // Answering one request may take another off the queue (an abort), so look again
    // from the front after each.
    for (auto it = held_.begin(); it != held_.end();) {
        if (!due(*it)) {
            ++it;
            continue;
        }
        // The held request is moved out and erased before answering, because the answer, an abort,
        // may erase another entry and invalidate the iterator.
        Held h = std::move(*it);
        held_.erase(it);
        // Released requests go straight to Answer and are not matched against the rules again, so
        // a hold rule cannot catch them a second time.
        Answer(h.service, h.client, h.request, out);
        it = held_.begin();
    }
    return out;
}

std::vector<Outgoing> SimulatedModule::ReleaseHeld() {
    return ReleaseWhere([](const Held&) { return true; });
}

std::vector<Outgoing> SimulatedModule::ReleaseHeld(uint8_t service, uint16_t messageId) {
    return ReleaseWhere([&](const Held& h) { return h.service == service && h.request.messageId == messageId; });
}

std::vector<Outgoing> SimulatedModule::ReleaseDue(Clock::time_point now) {
    // Only requests with a deadline at or before `now` are due; those held without a delay stay.
    return ReleaseWhere([&](const Held& h) { return h.deadline && *h.deadline <= now; });
}

std::vector<Outgoing> SimulatedModule::RefuseHeld(uint8_t service, uint16_t messageId, uint16_t error) {
    // held_ keeps arrival order, so the first match is the oldest. It is answered with `error`
    // only, without being carried out, so the state is unchanged.
    const auto it = std::find_if(held_.begin(), held_.end(), [&](const Held& h) {
        return h.service == service && h.request.messageId == messageId;
    });
    if (it == held_.end()) return {};
    std::vector<Outgoing> out{Outgoing{it->service, it->client, Encode(MakeResponse(it->request, error))}};
    held_.erase(it);
    return out;
}

std::optional<Clock::time_point> SimulatedModule::NextDeadline() const {
    std::optional<Clock::time_point> next;
    // The earliest deadline among the held requests, or none when no held request has one.
    for (const Held& h : held_)
        if (h.deadline && (!next || *h.deadline < *next)) next = h.deadline;
    return next;
}

void SimulatedModule::ClientClosed(int client) {
    // The closed client's held requests are discarded without any answer.
    held_.erase(std::remove_if(held_.begin(), held_.end(), [&](const Held& h) { return h.client == client; }),
                held_.end());
}

std::vector<Outgoing> SimulatedModule::SetSignal(int8_t dbm, uint8_t radioIf) {
    std::vector<Outgoing> out;
    // The band is the number of thresholds at or below the value. With thresholds {-90, -70}, -95
    // is band 0, -80 is band 1 and -60 is band 2.
    auto band = [&](int8_t v) {
        return std::count_if(state_.signalThresholds.begin(), state_.signalThresholds.end(),
                             [&](int8_t t) { return v >= t; });
    };
    // An indication needs a band change or a new radio interface. Going from -80 to -75 stays in
    // band 1 and sends nothing, while -65 moves to band 2. With no thresholds only a radio change
    // counts, and the value is stored either way.
    const bool crossed = band(dbm) != band(state_.signalStrength) || radioIf != state_.signalRadioIf;
    state_.signalStrength = dbm;
    state_.signalRadioIf = radioIf;
    if (state_.reportSignalStrength && crossed)
        out.push_back(Broadcast(kNas, MakeIndication(kNasSetEventReport, {FieldWriter().I8(dbm).U8(radioIf).Done(0x10)})));
    return out;
}

std::vector<Outgoing> SimulatedModule::SetServingSystem(const ServingSystem& serving) {
    std::vector<Outgoing> out;
    // Losing registration or PS attach ends a running call, with its disconnect indication before
    // the serving-system one.
    const bool lostPs = serving.psAttach != 1 || serving.registration != 1;
    if (lostPs && state_.sessionUp) EndDataCall(kCallEndNoService, out);
    state_.serving = serving;
    // The serving-system indication is sent on every call, changed or not, and needs no report
    // flag.
    ServingSystemIndication(out);
    return out;
}

std::vector<Outgoing> SimulatedModule::SetPin(uint8_t pinId, const PinState& pin) {
    std::vector<Outgoing> out;
    // Ids other than 1 and 2 are ignored, with nothing sent.
    if (pinId != 1 && pinId != 2) return out;
    (pinId == 1 ? state_.pin1 : state_.pin2) = pin;
    PinIndication(pinId, out);
    return out;
}

std::vector<Outgoing> SimulatedModule::SetPower(uint8_t powerStatus, uint8_t batteryLevel) {
    std::vector<Outgoing> out;
    state_.powerStatus = powerStatus;
    state_.batteryLevel = batteryLevel;
    // Sent only if power reporting was turned on, with status and battery level in TLV 0x10.
    if (state_.reportPowerState)
        out.push_back(Broadcast(kDms, MakeIndication(kDmsSetEventReport,
                                                     {FieldWriter().U8(powerStatus).U8(batteryLevel).Done(0x10)})));
    return out;
}

std::vector<Outgoing> SimulatedModule::DropDataCall(uint16_t callEndReason) {
    std::vector<Outgoing> out;
    // With no call up nothing changes and nothing is sent.
    if (state_.sessionUp) EndDataCall(callEndReason, out);
    return out;
}

std::vector<Outgoing> SimulatedModule::Control(const ControlCommand& command) {
    using Kind = ControlCommand::Kind;
    std::vector<Outgoing> out;
    switch (command.kind) {
        // Plug and Unplug change nothing in the module and return no frames.
        case Kind::Unplug:
        case Kind::Plug: break;
        case Kind::Drop: return DropDataCall(static_cast<uint16_t>(command.value));
        case Kind::Reconnect:
            // As with automatic connection: only with service and the SIM ready, and only when
            // no call is up.
            if (!state_.sessionUp && state_.serving.registration == 1 && SimReady()) BringDataCallUp(true, out);
            break;
        case Kind::RefuseStart: {
            // The refusal comes from an answer rule, so it applies to the next start requests
            // rather than to the running call.
            AnswerRule refuse{kWds, kWdsStartNetworkInterface, AnswerRule::Action::Fail};
            refuse.error = static_cast<uint16_t>(command.value);
            AddRule(refuse);
            break;
        }
        case Kind::HoldStart: AddRule(AnswerRule{kWds, kWdsStartNetworkInterface, AnswerRule::Action::Hold}); break;
        case Kind::LoseStart: AddRule(AnswerRule{kWds, kWdsStartNetworkInterface, AnswerRule::Action::Drop}); break;
        case Kind::HoldProfile: AddRule(AnswerRule{kWds, kWdsGetProfileSettings, AnswerRule::Action::Hold}); break;
        case Kind::Release: {
            // Ends the holds, whether or not a request has come to be held.
            const auto held = [](uint16_t id) { return id == kWdsStartNetworkInterface || id == kWdsGetProfileSettings; };
            // The hold rules for the two messages are removed first, so requests arriving later
            // are answered normally, then the ones already held are answered.
            std::erase_if(rules_, [&](const AnswerRule& r) {
                return r.service == kWds && held(r.messageId) && r.action == AnswerRule::Action::Hold;
            });
            return ReleaseWhere([&](const Held& h) { return h.service == kWds && held(h.request.messageId); });
        }
        case Kind::Service: {
            const auto radioIf = static_cast<uint8_t>(command.value);
            ServingSystem serving = state_.serving;
            // Value 0 means no service: unregistered, CS and PS detached and no radio list, which
            // ends a running call through SetServingSystem. Any other value registers and attaches
            // on that one radio interface.
            const uint8_t attach = radioIf == 0 ? 2 : 1;
            serving.registration = radioIf == 0 ? 0 : 1;
            serving.csAttach = serving.psAttach = attach;
            serving.radioIfs = radioIf == 0 ? std::vector<uint8_t>{} : std::vector<uint8_t>{radioIf};
            out = SetServingSystem(serving);
            // The signal is measured on the new radio interface.
            if (radioIf != 0)
                for (Outgoing& o : SetSignal(state_.signalStrength, radioIf)) out.push_back(std::move(o));
            break;
        }
        case Kind::Signal: return SetSignal(static_cast<int8_t>(command.value), state_.signalRadioIf);
        case Kind::Pin1: {
            PinState pin = state_.pin1;
            pin.status = static_cast<uint8_t>(command.value);
            // The retries a SIM in that state has left.
            if (pin.status == kPinBlocked || pin.status == kPinPermanentlyBlocked)
                pin.verifyRetriesLeft = 0;
            else if (pin.verifyRetriesLeft == 0)
                pin.verifyRetriesLeft = kPinRetries;
            // For example, setting status blocked with 3 retries left gives 0 PIN retries, and the
            // PUK retries stay unless they were 0, which restores 10.
            if (pin.status == kPinPermanentlyBlocked)
                pin.unblockRetriesLeft = 0;
            else if (pin.unblockRetriesLeft == 0)
                pin.unblockRetriesLeft = kPukRetries;
            return SetPin(1, pin);
        }
    }
    return out;
}

}  // namespace sim
