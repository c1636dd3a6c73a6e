// The module's answers and state changes, bytes in and bytes out.
#include "sim/SimulatedModule.h"

#include <gtest/gtest.h>

namespace sim {
namespace {

// The client id that every request in these tests comes from; the held-request test checks that
// responses go back to this id while indications go to kAllClients.
constexpr int kClient = 7;

// gtest builds a new fixture for each TEST_F, so each test starts from a default SimulatedModule,
// and PINs, rules, held requests and calls set by one test do not reach the next.
class ModuleTest : public ::testing::Test {
protected:
    // Sends the request and returns every frame the module sends back, as hex.
    std::vector<std::string> Send(uint8_t service, const std::string& hex) {
        // The module appends to out in the order it emits frames: the response first, then any
        // indications the request caused.
        std::vector<Outgoing> out;
        // Receive returns false only when it cannot answer at all, as with a request shorter than
        // its header; the expectation flags that, but whatever frames came back are still
        // returned.
        EXPECT_TRUE(module.Receive(service, kClient, FromHex(hex), out));
        return Hex(out);
    }
    // Static, so frames returned by ReleaseDue, ReleaseHeld, RefuseHeld, SetSignal and the other
    // setters can be compared as hex without going through Send.
    static std::vector<std::string> Hex(const std::vector<Outgoing>& out) {
        std::vector<std::string> v;
        for (const Outgoing& o : out) v.push_back(HexString(o.bytes));
        return v;
    }
    // The error code of the response to the request (the first frame), 0 on success.
    uint16_t ErrorOf(uint8_t service, const std::string& hex) {
        std::vector<Outgoing> out;
        // Unlike Send, the return value is not checked here: an unanswered request shows up as the
        // empty-output failure below.
        module.Receive(service, kClient, FromHex(hex), out);
        EXPECT_FALSE(out.empty()) << hex;
        // After the failed expectation, 0xFFFF is returned so the caller's comparison still runs
        // and reports the request.
        if (out.empty()) return 0xFFFF;
        std::optional<QmiMessage> m = Decode(out[0].bytes);
        EXPECT_TRUE(m && m->controlFlags == kResponse);
        // TLV 0x02 is the result: four bytes, a 16-bit result and then a 16-bit error, each
        // little-endian.
        const Tlv* result = m ? m->Find(0x02) : nullptr;
        EXPECT_TRUE(result && result->value.size() == 4);
        // Worked example: the result TLV "02 04 00 01 00 0C 00" has the value 01 00 0C 00, so the
        // error is value[2] | value[3] << 8 = 0x0C | 0 = 12.
        return result ? static_cast<uint16_t>(result->value[2] | result->value[3] << 8) : 0xFFFF;
    }

