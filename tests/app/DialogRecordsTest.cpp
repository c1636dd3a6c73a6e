// The records the main window and its dialogs share: the PIN-status texts, the observer
// record's text, and fixed fields that never overflow or end inside a character.

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "app/DialogRecords.h"

namespace {

// Each row pairs a status code with its exact text. Codes 8 and 255 both expect the unknown-status
// text, so any code above 7 is expected to get it.
TEST(DialogRecords, PinStatusTexts)
{
    const struct {
        int code;
        const char* text;
    } rows[] = {
        {0, "Pin is not initialized"}, {1, "Ping is enable, not verified"}, {2, "Pin is enabled, verified"},
        {3, "Pin is disabled"},        {4, "Pin blocked"},                  {5, "Pin is permanently blocked"},
        {6, "Pin is unblocked"},       {7, "Pin is changed"},               {8, "Pin unknown status"},
        {255, "Pin unknown status"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(GetPinStatusText(static_cast<uint8_t>(row.code)), row.text) << row.code;
}

TEST(DialogRecords, FixedFieldsAreCutAtACharacterAndAlwaysTerminated)
{
    const struct {
        const char* name;
        std::string text;
        std::string stored;
        bool whole;
    } rows[] = {
        {"fits", "abc", "abc", true},
        {"exactly fits", "abcdefg", "abcdefg", true},
        {"one too long", "abcdefgh", "abcdefg", false},
        {"two-byte character across the end", "abcdef\xC3\xA9", "abcdef", false},
        {"two-byte character just fits", "abcde\xC3\xA9", "abcde\xC3\xA9", true},
        {"three-byte character across the end", "abcde\xE2\x82\xAC", "abcde", false},
        {"empty", "", "", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The field holds 8 bytes, so at most 7 text bytes fit before the terminator. For example,
        // "abcdefgh" is stored as "abcdefg", and a two-byte character starting at byte 6 would end
        // past byte 7, so it is dropped whole, leaving "abcdef".
        char field[8];
        // Filling with 'x' first shows that CopyToField writes the terminator itself rather than
        // finding one already there.
        std::memset(field, 'x', sizeof field);
        // The result is true only when the whole text was stored.
        EXPECT_EQ(CopyToField(field, row.text), row.whole);
        EXPECT_EQ(field[sizeof field - 1], '\0');
        EXPECT_EQ(std::string(field), row.stored);
    }
}

TEST(DialogRecords, ObserverTextAndValueShareTheirBytes)
{
    ObserverData data;
    data.Kind = OBSERVER_PIN_STATUS;
    data.SetText(std::string(100, 'p'));
    // SetText keeps 63 characters of the 100 it is given.
    EXPECT_EQ(std::strlen(data.Text), 63u);

    ObserverData state;
    state.Kind = OBSERVER_DEVICE_STATE;
    state.Value = 2;
    ObserverData copy = state;
    EXPECT_EQ(copy.Value, 2);
    // Setting Value alone must leave VerifyRetriesLeft at zero in the copy.
    EXPECT_EQ(copy.VerifyRetriesLeft, 0);
}

TEST(DialogRecords, ValuesThatStayOneWordOfARequest)
{
    const struct {
        const char* value;
        bool word;
    } rows[] = {
        {"", true},           {"internet.example", true}, {"user@host", true}, {"a b", false}, {"a\tb", false},
        {"a\nb", false},      {"a\rb", false},            {"a\vb", false},     {"a\fb", false}, {"a\bb", false},
        {"{", false},         {"ab}", false},
        {"NULL", false},      {"null", true},             {"NULLS", true},     {"xNULL", true},
    };
    // Only the exact word "NULL" is refused; case differences and longer words pass. Any white
    // space, a backspace or a brace refuses the value. The empty value passes.
    for (const auto& row : rows)
        EXPECT_EQ(IsTextFormWord(row.value), row.word) << row.value;
    EXPECT_TRUE(IsDigitText("0123456789"));
    // The empty text counts as all digits.
    EXPECT_TRUE(IsDigitText(""));
    EXPECT_FALSE(IsDigitText("12a4"));
    EXPECT_FALSE(IsDigitText("12 4"));
}

TEST(DialogRecords, APinStatusRecordCutsItsNameAt63Characters)
{
    // The 80-character name is cut to the same 63 characters.
    EXPECT_EQ(std::strlen(MakePinStatusRecord(std::string(80, 'e'), 3, 10).Text), 63u);
}

}  // namespace
