/*
 * Runs the program's one message transport: it owns a service channel for each service type,
 * indexed by type, and the device monitor that tracks the connected module. Sending turns a string
 * into a Message, opens that type's channel on the connected device if it is not open yet, sends
 * the packed buffer and publishes the request as a notice. Receiving is split: QueueReceivedBuffer
 * queues raw buffers, and the receive thread started by Start turns each one into a Message
 * notice. channelLock serialises opening, sending and closing on the channels, and device notices
 * that end a connection close them all.
 */
#include "transport/MessageManager.h"

#include "Src/Mem/Logger.h"
#include "Src/Mem/TRCPointer.h"
#include "qmi/core/Message.h"
#include "qmi/core/MessageFactory.h"
#include "qmi/core/MsgBuf.h"
#include "qmi/core/TransactionId.h"
#include "transport/DeviceMonitor.h"
#include "transport/DriverAccess.h"
#include "transport/ServiceChannel.h"

namespace {

// Holds the channel lock for its scope.
class ChannelLock {
public:
    // Holds the lock for its scope, so it is released on every return from a locked block.
    explicit ChannelLock(CRITICAL_SECTION& section) : section(section) { EnterCriticalSection(&section); }
    ~ChannelLock() { LeaveCriticalSection(&section); }
    ChannelLock(const ChannelLock&) = delete;
    ChannelLock& operator=(const ChannelLock&) = delete;

private:
    CRITICAL_SECTION& section;
};

// (major, minor) >= (minMajor, minMinor), major first.
bool VersionAtLeast(uint16_t major, uint16_t minor, uint16_t minMajor, uint16_t minMinor)
{
    // Compares the major version first: (2,5) against a minimum of (2,3) passes, and (1,9) against
    // (2,0) fails.
    return major > minMajor || (major == minMajor && minor >= minMinor);
}

}  // namespace

MessageManager& MessageManager::Instance()
{
    // A function-local static: built on the first call and destroyed at program exit, which runs
    // the destructor's Stop.
    static MessageManager instance;
    return instance;
}

