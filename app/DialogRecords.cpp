/*
 * Copies texts into fixed, zero-padded char fields without splitting a UTF-8 sequence, builds
 * PIN-status observer records that way, and provides the checks the dialogs apply to PINs and
 * request words, plus the PIN status names.
 */
#include "app/DialogRecords.h"

#include <algorithm>
#include <cstring>

bool CopyToField(char* field, std::size_t size, const std::string& text)
{
    // A zero-size field holds nothing, not even a terminator, so only an empty text counts as
    // fitting.
    if (size == 0)
        return text.empty();
    std::size_t n = text.size();
    const bool cut = n > size - 1;
    if (cut) {
        n = size - 1;
        // Never end inside a UTF-8 sequence: step back over continuation bytes, then over
        // the lead byte whose sequence no longer fits.
        std::size_t start = n;
        // For example, size 4 and "ab€" (61 62 E2 82 AC): n is 3, text[3] is the continuation byte
        // 82, so start steps to 2, where the lead byte E2 stops it; the field gets "ab" and two
        // zeros.
        while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
            --start;
        n = start;
    }
    std::memcpy(field, text.data(), n);
    std::memset(field + n, 0, size - n);
    return !cut;
}

void ObserverData::SetText(const std::string& text)
{
    CopyToField(Text, text);
}

ObserverData MakePinStatusRecord(const std::string& statusName, int32_t verifyRetriesLeft,
                                 int32_t unblockRetriesLeft)
{
    ObserverData data;
    data.Kind = OBSERVER_PIN_STATUS;
    data.SetText(statusName);
    data.VerifyRetriesLeft = verifyRetriesLeft;
    data.UnblockRetriesLeft = unblockRetriesLeft;
    return data;
}

bool IsTextFormWord(const std::string& value)
{
    return value != kNullWord && value.find_first_of(" \t\n\r\v\f\b{}") == std::string::npos;
}

bool IsDigitText(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IsPinText(std::string_view text)
{
    return text.size() >= kShortestPin && text.size() <= kLongestPin && IsDigitText(text);
}

std::string GetPinStatusText(uint8_t status)
{
    static const char* const texts[] = {
        "Pin is not initialized", "Ping is enable, not verified", "Pin is enabled, verified",
        "Pin is disabled",        "Pin blocked",                  "Pin is permanently blocked",
        "Pin is unblocked",       "Pin is changed",
    };
    return status < std::size(texts) ? texts[status] : "Pin unknown status";
}
