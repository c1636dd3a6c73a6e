#include "app/ExeDirectory.h"

#include <array>

#include "platform/Kernel.h"

std::string GetExeDirectory()
{
    // The platform's paths may be longer than MAX_PATH: a buffer that holds any path.
    std::array<char, 4096> path{};
    const DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0 || length >= path.size())
        return std::string();
    const std::string file(path.data(), length);
    const std::size_t separator = file.find_last_of("/\\");
    return separator == std::string::npos ? std::string() : file.substr(0, separator + 1);
}

std::string GetSettingsFilePath()
{
    return GetExeDirectory() + "Tallinor.ini";
}
