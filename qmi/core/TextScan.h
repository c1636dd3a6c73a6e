#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Scanners of the request text form and of the TLV field grammar, shared by Message and
// Tlv. None of them publishes anything; their callers word the warnings.

// White space of the text form: blanks, tabs, line ends, vertical tabs, form feeds.
bool IsTextSpace(char c);

// Splits a text into words separated by any amount of white space.
class WordReader {
public:
    explicit WordReader(std::string_view text) : rest(text) {}
    // The next word; false at the end of the text.
    bool Next(std::string_view& word);

private:
    std::string_view rest;
};

// A number as the C "%i" conversion reads it (leading blanks, a sign, decimal, 0x
// hexadecimal or leading-0 octal; characters after the number ignored), into 64 bits
// (a negative number wraps, so its low bits are the two's complement). False when the
// text does not begin with a number, "0x" without a hexadecimal digit after it included.
bool ScanInteger(std::string_view text, uint64_t& value);

// True when the text begins with "0x" or "0X".
bool IsHexPrefix(std::string_view text);

// An unsigned number in `base` (16 accepts a leading "0x"), like "%x" and "%u" read it,
// into 64 bits (after a "-" sign the number wraps, as in ScanInteger). False when the text
// does not begin with a number.
bool ScanUnsigned(std::string_view text, int base, uint64_t& value);

// Reads up to four numbers separated by "." as "%u.%u.%u.%u" does; returns how many were
// read (parts not read are left as they were).
int ScanDottedQuad(std::string_view text, uint64_t parts[4]);

// The address of four dotted parts, the first in the most significant byte; false when a
// part is above 255.
bool DottedQuadValue(const uint64_t parts[4], uint32_t& value);

// The warning for a dotted address with a part above 255. `values` is the word the text uses
// ("values" for the message's own parser, "value" for the TLV classes').
std::string IPv4Warning(const std::string& text, const char* values);

// Reads hexadecimal 16-bit groups separated by ":" as "%hx:%hx:...:%hx" does, the first
// group into groups[7]; returns how many were read (at most 8), and sets `more` when a
// ninth group follows. A group whose value does not fit 16 bits ends the scan.
int ScanHexGroups(std::string_view text, uint16_t groups[8], bool& more);

// "w.x.y.z", w the most significant byte.
std::string FormatIPv4(uint32_t value);

// The eight groups from groups[7] down to groups[0], each as four upper-case hexadecimal
// digits, separated by ":".
std::string FormatIPv6(const uint16_t groups[8]);

// A TLV type as the warnings show it: "0x" and lower-case hexadecimal digits; 0 as "0".
std::string FormatTlvType(unsigned int type);