    // The tests read and sometimes write its state through State(), for example to force the next
    // packet data handle.
    SimulatedModule module;
};

// The ten start-up requests of the main window and the module's literal answers.
TEST_F(ModuleTest, AnswersTheStartUpRequestsWithLiteralBytes) {
    struct Case {
        uint8_t service;
        const char* request;
        const char* response;
    };
    // Each request is the service message as in the tests' other tables: control flags 00, the
    // transaction id in two little-endian bytes, the message id, the TLV length, then the TLVs. In
    // the first case "00 01 00 26 00 00 00" is transaction 1, message 0x0026, no TLVs; the answer
    // repeats the transaction and message id with flags 02 and opens with the result TLV.
    const Case cases[] = {
        {kDms, "00 01 00 26 00 00 00", "02 01 00 26 00 0C 00 02 04 00 00 00 00 00 01 02 00 00 64"},
        {kDms, "00 02 00 01 00 0D 00 10 01 00 01 11 02 00 32 32 12 01 00 01",
         "02 02 00 01 00 07 00 02 04 00 00 00 00 00"},
        {kNas, "00 03 00 24 00 00 00",
         "02 03 00 24 00 3A 00 02 04 00 00 00 00 00 01 06 00 01 01 01 02 01 05 10 01 00 01 11 04 00 03 02 04 05 "
         "12 10 00 06 01 01 00 0B 43 6F 72 76 61 6E 65 20 4E 65 74 1C 02 00 2B 1A 1D 04 00 EE FF C0 00"},
        {kNas, "00 04 00 20 00 00 00",
         "02 04 00 20 00 13 00 02 04 00 00 00 00 00 01 02 00 B5 05 10 04 00 01 00 B5 05"},
        {kNas, "00 05 00 02 00 0A 00 10 07 00 01 05 96 9C A3 AA B0", "02 05 00 02 00 07 00 02 04 00 00 00 00 00"},
        {kWds, "00 06 00 34 00 00 00", "02 06 00 34 00 0B 00 02 04 00 00 00 00 00 01 01 00 00"},
        {kWds, "00 07 00 22 00 00 00", "02 07 00 22 00 0B 00 02 04 00 00 00 00 00 01 01 00 01"},
        {kWds, "00 08 00 2B 00 05 00 01 02 00 00 01",
         "02 08 00 2B 00 2B 00 02 04 00 00 00 00 00 10 08 00 49 6E 74 65 72 6E 65 74 11 01 00 00 "
         "14 08 00 69 6E 74 65 72 6E 65 74 1B 00 00 1C 00 00 1D 01 00 00"},
        {kDms, "00 09 00 2B 00 00 00",
         "02 09 00 2B 00 13 00 02 04 00 00 00 00 00 11 03 00 03 03 0A 12 03 00 01 03 0A"},
        {kDms, "00 0A 00 23 00 00 00",
         "02 0A 00 23 00 28 00 02 04 00 00 00 00 00 01 1E 00 48 36 5F 30 31 2E 30 32 2E 30 37 20 32 30 30 39 2D 30 36 "
         "2D 31 32 20 72 65 6C 65 61 73 65"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> out = Send(c.service, c.request);
        // ASSERT rather than EXPECT, so that out[0] is never read when nothing came back; the
        // request text names the failing case.
        ASSERT_EQ(out.size(), 1u) << c.request;
        EXPECT_EQ(out[0], c.response) << c.request;
    }
}

TEST_F(ModuleTest, ABadRequestGetsAnErrorResponseNeverSilence) {
    struct Case {
        uint8_t service;
        const char* request;
        uint16_t error;
    };
    // Worked example for the first case: the header's TLV length 0x0005 matches the five bytes "01
    // 09 00 01 02", but TLV 01 declares 0x0009 bytes where only two follow, so the message is
    // malformed.
    const Case cases[] = {
        {kWds, "00 01 00 21 00 05 00 01 09 00 01 02", kErrMalformedMessage},        // TLV length past the end
        {kWds, "00 01 00 21 00 09 00 01 04 00 01", kErrMalformedMessage},           // header length past the end
        {kWds, "00 01 00 21 00 05 00 01 02 00 01 02", kErrMalformedMessage},        // handle of 2 bytes
        {kWds, "02 01 00 21 00 07 00 01 04 00 01 02 03 04", kErrMalformedMessage},  // not a request
        {kWds, "00 01 00 21 00 00 00", kErrMissingArgument},                        // stop without a handle
        {kDms, "00 01 00 28 00 00 00", kErrMissingArgument},                        // verify without a PIN
        {kDms, "00 01 00 28 00 07 00 01 04 00 01 09 31 32", kErrMalformedMessage},  // PIN length past its TLV
        {kDms, "00 01 00 28 00 09 00 01 06 00 07 04 31 32 33 34", kErrInvalidPinId},
        {kNas, "00 01 00 02 00 06 00 10 03 00 01 05 96", kErrMalformedMessage},     // 5 thresholds, 1 there
        {kNas, "00 01 00 23 00 04 00 10 01 00 07", kErrInvalidPsAttachAction},
        {kWds, "00 01 00 28 00 09 00 01 02 00 00 01 11 01 00 09", kErrInvalidPdpType},
        {kWds, "00 01 00 28 00 05 00 01 02 00 01 01", kErrInvalidProfileType},
        {kWds, "00 01 00 2B 00 05 00 01 02 00 00 09", kErrInvalidProfile},
        {kWds, "00 01 00 23 00 00 00", kErrOutOfCall},                              // channel rate without a call
        {kWds, "00 01 00 77 00 00 00", kErrOpDeviceUnsupported},                    // unknown message id
        {kNas, "00 01 00 21 00 00 00", kErrOpDeviceUnsupported},
        {kCtl, "00 01 00 22 00 00 00", kErrOpDeviceUnsupported},
        {kVoice, "00 01 00 20 00 00 00", kErrOpDeviceUnsupported},
    };
    // ErrorOf also checks that the first frame is a response carrying a four-byte result TLV, so
    // each case proves an answer was sent as well as its code.
    for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.service, c.request), c.error) << c.request;

