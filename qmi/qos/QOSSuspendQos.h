#pragma once

#include "qmi/qos/QosMessage.h"

// Suspends the granted QoS of the identifiers listed ("QosIdentifierListTlv").
class QOSSuspendQosReq : public QosIdentifierListRequest {
public:
    QOSSuspendQosReq() : QosIdentifierListRequest(Def()) {}
    static const MessageDef& Def();
};

class QOSSuspendQosRsp : public QosResponse {
public:
    QOSSuspendQosRsp() : QosResponse(Def(), ResultOnly()) {}
    static const MessageDef& Def();
};
