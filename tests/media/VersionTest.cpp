/*
 * Checks the version-information calls against the block built for this executable, which is found
 * through /proc/self/exe. ReadBlock sizes and reads the block, and Query checks the out-parameter
 * rules of every VerQueryValueA result before returning its text. ui::ScopedVersionBlock replaces
 * the block, or removes it, while it is in scope, so those tests see the changed block through the
 * same calls.
 */
#include <gtest/gtest.h>

#include "platform/Kernel.h"
#include "platform/ui/Version.h"
#include "tests/support/Locales.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

// read_symlink resolves the path of the running executable on Linux.
std::string SelfPath() { return std::filesystem::read_symlink("/proc/self/exe").string(); }

// The block of this executable as the about box reads it.
std::vector<char> ReadBlock() {
    const std::string path = SelfPath();
    // Seeded with 7 so the check shows the size call writes 0 to the handle.
    DWORD handle = 7;
    const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &handle);
    EXPECT_EQ(handle, 0u);
    std::vector<char> data(size);
    // Any failure returns an empty block, which the callers assert against.
    if (size == 0 || !GetFileVersionInfoA(path.c_str(), handle, size, data.data())) return {};
    return data;
}

std::string Query(const std::vector<char>& block, const std::string& subBlock, bool* found = nullptr) {
    // The out values are seeded with junk, so a failed query must visibly reset them to null and
    // 0.
    LPVOID value = reinterpret_cast<LPVOID>(1);
    UINT length = 99;
    const BOOL ok = VerQueryValueA(block.data(), subBlock.c_str(), &value, &length);
    if (found) *found = ok;
    if (!ok) {
        EXPECT_EQ(value, nullptr);
        EXPECT_EQ(length, 0u);
        return {};
    }
    const char* text = static_cast<const char*>(value);
    // A string value's length counts its terminating null, and the text must point into the block
    // itself.
    EXPECT_EQ(length, std::string(text).size() + 1);
    EXPECT_GE(text, block.data());
    EXPECT_LT(text, block.data() + block.size());
    return text;
}

TEST(VersionTest, FixedVersionsAre1_6_4_6) {
    const std::vector<char> block = ReadBlock();
    ASSERT_FALSE(block.empty());
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    // The root path "\\" returns the fixed-size structure.
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\", reinterpret_cast<LPVOID*>(&fixed), &length));
    EXPECT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    // 0xFEEF04BD is the fixed structure's signature. Each version DWORD holds two 16-bit parts,
    // high then low, so 0x00010006 reads as 1.6 and 0x00040006 as 4.6.
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00010006u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0x00040006u);
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00010006u);
    EXPECT_EQ(fixed->dwProductVersionLS, 0x00040006u);
}

TEST(VersionTest, StringTable040904B0) {
    const std::vector<char> block = ReadBlock();
    ASSERT_FALSE(block.empty());
    // 040904B0 is language 0x0409, US English, with code page 0x04B0, which is 1200.
    const std::string table = "\\StringFileInfo\\040904B0\\";
    EXPECT_EQ(Query(block, table + "FileVersion"), "1.6.4.6");
    EXPECT_EQ(Query(block, table + "ProductVersion"), "1.6.4.6");
    EXPECT_EQ(Query(block, table + "ProductName"), "Hestral Tallinor");
    EXPECT_EQ(Query(block, table + "FileDescription"), "Hestral Tallinor");
    EXPECT_EQ(Query(block, table + "CompanyName"), "Hestral");
    EXPECT_EQ(Query(block, table + "InternalName"), "Tallinor");
    EXPECT_EQ(Query(block, table + "OriginalFilename"), "tallinor");
    // rfind at position 0 only tests that the value starts with the word.
    EXPECT_EQ(Query(block, table + "LegalCopyright").rfind("Copyright", 0), 0u);
    // Names compare without regard to case, as on Windows.
    EXPECT_EQ(Query(block, "\\stringfileinfo\\040904b0\\productversion"), "1.6.4.6");
    // In every locale: in Turkish and Azerbaijani the C library's 'I' and 'i' are no pair of cases.
    for (const char* locale : test::kNameLocales) {
        SCOPED_TRACE(locale);
        test::ThreadLocale use(locale);
        EXPECT_EQ(Query(block, "\\STRINGFILEINFO\\040904B0\\PRODUCTNAME"), "Hestral Tallinor");
        EXPECT_EQ(Query(block, "\\stringfileinfo\\040904b0\\internalname"), "Tallinor");
    }

    // Each path must fail: an absent key, another language, the table path alone, a longer key
    // name, a VarFileInfo entry, and a path without the leading backslash.
    for (const char* missing : {"\\StringFileInfo\\040904B0\\Comments", "\\StringFileInfo\\040704B0\\ProductName",
                                "\\StringFileInfo\\040904B0\\", "\\StringFileInfo\\040904B0\\ProductNameX",
                                "\\VarFileInfo\\Translation", "ProductName"}) {
        SCOPED_TRACE(missing);
        bool found = true;
        Query(block, missing, &found);
        EXPECT_FALSE(found);
    }
}

