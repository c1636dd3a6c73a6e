#pragma once

#include "qmi/qos/QosMessage.h"

// Resumes the granted QoS of the identifiers listed ("QosIdentifierListTlv").
class QOSResumeQosReq : public QosIdentifierListRequest {
public:
    QOSResumeQosReq() : QosIdentifierListRequest(Def()) {}
    static const MessageDef& Def();
};

class QOSResumeQosRsp : public QosResponse {
public:
    QOSResumeQosRsp() : QosResponse(Def(), ResultOnly()) {}
    static const MessageDef& Def();
};
