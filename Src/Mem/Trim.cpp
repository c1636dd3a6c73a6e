/*
 * Trims strings in place by erasing around the first and last characters not in kTrimWhiteSpace.
 */
#include "Src/Mem/Trim.h"

std::string& TrimLeft(std::string& text)
{
    text.erase(0, text.find_first_not_of(kTrimWhiteSpace));  // npos: all white, all erased
    return text;
}

std::string& TrimRight(std::string& text)
{
    const std::string::size_type last = text.find_last_not_of(kTrimWhiteSpace);
    // For " a " last is 1, so erase(2) leaves " a".
    text.erase(last == std::string::npos ? 0 : last + 1);
    return text;
}

std::string& Trim(std::string& text)
{
    return TrimLeft(TrimRight(text));
}
