// A stand-in for the main window in the dialogs' tests: it answers the services the
// dialogs call on their parent and records what they send it.
#pragma once

#include <QImage>

#include <cstring>
#include <string>
#include <vector>

#include "app/DialogRecords.h"
#include "platform/Kernel.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/testing/UiTesting.h"

namespace apptest {

// One WM_CONFIG_ACTION as the main window received it; the profile and the PIN text are
// copied while the message is handled, as the main window reads them.
struct ConfigAction {
    WPARAM code = 0;
    LPARAM argument = 0;
    DialConfiguration profile{};
    std::string pin;
};

class FakeMainWindow : public CDialog, public MainWindowServices {
public:
    static constexpr int kTemplate = 9100;

    FakeMainWindow()
    {
        ui::RegisterDialogTemplate({kTemplate, "Tallinor", DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                    "MS Shell Dlg", 8, 200, 100, false, {}});
        Create(kTemplate);
    }
    ~FakeMainWindow() override
    {
        DestroyWindow();
        ui::UnregisterDialogTemplate(kTemplate);
    }

    bool IsDeviceReady() const override { return ready; }
    uint32_t GetPin1Status() const override { return pin1Status; }
    const CurrentProfile& GetCurrentProfile() const override { return profile; }
    bool IsAutoconnect() const override { return autoconnect; }
    SettingsRead GetProfileRead() const override { return profileRead; }
    SettingsRead GetAutoconnectRead() const override { return autoconnectRead; }
    void ReadProfileAgain() override { ++readsAgain; }
    void SendRequest(const std::string& text) override
    {
        if (!text.empty())
            requests.push_back(text);
    }
    void ShowCommandError(int cause) override { commandErrors.push_back(cause); }

    bool ready = false;
    uint32_t pin1Status = 0;
    CurrentProfile profile;
    bool autoconnect = false;
    SettingsRead profileRead = SettingsRead::Read;
    SettingsRead autoconnectRead = SettingsRead::Read;
    int readsAgain = 0;
    // What OnConfigAction returns (CONFIG_NOT_SENT: it sent nothing), by action.
    LRESULT autoconnectResult = 0;
    LRESULT profileResult = 0;
    std::vector<std::string> requests;
    std::vector<ConfigAction> actions;
    std::vector<int> commandErrors;

    std::vector<WPARAM> Codes() const
    {
        std::vector<WPARAM> codes;
        for (const ConfigAction& a : actions)
            codes.push_back(a.code);
        return codes;
    }

protected:
    LRESULT OnConfigAction(WPARAM code, LPARAM argument)
    {
        ConfigAction action;
        action.code = code;
        action.argument = argument;
        if (code == CONFIG_MODIFY_PROFILE && argument != 0)
            std::memcpy(&action.profile, reinterpret_cast<const DialConfiguration*>(argument), sizeof action.profile);
        if (code == CONFIG_VERIFY_PIN && argument != 0)
            action.pin = reinterpret_cast<const char*>(argument);
        actions.push_back(action);
        if (code == CONFIG_AUTOCONNECT_ON || code == CONFIG_AUTOCONNECT_OFF)
            return autoconnectResult;
        return code == CONFIG_MODIFY_PROFILE ? profileResult : 0;
    }
    DECLARE_MESSAGE_MAP()
};

// Sleep's pauses, recorded instead of taken.
class SleepRecorder {
public:
    SleepRecorder()
    {
        previous_ = platform::SetSleepHook([this](DWORD ms) { sleeps.push_back(ms); });
    }
    ~SleepRecorder() { platform::SetSleepHook(previous_); }
    SleepRecorder(const SleepRecorder&) = delete;
    SleepRecorder& operator=(const SleepRecorder&) = delete;
    std::vector<DWORD> sleeps;

private:
    platform::SleepHook previous_;
};

// Keeps a picture of a dialog in the test's folder (the build tree), to look at, and
// returns it for the checks of what it shows.
QImage SaveShot(CWnd& dialog, const char* name);

}  // namespace apptest
