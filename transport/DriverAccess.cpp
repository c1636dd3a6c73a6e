/*
 * Implements the driver layer declared beside it: finding an adapter's control file in the
 * registry, opening the control and service files, overlapped writes, reads and I/O control
 * requests, the one-shot device-notification thread, byte swaps and two text helpers. Every
 * transfer and control request goes through RunOverlapped, which gives the request its own event
 * and waits on it, so each function returns only after its request has finished or failed. The
 * control-file search walks USB\<device id>\<instance> below the enumeration key, stops at the
 * first instance whose name matches, and follows that instance's Driver value into the class key.
 * Nothing here keeps state between calls.
 */
#include "transport/DriverAccess.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "platform/Ascii.h"
#include "platform/Kernel.h"

namespace {

// Root of the walk: each subkey is a device id, and each of its subkeys is one instance of that
// device.
const char* const kUsbEnumKeyPath = "SYSTEM\\CurrentControlSet\\Enum\\USB";
// An instance's Driver value is appended to this path to reach the key that holds the control
// file's name.
const char* const kClassKeyPath = "SYSTEM\\CurrentControlSet\\Control\\Class";
const char* const kControlFileValueName = "HSDeviceControlFile";

// The longest subkey name the walk reads (and its zero).
constexpr DWORD kSubkeyNameSize = 255;

// The last error of a write that sent fewer bytes than it was given.
constexpr DWORD kErrorWriteFault = 29;

// The format attribute lets the compiler check each call's arguments against its format string.
void PrintLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
void PrintLine(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::vprintf(format, arguments);
    va_end(arguments);
    // Flushed at once, so the line is visible even when standard output is buffered.
    std::fflush(stdout);
}

// A device path, "\\.\<name>".
std::string DevicePath(const char* name) { return std::string("\\\\.\\") + name; }

// Reads a string value into `text`; the registry's result code.
LONG QueryStringValue(HKEY key, const char* valueName, std::vector<char>& text)
{
    // The buffer is refilled with zeros on every call, because the same vector is reused for
    // several values in a row.
    text.assign(REGISTRY_VALUE_BUFFER_SIZE, '\0');
    // One byte is held back, so a value the registry stores without a terminating zero can still
    // be terminated below.
    DWORD size = REGISTRY_VALUE_BUFFER_SIZE - 1;
    DWORD type = REG_NONE;
    const LONG result = RegQueryValueExA(key, valueName, nullptr, &type, reinterpret_cast<LPBYTE>(text.data()), &size);
    if (result == ERROR_SUCCESS)
        text[size < REGISTRY_VALUE_BUFFER_SIZE ? size : REGISTRY_VALUE_BUFFER_SIZE - 1] = '\0';
    return result;
}

bool EndsWith(const char* text, const char* suffix)
{
    const size_t textLength = std::strlen(text);
    const size_t suffixLength = std::strlen(suffix);
    // The length check comes first, so the pointer arithmetic never goes before `text`; "Card
    // Adapter" ends with "Adapter", while "Ada" does not.
    return textLength >= suffixLength && std::strcmp(text + textLength - suffixLength, suffix) == 0;
}

// Copies a zero-terminated name into a DEVICE_FILE_NAME_SIZE buffer; false (nothing
// copied) when it is longer than 255 characters.
bool CopyFileName(const char* name, char* nameBuffer)
{
    const size_t length = std::strlen(name);
    // A name of 255 characters plus its zero fills the 256-byte buffer exactly; one character more
    // is refused.
    if (length >= DEVICE_FILE_NAME_SIZE)
        return false;
    std::memcpy(nameBuffer, name, length + 1);
    return true;
}

// The little-endian 32-bit value at `bytes`.
DWORD LittleEndianDword(const BYTE* bytes)
{
    // Assembled byte by byte, so the result does not depend on the host's byte order: the bytes 01
    // 00 00 00 give 1.
    return static_cast<DWORD>(bytes[0]) | static_cast<DWORD>(bytes[1]) << 8 | static_cast<DWORD>(bytes[2]) << 16 |
           static_cast<DWORD>(bytes[3]) << 24;
}

// One overlapped transfer on `file` with its own manual-reset event, waited for until it
// has finished. `start` issues it with the OVERLAPPED it is given. The event is closed on
// every path; the last error of a failure is kept.
enum class Outcome { Done, NoEvent, Failed, WaitFailed };
template <class Start>
Outcome RunOverlapped(HANDLE file, DWORD& transferred, Start start)
{
    // Zeroed, so the offset fields are 0 and the request starts at the beginning of the file.
    OVERLAPPED overlapped{};
    overlapped.hEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (overlapped.hEvent == nullptr)
        return Outcome::NoEvent;
    Outcome outcome = Outcome::Done;
    // True means the request finished at once, and `start` has already filled `transferred`; only
    // ERROR_IO_PENDING means it is still running and must be waited for.
    if (!start(overlapped)) {
        if (GetLastError() != ERROR_IO_PENDING)
            outcome = Outcome::Failed;
        else if (!GetOverlappedResult(file, &overlapped, &transferred, TRUE))
            outcome = Outcome::WaitFailed;
    }
    // Saved before CloseHandle, which can overwrite the last error, so the caller sees the error
    // of the failing request.
    const DWORD error = GetLastError();
    CloseHandle(overlapped.hEvent);
    SetLastError(error);
    return outcome;
}

// An I/O control request that completes at once on the driver's side, sent with an
// OVERLAPPED and waited for, so that it works the same on the synchronous control file and
// on the overlapped service files (whose buffers must not be given up while a request pends).
bool ControlRequest(HANDLE file, DWORD code, void* input, DWORD inputSize, void* output, DWORD outputSize,
                    DWORD& returned)
{
    // Zeroed first, so a request that fails reports 0 bytes returned.
    returned = 0;
    return RunOverlapped(file, returned, [&](OVERLAPPED& overlapped) {
        return DeviceIoControl(file, code, input, inputSize, output, outputSize, &returned, &overlapped) != FALSE;
    }) == Outcome::Done;
}

// Prints the line of a failed transfer (a null format prints nothing); true when it was done.
bool Reported(Outcome outcome, const char* noEvent, const char* failed, const char* waitFailed)
{
    // Only a null format reaches PrintLine's guard. WriteServiceFile passes null for the
    // missing-event case, so that failure prints nothing.
    const char* format = outcome == Outcome::NoEvent ? noEvent
                         : outcome == Outcome::Failed ? failed
                         : outcome == Outcome::WaitFailed ? waitFailed
                                                           : nullptr;
    if (format != nullptr)
        PrintLine(format, GetLastError());
    return outcome == Outcome::Done;
}

}  // namespace

