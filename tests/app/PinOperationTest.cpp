// The PIN operations as a person does them: the real main window's PIN dialog, its
// action, its values and Submit, against the simulated SIM. Each outcome is told once: the
// success in the information box, a refusal in the error box with what was wrong and the
// tries left.

#include "tests/app/MainWindowFixture.h"


#include "platform/ui/testing/UiTesting.h"

namespace {

class PinOperationTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // Submit's pause before its PIN status: the module answers in order anyway.
        previousSleep = platform::SetSleepHook([](DWORD) {});
    }
    void TearDown() override
    {
        platform::SetSleepHook(previousSleep);
        MainWindowTest::TearDown();
    }

    CUnlockPinDlg& Pin() { return *dlg->GetPinDialog(); }
    CWnd& Item(int id) { return *Pin().GetDlgItem(id); }

    // Gives the SIM's PIN1 that state and lets the window learn it.
    void SimPin1(uint8_t status, uint8_t verifyRetries, uint8_t unblockRetries)
    {
        driver->SetPin(1, sim::PinState{status, verifyRetries, unblockRetries, "1234", "12345678"});
        dlg->SendRequest(TallinorDlg::BuildDMSPinStatusString());
        ASSERT_TRUE(WaitUntil([&] {
            return dlg->GetPin1Status() == status &&
                   Item(1220).GetWindowTextString() == "Verify Retries Left: " + std::to_string(verifyRetries);
        }));
    }

    // Gives the SIM's PIN2 that state (the window reads it with PIN1's).
    void SimPin2(uint8_t status, uint8_t verifyRetries, uint8_t unblockRetries)
    {
        driver->SetPin(2, sim::PinState{status, verifyRetries, unblockRetries, "5678", "87654321"});
    }

    void Choose(int id, const std::string& item) { ASSERT_TRUE(ui::test::ChooseItem(Item(id), item)) << item; }

    // Chooses the action, types its values (no second one when empty) and submits; `box` is
    // the one box that tells the outcome.
    void Submit(const char* action, const char* first, const char* second, ui::MessageBoxRequest& box)
    {
        boxes.Clear();
        Choose(1298, action);
        ui::test::TypeText(Item(1296), first);
        if (*second)
            ui::test::TypeText(Item(1297), second);
        const int before = dlg->responses;
        ui::test::Click(Item(1112));
        // The operation's answer, then the PIN status Submit asks for after it.
        ASSERT_TRUE(WaitUntil([&] { return dlg->responses >= before + 2; }));
        ASSERT_TRUE(boxes.WaitForCount(1));
        ui::test::ProcessEvents();
        ASSERT_EQ(boxes.Count(), 1u);
        box = boxes.Boxes()[0];
    }

    platform::SleepHook previousSleep;
};

TEST_F(PinOperationTest, EachOutcomeIsToldOnceWithWhatWasWrongAndTheTriesLeft)
{
    const struct {
        const char* name;
        uint8_t status, verifyRetries, unblockRetries;
        const char* action;
        const char* first;
        const char* second;  // empty: the action has one value
        const char* box;
        const char* caption;
    } rows[] = {
        {"wrong PIN", 1, 3, 10, "Verify PIN", "9731", "",
         "Error: Verify Pin failed with error 'Incorrect Pin'.\nThe PIN was wrong.\nVerify Retries Left: 2\n"
         "Unblock Retries Left: 10",
         "Error"},
        {"right PIN", 1, 2, 10, "Verify PIN", "1234", "", "Verify Pin successfully!", "Information"},
        {"protection, wrong PIN", 2, 3, 10, "Set PIN Protection", "1111", "",
         "Error: Set Pin Protection failed with error 'Incorrect Pin'.\nThe PIN was wrong.\nVerify Retries Left: 2\n"
         "Unblock Retries Left: 10",
         "Error"},
        {"protection off", 2, 3, 10, "Set PIN Protection", "1234", "", "Set Pin Protection successfully!",
         "Information"},
        {"change, wrong old PIN", 2, 2, 10, "Change PIN", "1111", "4321",
         "Error: Change PIN failed with error 'Incorrect Pin'.\nThe PIN was wrong.\nVerify Retries Left: 1\n"
         "Unblock Retries Left: 10",
         "Error"},
        {"change", 2, 3, 10, "Change PIN", "1234", "4321", "Change PIN successfully!", "Information"},
        {"wrong PUK", 4, 0, 10, "Unblock PIN", "87654321", "2468",
         "Error: Unlock PIN failed with error 'Incorrect Pin'.\nThe PUK was wrong.\nVerify Retries Left: 0\n"
         "Unblock Retries Left: 9",
         "Error"},
        {"last wrong PUK", 4, 0, 1, "Unblock PIN", "87654321", "2468",
         "Error: Unlock PIN failed with error 'Incorrect Pin'.\nThe PUK was wrong.\nThe SIM is now blocked for good.\n"
         "Verify Retries Left: 0\nUnblock Retries Left: 0",
         "Error"},
        {"right PUK", 4, 0, 10, "Unblock PIN", "12345678", "2468", "Unlock PIN successfully!", "Information"},
    };
    ReachReady();
    dlg->SendMessage(WM_COMMAND, MAKEWPARAM(1282, BN_CLICKED), 0);  // the PIN button
    ASSERT_TRUE(Pin().IsWindowVisible());
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SimPin1(row.status, row.verifyRetries, row.unblockRetries);
        ui::MessageBoxRequest box;
        ASSERT_NO_FATAL_FAILURE(Submit(row.action, row.first, row.second, box));
        EXPECT_EQ(box.text, row.box);
        EXPECT_EQ(box.caption, row.caption);
        EXPECT_EQ(box.type & MB_ICONMASK,
                  std::string(row.caption) == "Error" ? UINT(MB_ICONERROR) : UINT(MB_ICONINFORMATION));
        EXPECT_EQ(box.text.find(row.first), std::string::npos);  // no PIN or PUK is shown
    }
    EXPECT_EQ(driver->StateSnapshot().pin1.status, sim::kPinEnabledVerified);
    EXPECT_EQ(driver->StateSnapshot().pin1.pin, "2468");
}