    std::vector<Outgoing> out;
    // Five bytes are fewer than the seven of a header, so there is no transaction id to answer:
    // Receive returns false and emits nothing.
    EXPECT_FALSE(module.Receive(kWds, kClient, FromHex("00 01 00 20 00"), out)) << "no header to answer";
    EXPECT_TRUE(out.empty());
    // The malformed answer keeps the request's transaction and message id.
    EXPECT_EQ(Send(kWds, "00 34 12 21 00 05 00 01 09 00 01 02"),
              std::vector<std::string>{"02 34 12 21 00 07 00 02 04 00 01 00 01 00"});
}

TEST_F(ModuleTest, ThreeWrongPinsBlockThePinAndThePukUnblocksIt) {
    // PIN1 starts enabled and unverified, with three verify retries and ten unblock retries; the
    // last two fields are its PIN and its PUK.
    module.SetPin(1, PinState{kPinEnabledNotVerified, 3, 10, "1234", "12345678"});
    // Registers for PIN reports, so that each verify below is followed by an indication frame as
    // well as its response.
    Send(kDms, "00 01 00 01 00 04 00 12 01 00 01");  // report PIN states
    // Each wrong PIN: error 12 with the retries left, then the PIN1 indication.
    const char* wrong[][2] = {
        {"02 02 00 28 00 0C 00 02 04 00 01 00 0C 00 10 02 00 02 0A", "04 00 00 01 00 06 00 11 03 00 01 02 0A"},
        {"02 03 00 28 00 0C 00 02 04 00 01 00 0C 00 10 02 00 01 0A", "04 00 00 01 00 06 00 11 03 00 01 01 0A"},
        {"02 04 00 28 00 0C 00 02 04 00 01 00 0C 00 10 02 00 00 0A", "04 00 00 01 00 06 00 11 03 00 04 00 0A"},
    };
    for (int i = 0; i < 3; ++i) {
        // Transaction ids 02, 03 and 04 follow the report's 01; prefixing "0" gives two hex digits
        // only while i + 2 stays below 10.
        const std::string tx = "0" + std::to_string(i + 2);
        // TLV 01 holds the PIN id 01, the length 04 and four bytes that differ from the stored
        // PIN; the retries left in the response's TLV 10 count down 2, 1, 0.
        EXPECT_EQ(Send(kDms, "00 " + tx + " 00 28 00 09 00 01 06 00 01 04 39 39 39 39"),
                  (std::vector<std::string>{wrong[i][0], wrong[i][1]}));
    }
    // The third wrong PIN, with no retries left, is the one that blocks.
    EXPECT_EQ(module.State().pin1.status, kPinBlocked);
    // Blocked: even the right PIN is refused, and nothing changes.
    EXPECT_EQ(Send(kDms, "00 05 00 28 00 09 00 01 06 00 01 04 31 32 33 34"),
              std::vector<std::string>{"02 05 00 28 00 0C 00 02 04 00 01 00 23 00 10 02 00 00 0A"});
    // A wrong PUK costs an unblock retry; the right one sets the new PIN.
    EXPECT_EQ(ErrorOf(kDms, "00 06 00 29 00 12 00 01 0F 00 01 08 30 30 30 30 30 30 30 30 04 34 33 32 31"),
              kErrIncorrectPin);
    // One wrong PUK takes the unblock retries from 10 to 9, and the PIN stays blocked.
    EXPECT_EQ(module.State().pin1.unblockRetriesLeft, 9);
    // The right PUK answers success, restores three verify retries in TLV 10, and sends a PIN1
    // indication with the new state.
    EXPECT_EQ(Send(kDms, "00 07 00 29 00 12 00 01 0F 00 01 08 31 32 33 34 35 36 37 38 04 34 33 32 31"),
              (std::vector<std::string>{"02 07 00 29 00 0C 00 02 04 00 00 00 00 00 10 02 00 03 0A",
                                        "04 00 00 01 00 06 00 11 03 00 02 03 0A"}));
    // The PUK request's second field becomes the new PIN.
    EXPECT_EQ(module.State().pin1.pin, "4321");
    // The new PIN now verifies without error.
    EXPECT_EQ(ErrorOf(kDms, "00 08 00 28 00 09 00 01 06 00 01 04 34 33 32 31"), kErrNone);
}

TEST_F(ModuleTest, PinProtectionChangeAndPermanentBlock) {
    // Protection on with the right PIN, again: no effect; change with the old PIN.
    EXPECT_EQ(ErrorOf(kDms, "00 01 00 27 00 0A 00 01 07 00 01 01 04 31 32 33 34"), kErrNone);
    // Turning protection on with the right PIN also counts as verifying it.
    EXPECT_EQ(module.State().pin1.status, kPinEnabledVerified);
    // Asking for the state the PIN is already in changes nothing and is answered with
    // kErrNoEffect.
    EXPECT_EQ(ErrorOf(kDms, "00 02 00 27 00 0A 00 01 07 00 01 01 04 31 32 33 34"), kErrNoEffect);
    // Message 0x2A carries the PIN id, then the old PIN and then the new one, each with its length
    // byte.
    EXPECT_EQ(ErrorOf(kDms, "00 03 00 2A 00 0E 00 01 0B 00 01 04 31 32 33 34 04 35 35 35 35"), kErrNone);
    EXPECT_EQ(module.State().pin1.pin, "5555");
    // The byte after the PIN id is now 00, turning protection off, and the PIN given is the
    // changed one.
    EXPECT_EQ(ErrorOf(kDms, "00 04 00 27 00 0A 00 01 07 00 01 00 04 35 35 35 35"), kErrNone);
    EXPECT_EQ(module.State().pin1.status, kPinDisabled);
    // Ten wrong PUKs block the PIN for good.
    module.SetPin(2, PinState{kPinBlocked, 0, 10, "1111", "22222222"});
    // PIN2 is already blocked with ten unblock retries, so each of these wrong PUKs costs one of
    // them.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(ErrorOf(kDms, "00 05 00 29 00 12 00 01 0F 00 02 08 30 30 30 30 30 30 30 30 04 34 33 32 31"),
                  kErrIncorrectPin);
    // The tenth wrong PUK leaves no unblock retries, and the block becomes permanent.
    EXPECT_EQ(module.State().pin2.status, kPinPermanentlyBlocked);
    // Once permanently blocked, even a different PUK is answered with kErrPinPermanentlyBlocked
    // instead of an incorrect-PIN error.
    EXPECT_EQ(ErrorOf(kDms, "00 06 00 29 00 12 00 01 0F 00 02 08 32 32 32 32 32 32 32 32 04 34 33 32 31"),
              kErrPinPermanentlyBlocked);
}

