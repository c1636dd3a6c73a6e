// Reads text and number values from the executable's version block, for the about box.
// Every failure becomes a text in the value's place, never an error.
#pragma once

#include <string>
#include <vector>

class VersionInfo {
public:
    // `path` names the file whose block is read; empty: the running executable.
    explicit VersionInfo(const std::string& path = std::string());

    // The one instance, built on first use.
    static VersionInfo& Instance();

    // A value of the string table 040904B0, or "Failed to get version info" when the
    // block cannot be read, or "Could not find " and the key.
    std::string GetStringValue(const std::string& key) const;
    // The product version ("ProductVersion") or else the file version of the fixed part,
    // as major.minor.build with the build at least two digits (1.6.4.6 gives 1.6.04), or
    // "GetVersionInfo Failed", or "Failed to find fixed version info".
    std::string GetFixedVersion(const std::string& key) const;

    std::string GetProductVersion() const { return GetFixedVersion("ProductVersion"); }
    std::string GetFileVersion() const { return GetFixedVersion("FileVersion"); }
    std::string GetProductName() const { return GetStringValue("ProductName"); }
    std::string GetCompanyName() const { return GetStringValue("CompanyName"); }
    std::string GetLegalCopyright() const { return GetStringValue("LegalCopyright"); }
    std::string GetFileDescription() const { return GetStringValue("FileDescription"); }

    const std::string& Path() const { return m_path; }

private:
    // The raw block, afresh; false when the file has none.
    bool ReadVersionData(std::vector<char>& data) const;

    std::string m_path;
};