// ---- opening, writing, closing ------------------------------------------------------------

HANDLE OpenControlFile(const char* deviceName)
{
    // The name found by the registry search. The path built below is "\\.\" followed by that name.
    char controlFile[DEVICE_FILE_NAME_SIZE] = {};
    if (!GetControlFileName(deviceName, controlFile)) {
        PrintLine("Error: couldn't retrieve control file, error %u\n", GetLastError());
        return INVALID_HANDLE_VALUE;
    }
    const std::string path = DevicePath(controlFile);
    // Opened without FILE_FLAG_OVERLAPPED; ControlRequest still passes an OVERLAPPED, which also
    // works on this synchronous file.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        PrintLine("ERROR opening control file <%s>: INVALID_HANDLE_VALUE (error code %u)\n", path.c_str(),
                  GetLastError());
    return file;
}

HANDLE OpenServiceFile(const char* deviceName, uint8_t serviceType)
{
    // The control file is needed only to ask for the service file's name, and it is closed again
    // before the service file is opened.
    HANDLE controlFile = OpenControlFile(deviceName);
    if (controlFile == INVALID_HANDLE_VALUE)
        return INVALID_HANDLE_VALUE;
    char serviceFile[DEVICE_FILE_NAME_SIZE] = {};
    const bool named = GetServiceFile(controlFile, serviceFile, serviceType);
    // The error is saved before CloseDeviceHandle and put back afterwards, so a caller sees why
    // GetServiceFile failed, not the result of the close.
    const DWORD error = GetLastError();
    CloseDeviceHandle(controlFile);
    if (!named) {
        SetLastError(error);
        PrintLine("ERROR: cannot get service file.\n");
        return INVALID_HANDLE_VALUE;
    }
    const std::string path = DevicePath(serviceFile);
    // Opened for overlapped I/O, which every read, write and control request on it relies on
    // through RunOverlapped.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OVERLAPPED, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        PrintLine("ERROR opening service <%s>: INVALID_HANDLE_VALUE (error code 0x%x)\n", path.c_str(), GetLastError());
    return file;
}

