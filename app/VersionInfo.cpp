/*
 * Reads a file's version block (the running executable when no path is given) through the
 * platform's version API, afresh on every query, and turns it into text. GetStringValue looks one
 * key up in a fixed string table, while GetFixedVersion reads the fixed part and formats three of
 * its four numbers.
 */
#include "app/VersionInfo.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "platform/Kernel.h"
#include "platform/ui/Version.h"

namespace {

std::string ExecutablePath()
{
    // The platform's paths may be longer than MAX_PATH: a buffer that holds any path.
    std::array<char, 4096> path{};
    const DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    // Zero means failure, and a length equal to the buffer means the path was cut short; both give
    // an empty path, which makes every later read fail.
    return length > 0 && length < path.size() ? std::string(path.data(), length) : std::string();
}

}  // namespace

VersionInfo::VersionInfo(const std::string& path) : m_path(path.empty() ? ExecutablePath() : path) {}

VersionInfo& VersionInfo::Instance()
{
    static VersionInfo info;
    return info;
}

bool VersionInfo::ReadVersionData(std::vector<char>& data) const
{
    if (m_path.empty())
        return false;
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeA(m_path.c_str(), &handle);
    if (size == 0)
        return false;
    // VerQueryValueA hands back pointers into this buffer, so it must outlive their use.
    data.assign(size, '\0');
    return GetFileVersionInfoA(m_path.c_str(), handle, size, data.data()) != FALSE;
}

std::string VersionInfo::GetStringValue(const std::string& key) const
{
    std::vector<char> data;
    if (!ReadVersionData(data))
        return "Failed to get version info";
    const std::string subBlock = "\\StringFileInfo\\040904B0\\" + key;
    LPVOID value = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(data.data(), subBlock.c_str(), &value, &length) || value == nullptr)
        return "Could not find " + key;
    // The value ends at its terminator, and never past the block.
    const char* text = static_cast<const char*>(value);
    // The bytes left from the value to the block's end, so strnlen stops there even without a
    // terminator.
    const std::size_t room = data.size() - static_cast<std::size_t>(text - data.data());
    return std::string(text, strnlen(text, room));
}

std::string VersionInfo::GetFixedVersion(const std::string& key) const
{
    std::vector<char> data;
    if (!ReadVersionData(data))
        return "GetVersionInfo Failed";
    LPVOID value = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(data.data(), "\\", &value, &length) || value == nullptr ||
        length < sizeof(VS_FIXEDFILEINFO))
        return "Failed to find fixed version info";
    VS_FIXEDFILEINFO fixed;
    // Copying rather than casting assumes no alignment of the returned pointer.
    std::memcpy(&fixed, value, sizeof fixed);
    const bool product = key == "ProductVersion";
    const DWORD most = product ? fixed.dwProductVersionMS : fixed.dwFileVersionMS;
    const DWORD least = product ? fixed.dwProductVersionLS : fixed.dwFileVersionLS;
    char text[32];
    // The fourth number is dropped: MS 0x00010006 and LS 0x00040006 give 1.6.04.
    std::snprintf(text, sizeof text, "%u.%u.%02u", static_cast<unsigned>(most >> 16),
                  static_cast<unsigned>(most & 0xFFFF), static_cast<unsigned>(least >> 16));
    return text;
}
