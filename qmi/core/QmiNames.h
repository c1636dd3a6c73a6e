#pragma once

#include <cstddef>
#include <string>

// Readable names of QMI codes, indexed by the code. A code at or beyond a table's size has
// no name; readers then show the code as a decimal number (QmiNameOr does exactly that).
inline constexpr std::size_t QMI_ERROR_NAME_COUNT = 46;
inline constexpr std::size_t QMI_DATA_BEARER_NAME_COUNT = 6;
inline constexpr std::size_t QMI_RADIO_IF_NAME_COUNT = 6;
inline constexpr std::size_t QMI_PIN_STATUS_NAME_COUNT = 8;
inline constexpr std::size_t QMI_SERVICE_NAME_COUNT = 5;

extern const char* const QmiErrorNames[QMI_ERROR_NAME_COUNT];
extern const char* const QmiDataBearerNames[QMI_DATA_BEARER_NAME_COUNT];
extern const char* const QmiRadioIfNames[QMI_RADIO_IF_NAME_COUNT];
extern const char* const Qmi3gppName;
extern const char* const QmiPinStatusNames[QMI_PIN_STATUS_NAME_COUNT];
extern const char* const QmiServiceNames[QMI_SERVICE_NAME_COUNT];

// The name of `code` in `table`, or the code in decimal when the table has no entry for it.
//     QmiNameOr(QmiServiceNames, 9) == "9"
template <std::size_t N>
std::string QmiNameOr(const char* const (&table)[N], unsigned long code)
{
    return code < N ? std::string(table[code]) : std::to_string(code);
}
