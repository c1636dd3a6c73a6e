// The driver side of device files: what a driver implements and registers so that
// CreateFileA("\\\\.\\name") reaches it, and how it completes the operations it is given.
//
// Flow:
//   * RegisterDevice(name, device) makes "\\.\name" openable (names compare without
//     regard to case, as Windows device names do).
//   * CreateFileA calls device->Open(file). Returning ERROR_SUCCESS accepts the open and
//     the caller gets a new handle for `file`; any other code refuses it, CreateFileA
//     returns INVALID_HANDLE_VALUE and the code becomes the caller's last error (a driver
//     that is not ready answers ERROR_GEN_FAILURE, 31, for example).
//   * Each open handle is one FileObject. ReadFile, WriteFile and DeviceIoControl on it
//     become an IoRequest handed to device->Submit(request). The driver completes the
//     request either inside Submit (the caller sees it completed at once) or later, from
//     any thread, by calling request->Complete...(). A request completes exactly once:
//     the first completion wins, later ones return false and change nothing.
//   * CancelIo (the issuing thread's requests) and CloseHandle (all requests of the
//     handle) complete pending requests as aborted (ERROR_OPERATION_ABORTED) at once,
//     without waiting for the driver, and then tell it through device->Cancelled(request).
//     A completion the driver makes afterwards returns false; it never reaches the
//     caller's buffer, which the caller may already have freed.
//   * After a handle is closed (and its requests aborted) device->Closed(file) is called.
//   * UnregisterDevice(name, error) models a pull-out: the name can no longer be opened
//     (ERROR_FILE_NOT_FOUND), every pending request on the device's files completes with
//     `error`, and every later request on them fails at once with `error`. The handles
//     stay valid until closed. After UnregisterDevice the platform makes no new call
//     into that device object (calls already running on other threads may still finish).
//
// The platform calls the driver without holding any of its locks, so a driver may
// complete requests, call other platform functions or unregister itself from inside its
// callbacks. Data crossing the boundary is copied: the request's input is the platform's
// copy of the caller's bytes, and a completion's data is copied into the caller's
// buffer (at most the caller's buffer size) before Complete returns.
#pragma once

#include "platform/Types.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform {

class Device;

// One open handle of a device, as the driver sees it.
class FileObject {
public:
    virtual ~FileObject() = default;
    // Unique for the life of the process.
    virtual std::uint64_t Id() const = 0;
    // The device name the file was opened under (as registered).
    virtual const std::string& DeviceName() const = 0;
    // The flags given to CreateFileA (FILE_FLAG_OVERLAPPED etc.).
    virtual DWORD Flags() const = 0;
    // False once the handle is closed or the device unregistered.
    virtual bool IsOpen() const = 0;
};
using FileObjectPtr = std::shared_ptr<FileObject>;

enum class IoKind { Read, Write, Control };

// One read, write or I/O control request.
class IoRequest {
public:
    virtual ~IoRequest() = default;
    virtual IoKind Kind() const = 0;
    // The I/O control code (Control only; 0 otherwise).
    virtual DWORD ControlCode() const = 0;
    // Write: the bytes to write. Control: the input buffer. Read: empty.
    virtual const std::vector<BYTE>& Input() const = 0;
    // Read: the bytes asked for. Control: the output buffer's size. Write: 0.
    virtual DWORD OutputCapacity() const = 0;
    // The file the request was made on.
    virtual FileObjectPtr File() const = 0;
    // True once completed, aborted or failed.
    virtual bool IsDone() const = 0;

    // Completes a Read or Control request with `error` and `data`. At most
    // OutputCapacity() bytes are copied to the caller; longer data is cut and a success
    // becomes ERROR_MORE_DATA. The byte count reported is the number of bytes copied.
    // Returns false (doing nothing) when the request was already done.
    virtual bool Complete(DWORD error, std::span<const BYTE> data = {}) = 0;
    // Completes a Write request with `error`, reporting `bytesWritten` (at most the
    // input's size). Returns false when the request was already done.
    virtual bool CompleteWrite(DWORD error, DWORD bytesWritten) = 0;
};
using IoRequestPtr = std::shared_ptr<IoRequest>;

// What a driver implements for one registered device name.
class Device {
public:
    virtual ~Device() = default;
    // A CreateFileA on the device's name: ERROR_SUCCESS accepts, anything else refuses
    // with that code.
    virtual DWORD Open(const FileObjectPtr& file) = 0;
    // A new request; complete it now or keep it and complete it later.
    virtual void Submit(const IoRequestPtr& request) = 0;
    // The request was aborted by CancelIo or CloseHandle (already reported to the caller).
    virtual void Cancelled(const IoRequestPtr& request) { (void)request; }
    // The handle of `file` was closed.
    virtual void Closed(const FileObjectPtr& file) { (void)file; }
};

// Registers `device` under `name` (no "\\.\" prefix). False when the name is taken
// or empty or longer than 255 characters.
bool RegisterDevice(const std::string& name, std::shared_ptr<Device> device);
// Removes a device (a pull-out); see above. False when the name is not registered.
bool UnregisterDevice(const std::string& name, DWORD error = ERROR_DEVICE_NOT_CONNECTED);
// True while `name` is registered.
bool IsDeviceRegistered(const std::string& name);

}  // namespace platform