bool GetServiceFile(HANDLE controlFile, char* nameBuffer, uint8_t serviceType)
{
    // The answer is collected in a local buffer first; the caller's buffer is written only after
    // the answer has been checked.
    char answer[DEVICE_FILE_NAME_SIZE] = {};
    DWORD returned = 0;
    BYTE input = serviceType;
    if (!ControlRequest(controlFile, IOCTL_GET_SERVICE_FILE, &input, sizeof input, answer, sizeof answer, returned)) {
        PrintLine("GetServiceFile failure (error code 0x%x)\n", GetLastError());
        return false;
    }
    // The name must end within what the driver returned.
    if (returned == 0 || returned > sizeof answer || std::memchr(answer, '\0', returned) == nullptr) {
        // An empty answer, one longer than the buffer, or one with no zero inside the returned
        // bytes is refused. Returned 5 with "abc" and its zero in the first 4 bytes passes.
        SetLastError(ERROR_INVALID_DATA);
        PrintLine("GetServiceFile failure (error code 0x%x)\n", GetLastError());
        return false;
    }
    // The check above guarantees a zero within the first 256 bytes, so strlen stays inside
    // `answer` and at most 256 bytes are copied.
    std::memcpy(nameBuffer, answer, std::strlen(answer) + 1);
    PrintLine("Got service file <%s>\n", nameBuffer);
    return true;
}

bool WriteServiceFile(HANDLE file, const void* data, DWORD size, DWORD* written)
{
    if (written != nullptr)
        *written = 0;
    // An empty or missing message is refused before any event is created or any request is issued.
    if (data == nullptr || size == 0) {
        PrintLine("Write error: cannot get message to send.\n");
        return false;
    }
    DWORD sent = 0;
    const Outcome outcome = RunOverlapped(file, sent, [&](OVERLAPPED& overlapped) {
        return WriteFile(file, data, size, &sent, &overlapped) != FALSE;
    });
    // The count is passed back even when the write fails, so the caller can see how much of a
    // partial write went out.
    if (written != nullptr)
        *written = sent;
    if (!Reported(outcome, nullptr, "write error, error %u\n", "Write error, error %u\n"))
        return false;
    if (sent != size) {
        // Sets the last error to kErrorWriteFault, so a write that finished but sent 3 of 10 bytes
        // still leaves an error code to read.
        SetLastError(kErrorWriteFault);
        PrintLine("Write error: %u of %u bytes written\n", sent, size);
        return false;
    }
    return true;
}

// A read that completes with 0 bytes counts as success; the byte count, not the result, tells the
// caller that nothing arrived.
bool ReadServiceFile(HANDLE file, void* buffer, DWORD size, DWORD* read)
{
    DWORD received = 0;
    if (read != nullptr)
        *read = 0;
    const Outcome outcome = RunOverlapped(file, received, [&](OVERLAPPED& overlapped) {
        return ReadFile(file, buffer, size, &received, &overlapped) != FALSE;
    });
    if (read != nullptr)
        *read = received;
    // All three failure kinds print their own line here, including a missing event.
    return Reported(outcome, "Read failure, event error %u\n", "Read failure, error %u\n",
                    "Read/GetOverlappedResult failure, error %u\n");
}

BOOL CloseDeviceHandle(HANDLE handle) { return CloseHandle(handle); }

BOOL CancelDeviceIo(HANDLE handle) { return CancelIo(handle); }

// ---- I/O control requests -----------------------------------------------------------------

bool GetServiceInfo(HANDLE file, uint8_t serviceType, char* nameBuffer, uint16_t words[4])
{
    // The 264-byte record is allocated on the heap with nothrow. If the allocation fails, the
    // function returns false without printing a line or setting an error.
    auto* info = new (std::nothrow) SERVICE_INFO{};
    if (info == nullptr)
        return false;
    DWORD returned = 0;
    BYTE input = serviceType;
    bool ok = ControlRequest(file, IOCTL_GET_SERVICE_INFO, &input, sizeof input, info, sizeof *info, returned);
    // A full-size answer is required before any field is read, so a short reply never exposes
    // uninitialised words.
    if (ok && returned < sizeof *info) {
        SetLastError(ERROR_INVALID_DATA);
        ok = false;
    }
    if (ok) {
        // Words go out only on success; on failure the caller's array keeps whatever it held
        // before.
        for (int i = 0; i < 4; ++i)
            words[i] = info->words[i];
        if (nameBuffer != nullptr) {
            // Forces a terminator at byte 255 whatever the driver sent, so strlen stays inside the
            // record and at most 256 bytes are copied.
            info->serviceName[sizeof info->serviceName - 1] = '\0';
            std::memcpy(nameBuffer, info->serviceName, std::strlen(info->serviceName) + 1);
        }
    }
    delete info;
    return ok;
}

