#pragma once

#include "qmi/qos/QosMessage.h"

// Releases the granted QoS of the identifiers listed. The list TLV is spelt
// "QosIdentiferListTlv" here, in the text form and in print.
class QOSReleaseQosReq : public QosIdentifierListRequest {
public:
    QOSReleaseQosReq() : QosIdentifierListRequest(Def(), Tlvs()) {}
    static const MessageDef& Def();

private:
    static const QosTable& Tlvs();
};

class QOSReleaseQosRsp : public QosResponse {
public:
    QOSReleaseQosRsp() : QosResponse(Def(), ResultOnly()) {}
    static const MessageDef& Def();
};
