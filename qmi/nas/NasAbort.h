#pragma once

#include <cstdint>

#include "qmi/core/Message.h"

// Cancels an outstanding NAS request, named by its transaction id (the text must begin
// with TxId). GetTransactionId answers that id, not the abort's own, which its header
// carries.
class NasAbortReq : public Message {
public:
    NasAbortReq() : Message(Def()) {}
    static const MessageDef& Def();

    uint16_t GetTransactionId() const override { return txId; }

private:
    TlvSlot txIdTlv;
    uint16_t txId = 0;
};

class NasAbortRsp : public ResponseMessage {
public:
    NasAbortRsp() : ResponseMessage(Def()) {}
    static const MessageDef& Def();
};
