// Letter case and character classes of ASCII, the same in every locale.
//
// Names (device files, registry keys and values, settings-file sections and keys, device
// enumerators, window classes, resource types, font faces, version keys) and the texts of
// the protocol compare and fold here, the way Windows compares names whatever the user's
// language. The C library's tolower, toupper and is* classes follow the locale the process
// runs in, which Qt takes from the environment at start-up: in a Turkish or Azerbaijani
// locale tolower('I') is 'I' and toupper('i') is 'i', so two spellings of one name would no
// longer match, and a name folded before start-up would differ from the same name folded
// after it. Only the 26 ASCII letters have a case here; every other byte is its own.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::ascii {

constexpr bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
constexpr bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool IsXDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
// A visible character: '!' to '~' (no blank, control or byte beyond ASCII).
constexpr bool IsGraph(char c) { return c > ' ' && c < '\x7F'; }

constexpr char ToLower(char c) { return IsUpper(c) ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr char ToUpper(char c) { return IsLower(c) ? static_cast<char>(c - 'a' + 'A') : c; }

inline std::string Lower(std::string text)
{
    for (char& c : text)
        c = ToLower(c);
    return text;
}

inline std::string Upper(std::string text)
{
    for (char& c : text)
        c = ToUpper(c);
    return text;
}

constexpr bool SameLetter(char a, char b) { return ToLower(a) == ToLower(b); }

constexpr bool EqualNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!SameLetter(a[i], b[i]))
            return false;
    return true;
}

constexpr bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && EqualNoCase(text.substr(0, prefix.size()), prefix);
}

constexpr bool EndsWithNoCase(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && EqualNoCase(text.substr(text.size() - suffix.size()), suffix);
}

// Where `needle` first stands in `text`, letters in any case; npos when nowhere.
constexpr std::size_t FindNoCase(std::string_view text, std::string_view needle)
{
    for (std::size_t at = 0; at + needle.size() <= text.size(); ++at)
        if (EqualNoCase(text.substr(at, needle.size()), needle))
            return at;
    return std::string_view::npos;
}

}  // namespace platform::ascii
