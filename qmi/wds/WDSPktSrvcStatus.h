#pragma once

#include <cstdint>

#include "qmi/core/Message.h"

// Whether the data call is up: asked for by the request, and reported by the module on its
// own through the indication. ConnectionStatus 2 means up, 1 down.
class WDSGetPktSrvcStatusReq : public Message {
public:
    WDSGetPktSrvcStatusReq() : Message(Def()) {}
    static const MessageDef& Def();
};

class WDSGetPktSrvcStatusRsp : public ResponseMessage {
public:
    WDSGetPktSrvcStatusRsp() : ResponseMessage(Def()) {}
    static const MessageDef& Def();

    bool IsConnectionStatusPresent() const { return connectionStatusTlv.Present(); }
    uint8_t GetConnectionStatus() const { return connectionStatus; }

private:
    TlvSlot connectionStatusTlv;
    uint8_t connectionStatus = 0xFF;
};

class WDSPktSrvcStatusInd : public Message {
public:
    WDSPktSrvcStatusInd() : Message(Def()) {}
    static const MessageDef& Def();

    // 0xFF when the status TLV was not received.
    virtual uint8_t GetConnectionStatus() const { return connectionStatus; }
    virtual uint8_t GetReconfigurationRequired() const { return reconfigurationRequired; }
    bool IsPacketServiceStatusPresent() const { return packetServiceStatusTlv.Present(); }
    bool IsCallEndReasonPresent() const { return callEndReasonTlv.Present(); }
    bool IsIpFamilyPresent() const { return ipFamilyTlv.Present(); }

private:
    TlvSlot packetServiceStatusTlv;
    uint8_t connectionStatus = 0xFF;
    uint8_t reconfigurationRequired = 0xFF;
    TlvSlot callEndReasonTlv;
    uint16_t callEndReason = 0xFFFF;
    TlvSlot ipFamilyTlv;
    uint8_t ipFamily = 0xFF;
};