TEST(VersionTest, NoVersionBlock) {
    // With the block replaced by none, this executable looks like a file without a version
    // resource.
    const ui::ScopedVersionBlock none(nullptr);
    const std::string path = SelfPath();
    DWORD handle = 0;
    SetLastError(0);
    EXPECT_EQ(GetFileVersionInfoSizeA(path.c_str(), &handle), 0u);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_TYPE_NOT_FOUND);
    std::vector<char> data(4096);
    EXPECT_FALSE(GetFileVersionInfoA(path.c_str(), 0, static_cast<DWORD>(data.size()), data.data()));
}

TEST(VersionTest, MissingKey) {
    ui::VersionBlock block = ui::ExecutableVersionBlock();
    // Drops one key from a copy of the real block, and the other keys must still be found.
    std::erase_if(block.strings, [](const auto& entry) { return entry.first == "LegalCopyright"; });
    const ui::ScopedVersionBlock replaced(&block);
    const std::vector<char> data = ReadBlock();
    ASSERT_FALSE(data.empty());
    bool found = true;
    Query(data, "\\StringFileInfo\\040904B0\\LegalCopyright", &found);
    EXPECT_FALSE(found);
    EXPECT_EQ(Query(data, "\\StringFileInfo\\040904B0\\CompanyName"), "Hestral");
}

TEST(VersionTest, OtherFilesAndBadArguments) {
    struct Case {
        const char* path;
        DWORD error;
    };
    const Case cases[] = {
        {"/bin/sh", ERROR_RESOURCE_TYPE_NOT_FOUND},
        {"/nonexistent/tallinor", ERROR_FILE_NOT_FOUND},
        {"", ERROR_INVALID_PARAMETER},
        {nullptr, ERROR_INVALID_PARAMETER},
    };
    for (const Case& c : cases) {
        SetLastError(0);
        // A null handle pointer is accepted; the size comes back 0, with a distinct error code for
        // each kind of failure.
        EXPECT_EQ(GetFileVersionInfoSizeA(c.path, nullptr), 0u);
        EXPECT_EQ(GetLastError(), c.error);
    }

    const std::string path = SelfPath();
    const DWORD size = GetFileVersionInfoSizeA(path.c_str(), nullptr);
    std::vector<char> data(size);
    SetLastError(0);
    // A buffer one byte short of the reported size fails with ERROR_INSUFFICIENT_BUFFER.
    EXPECT_FALSE(GetFileVersionInfoA(path.c_str(), 0, size - 1, data.data()));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);

    // A buffer that did not come from GetFileVersionInfoA holds nothing.
    std::vector<char> other(size, 'x');
    LPVOID value = nullptr;
    UINT length = 0;
    EXPECT_FALSE(VerQueryValueA(other.data(), "\\", &value, &length));
    EXPECT_FALSE(VerQueryValueA(nullptr, "\\", &value, &length));
}

}  // namespace
