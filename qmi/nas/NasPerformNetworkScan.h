#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "qmi/core/Message.h"
#include "qmi/nas/NasNetworkLists.h"

// One network the scan found: its codes, its status and its name.
struct NasNetworkInfo3gpp : FieldHost {
    uint16_t mobileCountryCode = 0;
    uint16_t mobileNetworkCode = 0;
    uint8_t networkStatus = 0;
    std::string networkDesc;
};

// The networks the module finds around it.
class NasPerformNetworkScanReq : public Message {
public:
    NasPerformNetworkScanReq() : Message(Def()) {}
    static const MessageDef& Def();
};

class NasPerformNetworkScanRsp : public ResponseMessage {
public:
    NasPerformNetworkScanRsp() : ResponseMessage(Def()) {}
    static const MessageDef& Def();

    bool IsNetworkInfo3gppPresent() const { return networkInfo3gppTlv.Present(); }
    // The fields of entry `index`; 0, or an empty name, for an index past the entries.
    uint16_t GetListMobileCountryCode(uint16_t index) const
    {
        return ListField(networks, index, &NasNetworkInfo3gpp::mobileCountryCode);
    }
    uint16_t GetListMobileNetworkCode(uint16_t index) const
    {
        return ListField(networks, index, &NasNetworkInfo3gpp::mobileNetworkCode);
    }
    uint8_t GetListNetworkStatus(uint16_t index) const
    {
        return ListField(networks, index, &NasNetworkInfo3gpp::networkStatus);
    }
    uint8_t GetListNetworkDescLen(uint16_t index) const
    {
        return static_cast<uint8_t>(GetListNetworkDesc(index).size());
    }
    std::string GetListNetworkDesc(uint16_t index) const
    {
        return ListField(networks, index, &NasNetworkInfo3gpp::networkDesc);
    }

private:
    TlvSlot networkInfo3gppTlv;
    uint16_t numNetworkInfos = 0;
    std::vector<NasNetworkInfo3gpp> networks;
};
