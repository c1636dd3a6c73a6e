/*
 * Helpers for byte-exact tests: turn space-separated hex text into bytes, print bytes back as
 * upper-case hex, and build a received MsgBuf stamped with a service type.
 */
#pragma once

#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "qmi/core/MsgBuf.h"

// "00 02 01 24" <-> bytes, for byte-exact tables.
inline std::vector<uint8_t> Bytes(const std::string& hex)
{
    std::vector<uint8_t> bytes;
    std::istringstream in(hex);
    unsigned int value = 0;
    // Reading stops at the first token that is not hex, and each value keeps only its low 8 bits,
    // so "1FF" becomes 0xFF.
    while (in >> std::hex >> value)
        bytes.push_back(static_cast<uint8_t>(value));
    return bytes;
}

inline std::string Hex(const uint8_t* data, std::size_t size)
{
    std::string text;
    char byte[4];
    for (std::size_t i = 0; i < size; ++i) {
        // Only the first byte has no leading space; the 4-byte buffer fits a space, two digits and
        // the terminator.
        std::snprintf(byte, sizeof byte, i == 0 ? "%02X" : " %02X", data[i]);
        text += byte;
    }
    return text;
}

inline std::string Hex(const MsgBuf* buffer)
{
    return buffer == nullptr ? "(none)" : Hex(buffer->GetData(), buffer->GetSize());
}

// A received buffer stamped with its service type.
inline MsgBuf Received(uint8_t serviceType, const std::string& hex)
{
    const std::vector<uint8_t> bytes = Bytes(hex);
    MsgBuf buffer(bytes.data(), static_cast<unsigned int>(bytes.size()));
    buffer.SetServiceType(serviceType);
    return buffer;
}
