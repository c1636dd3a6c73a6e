#pragma once

#include <string>

// Trimming in place. White space is " \t\r\n\b\v" (form feed is not white space here);
// white space between other characters is never touched. Each returns its argument.

// The white space the functions erase.
inline constexpr const char* kTrimWhiteSpace = " \t\r\n\b\v";

// Erases the white space before the first other character.
std::string& TrimLeft(std::string& text);

// Erases the white space after the last other character.
std::string& TrimRight(std::string& text);

// TrimRight, then TrimLeft.
std::string& Trim(std::string& text);
