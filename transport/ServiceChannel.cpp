/*
 * Implements the service channel: opening a service file on an adapter and starting its read
 * thread, writing buffers, and closing both again. The read thread loops on overlapped reads,
 * waiting on both the exit event and the read's completion. Each completed read becomes a new
 * MsgBuf, stamped with the service type and queued on MessageManager. Close and the read thread's
 * failure path both take the file over by an atomic exchange, so only one of them closes a given
 * file. Every failure is published as a status text through MessageManager::PublishStatus.
 */
#include "transport/ServiceChannel.h"

#include <new>
#include <sstream>
#include <vector>

#include "Src/Mem/Logger.h"
#include "platform/DeviceFile.h"
#include "platform/Kernel.h"
#include "qmi/core/MsgBuf.h"
#include "qmi/core/QmiNames.h"
#include "transport/DriverAccess.h"
#include "transport/MessageManager.h"

// Shared by every channel. Close casts it to DWORD, so a negative value becomes a very long wait.
int ServiceThreadCloseTimeout = 1000;

namespace {

// Size of the read thread's one reusable buffer; each completed read delivers at most this many
// bytes.
constexpr DWORD kReadBufferSize = 2048;

void Publish(const std::string& text, uint8_t level) { MessageManager::Instance().PublishStatus(text, level); }

}  // namespace

// exitEvent is auto-reset (second argument FALSE): the read loop's zero-timeout check that sees it
// set also clears it. A failed creation leaves it null, which the destructor checks.
ServiceChannel::ServiceChannel(uint8_t serviceType)
    : serviceType(serviceType), serviceFile(INVALID_HANDLE_VALUE), readThread(INVALID_HANDLE_VALUE),
      exitEvent(CreateEventA(nullptr, FALSE, FALSE, nullptr))
{
}

ServiceChannel::~ServiceChannel()
{
    // Close signals exitEvent and waits for the thread, so it must run before the event is
    // released.
    Close();
    if (exitEvent != nullptr)
        CloseHandle(exitEvent);
}

std::string ServiceChannel::ServiceTypeLine() const
{
    return "  Service Type: " + QmiNameOr(QmiServiceNames, serviceType) + "\n";
}

bool ServiceChannel::OpenService(const std::string& deviceName)
{
    if (IsOpen())
        return true;
    HANDLE file = OpenServiceFile(deviceName.c_str(), serviceType);
    if (file == INVALID_HANDLE_VALUE) {
        // Taken before Publish and Log, which may change the last error; it is restored before
        // returning so the caller sees the open's own code.
        const DWORD error = GetLastError();
        std::ostringstream text;
        text << "Error: Unable to open service:\n"
             << "  Device Name: " << deviceName << "\n"
             << ServiceTypeLine() << "\n";
        Publish(text.str(), ST_ERROR);
        Logger::Instance().Log("OpenService[1] %s,GetLastError() = %d\n", text.str().c_str(), static_cast<int>(error));
        SetLastError(error);
        return false;
    }
    serviceFile.store(file);

    // A thread from an earlier open that ended by itself after a read failure still holds its
    // handle; it is joined and released before readThread is reused.
    ForgetEndedReadThread();
    // Clears a signal left by an earlier BeginClose or Close whose thread had already ended;
    // otherwise the new thread would quit at its first check.
    ResetEvent(exitEvent);
    // Open before the thread runs, so that a read failure at once can close the channel.
    isOpen.store(1);
    HANDLE thread = CreateThread(nullptr, 0, ReadThreadProc, this, 0, nullptr);
    if (thread == nullptr) {
        const DWORD error = GetLastError();
        isOpen.store(0);
        CloseFile(serviceFile.exchange(INVALID_HANDLE_VALUE));
        std::ostringstream text;
        text << "Error: Unable to start service thread:\n"
             << "  Device Name: " << deviceName << "\n"
             << ServiceTypeLine() << "\n";
        Publish(text.str(), ST_ERROR);
        Logger::Instance().Log("OpenService[2] %s,GetLastError() = %d\n", text.str().c_str(), static_cast<int>(error));
        SetLastError(error);
        return false;
    }
    // Assigned only on success: INVALID_HANDLE_VALUE in readThread means there is no thread to
    // join.
    readThread = thread;
    return true;
}

