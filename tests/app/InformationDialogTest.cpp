// The about box from the version block (and its failure texts), the PIN-entry dialog and
// where the settings file lives. The information dialog is shown with the main window's
// lines (DisplayTest).
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QWidget>

#include <unistd.h>

#include <gtest/gtest.h>

#include "FakeMainWindow.h"
#include "app/AboutDlg.h"
#include "app/DialogPinVerify.h"
#include "app/ExeDirectory.h"
#include "app/VersionInfo.h"
#include "platform/ui/Version.h"
#include "tests/app/WindowLook.h"

namespace {

using apptest::FakeMainWindow;

// ---- the about box and the version reader ------------------------------------------------

struct AboutTexts {
    std::string caption, version, notice, description;
};

// Runs the about box modally and reads its texts from inside the modal loop, before clicking OK
// ends it; after the click the dialog is gone and nothing could be read. The check on the result
// confirms that OK, not some other path, closed it.
AboutTexts OpenAbout(const char* shot = nullptr)
{
    AboutDlg about;
    AboutTexts texts;
    const INT_PTR result = ui::test::RunModal(about, [&](CDialog& d) {
        texts = {d.GetWindowTextString(), d.GetDlgItem(1059)->GetWindowTextString(),
                 d.GetDlgItem(1060)->GetWindowTextString(), d.GetDlgItem(1058)->GetWindowTextString()};
        // A null `shot`, the default, skips the picture, so tests that only check texts write no
        // file.
        if (shot)
            apptest::SaveShot(d, shot);
        ui::test::Click(*d.GetDlgItem(IDOK));
    });
    EXPECT_EQ(result, IDOK);
    return texts;
}

// Starts from the executable's own version block so that its strings stay as they are, then
// replaces only the four fixed version words; product and file numbers can thus vary
// independently.
ui::VersionBlock Block(DWORD productMS, DWORD productLS, DWORD fileMS, DWORD fileLS)
{
    ui::VersionBlock block = ui::ExecutableVersionBlock();
    block.fixed.dwProductVersionMS = productMS;
    block.fixed.dwProductVersionLS = productLS;
    block.fixed.dwFileVersionMS = fileMS;
    block.fixed.dwFileVersionLS = fileLS;
    return block;
}

// No ScopedVersionBlock is in effect here, so both the about box and VersionInfo::Instance read
// the block built into the test executable.
TEST(AboutBox, ReadsTheExecutablesVersionBlock)
{
    const AboutTexts texts = OpenAbout("about-box.png");
    EXPECT_EQ(texts.caption, "About Hestral Tallinor");
    EXPECT_EQ(texts.version, "Version 1.6.04");
    EXPECT_EQ(texts.notice, "Copyright (C) 2026 Hestral");
    EXPECT_EQ(texts.description, "Hestral Tallinor");
    EXPECT_EQ(VersionInfo::Instance().GetFileVersion(), "1.6.04");
}

// Each word packs two 16-bit halves, high half first. Tracing the first row: ms = 0x0002000A gives
// 2 and 10, and the high half of ls gives build 3, padded to "00". The second row's low half of
// ls, 9, appears nowhere, and all-ones words give 65535 in each shown field.
TEST(AboutBox, ShowsMajorMinorAndABuildOfAtLeastTwoDigits)
{
    const struct {
        DWORD ms, ls;
        const char* shown;
    } rows[] = {
        {0x00020000 | 10, 0x00000003, "2.10.00"},
        {0x00010000, (123u << 16) | 9, "1.0.123"},
        {0xFFFFFFFFu, 0xFFFFFFFFu, "65535.65535.65535"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.shown);
        // The file words stay at 0x00090009 while the product words vary, so the expected "9.9.09"
        // shows that the file version comes from its own words.
        const ui::VersionBlock block = Block(row.ms, row.ls, 0x00090009, 0x00090009);
        // While `use` lives, the about box and VersionInfo::Instance both read `block`; the block
        // must outlive it, as it does within this iteration.
        ui::ScopedVersionBlock use(&block);
        EXPECT_EQ(OpenAbout().version, std::string("Version ") + row.shown);
        EXPECT_EQ(VersionInfo::Instance().GetFileVersion(), "9.9.09");  // the file version is its own
    }
}

TEST(AboutBox, ShowsTheReadersErrorTextsInPlaceOfWhatIsMissing)
{
    ui::VersionBlock lacking = ui::ExecutableVersionBlock();
    // Removing just these two strings leaves the fixed words intact, so the version line still
    // shows the real number while the caption and notice carry the "Could not find <key>" text.
    std::erase_if(lacking.strings, [](const auto& s) { return s.first == "LegalCopyright" || s.first == "ProductName"; });
    {
        ui::ScopedVersionBlock use(&lacking);
        const AboutTexts texts = OpenAbout();
        EXPECT_EQ(texts.caption, "About Could not find ProductName");
        // The notice joins two strings with a space; only the first is missing, so its error text
        // is followed by the intact second value.
        EXPECT_EQ(texts.notice, "Could not find LegalCopyright Hestral");
        EXPECT_EQ(texts.version, "Version 1.6.04");
    }
    {
        // A null block makes the whole read fail: every string shows the generic failure text, and
        // the version line shows the reader's own "GetVersionInfo Failed".
        ui::ScopedVersionBlock none(nullptr);
        const AboutTexts texts = OpenAbout("about-box-no-version.png");
        EXPECT_EQ(texts.caption, "About Failed to get version info");
        EXPECT_EQ(texts.version, "Version GetVersionInfo Failed");
        // Both strings the notice joins fail here, so the failure text appears twice.
        EXPECT_EQ(texts.notice, "Failed to get version info Failed to get version info");
        EXPECT_EQ(texts.description, "Failed to get version info");
    }
    // A reader given a path that does not exist fails the same way, with no scoped block involved.
    const VersionInfo elsewhere("/nonexistent/tallinor");
    EXPECT_EQ(elsewhere.GetProductName(), "Failed to get version info");
    EXPECT_EQ(elsewhere.GetProductVersion(), "GetVersionInfo Failed");
}

TEST(AboutBox, TheReaderReadsTheRunningExecutable)
{
    // A default-built reader takes the running executable as resolved through /proc/self/exe, and
    // Instance returns the same object on every call.
    EXPECT_EQ(VersionInfo().Path(), std::filesystem::read_symlink("/proc/self/exe").string());
    EXPECT_EQ(&VersionInfo::Instance(), &VersionInfo::Instance());
    EXPECT_EQ(VersionInfo::Instance().GetStringValue("InternalName"), "Tallinor");
    // A key absent from the block yields "Could not find " followed by the key, not an empty
    // string.
    EXPECT_EQ(VersionInfo::Instance().GetStringValue("Comments"), "Could not find Comments");
}

// ---- settings file and the PIN-entry dialog -------------------------------------------

TEST(SettingsFile, IsTallinorIniNextToTheExecutable)
{
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    // The directory keeps its trailing slash, so the settings file name is appended to it
    // directly.
    EXPECT_EQ(GetExeDirectory(), self.parent_path().string() + "/");
    EXPECT_EQ(GetSettingsFilePath(), self.parent_path().string() + "/Tallinor.ini");
}

// Each test gets its own settings path in the temp directory, made unique per process by the pid
// and removed in TearDown. `main` records what the dialog asks of the main window, and `boxes`
// records message boxes instead of showing them.
class PinEntryDialog : public ::testing::Test {
protected:
    void TearDown() override { std::filesystem::remove(file); }
    void Write(const std::string& content)
    {
        std::ofstream out(file);
        out << content;
    }

