// What the main window and its configuration and PIN dialogs exchange: the observer
// interface with its record, the profile record of a configuration change, the PIN-status
// texts, the configuration actions, and the main window's services the dialogs call.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ui/Messages.h"
#include "platform/ui/WinUser.h"

// Kinds of ObserverData.
inline constexpr int32_t OBSERVER_DEVICE_STATE = 0;
inline constexpr int32_t OBSERVER_PIN_STATUS = 1;
inline constexpr int32_t OBSERVER_PIN_ACTIONS = 3;
// The main window has read the module's profile or its automatic connection anew
// (MainWindowServices::GetCurrentProfile, IsAutoconnect); no Value.
inline constexpr int32_t OBSERVER_PROFILE_READ = 4;

// Passed by value to every observer, so each call receives its own copy. Kind 1 carries
// Text (the PIN1 status name, at most 63 characters) and the two counts; kinds 0 and 3
// carry Value, which shares the first four bytes of Text.
struct ObserverData {
    int32_t Kind = 0;
    union {
        char Text[64];
        int32_t Value;
    };
    int32_t VerifyRetriesLeft = 0;
    int32_t UnblockRetriesLeft = 0;

    ObserverData() : Text{} {}
    // Stores `text` cut to 63 bytes at a character boundary, always terminated.
    void SetText(const std::string& text);
};

// The record of PIN1's status (OBSERVER_PIN_STATUS): its name and retries left.
ObserverData MakePinStatusRecord(const std::string& statusName, int32_t verifyRetriesLeft,
                                 int32_t unblockRetriesLeft);

// The main window's copy of the module's profile 1, which the configuration dialog shows.
struct CurrentProfile {
    std::string ApnName;
    std::string Username;
    std::string Password;
    int32_t PdpType = 0;
    int32_t AuthPref = 0;
};

// How far the main window has read one of the module's settings (its profile 1, its
// automatic connection) since the module arrived: a read is pending from the arrival until
// its answer comes. The profile is pending again from the moment a save of it is sent until
// it has been read back, which its answer starts, whether the save succeeded or not.
enum class SettingsRead { Pending, Read, Failed };

// Told of device and PIN state by the main window, in list order.
class Observer {
public:
    virtual bool Update(ObserverData data) = 0;

protected:
    ~Observer() = default;
};

// The profile a configuration change hands to the main window (CONFIG_MODIFY_PROFILE). The
// indices are the request's codes; -1 when a list has no selection.
struct DialConfiguration {
    int32_t PdpType;
    int32_t ProfileType;
    int32_t AuthPref;
    char Username[128];
    char Password[128];
    char ApnName[259];
};

// Copies `text` into a fixed field of `size` bytes, cut at a character boundary and always
// terminated. Returns false when it had to cut.
bool CopyToField(char* field, std::size_t size, const std::string& text);
template <std::size_t N>
bool CopyToField(char (&field)[N], const std::string& text)
{
    return CopyToField(field, N, text);
}

// The word a request's text form reads as an empty text.
inline constexpr const char* kNullWord = "NULL";

// Whether `value` can stand as one value of a request's text form: no white space, no
// brace, and not the word NULL, which would arrive as an empty text (an empty value is
// fine: the form writes it as NULL).
bool IsTextFormWord(const std::string& value);

// Whether `text` holds only the digits 0 to 9, as a PIN or PUK does (true for an empty
// text).
bool IsDigitText(std::string_view text);

// The digits a SIM takes: a PIN has 4 to 8, a PUK exactly 8.
inline constexpr std::size_t kShortestPin = 4;
inline constexpr std::size_t kLongestPin = 8;
inline constexpr std::size_t kPukDigits = 8;

// Whether `text` is a PIN a SIM takes: 4 to 8 digits.
bool IsPinText(std::string_view text);

// The text shown for a PIN status code.
std::string GetPinStatusText(uint8_t status);

// Enter's key-down, which the main window and its configuration and PIN dialogs swallow
// in PreTranslateMessage so that it neither submits nor closes them.
inline bool IsEnterKeyDown(const MSG* msg)
{
    return msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN;
}

// Sent (not posted) to the main window: wParam is the action, lParam its argument. The
// automatic-connection changes are the user's choice and need only a ready module; the
// profile goes only once the module's profile has been read (MainWindowServices).
inline constexpr UINT WM_CONFIG_ACTION = WM_USER + 274;
inline constexpr WPARAM CONFIG_AUTOCONNECT_ON = 0;
inline constexpr WPARAM CONFIG_AUTOCONNECT_OFF = 1;
inline constexpr WPARAM CONFIG_MODIFY_PROFILE = 2;  // lParam: DialConfiguration*
inline constexpr WPARAM CONFIG_DEBUG_POLLING = 3;   // lParam: 1 on, 0 off
inline constexpr WPARAM CONFIG_VERIFY_PIN = 5;      // lParam: zero-terminated PIN text
// What the main window returns for an automatic-connection change or a profile it did not
// send (no ready module, a profile not read, a value the request cannot carry, or a send
// that failed); 0 when it sent it.
inline constexpr LRESULT CONFIG_NOT_SENT = 1;

// How long an answer of the module may be awaited before a press of the user's asks again:
// the module's profile pending (its read, or the save before it, not answered) before
// MainWindowServices::ReadProfileAgain, which OK and Apply call, asks for it again; an abort
// or a stop unanswered before a press of the Connect button sends it again.
inline constexpr DWORD kSlowAnswerMs = 5000;

// What the dialogs call on the main window that owns them.
class MainWindowServices {
public:
    virtual bool IsDeviceReady() const = 0;
    virtual uint32_t GetPin1Status() const = 0;
    // The module's profile 1 and its automatic connection, as last read, and how far each
    // has been read since the module arrived. The profile goes back to the module only once
    // it has been read since the module arrived and since it was last saved, so that it
    // carries the module's own values or the user's; the automatic connection goes only
    // when the user changes it.
    virtual const CurrentProfile& GetCurrentProfile() const = 0;
    virtual bool IsAutoconnect() const = 0;
    virtual SettingsRead GetProfileRead() const = 0;
    virtual SettingsRead GetAutoconnectRead() const = 0;
    // Asks the module again for its profile when the read failed, or has been pending for
    // kSlowAnswerMs or longer (its answer, or the answer of the save before it, may never
    // come); otherwise does nothing. Only that read's answer counts then.
    virtual void ReadProfileAgain() = 0;
    // Hands a request's text form to the message manager; an empty text sends nothing.
    virtual void SendRequest(const std::string& text) = 0;
    // The "Application Error" box of a command that failed, by cause (0: the SIM card).
    // Only a hidden button of the PIN dialog asks for it.
    virtual void ShowCommandError(int /*causeIndex*/) {}

protected:
    ~MainWindowServices() = default;
};

// Whether there is a main window and its module is ready.
inline bool IsModuleReady(const MainWindowServices* services)
{
    return services != nullptr && services->IsDeviceReady();
}
