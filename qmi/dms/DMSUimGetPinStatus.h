#pragma once

#include "qmi/core/Message.h"
#include "qmi/dms/DMSStateTlvs.h"

// The states of the SIM's two PINs and the attempts left for each.
class DMSUimGetPinStatusReq : public Message {
public:
    DMSUimGetPinStatusReq() : Message(Def()) {}
    static const MessageDef& Def();
};

class DMSUimGetPinStatusRsp : public DMSPinStatusTlvs<ResponseMessage> {
public:
    DMSUimGetPinStatusRsp() : DMSPinStatusTlvs(Def()) {}
    static const MessageDef& Def();
};
