#pragma once

#include "qmi/qos/QosMessage.h"

// Resets the QOS service of the module. The request carries no TLV.
class QOSResetReq : public QosMessage {
public:
    QOSResetReq() : QosMessage(Def(), NoTlvs()) {}
    static const MessageDef& Def();
};

class QOSResetRsp : public QosResponse {
public:
    QOSResetRsp() : QosResponse(Def(), ResultOnly()) {}
    static const MessageDef& Def();
};
