// The transport end to end against the simulated module: the device road (adapter list,
// connect with its tries, detach), the request road (text form in, request echo, response
// and indication notices out) and shutdown. A subscriber records every notice with the
// thread it arrived on; the tests wait for the notices they expect.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "qmi/core/QmiNames.h"
#include "qmi/wds/WDSGetProfileSettings.h"
#include "qmi/wds/WDSPktSrvcStatus.h"
#include "qmi/wds/WDSStartNetworkInterface.h"
#include "tests/transport/TransportFixture.h"

namespace {

using namespace std::chrono_literals;

// Each test drives the manager and monitor singletons against the fixture's simulated driver,
// which can fail opens or writes, inject malformed frames, hold answers and complete detach
// watches. Operating-system calls are made to fail through platform::InjectFailure. Most steps
// note recorder.Size() first and then wait for, count or list only the notices from that index, so
// earlier notices cannot satisfy a later check. Hooks (recorder.onArrival, duringPause),
// ServiceThreadCloseTimeout and injected failures are process-wide, so the tests that set them
// restore or clear them before ending.
constexpr MsgUID kStartReq = 0x01000020;
constexpr MsgUID kStartRsp = 0x01020020;
constexpr MsgUID kStopRsp = 0x01020021;
constexpr MsgUID kAbortRsp = 0x01020002;
constexpr MsgUID kPktSrvcStatusRsp = 0x01020022;
constexpr MsgUID kModifyProfileRsp = 0x01020028;
constexpr MsgUID kGetProfileRsp = 0x0102002B;

// The text form of a packet service status request with no fields; most tests use it as the
// simplest request and response round trip.
const char* const kPktSrvcStatusReq = "QMI_WDS_GET_PKT_SRVC_STATUS_REQ {}";
// The exact status text published when a send finds no device connection; both the refused send
// after a connection ends and the send before any connect expect it.
const std::string kNoDevice = "Error: Unable to send message:  \nNo device connection has been established.\n\n";

// Builds a matcher for packet service status indications whose connection status equals the given
// value; the dynamic_cast yields null for any other message, so other notices never match.
Match IsPacketServiceStatus(uint8_t connectionStatus)
{
    return [connectionStatus](const Seen& s) {
        const auto* indication = dynamic_cast<const WDSPktSrvcStatusInd*>(s.message.Get());
        return indication != nullptr && indication->GetConnectionStatus() == connectionStatus;
    };
}

TEST_F(TransportTest, ConnectTriesFollowTheErrorOfEachFailedOpen)
{
    // The adapter list must arrive before connecting, since EstablishDevice is given the adapter
    // name the list published.
    ASSERT_TRUE(driver->PlugIn());
    ASSERT_TRUE(Manager().Start());
    const std::optional<Seen> list = recorder.WaitFor(IsDevice(DT_ADAPTER_LIST));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->text, "Attached Network Adapters.");
    EXPECT_EQ(list->names, DeviceNameList{Adapter()});