void ServiceChannel::BeginClose()
{
    // A read thread that meanwhile ends by itself leaves the event set; the next open
    // resets it before its thread starts.
    if (IsOpen())
        SetEvent(exitEvent);
}

bool ServiceChannel::Close()
{
    if (!IsOpen()) {
        ForgetEndedReadThread();
        return true;
    }
    bool result = true;
    SetEvent(exitEvent);
    // The timeout only decides the warning and a false result. The thread is always joined before
    // its handle is closed.
    if (WaitForSingleObject(readThread, static_cast<DWORD>(ServiceThreadCloseTimeout)) != WAIT_OBJECT_0) {
        Publish("Error: Abnormal exit from service thread:\n" + ServiceTypeLine() + "\n", ST_WARNING);
        result = false;
        WaitForSingleObject(readThread, INFINITE);
    }
    CloseHandle(readThread);
    readThread = INVALID_HANDLE_VALUE;
    // If the read thread closed the file meanwhile, the exchange yields INVALID_HANDLE_VALUE and
    // CloseFile returns true.
    if (!CloseFile(serviceFile.exchange(INVALID_HANDLE_VALUE)))
        result = false;
    isOpen.store(0);
    return result;
}

bool ServiceChannel::CloseFile(HANDLE file)
{
    if (file == INVALID_HANDLE_VALUE || CloseDeviceHandle(file))
        return true;
    Publish("Error: Service did not close successfully:\n" + ServiceTypeLine() + "\n", ST_ERROR);
    return false;
}

void ServiceChannel::ForgetEndedReadThread()
{
    if (readThread == INVALID_HANDLE_VALUE)
        return;
    // Only reached when the channel is not open, so the thread has ended or is in its last steps
    // after closing the file; the infinite wait covers those steps.
    WaitForSingleObject(readThread, INFINITE);
    CloseHandle(readThread);
    readThread = INVALID_HANDLE_VALUE;
}

bool ServiceChannel::Send(const MsgBuf& buffer, const ByteRanges& hidden)
{
    DWORD written = 0;
    if (WriteServiceFile(serviceFile.load(), buffer.GetData(), buffer.GetSize(), &written))
        return true;
    std::ostringstream text;
    text << "Error: Message buffer was not sent successfully:\n" << ServiceTypeLine();
    buffer.Print(text, hidden);
    Publish(text.str(), ST_ERROR);
    return false;
}

bool ServiceChannel::GetServiceInfo(uint16_t words[4], char* nameBuffer)
{
    if (!IsOpen())
        return false;
    if (::GetServiceInfo(serviceFile.load(), serviceType, nameBuffer, words))
        return true;
    // Unlike the other texts, this names the service type by number, not through ServiceTypeLine.
    Publish("Error: Unable to get Service Info\n  Service Type: " + std::to_string(serviceType) + "\n\n", ST_ERROR);
    return false;
}

DWORD ServiceChannel::ReadThreadProc(LPVOID channel)
{
    // The return value is always 0; the outcome reaches others only through notices.
    static_cast<ServiceChannel*>(channel)->ReadThread();
    return 0;
}

void ServiceChannel::CloseServiceFile()
{
    if (!IsOpen())
        return;
    // Taken over and marked closed before it is closed: whoever sees the driver close it
    // finds the channel closed, and a send that opens it again stores a file of its own.
    HANDLE file = serviceFile.exchange(INVALID_HANDLE_VALUE);
    isOpen.store(0);
    CloseFile(file);
}

