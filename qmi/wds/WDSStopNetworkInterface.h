#pragma once

#include <cstdint>

#include "qmi/core/Message.h"

// Stops the packet-data call named by its handle. The text must begin with PktDataHandle;
// DisableAutoconnect may follow. Packing also writes the request's header and handle to
// the log.
class WDSStopNetworkInterfaceReq : public Message {
public:
    WDSStopNetworkInterfaceReq() : Message(Def()) {}
    static const MessageDef& Def();

    bool Pack() override;

private:
    TlvSlot packetDataHandleTlv;
    uint32_t pktDataHandle = 0;
    TlvSlot disableAutoconnectTlv;
    uint8_t disableAutoconnect = 0;
};

class WDSStopNetworkInterfaceRsp : public ResponseMessage {
public:
    WDSStopNetworkInterfaceRsp() : ResponseMessage(Def()) {}
    static const MessageDef& Def();
};