    const std::string failedTry = "Unable to establish a connection to the device, '" + Adapter() +
                                  "'.\nMake sure the device name is correct and the device is attched properly.\n\n";
    const std::string channelFailed = "Error: Unable to open service:\n  Device Name: " + Adapter() +
                                      "\n  Service Type: DMS\n\n";
    const std::string watchFailed = "Error: Unable to open the device detach watch:\n  Device Name: " + Adapter() +
                                    "\n  Service Type: DMS\nLast error code: ";
    // One row per connect scenario; after, pauses and report describe what the simulated opens do
    // and what the retry loop is expected to do about it.
    struct Case {
        const char* what;
        int failures;
        DWORD error;
        int after;  // opens that succeed before the failures: 1 lets the channel open, not the watch
        std::string name;
        std::vector<DWORD> pauses;  // one per failed try
        bool connected;
        std::string report = "";  // the status each failed open publishes
    };
    // Pauses grow by 200 for each not-ready try: four failures give 200 to 800 and the fifth open
    // succeeds, while five failures give five pauses and no connection. A different error pauses
    // once and stops, and only the not-ready error lets a failed detach watch be tried again.
    const std::vector<Case> cases = {
        {"two not-ready opens", 2, ERROR_GEN_FAILURE, 0, Adapter(), {200, 400}, true, channelFailed},
        {"four not-ready opens", 4, ERROR_GEN_FAILURE, 0, Adapter(), {200, 400, 600, 800}, true, channelFailed},
        {"five not-ready opens", 5, ERROR_GEN_FAILURE, 0, Adapter(), {200, 400, 600, 800, 1000}, false, channelFailed},
        {"another error ends the tries", 1, ERROR_ACCESS_DENIED, 0, Adapter(), {200}, false, channelFailed},
        {"the detach watch not ready", 1, ERROR_GEN_FAILURE, 1, Adapter(), {200}, true, watchFailed + "31\n\n"},
        {"the detach watch refused", 1, ERROR_ACCESS_DENIED, 1, Adapter(), {200}, false, watchFailed + "5\n\n"},
        {"an adapter the registry does not know", 0, 0, 0, "Unknown Wireless Ethernet Adapter", {200}, false},
        {"no name", 0, 0, 0, "", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearPauses();
        // Only the service file opens fail; c.after lets that many opens succeed first, so with 1
        // the channel opens and the watch's open fails.
        driver->FailOpens(c.failures, c.error, sim::OpenTarget::ServiceFile, c.after);
        const size_t from = recorder.Size();
        SetLastError(ERROR_GEN_FAILURE);  // a stale "not ready" must not cause a retry
        EXPECT_TRUE(Manager().EstablishDevice(c.name, QMI_SVC_DMS));

        EXPECT_EQ(Pauses(), c.pauses);
        EXPECT_EQ(Monitor().IsConnected(), c.connected);
        // An empty name fails without trying an open, so it pauses nowhere yet still publishes one
        // failure; otherwise each paused try publishes one DT_CONNECT_FAIL.
        const size_t failNotices = c.name.empty() ? 1 : c.pauses.size();
        EXPECT_EQ(recorder.Count(IsDevice(DT_CONNECT_FAIL), from), failNotices);
        EXPECT_EQ(recorder.Count(IsDevice(DT_CONNECTED), from), c.connected ? 1u : 0u);
        std::vector<Seen> devices;
        for (const Seen& s : recorder.Since(from))
            if (s.type == NT_DEVICE)
                devices.push_back(s);
        ASSERT_FALSE(devices.empty());
        // The first device notice of a failing case is the per-try failure text, and each failed
        // open also publishes its status report exactly once. That report ends in the Win32 error
        // code, 31 for ERROR_GEN_FAILURE and 5 for ERROR_ACCESS_DENIED.
        if (c.failures > 0) {
            EXPECT_EQ(devices.front().text, failedTry);
            EXPECT_EQ(recorder.Count(IsStatus(c.report), from), static_cast<size_t>(c.failures));
        }
        if (c.connected) {
            EXPECT_EQ(devices.back().code, DT_CONNECTED);
            EXPECT_EQ(devices.back().text, "Connection established with " + Adapter() + ".\n\n");
            // Waiting for the armed detach watch first keeps the disconnect from racing the
            // watch's registration.
            EXPECT_TRUE(driver->WaitForPendingNotifications(1, kBound));
            EXPECT_TRUE(Manager().GetChannel(QMI_SVC_DMS)->IsOpen());
            Manager().Disconnect();
            EXPECT_TRUE(recorder.WaitFor(IsDevice(DT_DISCONNECTED), from));
        } else {
            EXPECT_EQ(driver->PendingNotifications(), 0u);  // no detach watch
        }
        ExpectAllChannelsClosed();
        // Clears the open failures so the next row starts with opens that succeed.
        driver->FailOpens(0);
    }
}

TEST_F(TransportTest, ASecondConnectIsRefusedWithoutDisturbingTheLiveOne)
{
    PlugStartConnect();
    ASSERT_TRUE(Exchange(kPktSrvcStatusReq, kPktSrvcStatusRsp));
    ASSERT_TRUE(Manager().GetChannel(QMI_SVC_WDS)->IsOpen());

    size_t from = recorder.Size();
    // The adapter that is already connected is accepted silently, while the other name below is
    // refused with one notice naming both devices.
    Manager().EstablishDevice(Adapter(), QMI_SVC_DMS);
    EXPECT_EQ(recorder.Size(), from) << "the connected device again: nothing to tell";

    Manager().EstablishDevice("Other Wireless Ethernet Adapter", QMI_SVC_DMS);
    const std::vector<Seen> refusal = recorder.Since(from);
    ASSERT_EQ(refusal.size(), 1u);
    EXPECT_EQ(refusal[0].code, DT_CONNECT_FAIL);
    EXPECT_EQ(refusal[0].text, "Unable to establish a connection with 'Other Wireless Ethernet Adapter'.\n"
                               "A connection is currently established with, '" +
                                   Adapter() + "'.\n\n");

    from = recorder.Size();
    // A service type equal to SERVICE_CHANNEL_COUNT has no channel: the request only publishes a
    // status naming the type, and GetChannel returns null for it.
    Manager().EstablishDevice(Adapter(), MessageManager::SERVICE_CHANNEL_COUNT);
    EXPECT_TRUE(recorder.WaitFor(IsStatus("  Service Type: 10\n"), from));
    EXPECT_EQ(Manager().GetChannel(MessageManager::SERVICE_CHANNEL_COUNT), nullptr);

    // The live connection keeps its channels: the next request goes out on the same file.
    EXPECT_TRUE(Monitor().IsConnected());
    EXPECT_TRUE(Manager().GetChannel(QMI_SVC_DMS)->IsOpen());
    EXPECT_TRUE(Manager().GetChannel(QMI_SVC_WDS)->IsOpen());
    EXPECT_TRUE(Exchange(kPktSrvcStatusReq, kPktSrvcStatusRsp));
    // Still one WDS client in the driver, so the refused connects neither reopened nor duplicated
    // the WDS file.
    EXPECT_EQ(driver->ClientCount(sim::kWds), 1u);
}

TEST_F(TransportTest, StartedSessionIsPublishedOnTheRightThreads)
{
    PlugStartConnect();
    const std::thread::id caller = std::this_thread::get_id();
    // A small handle and one with the top bit set, so the handle must pass through the response
    // and the stop request unchanged across all 32 bits.
    for (uint32_t handle : {0x00001234u, 0x9A3F1B20u}) {
        SCOPED_TRACE(handle);
        // Sets the packet data handle the simulated module hands out on the next start.
        driver->ConfigureState([handle](sim::ModuleState& s) { s.nextPacketDataHandle = handle; });
        const size_t from = recorder.Size();
        uint16_t transactionId = 0;
        ASSERT_TRUE(Manager().SendMessageWithTxId("QMI_WDS_START_NETWORK_INTERFACE_REQ {}", transactionId));
        EXPECT_NE(transactionId, 0);

        // The echo and response are matched by the transaction id the send returned; the start
        // also produces an indication with connection status 2, and the stop below one with status
        // 1.
        const std::optional<Seen> echo = recorder.WaitFor(IsMessage(kStartReq, transactionId), from);
        const std::optional<Seen> response = recorder.WaitFor(IsMessage(kStartRsp, transactionId), from);
        const std::optional<Seen> indication = recorder.WaitFor(IsPacketServiceStatus(2), from);
        ASSERT_TRUE(echo && response && indication);
        // The request echo is published on the sending thread, inside the send; the response and
        // the indication both arrive on one other thread.
        EXPECT_EQ(echo->thread, caller);
        EXPECT_NE(response->thread, caller);
        EXPECT_EQ(indication->thread, response->thread);

        const auto* started = As<WDSStartNetworkInterfaceRsp>(*response);
        ASSERT_NE(started, nullptr);
        EXPECT_EQ(started->GetResultCode(), 0);
        EXPECT_EQ(started->GetPktDataHandle(), handle);

        // Taken before the stop so that only a status 1 indication the stop caused can match, not
        // an earlier one.
        const size_t beforeStop = recorder.Size();
        const std::optional<Seen> stopped = Exchange(
            "QMI_WDS_STOP_NETWORK_INTERFACE_REQ { PktDataHandle " + std::to_string(handle) + " }", kStopRsp);
        ASSERT_TRUE(stopped);
        EXPECT_EQ(As<ResponseMessage>(*stopped)->GetResultCode(), 0);
        EXPECT_FALSE(driver->StateSnapshot().sessionUp);
        EXPECT_TRUE(recorder.WaitFor(IsPacketServiceStatus(1), beforeStop));
    }
}

TEST_F(TransportTest, ProfileWrittenIsReadBackAndADelayedStartIsAborted)
{
    PlugStartConnect();
    // Writes the profile's APN, credentials and auth preference, then reads the same type and
    // index back and checks every field came back.
    const std::optional<Seen> modified =
        Exchange("QMI_WDS_MODIFY_PROFILE_SETTINGS_REQ { ProfileType 0 ProfileIndex 1 PdpType 0 "
                 "ApnName web.corvane.example Username alice Password s3cret AuthPref 2 }",
                 kModifyProfileRsp);
    ASSERT_TRUE(modified);
    EXPECT_EQ(As<ResponseMessage>(*modified)->GetResultCode(), 0);
    const std::optional<Seen> read = Exchange("QMI_WDS_GET_PROFILE_SETTINGS_REQ { ProfileType 0 ProfileIndex 1 }",
                                              kGetProfileRsp);
    ASSERT_TRUE(read);
    const auto* settings = As<WDSGetProfileSettingsRsp>(*read);
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->GetApnName(), "web.corvane.example");
    EXPECT_EQ(settings->GetUsername(), "alice");
    EXPECT_EQ(settings->GetPassword(), "s3cret");
    EXPECT_EQ(settings->GetAuthPref(), 2);
    EXPECT_EQ(settings->GetPdpType(), 0);

