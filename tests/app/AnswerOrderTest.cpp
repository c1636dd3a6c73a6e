// The answers to the Connect button's requests, in every order: a start, its abort, the stop
// of its session and the detach that ends a call without a handle, each perhaps sent more than
// once, answered late, twice, by a module that has gone, or under an id the transaction ids
// came round to; the packet-service status coming between, and the status the window asks for
// when it no longer knows what is up.

#include "tests/app/MainWindowFixture.h"

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "qmi/core/TransactionId.h"
#include "sim/QmiCodec.h"

namespace {

constexpr uint16_t kStart = 0x0020;
constexpr uint16_t kStop = 0x0021;
constexpr uint16_t kAbort = 0x0002;
constexpr uint16_t kPacketServiceStatus = 0x0022;
constexpr uint16_t kAttach = 0x0023;

// WDS connection status.
constexpr uint8_t kDisconnected = 1;
constexpr uint8_t kConnected = 2;
constexpr uint8_t kSuspended = 3;
constexpr uint8_t kAuthenticating = 4;

std::string Refused(const char* request, const char* error)
{
    return std::string("Error: ") + request + " failed with error '" + error + "'.";
}
const std::string kRefusedAbort = Refused("WDSAbortReq", "No Effect");
const std::string kUnknownAbort = Refused("WDSAbortReq", "Invalid Transaction ID");
const std::string kRefusedStop = Refused("WDSStopNetworkInterfaceReq", "No Effect");
const std::string kFailedStart = Refused("WDSStartNetworkInterfaceReq", "Call Failed");
const std::string kFailedDetach = Refused("NasInitiateAttachReq", "Internal");

// What the window showed behind each box, noted when the box was asked for: a box tells of a
// request that failed, and behind it the window shows the state that failure leaves, never a
// start still awaited ("Abort", the wait cursor).
class BoxBackdrops {
public:
    explicit BoxBackdrops(const std::function<bool()>& awaiting)
    {
        previous_ = ui::SetMessageBoxHandler([this, awaiting](const ui::MessageBoxRequest& request) {
            if (awaiting())
                overAWait_.push_back(request.text);
            return previous_(request);
        });
    }
    ~BoxBackdrops() { ui::SetMessageBoxHandler(previous_); }
    BoxBackdrops(const BoxBackdrops&) = delete;
    BoxBackdrops& operator=(const BoxBackdrops&) = delete;
    // The boxes asked for while a start was shown awaited.
    const std::vector<std::string>& OverAWait() const { return overAWait_; }

private:
    ui::MessageBoxHandler previous_;
    std::vector<std::string> overAWait_;
};

// The module holds every start, abort, stop, status request and detach; the test answers the
// copies the window sent, each by the id in its header, in the order it chooses.
class AnswerOrderTest : public MainWindowTest {
protected:
    struct Copy {
        char kind;    // 's' start, 'a' abort, 't' stop, 'q' packet-service status request, 'd' detach
        uint16_t id;  // the id in its header
        int start;    // the starts sent before it, itself included: the start it belongs to
    };

    // Holds the module's answers from now on; the requests sent from now on are noted.
    void HoldTheModule()
    {
        for (const auto& [service, id] : {std::pair{sim::kWds, kStart}, {sim::kWds, kAbort}, {sim::kWds, kStop},
                                          {sim::kWds, kPacketServiceStatus}, std::pair{sim::kNas, kAttach}})
            driver->AddAnswerRule({service, id, sim::AnswerRule::Action::Hold, sim::kErrInternal, {}, -1});
        noted = dlg->sent.size();
        detachesBefore = Detaches();
    }

    // Notes the starts, aborts, stops, status requests and detaches (a press on a call without a
    // handle, or after a stop's success) sent since the last look; any other request to the WDS
    // service fails the test. The window's other requests are not the button's (a signal asked
    // for when service comes back).
    void NoteSent()
    {
        for (; noted < dlg->sent.size(); ++noted) {
            const std::string& text = dlg->sent[noted];
            const char kind = text.rfind("QMI_WDS_START_", 0) == 0                 ? 's'
                              : text.rfind("QMI_WDS_ABORT_", 0) == 0                ? 'a'
                              : text.rfind("QMI_WDS_STOP_", 0) == 0                 ? 't'
                              : text.rfind("QMI_WDS_GET_PKT_SRVC_STATUS_REQ", 0) == 0 ? 'q'
                              : text.rfind("QMI_NAS_INITIATE_ATTACH_REQ", 0) == 0     ? 'd'
                                                                                      : '?';
            if (text.rfind("QMI_WDS_", 0) != 0 && kind != 'd')
                continue;
            ASSERT_NE(kind, '?') << text;
            ASSERT_NE(dlg->sentIds[noted], 0) << text;
            if (kind == 's')
                ++starts;
            copies.push_back({kind, dlg->sentIds[noted], starts});
        }
    }

    // Presses Connect and notes what it sent.
    void Press()
    {
        ui::test::Click(dlg->m_connect);
        NoteSent();
    }

    // The copy named by its kind's word and its place among the copies of that kind, from 1:
    // "abort2" is the second abort sent, "query1" the first status request.
    const Copy& Named(const std::string& name) const
    {
        const char kind = name.rfind("start", 0) == 0    ? 's'
                          : name.rfind("abort", 0) == 0  ? 'a'
                          : name.rfind("query", 0) == 0  ? 'q'
                          : name.rfind("detach", 0) == 0 ? 'd'
                                                         : 't';
        int place = std::stoi(name.substr(name.find_first_of("0123456789")));
        for (const Copy& copy : copies)
            if (copy.kind == kind && --place == 0)
                return copy;
        ADD_FAILURE() << "no copy " << name;
        static const Copy none{'?', 0, 0};
        return none;
    }
    size_t Count(const std::string& kinds) const
    {
        return static_cast<size_t>(std::count_if(copies.begin(), copies.end(), [&](const Copy& copy) {
            return kinds.find(copy.kind) != std::string::npos;
        }));
    }

    // Hands the window a message of the service (the WDS one unless given) as the transport
    // would, waits until it has been taken, and notes what it sent.
    void Take(const sim::QmiMessage& message, uint8_t service = sim::kWds)
    {
        ASSERT_TRUE(Deliver(service, message));
        ASSERT_TRUE(WaitUntil([&] { return dlg->NoticesTaken(); }));
        ui::test::ProcessEvents();
        NoteSent();
    }