bool QueryControlByte(HANDLE file, uint8_t* answer)
{
    DWORD returned = 0;
    BYTE byte = 0;
    if (!ControlRequest(file, IOCTL_QUERY_CONTROL_BYTE, nullptr, 0, &byte, sizeof byte, returned))
        return false;
    // Exactly one byte must come back; any other count is ERROR_INVALID_DATA, and `answer` is left
    // untouched.
    if (returned != sizeof byte) {
        SetLastError(ERROR_INVALID_DATA);
        return false;
    }
    *answer = byte;
    return true;
}

// The one input byte selects what is asked for. The reply must be exactly four bytes, which are
// decoded as little-endian.
bool QueryControlDword(HANDLE file, uint8_t input, uint32_t* answer)
{
    DWORD returned = 0;
    BYTE in = input;
    BYTE out[4] = {};
    if (!ControlRequest(file, IOCTL_QUERY_CONTROL_DWORD, &in, sizeof in, out, sizeof out, returned))
        return false;
    if (returned != sizeof out) {
        SetLastError(ERROR_INVALID_DATA);
        return false;
    }
    *answer = LittleEndianDword(out);
    return true;
}

HANDLE RegisterNotification(HANDLE file, NOTIFICATION_CALLBACK callback)
{
    if (callback == nullptr) {
        PrintLine("Error: Unable to register notification (no callback)\n");
        return INVALID_HANDLE_VALUE;
    }
    // Ownership of the context passes to the new thread on success; it is freed here only when the
    // thread cannot be made.
    auto* context = new (std::nothrow) NOTIFICATION_CONTEXT{file, callback};
    if (context == nullptr) {
        PrintLine("Error: NOTIFICATION_CONTEXT memory allocation failure.\n");
        return INVALID_HANDLE_VALUE;
    }
    // The thread's handle, not a registration handle, is what the caller receives, and it is the
    // caller's to wait on and close.
    HANDLE thread = CreateThread(nullptr, 0, RegisterNotificationThread, context, 0, nullptr);
    if (thread == nullptr) {
        PrintLine("Error: Unable to register notification, error %d\n", static_cast<int>(GetLastError()));
        delete context;
        return INVALID_HANDLE_VALUE;
    }
    return thread;
}

DWORD RegisterNotificationThread(LPVOID parameter)
{
    // Blocks until the driver completes the wait request, or until that request fails.
    auto* context = static_cast<NOTIFICATION_CONTEXT*>(parameter);
    BYTE mask[4] = {};
    DWORD returned = 0;
    const Outcome outcome = RunOverlapped(context->file, returned, [&](OVERLAPPED& overlapped) {
        return DeviceIoControl(context->file, IOCTL_WAIT_DEVICE_NOTIFICATION, nullptr, 0, mask, sizeof mask,
                               &returned, &overlapped) != FALSE;
    });
    DWORD result = 0;
    if (Reported(outcome, "RegisterDeviceNotification failure, evt error %u\n",
                 "RegisterNotification failure, error %u\n",
                 "RegisterNotification/GetOverlappedResult failure, error %u\n")) {
        // A mask is taken only from a full four-byte answer; a short one is printed and reported
        // as 0.
        if (returned == sizeof mask)
            result = LittleEndianDword(mask);
        else
            PrintLine("RegisterNotification failure, %u bytes of event mask\n", returned);
    }
    // Called exactly once on every path, with 0 after any failure, so the callback can always
    // treat 0 as "no event".
    context->callback(context->file, result);
    // Freed after the callback, so `context->file` stays readable for the whole call.
    delete context;
    return 0;
}

// ---- the control-file search ----------------------------------------------------------------

