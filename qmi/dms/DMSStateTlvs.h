#pragma once

#include <cstdint>

#include "qmi/core/Message.h"

// The TLVs a response and the event report indication share, with their accessors. Each
// is a layer between the message base (Message or ResponseMessage) and the class; the
// class lists the TLV in its table through the layer's helper.

// The power state: PowerStatus and BatteryLvl, 0xFF until read.
template <class Base>
class DMSPowerStateTlv : public Base {
public:
    bool IsPowerStatePresent() const { return powerStateTlv.Present(); }
    uint8_t GetPowerStatus() const { return powerStatus; }
    uint8_t GetBatteryLvl() const { return batteryLvl; }

protected:
    using Base::Base;

    template <class C>
    static TlvDef PowerStateTlv(uint8_t id)
    {
        using F = Fields<C>;
        return F::Tlv(id, "PowerStateTlv", &DMSPowerStateTlv::powerStateTlv,
                      {F::U8(&DMSPowerStateTlv::powerStatus, "PowerStatus"),
                       F::U8(&DMSPowerStateTlv::batteryLvl, "BatteryLvl")});
    }

private:
    TlvSlot powerStateTlv;
    uint8_t powerStatus = 0xFF;
    uint8_t batteryLvl = 0xFF;
};

// The states of PIN1 (TLV 0x11) and PIN2 (TLV 0x12): the status (QmiPinStatusNames) and
// the verify and unblock attempts left, 0xFF until read.
template <class Base>
class DMSPinStatusTlvs : public Base {
public:
    bool IsPin1StatusPresent() const { return pin1StatusTlv.Present(); }
    uint8_t GetPin1Status() const { return pin1Status; }
    uint8_t GetPin1VerifyRetriesLeft() const { return pin1VerifyRetriesLeft; }
    uint8_t GetPin1UnblockRetriesLeft() const { return pin1UnblockRetriesLeft; }
    bool IsPin2StatusPresent() const { return pin2StatusTlv.Present(); }
    uint8_t GetPin2Status() const { return pin2Status; }
    uint8_t GetPin2VerifyRetriesLeft() const { return pin2VerifyRetriesLeft; }
    uint8_t GetPin2UnblockRetriesLeft() const { return pin2UnblockRetriesLeft; }

protected:
    using Base::Base;

    template <class C>
    static TlvDef Pin1StatusTlv()
    {
        using F = Fields<C>;
        return F::Tlv(0x11, "Pin1StatusTlv", &DMSPinStatusTlvs::pin1StatusTlv,
                      {F::U8(&DMSPinStatusTlvs::pin1Status, "Pin1Status"),
                       F::U8(&DMSPinStatusTlvs::pin1VerifyRetriesLeft, "Pin1VerifyRetriesLeft"),
                       F::U8(&DMSPinStatusTlvs::pin1UnblockRetriesLeft, "Pin1UnblockRetriesLeft")});
    }
    template <class C>
    static TlvDef Pin2StatusTlv()
    {
        using F = Fields<C>;
        return F::Tlv(0x12, "Pin2StatusTlv", &DMSPinStatusTlvs::pin2StatusTlv,
                      {F::U8(&DMSPinStatusTlvs::pin2Status, "Pin2Status"),
                       F::U8(&DMSPinStatusTlvs::pin2VerifyRetriesLeft, "Pin2VerifyRetriesLeft"),
                       F::U8(&DMSPinStatusTlvs::pin2UnblockRetriesLeft, "Pin2UnblockRetriesLeft")});
    }

private:
    TlvSlot pin1StatusTlv;
    uint8_t pin1Status = 0xFF;
    uint8_t pin1VerifyRetriesLeft = 0xFF;
    uint8_t pin1UnblockRetriesLeft = 0xFF;
    TlvSlot pin2StatusTlv;
    uint8_t pin2Status = 0xFF;
    uint8_t pin2VerifyRetriesLeft = 0xFF;
    uint8_t pin2UnblockRetriesLeft = 0xFF;
};
