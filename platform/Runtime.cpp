/*
 * Implements the debugger output path, the system message texts, local-heap blocks and bounded
 * formatting. OutputDebugStringA and OutputDebugStringW both end in EmitDebug, which reads the
 * process-wide hook under gDebugMutex and calls it after releasing the lock; with no hook, text
 * goes to the default sink. SetDebugOutputHook swaps the hook under the same mutex.
 * DebugOutputCapture installs a hook that appends to its own heap State and puts the previous hook
 * back when destroyed. FormatMessageA takes its texts from kMessages, and in allocate mode hands
 * out LocalAlloc blocks that the caller releases with LocalFree.
 */
#include "platform/Runtime.h"

#include "platform/Kernel.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

// Guards gDebugHook only. Because the hook is never called while this is held, a hook may call
// SetDebugOutputHook without deadlocking.
std::mutex gDebugMutex;
// An empty function means the default sink.
platform::DebugOutputHook gDebugHook;

// The text is a string literal with static lifetime, so pointers returned by FindMessage stay
// valid.
struct MessageText {
    DWORD code;
    const char* text;
};

// Windows' wording of the system messages the program can meet.
constexpr MessageText kMessages[] = {
    {ERROR_SUCCESS, "The operation completed successfully.\r\n"},
    {ERROR_INVALID_FUNCTION, "Incorrect function.\r\n"},
    {ERROR_FILE_NOT_FOUND, "The system cannot find the file specified.\r\n"},
    {ERROR_PATH_NOT_FOUND, "The system cannot find the path specified.\r\n"},
    {ERROR_ACCESS_DENIED, "Access is denied.\r\n"},
    {ERROR_INVALID_HANDLE, "The handle is invalid.\r\n"},
    {ERROR_NOT_ENOUGH_MEMORY, "Not enough storage is available to process this command.\r\n"},
    {ERROR_INVALID_DATA, "The data is invalid.\r\n"},
    {ERROR_OUTOFMEMORY, "Not enough storage is available to complete this operation.\r\n"},
    {ERROR_NOT_READY, "The device is not ready.\r\n"},
    {ERROR_GEN_FAILURE, "A device attached to the system is not functioning.\r\n"},
    {ERROR_SHARING_VIOLATION, "The process cannot access the file because it is being used by another process.\r\n"},
    {ERROR_NOT_SUPPORTED, "The request is not supported.\r\n"},
    {ERROR_INVALID_PARAMETER, "The parameter is incorrect.\r\n"},
    {ERROR_DISK_FULL, "There is not enough space on the disk.\r\n"},
    {ERROR_INSUFFICIENT_BUFFER, "The data area passed to a system call is too small.\r\n"},
    {ERROR_ALREADY_EXISTS, "Cannot create a file when that file already exists.\r\n"},
    {ERROR_FILE_TOO_LARGE, "The file size exceeds the limit allowed and cannot be saved.\r\n"},
    {ERROR_MORE_DATA, "More data is available.\r\n"},
    {ERROR_NO_MORE_ITEMS, "No more data is available.\r\n"},
    {ERROR_NOT_OWNER, "Attempt to release mutex not owned by caller.\r\n"},
    {ERROR_MR_MID_NOT_FOUND,
     "The system cannot find message text for message number 0x%1 in the message file for %2.\r\n"},
    {ERROR_OPERATION_ABORTED, "The I/O operation has been aborted because of either a thread exit or an application request.\r\n"},
    {ERROR_IO_INCOMPLETE, "Overlapped I/O event is not in a signaled state.\r\n"},
    {ERROR_IO_PENDING, "Overlapped I/O operation is in progress.\r\n"},
    {ERROR_KEY_DELETED, "Illegal operation attempted on a registry key that has been marked for deletion.\r\n"},
    {ERROR_DEVICE_NOT_CONNECTED, "The device is not connected.\r\n"},
    {ERROR_NOT_FOUND, "Element not found.\r\n"},
    {ERROR_INVALID_USER_BUFFER, "The supplied user buffer is not valid for the requested operation.\r\n"},
    {ERROR_NO_SUCH_DEVINST, "The device instance does not exist in the hardware tree.\r\n"},
};

// Linear scan that returns the first match, or nullptr for an unknown code. NO_ERROR equals
// ERROR_SUCCESS, so both find the same entry.
const char* FindMessage(DWORD code) {
    for (const auto& m : kMessages)
        if (m.code == code) return m.text;
    return nullptr;
}

void DefaultDebugSink(const std::string& text) {
    // The environment is read once, on the first call, so setting the variable later has no
    // effect.
    static const bool toStderr = std::getenv("TALLINOR_DEBUG_OUTPUT") != nullptr;
    if (toStderr) std::fputs(text.c_str(), stderr);
}

// The hook is copied under the lock and called outside it, so a slow hook does not block other
// threads that are setting the hook.
void EmitDebug(const std::string& text) {
    platform::DebugOutputHook hook;
    {
        std::lock_guard lock(gDebugMutex);
        hook = gDebugHook;
    }
    if (hook)
        hook(text);
    else
        DefaultDebugSink(text);
}

}  // namespace

void OutputDebugStringA(LPCSTR text) {
    if (text == nullptr) return;
    EmitDebug(text);
}