bool MatchDeviceAndReadControlFile(const char* deviceName, HKEY instanceKey, const char* valueName, char* nameBuffer)
{
    // A null or empty name is refused before any registry read, so it can never match.
    if (deviceName == nullptr || deviceName[0] == '\0')
        return false;
    std::vector<char> value;
    bool matched;
    // When FriendlyName exists it alone decides, by exact match. DeviceDesc, matched by suffix, is
    // tried only when there is no FriendlyName.
    if (QueryStringValue(instanceKey, "FriendlyName", value) == ERROR_SUCCESS)
        matched = std::strcmp(value.data(), deviceName) == 0;
    else if (QueryStringValue(instanceKey, "DeviceDesc", value) == ERROR_SUCCESS)
        matched = EndsWith(value.data(), deviceName);
    else
        matched = false;
    if (!matched)
        return false;

    // The same buffer is reused; its earlier name text is replaced by the Driver value.
    const LONG driverResult = QueryStringValue(instanceKey, "Driver", value);
    if (driverResult != ERROR_SUCCESS) {
        PrintLine("Error: cannot get device software key, retCode %u\n", static_cast<unsigned>(driverResult));
        return false;
    }
    // Class\<Driver value> is the instance's software key, which holds the control-file value.
    const std::string driverKeyPath = std::string(kClassKeyPath) + "\\" + value.data();
    HKEY driverKey = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, driverKeyPath.c_str(), 0, KEY_READ, &driverKey) != ERROR_SUCCESS)
        return false;
    const LONG controlResult = QueryStringValue(driverKey, valueName, value);
    // The key is closed before the result is checked, so it is released on both paths.
    RegCloseKey(driverKey);
    if (controlResult != ERROR_SUCCESS)
        return false;
    // Only the part after the last backslash is kept: "A\B\name" gives "name"; a value with no
    // backslash is used whole.
    const char* lastBackslash = std::strrchr(value.data(), '\\');
    return CopyFileName(lastBackslash != nullptr ? lastBackslash + 1 : value.data(), nameBuffer);
}

bool ReadInstanceControlFile(const char* deviceName, const char* instanceKeyPath, char* nameBuffer)
{
    HKEY instanceKey = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, instanceKeyPath, 0, KEY_READ, &instanceKey) != ERROR_SUCCESS)
        return false;
    const bool found = MatchDeviceAndReadControlFile(deviceName, instanceKey, kControlFileValueName, nameBuffer);
    RegCloseKey(instanceKey);
    return found;
}

bool SearchUsbInstanceKeys(const char* deviceName, HKEY deviceKey, const char* deviceKeyPath, char* nameBuffer)
{
    // The instance count is read once; the loop then enumerates the instances by index.
    DWORD instances = 0;
    if (RegQueryInfoKeyA(deviceKey, nullptr, nullptr, nullptr, &instances, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr, nullptr) != ERROR_SUCCESS)
        return false;
    for (DWORD i = 0; i < instances; ++i) {
        char instance[kSubkeyNameSize] = {};
        // RegEnumKeyExA measures the buffer in characters, with room for the terminator.
        DWORD length = sizeof instance;
        // An instance that cannot be read, for example one whose name is too long for the buffer,
        // is skipped rather than ending the search.
        if (RegEnumKeyExA(deviceKey, i, instance, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            continue;
        const std::string instancePath = std::string(deviceKeyPath) + "\\" + instance;
        // The first instance that matches wins, and its control-file name is left in `nameBuffer`.
        if (ReadInstanceControlFile(deviceName, instancePath.c_str(), nameBuffer))
            return true;
    }
    return false;
}

bool SearchUsbDeviceKey(const char* deviceName, const char* deviceId, char* nameBuffer)
{
    // The key of one device id, for example USB\<id>, whose subkeys are that device's instances.
    const std::string deviceKeyPath = std::string(kUsbEnumKeyPath) + "\\" + deviceId;
    HKEY deviceKey = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, deviceKeyPath.c_str(), 0, KEY_READ, &deviceKey) != ERROR_SUCCESS)
        return false;
    const bool found = SearchUsbInstanceKeys(deviceName, deviceKey, deviceKeyPath.c_str(), nameBuffer);
    RegCloseKey(deviceKey);
    return found;
}