TEST_F(ModuleTest, AbortOvertakesAHeldStartWhichThenAnswersAborted) {
    // The start request (WDS 0x0020) is now held: it is neither answered nor carried out until
    // something releases it.
    module.AddRule(AnswerRule{kWds, 0x0020, AnswerRule::Action::Hold});
    EXPECT_TRUE(Send(kWds, "00 11 00 20 00 00 00").empty());
    // The held start is counted until it is answered.
    EXPECT_EQ(module.HeldCount(), 1u);
    // The abort's own response, then the start's "Aborted".
    EXPECT_EQ(Send(kWds, "00 12 00 02 00 05 00 01 02 00 11 00"),
              (std::vector<std::string>{"02 12 00 02 00 07 00 02 04 00 00 00 00 00",
                                        "02 11 00 20 00 07 00 02 04 00 01 00 04 00"}));
    // The aborted start never brought the call up.
    EXPECT_FALSE(module.State().sessionUp);
    EXPECT_EQ(module.HeldCount(), 0u);
    // Nothing left to abort.
    EXPECT_EQ(ErrorOf(kWds, "00 13 00 02 00 05 00 01 02 00 11 00"), kErrInvalidTransactionId);

    // A start answered at once: handle at or above 2^31, then the connected indication.
    EXPECT_EQ(Send(kWds, "00 14 00 20 00 00 00"),
              (std::vector<std::string>{"02 14 00 20 00 0E 00 02 04 00 00 00 00 00 01 04 00 20 1B 3F 9A",
                                        "04 00 00 22 00 05 00 01 02 00 02 00"}));
    // A second start while the call is up is answered with kErrNoEffect.
    EXPECT_EQ(ErrorOf(kWds, "00 15 00 20 00 00 00"), kErrNoEffect);
    // Handles go little-endian: "20 1B 3F 9A" is 0x9A3F1B20, whose top byte 0x9A is at least 0x80,
    // so it is at or above 2^31. This stop names 0x9A3F1B21, one more, and is refused.
    EXPECT_EQ(ErrorOf(kWds, "00 16 00 21 00 07 00 01 04 00 21 1B 3F 9A"), kErrInvalidHandle);
    // The right handle ends the call: a success response, then the disconnected indication with a
    // second TLV.
    EXPECT_EQ(Send(kWds, "00 17 00 21 00 07 00 01 04 00 20 1B 3F 9A"),
              (std::vector<std::string>{"02 17 00 21 00 07 00 02 04 00 00 00 00 00",
                                        "04 00 00 22 00 0A 00 01 02 00 01 00 10 02 00 02 00"}));
    EXPECT_FALSE(module.State().sessionUp);
    // The next call gets the next handle; after the last handle comes 1, never 0.
    EXPECT_EQ(Send(kWds, "00 18 00 20 00 00 00")[0], "02 18 00 20 00 0E 00 02 04 00 00 00 00 00 01 04 00 21 1B 3F 9A");
    // Ends the call, so that the next start is not refused as having no effect.
    module.DropDataCall(1);
    // Forces the counter to its last value to test the wrap.
    module.State().nextPacketDataHandle = 0xFFFFFFFF;
    EXPECT_EQ(Send(kWds, "00 19 00 20 00 00 00")[0], "02 19 00 20 00 0E 00 02 04 00 00 00 00 00 01 04 00 FF FF FF FF");
    module.DropDataCall(1);
    // After 0xFFFFFFFF the next handle is 1; 0 is skipped.
    EXPECT_EQ(Send(kWds, "00 1A 00 20 00 00 00")[0], "02 1A 00 20 00 0E 00 02 04 00 00 00 00 00 01 04 00 01 00 00 00");
}