    // Answers a copy. A status request: `value` is the status. Else `value` is the error, 0
    // success (a start's brings its handle, HandleOf, as its refusal "No Effect" does).
    void Answer(const Copy& copy, uint16_t value)
    {
        sim::QmiMessage request;
        request.messageId = copy.kind == 's'   ? kStart
                            : copy.kind == 'a' ? kAbort
                            : copy.kind == 'q' ? kPacketServiceStatus
                            : copy.kind == 'd' ? kAttach
                                               : kStop;
        request.transactionId = copy.id;
        if (copy.kind == 'd') {
            Take(sim::MakeResponse(request, value, {}), sim::kNas);
            return;
        }
        if (copy.kind == 'q') {
            Take(sim::MakeResponse(request, 0, {sim::FieldWriter().U8(static_cast<uint8_t>(value)).Done(0x01)}));
            return;
        }
        std::vector<sim::Tlv> tlvs;
        if (copy.kind == 's' && (value == 0 || value == sim::kErrNoEffect))
            tlvs.push_back(sim::FieldWriter().U32(HandleOf(copy.start)).Done(0x01));
        Take(sim::MakeResponse(request, value, tlvs));
    }
    // The handle the module gives the call of the nth start.
    static uint32_t HandleOf(int start) { return 0x5000u + static_cast<uint32_t>(start); }

    // The module's packet-service status indication.
    void Status(uint8_t status)
    {
        Take(sim::MakeIndication(kPacketServiceStatus, {sim::FieldWriter().U8(status).U8(0).Done(0x01)}));
    }

    size_t Detaches() const { return dlg->SentNamed("QMI_NAS_INITIATE_ATTACH_REQ").size(); }
    bool WaitCursor() const { return GetCursor() == LoadCursorA(nullptr, IDC_WAIT); }