    const std::string file = (std::filesystem::temp_directory_path() /
                              ("tallinor-pin-entry-" + std::to_string(getpid()) + ".ini"))
                                 .string();
    FakeMainWindow main;
    ui::test::MessageBoxRecorder boxes;
};

// A null `content` deletes the file, and a null `sent` means OK must refuse. With no file or no
// key, the default PIN "9713" goes out; any value other than 4 to 8 digits gives exactly one box
// and sends nothing.
TEST_F(PinEntryDialog, OkVerifiesPin1WithThePinOfTheSettingsFile)
{
    const struct {
        const char* name;
        const char* content;  // null: no file
        const char* sent;     // null: refused
    } rows[] = {
        {"no file", nullptr, "9713"},
        {"no key", "[Application]\nDebugPort=1\n", "9713"},
        {"its own PIN", "[Application]\nDebugPort=0\nVerifyPin=4321\n", "4321"},
        {"not a word", "[Application]\nVerifyPin=12 34 PukValue 1\n", nullptr},
        {"empty", "[Application]\nVerifyPin=\n", nullptr},
        {"too short for a PIN", "[Application]\nVerifyPin=123\n", nullptr},
        {"too long for a PIN", "[Application]\nVerifyPin=123456789\n", nullptr},
        {"the longest PIN", "[Application]\nVerifyPin=97135555\n", "97135555"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Every row starts from no file, so no row's settings can leak into the next.
        std::filesystem::remove(file);
        if (row.content)
            Write(row.content);
        main.actions.clear();
        boxes.Clear();
        CDialogPinVerify dlg(&main, file);
        ui::test::RunModal(dlg, [&](CDialog& d) {
            EXPECT_EQ(d.GetDlgItem(1305)->GetWindowTextString(), "---");
            ui::test::Click(*d.GetDlgItem(1112));
            // OK sends the PIN but leaves the dialog open.
            EXPECT_TRUE(d.IsWindowVisible());
        });
        if (row.sent) {
            ASSERT_EQ(main.Codes(), std::vector<WPARAM>{CONFIG_VERIFY_PIN});
            EXPECT_EQ(main.actions[0].pin, row.sent);
            EXPECT_EQ(boxes.Count(), 0u);
        } else {
            EXPECT_TRUE(main.actions.empty());
            ASSERT_EQ(boxes.Count(), 1u);
            // Every refused value begins with "12", so finding no "12" in the box shows that the
            // box never quotes the setting.
            EXPECT_EQ(boxes.Boxes()[0].text.find("12"), std::string::npos);  // the setting is not shown
        }
    }
}

// Enter ends the dialog with IDOK but sends nothing, and Cancel ends it with IDCANCEL. The empty
// action list, checked after both, covers both cases.
TEST_F(PinEntryDialog, EnterEndsItWithoutSendingAndCancelEndsIt)
{
    {
        CDialogPinVerify dlg(&main, file);
        const INT_PTR result = ui::test::RunModal(dlg, [&](CDialog& d) {
            ui::test::Activate(d);
            d.GetDlgItem(1257)->SetFocus();
            ui::test::TypeText(*d.GetDlgItem(1257), "1234");
            ui::test::KeyClick(*d.GetDlgItem(1257), Qt::Key_Return);
        });
        EXPECT_EQ(result, IDOK);
    }
    {
        CDialogPinVerify dlg(&main, file);
        const INT_PTR result =
            ui::test::RunModal(dlg, [&](CDialog& d) { ui::test::Click(*d.GetDlgItem(1113)); });
        EXPECT_EQ(result, IDCANCEL);
    }
    EXPECT_TRUE(main.actions.empty());
}

TEST_F(PinEntryDialog, Looks)
{
    CDialogPinVerify dlg(&main, file);
    ui::test::RunModal(dlg, [&](CDialog& d) {
        d.GetDlgItem(1113)->SetFocus();
        const QImage shot = apptest::SaveShot(d, "pin-entry-dialog.png");
        const struct {
            int id;
            std::vector<std::string> texts;  // the one shown first
        } rows[] = {{1305, {"---", "3", ""}}, {1257, {"", "1234"}}, {1112, {"OK", "Cancel"}}, {1113, {"Cancel", "OK"}}};
        for (const auto& row : rows) {
            std::string report;
            // The focus is on 1113 when the shot is taken. The first text listed for each control
            // is the one it must show, and the others are rivals it must be told apart from.
            EXPECT_TRUE(look::ShowsText(shot, {0, 0}, 223, row.id, row.texts, &report)) << report;
        }
    });
}

}  // namespace
