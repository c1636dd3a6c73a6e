#pragma once

#include <cstdint>

#include "qmi/core/Message.h"

// Asks the module to report channel rates, transfer statistics, the data bearer and
// dormancy. Any attribute may come in any order, except that StatsMask comes right after
// StatsPeriod.
class WDSSetEventReportReq : public Message {
public:
    WDSSetEventReportReq() : Message(Def()) {}
    static const MessageDef& Def();

private:
    TlvSlot currentChannelRateIndicatorTlv;
    uint8_t reportChannelRate = 0xFF;
    TlvSlot transferStatisticsIndicatorTlv;
    uint8_t statsPeriod = 0xFF;
    uint32_t statsMask = 0xFFFFFFFF;
    TlvSlot dataBearerTechIndicatorTlv;
    uint8_t reportDataBearerTech = 0xFF;
    TlvSlot dormancyStatusIndicatorTlv;
    uint8_t reportDormancyStatus = 0xFF;
    TlvSlot currentDataBearerTechIndicatorTlv;
    uint8_t reportCurrentDataBearerTech = 0xFF;
};

class WDSSetEventReportRsp : public ResponseMessage {
public:
    WDSSetEventReportRsp() : ResponseMessage(Def()) {}
    static const MessageDef& Def();
};

// What the module reports; nothing in the program reads its values.
class WDSEventReportInd : public Message {
public:
    WDSEventReportInd() : Message(Def()) {}
    static const MessageDef& Def();

private:
    TlvSlot txOkCountTlv;
    uint32_t txOkCount = 0xFFFFFFFF;
    TlvSlot rxOkCountTlv;
    uint32_t rxOkCount = 0xFFFFFFFF;
    TlvSlot txErrCountTlv;
    uint32_t txErrCount = 0xFFFFFFFF;
    TlvSlot rxErrCountTlv;
    uint32_t rxErrCount = 0xFFFFFFFF;
    TlvSlot txOflCountTlv;
    uint32_t txOflCount = 0xFFFFFFFF;
    TlvSlot rxOflCountTlv;
    uint32_t rxOflCount = 0xFFFFFFFF;
    TlvSlot currentChannelRateTlv;
    uint32_t currentChannelTXRate = 0xFFFFFFFF;
    uint32_t currentChannelRXRate = 0xFFFFFFFF;
    TlvSlot dataBearerTechTlv;
    uint8_t dataBearerTech = 0xFF;
    TlvSlot dormancyStatusTlv;
    uint8_t dormancyStatus = 0xFF;
    TlvSlot currentDataBearerTechTlv;
    uint8_t currentNw = 0xFF;
    uint32_t ratMask = 0xFFFFFFFF;
    uint32_t soMask = 0xFFFFFFFF;
};