    BoxBackdrops backdrops{[this] { return dlg != nullptr && (Caption() == "Abort" || WaitCursor()); }};
    std::vector<Copy> copies;
    int starts = 0;
    size_t noted = 0;
    size_t detachesBefore = 0;
};

// What the window shows: the caption, whether a start is awaited (the aborting flag, the
// wait cursor), and the start whose call is the window's own (the session flag, with that
// start's handle; 0: none).
struct View {
    std::string caption;
    bool awaiting;
    int handleOf;
};
const View kOffered{"Connect", false, 0};
const View kAwaited{"Abort", true, 0};
View Up(int start) { return {"Disconnect", false, start}; }
// A call the module has up of its own making: no handle, and Disconnect ends it the module's
// way (a detach here: the automatic connection is off).
const View kModulesOwn{"Disconnect", false, 0};

// A scripted run of presses, waits, answers and statuses, with what the window shows along it.
struct AnswerStep {
    enum Op { Press, Late, Answer, Status, Expect } op;
    std::string copy{};                // Answer: the copy answered ("abort2": the second abort)
    uint16_t value = 0;                // Answer: the error, 0 succeeds, or a status; Status: the status
    View view{};                       // Expect
    std::vector<std::string> boxes{};  // Expect: every box so far
    size_t copies = 0;                 // Expect: starts, aborts and stops sent so far
    size_t detaches = 0;               // Expect: detaches sent so far
    size_t queries = 0;                // Expect: status requests sent so far
};

struct AnswerOrderRow {
    const char* name;
    std::vector<AnswerStep> steps;
};

void PrintTo(const AnswerOrderRow& row, std::ostream* os) { *os << row.name; }

class ScriptedAnswerTest : public AnswerOrderTest, public ::testing::WithParamInterface<AnswerOrderRow> {};

TEST_P(ScriptedAnswerTest, AnAnswerCountsForTheRequestItAnswers)
{
    ReachReady();
    HoldTheModule();
    const std::vector<AnswerStep>& steps = GetParam().steps;
    for (size_t i = 0; i < steps.size(); ++i) {
        const AnswerStep& step = steps[i];
        SCOPED_TRACE(testing::Message() << "step " << i + 1);
        switch (step.op) {
        case AnswerStep::Press:
            ASSERT_NO_FATAL_FAILURE(Press());
            break;
        case AnswerStep::Late:
            clock.Advance(kSlowAnswerMs);
            break;
        case AnswerStep::Answer:
            ASSERT_NO_FATAL_FAILURE(Answer(Named(step.copy), step.value));
            break;
        case AnswerStep::Status:
            ASSERT_NO_FATAL_FAILURE(Status(static_cast<uint8_t>(step.value)));
            break;
        case AnswerStep::Expect:
            EXPECT_EQ(Caption(), step.view.caption);
            EXPECT_EQ(dlg->IsAborting(), step.view.awaiting);
            EXPECT_EQ(WaitCursor(), step.view.awaiting);
            EXPECT_EQ(dlg->IsSessionUp(), step.view.handleOf != 0);
            EXPECT_EQ(dlg->GetPacketDataHandle(), step.view.handleOf == 0 ? 0 : HandleOf(step.view.handleOf));
            EXPECT_TRUE(ConnectEnabled());
            EXPECT_EQ(BoxTexts(), step.boxes);
            EXPECT_EQ(backdrops.OverAWait(), std::vector<std::string>{});
            EXPECT_EQ(Count("sat"), step.copies);
            EXPECT_EQ(Detaches() - detachesBefore, step.detaches);
            EXPECT_EQ(Count("q"), step.queries);
            break;
        }
    }
}

AnswerStep Pressed() { return {AnswerStep::Press}; }
AnswerStep Late() { return {AnswerStep::Late}; }
AnswerStep Answered(const char* copy, uint16_t value) { return {AnswerStep::Answer, copy, value}; }
AnswerStep StatusCame(uint8_t status) { return {AnswerStep::Status, {}, status}; }
AnswerStep Shows(const View& view, size_t copies, std::vector<std::string> boxes = {}, size_t detaches = 0,
                 size_t queries = 0)
{
    return {AnswerStep::Expect, {}, 0, view, std::move(boxes), copies, detaches, queries};
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ScriptedAnswerTest,
    ::testing::Values(
        // A late answer to an earlier start, to the abort of an earlier start or to the stop
        // of an earlier session changes nothing; a copy of the current request that succeeds
        // counts whatever came between; a refusal is told when it is of the copy sent last and
        // no copy has succeeded.
        AnswerOrderRow{"StartAbortedThenFirstAbortSucceedsThenTheOneSentAgainRefused",
                       {Pressed(), Pressed(), Late(), Pressed(), Answered("start1", sim::kErrAborted),
                        Shows(kOffered, 3), Answered("abort1", 0), Answered("abort2", sim::kErrInvalidTransactionId),
                        Shows(kOffered, 3)}},
        // The copy sent last refused while its start is awaited: the module knows no such
        // start. Told once, the wait ends, and the module is asked what is up; what it says
        // stands: the first copy's success and the start's refusal after it change nothing.
        AnswerOrderRow{"TheOneSentAgainRefusedFirstThenTheFirstSucceeds",
                       {Pressed(), Pressed(), Late(), Pressed(), Answered("abort2", sim::kErrNoEffect),
                        Shows(kOffered, 3, {kRefusedAbort}, 0, 1), Answered("query1", kConnected),
                        Shows(kModulesOwn, 3, {kRefusedAbort}, 0, 1), Answered("abort1", 0),
                        Shows(kModulesOwn, 3, {kRefusedAbort}, 0, 1), Answered("start1", sim::kErrAborted),
                        Shows(kModulesOwn, 3, {kRefusedAbort}, 0, 1)}},
        AnswerOrderRow{"AnEarlierStartsAbortSucceedsLateWhileTheNewAbortWaits",
                       {Pressed(), Pressed(), Answered("start1", sim::kErrAborted), Pressed(), Pressed(),
                        Answered("abort1", 0), Shows(kAwaited, 4), Pressed(), Shows(kAwaited, 4),
                        Answered("abort2", sim::kErrNoEffect), Shows(kOffered, 4, {kRefusedAbort}, 0, 1)}},
        AnswerOrderRow{"TheOnlyCopyOfAnEarlierStartsAbortRefusedLate",
                       {Pressed(), Pressed(), Answered("start1", sim::kErrAborted), Pressed(), Pressed(),
                        Answered("abort1", sim::kErrNoEffect), Shows(kAwaited, 4), Pressed(), Shows(kAwaited, 4),
                        Answered("abort2", sim::kErrNoEffect), Shows(kOffered, 4, {kRefusedAbort}, 0, 1), Pressed(),
                        Shows(kAwaited, 5, {kRefusedAbort}, 0, 1)}},
        // After an earlier copy's success, the copy that was sent last belongs to the
        // request that is over: the next start's abort is awaited alone.
        AnswerOrderRow{"AfterAnEarlierCopysSuccessTheNextAbortIsAwaitedAlone",
                       {Pressed(), Pressed(), Late(), Pressed(), Answered("abort1", 0), Shows(kOffered, 3), Pressed(),
                        Pressed(), Answered("abort2", sim::kErrNoEffect), Shows(kAwaited, 5), Pressed(),
                        Shows(kAwaited, 5), Answered("abort3", sim::kErrNoEffect),
                        Shows(kOffered, 5, {kRefusedAbort}, 0, 1)}},
        AnswerOrderRow{"AnEarlierStartAbortedAfterANewOneWasSent",
                       {Pressed(), Pressed(), Answered("abort1", 0), Shows(kOffered, 2), Pressed(),
                        Answered("start1", sim::kErrAborted), Shows(kAwaited, 3), Answered("start2", 0),
                        Shows(Up(2), 3)}},
        AnswerOrderRow{"AnEarlierStartSucceedsAfterANewOneWasSent",
                       {Pressed(), Pressed(), Answered("abort1", 0), Pressed(), Answered("start1", 0),
                        Shows(kAwaited, 3), Answered("start2", sim::kErrCallFailed),
                        Shows(kOffered, 3, {kFailedStart})}},
        AnswerOrderRow{"AStopsFirstCopySucceedsTheOneSentAgainIsRefused",
                       {Pressed(), Answered("start1", 0), Pressed(), Late(), Pressed(), Answered("stop1", 0),
                        Shows(kOffered, 3, {}, 1), Answered("stop2", sim::kErrNoEffect), Shows(kOffered, 3, {}, 1)}},
        AnswerOrderRow{"TwoCopiesOfAStopSucceedOneDetach",
                       {Pressed(), Answered("start1", 0), Pressed(), Late(), Pressed(), Answered("stop2", 0),
                        Answered("stop1", 0), Shows(kOffered, 3, {}, 1)}},
        AnswerOrderRow{"AnEarlierSessionsStopAnsweredLateWhileANewStartWaitsAndOnceItIsUp",
                       {Pressed(), Answered("start1", 0), Pressed(), Late(), Pressed(), Answered("stop2", 0),
                        Shows(kOffered, 3, {}, 1), Pressed(), Answered("stop1", 0), Shows(kAwaited, 4, {}, 1),
                        Answered("start2", 0), Pressed(), Answered("stop1", sim::kErrNoEffect),
                        Shows(Up(2), 5, {}, 1), Answered("stop3", sim::kErrNoEffect),
                        Shows(Up(2), 5, {kRefusedStop}, 1)}},
        // A copy answered twice counts once: an abort's refusal, then a stop's, each told
        // once; once a copy has been answered the next press sends the request again.
        AnswerOrderRow{"ACopyAnsweredTwiceCountsOnce",
                       {Pressed(), Pressed(), Answered("abort1", sim::kErrNoEffect),
                        Shows(kOffered, 2, {kRefusedAbort}, 0, 1), Answered("abort1", sim::kErrNoEffect),
                        Shows(kOffered, 2, {kRefusedAbort}, 0, 1), Answered("start1", 0),
                        Shows(Up(1), 2, {kRefusedAbort}, 0, 1), Pressed(), Answered("stop1", sim::kErrNoEffect),
                        Shows(Up(1), 3, {kRefusedAbort, kRefusedStop}, 0, 1), Answered("stop1", sim::kErrNoEffect),
                        Shows(Up(1), 3, {kRefusedAbort, kRefusedStop}, 0, 1), Pressed(), Answered("stop1", 0),
                        Shows(Up(1), 4, {kRefusedAbort, kRefusedStop}, 0, 1)}},
        // A start's answer counts once: answered again, by success or refusal, nothing changes.
        AnswerOrderRow{"AStartAnsweredTwiceCountsOnce",
                       {Pressed(), Answered("start1", 0), Shows(Up(1), 1), Answered("start1", 0), Shows(Up(1), 1),
                        Answered("start1", sim::kErrCallFailed), Shows(Up(1), 1), Pressed(), Answered("stop1", 0),
                        Shows(kOffered, 2, {}, 1), Pressed(), Answered("start2", sim::kErrCallFailed),
                        Shows(kOffered, 3, {kFailedStart}, 1), Answered("start2", sim::kErrCallFailed),
                        Answered("start2", 0), Shows(kOffered, 3, {kFailedStart}, 1)}},

        // A start's answer ends its abort. Aborted, the user's own doing: the copy sent again
        // finds nothing to abort, and its refusal, before the first copy's success or with
        // none to come, says nothing.
        AnswerOrderRow{"AStartAbortedEndsItsAbortWhoseCopySentAgainIsRefused",
                       {Pressed(), Pressed(), Late(), Pressed(), Answered("start1", sim::kErrAborted),
                        Answered("abort2", sim::kErrInvalidTransactionId), Shows(kOffered, 3),
                        Answered("abort1", 0), Shows(kOffered, 3)}},
        // Refused on its own: one failure, one box, whatever its abort is answered.
        AnswerOrderRow{"AStartRefusedOnItsOwnIsOneFailureWhateverItsAbortIsAnswered",
                       {Pressed(), Pressed(), Late(), Pressed(), Answered("start1", sim::kErrCallFailed),
                        Shows(kOffered, 3, {kFailedStart}), Answered("abort2", sim::kErrNoEffect),
                        Answered("abort1", sim::kErrInvalidTransactionId), Shows(kOffered, 3, {kFailedStart})}},
        // Succeeded: the call came up though the user aborted. The abort's refusal is told
        // once, after the start's answer or before it; its success does not end the call.
        AnswerOrderRow{"AStartThatSucceededTellsItsAbortsRefusalOnce",
                       {Pressed(), Pressed(), Late(), Pressed(), Answered("start1", 0), Shows(Up(1), 3),
                        Answered("abort1", sim::kErrNoEffect), Shows(Up(1), 3), Answered("abort2", sim::kErrNoEffect),
                        Shows(Up(1), 3, {kRefusedAbort})}},
        AnswerOrderRow{"AnAbortRefusedBeforeItsStartSucceededIsToldOnce",
                       {Pressed(), Pressed(), Answered("abort1", sim::kErrNoEffect),
                        Shows(kOffered, 2, {kRefusedAbort}, 0, 1), Answered("start1", 0),
                        Shows(Up(1), 2, {kRefusedAbort}, 0, 1)}},
        AnswerOrderRow{"AnAbortsSuccessAfterItsStartSucceededLeavesTheCallUp",
                       {Pressed(), Pressed(), Answered("start1", 0), Answered("abort1", 0), Shows(Up(1), 2), Pressed(),
                        Shows(Up(1), 3)}},

        // While a start is awaited no status moves the button, connected included (a module
        // setting the call up, a status asked for before the press, a call the module brings
        // up or ends meanwhile): "Abort" stays, a press aborts the start and sends nothing
        // else, and the start's own answer decides.
        AnswerOrderRow{"AStatusOtherThanConnectedLeavesTheStartToItsAnswer",
                       {Pressed(), StatusCame(kDisconnected), StatusCame(kAuthenticating), StatusCame(kSuspended),
                        Shows(kAwaited, 1), Pressed(), Shows(kAwaited, 2), Answered("start1", sim::kErrAborted),
                        Shows(kOffered, 2), StatusCame(kDisconnected), Shows(kOffered, 2)}},
        AnswerOrderRow{"AConnectedStatusWhileAStartIsAwaitedLeavesItToItsAnswer",
                       {Pressed(), StatusCame(kConnected), Shows(kAwaited, 1), Answered("start1", 0), Shows(Up(1), 1),
                        StatusCame(kDisconnected), Shows(kOffered, 1)}},
        AnswerOrderRow{"ACallUpAndDownWhileAStartIsAwaitedLeavesAPressToAbortIt",
                       {Pressed(), StatusCame(kConnected), StatusCame(kDisconnected), Shows(kAwaited, 1), Pressed(),
                        Shows(kAwaited, 2), Answered("start1", sim::kErrAborted), Shows(kOffered, 2),
                        Answered("abort1", 0), Shows(kOffered, 2)}},
        // The window's own call, suspended: "Connect", its handle kept. The start it sends is
        // awaited whatever status comes: a press aborts it, it does not stop the call.
        AnswerOrderRow{"AStatusWhileAStartIsAwaitedOverTheWindowsOwnCallLeavesAPressToAbortIt",
                       {Pressed(), Answered("start1", 0), StatusCame(kSuspended), Shows({"Connect", false, 1}, 1),
                        Pressed(), Shows({"Abort", true, 1}, 2), StatusCame(kConnected),
                        Shows({"Abort", true, 1}, 2), Pressed(), Shows({"Abort", true, 1}, 3),
                        Answered("start2", 0), Shows(Up(2), 3)}},

        // The abort's copy sent last refused while its start is awaited: its answer was lost,
        // or is on its way. The window waits no more and shows what the module says; the
        // start's success, should it come still, shows its call, and its refusal says nothing.
        AnswerOrderRow{"AnAbortRefusedWhileItsStartIsAwaitedEndsTheWaitAndItsLateSuccessShowsTheCall",
                       {Pressed(), Pressed(), Answered("abort1", sim::kErrInvalidTransactionId),
                        Shows(kOffered, 2, {kUnknownAbort}, 0, 1), Answered("query1", kConnected),
                        Shows(kModulesOwn, 2, {kUnknownAbort}, 0, 1), Answered("start1", 0),
                        Shows(Up(1), 2, {kUnknownAbort}, 0, 1), Pressed(), Shows(Up(1), 3, {kUnknownAbort}, 0, 1)}},
        AnswerOrderRow{"AnAbortRefusedWhileItsStartIsAwaitedEndsTheWaitAndItsLateRefusalSaysNothing",
                       {Pressed(), Pressed(), Answered("abort1", sim::kErrInvalidTransactionId),
                        Answered("query1", kDisconnected), Shows(kOffered, 2, {kUnknownAbort}, 0, 1),
                        Answered("start1", sim::kErrCallFailed), Shows(kOffered, 2, {kUnknownAbort}, 0, 1),
                        Answered("start1", 0), Shows(kOffered, 2, {kUnknownAbort}, 0, 1), Pressed(),
                        Shows(kAwaited, 3, {kUnknownAbort}, 0, 1)}},

        // Refused with "No Effect", the module's word for a call already up: the window's own
        // call when it holds one, stopped by its handle; else the module is asked, and its
        // call, one it made itself while the start waited, is shown with no box, Disconnect
        // ending it as any call the module makes itself; or none is up, and Connect starts one.
        AnswerOrderRow{"AStartRefusedForTheWindowsOwnCallKeepsItsHandle",
                       {Pressed(), Answered("start1", 0), StatusCame(kSuspended), StatusCame(kAuthenticating),
                        Shows({"Connect", false, 1}, 1), Pressed(), Answered("start2", sim::kErrNoEffect),
                        Shows(Up(1), 2), Pressed(), Shows(Up(1), 3), Answered("stop1", 0), Shows(kOffered, 3, {}, 1)}},
        AnswerOrderRow{"AStartRefusedForACallAlreadyUpShowsThatCall",
                       {Pressed(), Answered("start1", sim::kErrNoEffect), Shows(kOffered, 1, {}, 0, 1),
                        Answered("query1", kConnected), Shows(kModulesOwn, 1, {}, 0, 1), Pressed(),
                        Shows(kModulesOwn, 1, {}, 1, 1), StatusCame(kDisconnected), Shows(kOffered, 1, {}, 1, 1)}},
        AnswerOrderRow{"AStartRefusedForACallWhenNoneIsUpOffersConnect",
                       {Pressed(), Answered("start1", sim::kErrNoEffect), Answered("query1", kDisconnected),
                        Shows(kOffered, 1, {}, 0, 1), Pressed(), Shows(kAwaited, 2, {}, 0, 1)}},
        AnswerOrderRow{"AnAbortedStartRefusedForACallAlreadyUpShowsThatCall",
                       {Pressed(), Pressed(), Answered("start1", sim::kErrNoEffect),
                        Answered("abort1", sim::kErrNoEffect), Shows(kOffered, 2, {}, 0, 1),
                        Answered("query1", kConnected), Shows(kModulesOwn, 2, {}, 0, 1)}},
        AnswerOrderRow{"AnAbortsSuccessAfterNoEffectSaysNothing",
                       {Pressed(), Pressed(), Answered("start1", sim::kErrNoEffect), Answered("query1", kConnected),
                        Shows(kModulesOwn, 2, {}, 0, 1), Answered("abort1", 0), Shows(kModulesOwn, 2, {}, 0, 1)}},

        // The window's handle is its own call's for exactly as long as the module has not said
        // that call is down. A "disconnected" while a start is awaited ends it ("Abort" stays):
        // the start's "No Effect" then asks the module which call is up.
        AnswerOrderRow{"ADisconnectedWhileAStartIsAwaitedEndsTheWindowsOwnCall",
                       {Pressed(), Answered("start1", 0), StatusCame(kSuspended), Shows({"Connect", false, 1}, 1),
                        Pressed(), StatusCame(kDisconnected), Shows(kAwaited, 2), StatusCame(kConnected),
                        Shows(kAwaited, 2), Answered("start2", sim::kErrNoEffect), Shows(kOffered, 2, {}, 0, 1),
                        Answered("query1", kConnected), Shows(kModulesOwn, 2, {}, 0, 1), Pressed(),
                        Shows(kModulesOwn, 2, {}, 1, 1)}},
        // A start that ends without a call (its abort succeeded, it was aborted, it failed) leaves
        // the window's own call, up before it, to its handle: a connected status shows it, and
        // Disconnect stops it.
        AnswerOrderRow{"AStartAbortedBySuccessKeepsTheHandleOfTheCallBeforeIt",
                       {Pressed(), Answered("start1", 0), StatusCame(kSuspended), Pressed(), Pressed(),
                        Answered("abort1", 0), Shows({"Connect", false, 1}, 3), StatusCame(kConnected),
                        Shows(Up(1), 3), Pressed(), Shows(Up(1), 4), Answered("stop1", 0), Shows(kOffered, 4, {}, 1)}},
        AnswerOrderRow{"AStartRefusedAsAbortedKeepsTheHandleOfTheCallBeforeIt",
                       {Pressed(), Answered("start1", 0), StatusCame(kSuspended), Pressed(), Pressed(),
                        Answered("start2", sim::kErrAborted), Shows({"Connect", false, 1}, 3), Answered("abort1", 0),
                        Shows({"Connect", false, 1}, 3), StatusCame(kConnected), Pressed(), Shows(Up(1), 4)}},
        AnswerOrderRow{"AStartThatFailedKeepsTheHandleOfTheCallBeforeIt",
                       {Pressed(), Answered("start1", 0), StatusCame(kAuthenticating), Pressed(),
                        Answered("start2", sim::kErrCallFailed), Shows({"Connect", false, 1}, 2, {kFailedStart}),
                        StatusCame(kConnected), Pressed(), Shows(Up(1), 3, {kFailedStart})}},
        // An abort's success ends its start: the start's "Aborted" after it changes nothing, though
        // a call the module brought up itself shows meanwhile.
        AnswerOrderRow{"AnAbortsSuccessEndsItsStart",
                       {Pressed(), Pressed(), Answered("abort1", 0), Shows(kOffered, 2), StatusCame(kConnected),
                        Shows(kModulesOwn, 2), Answered("start1", sim::kErrAborted), Shows(kModulesOwn, 2), Pressed(),
                        Shows(kModulesOwn, 2, {}, 1)}},
        // A stop refused once the module has said its call is down says nothing: what the user
        // asked for has happened, whatever call the module brings up by itself since.
        AnswerOrderRow{"AStopRefusedAfterTheCallWentDownSaysNothing",
                       {Pressed(), Answered("start1", 0), Pressed(), StatusCame(kDisconnected), Shows(kOffered, 2),
                        Answered("stop1", sim::kErrInvalidHandle), Shows(kOffered, 2)}},
        AnswerOrderRow{"AStopRefusedAfterTheCallWentDownAndAnotherCameUpSaysNothing",
                       {Pressed(), Answered("start1", 0), Pressed(), StatusCame(kDisconnected), StatusCame(kConnected),
                        Answered("stop1", sim::kErrInvalidHandle), Shows(kModulesOwn, 2), Pressed(),
                        Shows(kModulesOwn, 2, {}, 1)}},
        // A press on a call without a handle detaches once: a second press while the detach is
        // unanswered and fresh sends nothing, one after it has waited long sends it again. Refused
        // "No Effect", the module is detached already: nothing is told; another refusal is, of
        // the copy sent last.
        AnswerOrderRow{"APressOnACallWithoutAHandleDetachesOnce",
                       {StatusCame(kConnected), Pressed(), Pressed(), Shows(kModulesOwn, 0, {}, 1), Late(), Pressed(),
                        Shows(kModulesOwn, 0, {}, 2), Answered("detach2", sim::kErrNoEffect),
                        Answered("detach1", sim::kErrInternal), Shows(kModulesOwn, 0, {}, 2), Pressed(),
                        Shows(kModulesOwn, 0, {}, 3), Answered("detach3", sim::kErrInternal),
                        Shows(kModulesOwn, 0, {kFailedDetach}, 3), StatusCame(kDisconnected),
                        Shows(kOffered, 0, {kFailedDetach}, 3)}},
        // The detach a stop's success sends is one too: a press on a call the module brings up
        // meanwhile sends no second one, and its "No Effect" says nothing.
        AnswerOrderRow{"TheDetachAfterAStopIsTheOneAPressWouldSend",
                       {Pressed(), Answered("start1", 0), Pressed(), Answered("stop1", 0), Shows(kOffered, 2, {}, 1),
                        StatusCame(kConnected), Pressed(), Shows(kModulesOwn, 2, {}, 1),
                        Answered("detach1", sim::kErrNoEffect), Shows(kModulesOwn, 2, {}, 1), Pressed(),
                        Shows(kModulesOwn, 2, {}, 2)}}),
    [](const ::testing::TestParamInfo<AnswerOrderRow>& info) { return std::string(info.param.name); });

// Transaction ids are 16 bits: a copy sent again after the ids came round can take the id
// of an earlier copy still awaited. It is one copy awaited, not two: once answered, the next
// press sends the request again at once.
TEST_F(AnswerOrderTest, ACopySentAgainUnderTheIdOfOneAwaitedIsAwaitedOnce)
{
    ReachReady();
    HoldTheModule();
    ASSERT_NO_FATAL_FAILURE(Press());
    ASSERT_NO_FATAL_FAILURE(Answer(Named("start1"), 0));
    ASSERT_NO_FATAL_FAILURE(Press());  // stop1, never answered
    const uint16_t id = Named("stop1").id;
    while (GetNextTransactionId() != static_cast<uint16_t>(id == 1 ? 65535 : id - 1)) {
    }
    clock.Advance(kSlowAnswerMs);
    ASSERT_NO_FATAL_FAILURE(Press());
    ASSERT_EQ(copies.size(), 3u);
    ASSERT_EQ(Named("stop2").id, id) << "another request took the id";
    ASSERT_NO_FATAL_FAILURE(Answer(Named("stop2"), sim::kErrNoEffect));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{kRefusedStop});
    EXPECT_EQ(Caption(), "Disconnect");
    ASSERT_NO_FATAL_FAILURE(Press());
    EXPECT_EQ(copies.size(), 4u) << "the press after the refusal sent nothing";
    EXPECT_EQ(copies.back().kind, 't');
}

