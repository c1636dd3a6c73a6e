#pragma once

#include <cstdint>
#include <string>

#include "qmi/core/Message.h"

// Starts a packet-data call. The main window sends it with an empty body; every attribute
// is optional and they may come in any order. Pack writes the TLVs in the order of the
// members, whatever the order of the text.
class WDSStartNetworkInterfaceReq : public Message {
public:
    WDSStartNetworkInterfaceReq() : Message(Def()) {}
    static const MessageDef& Def();

private:
    TlvSlot techPrefTlv;
    uint8_t techPref = 0;
    TlvSlot profileId3gppTlv;
    uint8_t profileId3gpp = 0;
    TlvSlot profileId3gpp2Tlv;
    uint8_t profileId3gpp2 = 0;
    TlvSlot primaryDnsPrefTlv;
    uint32_t primaryDnsPref = 0;
    TlvSlot secondaryDnsPrefTlv;
    uint32_t secondaryDnsPref = 0;
    TlvSlot primaryNbnsPrefTlv;
    uint32_t primaryNbnsPref = 0;
    TlvSlot secondaryNbnsPrefTlv;
    uint32_t secondaryNbnsPref = 0;
    TlvSlot apnNameTlv;
    std::string apnName;
    TlvSlot ipv4AddrPrefTlv;
    uint32_t ipv4AddrPref = 0;
    TlvSlot authPrefTlv;
    uint8_t authPref = 0;
    // The user name and password travel with at most 255 characters: a longer one is refused.
    TlvSlot usernameTlv;
    std::string username;
    TlvSlot passwordTlv;
    std::string password;
    TlvSlot ipFamilyPrefTlv;
    uint8_t ipFamilyPref = 0;
    TlvSlot enableAutoConnectTlv;
    uint8_t enableAutoConnect = 0;
};

class WDSStartNetworkInterfaceRsp : public ResponseMessage {
public:
    WDSStartNetworkInterfaceRsp() : ResponseMessage(Def()) {}
    static const MessageDef& Def();

    bool IsPktDataHandlePresent() const { return packetDataHandleTlv.Present(); }
    // The handle of the started call, for the stop request; 0xFFFFFFFF when not received.
    uint32_t GetPktDataHandle() const { return pktDataHandle; }
    bool IsCallEndReasonPresent() const { return callEndReasonTlv.Present(); }

private:
    TlvSlot packetDataHandleTlv;
    uint32_t pktDataHandle = 0xFFFFFFFF;
    TlvSlot callEndReasonTlv;
    uint16_t callEndReason = 0xFFFF;
};
