/*
 * Exercises the platform layer's Windows-style runtime calls by calling them as a Windows program
 * would and comparing with exact texts: FormatMessageA's lookup of system error messages, the
 * bounded formatter wnsprintfA, and the capture of OutputDebugString output from both narrow and
 * wide forms.
 */
#include "platform/Kernel.h"
#include "platform/Runtime.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FormatMessage, GivesSystemTextsInAnAllocatedBlock) {
    struct Case {
        DWORD code;
        const char* text;
    };
    for (const auto& c : std::vector<Case>{
             {ERROR_GEN_FAILURE, "A device attached to the system is not functioning.\r\n"},
             {ERROR_FILE_NOT_FOUND, "The system cannot find the file specified.\r\n"},
             {ERROR_INSUFFICIENT_BUFFER, "The data area passed to a system call is too small.\r\n"},
             {ERROR_DISK_FULL, "There is not enough space on the disk.\r\n"},
             {ERROR_FILE_TOO_LARGE, "The file size exceeds the limit allowed and cannot be saved.\r\n"},
         }) {
        LPSTR text = nullptr;
        // With FORMAT_MESSAGE_ALLOCATE_BUFFER the call stores a pointer to a block it allocated
        // into text, which is why &text is passed cast to LPSTR; LocalFree releases it and returns
        // nullptr on success.
        const DWORD n = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                           FORMAT_MESSAGE_IGNORE_INSERTS,
                                       nullptr, c.code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                                       reinterpret_cast<LPSTR>(&text), 0, nullptr);
        ASSERT_NE(text, nullptr);
        // n counts characters without the terminator, so each expected text ends with the
        // message's own CR LF.
        EXPECT_EQ(std::string(text, n), c.text);
        EXPECT_EQ(LocalFree(text), nullptr);
    }
    LPSTR text = nullptr;
    // A code with no system message fails with 0 and leaves the out pointer null.
    EXPECT_EQ(FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM, nullptr, 0x12345, 0,
                             reinterpret_cast<LPSTR>(&text), 0, nullptr),
              0u);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MR_MID_NOT_FOUND);

    char small[8];
    // Without the allocate flag an 8-byte buffer cannot take the message, and the call fails
    // instead of truncating.
    EXPECT_EQ(FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ERROR_GEN_FAILURE, 0, small, sizeof small, nullptr),
              0u);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
}

TEST(BoundedFormat, CutsAndAlwaysTerminates) {
    char buffer[8];
    std::fill(std::begin(buffer), std::end(buffer), 'Z');
    // Size 6 leaves room for five characters and the terminator: "Get FAILURE: 7" is cut to "Get
    // F", the return is 5, and buffer[6] keeps its 'Z' because nothing past the given size is
    // written.
    EXPECT_EQ(wnsprintfA(buffer, 6, "%s FAILURE: %u", "Get", 7u), 5);
    EXPECT_STREQ(buffer, "Get F");
    EXPECT_EQ(buffer[6], 'Z');
    EXPECT_EQ(wnsprintfA(buffer, sizeof buffer, "%d", 42), 2);
    EXPECT_STREQ(buffer, "42");
}

TEST(DebugOutput, IsCapturedFromBothForms) {
    platform::DebugOutputCapture capture;
    OutputDebugStringA("Enable: ");
    OutputDebugStringW(L"w\u00e9\n");
    // The wide text is converted to UTF-8 and appended to the narrow one, so U+00E9 arrives as the
    // two bytes C3 A9.
    EXPECT_EQ(capture.Text(), "Enable: w\xc3\xa9\n");
    capture.Clear();
    // A null string is accepted and adds nothing.
    OutputDebugStringA(nullptr);
    EXPECT_EQ(capture.Text(), "");
}

}  // namespace
