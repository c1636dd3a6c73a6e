#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "platform/Types.h"

#include "qmi/core/MsgBuf.h"

// How long ServiceChannel::Close waits for the read thread, in milliseconds, before it
// reports an abnormal exit (and then waits on until the thread has ended).
extern int ServiceThreadCloseTimeout;

// The link to one QMI service of the connected module: the service's overlapped file and
// one read thread that turns every completed read into a MsgBuf stamped with the service
// type and hands it to MessageManager's receive queue. A channel only moves bytes; it pairs
// nothing. Failures are published as status notices.
//
// OpenService, Send and Close run under MessageManager's channel lock (or, for the device
// monitor's connect, on the one thread that sends). The read thread takes no lock; it and
// Close hand the service file over by an atomic exchange, so the file is closed exactly
// once. Close returns only after the read thread has ended.
class ServiceChannel {
public:
    explicit ServiceChannel(uint8_t serviceType);
    ~ServiceChannel();
    ServiceChannel(const ServiceChannel&) = delete;
    ServiceChannel& operator=(const ServiceChannel&) = delete;

    // Opens the service file on the named adapter and starts the read thread. On failure the
    // last error code is the failing open's (or thread start's). An open channel stays as it is.
    bool OpenService(const std::string& deviceName);
    // Stops the read thread and closes the file. True when both went cleanly or the channel
    // was not open.
    bool Close();
    // Wakes the read thread to end, without waiting for it; Close waits for it then. So the
    // read threads of several channels end side by side, not one after another (on a loaded
    // machine each thread waits for a processor before it can end). Nothing when not open.
    void BeginClose();
    // Writes the buffer's bytes and waits for the write to finish.
    // A failed write publishes the buffer's dump with the `hidden` bytes (secrets) masked.
    bool Send(const MsgBuf& buffer, const ByteRanges& hidden = {});
    bool IsOpen() const { return isOpen.load() != 0; }
    HANDLE GetFileHandle() const { return serviceFile.load(); }
    uint8_t GetServiceType() const { return serviceType; }
    // The service's SERVICE_INFO words and name (nothing calls it); false when closed.
    bool GetServiceInfo(uint16_t words[4], char* nameBuffer);

private:
    static DWORD ReadThreadProc(LPVOID channel);
    void ReadThread();
    void DeliverBuffer(const uint8_t* bytes, DWORD count);
    // Read thread only: closes the file after a read failure.
    void CloseServiceFile();
    // Waits for and forgets a read thread that ended by itself.
    void ForgetEndedReadThread();
    // Closes a service file this caller has taken over (nothing for the invalid handle);
    // false, with an error published, when closing failed.
    bool CloseFile(HANDLE file);
    // "  Service Type: <name>\n"
    std::string ServiceTypeLine() const;

    const uint8_t serviceType;
    std::atomic<uint8_t> isOpen{0};
    std::atomic<HANDLE> serviceFile;
    HANDLE readThread;
    HANDLE exitEvent;
};
