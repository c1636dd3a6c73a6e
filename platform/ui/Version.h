// The executable's version block and the Windows-shaped calls that read it. The block is
// generated at build time (res/VersionBlock.cpp.in): the fixed file and product versions
// and one string table, language 0409 with code page 04B0.
//
//     DWORD handle = 0;
//     DWORD size = GetFileVersionInfoSizeA(path, &handle);       // path of this executable
//     std::vector<char> data(size);
//     GetFileVersionInfoA(path, handle, size, data.data());
//     VS_FIXEDFILEINFO* fixed; UINT length;
//     VerQueryValueA(data.data(), "\\", reinterpret_cast<LPVOID*>(&fixed), &length);
//     char* name;
//     VerQueryValueA(data.data(), "\\StringFileInfo\\040904B0\\ProductName", reinterpret_cast<LPVOID*>(&name), &length);
#pragma once

#include "platform/Types.h"
#include "platform/ui/Resources.h"

#include <string>
#include <utility>
#include <vector>

struct VS_FIXEDFILEINFO {
    DWORD dwSignature;  // VS_FFI_SIGNATURE
    DWORD dwStrucVersion;
    DWORD dwFileVersionMS;  // major << 16 | minor
    DWORD dwFileVersionLS;  // build << 16 | revision
    DWORD dwProductVersionMS;
    DWORD dwProductVersionLS;
    DWORD dwFileFlagsMask;
    DWORD dwFileFlags;
    DWORD dwFileOS;
    DWORD dwFileType;
    DWORD dwFileSubtype;
    DWORD dwFileDateMS;
    DWORD dwFileDateLS;
};
inline constexpr DWORD VS_FFI_SIGNATURE = 0xFEEF04BDu;
inline constexpr DWORD VS_FFI_STRUCVERSION = 0x00010000u;
inline constexpr DWORD VS_FFI_FILEFLAGSMASK = 0x3Fu;
inline constexpr DWORD VFT_APP = 1;

using PUINT = UINT*;

// The size of the version block of `file`, which must name this executable; 0 when it has
// none (ERROR_RESOURCE_TYPE_NOT_FOUND), for another file (the same) or a missing one
// (ERROR_FILE_NOT_FOUND). `handle` (optional) is set to 0.
DWORD GetFileVersionInfoSizeA(LPCSTR file, LPDWORD handle);
// Copies the block into `data` of `length` bytes, which must be at least the size above
// (ERROR_INSUFFICIENT_BUFFER otherwise). FALSE on failure.
BOOL GetFileVersionInfoA(LPCSTR file, DWORD handle, DWORD length, LPVOID data);
// Looks a value up in a block copied by GetFileVersionInfoA: "\" gives the
// VS_FIXEDFILEINFO (length = its size), "\StringFileInfo\040904B0\<key>" a zero-terminated
// text (length = its characters with the zero). Names compare without regard to case.
// `*buffer` points into `block`. FALSE, with `*buffer` null and `*length` 0, when the block
// has no such value.
BOOL VerQueryValueA(LPCVOID block, LPCSTR subBlock, LPVOID* buffer, PUINT length);

namespace ui {

struct VersionBlock {
    VS_FIXEDFILEINFO fixed;
    std::vector<std::pair<std::string, std::string>> strings;  // key, value: table 040904B0
};

// The block built into this executable.
const VersionBlock& ExecutableVersionBlock();

// For tests: while it lives, the executable's block reads as `block`; null makes the
// executable one without a version block. Not for use while other threads call the above.
class ScopedVersionBlock {
public:
    explicit ScopedVersionBlock(const VersionBlock* block);
    ~ScopedVersionBlock();
    ScopedVersionBlock(const ScopedVersionBlock&) = delete;
    ScopedVersionBlock& operator=(const ScopedVersionBlock&) = delete;

private:
    const VersionBlock* m_previous;
    bool m_previousSet;
};

}  // namespace ui
