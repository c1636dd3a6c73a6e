#include "app/VersionInfo.h"

VersionInfo::VersionInfo(const std::string& path) : m_path(path) {}

VersionInfo& VersionInfo::Instance()
{
    static VersionInfo info;
    return info;
}

std::string VersionInfo::GetStringValue(const std::string&) const { return std::string(); }
std::string VersionInfo::GetFixedVersion(const std::string&) const { return std::string(); }
bool VersionInfo::ReadVersionData(std::vector<char>&) const { return false; }
