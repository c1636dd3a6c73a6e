#pragma once

#include <cstdint>

#include "platform/DeviceFile.h"
#include "platform/Registry.h"
#include "platform/Types.h"

// Access to the module's USB driver: its control file, its per-service files and its I/O
// control requests. Plain functions without state of their own; they may run on several
// threads at once. A failure is reported by the result and one line on the standard output
// (no status notice), and the last error code the failing call left is still the thread's
// last error code when the function returns.
//
// Files are opened by name under the device namespace, "\\.\<name>". The control file's
// name is found in the registry: below HKLM "SYSTEM\CurrentControlSet\Enum\USB", the device
// instance whose name matches the network adapter's name names its driver key, and that
// key's value "HSDeviceControlFile" names the control file. The control file names the
// service file of each QMI service.

// The driver's I/O control codes (device type 0x22, buffered, any access).
inline constexpr DWORD IOCTL_GET_SERVICE_FILE = CTL_CODE(FILE_DEVICE_UNKNOWN, 0xD0C, METHOD_BUFFERED, FILE_ANY_ACCESS);
inline constexpr DWORD IOCTL_GET_SERVICE_INFO = CTL_CODE(FILE_DEVICE_UNKNOWN, 0x817, METHOD_BUFFERED, FILE_ANY_ACCESS);
inline constexpr DWORD IOCTL_QUERY_CONTROL_BYTE = CTL_CODE(FILE_DEVICE_UNKNOWN, 0xD0F, METHOD_BUFFERED, FILE_ANY_ACCESS);
inline constexpr DWORD IOCTL_QUERY_CONTROL_DWORD = CTL_CODE(FILE_DEVICE_UNKNOWN, 0xD10, METHOD_BUFFERED, FILE_ANY_ACCESS);
inline constexpr DWORD IOCTL_WAIT_DEVICE_NOTIFICATION =
    CTL_CODE(FILE_DEVICE_UNKNOWN, 0x801, METHOD_BUFFERED, FILE_ANY_ACCESS);

// Bit of the device-notification mask: the device was detached.
inline constexpr DWORD DEVICE_NOTIFICATION_DETACHED = 0x1;

// Control-file and service-file names: at most 255 characters and a terminating zero.
inline constexpr DWORD DEVICE_FILE_NAME_SIZE = 256;
// The registry values read while searching for the control file (16383 characters and a zero).
inline constexpr DWORD REGISTRY_VALUE_BUFFER_SIZE = 16384;

// The answer of IOCTL_GET_SERVICE_INFO: 264 bytes, little-endian, no gaps.
#pragma pack(push, 1)
struct SERVICE_INFO {
    uint16_t words[4];  // major version, minor version, two words nobody interprets
    char serviceName[256];
};
#pragma pack(pop)
static_assert(sizeof(SERVICE_INFO) == 264, "SERVICE_INFO is the driver's 264-byte record");

// Called once with the file the notification was requested on and the event mask
// (0 after any failure).
using NOTIFICATION_CALLBACK = void (*)(HANDLE file, DWORD mask);

// What RegisterNotification hands its thread; the thread frees it.
struct NOTIFICATION_CONTEXT {
    HANDLE file;
    NOTIFICATION_CALLBACK callback;
};

// ---- used by the service channels, the message manager and the device monitor ----------

// Opens the overlapped service file of `serviceType` on the named network adapter; the
// invalid handle value on failure.
HANDLE OpenServiceFile(const char* deviceName, uint8_t serviceType);
// Writes `size` bytes and waits until the write has finished; `written` receives the bytes
// written. True only when all of them went out.
bool WriteServiceFile(HANDLE file, const void* data, DWORD size, DWORD* written);
BOOL CloseDeviceHandle(HANDLE handle);
// The synchronous control file of the named adapter; the invalid handle value on failure.
HANDLE OpenControlFile(const char* deviceName);
// Asks the control file for the service file's name (into a buffer of
// DEVICE_FILE_NAME_SIZE bytes). A name the driver does not zero-terminate within the bytes
// it returned is refused.
bool GetServiceFile(HANDLE controlFile, char* nameBuffer, uint8_t serviceType);
// The four words of SERVICE_INFO into `words` and, when `nameBuffer` is given (256 bytes),
// the service name. An answer shorter than SERVICE_INFO is refused.
bool GetServiceInfo(HANDLE file, uint8_t serviceType, char* nameBuffer, uint16_t words[4]);

// The registry search for the adapter's control file; its name into `nameBuffer`
// (DEVICE_FILE_NAME_SIZE bytes). An empty device name matches nothing. On false the last
// error code is one the search set: the failing registry call's, or ERROR_FILE_NOT_FOUND
// when no instance matched.
bool GetControlFileName(const char* deviceName, char* nameBuffer);
// The steps of the search, one level of the USB enumeration tree each.
bool SearchUsbDeviceKey(const char* deviceName, const char* deviceId, char* nameBuffer);
bool SearchUsbInstanceKeys(const char* deviceName, HKEY deviceKey, const char* deviceKeyPath, char* nameBuffer);
bool ReadInstanceControlFile(const char* deviceName, const char* instanceKeyPath, char* nameBuffer);
bool MatchDeviceAndReadControlFile(const char* deviceName, HKEY instanceKey, const char* valueName,
                                   char* nameBuffer);

// ---- the rest of the layer ---------------------------------------------------------------

// Cancels the calling thread's pending I/O on the handle.
BOOL CancelDeviceIo(HANDLE handle);
// Overlapped read of up to `size` bytes, waiting for it to finish.
bool ReadServiceFile(HANDLE file, void* buffer, DWORD size, DWORD* read);
bool QueryControlByte(HANDLE file, uint8_t* answer);
bool QueryControlDword(HANDLE file, uint8_t input, uint32_t* answer);
// Starts a thread that waits once for a device notification on `file` and calls `callback`
// with it. Returns the thread's handle (the caller waits for and closes it), or
// INVALID_HANDLE_VALUE.
HANDLE RegisterNotification(HANDLE file, NOTIFICATION_CALLBACK callback);
DWORD RegisterNotificationThread(LPVOID context);

uint16_t SwapWordInPlace(uint16_t* value);
uint32_t SwapDwordInPlace(uint32_t* value);
uint16_t SwapWord(uint16_t value);
uint32_t SwapDword(uint32_t value);

// A hex dump of the first min(maxShown, total) bytes to the standard output, 16 a line with
// the characters beside them.
void PrintDataBytes(const void* data, unsigned int maxShown, unsigned int total, const char* title);
// Reads the decimal numbers between the first "[" and the next "]" of `text` (single
// blanks between them) into `bytes`, each cut to its low byte, at most `maxCount` of them;
// `count` receives how many. Returns the position after the "]", or null when there is no
// bracket pair (count 0).
const char* ParseBracketedBytes(const char* text, uint8_t* bytes, uint8_t maxCount, uint8_t& count);
