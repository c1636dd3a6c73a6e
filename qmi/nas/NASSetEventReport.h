#pragma once

#include <cstdint>
#include <vector>

#include "qmi/core/Message.h"

// Asks the module to report the signal strength whenever it crosses one of the thresholds:
// ReportSigStrength, then one SignalStrengthThreshold attribute per threshold (at least
// one), each a signed value on the module's scale.
class NASSetEventReportReq : public Message {
public:
    NASSetEventReportReq() : Message(Def()) {}
    static const MessageDef& Def();

private:
    TlvSlot signalStrengthIndicatorTlv;
    uint8_t reportSignalStrength = 0xFF;
    uint8_t numThresholds = 0;
    std::vector<int8_t> thresholds;
};

class NASSetEventReportRsp : public ResponseMessage {
public:
    NASSetEventReportRsp() : ResponseMessage(Def()) {}
    static const MessageDef& Def();
};

// The signal strength the module reports on its own.
class NASEventReportInd : public Message {
public:
    NASEventReportInd() : Message(Def()) {}
    static const MessageDef& Def();

    bool IsSignalStrengthPresent() const { return signalStrengthTlv.Present(); }
    // -1 when not received.
    int8_t GetSignalStrength() const { return signalStrength; }
    // 0xFF when not received.
    uint8_t GetRadioIf() const { return radioIf; }

private:
    TlvSlot signalStrengthTlv;
    int8_t signalStrength = -1;
    uint8_t radioIf = 0xFF;
};