TEST_F(ModuleTest, HeldRequestsAreAnsweredWhenReleasedOrDue) {
    // One fixed time point, so each deadline is computed from t0 instead of the real clock.
    const Clock::time_point t0 = Clock::now();
    // This hold has a 500 ms delay, so the start is answered on its own once due; the DMS hold
    // below has no delay and waits for ReleaseHeld.
    module.AddRule(AnswerRule{kWds, 0x0020, AnswerRule::Action::Hold, kErrNone, std::chrono::milliseconds(500)});
    module.AddRule(AnswerRule{kDms, 0x0026, AnswerRule::Action::Hold});
    std::vector<Outgoing> out;
    module.Receive(kWds, kClient, FromHex("00 01 00 20 00 00 00"), out, t0);
    module.Receive(kDms, kClient, FromHex("00 02 00 26 00 00 00"), out, t0);
    // Both requests are held, so nothing is sent on receipt.
    EXPECT_TRUE(out.empty());
    // Only the timed hold has a deadline, so the earliest deadline is t0 + 500 ms.
    ASSERT_TRUE(module.NextDeadline());
    EXPECT_EQ(*module.NextDeadline(), t0 + std::chrono::milliseconds(500));
    // One millisecond early, nothing is released.
    EXPECT_TRUE(module.ReleaseDue(t0 + std::chrono::milliseconds(499)).empty());
    std::vector<Outgoing> due = module.ReleaseDue(t0 + std::chrono::milliseconds(500));
    ASSERT_EQ(due.size(), 2u);  // the start's response and the connected indication
    // The response goes back to the requesting client and the indication to all clients.
    EXPECT_EQ(due[0].client, kClient);
    EXPECT_EQ(due[1].client, kAllClients);
    EXPECT_FALSE(module.NextDeadline());
    // The DMS request with no delay is still held.
    EXPECT_EQ(module.HeldCount(), 1u);
    // Released by service and message id, it is answered with the same bytes the start-up table
    // expects for this request with transaction 02.
    EXPECT_EQ(Hex(module.ReleaseHeld(kDms, 0x0026)),
              std::vector<std::string>{"02 02 00 26 00 0C 00 02 04 00 00 00 00 00 01 02 00 00 64"});
    // A closed client's held requests are forgotten.
    module.AddRule(AnswerRule{kDms, 0x0026, AnswerRule::Action::Hold});
    module.Receive(kDms, kClient, FromHex("00 03 00 26 00 00 00"), out, t0);
    // Closing the client drops its held request, so releasing everything yields nothing.
    module.ClientClosed(kClient);
    EXPECT_TRUE(module.ReleaseHeld().empty());
    // Held requests refused, the oldest first, with the error given and not carried out:
    // two stops of the call the start above brought up.
    ASSERT_TRUE(module.State().sessionUp);
    // A count of 2 holds exactly these two stops of the call brought up by the released start.
    module.AddRule(AnswerRule{kWds, 0x0021, AnswerRule::Action::Hold, kErrNone, {}, 2});
    module.Receive(kWds, kClient, FromHex("00 04 00 21 00 07 00 01 04 00 20 1B 3F 9A"), out, t0);
    module.Receive(kWds, kClient, FromHex("00 05 00 21 00 07 00 01 04 00 20 1B 3F 9A"), out, t0);
    // The oldest held stop is refused first; the error 0E 00 is 14, here kErrCallFailed.
    EXPECT_EQ(Hex(module.RefuseHeld(kWds, 0x0021, kErrCallFailed)),
              std::vector<std::string>{"02 04 00 21 00 07 00 02 04 00 01 00 0E 00"});
    // The second stop is refused with the error given this time: 1A 00 is 26, kErrNoEffect.
    EXPECT_EQ(Hex(module.RefuseHeld(kWds, 0x0021, kErrNoEffect)),
              std::vector<std::string>{"02 05 00 21 00 07 00 02 04 00 01 00 1A 00"});
    // No held request is left to refuse.
    EXPECT_TRUE(module.RefuseHeld(kWds, 0x0021, kErrCallFailed).empty());
    // Refused requests are not carried out, so the call is still up.
    EXPECT_TRUE(module.State().sessionUp);
}

