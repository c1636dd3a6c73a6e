#pragma once

#include <cstdint>

#include "qmi/core/Message.h"

// Attaches to or detaches from the packet domain: PsAttachAction 1 attach, 2 detach. The
// main window detaches after a data call has ended.
class NasInitiateAttachReq : public Message {
public:
    NasInitiateAttachReq() : Message(Def()) {}
    static const MessageDef& Def();

private:
    TlvSlot psAttachActionTlv;
    uint8_t psAttachAction = 0;
};

class NasInitiateAttachRsp : public ResponseMessage {
public:
    NasInitiateAttachRsp() : ResponseMessage(Def()) {}
    static const MessageDef& Def();
};
