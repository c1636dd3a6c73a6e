/*
 * Declares the emergency mode request, holding one byte that starts at 0xFF, and its response,
 * which carries only the result.
 */
#pragma once

#include <cstdint>

#include "qmi/core/Message.h"

// Puts the module into or out of emergency mode.
class NASSetSystemSelectionPreferenceReq : public Message {
public:
    NASSetSystemSelectionPreferenceReq() : Message(Def()) {}
    static const MessageDef& Def();

private:
    TlvSlot emergencyModeTlv;
    uint8_t emergencyMode = 0xFF;
};

// Adds nothing to ResponseMessage beyond its own definition.
class NASSetSystemSelectionPreferenceRsp : public ResponseMessage {
public:
    NASSetSystemSelectionPreferenceRsp() : ResponseMessage(Def()) {}
    static const MessageDef& Def();
};
