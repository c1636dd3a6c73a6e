#pragma once

#include <cstdint>

// QMI services (the service type of a message and of its service file).
inline constexpr uint8_t QMI_SVC_CTL = 0;
inline constexpr uint8_t QMI_SVC_WDS = 1;
inline constexpr uint8_t QMI_SVC_DMS = 2;
inline constexpr uint8_t QMI_SVC_NAS = 3;
inline constexpr uint8_t QMI_SVC_QOS = 4;
inline constexpr uint8_t QMI_SVC_VOICE = 9;
// The service type of a buffer nobody has stamped yet.
inline constexpr uint8_t QMI_SVC_NONE = 0xFF;
using QmiServiceType = uint8_t;

// Control flags of a service message: what kind of message it is.
inline constexpr uint8_t QMI_CTL_FLAG_REQUEST = 0;
inline constexpr uint8_t QMI_CTL_FLAG_RESPONSE = 2;
inline constexpr uint8_t QMI_CTL_FLAG_INDICATION = 4;
using QmiControlType = uint8_t;

// The key of a message kind: service << 24 | control << 16 | message id. The registry
// finds received buffers by it and the main window dispatches on it.
using MsgUID = uint32_t;

constexpr MsgUID MakeMsgUID(uint8_t serviceType, uint8_t controlType, uint16_t messageType)
{
    return static_cast<MsgUID>(serviceType) << 24 | static_cast<MsgUID>(controlType) << 16 | messageType;
}

// An IPv6 address as eight 16-bit groups. Element 7 is the group written first in text,
// element 0 the last; on the wire the elements go out 0 to 7, each little-endian, so the
// address travels least significant byte first.
struct IPV6ADDR {
    uint16_t groups[8] = {};

    // Sets all sixteen bytes to `byte` (0 gives the all-zero address).
    void Fill(uint8_t byte)
    {
        for (uint16_t& g : groups)
            g = static_cast<uint16_t>(byte << 8 | byte);
    }

    bool operator==(const IPV6ADDR&) const = default;
};
