// The version calls over the block generated at build time.
//
// GetFileVersionInfoA lays the block out in the caller's buffer as
//     "TVB1", total size (DWORD), VS_FIXEDFILEINFO, count (DWORD), count x "key\0value\0"
// so that VerQueryValueA can hand out pointers into that buffer, as on Windows.
#include "platform/ui/Version.h"

#include "platform/Ascii.h"
#include "platform/Kernel.h"

#include <cstring>
#include <filesystem>
#include <system_error>

namespace ui {
namespace {

// g_overridden tells "no override" apart from an override to null, which makes the executable read
// as having no version block.
const VersionBlock* g_override = nullptr;
bool g_overridden = false;

constexpr char MAGIC[4] = {'T', 'V', 'B', '1'};
constexpr std::size_t FIXED_OFFSET = 8;
// These are the offsets of the layout above: magic at 0, total size at 4, fixed info at 8, then
// the count and the strings.
constexpr std::size_t COUNT_OFFSET = FIXED_OFFSET + sizeof(VS_FIXEDFILEINFO);
constexpr std::size_t STRINGS_OFFSET = COUNT_OFFSET + sizeof(DWORD);
constexpr const char STRING_TABLE[] = "\\StringFileInfo\\040904B0\\";

const VersionBlock* CurrentBlock() { return g_overridden ? g_override : &ExecutableVersionBlock(); }

// Each pair takes both strings plus one terminator each. For example, one pair
// "ProductName"/"Tool" needs STRINGS_OFFSET + 12 + 5 bytes.
std::size_t SizeOf(const VersionBlock& block) {
    std::size_t size = STRINGS_OFFSET;
    for (const auto& [key, value] : block.strings) size += key.size() + 1 + value.size() + 1;
    return size;
}

// The block of `file`, or null with the last error set.
const VersionBlock* BlockOf(LPCSTR file) {
    if (!file || !*file) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::error_code error;
    // A missing file reports ERROR_FILE_NOT_FOUND before any block is consulted. A filesystem
    // error counts as missing.
    if (!std::filesystem::exists(file, error)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    const VersionBlock* block = CurrentBlock();
    // Only this executable has a block. Another existing file, or a null override, gives
    // ERROR_RESOURCE_TYPE_NOT_FOUND.
    if (!block || !std::filesystem::equivalent(file, "/proc/self/exe", error)) {
        SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
        return nullptr;
    }
    return block;
}

DWORD ReadDword(const char* at) {
    // memcpy reads the DWORD at any alignment, since the caller's buffer need not be aligned.
    DWORD value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

}  // namespace

// Both the previous pointer and the flag are saved, so nested scopes restore each other when they
// end in reverse order.
ScopedVersionBlock::ScopedVersionBlock(const VersionBlock* block) : m_previous(g_override), m_previousSet(g_overridden) {
    g_override = block;
    g_overridden = true;
}

ScopedVersionBlock::~ScopedVersionBlock() {
    g_override = m_previous;
    g_overridden = m_previousSet;
}

}  // namespace ui

DWORD GetFileVersionInfoSizeA(LPCSTR file, LPDWORD handle) {
    if (handle) *handle = 0;
    const ui::VersionBlock* block = ui::BlockOf(file);
    return block ? static_cast<DWORD>(ui::SizeOf(*block)) : 0;
}

BOOL GetFileVersionInfoA(LPCSTR file, DWORD, DWORD length, LPVOID data) {
    const ui::VersionBlock* block = ui::BlockOf(file);
    if (!block) return FALSE;
    // The file is checked before the buffer, so a bad path reports its own error even when the
    // buffer is null.
    if (!data) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::size_t size = ui::SizeOf(*block);
    if (length < size) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    char* out = static_cast<char*>(data);
    const DWORD total = static_cast<DWORD>(size);
    const DWORD count = static_cast<DWORD>(block->strings.size());
    // The fields go in at the fixed offsets, and the strings follow in the block's order with
    // their terminators. The write ends exactly at `size` bytes.
    std::memcpy(out, ui::MAGIC, sizeof ui::MAGIC);
    std::memcpy(out + 4, &total, sizeof total);
    std::memcpy(out + ui::FIXED_OFFSET, &block->fixed, sizeof block->fixed);
    std::memcpy(out + ui::COUNT_OFFSET, &count, sizeof count);
    char* at = out + ui::STRINGS_OFFSET;
    for (const auto& [key, value] : block->strings) {
        std::memcpy(at, key.c_str(), key.size() + 1);
        at += key.size() + 1;
        std::memcpy(at, value.c_str(), value.size() + 1);
        at += value.size() + 1;
    }
    return TRUE;
}

BOOL VerQueryValueA(LPCVOID block, LPCSTR subBlock, LPVOID* buffer, PUINT length) {
    if (buffer) *buffer = nullptr;
    if (length) *length = 0;
    if (!block || !subBlock || !buffer || !length) return FALSE;
    const char* data = static_cast<const char*>(block);
    if (std::memcmp(data, ui::MAGIC, sizeof ui::MAGIC) != 0) return FALSE;
    const DWORD total = ui::ReadDword(data + 4);
    // A total below the header size cannot hold a valid block.
    if (total < ui::STRINGS_OFFSET) return FALSE;

    // An empty name and a single backslash both select the fixed info.
    if (subBlock[0] == '\0' || std::strcmp(subBlock, "\\") == 0) {
        *buffer = const_cast<char*>(data + ui::FIXED_OFFSET);
        *length = sizeof(VS_FIXEDFILEINFO);
        return TRUE;
    }
    // Only the one string table is known. Its prefix matches without regard to case, and whatever
    // follows it is the key.
    if (!platform::ascii::StartsWithNoCase(subBlock, ui::STRING_TABLE)) return FALSE;
    const char* key = subBlock + sizeof ui::STRING_TABLE - 1;

    // Walk the pairs, never past the block's recorded end.
    const char* at = data + ui::STRINGS_OFFSET;
    const char* end = data + total;
    // The count comes from the buffer. Each memchr search is bounded by the recorded total, so a
    // key or value without a terminator ends the walk with FALSE.
    for (DWORD i = ui::ReadDword(data + ui::COUNT_OFFSET); i > 0; --i) {
        const char* keyEnd = static_cast<const char*>(std::memchr(at, '\0', end - at));
        if (!keyEnd) return FALSE;
        const char* value = keyEnd + 1;
        const char* valueEnd = static_cast<const char*>(std::memchr(value, '\0', end - value));
        if (!valueEnd) return FALSE;
        // The length includes the terminator: the value "Tool" gives 5.
        if (platform::ascii::EqualNoCase(at, key)) {
            *buffer = const_cast<char*>(value);
            *length = static_cast<UINT>(valueEnd - value + 1);
            return TRUE;
        }
        at = valueEnd + 1;
    }
    return FALSE;
}