// Both events are manual-reset and start unsignalled; the receive thread handle is invalid until
// Start makes the thread.
MessageManager::MessageManager()
    : receiveThread(INVALID_HANDLE_VALUE), stopEvent(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
      queueNotEmptyEvent(CreateEventA(nullptr, TRUE, FALSE, nullptr))
{
    // Both locks are set up before the channels and the monitor are built, so nothing made later
    // can find a lock uninitialised.
    InitTransactionIdLock();
    InitializeCriticalSection(&channelLock);
    // Slot i holds the channel made for service type i, which is what GetChannel's index relies
    // on.
    for (uint8_t type = 0; type < SERVICE_CHANNEL_COUNT; ++type)
        channels[type] = std::make_unique<ServiceChannel>(type);
    monitor.reset(new DeviceMonitor());
}

MessageManager::~MessageManager()
{
    // Every step of Stop is harmless when nothing runs; a device connected without a Start
    // still has its detach thread, which must end while this object can take its notice.
    Stop();
    // The monitor goes first, before the channels whose handles it may still hold open.
    monitor.reset();
    for (std::unique_ptr<ServiceChannel>& channel : channels)
        channel.reset();
    DeleteCriticalSection(&channelLock);
    DeleteTransactionIdLock();
    // Buffers queued after Stop's own cleanup are freed here.
    FreeQueuedBuffers();
    CloseHandle(stopEvent);
    CloseHandle(queueNotEmptyEvent);
}

void MessageManager::PublishStatus(const std::string& text, uint8_t level)
{
    // If no notice can be made, nothing is published and nothing is reported.
    TRCPointer<Notice> notice(NewStatusNotice(text, level));
    if (!notice.IsNull())
        Publish(notice);
}

// ---- start and stop -------------------------------------------------------------------------

bool MessageManager::Start()
{
    // A second Start does not create a second receive thread, but it still calls the monitor's
    // Start.
    if (started.load() == 0) {
        // Clears the previous Stop's signal; without this the new thread would see stopEvent set
        // and exit at once.
        ResetEvent(stopEvent);
        HANDLE thread = CreateThread(nullptr, 0, ReceivedMessageThreadProc, this, 0, nullptr);
        if (thread == nullptr) {
            // If the thread cannot be made, the monitor is not started and `started` stays 0.
            receiveThread = INVALID_HANDLE_VALUE;
            PublishStatus("Error: Unable to start received message process thread.\n\n", ST_ERROR);
            return false;
        }
        receiveThread = thread;
        started.store(1);
    }
    return monitor->Start();
}

bool MessageManager::Stop()
{
    // Ends the connection first, then the monitor, and only then closes the channels and joins the
    // receive thread.
    Disconnect();
    monitor->Stop();
    CloseAllChannels();
    if (started.load() != 0) {
        SetEvent(stopEvent);
        WaitForSingleObject(receiveThread, INFINITE);
        CloseHandle(receiveThread);
        receiveThread = INVALID_HANDLE_VALUE;
        started.store(0);
    }
    // Buffers left after the receive thread has ended are deleted rather than left in the queue.
    FreeQueuedBuffers();
    return true;
}

void MessageManager::FreeQueuedBuffers()
{
    // The guard stops QueueReceivedBuffer from pushing between the last pop and the reset, which
    // would leave a buffer queued with the event clear.
    SyncQueue<MsgBuf*>::Guard guard(receiveQueue);
    MsgBuf* buffer = nullptr;
    while (receiveQueue.TryPop(buffer))
        delete buffer;
    ResetEvent(queueNotEmptyEvent);
}

// ---- receiving ------------------------------------------------------------------------------

void MessageManager::QueueReceivedBuffer(MsgBuf* buffer)
{
    SyncQueue<MsgBuf*>::Guard guard(receiveQueue);
    receiveQueue.Push(buffer);
    // Signalled after the push, so the receive thread always finds something to pop when it wakes.
    SetEvent(queueNotEmptyEvent);
}

DWORD MessageManager::ReceivedMessageThreadProc(LPVOID manager)
{
    static_cast<MessageManager*>(manager)->ProcessReceivedMessages();
    return 0;
}

void MessageManager::NoteQueueEmptied()
{
    SyncQueue<MsgBuf*>::Guard guard(receiveQueue);
    // The event is reset only if the queue is empty under the guard, so a buffer pushed meanwhile
    // keeps it signalled.
    if (receiveQueue.Empty())
        ResetEvent(queueNotEmptyEvent);
}

void MessageManager::ProcessReceivedMessages()
{
    const HANDLE waits[2] = {stopEvent, queueNotEmptyEvent};
    // stopEvent comes first, and WaitForMultipleObjects reports the lowest signalled index, so a
    // stop wins over buffers still queued; Stop then frees those.
    while (WaitForMultipleObjects(2, waits, FALSE, INFINITE) == WAIT_OBJECT_0 + 1) {
        MsgBuf* buffer = nullptr;
        // One buffer per wake; the manual-reset event stays signalled while buffers remain.
        if (receiveQueue.TryPop(buffer)) {
            TRCPointer<Message> message(MessageFactory::Instance().CreateFromMsgBuf(*buffer));
            if (!message.IsNull()) {
                TRCPointer<Notice> notice(NewMsgNotice(message));
                if (!notice.IsNull())
                    Publish(notice);
            }
            // The buffer is deleted whether or not a message or notice could be made from it.
            delete buffer;
        }
        NoteQueueEmptied();
    }
}

// ---- sending --------------------------------------------------------------------------------

void MessageManager::RefuseServiceType(const std::string& headline, uint8_t serviceType)
{
    // Service type 200, for example, reads "Service Type: 200" in the published text.
    PublishStatus(headline + "\n  Service Type: " + std::to_string(serviceType) +
                      "\nNo service channel serves this service type.\n\n",
                  ST_ERROR);
}

bool MessageManager::SendMessage(const std::string& messageString)
{
    uint16_t transactionId = 0;
    // The transaction id is filled in but not passed back to the caller.
    return SendMessageWithTxId(messageString, transactionId);
}

bool MessageManager::SendMessageWithTxId(const std::string& messageString, uint16_t& transactionId)
{
    uint16_t headerId = 0;
    return SendMessageWithTxId(messageString, transactionId, headerId);
}

bool MessageManager::SendMessageWithTxId(const std::string& messageString, uint16_t& transactionId,
                                         uint16_t& headerId)
{
    // Both ids are zeroed first, so every failure leaves them 0.
    transactionId = 0;
    headerId = 0;
    TRCPointer<Message> request(MessageFactory::Instance().CreateFromString(messageString));
    if (request.IsNull())
        return false;
    const uint8_t serviceType = request.Get()->GetServiceType();
    // An out-of-range type is refused before the connection is checked, so it gets its own
    // message.
    if (serviceType >= SERVICE_CHANNEL_COUNT) {
        RefuseServiceType("Error: Unable to send message:  ", serviceType);
        return false;
    }
    const std::string noDevice = "Error: Unable to send message:  \nNo device connection has been established.\n\n";
    // A quick check without the lock; the name read under the lock below is what decides.
    if (!monitor->IsConnected()) {
        PublishStatus(noDevice, ST_ERROR);
        return false;
    }
    {
        ChannelLock lock(channelLock);
        // Read under the lock: a connection that ends meanwhile leaves no channel open.
        const std::string deviceName = monitor->GetDeviceName();
        if (deviceName.empty()) {
            PublishStatus(noDevice, ST_ERROR);
            return false;
        }
        ServiceChannel& channel = *channels[serviceType];
        // Channels are opened lazily, on the first send of their type, and stay open afterwards.
        if (!channel.IsOpen() && !channel.OpenService(deviceName))
            return false;
        const MsgBuf* packed = request.Get()->GetMsgBuf();
        // A failed send closes the channel, so the next send of that type opens it again.
        if (packed == nullptr || !channel.Send(*packed, request.Get()->GetSecretBytes())) {
            channel.Close();
            return false;
        }
    }
    // Published after the lock is released, so a subscriber's work does not delay the other
    // channels.
    TRCPointer<Notice> notice(NewMsgNotice(request));
    if (!notice.IsNull())
        Publish(notice);
    transactionId = request.Get()->GetTransactionId();
    headerId = request.Get()->GetHeaderTransactionId();
    return true;
}

// ---- channels and device notices ------------------------------------------------------------

ServiceChannel* MessageManager::GetChannel(uint8_t serviceType)
{
    // A null result means the type has no channel, which each caller turns into a refusal.
    return serviceType < SERVICE_CHANNEL_COUNT ? channels[serviceType].get() : nullptr;
}

void MessageManager::PublishDeviceNotice(const std::string& text, uint8_t state, const DeviceNameList& adapters)
{
    TRCPointer<Notice> notice(NewDeviceNotice(text, state, adapters));
    if (!notice.IsNull())
        Publish(notice);
}

void MessageManager::PublishDevice(const std::string& text, uint8_t state, const DeviceNameList& adapters)
{
    PublishDeviceNotice(text, state, adapters);
    // Only the three states that end a connection close the channels; every other state is just
    // published.
    if (state == DT_CONNECT_FAIL || state == DT_DISCONNECTED || state == DT_DETACHED)
        CloseAllChannels();
}

void MessageManager::CloseAllChannels()
{
    // Every channel gets BeginClose before any one gets Close.
    ChannelLock lock(channelLock);
    for (std::unique_ptr<ServiceChannel>& channel : channels)
        channel->BeginClose();
    for (std::unique_ptr<ServiceChannel>& channel : channels)
        channel->Close();
}

bool MessageManager::OpenChannel(uint8_t serviceType)
{
    ServiceChannel* channel = GetChannel(serviceType);
    if (channel == nullptr) {
        RefuseServiceType("Error: Unable to open service:", serviceType);
        return false;
    }
    ChannelLock lock(channelLock);
    // The result of OpenService is not used; the answer is whether the channel is open afterwards.
    if (!channel->IsOpen())
        channel->OpenService(monitor->GetDeviceName());
    return channel->IsOpen();
}

// ---- the device -----------------------------------------------------------------------------

bool MessageManager::EstablishDevice(const std::string& deviceName, uint8_t serviceType)
{
    Logger::Instance().Log("EstablishDevice deviceName = %s, qmiType = %d\n", deviceName.c_str(), serviceType);
    ServiceChannel* channel = GetChannel(serviceType);
    bool connected = false;
    if (channel == nullptr)
        RefuseServiceType("Error: Unable to establish a connection:", serviceType);
    else
        connected = monitor->Connect(deviceName, *channel);
    // The connect's result is only logged; the return value does not depend on it.
    Logger::Instance().Log("EstablishDevice bret = %d\n", connected ? 1 : 0);
    return true;
}

bool MessageManager::Disconnect()
{
    // The monitor's result is ignored, so this reports true even when no detach thread was
    // started.
    monitor->Disconnect();
    return true;
}

bool MessageManager::GetServiceVersion(uint8_t serviceType, uint16_t words[4], char* nameBuffer)
{
    // A fresh control file is opened on each call. With no device connected the name is empty, the
    // registry search matches nothing, and the open fails.
    HANDLE controlFile = OpenControlFile(monitor->GetDeviceName().c_str());
    if (controlFile == INVALID_HANDLE_VALUE) {
        PublishStatus("Error: Unable to open control device\n\n", ST_ERROR);
        return false;
    }
    // words[0] and words[1] are the major and minor version that the comparisons below read.
    const bool ok = GetServiceInfo(controlFile, serviceType, nameBuffer, words);
    if (!ok)
        PublishStatus("Error: Unable to get Service Info\n  Service Type: " + std::to_string(serviceType) + "\n\n",
                      ST_ERROR);
    // The control file is closed on both paths; a close failure is reported but does not change
    // the result.
    if (!CloseDeviceHandle(controlFile))
        PublishStatus("Error: Unable to close control device\n\n", ST_ERROR);
    return ok;
}

bool MessageManager::IsServiceVersionAtLeast(uint8_t serviceType, uint16_t minMajor, uint16_t minMinor)
{
    uint16_t words[4] = {};
    return GetServiceVersion(serviceType, words, nullptr) && VersionAtLeast(words[0], words[1], minMajor, minMinor);
}

bool MessageManager::IsServiceVersionInRange(uint8_t serviceType, uint16_t minMajor, uint16_t minMinor,
                                             uint16_t maxMajor, uint16_t maxMinor)
{
    uint16_t words[4] = {};
    // Both ends are inclusive: with bounds (1,2) and (1,5), version (1,5) passes and (1,6) fails.
    return GetServiceVersion(serviceType, words, nullptr) && VersionAtLeast(words[0], words[1], minMajor, minMinor) &&
           VersionAtLeast(maxMajor, maxMinor, words[0], words[1]);
}