bool GetControlFileName(const char* deviceName, char* nameBuffer)
{
    HKEY usbKey = nullptr;
    const LONG opened = RegOpenKeyExA(HKEY_LOCAL_MACHINE, kUsbEnumKeyPath, 0, KEY_READ, &usbKey);
    if (opened != ERROR_SUCCESS) {
        SetLastError(static_cast<DWORD>(opened));
        return false;
    }
    DWORD devices = 0;
    // The result is not checked; if the call fails, `devices` stays 0, the loop does not run, and
    // the search reports ERROR_FILE_NOT_FOUND.
    RegQueryInfoKeyA(usbKey, nullptr, nullptr, nullptr, &devices, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                     nullptr);
    bool found = false;
    // Stops at the first device id whose instances produce a match.
    for (DWORD i = 0; i < devices && !found; ++i) {
        char deviceId[kSubkeyNameSize] = {};
        DWORD length = sizeof deviceId;
        if (RegEnumKeyExA(usbKey, i, deviceId, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            continue;
        found = SearchUsbDeviceKey(deviceName, deviceId, nameBuffer);
    }
    RegCloseKey(usbKey);
    // The walk's own answer, not whatever a registry call left on the way.
    SetLastError(found ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND);
    return found;
}

// ---- byte order ---------------------------------------------------------------------------

uint16_t SwapWord(uint16_t value) { return static_cast<uint16_t>(value << 8 | value >> 8); }

uint32_t SwapDword(uint32_t value)
{
    // Reverses the four bytes: 0x11223344 becomes 0x44332211.
    return (value & 0xFF) << 24 | (value & 0xFF00) << 8 | (value >> 8 & 0xFF00) | value >> 24;
}

// Swaps the value in place and also returns the swapped value.
uint16_t SwapWordInPlace(uint16_t* value) { return *value = SwapWord(*value); }

uint32_t SwapDwordInPlace(uint32_t* value) { return *value = SwapDword(*value); }

// ---- text helpers -------------------------------------------------------------------------

void PrintDataBytes(const void* data, unsigned int maxShown, unsigned int total, const char* title)
{
    // A null pointer shows no bytes but still prints both frame lines with the total. With
    // maxShown 40 and total 100, 40 bytes are shown on lines of 16, 16 and 8.
    const unsigned int shown = data == nullptr ? 0 : (maxShown < total ? maxShown : total);
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::printf("\r\n\t   --- <%s> DATA %u/%u BYTES ---\r\n", title, shown, total);
    for (unsigned int start = 0; start < shown; start += 16) {
        // Only the last line can hold fewer than 16 bytes, as the 8 bytes in the example above.
        const unsigned int count = shown - start < 16 ? shown - start : 16;
        std::string line;
        char piece[16];
        // The offset is printed in decimal, padded to four digits: 0016 for the second line.
        std::snprintf(piece, sizeof piece, "  %04u:  ", start);
        line += piece;
        for (unsigned int i = 0; i < 16; ++i) {
            if (i < count) {
                std::snprintf(piece, sizeof piece, "%02X ", bytes[start + i]);
                line += piece;
            } else {
                line += "   ";  // filler, so that the characters line up
            }
            // An extra gap after the eighth byte splits the hex into two groups of eight.
            if (i == 7)
                line += "  ";
        }
        line += " |  ";
        for (unsigned int i = 0; i < count; ++i) {
            const unsigned char c = bytes[start + i];
            // Characters that are not printable are shown as '.'.
            line += platform::ascii::IsGraph(static_cast<char>(c)) ? static_cast<char>(c) : '.';
        }
        // A blank line follows every 64 bytes shown, which groups the lines four at a time.
        line += (start + count) % 64 == 0 ? "\r\n\r\n" : "\r\n";
        std::fputs(line.c_str(), stdout);
    }
    std::printf("\r\n\t   --- <%s> END OF DATA BYTES(%u/%uB) ---\n", title, shown, total);
    std::fflush(stdout);
}

const char* ParseBracketedBytes(const char* text, uint8_t* bytes, uint8_t maxCount, uint8_t& count)
{
    count = 0;
    // Only the first '[' counts; the matching ']' is the first one after it.
    const char* open = text == nullptr ? nullptr : std::strchr(text, '[');
    if (open == nullptr)
        return nullptr;
    const char* close = std::strchr(open + 1, ']');
    if (close == nullptr)
        return nullptr;
    constexpr size_t kMaxInside = 1023;
    const size_t insideLength = static_cast<size_t>(close - open - 1);
    // Only the first 1023 characters inside the brackets are parsed; the returned position still
    // follows the real ']'.
    const std::string inside(open + 1, insideLength < kMaxInside ? insideLength : kMaxInside);
    const char* cursor = inside.c_str();
    while (count < maxCount) {
        char* end = nullptr;
        // strtol skips leading whitespace, so any run of blanks may separate the numbers. The
        // first text that is not a number ends the list.
        const long value = std::strtol(cursor, &end, 10);
        if (end == cursor)
            break;
        // Each value is cut to its low byte: 300 becomes 44 and -1 becomes 255.
        bytes[count++] = static_cast<uint8_t>(value);
        cursor = end;
    }
    // Returned even when the brackets hold no number, so "[]x" gives count 0 and points at "x".
    return close + 1;
}