TEST_F(ModuleTest, AnswerRulesDropDuplicateAndFail) {
    // Drop suppresses the answer to WDS 0x0051 but still carries out the request.
    module.AddRule(AnswerRule{kWds, 0x0051, AnswerRule::Action::Drop});
    EXPECT_TRUE(Send(kWds, "00 01 00 51 00 04 00 01 01 00 01").empty());
    EXPECT_EQ(module.State().autoconnect, 1) << "a dropped answer's request was still carried out";

    // Duplicate, for two requests: each answer is sent twice.
    module.AddRule(AnswerRule{kWds, 0x0034, AnswerRule::Action::Duplicate, kErrNone, {}, 2});
    for (int i = 0; i < 2; ++i) EXPECT_EQ(Send(kWds, "00 02 00 34 00 00 00").size(), 2u);
    EXPECT_EQ(Send(kWds, "00 02 00 34 00 00 00").size(), 1u) << "the rule was for two requests";

    // A count of -1 makes the failure apply to every matching request, as the three tries show.
    module.AddRule(AnswerRule{kWds, 0x0051, AnswerRule::Action::Fail, kErrInternal, {}, -1});
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Send(kWds, "00 03 00 51 00 04 00 01 01 00 00"),
                  std::vector<std::string>{"02 03 00 51 00 07 00 02 04 00 01 00 03 00"});
    // The value 00 sent three times was never applied, so autoconnect stays 1.
    EXPECT_EQ(module.State().autoconnect, 1) << "a failed request changes nothing";
    // With no rules left, the same request succeeds.
    module.ClearRules();
    EXPECT_EQ(ErrorOf(kWds, "00 04 00 51 00 04 00 01 01 00 00"), kErrNone);
}

TEST_F(ModuleTest, SignalIndicationOnlyWhenAThresholdIsCrossed) {
    // Before the thresholds are set, no change of signal is reported.
    EXPECT_TRUE(module.SetSignal(-90, 5).empty()) << "not asked to report";
    Send(kNas, "00 01 00 02 00 0A 00 10 07 00 01 05 96 9C A3 AA B0");  // -106 -100 -93 -86 -80
    EXPECT_TRUE(module.SetSignal(-88, 5).empty());                       // still between -93 and -86
    // −85 crosses −86, so an indication is sent: TLV 10 holds 0xAB, which is 171 − 256 = −85 as a
    // signed byte, then the radio interface 05.
    EXPECT_EQ(Hex(module.SetSignal(-85, 5)), std::vector<std::string>{"04 00 00 02 00 05 00 10 02 00 AB 05"});
    // The strength is unchanged, but a different radio interface is still reported.
    EXPECT_EQ(Hex(module.SetSignal(-85, 4)).size(), 1u) << "a new radio interface is reported";
    // −110 crosses the lowest threshold, −106.
    EXPECT_EQ(module.SetSignal(-110, 4).size(), 1u);
    // −120 stays below −106, so no threshold is crossed.
    EXPECT_TRUE(module.SetSignal(-120, 4).empty());
}

