#pragma once

#include "qmi/core/Message.h"
#include "qmi/dms/DMSStateTlvs.h"

// The module's power state and battery level; the first request the main window sends on
// a new connection.
class DMSGetPowerStateReq : public Message {
public:
    DMSGetPowerStateReq() : Message(Def()) {}
    static const MessageDef& Def();
};

class DMSGetPowerStateRsp : public DMSPowerStateTlv<ResponseMessage> {
public:
    DMSGetPowerStateRsp() : DMSPowerStateTlv(Def()) {}
    static const MessageDef& Def();
};
