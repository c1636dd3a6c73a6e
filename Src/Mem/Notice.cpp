/*
 * Constructs the status and device notices and allocates their THeapObject forms with nothrow new,
 * forwarding the arguments, so allocation failure returns null instead of throwing.
 */
#include "Src/Mem/Notice.h"

StatusNotice::StatusNotice(const std::string& text, uint8_t level)
    : Notice(NT_STATUS), m_text(text), m_level(level)
{
}

// The adapter list is copied here, so later changes to the caller's list never reach the notice.
DeviceNotice::DeviceNotice(const std::string& text, uint8_t state, const DeviceNameList& deviceNames)
    : Notice(NT_DEVICE), m_text(text), m_state(state), m_deviceNames(deviceNames)
{
}

StatusNotice* NewStatusNotice(const std::string& text, uint8_t level)
{
    return new (std::nothrow) THeapObject<StatusNotice>(text, level);
}

DeviceNotice* NewDeviceNotice(const std::string& text, uint8_t state, const DeviceNameList& deviceNames)
{
    return new (std::nothrow) THeapObject<DeviceNotice>(text, state, deviceNames);
}