// Between a module's going and the next one's coming, an answer the module that went had
// queued changes nothing: no call is shown without a module, no box tells of a request
// that went with it. The next module is sent nothing yet: an answer to a request it was
// never sent changes nothing either, and a copy of a new request under the id of one that
// went with the module is the new one's own.
TEST_F(AnswerOrderTest, AModuleGoneTakesItsAnswersWithIt)
{
    const struct {
        const char* name;
        const char* copy;  // answered once the module has gone
        uint16_t error;
        bool up;           // the start succeeds before the second press, which then stops it
        int presses;       // before the pull-out
    } rows[] = {
        {"a start's success", "start1", 0, false, 1},
        {"an abort's refusal", "abort1", sim::kErrNoEffect, false, 2},
        {"an abort's success", "abort1", 0, false, 2},
        {"a stop's refusal", "stop1", sim::kErrNoEffect, true, 2},
        {"a stop's success", "stop1", 0, true, 2},
    };
    ReachReady();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        HoldTheModule();
        boxes.Clear();
        copies.clear();
        starts = 0;
        for (int press = 1; press <= row.presses; ++press) {
            ASSERT_NO_FATAL_FAILURE(Press());
            if (press == 1 && row.up) {
                ASSERT_NO_FATAL_FAILURE(Answer(Named("start1"), 0));
            }
        }
        const size_t detaches = Detaches();
        PullOutAndWaitForTheDetach();
        ASSERT_EQ(Caption(), "Connect");
        ASSERT_NO_FATAL_FAILURE(Answer(Named(row.copy), row.error));
        ASSERT_NO_FATAL_FAILURE(Status(kConnected));
        EXPECT_EQ(Caption(), "Connect");
        EXPECT_FALSE(dlg->IsSessionUp());
        EXPECT_FALSE(dlg->IsAborting());
        EXPECT_EQ(dlg->GetPacketDataHandle(), 0u);
        EXPECT_FALSE(WaitCursor());
        EXPECT_FALSE(ConnectEnabled());
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
        EXPECT_EQ(Detaches(), detaches);
        EXPECT_EQ(Count("q"), 0u);

        driver->ClearAnswerRules();
        const int before = dlg->responses;
        PlugInAndConnect();
        ASSERT_TRUE(WaitUntil([&] {
            return dlg->GetUiState() == UIS_READY && dlg->responses >= before + 10 && dlg->NoticesTaken();
        }));
        ASSERT_EQ(Caption(), "Connect");
        // Answers to what this module was never sent.
        noted = dlg->sent.size();
        ASSERT_NO_FATAL_FAILURE(Answer(Named(row.copy), row.error));
        ASSERT_NO_FATAL_FAILURE(Answer({'t', static_cast<uint16_t>(Named(row.copy).id ^ 0x8000), 1}, sim::kErrNoEffect));
        EXPECT_EQ(Caption(), "Connect");
        EXPECT_FALSE(dlg->IsSessionUp());
        EXPECT_TRUE(ConnectEnabled());
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
    }

    // A start, and its abort under the id of a copy the module took with it: the abort's
    // refusal is the new start's.
    HoldTheModule();
    const uint16_t stale = copies.back().id;
    ASSERT_NO_FATAL_FAILURE(Press());
    while (GetNextTransactionId() != static_cast<uint16_t>(stale == 1 ? 65535 : stale - 1)) {
    }
    ASSERT_NO_FATAL_FAILURE(Press());
    ASSERT_EQ(copies.back().kind, 'a');
    ASSERT_EQ(copies.back().id, stale) << "another request took the id";
    ASSERT_NO_FATAL_FAILURE(Answer(copies.back(), sim::kErrNoEffect));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{kRefusedAbort});
    EXPECT_EQ(Caption(), "Connect");
    EXPECT_FALSE(WaitCursor());
    EXPECT_EQ(copies.back().kind, 'q');
}