TEST_F(ModuleTest, RegistrationAttachAndDetach) {
    // Detach: PS detached, serving system indication; again: no effect.
    std::vector<std::string> out = Send(kNas, "00 01 00 23 00 04 00 10 01 00 02");
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0], "02 01 00 23 00 07 00 02 04 00 00 00 00 00");
    // The first 35 characters are the first twelve bytes: three characters per byte, less the last
    // space.
    EXPECT_EQ(out[1].substr(0, 35), "04 00 00 24 00 27 00 01 06 00 01 01");
    // The thirteenth byte starts at offset 12 × 3 = 36, just after the compared part; the detach
    // sets it to 02.
    EXPECT_EQ(out[1].substr(36, 2), "02");
    // Detaching while detached changes nothing.
    EXPECT_EQ(ErrorOf(kNas, "00 02 00 23 00 04 00 10 01 00 02"), kErrNoEffect);
    // A start attaches again; losing registration ends the call.
    EXPECT_EQ(Send(kWds, "00 03 00 20 00 00 00").size(), 3u);
    EXPECT_EQ(module.State().serving.psAttach, 1);
    ServingSystem lost = module.State().serving;
    // Changes only the registration field of the current serving system.
    lost.registration = 2;
    std::vector<std::string> ind = Hex(module.SetServingSystem(lost));
    ASSERT_EQ(ind.size(), 2u);
    // Losing registration ends the call: the first frame is the disconnected indication, with 03
    // 00 in its TLV 10.
    EXPECT_EQ(ind[0], "04 00 00 22 00 0A 00 01 02 00 01 00 10 02 00 03 00");
    // While unregistered, a new start is refused with kErrCallFailed.
    EXPECT_EQ(ErrorOf(kWds, "00 04 00 20 00 00 00"), kErrCallFailed);
    EXPECT_EQ(ErrorOf(kNas, "00 05 00 25 00 00 00"), kErrNone);
}

TEST_F(ModuleTest, ProfilesAreCreatedModifiedListedAndDeleted) {
    // Modify profile 1: APN "web", PDP type 3, user "u", password "p", auth 3.
    EXPECT_EQ(ErrorOf(kWds, "00 01 00 28 00 1B 00 01 02 00 00 01 14 03 00 77 65 62 11 01 00 03 "
                            "1B 01 00 75 1C 01 00 70 1D 01 00 03"),
              kErrNone);
    // Reading profile 1 back shows the modified PDP type, APN, user name, password and
    // authentication.
    EXPECT_EQ(Send(kWds, "00 02 00 2B 00 05 00 01 02 00 00 01")[0],
              "02 02 00 2B 00 28 00 02 04 00 00 00 00 00 10 08 00 49 6E 74 65 72 6E 65 74 11 01 00 03 "
              "14 03 00 77 65 62 1B 01 00 75 1C 01 00 70 1D 01 00 03");
    // The defaults carry no password.
    EXPECT_EQ(Send(kWds, "00 03 00 2C 00 04 00 01 01 00 00")[0],
              "02 03 00 2C 00 24 00 02 04 00 00 00 00 00 10 08 00 49 6E 74 65 72 6E 65 74 11 01 00 03 "
              "14 03 00 77 65 62 1B 01 00 75 1D 01 00 03");
    // Creating a profile of type 00 named by TLV 10 answers with TLV 01 holding the type and the
    // new index, 02.
    EXPECT_EQ(Send(kWds, "00 04 00 27 00 0B 00 01 01 00 00 10 04 00 57 6F 72 6B")[0],
              "02 04 00 27 00 0C 00 02 04 00 00 00 00 00 01 02 00 00 02");
    // The list is a count (02), then, for each profile, its type, index, name length and name.
    EXPECT_EQ(Send(kWds, "00 05 00 2A 00 00 00")[0],
              "02 05 00 2A 00 1D 00 02 04 00 00 00 00 00 01 13 00 02 00 01 08 49 6E 74 65 72 6E 65 74 00 02 04 "
              "57 6F 72 6B");
    EXPECT_EQ(ErrorOf(kWds, "00 06 00 29 00 05 00 01 02 00 00 02"), kErrNone);
    // Deleting profile 2 a second time finds no such profile.
    EXPECT_EQ(ErrorOf(kWds, "00 07 00 29 00 05 00 01 02 00 00 02"), kErrInvalidProfile);
    // Profile 1 plus these fifteen make sixteen profiles, and the next create is refused.
    for (int i = 0; i < 15; ++i) EXPECT_EQ(ErrorOf(kWds, "00 08 00 27 00 04 00 01 01 00 00"), kErrNone);
    EXPECT_EQ(ErrorOf(kWds, "00 09 00 27 00 04 00 01 01 00 00"), kErrNoFreeProfile);
}