    // The module keeps the start waiting; the abort names it by its transaction id, and its
    // answer carries the id in the abort's own header.
    driver->AddAnswerRule({sim::kWds, 0x0020, sim::AnswerRule::Action::Hold});
    const size_t from = recorder.Size();
    uint16_t started = 0;
    uint16_t startHeader = 0;
    // The first output is the transaction id the request names and the second is the id in its
    // header; for a plain start the two are the same.
    ASSERT_TRUE(Manager().SendMessageWithTxId("QMI_WDS_START_NETWORK_INTERFACE_REQ {}", started, startHeader));
    EXPECT_EQ(startHeader, started);
    uint16_t aborted = 0;
    uint16_t abortHeader = 0;
    // The abort carries the held start's id in its TxId field, so its first output equals the
    // start's id while its own header gets a new id.
    ASSERT_TRUE(Manager().SendMessageWithTxId("QMI_WDS_ABORT_REQ { TxId " + std::to_string(started) + " }", aborted,
                                              abortHeader));
    EXPECT_EQ(aborted, started);
    EXPECT_NE(abortHeader, started);
    const std::optional<Seen> abortAnswer = recorder.WaitFor(IsMessage(kAbortRsp, abortHeader), from);
    const std::optional<Seen> startAnswer = recorder.WaitFor(IsMessage(kStartRsp, started), from);
    ASSERT_TRUE(abortAnswer && startAnswer);
    EXPECT_EQ(As<ResponseMessage>(*abortAnswer)->GetResultCode(), 0);
    // The aborted start answers with result 1, and its error code indexes QmiErrorNames to the
    // name "Aborted"; no session is left up.
    EXPECT_EQ(As<ResponseMessage>(*startAnswer)->GetResultCode(), 1);
    EXPECT_STREQ(QmiErrorNames[As<ResponseMessage>(*startAnswer)->GetErrorCode()], "Aborted");
    EXPECT_FALSE(driver->StateSnapshot().sessionUp);
}

