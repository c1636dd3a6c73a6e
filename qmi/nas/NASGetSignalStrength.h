#pragma once

#include <cstdint>
#include <vector>

#include "qmi/core/Message.h"

// One entry of the signal strength list: a strength on the module's scale and its radio
// interface.
struct NASSignalStrengthEntry : FieldHost {
    int8_t signalStrength = 0;
    uint8_t radioIf = 0;
};

// The current signal strength and radio interface, and the strength per radio interface.
class NASGetSignalStrengthReq : public Message {
public:
    NASGetSignalStrengthReq() : Message(Def()) {}
    static const MessageDef& Def();
};

class NASGetSignalStrengthRsp : public ResponseMessage {
public:
    NASGetSignalStrengthRsp() : ResponseMessage(Def()) {}
    static const MessageDef& Def();

    bool IsSignalStrengthPresent() const { return signalStrengthTlv.Present(); }
    // -1 when not received.
    int8_t GetSignalStrength() const { return signalStrength; }
    // 0xFF when not received.
    uint8_t GetRadioIf() const { return radioIf; }
    bool IsSignalStrengthListPresent() const { return signalStrengthListTlv.Present(); }
    uint16_t GetNumSignalStrengthListEntries() const { return numSignalStrengthListEntries; }
    // The fields of list entry `i`; 0 for an index past the entries held.
    int8_t GetListSignalStrength(unsigned int i) const
    {
        return i < signalStrengthList.size() ? signalStrengthList[i].signalStrength : 0;
    }
    uint8_t GetListRadioIf(unsigned int i) const
    {
        return i < signalStrengthList.size() ? signalStrengthList[i].radioIf : 0;
    }

private:
    TlvSlot signalStrengthTlv;
    int8_t signalStrength = -1;
    uint8_t radioIf = 0xFF;
    TlvSlot signalStrengthListTlv;
    uint16_t numSignalStrengthListEntries = 0;
    std::vector<NASSignalStrengthEntry> signalStrengthList;
};