void ServiceChannel::DeliverBuffer(const uint8_t* bytes, DWORD count)
{
    auto* buffer = new (std::nothrow) MsgBuf(bytes, count);
    // Out of memory drops these bytes without a notice; the read thread carries on.
    if (buffer == nullptr)
        return;
    buffer->SetServiceType(serviceType);
    MessageManager::Instance().QueueReceivedBuffer(buffer);
}

void ServiceChannel::ReadThread()
{
    // Zero-filled once and reused by every read.
    std::vector<uint8_t> buffer(kReadBufferSize, 0);
    DWORD count = 0;
    OVERLAPPED overlapped{};
    overlapped.hEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (overlapped.hEvent == nullptr) {
        Publish("Unable to create overlapped event for service file.\n\n", ST_ERROR);
        CloseServiceFile();
        return;
    }
    // The file this thread reads; only Close (after this thread has ended) or this thread
    // itself closes it.
    HANDLE file = serviceFile.load();

    // Ends a pending read: cancels it (or, if that fails, closes the file, which aborts it)
    // and waits until it has finished, so the buffer and the OVERLAPPED are free.
    auto endPendingRead = [&](bool& fileClosed) {
        if (!CancelDeviceIo(file)) {
            std::ostringstream text;
            text << "Error cancelling IO on service read exit.\nLast error code: " << GetLastError() << "\n\n";
            Publish(text.str(), ST_ERROR);
            CloseServiceFile();
            fileClosed = true;
        }
        // Waits with TRUE so the read has finished (or been aborted) before the buffer and
        // OVERLAPPED leave scope.
        GetOverlappedResult(file, &overlapped, &count, TRUE);
    };

    bool failed = false;
    bool fileClosed = false;
    auto report = [&](const char* headline, DWORD error, uint8_t level) {
        std::ostringstream text;
        text << headline << "Last error code: " << error << "\n\n";
        Publish(text.str(), level);
        failed = true;
    };
    for (;;) {
        if (WaitForSingleObject(exitEvent, 0) == WAIT_OBJECT_0)
            break;
        count = 0;
        // A read that completes at once returns true and skips the wait, with count already
        // holding the bytes.
        if (!ReadFile(file, buffer.data(), kReadBufferSize, &count, &overlapped)) {
            const DWORD error = GetLastError();
            if (error != ERROR_IO_PENDING) {
                report("Service file read failure.\n", error, ST_ERROR);
                break;
            }
            const HANDLE waits[2] = {exitEvent, overlapped.hEvent};
            // WAIT_OBJECT_0 is the exit event, WAIT_OBJECT_0 + 1 the read's completion, and
            // anything else, such as WAIT_FAILED, a failed wait.
            const DWORD signalled = WaitForMultipleObjects(2, waits, FALSE, INFINITE);
            if (signalled != WAIT_OBJECT_0 + 1) {
                // The exit event, or a wait that failed: stop reading.
                const DWORD waitError = GetLastError();
                endPendingRead(fileClosed);
                // Ending on the exit event is not a failure and publishes nothing.
                if (signalled != WAIT_OBJECT_0)
                    report("Service file read failure.\n", waitError, ST_ERROR);
                break;
            }
            // A read that completes with an error, an abort included, counts as a failure and
            // closes the file.
            if (!GetOverlappedResult(file, &overlapped, &count, TRUE)) {
                report("Error: Unexpected error in get overlapped of service read.\n", GetLastError(), ST_WARNING);
                break;
            }
        }
        if (count == 0) {
            // The driver has nothing more to give: reading again would only spin.
            Publish("Error: Service file read returned no data:\n" + ServiceTypeLine() + "\n", ST_ERROR);
            failed = true;
            break;
        }
        DeliverBuffer(buffer.data(), count);
    }
    CloseHandle(overlapped.hEvent);
    // The exit-event path leaves the file for Close. fileClosed stops a second close when
    // endPendingRead has already closed it.
    if (failed && !fileClosed)
        CloseServiceFile();
}