// Each wchar_t is taken as a whole code point and surrogate pairs are not joined, so lone
// surrogates and values above 0x10FFFF come out as U+FFFD.
void OutputDebugStringW(LPCWSTR text) {
    if (text == nullptr) return;
    std::string out;
    for (const wchar_t* p = text; *p; ++p) {
        auto c = static_cast<std::uint32_t>(*p);
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            // Four bytes: U+1F600 gives F0 9F 98 80.
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    EmitDebug(out);
}

// Only FORMAT_MESSAGE_FROM_SYSTEM is served. Source, language and arguments are ignored, so
// inserts such as %1 stay in the text as written.
DWORD FormatMessageA(DWORD flags, LPCVOID source, DWORD messageId, DWORD languageId, LPSTR buffer, DWORD size,
                     va_list* arguments) {
    (void)source;
    (void)languageId;
    (void)arguments;
    // The null check also covers allocate mode, where buffer is the LPSTR* that receives the
    // block.
    if ((flags & FORMAT_MESSAGE_FROM_SYSTEM) == 0 || buffer == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const char* text = FindMessage(messageId);
    if (text == nullptr) {
        SetLastError(ERROR_MR_MID_NOT_FOUND);
        return 0;
    }
    // Length excludes the zero. For example, "Incorrect function.\r\n" is 21 characters, so it
    // needs a size of at least 22 and returns 21.
    const std::size_t length = std::strlen(text);
    // Here size is ignored. If the allocation fails, LocalAlloc has already set
    // ERROR_NOT_ENOUGH_MEMORY.
    if (flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) {
        auto* block = static_cast<char*>(LocalAlloc(LMEM_FIXED, length + 1));
        if (block == nullptr) return 0;
        std::memcpy(block, text, length + 1);
        *reinterpret_cast<LPSTR*>(buffer) = block;
        return static_cast<DWORD>(length);
    }
    // Size counts the zero. When the text does not fit, the buffer is left untouched.
    if (size < length + 1) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(buffer, text, length + 1);
    return static_cast<DWORD>(length);
}

HLOCAL LocalAlloc(UINT flags, SIZE_T bytes) {
    // A request for zero bytes allocates one, so success never yields nullptr, which would be read
    // as failure. LMEM_ZEROINIT (also LPTR) selects calloc, and other flag bits are ignored.
    void* block = (flags & LMEM_ZEROINIT) ? std::calloc(bytes ? bytes : 1, 1) : std::malloc(bytes ? bytes : 1);
    if (block == nullptr) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return block;
}

// std::free accepts nullptr. The result is always nullptr, which means success.
HLOCAL LocalFree(HLOCAL block) {
    std::free(block);
    return nullptr;
}

// Returns -1 only when there is no usable buffer. vsnprintf reports the full length it wanted, and
// that is clamped. For example, size 5 and output "abcdefg" give wanted 7, the buffer "abcd" and a
// result of 4. An encoding error leaves the buffer empty and returns 0.
int wvnsprintfA(LPSTR buffer, int size, LPCSTR format, va_list arguments) {
    if (buffer == nullptr || size <= 0) return -1;
    if (format == nullptr) {
        buffer[0] = '\0';
        return 0;
    }
    const int wanted = std::vsnprintf(buffer, static_cast<std::size_t>(size), format, arguments);
    if (wanted < 0) {
        buffer[0] = '\0';
        return 0;
    }
    return wanted < size ? wanted : size - 1;
}

int wnsprintfA(LPSTR buffer, int size, LPCSTR format, ...) {
    va_list arguments;
    va_start(arguments, format);
    // The va_list is consumed once here, then closed by va_end.
    const int n = wvnsprintfA(buffer, size, format, arguments);
    va_end(arguments);
    return n;
}

namespace platform {

// The old hook is moved out under the lock that EmitDebug uses, so each emit sees either the old
// hook or the new one.
DebugOutputHook SetDebugOutputHook(DebugOutputHook hook) {
    std::lock_guard lock(gDebugMutex);
    DebugOutputHook previous = std::move(gDebugHook);
    gDebugHook = std::move(hook);
    return previous;
}

// The mutex is mutable so that the const Text() can lock it. Hooks may append from any thread.
struct DebugOutputCapture::State {
    mutable std::mutex mutex;
    std::string text;
};

// The lambda captures the raw State pointer rather than this, and the State exists before the hook
// is installed.
DebugOutputCapture::DebugOutputCapture() : state_(new State) {
    State* state = state_;
    previous_ = SetDebugOutputHook([state](const std::string& text) {
        std::lock_guard lock(state->mutex);
        state->text += text;
    });
}

// The previous hook is restored before the State is deleted. Nested captures must be destroyed in
// reverse order of construction; otherwise a later destructor reinstalls a hook whose State is
// already gone.
DebugOutputCapture::~DebugOutputCapture() {
    SetDebugOutputHook(std::move(previous_));
    delete state_;
}

// Returns a copy, so the caller reads it without holding the lock.
std::string DebugOutputCapture::Text() const {
    std::lock_guard lock(state_->mutex);
    return state_->text;
}

void DebugOutputCapture::Clear() {
    std::lock_guard lock(state_->mutex);
    state_->text.clear();
}

}  // namespace platform
