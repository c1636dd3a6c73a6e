// The test interface's commands: the lines taken and refused, and what each does to the
// module and which indications it sends.
#include "sim/ControlCommand.h"

#include <gtest/gtest.h>

#include "sim/SimulatedModule.h"

namespace sim {
namespace {

using Kind = ControlCommand::Kind;

TEST(ControlLine, CommandsAndTheirArguments) {
    const struct {
        const char* line;
        std::optional<ControlCommand> command;
    } taken[] = {
        {"unplug", ControlCommand{Kind::Unplug, 0}},
        {"plug", ControlCommand{Kind::Plug, 0}},
        {"drop 0", ControlCommand{Kind::Drop, 0}},
        {"drop 65535", ControlCommand{Kind::Drop, 65535}},
        {"  drop\t1011 \r", ControlCommand{Kind::Drop, 1011}},
        {"reconnect", ControlCommand{Kind::Reconnect, 0}},
        {"refuse-start 14", ControlCommand{Kind::RefuseStart, 14}},
        {"hold-start", ControlCommand{Kind::HoldStart, 0}},
        {"lose-start", ControlCommand{Kind::LoseStart, 0}},
        {"hold-profile", ControlCommand{Kind::HoldProfile, 0}},
        {"release\r", ControlCommand{Kind::Release, 0}},
        {"service none", ControlCommand{Kind::Service, 0}},
        {"service gsm", ControlCommand{Kind::Service, 4}},
        {"service umts", ControlCommand{Kind::Service, 5}},
        {"signal -128", ControlCommand{Kind::Signal, -128}},
        {"signal -75", ControlCommand{Kind::Signal, -75}},
        {"signal 127", ControlCommand{Kind::Signal, 127}},
        {"pin1 locked", ControlCommand{Kind::Pin1, kPinEnabledNotVerified}},
        {"pin1 blocked", ControlCommand{Kind::Pin1, kPinBlocked}},
        {"pin1 permanently-blocked", ControlCommand{Kind::Pin1, kPinPermanentlyBlocked}},
        {"pin1 disabled", ControlCommand{Kind::Pin1, kPinDisabled}},
    };
    for (const auto& c : taken) {
        SCOPED_TRACE(c.line);
        std::string why = "stale";
        EXPECT_EQ(ParseControlLine(c.line, why), c.command);
        EXPECT_EQ(why, "");
    }

    // Blank lines are no command and nothing wrong.
    for (const char* blank : {"", "   ", "\t\r"}) {
        std::string why = "stale";
        EXPECT_FALSE(ParseControlLine(blank, why));
        EXPECT_EQ(why, "") << '"' << blank << '"';
    }

    const struct {
        const char* line;
        const char* why;
    } refused[] = {
        {"launch", "unknown command \"launch\""},
        {"Unplug", "unknown command \"Unplug\""},
        {"# unplug", "unknown command \"#\""},
        {"unplug now", "unplug takes no argument"},
        {"reconnect 2", "reconnect takes no argument"},
        {"drop", "drop takes a call-end reason from 0 to 65535"},
        {"drop -1", "drop takes a call-end reason from 0 to 65535"},
        {"drop 65536", "drop takes a call-end reason from 0 to 65535"},
        {"drop 0x10", "drop takes a call-end reason from 0 to 65535"},
        {"drop 2 3", "drop takes a call-end reason from 0 to 65535"},
        {"refuse-start 0", "refuse-start takes a QMI error code from 1 to 65535"},
        {"refuse-start CallFailed", "refuse-start takes a QMI error code from 1 to 65535"},
        {"service lte", "service takes none, gsm or umts"},
        {"service", "service takes none, gsm or umts"},
        {"signal -129", "signal takes a signal strength in dBm from -128 to 127"},
        {"signal -75dBm", "signal takes a signal strength in dBm from -128 to 127"},
        {"signal 99999999999", "signal takes a signal strength in dBm from -128 to 127"},
        {"pin1 unlocked", "pin1 takes locked, blocked, permanently-blocked or disabled"},
        {"pin1 locked blocked", "pin1 takes locked, blocked, permanently-blocked or disabled"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.line);
        std::string why;
        EXPECT_FALSE(ParseControlLine(c.line, why));
        EXPECT_EQ(why, c.why);
    }
}

constexpr int kClient = 3;

class ControlTest : public ::testing::Test {
protected:
    // The frames the module sends for a request, decoded.
    std::vector<QmiMessage> Send(uint8_t service, const std::string& hex) {
        std::vector<Outgoing> out;
        EXPECT_TRUE(module.Receive(service, kClient, FromHex(hex), out));
        return Decoded(out);
    }
    std::vector<QmiMessage> Control(Kind kind, int value = 0) {
        return Decoded(module.Control(ControlCommand{kind, value}));
    }
    static std::vector<QmiMessage> Decoded(const std::vector<Outgoing>& out) {
        std::vector<QmiMessage> messages;
        for (const Outgoing& o : out) {
            std::optional<QmiMessage> m = Decode(o.bytes);
            EXPECT_TRUE(m) << HexString(o.bytes);
            if (m) messages.push_back(*m);
        }
        return messages;
    }
    static uint16_t ErrorOf(const QmiMessage& response) {
        const Tlv* result = response.Find(0x02);
        EXPECT_TRUE(result && result->value.size() == 4);
        return result && result->value.size() == 4 ? static_cast<uint16_t>(result->value[2] | result->value[3] << 8)
                                                   : 0xFFFF;
    }
    static Bytes Value(const QmiMessage& m, uint8_t type) {
        const Tlv* t = m.Find(type);
        return t ? t->value : Bytes{0xEE, 0xEE};
    }
    // Starts a call as the program does; returns the new handle.
    uint32_t Start() {
        std::vector<QmiMessage> out = Send(kWds, "00 01 00 20 00 00 00");
        EXPECT_FALSE(out.empty());
        EXPECT_TRUE(module.State().sessionUp);
        return module.State().packetDataHandle;
    }

