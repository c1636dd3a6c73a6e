// Device files: CreateFileA on "\\.\name", ReadFile, WriteFile, DeviceIoControl,
// overlapped I/O and its completion, shaped like their Win32 namesakes.
//
// Names resolve through the device namespace where drivers register their devices
// (platform/DeviceNamespace.h); an unknown name fails with ERROR_FILE_NOT_FOUND.
//
// Synchronous handles (opened without FILE_FLAG_OVERLAPPED) wait inside each call until
// the driver has completed it. On an overlapped handle every operation needs an
// OVERLAPPED (else ERROR_INVALID_PARAMETER); the call resets the OVERLAPPED's event, then
// either completes at once (TRUE, the event set, the byte count stored) or returns FALSE
// with ERROR_IO_PENDING; the driver completes it later and the event is set then (the
// file handle itself is signalled too, for an OVERLAPPED without event).
// GetOverlappedResult reports the outcome, waiting for it when asked.
// CancelIo completes the calling thread's pending operations on the handle as aborted
// (ERROR_OPERATION_ABORTED) before it returns; CloseHandle does so for every pending
// operation of the handle. After an operation has been reported complete or aborted the
// platform never writes into its buffer or OVERLAPPED again. Several operations may pend
// on one handle at once; each needs its own OVERLAPPED.
// At most the caller's buffer size is ever copied; a driver answer longer than the
// buffer is cut to it and the operation fails with ERROR_MORE_DATA, the byte count
// telling what was copied.
#pragma once

#include "platform/Kernel.h"
#include "platform/Types.h"

inline constexpr DWORD GENERIC_READ = 0x80000000u;
inline constexpr DWORD GENERIC_WRITE = 0x40000000u;
inline constexpr DWORD FILE_SHARE_READ = 0x1;
inline constexpr DWORD FILE_SHARE_WRITE = 0x2;
inline constexpr DWORD CREATE_NEW = 1;
inline constexpr DWORD CREATE_ALWAYS = 2;
inline constexpr DWORD OPEN_EXISTING = 3;
inline constexpr DWORD OPEN_ALWAYS = 4;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
inline constexpr DWORD FILE_FLAG_OVERLAPPED = 0x40000000u;

// Status kept in OVERLAPPED::Internal while the operation is pending.
inline constexpr ULONG_PTR STATUS_PENDING = 0x103;

struct OVERLAPPED {
    ULONG_PTR Internal;      // STATUS_PENDING while pending; then the outcome (platform's own coding)
    ULONG_PTR InternalHigh;  // bytes transferred once complete
    DWORD Offset;
    DWORD OffsetHigh;
    HANDLE hEvent;           // manual-reset event set on completion, or null
};
using LPOVERLAPPED = OVERLAPPED*;

// Reads OVERLAPPED::Internal safely while another thread may complete the operation.
bool HasOverlappedIoCompleted(const OVERLAPPED* overlapped);

// Only OPEN_EXISTING on "\\.\name" names is offered; the driver may refuse the open with
// an error code of its choice, which becomes the last error.
HANDLE CreateFileA(LPCSTR fileName, DWORD desiredAccess, DWORD shareMode, LPSECURITY_ATTRIBUTES attributes,
                   DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE templateFile);

BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead, LPOVERLAPPED overlapped);
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD bytesToWrite, LPDWORD bytesWritten, LPOVERLAPPED overlapped);
BOOL DeviceIoControl(HANDLE file, DWORD ioControlCode, LPVOID inBuffer, DWORD inBufferSize, LPVOID outBuffer,
                     DWORD outBufferSize, LPDWORD bytesReturned, LPOVERLAPPED overlapped);

// wait FALSE on a pending operation: FALSE with ERROR_IO_INCOMPLETE. wait TRUE: waits on
// the OVERLAPPED's event (or the file when it has none) until the operation completes.
// A failed operation gives FALSE with its error as last error; the byte count is stored
// in either case.
BOOL GetOverlappedResult(HANDLE file, LPOVERLAPPED overlapped, LPDWORD bytesTransferred, BOOL wait);

// Completes the calling thread's pending operations on the file as aborted.
BOOL CancelIo(HANDLE file);

// I/O control codes.
inline constexpr DWORD FILE_DEVICE_UNKNOWN = 0x22;
inline constexpr DWORD METHOD_BUFFERED = 0;
inline constexpr DWORD FILE_ANY_ACCESS = 0;
constexpr DWORD CTL_CODE(DWORD deviceType, DWORD function, DWORD method, DWORD access) {
    return (deviceType << 16) | (access << 14) | (function << 2) | method;
}
