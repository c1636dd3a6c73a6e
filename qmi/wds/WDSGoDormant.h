#pragma once

#include "qmi/core/Message.h"

// Asks the module to make the data call dormant.
class WDSGoDormantReq : public Message {
public:
    WDSGoDormantReq() : Message(Def()) {}
    static const MessageDef& Def();
};

class WDSGoDormantRsp : public ResponseMessage {
public:
    WDSGoDormantRsp() : ResponseMessage(Def()) {}
    static const MessageDef& Def();
};