    SimulatedModule module;
};

TEST_F(ControlTest, DropEndsTheCallWithItsReasonAndReconnectBringsANewOne) {
    EXPECT_TRUE(Control(Kind::Drop, 1011).empty()) << "no call to end";
    const uint32_t first = Start();

    std::vector<QmiMessage> dropped = Control(Kind::Drop, 1011);
    ASSERT_EQ(dropped.size(), 1u);
    EXPECT_EQ(dropped[0].controlFlags, kIndication);
    EXPECT_EQ(dropped[0].messageId, 0x0022);
    EXPECT_EQ(Value(dropped[0], 0x01), (Bytes{1, 0}));  // disconnected
    EXPECT_EQ(Value(dropped[0], 0x10), (Bytes{0xF3, 0x03}));
    EXPECT_FALSE(module.State().sessionUp);
    EXPECT_EQ(module.State().packetDataHandle, 0u);

    // The module brings a call up by itself: a new handle, told by the connected indication;
    // the old handle no longer stops anything, the new one does.
    std::vector<QmiMessage> up = Control(Kind::Reconnect);
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(up[0].messageId, 0x0022);
    EXPECT_EQ(Value(up[0], 0x01), (Bytes{2, 0}));
    const uint32_t second = module.State().packetDataHandle;
    EXPECT_TRUE(module.State().sessionUp);
    EXPECT_NE(second, first);
    EXPECT_NE(second, 0u);
    EXPECT_TRUE(Control(Kind::Reconnect).empty()) << "a call is already up";
    EXPECT_EQ(module.State().packetDataHandle, second);
    auto stop = [](uint32_t handle) {
        return "00 09 00 21 00 07 00 01 04 00 " + HexString(FieldWriter().U32(handle).Value());
    };
    EXPECT_EQ(ErrorOf(Send(kWds, stop(first))[0]), kErrInvalidHandle);
    EXPECT_EQ(ErrorOf(Send(kWds, stop(second))[0]), kErrNone);
    EXPECT_FALSE(module.State().sessionUp);

    // Without service the module cannot bring a call up.
    Control(Kind::Service, 0);
    EXPECT_TRUE(Control(Kind::Reconnect).empty());
    EXPECT_FALSE(module.State().sessionUp);
}

// Turning the automatic connection off ends the call the module brought up by itself, as
// the client's stop would (client end); a call the client started stays.
TEST_F(ControlTest, AutomaticConnectionTurnedOffEndsTheModulesOwnCallOnly) {
    enum class Call { None, Module, Client };
    const struct {
        const char* name;
        Call call;
        uint8_t setting;
        bool ended;
    } cases[] = {
        {"the module's call, off", Call::Module, 0, true},
        {"the module's call, on", Call::Module, 1, false},
        {"the client's call, off", Call::Client, 0, false},
        {"no call, off", Call::None, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        module = SimulatedModule();
        module.State().autoconnect = 1;
        if (c.call == Call::Module) {
            ASSERT_EQ(Control(Kind::Reconnect).size(), 1u);
        }
        if (c.call == Call::Client) Start();
        const bool up = c.call != Call::None;
        std::vector<QmiMessage> out = Send(kWds, "00 01 00 51 00 04 00 01 01 00 " + HexString(Bytes{c.setting}));
        ASSERT_EQ(out.size(), c.ended ? 2u : 1u);
        EXPECT_EQ(out[0].controlFlags, kResponse);
        EXPECT_EQ(ErrorOf(out[0]), kErrNone);
        EXPECT_EQ(module.State().autoconnect, c.setting);
        EXPECT_EQ(module.State().sessionUp, up && !c.ended);
        if (!c.ended) continue;
        EXPECT_EQ(out[1].controlFlags, kIndication);
        EXPECT_EQ(out[1].messageId, 0x0022);
        EXPECT_EQ(Value(out[1], 0x01), (Bytes{1, 0}));  // disconnected
        EXPECT_EQ(Value(out[1], 0x10), (Bytes{2, 0}));  // client end
        EXPECT_EQ(module.State().packetDataHandle, 0u);
    }
}

// A data call needs the SIM: while PIN1 is not verified, or blocked, a start is refused as a
// module refuses it (Call Failed, with the module's call-end reason) and the module brings no
// call up by itself; once the PIN is verified the same start goes through.
TEST_F(ControlTest, NoDataCallComesUpWhileTheSimWaitsForItsPinOrIsBlocked) {
    const struct {
        const char* name;
        uint8_t pin1;
        bool ready;
    } cases[] = {
        {"enabled, not verified", kPinEnabledNotVerified, false},
        {"blocked", kPinBlocked, false},
        {"permanently blocked", kPinPermanentlyBlocked, false},
        {"not initialised", kPinNotInitialized, false},
        {"enabled, verified", kPinEnabledVerified, true},
        {"disabled", kPinDisabled, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        module = SimulatedModule();
        PinState pin = module.State().pin1;
        pin.status = c.pin1;
        module.SetPin(1, pin);
        std::vector<QmiMessage> out = Send(kWds, "00 01 00 20 00 00 00");
        ASSERT_EQ(out.size(), c.ready ? 2u : 1u);  // the response, and the connected indication
        EXPECT_EQ(out[0].controlFlags, kResponse);
        EXPECT_EQ(ErrorOf(out[0]), c.ready ? kErrNone : kErrCallFailed);
        EXPECT_EQ(module.State().sessionUp, c.ready);
        if (c.ready) {
            EXPECT_EQ(Value(out[1], 0x01), (Bytes{2, 0}));
            Send(kWds, "00 02 00 21 00 07 00 01 04 00 " +
                           HexString(FieldWriter().U32(module.State().packetDataHandle).Value()));
        } else {
            EXPECT_EQ(Value(out[0], 0x10), (Bytes{1, 0}));  // unspecified: the SIM is not ready
            EXPECT_EQ(out[0].Find(0x01), nullptr);  // no handle
        }
        EXPECT_FALSE(module.State().sessionUp);
        EXPECT_EQ(Control(Kind::Reconnect).size(), c.ready ? 1u : 0u);
        EXPECT_EQ(module.State().sessionUp, c.ready);
    }

    // The PIN verified, a start goes through.
    module = SimulatedModule();
    ASSERT_EQ(Control(Kind::Pin1, kPinEnabledNotVerified).size(), 0u);  // no indication asked for
    EXPECT_EQ(ErrorOf(Send(kWds, "00 01 00 20 00 00 00")[0]), kErrCallFailed);
    EXPECT_EQ(ErrorOf(Send(kDms, "00 02 00 28 00 09 00 01 06 00 01 04 31 32 33 34")[0]), kErrNone);
    std::vector<QmiMessage> started = Send(kWds, "00 03 00 20 00 00 00");
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(ErrorOf(started[0]), kErrNone);
    EXPECT_TRUE(module.State().sessionUp);
}

TEST_F(ControlTest, RefusedHeldAndReleasedStartsAndProfileReads) {
    // Refused: the next start only, with the error asked for.
    Control(Kind::RefuseStart, kErrCallFailed);
    std::vector<QmiMessage> refused = Send(kWds, "00 01 00 20 00 00 00");
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(ErrorOf(refused[0]), kErrCallFailed);
    EXPECT_FALSE(module.State().sessionUp);
    std::vector<QmiMessage> started = Send(kWds, "00 02 00 20 00 00 00");
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(ErrorOf(started[0]), kErrNone);
    EXPECT_EQ(Value(started[1], 0x01), (Bytes{2, 0}));
    Send(kWds, "00 03 00 21 00 07 00 01 04 00 " + HexString(FieldWriter().U32(module.State().packetDataHandle).Value()));

    // Held: no answer until released; then the answer and the connected indication. Other
    // requests are answered meanwhile.
    EXPECT_TRUE(Control(Kind::HoldStart).empty());
    EXPECT_TRUE(Send(kWds, "00 04 00 20 00 00 00").empty());
    EXPECT_EQ(Send(kWds, "00 05 00 22 00 00 00").size(), 1u);
    EXPECT_FALSE(module.State().sessionUp);
    std::vector<QmiMessage> released = Control(Kind::Release);
    ASSERT_EQ(released.size(), 2u);
    EXPECT_EQ(released[0].controlFlags, kResponse);
    EXPECT_EQ(released[0].transactionId, 0x0004);
    EXPECT_EQ(ErrorOf(released[0]), kErrNone);
    EXPECT_EQ(Value(released[1], 0x01), (Bytes{2, 0}));
    EXPECT_TRUE(module.State().sessionUp);
    EXPECT_TRUE(Control(Kind::Release).empty());
    Send(kWds, "00 06 00 21 00 07 00 01 04 00 " + HexString(FieldWriter().U32(module.State().packetDataHandle).Value()));

    // A profile read held likewise, and released with a held start.
    Control(Kind::HoldProfile);
    Control(Kind::HoldStart);
    EXPECT_TRUE(Send(kWds, "00 08 00 2B 00 05 00 01 02 00 00 01").empty());
    EXPECT_TRUE(Send(kWds, "00 09 00 20 00 00 00").empty());
    released = Control(Kind::Release);
    ASSERT_EQ(released.size(), 3u);
    EXPECT_EQ(released[0].messageId, 0x002B);
    EXPECT_EQ(ErrorOf(released[0]), kErrNone);
    EXPECT_EQ(released[1].messageId, 0x0020);
    Send(kWds, "00 0A 00 21 00 07 00 01 04 00 " + HexString(FieldWriter().U32(module.State().packetDataHandle).Value()));

    // Released before any start came: the hold is over, the next start is answered at once.
    Control(Kind::HoldStart);
    EXPECT_TRUE(Control(Kind::Release).empty());
    EXPECT_EQ(Send(kWds, "00 0B 00 20 00 00 00").size(), 2u);
    EXPECT_EQ(module.HeldCount(), 0u);
    Send(kWds, "00 0C 00 21 00 07 00 01 04 00 " + HexString(FieldWriter().U32(module.State().packetDataHandle).Value()));

    // Lost: the next start only is carried out without an answer: the connected indication
    // alone comes out, and the module knows no such start to abort.
    EXPECT_TRUE(Control(Kind::LoseStart).empty());
    std::vector<QmiMessage> lost = Send(kWds, "00 0D 00 20 00 00 00");
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_EQ(lost[0].controlFlags, kIndication);
    EXPECT_EQ(Value(lost[0], 0x01), (Bytes{2, 0}));
    EXPECT_TRUE(module.State().sessionUp);
    EXPECT_EQ(ErrorOf(Send(kWds, "00 0E 00 02 00 05 00 01 02 00 0D 00").at(0)), kErrInvalidTransactionId);
    Send(kWds, "00 0F 00 21 00 07 00 01 04 00 " + HexString(FieldWriter().U32(module.State().packetDataHandle).Value()));
    EXPECT_EQ(Send(kWds, "00 10 00 20 00 00 00").size(), 2u);
}

TEST_F(ControlTest, ServiceChangesRegistrationRadioAndSignal) {
    Send(kNas, "00 01 00 02 00 05 00 10 02 00 01 00");  // report the signal strength
    Start();
    const int8_t dbm = module.State().signalStrength;

    // No service: the call ends (no service), the serving system tells of no registration,
    // detached, and no radio interface.
    std::vector<QmiMessage> none = Control(Kind::Service, 0);
    ASSERT_EQ(none.size(), 2u);
    EXPECT_EQ(none[0].messageId, 0x0022);
    EXPECT_EQ(Value(none[0], 0x10), (Bytes{3, 0}));
    EXPECT_EQ(none[1].messageId, 0x0024);
    EXPECT_EQ(Value(none[1], 0x01), (Bytes{0, 2, 2, 2, 0}));
    EXPECT_FALSE(module.State().sessionUp);
    std::vector<QmiMessage> refused = Send(kWds, "00 02 00 20 00 00 00");
    EXPECT_EQ(ErrorOf(refused.at(0)), kErrCallFailed);

    // GSM: registered and attached on GSM, and the signal measured on GSM.
    std::vector<QmiMessage> gsm = Control(Kind::Service, 4);
    ASSERT_EQ(gsm.size(), 2u);
    EXPECT_EQ(gsm[0].messageId, 0x0024);
    EXPECT_EQ(Value(gsm[0], 0x01), (Bytes{1, 1, 1, 2, 1, 4}));
    EXPECT_EQ(gsm[1].messageId, 0x0002);
    EXPECT_EQ(Value(gsm[1], 0x10), (Bytes{static_cast<uint8_t>(dbm), 4}));

    std::vector<QmiMessage> umts = Control(Kind::Service, 5);
    ASSERT_EQ(umts.size(), 2u);
    EXPECT_EQ(Value(umts[0], 0x01), (Bytes{1, 1, 1, 2, 1, 5}));
    EXPECT_EQ(Value(umts[1], 0x10), (Bytes{static_cast<uint8_t>(dbm), 5}));
    EXPECT_EQ(Send(kWds, "00 03 00 20 00 00 00").size(), 2u) << "a call can be started again";
}

TEST_F(ControlTest, SignalIsToldAsTheModuleTellsIt) {
    EXPECT_TRUE(Control(Kind::Signal, -90).empty()) << "not asked to report";
    EXPECT_EQ(module.State().signalStrength, -90);
    Send(kNas, "00 01 00 02 00 0A 00 10 07 00 01 05 96 9C A3 AA B0");  // -106 -100 -93 -86 -80
    std::vector<QmiMessage> crossed = Control(Kind::Signal, -101);
    ASSERT_EQ(crossed.size(), 1u);
    EXPECT_EQ(crossed[0].messageId, 0x0002);
    EXPECT_EQ(Value(crossed[0], 0x10), (Bytes{static_cast<uint8_t>(-101), 5}));
    EXPECT_TRUE(Control(Kind::Signal, -102).empty()) << "no threshold crossed";
}

TEST_F(ControlTest, Pin1StatesWithTheirRetriesAndIndication) {
    Send(kDms, "00 01 00 01 00 04 00 12 01 00 01");  // report the PIN state
    module.State().pin1.verifyRetriesLeft = 2;
    module.State().pin1.unblockRetriesLeft = 7;
    const struct {
        Kind kind;
        int status;
        Bytes told;  // status, verify retries, unblock retries
    } steps[] = {
        {Kind::Pin1, kPinEnabledNotVerified, {1, 2, 7}},
        {Kind::Pin1, kPinBlocked, {4, 0, 7}},
        {Kind::Pin1, kPinEnabledNotVerified, {1, 3, 7}},
        {Kind::Pin1, kPinPermanentlyBlocked, {5, 0, 0}},
        {Kind::Pin1, kPinDisabled, {3, 3, 10}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.status);
        std::vector<QmiMessage> told = Control(s.kind, s.status);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].messageId, 0x0001);
        EXPECT_EQ(Value(told[0], 0x11), s.told);
        EXPECT_EQ(module.State().pin1.status, s.status);
    }
    // The SIM keeps its codes, and PIN2 is not touched.
    EXPECT_EQ(module.State().pin1.pin, "1234");
    EXPECT_EQ(module.State().pin1.puk, "12345678");
    EXPECT_EQ(module.State().pin2.status, kPinEnabledNotVerified);
    // A locked SIM takes its PIN again.
    Control(Kind::Pin1, kPinEnabledNotVerified);
    EXPECT_EQ(ErrorOf(Send(kDms, "00 02 00 28 00 09 00 01 06 00 01 04 31 32 33 34")[0]), kErrNone);
    EXPECT_EQ(module.State().pin1.status, kPinEnabledVerified);
}

}  // namespace
}  // namespace sim
