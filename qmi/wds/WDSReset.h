#pragma once

#include "qmi/core/Message.h"

// Resets the WDS service of the module.
class WDSResetReq : public Message {
public:
    WDSResetReq() : Message(Def()) {}
    static const MessageDef& Def();
};

class WDSResetRsp : public ResponseMessage {
public:
    WDSResetRsp() : ResponseMessage(Def()) {}
    static const MessageDef& Def();
};
