/*
 * Declares the request, whose list fields come from the NasForbiddenNetworks base, and a
 * result-only response; each gets its layout from Def.
 */
#pragma once

#include "qmi/core/Message.h"
#include "qmi/nas/NasNetworkLists.h"

// Writes the module's list of forbidden networks.
class NasSetForbiddenNetworksReq : public NasForbiddenNetworks<Message> {
public:
    NasSetForbiddenNetworksReq() : NasForbiddenNetworks(Def()) {}
    static const MessageDef& Def();
};

class NasSetForbiddenNetworksRsp : public ResponseMessage {
public:
    NasSetForbiddenNetworksRsp() : ResponseMessage(Def()) {}
    static const MessageDef& Def();
};
