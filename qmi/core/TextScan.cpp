/*
 * Parses and formats the text forms of numbers and of dotted IPv4 and colon IPv6 addresses,
 * working on string_views. It uses strtoull through a helper that supplies the terminating NUL a
 * view lacks. The scanners report how much they read and leave all publishing to their callers;
 * IPv4Warning only builds the text.
 */
#include "qmi/core/TextScan.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "platform/Ascii.h"

bool IsTextSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Leading white space is skipped, and the returned word is a view into the original text. rest
// then starts right after the word, so an empty word means only white space was left.
bool WordReader::Next(std::string_view& word)
{
    std::size_t begin = 0;
    while (begin < rest.size() && IsTextSpace(rest[begin]))
        ++begin;
    std::size_t end = begin;
    while (end < rest.size() && !IsTextSpace(rest[end]))
        ++end;
    word = rest.substr(begin, end - begin);
    rest.remove_prefix(end);
    return !word.empty();
}

namespace {

// strtoull on a bounded text: returns the number of characters used (0: no number).
std::size_t ScanWithBase(std::string_view text, int base, uint64_t& value)
{
    // strtoull needs a NUL-terminated string: texts under 72 characters are copied to the stack,
    // longer ones into a std::string. The count returned includes any leading blanks that strtoull
    // skipped.
    char local[72];
    std::string copy;
    const char* begin;
    if (text.size() < sizeof local) {
        text.copy(local, text.size());
        local[text.size()] = '\0';
        begin = local;
    } else {
        copy.assign(text);
        begin = copy.c_str();
    }
    char* end = nullptr;
    value = std::strtoull(begin, &end, base);
    return static_cast<std::size_t>(end - begin);
}

}  // namespace

bool ScanInteger(std::string_view text, uint64_t& value)
{
    // strtoull takes a "0x" without hexadecimal digits after it as the number 0; "%i" finds
    // no number there.
    std::size_t at = 0;
    while (at < text.size() && IsTextSpace(text[at]))
        ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        ++at;
    // After an optional sign, "0x" followed by nothing or by a non-hex character is refused: "0xg"
    // gives false, while "0x1F" gives 31 through base 0.
    if (IsHexPrefix(text.substr(at)) &&
        (text.size() == at + 2 || !platform::ascii::IsXDigit(text[at + 2])))
        return false;
    return ScanWithBase(text, 0, value) != 0;
}

bool IsHexPrefix(std::string_view text)
{
    return text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
}

bool ScanUnsigned(std::string_view text, int base, uint64_t& value)
{
    return ScanWithBase(text, base, value) != 0;
}

int ScanDottedQuad(std::string_view text, uint64_t parts[4])
{
    int read = 0;
    while (read < 4) {
        uint64_t value = 0;
        const std::size_t used = ScanWithBase(text, 10, value);
        if (used == 0)
            break;
        parts[read++] = value;
        text.remove_prefix(used);
        // After the fourth number any trailing text is ignored; "10.0" returns 2, stopping where
        // the next dot is missing.
        if (read < 4) {
            if (text.empty() || text.front() != '.')
                break;
            text.remove_prefix(1);
        }
    }
    return read;
}

bool DottedQuadValue(const uint64_t parts[4], uint32_t& value)
{
    value = 0;
    for (int i = 0; i < 4; ++i) {
        if (parts[i] > 255)
            return false;
        value = value << 8 | static_cast<uint32_t>(parts[i]);
    }
    return true;
}

std::string IPv4Warning(const std::string& text, const char* values)
{
    return std::string("Warning: unable to extract IPv4 address:\nAddresses should be formatted as 'w.x.y.z', where the ") +
           values + " of w, x, y and z are 0 to 255 inclusive.\nThe string recieved was '" + text + "'.\n\n";
}

int ScanHexGroups(std::string_view text, uint16_t groups[8], bool& more)
{
    more = false;
    int read = 0;
    for (;;) {
        uint64_t value = 0;
        const std::size_t used = ScanWithBase(text, 16, value);
        if (used == 0 || value > 0xFFFF)
            break;
        // The count is checked only after a ninth group parses, so groups[0] is the last element
        // ever written and a ninth group just sets more.
        if (read == 8) {
            more = true;
            break;
        }
        groups[7 - read++] = static_cast<uint16_t>(value);
        text.remove_prefix(used);
        if (text.empty() || text.front() != ':')
            break;
        text.remove_prefix(1);
    }
    return read;
}

std::string FormatIPv4(uint32_t value)
{
    char text[16];
    char* end = text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        end = std::to_chars(end, text + sizeof text, value >> shift & 0xFF).ptr;
        if (shift != 0)
            *end++ = '.';
    }
    return std::string(text, end);
}

std::string FormatIPv6(const uint16_t groups[8])
{
    static const char digits[] = "0123456789ABCDEF";
    // The string is prefilled with 39 colons; each group overwrites positions 5i to 5i+3, leaving
    // the colon at 5i+4.
    std::string text(39, ':');
    for (int i = 0; i < 8; ++i) {
        const uint16_t group = groups[7 - i];
        for (int d = 0; d < 4; ++d)
            text[5 * i + d] = digits[group >> (12 - 4 * d) & 0xF];
    }
    return text;
}

std::string FormatTlvType(unsigned int type)
{
    // "0x%x" alone would print 0 as "0x0".
    if (type == 0)
        return "0";
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", type);
    return text;
}