TEST_F(PinOperationTest, TheLastTryAndABlockedPinAreToldForThePinTheRequestWasFor)
{
    struct Pin {
        uint8_t status, verifyRetries, unblockRetries;
    };
    const struct {
        const char* name;
        Pin pin1;  // its status sets the actions offered
        Pin pin2;
        const char* pin;
        const char* action;
        const char* first;
        const char* second;  // empty: the action has one value
        const char* box;
    } rows[] = {
        {"PIN2's last try", {3, 3, 10}, {1, 1, 10}, "PIN2", "Set PIN Protection", "1111", "",
         "Error: Set Pin Protection failed with error 'Incorrect Pin'.\nThe PIN was wrong.\n"
         "PIN2 is now blocked: the PUK2 is needed to unblock it.\nVerify Retries Left: 0\nUnblock Retries Left: 10"},
        {"PIN2 blocked", {3, 3, 10}, {4, 0, 10}, "PIN2", "Set PIN Protection", "5678", "",
         "Error: Set Pin Protection failed with error 'Pin Blocked'.\n"
         "PIN2 is blocked: the PUK2 is needed to unblock it.\nVerify Retries Left: 0\nUnblock Retries Left: 10"},
        {"PUK2's last try", {4, 0, 10}, {4, 0, 1}, "PIN2", "Unblock PIN", "12345678", "2468",
         "Error: Unlock PIN failed with error 'Incorrect Pin'.\nThe PUK was wrong.\nPIN2 is now blocked for good.\n"
         "Verify Retries Left: 0\nUnblock Retries Left: 0"},
        {"PIN2 blocked for good", {4, 0, 10}, {5, 0, 0}, "PIN2", "Unblock PIN", "87654321", "2468",
         "Error: Unlock PIN failed with error 'Pin Permanently Blocked'.\nPIN2 is blocked for good.\n"
         "Verify Retries Left: 0\nUnblock Retries Left: 0"},
        {"PIN1's last try", {1, 1, 10}, {1, 3, 10}, "PIN1", "Verify PIN", "9731", "",
         "Error: Verify Pin failed with error 'Incorrect Pin'.\nThe PIN was wrong.\n"
         "The PIN is now blocked: the PUK is needed to unblock it.\nVerify Retries Left: 0\nUnblock Retries Left: 10"},
    };
    ReachReady();
    dlg->SendMessage(WM_COMMAND, MAKEWPARAM(1282, BN_CLICKED), 0);  // the PIN button
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SimPin2(row.pin2.status, row.pin2.verifyRetries, row.pin2.unblockRetries);
        SimPin1(row.pin1.status, row.pin1.verifyRetries, row.pin1.unblockRetries);
        Choose(1272, row.pin);
        ui::MessageBoxRequest box;
        ASSERT_NO_FATAL_FAILURE(Submit(row.action, row.first, row.second, box));
        EXPECT_EQ(box.text, row.box);
        EXPECT_EQ(box.caption, "Error");
    }
    EXPECT_EQ(driver->StateSnapshot().pin1.status, sim::kPinBlocked);
}

}  // namespace
