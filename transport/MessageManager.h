#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "Src/Mem/Notice.h"
#include "Src/Mem/Publisher.h"
#include "Src/Mem/SyncQueue.h"
#include "platform/Kernel.h"

class DeviceMonitor;
class MsgBuf;
class ServiceChannel;

// The one object through which the rest of the program talks to the module, and the
// publisher of every notice: requests sent, responses and indications received, status
// texts and device events. Subscribers subscribe before any publishing thread starts.
//
// Status texts: a headline ("Error: ..." at ST_ERROR, "Warning: ..." at ST_WARNING), detail
// lines, every line ended by '\n', and a closing empty line.
//
// It owns one service channel per service type 0 to 9, a receive queue that the channels'
// read threads fill, and the received-message thread that turns each buffer into a message
// (MessageFactory::CreateFromMsgBuf) and publishes it. Notices are published on the thread
// that produced them; Subscriber::Notify must not block.
//
// Threads: Start starts the received-message thread and the device monitor; Stop ends, in
// this order, the detach thread, the monitor thread, every channel's read thread and the
// received-message thread. After Stop has returned nothing is published from any of them.
// Start, Stop, the sends, EstablishDevice and Disconnect run on the owner's one thread.
//
// Lifetime: the manager owns the device monitor (DeviceMonitor::Instance is the manager's),
// and its destructor calls Stop whatever ran (a device can be connected without a Start),
// then destroys the monitor before the channels and the lock that the monitor's threads
// publish through: no thread of the transport outlives the manager.
//
// Locks: the channel lock serialises opening, writing to and closing the channels. Its
// holder may take a queue's lock (by publishing) or briefly the device monitor's mutex;
// nobody takes the channel lock while holding either of them.
class MessageManager : public NoticePublisher {
public:
    static constexpr uint8_t SERVICE_CHANNEL_COUNT = 10;

    // The single instance, built on the first call and destroyed at process exit.
    static MessageManager& Instance();

    ~MessageManager() override;

    // Publishes a StatusNotice with a copy of `text` and `level` (ST_ERROR or ST_WARNING) to
    // every subscriber, in subscription order, on the calling thread. Takes no lock.
    void PublishStatus(const std::string& text, uint8_t level);

    // Starts the received-message thread (unless it runs already), then the device monitor.
    bool Start();
    // Ends every thread of the transport and frees the buffers still queued. Always true.
    bool Stop();

    // Builds the request from its text form ("QMI_WDS_START_NETWORK_INTERFACE_REQ {}"),
    // opens its service's channel on the connected device if needed, writes it and publishes
    // it as a MsgNotice. False when the text is refused, no device is connected, the channel
    // cannot be opened or the write fails (which closes the channel).
    bool SendMessage(const std::string& messageString);
    // The same; `transactionId` receives the request's transaction id (0 on failure). For an
    // abort request it is the id of the request being aborted.
    bool SendMessageWithTxId(const std::string& messageString, uint16_t& transactionId);
    // The same; `headerId` receives the id in the request's own header as well (0 on
    // failure), the one its answer carries: `transactionId` for every request but an abort.
    bool SendMessageWithTxId(const std::string& messageString, uint16_t& transactionId, uint16_t& headerId);

    // Connects the named adapter through the channel of `serviceType` (the main window
    // passes DMS). The outcome reaches the subscribers as device notices. Always true.
    bool EstablishDevice(const std::string& deviceName, uint8_t serviceType);
    // Ends the connection (DT_DISCONNECTED); nothing happens without one. Always true.
    bool Disconnect();

    // Called by the read threads: the queue takes over the buffer.
    void QueueReceivedBuffer(MsgBuf* buffer);
    // Publishes a DeviceNotice; DT_CONNECT_FAIL, DT_DISCONNECTED and DT_DETACHED then close
    // all channels.
    void PublishDevice(const std::string& text, uint8_t state, const DeviceNameList& adapters);
    // Publishes a DeviceNotice and closes nothing (a refused connect leaves a live
    // connection alone).
    void PublishDeviceNotice(const std::string& text, uint8_t state, const DeviceNameList& adapters);
    // Closes every open channel: wakes all their read threads, then waits for each.
    void CloseAllChannels();
    // Opens the channel of `serviceType` on the connected device if it is not open; true
    // when it is open afterwards.
    bool OpenChannel(uint8_t serviceType);
    // The channel of a service type; null at or above SERVICE_CHANNEL_COUNT.
    ServiceChannel* GetChannel(uint8_t serviceType);

    // The service's version from the driver (major, minor and two further words).
    bool GetServiceVersion(uint8_t serviceType, uint16_t words[4], char* nameBuffer);
    bool IsServiceVersionAtLeast(uint8_t serviceType, uint16_t minMajor, uint16_t minMinor);
    bool IsServiceVersionInRange(uint8_t serviceType, uint16_t minMajor, uint16_t minMinor, uint16_t maxMajor,
                                 uint16_t maxMinor);

    MessageManager(const MessageManager&) = delete;
    MessageManager& operator=(const MessageManager&) = delete;

private:
    MessageManager();

    static DWORD ReceivedMessageThreadProc(LPVOID manager);
    void ProcessReceivedMessages();
    // Resets queueNotEmptyEvent when the queue is empty (under the queue's lock).
    void NoteQueueEmptied();
    void FreeQueuedBuffers();
    void RefuseServiceType(const std::string& headline, uint8_t serviceType);

    friend class DeviceMonitor;  // DeviceMonitor::Instance

    std::array<std::unique_ptr<ServiceChannel>, SERVICE_CHANNEL_COUNT> channels;
    SyncQueue<MsgBuf*> receiveQueue;
    HANDLE receiveThread;
    HANDLE stopEvent;
    HANDLE queueNotEmptyEvent;
    CRITICAL_SECTION channelLock;
    std::atomic<uint8_t> started{0};
    std::unique_ptr<DeviceMonitor> monitor;
};