TEST_F(TransportTest, EndOfAConnectionClosesEveryChannelAndRefusesSends)
{
    ASSERT_TRUE(driver->PlugIn());
    ASSERT_TRUE(Manager().Start());
    const std::string name = Adapter();
    struct Case {
        const char* what;
        std::function<void()> end;
        uint8_t state;
        std::string text;
    };
    // Three ways a live connection ends, each with the device state and the exact text it
    // publishes.
    const std::vector<Case> cases = {
        {"disconnected", [] { Manager().Disconnect(); }, DT_DISCONNECTED,
         "Successful disconnection from " + name + ".\n\n"},
        {"unknown notification", [this] { driver->CompleteNotifications(2); }, DT_CONNECT_FAIL,
         "Unknown device notification received: Mask:  0x2\nDisconnecting from device, " + name + ".\n\n"},
        {"pulled out", [this] { driver->PullOut(); }, DT_DETACHED,
         "The device, " + name + ", has been detached.\nClosing service handles...\n\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row connects afresh, waits for the detach watch to be armed and opens the WDS
        // channel with an exchange, so the ending has two channels and a watch to close.
        Manager().EstablishDevice(name, QMI_SVC_DMS);
        ASSERT_TRUE(Monitor().IsConnected());
        ASSERT_TRUE(driver->WaitForPendingNotifications(1, kBound));
        ASSERT_TRUE(Exchange(kPktSrvcStatusReq, kPktSrvcStatusRsp));

        const size_t from = recorder.Size();
        c.end();
        const std::optional<Seen> ended = recorder.WaitFor(IsDevice(c.state), from);
        ASSERT_TRUE(ended);
        EXPECT_EQ(ended->text, c.text);
        Manager().Disconnect();  // waits for the detach thread, whichever way it ended

        EXPECT_FALSE(Monitor().IsConnected());
        // After the connection ends, the monitor reports no device name as well as no connection.
        EXPECT_EQ(Monitor().GetDeviceName(), "");
        ExpectAllChannelsClosed();
        const size_t beforeSend = recorder.Size();
        EXPECT_FALSE(Manager().SendMessage(kPktSrvcStatusReq));
        // Only what the send published: the monitor may list the adapters again at any time.
        std::vector<Seen> refusal;
        for (const Seen& s : recorder.Since(beforeSend))
            if (s.type != NT_DEVICE)
                refusal.push_back(s);
        ASSERT_EQ(refusal.size(), 1u);
        EXPECT_EQ(refusal[0].type, NT_STATUS);
        EXPECT_EQ(refusal[0].code, ST_ERROR);
        EXPECT_EQ(refusal[0].text, kNoDevice);
    }

    // Plugged in again, it is listed and connects as before. (A rescan that the removal set
    // off may still publish the empty list it found: only a list naming the module counts.)
    ASSERT_TRUE(driver->PlugIn());
    const size_t from = recorder.Size();
    // Clearing the known adapters first makes the scan publish a list again, even though the
    // adapter it finds is the same one as before.
    Monitor().ClearAdapters();
    Monitor().ScanAdapters();
    EXPECT_TRUE(recorder.WaitFor(
        [&](const Seen& s) { return IsDevice(DT_ADAPTER_LIST)(s) && s.names == DeviceNameList{name}; }, from));
    Manager().EstablishDevice(name, QMI_SVC_DMS);
    ASSERT_TRUE(Monitor().IsConnected());
    EXPECT_TRUE(Exchange(kPktSrvcStatusReq, kPktSrvcStatusRsp));
}

TEST_F(TransportTest, DetachWatchOutlivesWhatHappensToItsChannel)
{
    PlugStartConnect(QMI_SVC_WDS);  // the watch's channel is then the one the requests use
    ServiceChannel& channel = *Manager().GetChannel(QMI_SVC_WDS);
    // Two ways the watch's own channel stops: an explicit close, and a frame too large for a read,
    // which ends the read thread and its file.
    const std::vector<std::pair<const char*, std::function<void()>>> troubles = {
        {"closed", [&] { channel.Close(); }},
        {"read failure", [&] { driver->InjectMalformed(sim::kWds, sim::MalformedFrame::Oversize); }},
    };
    for (const auto& [what, trouble] : troubles) {
        SCOPED_TRACE(what);
        trouble();
        ASSERT_TRUE(driver->WaitForClients(sim::kWds, 1, kBound));  // the watch's own file only
        EXPECT_FALSE(channel.IsOpen());
        // The detach watch stays pending on its own file while the channel is down and after it is
        // reopened; reopening never adds a second watch.
        EXPECT_EQ(driver->PendingNotifications(), 1u);
        EXPECT_TRUE(Monitor().IsConnected());
        ASSERT_TRUE(Exchange(kPktSrvcStatusReq, kPktSrvcStatusRsp));  // reopens the channel
        EXPECT_EQ(driver->PendingNotifications(), 1u);
    }
    const size_t from = recorder.Size();
    // After both troubles the original watch still sees the pull-out and publishes DT_DETACHED.
    driver->PullOut();
    EXPECT_TRUE(recorder.WaitFor(IsDevice(DT_DETACHED), from));
}

TEST_F(TransportTest, FailedWriteClosesTheChannelAndTheNextSendReopensIt)
{
    PlugStartConnect();
    ASSERT_TRUE(Exchange(kPktSrvcStatusReq, kPktSrvcStatusRsp));
    struct Case {
        const char* what;
        DWORD error;
        DWORD written;
    };
    // A write that fails outright, and one that reports success but writes only 3 bytes; both
    // count as a failed send.
    for (const Case& c : {Case{"failed write", ERROR_GEN_FAILURE, 0}, Case{"short write", ERROR_SUCCESS, 3}}) {
        SCOPED_TRACE(c.what);
        // Only the next write fails; the exchange after it writes normally.
        driver->FailWrites(1, c.error, c.written);
        const size_t from = recorder.Size();
        EXPECT_FALSE(Manager().SendMessage(kPktSrvcStatusReq));
        const std::vector<Seen> seen = recorder.Since(from);
        ASSERT_EQ(seen.size(), 1u) << "the failed request is not published";
        EXPECT_EQ(seen[0].code, ST_ERROR);
        // rfind with position 0 only matches at the start, so this checks that the report begins
        // with the service and the 7-byte buffer header.
        EXPECT_EQ(seen[0].text.rfind("Error: Message buffer was not sent successfully:\n  Service Type: WDS\n"
                                     "Buffer (7 bytes): ",
                                     0),
                  0u)
            << seen[0].text;
        EXPECT_FALSE(Manager().GetChannel(QMI_SVC_WDS)->IsOpen());
        // The failed write also closed the channel's file in the driver, and the following
        // exchange opens exactly one again.
        EXPECT_EQ(driver->ClientCount(sim::kWds), 0u);
        EXPECT_TRUE(Exchange(kPktSrvcStatusReq, kPktSrvcStatusRsp));
        EXPECT_EQ(driver->ClientCount(sim::kWds), 1u);
    }
}

TEST_F(TransportTest, AFailedWriteNeverShowsAPassword)
{
    PlugStartConnect();
    // Fails the next write with the simulated driver's default error, so the send publishes its
    // buffer dump.
    driver->FailWrites(1);
    const size_t from = recorder.Size();
    // "ABCD" is 41 42 43 44 on the wire.
    EXPECT_FALSE(Manager().SendMessage("QMI_WDS_MODIFY_PROFILE_SETTINGS_REQ { ProfileType 0 ProfileIndex 1 "
                                       "Password ABCD }"));
    const std::vector<Seen> seen = recorder.Since(from);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text.find("41 42 43 44"), std::string::npos) << seen[0].text;
    // Counts non-overlapping "**" runs by stepping past each match; four runs means one masked
    // byte for each password character, and the hex bytes themselves must be absent.
    size_t masked = 0;
    for (size_t at = seen[0].text.find("**"); at != std::string::npos; at = seen[0].text.find("**", at + 2))
        ++masked;
    EXPECT_EQ(masked, 4u) << seen[0].text;
}

