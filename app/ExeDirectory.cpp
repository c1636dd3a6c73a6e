#include "app/ExeDirectory.h"

#include <array>
#include <mutex>

#include "platform/Kernel.h"

namespace {

std::mutex g_overrideLock;
std::string g_override;
bool g_unknown = false;

}  // namespace

void SetExeDirectoryForTesting(const std::string& directory)
{
    std::lock_guard lock(g_overrideLock);
    g_override = directory;
    g_unknown = false;
}

void SetExeDirectoryUnknownForTesting()
{
    std::lock_guard lock(g_overrideLock);
    g_override.clear();
    g_unknown = true;
}

std::string GetExeDirectory()
{
    {
        std::lock_guard lock(g_overrideLock);
        if (g_unknown)
            return std::string();
        if (!g_override.empty())
            return g_override;
    }
    // The platform's paths may be longer than MAX_PATH: a buffer that holds any path.
    std::array<char, 4096> path{};
    const DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0 || length >= path.size())
        return std::string();
    return DirectoryOf(std::string(path.data(), length));
}

std::string DirectoryOf(const std::string& file)
{
    // Only '/' separates: a backslash is a character of a name here.
    const std::size_t separator = file.rfind('/');
    return separator == std::string::npos ? std::string() : file.substr(0, separator + 1);
}

std::string GetSettingsFilePath()
{
    // With no folder known there is no settings file: a bare name would be one in whatever
    // folder the program was started from.
    const std::string directory = GetExeDirectory();
    return directory.empty() ? std::string() : directory + "Tallinor.ini";
}