// Presses, waits, statuses and answers in random orders, each answer to any copy sent so
// far, answered or not, current or not. After each step the window shows what the user
// should see, kept here from what the module has said, by the button's rule:
// - the window's handle is its own call's for exactly as long as the module has not said that
//   call is down: a start's success gives it; a "disconnected" status, whenever it comes, and a
//   stop's success end it; a start that ends without a call leaves it;
// - a start awaited (sent, not answered, no copy of its abort answered with success, not
//   disowned by the refusal below) reads "Abort" with the wait cursor whatever status comes; a
//   press sends a copy of its abort and nothing else;
// - the start's first answer decides, unless a copy of its abort succeeded before it ("Connect",
//   and the start's answer then says nothing): success, its call with its handle; "Aborted",
//   "Connect"; "No Effect", the window's own call when it holds one, else the module is asked for
//   its status; any other error, "Connect" and a box;
// - the abort's copy sent last refused while its start is awaited: told once, the wait ends,
//   "Connect", and the module is asked; the start's success, should it come still, shows its
//   call, and its refusal says nothing;
// - once the start has succeeded, its abort's refusal (of the copy sent last, none having
//   succeeded) is told; its success, like any answer to the abort of a start refused, says
//   nothing; a stop's first success ends the call and detaches; the refusal of its copy sent
//   last is told, unless the module has said meanwhile that the call is down;
// - with no start awaited, a status shows "Disconnect" when connected, else "Connect";
// - "Disconnect" without a handle detaches (the automatic connection is off), unless the detach
//   sent last (by such a press or a stop's success) is unanswered and fresh; a detach's refusal
//   is told as a stop's, but for "No Effect": the module is detached already;
// - no box is asked for while a start is shown awaited.
class RandomAnswerTest : public AnswerOrderTest, public ::testing::WithParamInterface<unsigned> {};

