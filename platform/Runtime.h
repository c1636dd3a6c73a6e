// C-runtime-shaped helpers: debugger output, system message texts, local-heap blocks and
// bounded formatting.
#pragma once

#include "platform/Types.h"

#include <cstdarg>
#include <functional>
#include <string>

// Sends the text to the debugger output sink (see platform::SetDebugOutputHook). Without
// a hook the text goes to standard error when TALLINOR_DEBUG_OUTPUT is set in the
// environment, and nowhere otherwise.
void OutputDebugStringA(LPCSTR text);
// The wide text is passed on as UTF-8.
void OutputDebugStringW(LPCWSTR text);

inline constexpr DWORD FORMAT_MESSAGE_ALLOCATE_BUFFER = 0x100;
inline constexpr DWORD FORMAT_MESSAGE_IGNORE_INSERTS = 0x200;
inline constexpr DWORD FORMAT_MESSAGE_FROM_STRING = 0x400;
inline constexpr DWORD FORMAT_MESSAGE_FROM_HMODULE = 0x800;
inline constexpr DWORD FORMAT_MESSAGE_FROM_SYSTEM = 0x1000;
inline constexpr DWORD LANG_NEUTRAL = 0x00;
inline constexpr DWORD SUBLANG_DEFAULT = 0x01;
constexpr DWORD MAKELANGID(DWORD primary, DWORD sub) { return (sub << 10) | primary; }

// FORMAT_MESSAGE_FROM_SYSTEM texts ("...\r\n", as Windows words them) for the error codes
// the program meets. With FORMAT_MESSAGE_ALLOCATE_BUFFER, `buffer` is really an LPSTR*
// that receives a LocalAlloc block the caller frees with LocalFree; otherwise the text is
// copied into `buffer` of `size` characters (ERROR_INSUFFICIENT_BUFFER when it does not
// fit). Returns the characters stored without the zero; 0 on failure, with
// ERROR_MR_MID_NOT_FOUND for a code it has no text for.
DWORD FormatMessageA(DWORD flags, LPCVOID source, DWORD messageId, DWORD languageId, LPSTR buffer, DWORD size,
                     va_list* arguments);

inline constexpr UINT LMEM_FIXED = 0x0;
inline constexpr UINT LMEM_ZEROINIT = 0x40;
inline constexpr UINT LPTR = 0x40;
// nullptr with ERROR_NOT_ENOUGH_MEMORY on failure.
HLOCAL LocalAlloc(UINT flags, SIZE_T bytes);
// Returns nullptr on success.
HLOCAL LocalFree(HLOCAL block);

// Bounded printf-style formatting into `buffer` of `size` characters: the text is cut
// to size - 1 characters and always zero-terminated (size > 0). Returns the characters
// stored. There is deliberately no unbounded wvsprintfA.
int wvnsprintfA(LPSTR buffer, int size, LPCSTR format, va_list arguments);
int wnsprintfA(LPSTR buffer, int size, LPCSTR format, ...) __attribute__((format(printf, 3, 4)));

namespace platform {

// Receives every OutputDebugString text while set; an empty function restores the
// default sink. Returns the hook it replaced. Process-wide; the hook may be called from
// any thread.
using DebugOutputHook = std::function<void(const std::string& text)>;
DebugOutputHook SetDebugOutputHook(DebugOutputHook hook);

// Collects the debugger output for its lifetime (tests). Thread-safe.
class DebugOutputCapture {
public:
    DebugOutputCapture();
    ~DebugOutputCapture();
    DebugOutputCapture(const DebugOutputCapture&) = delete;
    DebugOutputCapture& operator=(const DebugOutputCapture&) = delete;
    // Everything written so far, in order.
    std::string Text() const;
    void Clear();

private:
    struct State;
    State* state_;
    DebugOutputHook previous_;
};

}  // namespace platform