TEST_F(TransportTest, BadFramesAreReportedAndTheChannelGoesOn)
{
    PlugStartConnect();
    ASSERT_TRUE(Exchange(kPktSrvcStatusReq, kPktSrvcStatusRsp));
    const std::thread::id caller = std::this_thread::get_id();
    struct Case {
        sim::MalformedFrame frame;
        std::string report;
        bool closesChannel;
    };
    // The first two frames only produce a warning and leave the channel open; the other two end
    // the read and close the channel.
    const std::vector<Case> cases = {
        {sim::MalformedFrame::ShortHeader, "Warning: ", false},
        {sim::MalformedFrame::TlvLengthPastEnd, "Warning: ", false},
        {sim::MalformedFrame::Oversize, "Last error code: 234\n", true},  // more than a read takes
        {sim::MalformedFrame::ZeroLength, "Error: Service file read returned no data:\n  Service Type: WDS\n\n",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        const size_t from = recorder.Size();
        driver->InjectMalformed(sim::kWds, c.frame);
        const std::optional<Seen> report = recorder.WaitFor(IsStatus(c.report), from);
        ASSERT_TRUE(report);
        // Reports come from the channel's read thread, never from the test's own thread.
        EXPECT_NE(report->thread, caller);
        if (c.closesChannel) {
            EXPECT_TRUE(driver->WaitForClients(sim::kWds, 0, kBound));
        }
        // Whether or not the bad frame closed the channel, the next exchange works and leaves
        // exactly one WDS client.
        EXPECT_TRUE(Exchange(kPktSrvcStatusReq, kPktSrvcStatusRsp));
        EXPECT_EQ(driver->ClientCount(sim::kWds), 1u);
    }
}

TEST_F(TransportTest, ThreadsEndWhenCancellingTheirRequestFails)
{
    PlugStartConnect();
    ASSERT_TRUE(Exchange(kPktSrvcStatusReq, kPktSrvcStatusRsp));
    ServiceChannel& channel = *Manager().GetChannel(QMI_SVC_WDS);
    // Closed while its read is pending (between two reads the thread ends without a cancel).
    ASSERT_TRUE(driver->WaitForPendingReads(sim::kWds, 1, kBound));

    size_t from = recorder.Size();
    // Makes the next CancelIo fail with ERROR_NOT_FOUND, whose Win32 value, 1168, appears in the
    // report; the channel still closes and releases its file.
    platform::InjectFailure(platform::Fault::CancelIo, ERROR_NOT_FOUND);
    channel.Close();
    EXPECT_TRUE(
        recorder.WaitFor(IsStatus("Error cancelling IO on service read exit.\nLast error code: 1168\n\n"), from));
    EXPECT_FALSE(channel.IsOpen());
    EXPECT_EQ(driver->ClientCount(sim::kWds), 0u);

    from = recorder.Size();
    // A second injected failure for the detach thread's cancel; its report, the disconnecting line
    // and the success line all arrive in one DT_DISCONNECTED text.
    platform::InjectFailure(platform::Fault::CancelIo, ERROR_NOT_FOUND);
    Manager().Disconnect();
    const std::optional<Seen> ended = recorder.WaitFor(IsDevice(DT_DISCONNECTED), from);
    ASSERT_TRUE(ended);
    EXPECT_EQ(ended->text, "Error cancelling IO on detach notification exit.\nLast error code: 1168\n"
                           "Disconnecting from device, " +
                               Adapter() + ".\n\nSuccessful disconnection from " + Adapter() + ".\n\n");
    EXPECT_EQ(driver->PendingNotifications(), 0u);
    ExpectAllChannelsClosed();
    // The injected failures are process-wide, so they are cleared before the next test.
    platform::ClearInjectedFailures();
}

TEST_F(TransportTest, CloseWarnsOfAReadThreadThatDoesNotEndAndStillWaitsForIt)
{
    PlugStartConnect();
    ASSERT_TRUE(Exchange(kPktSrvcStatusReq, kPktSrvcStatusRsp));
    ServiceChannel& channel = *Manager().GetChannel(QMI_SVC_WDS);
    // Closed while its read is pending: the read thread, ending, cancels the read and stays in
    // the driver's cancel until the test lets it go.
    ASSERT_TRUE(driver->WaitForPendingReads(sim::kWds, 1, kBound));
    // The read thread, once woken, now blocks inside the driver's cancel until ReleaseReadCancels.
    driver->HoldReadCancels(sim::kWds);
    // The timeout is shortened to 50 so the abnormal-exit warning comes quickly; the old value is
    // saved and restored after the join.
    const int closeTimeout = ServiceThreadCloseTimeout;
    ServiceThreadCloseTimeout = 50;

    const size_t from = recorder.Size();
    std::atomic<bool> returned{false};
    // Starts true so that a false afterwards can only come from Close itself.
    bool closed = true;
    // Close runs on its own thread because it keeps waiting for the blocked read thread and would
    // otherwise never return here.
    std::thread closing([&] {
        closed = channel.Close();
        returned = true;
    });
    const std::string abnormal = "Error: Abnormal exit from service thread:\n  Service Type: WDS\n\n";
    const std::optional<Seen> warning = recorder.WaitFor(IsStatus(abnormal), from);
    // The warning is published after the timeout while Close is still waiting, so it must not have
    // returned yet.
    EXPECT_FALSE(returned);
    EXPECT_TRUE(warning);
    if (warning) {
        EXPECT_EQ(warning->text, abnormal);
        EXPECT_EQ(warning->code, ST_WARNING);
    }
    // The thread is still in the driver, its file still open.
    EXPECT_TRUE(driver->WaitForHeldCancels(1, kBound));
    EXPECT_FALSE(returned);
    EXPECT_TRUE(channel.IsOpen());
    EXPECT_EQ(driver->ClientCount(sim::kWds), 1u);

    driver->ReleaseReadCancels();
    closing.join();
    ServiceThreadCloseTimeout = closeTimeout;
    // Close reports false after the abnormal exit, yet the file is closed only after the read
    // thread has left the driver, and the warning came once.
    EXPECT_FALSE(closed);
    EXPECT_FALSE(channel.IsOpen());
    EXPECT_EQ(driver->ClientCount(sim::kWds), 0u);
    EXPECT_EQ(driver->CancelsReturnedToClosedFiles(), 0u) << "the file was closed under the read thread";
    EXPECT_EQ(recorder.Count(IsStatus(abnormal), from), 1u);
    EXPECT_TRUE(Exchange(kPktSrvcStatusReq, kPktSrvcStatusRsp));  // reopens the channel
}

TEST_F(TransportTest, ClosingTheChannelsWakesEveryReadThreadBeforeWaitingForOne)
{
    // Each read thread, ending, fails to cancel its read and says so; the first to say so
    // waits, on its own thread, until the other has said so too. Were the threads woken one
    // after another, the other would not be woken while the first waits.
    const std::string failure = "Error cancelling IO on service read exit.\n";
    // saying counts failure reports; met counts reports whose thread saw both reports within
    // kBound.
    std::mutex mutex;
    std::condition_variable said;
    int saying = 0;
    int met = 0;
    // Runs on the thread that publishes the notice, so it blocks that read thread itself; only
    // cancel-failure statuses take part.
    recorder.onArrival = [&](const Seen& seen) {
        if (seen.type != NT_STATUS || seen.text.rfind(failure, 0) != 0)
            return;
        std::unique_lock lock(mutex);
        ++saying;
        said.notify_all();
        if (said.wait_for(lock, kBound, [&] { return saying == 2; }))
            ++met;
    };
    PlugStartConnect();
    ASSERT_TRUE(Exchange(kPktSrvcStatusReq, kPktSrvcStatusRsp));  // the WDS channel besides DMS
    ASSERT_TRUE(driver->WaitForPendingReads(sim::kDms, 1, kBound));
    ASSERT_TRUE(driver->WaitForPendingReads(sim::kWds, 1, kBound));

    // The count 2 makes the cancels of both read threads, DMS and WDS, fail.
    platform::InjectFailure(platform::Fault::CancelIo, ERROR_NOT_FOUND, 2);
    Manager().CloseAllChannels();
    platform::ClearInjectedFailures();
    {
        std::lock_guard lock(mutex);
        EXPECT_EQ(saying, 2);
        // Both threads met, so neither was left unwoken while the other waited.
        EXPECT_EQ(met, 2);
    }
    EXPECT_FALSE(Manager().GetChannel(QMI_SVC_DMS)->IsOpen());
    EXPECT_FALSE(Manager().GetChannel(QMI_SVC_WDS)->IsOpen());
    EXPECT_EQ(driver->ClientCount(sim::kWds), 0u);
    EXPECT_EQ(driver->ClientCount(sim::kDms), 1u);  // the detach watch's own file
    // The hook refers to this test's locals, so it is cleared only after Stop, when no read thread
    // is left to call it.
    Manager().Stop();
    recorder.onArrival = nullptr;
}

// Starts at a value no notification is expected to carry; the captureless callback below stores
// the mask here, across threads.
std::atomic<DWORD> notifiedMask{0xFFFF};

TEST_F(TransportTest, DriverQueriesNothingElseMakes)
{
    PlugStartConnect();
    uint16_t words[4] = {};
    char name[DEVICE_FILE_NAME_SIZE] = {};
    // words[0] and words[1] act as major and minor in the checks below: 1.8 is at least 1.8 but
    // not 1.9, it lies inside 1.0 to 2.0, and it lies outside 0.0 to 1.7.
    ASSERT_TRUE(Manager().GetServiceVersion(QMI_SVC_WDS, words, name));
    EXPECT_EQ(words[0], 1);
    EXPECT_EQ(words[1], 8);
    EXPECT_STREQ(name, "WDS");
    EXPECT_TRUE(Manager().IsServiceVersionAtLeast(QMI_SVC_WDS, 1, 8));
    EXPECT_FALSE(Manager().IsServiceVersionAtLeast(QMI_SVC_WDS, 1, 9));
    EXPECT_TRUE(Manager().IsServiceVersionInRange(QMI_SVC_WDS, 1, 0, 2, 0));
    EXPECT_FALSE(Manager().IsServiceVersionInRange(QMI_SVC_WDS, 0, 0, 1, 7));

    // The NAS channel has to be opened before GetServiceInfo on it succeeds.
    ASSERT_TRUE(Manager().OpenChannel(QMI_SVC_NAS));
    ASSERT_TRUE(Manager().GetChannel(QMI_SVC_NAS)->GetServiceInfo(words, name));
    EXPECT_EQ(words[1], 2);
    EXPECT_STREQ(name, "NAS");
    EXPECT_FALSE(Manager().GetChannel(QMI_SVC_QOS)->GetServiceInfo(words, name));  // not open

    // The raw file functions on a service file of their own.
    HANDLE file = OpenServiceFile(Adapter().c_str(), QMI_SVC_WDS);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    uint8_t byte = 0;
    EXPECT_TRUE(QueryControlByte(file, &byte));
    EXPECT_EQ(byte, 1);
    // Set to a nonzero value first so the query's zero shows it really wrote the value.
    uint32_t dword = 7;
    EXPECT_TRUE(QueryControlDword(file, 3, &dword));
    EXPECT_EQ(dword, 0u);
    const uint8_t request[] = {0x00, 0x34, 0x12, 0x22, 0x00, 0x00, 0x00};  // packet service status, id 0x1234
    DWORD count = 0;
    ASSERT_TRUE(WriteServiceFile(file, request, sizeof request, &count));
    EXPECT_EQ(count, sizeof request);
    uint8_t answer[2048] = {};
    ASSERT_TRUE(ReadServiceFile(file, answer, sizeof answer, &count));
    ASSERT_GE(count, 7u);
    // The answer repeats the request's bytes 1 to 4; only its first byte differs.
    EXPECT_EQ(std::vector<uint8_t>(answer, answer + 5), (std::vector<uint8_t>{0x02, 0x34, 0x12, 0x22, 0x00}));

    // Registering without a callback is refused with INVALID_HANDLE_VALUE.
    EXPECT_EQ(RegisterNotification(file, nullptr), INVALID_HANDLE_VALUE);
    HANDLE watcher = RegisterNotification(file, [](HANDLE, DWORD mask) { notifiedMask = mask; });
    ASSERT_NE(watcher, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(driver->WaitForPendingNotifications(2, kBound));  // the detach watch's and this one
    driver->PullOut();
    // The handle returned by the registration is signalled on the pull-out, and the callback
    // receives the detached mask.
    EXPECT_EQ(WaitForSingleObject(watcher, 10000), WAIT_OBJECT_0);
    EXPECT_EQ(notifiedMask.load(), DEVICE_NOTIFICATION_DETACHED);
    CloseHandle(watcher);
    CloseDeviceHandle(file);
}

TEST_F(TransportTest, StartReportsThreadsThatCannotStart)
{
    struct Case {
        const char* what;
        platform::Fault fault;
        std::string report;
        std::function<bool()> start;
        bool result;
    };
    // A device is connected on DMS. Each row starts with the received-message thread running
    // and the monitor stopped, so a second Start must start the monitor only: a failure it
    // meets is the monitor's. The last row opens a channel whose read thread cannot start.
    ASSERT_TRUE(driver->PlugIn());
    ASSERT_TRUE(Manager().Start());
    ASSERT_TRUE(recorder.WaitFor(IsDevice(DT_ADAPTER_LIST)));
    Manager().EstablishDevice(Adapter(), QMI_SVC_DMS);
    ASSERT_TRUE(Monitor().IsConnected());
    // The connection's threads wait on the driver, past the calls the rows make fail.
    ASSERT_TRUE(driver->WaitForPendingNotifications(1, kBound));
    ASSERT_TRUE(driver->WaitForPendingReads(sim::kDms, 1, kBound));
    // A second Start: with the received-message thread already running, it only starts the monitor
    // again.
    const auto start = [] { return Manager().Start(); };
    // A monitor thread that cannot start makes Start return false, while registry-watch and event
    // failures are reported from inside the started thread and Start still returns true.
    const std::vector<Case> cases = {
        {"monitor thread", platform::Fault::CreateThread, "Error: Unable to start device monitor thread.\n\n", start,
         false},
        {"registry watch", platform::Fault::RegNotifyChangeKeyValue,
         "Error: MonitorThread:\nUnable to establish registry key notification.\n\n", start, true},
        {"monitor event", platform::Fault::CreateEvent, "Error: MonitorThread:\nUnable to create event flag.\n\n",
         start, true},
        {"channel read thread", platform::Fault::CreateThread,
         "Error: Unable to start service thread:\n  Device Name: " + Adapter() + "\n  Service Type: WDS\n\n",
         [] { return Manager().OpenChannel(QMI_SVC_WDS); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Monitor().Stop();
        const size_t from = recorder.Size();
        // Each row injects its fault with ERROR_NOT_ENOUGH_MEMORY and runs its start.
        platform::InjectFailure(c.fault, ERROR_NOT_ENOUGH_MEMORY);
        EXPECT_EQ(c.start(), c.result);
        EXPECT_TRUE(recorder.WaitFor(IsStatus(c.report), from));
        // Nothing is left open by a thread that did not start.
        EXPECT_FALSE(Manager().GetChannel(QMI_SVC_WDS)->IsOpen());
        EXPECT_EQ(driver->ClientCount(sim::kWds), 0u);
    }
    platform::ClearInjectedFailures();
    EXPECT_TRUE(Monitor().IsConnected());
    // Disconnect runs after the injected failures are cleared, so it can end the connection
    // normally.
    Manager().Disconnect();

    // A monitor that gave up is started anew, and scans.
    Monitor().Stop();
    Monitor().ClearAdapters();
    const size_t from = recorder.Size();
    ASSERT_TRUE(Manager().Start());
    EXPECT_TRUE(recorder.WaitFor(IsDevice(DT_ADAPTER_LIST), from));

    Manager().Stop();
    const size_t beforeStart = recorder.Size();
    // After a full Stop, the received-message thread is the first one Start creates, so its
    // failure is the one reported and exactly one notice is published.
    platform::InjectFailure(platform::Fault::CreateThread, ERROR_NOT_ENOUGH_MEMORY);
    EXPECT_FALSE(Manager().Start());
    EXPECT_EQ(recorder.Since(beforeStart).size(), 1u);
    EXPECT_TRUE(recorder.WaitFor(IsStatus("Error: Unable to start received message process thread.\n\n"), beforeStart));
    platform::ClearInjectedFailures();
}

TEST_F(TransportTest, SendWithoutDeviceIsRefused)
{
    ASSERT_TRUE(Manager().Start());
    const size_t from = recorder.Size();
    // Preset to 99 so the refusal visibly resets the id to 0.
    uint16_t transactionId = 99;
    EXPECT_FALSE(Manager().SendMessageWithTxId(kPktSrvcStatusReq, transactionId));
    EXPECT_EQ(transactionId, 0);
    const std::vector<Seen> seen = recorder.Since(from);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, kNoDevice);
    // The refused send never reaches the driver.
    EXPECT_TRUE(driver->Received().empty());
    // Closing channels that are not open changes nothing and says nothing.
    Manager().CloseAllChannels();
    EXPECT_EQ(recorder.Size(), from + 1);
}

TEST_F(TransportTest, StopWhileARequestIsOutstanding)
{
    PlugStartConnect();
    // Holds the start request in the module, so a request is outstanding when Stop runs.
    driver->AddAnswerRule({sim::kWds, 0x0020, sim::AnswerRule::Action::Hold});
    ASSERT_TRUE(Manager().SendMessage("QMI_WDS_START_NETWORK_INTERFACE_REQ {}"));
    ASSERT_TRUE(driver->WaitForRequest(sim::kWds, 0x0020, kBound));
    const size_t from = recorder.Size();
    // Stop succeeds and ends the connection with DT_DISCONNECTED while the answer is still held.
    EXPECT_TRUE(Manager().Stop());
    EXPECT_TRUE(recorder.WaitFor(IsDevice(DT_DISCONNECTED), from));
    recorder.Close();
    // No file of the module is open any more, so nothing can come back.
    for (uint8_t service : sim::kDriverServices)
        EXPECT_EQ(driver->ClientCount(service), 0u);
    EXPECT_EQ(driver->PendingNotifications(), 0u);
    // Releasing the held answer only after every file is closed checks that its late answer brings
    // the connection back in no way.
    driver->ReleaseHeld();
    EXPECT_FALSE(Monitor().IsConnected());
}

TEST_F(TransportTest, StopWhileAConnectIsRetrying)
{
    ASSERT_TRUE(driver->PlugIn());
    ASSERT_TRUE(Manager().Start());
    ASSERT_TRUE(recorder.WaitFor(IsDevice(DT_ADAPTER_LIST)));
    // Five not-ready opens: each try fails, so the connect thread pauses after its first failure.
    driver->FailOpens(5, ERROR_GEN_FAILURE, sim::OpenTarget::ServiceFile);

    // The connecting thread pauses after its first failed try until the stop is over.
    std::mutex mutex;
    std::condition_variable changed;
    bool pausing = false;
    bool stopped = false;
    {
        // duringPause is read by the connecting thread, so it is set under the fixture's
        // pauseMutex.
        std::lock_guard lock(pauseMutex);
        // Announces the pause, then keeps the connecting thread in it until the test has stopped,
        // or until kBound passes.
        duringPause = [&] {
            std::unique_lock lock(mutex);
            pausing = true;
            changed.notify_all();
            changed.wait_for(lock, kBound, [&] { return stopped; });
        };
    }
    std::thread connecting([this] { Manager().EstablishDevice(Adapter(), QMI_SVC_DMS); });
    {
        std::unique_lock lock(mutex);
        EXPECT_TRUE(changed.wait_for(lock, kBound, [&] { return pausing; }));
    }
    const size_t from = recorder.Size();
    Manager().Stop();
    recorder.Close();
    {
        std::lock_guard lock(mutex);
        stopped = true;
    }
    changed.notify_all();
    connecting.join();

    // Nothing is published from the start of Stop, and the connect gives up after its single pause
    // without connecting or arming a detach watch.
    EXPECT_EQ(recorder.Since(from).size(), 0u);
    EXPECT_EQ(Pauses(), std::vector<DWORD>{200});
    EXPECT_FALSE(Monitor().IsConnected());
    EXPECT_EQ(driver->PendingNotifications(), 0u);
    // Cleared under pauseMutex, since the fixture reads the hook there.
    std::lock_guard lock(pauseMutex);
    duringPause = nullptr;
}

// Writes every device notice to the standard error stream.
class DeviceNoticeEcho : public NoticeSubscriber {
public:
    // Prints each device notice as its state number and text to stderr, which is where the exit
    // test below looks for the disconnection; other notices are ignored.
    void Notify(Publisher<TRCPointer<Notice>>&, const TRCPointer<Notice>& notice) override
    {
        if (const auto* device = dynamic_cast<const DeviceNotice*>(notice.Get()))
            std::fprintf(stderr, "device notice %d: %s", device->GetState(), device->GetText().c_str());
    }
};

// A connection made without Start still ends when the process exits: the manager's
// destruction stops it while the manager, its channels and its subscribers still stand.
TEST(TransportExit, EndsAConnectionMadeWithoutStart)
{
    // The threadsafe style runs the death test in a freshly started child process rather than a
    // forked one, which suits a process with running threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Exit codes 2 and 3 mark a failed plug-in or connect and skip destructors. Only std::exit(0)
    // runs them, so the expected state-3 disconnection line can only come from the manager's
    // destruction.
    EXPECT_EXIT(
        {
            // Made before the manager, so destroyed after it.
            static sim::SimulatedDriver driver;
            static DeviceNoticeEcho echo;
            if (!driver.PlugIn())
                std::_Exit(2);
            echo.Subscribe(MessageManager::Instance());
            MessageManager::Instance().EstablishDevice(driver.Names().adapterName, QMI_SVC_DMS);
            if (!DeviceMonitor::Instance().IsConnected() || !driver.WaitForPendingNotifications(1, kBound))
                std::_Exit(3);
            std::exit(0);
        },
        testing::ExitedWithCode(0), "device notice 3: Successful disconnection from ");
}

TEST_F(TransportTest, ThousandPlugConnectExchangePullCycles)
{
    ASSERT_TRUE(Manager().Start());
    int answered = 0;
    // Each cycle plugs in, connects, answers one request, pulls out and disconnects, so any leak
    // or stale state across cycles shows up as a failed connect or exchange.
    for (int cycle = 0; cycle < 1000; ++cycle) {
        ASSERT_TRUE(driver->PlugIn()) << cycle;
        const size_t from = recorder.Size();
        Manager().EstablishDevice(Adapter(), QMI_SVC_DMS);
        ASSERT_TRUE(Monitor().IsConnected()) << cycle;
        ASSERT_TRUE(Exchange(kPktSrvcStatusReq, kPktSrvcStatusRsp)) << cycle;
        ++answered;
        // Pulled out once the detach watch is armed (earlier, the watch fails to arm: DT_CONNECT_FAIL).
        ASSERT_TRUE(driver->WaitForPendingNotifications(1, kBound)) << cycle;
        driver->PullOut();
        ASSERT_TRUE(recorder.WaitFor(IsDevice(DT_DETACHED), from)) << cycle;
        // Disconnect after the detachment waits for the detach thread before the next plug-in.
        Manager().Disconnect();
    }
    EXPECT_EQ(answered, 1000);
}

}  // namespace
