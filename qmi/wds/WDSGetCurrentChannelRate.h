/*
 * Declares the empty request and the response's four rate getters. No presence test is exposed, so
 * a missing rate TLV and a reported rate of zero both read as 0.
 */
#pragma once

#include <cstdint>

#include "qmi/core/Message.h"

// Reads the current and maximum channel rates of the data call.
class WDSGetCurrentChannelRateReq : public Message {
public:
    WDSGetCurrentChannelRateReq() : Message(Def()) {}
    static const MessageDef& Def();
};

class WDSGetCurrentChannelRateRsp : public ResponseMessage {
public:
    WDSGetCurrentChannelRateRsp() : ResponseMessage(Def()) {}
    static const MessageDef& Def();

    // 0 when the rates were not received.
    uint32_t GetCurrentChannelTXRate() const { return currentChannelTXRate; }
    uint32_t GetCurrentChannelRXRate() const { return currentChannelRXRate; }
    uint32_t GetMaxChannelTXRate() const { return maxChannelTXRate; }
    uint32_t GetMaxChannelRXRate() const { return maxChannelRXRate; }

private:
    // All four rates are bound to this one slot.
    TlvSlot channelRateTlv;
    uint32_t currentChannelTXRate = 0;
    uint32_t currentChannelRXRate = 0;
    uint32_t maxChannelTXRate = 0;
    uint32_t maxChannelRXRate = 0;
};