TEST_P(RandomAnswerTest, EveryOrderOfAnswersIsTakenForTheRequestsTheyAnswer)
{
    ReachReady();
    HoldTheModule();
    struct Expected {
        std::string caption = "Connect";
        bool awaiting = false;
        uint32_t handle = 0;  // the window's own call's
        std::vector<std::string> boxes;
        size_t detaches = 0;
        size_t queries = 0;
    } expected;
    enum class Start { Awaited, Succeeded, Refused, Aborted, Disowned };
    struct Request {  // the copies of the current start's abort, stop or detach
        std::vector<uint16_t> sent;
        std::vector<uint16_t> answered;
        DWORD lastSentAt = 0;
        bool done = false;  // a copy succeeded
        bool Awaits(uint16_t id) const
        {
            return std::count(sent.begin(), sent.end(), id) > std::count(answered.begin(), answered.end(), id);
        }
        bool LastAwaited() const { return !sent.empty() && Awaits(sent.back()); }
        void Sent(uint16_t id, DWORD now)
        {
            sent.push_back(id);
            lastSentAt = now;
        }
    };
    Start start = Start::Awaited;
    Request abort, stop, detach;
    const uint16_t refusals[] = {sim::kErrNoEffect, sim::kErrInternal, sim::kErrAborted, sim::kErrCallFailed,
                                 sim::kErrInvalidTransactionId};
    const std::map<uint16_t, std::string> names{{sim::kErrNoEffect, "No Effect"},
                                                {sim::kErrInternal, "Internal"},
                                                {sim::kErrAborted, "Aborted"},
                                                {sim::kErrCallFailed, "Call Failed"},
                                                {sim::kErrInvalidTransactionId, "Invalid Transaction ID"}};
    const auto box = [&](const char* label, uint16_t error) {
        expected.boxes.push_back(Refused(label, names.at(error).c_str()));
    };
    const auto show = [&](const char* caption, uint32_t handle) {
        expected.caption = caption;
        expected.awaiting = false;
        expected.handle = handle;
    };
    const auto status = [&](uint8_t value) {
        if (value == kDisconnected)
            expected.handle = 0;
        if (!expected.awaiting)
            expected.caption = value == kConnected ? "Disconnect" : "Connect";
    };
    const auto askTheModule = [&] {
        show("Connect", expected.handle);
        ++expected.queries;
    };
    std::vector<bool> answered;  // by copy

    std::mt19937 random(GetParam());
    std::string steps;  // the run so far, for a failure's report
    for (int step = 0; step < 1000; ++step) {
        const int pick = static_cast<int>(random() % 20);
        if (pick < 6) {
            // A press sends what the caption offers; an abort, a stop or a detach only when its
            // copy sent last has been answered, or has waited long.
            const size_t before = Count("sat"), detachesSent = Detaches();
            const std::string caption = expected.caption;
            ASSERT_NO_FATAL_FAILURE(Press());
            Request* request = caption == "Abort"        ? &abort
                               : caption != "Disconnect" ? nullptr
                               : expected.handle != 0    ? &stop
                                                         : &detach;
            const bool sends = request == nullptr || !request->LastAwaited() ||
                               clock.Now() - request->lastSentAt >= kSlowAnswerMs;
            const bool detaches = sends && request == &detach;
            ASSERT_EQ(Count("sat"), before + (sends && !detaches ? 1 : 0)) << steps;
            ASSERT_EQ(Detaches(), detachesSent + (detaches ? 1 : 0)) << steps;
            expected.detaches += detaches ? 1 : 0;
            steps += sends ? std::string(1, copies.back().kind) + std::to_string(copies.size() - 1) + " " : "- ";
            answered.resize(copies.size());
            if (!sends)
                continue;
            if (request == nullptr) {  // a new start: what was the last one's is over
                ASSERT_EQ(copies.back().kind, 's') << steps;
                expected.caption = "Abort";
                expected.awaiting = true;
                start = Start::Awaited;
                abort = stop = detach = Request{};
            } else {
                ASSERT_EQ(copies.back().kind, request == &abort ? 'a' : request == &stop ? 't' : 'd') << steps;
                if (request == &stop) {
                    const auto sent = std::find(dlg->sentIds.rbegin(), dlg->sentIds.rend(), copies.back().id);
                    ASSERT_NE(dlg->sent[static_cast<size_t>(dlg->sentIds.rend() - sent - 1)].find(
                                  "PktDataHandle " + std::to_string(expected.handle) + "\n"),
                              std::string::npos)
                        << steps;
                }
                request->Sent(copies.back().id, clock.Now());
            }
        } else if (pick < 8) {
            clock.Advance(kSlowAnswerMs);
            steps += "late ";
        } else if (pick < 10) {
            const uint8_t value = static_cast<uint8_t>(1 + random() % 4);
            steps += "status" + std::to_string(value) + " ";
            ASSERT_NO_FATAL_FAILURE(Status(value));
            status(value);
        } else if (!copies.empty()) {
            // Mostly a copy of the current start's requests still unanswered, so that their
            // orders come up; else any copy.
            std::vector<size_t> awaitedCopies;
            for (size_t i = 0; i < copies.size(); ++i)
                if (copies[i].start == starts && !answered[i])
                    awaitedCopies.push_back(i);
            const size_t index = !awaitedCopies.empty() && random() % 3 != 0
                                     ? awaitedCopies[random() % awaitedCopies.size()]
                                     : random() % copies.size();
            const Copy copy = copies[index];
            const bool success = random() % 2 == 0;
            const uint16_t value = copy.kind == 'q' ? static_cast<uint16_t>(1 + random() % 4)
                                   : success        ? 0
                                                    : refusals[random() % std::size(refusals)];
            steps += "answer" + std::to_string(index) + (copy.kind == 'q' ? "=" : success ? "+" : "-") +
                     (success && copy.kind != 'q' ? "" : std::to_string(value)) + " ";
            // Only the first answer to a copy of the current start's requests means anything.
            const bool current = copy.start == starts && !answered[index];
            answered[index] = true;
            bool stopped = false;  // a stop's success: its detach follows
            if (copy.kind == 'q') {
                status(static_cast<uint8_t>(value));  // a status, whichever request it answers
            } else if (current && copy.kind == 's') {
                const Start was = start;
                if (was != Start::Aborted)
                    start = success ? Start::Succeeded : Start::Refused;
                if (was == Start::Aborted) {
                } else if (success)
                    show("Disconnect", HandleOf(copy.start));
                else if (was == Start::Disowned) {
                } else if (value == sim::kErrNoEffect && expected.handle != 0)
                    show("Disconnect", expected.handle);
                else if (value == sim::kErrNoEffect)
                    askTheModule();
                else
                    show("Connect", expected.handle);
                if (!success && was == Start::Awaited && value != sim::kErrNoEffect && value != sim::kErrAborted)
                    box("WDSStartNetworkInterfaceReq", value);
            } else if (current) {
                Request& request = copy.kind == 'a' ? abort : copy.kind == 't' ? stop : detach;
                const bool last = copy.id == request.sent.back();
                request.answered.push_back(copy.id);
                const bool wasDone = request.done;
                request.done = request.done || success;
                if (wasDone) {
                } else if (copy.kind == 'a' && success) {
                    if (start == Start::Awaited) {
                        start = Start::Aborted;
                        show("Connect", expected.handle);
                    }
                } else if (copy.kind == 'a') {
                    if (!last || start == Start::Refused || start == Start::Disowned) {
                    } else if (start == Start::Succeeded) {
                        box("WDSAbortReq", value);
                    } else {
                        box("WDSAbortReq", value);
                        start = Start::Disowned;
                        askTheModule();
                    }
                } else if (copy.kind == 't' && success) {
                    show("Connect", 0);
                    ++expected.detaches;
                    stopped = true;
                } else if (copy.kind == 't') {
                    if (last && expected.handle != 0)
                        box("WDSStopNetworkInterfaceReq", value);
                } else if (!success && last && value != sim::kErrNoEffect) {
                    box("NasInitiateAttachReq", value);
                }
            }
            ASSERT_NO_FATAL_FAILURE(Answer(copy, value));
            answered.resize(copies.size());
            if (stopped) {
                ASSERT_EQ(copies.back().kind, 'd') << steps;
                detach.Sent(copies.back().id, clock.Now());
            }
        }
        ASSERT_EQ(Caption(), expected.caption) << steps;
        ASSERT_EQ(dlg->IsAborting(), expected.awaiting) << steps;
        ASSERT_EQ(WaitCursor(), expected.awaiting) << steps;
        ASSERT_EQ(dlg->IsSessionUp(), expected.handle != 0) << steps;
        ASSERT_EQ(dlg->GetPacketDataHandle(), expected.handle) << steps;
        ASSERT_EQ(BoxTexts(), expected.boxes) << steps;
        ASSERT_EQ(backdrops.OverAWait(), std::vector<std::string>{}) << steps;
        ASSERT_EQ(Detaches() - detachesBefore, expected.detaches) << steps;
        ASSERT_EQ(Count("q"), expected.queries) << steps;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomAnswerTest, ::testing::Range(1u, 17u));

}  // namespace