TEST_F(ModuleTest, WdsEventReportsChannelRateDormancyAndReset) {
    // Sets TLVs 10, 12 and 13 of the event report request to 01.
    Send(kWds, "00 01 00 01 00 0C 00 10 01 00 01 12 01 00 01 13 01 00 01");
    std::vector<std::string> start = Send(kWds, "00 02 00 20 00 00 00");
    ASSERT_EQ(start.size(), 3u);
    // The third frame of the start is a WDS event report indication (flags 04, message 0x0001).
    EXPECT_EQ(start[2], "04 00 00 01 00 0F 00 16 08 00 00 4C 1D 00 00 DD 6D 00 17 01 00 04");
    EXPECT_EQ(Send(kWds, "00 03 00 25 00 00 00"),
              (std::vector<std::string>{"02 03 00 25 00 07 00 02 04 00 00 00 00 00",
                                        "04 00 00 01 00 04 00 18 01 00 01"}));
    // Repeating message 0x25 changes nothing.
    EXPECT_EQ(ErrorOf(kWds, "00 04 00 25 00 00 00"), kErrNoEffect);
    // With a call up, the channel rate request succeeds, while the bad-request table shows it
    // refused without a call.
    EXPECT_EQ(ErrorOf(kWds, "00 05 00 23 00 00 00"), kErrNone);
    EXPECT_EQ(ErrorOf(kWds, "00 06 00 4D 00 04 00 01 01 00 06"), kErrNone);
    EXPECT_EQ(module.State().ipFamilyPreference, 6);
    // Message 0x0000 turns event reporting off, including the dormancy report.
    EXPECT_EQ(ErrorOf(kWds, "00 07 00 00 00 00 00"), kErrNone);
    EXPECT_FALSE(module.State().reportDormancyStatus);
    EXPECT_EQ(module.DropDataCall(7).size(), 1u);
    // No call is left to drop, so nothing is sent.
    EXPECT_TRUE(module.DropDataCall(7).empty());
}

TEST_F(ModuleTest, IdentityAndPowerIndication) {
    struct Case {
        uint16_t msg;
        const char* tlvs;
    };
    const Case cases[] = {
        {0x20, "01 0D 00 00 E4 57 00 00 BA DB 00 03 02 02 04 05"},
        {0x21, "01 07 00 43 6F 72 76 61 6E 65"},
        {0x22, "01 0A 00 43 56 2D 48 36 20 48 53 50 41"},
        {0x24, "01 0E 00 2B 34 39 31 35 31 31 32 33 34 35 36 37 38"},
        {0x25, "11 0F 00 33 35 34 31 32 33 34 35 36 37 38 39 30 31 32"},
    };
    for (const Case& c : cases) {
        // A request with only its message id set and no TLVs, built with Encode instead of hex.
        QmiMessage req;
        req.messageId = c.msg;
        std::vector<Outgoing> out;
        module.Receive(kDms, kClient, Encode(req), out);
        ASSERT_EQ(out.size(), 1u);
        std::optional<QmiMessage> rsp = Decode(out[0].bytes);
        ASSERT_TRUE(rsp);
        // The response holds the result TLV and exactly one TLV carrying the identity.
        ASSERT_EQ(rsp->tlvs.size(), 2u);
        // Re-encodes the second TLV alone in an empty message and skips the seven-byte header, 7 ×
        // 3 = 21 characters, leaving that TLV's hex.
        EXPECT_EQ(HexString(Encode(QmiMessage{0, 0, 0, {rsp->tlvs[1]}})).substr(21), c.tlvs);
    }
    // No power report was asked for, so a change of power sends nothing.
    EXPECT_TRUE(module.SetPower(1, 80).empty());
    Send(kDms, "00 01 00 01 00 04 00 10 01 00 01");
    // After the report request, the level 70 appears as 0x46 in TLV 10, after the state byte 01.
    EXPECT_EQ(Hex(module.SetPower(1, 70)), std::vector<std::string>{"04 00 00 01 00 05 00 10 02 00 01 46"});
}

}  // namespace
}  // namespace sim
