/*
 * Declares the request, whose list fields come from the NasPreferredNetworks base, and a
 * result-only response; each gets its layout from Def.
 */
#pragma once

#include "qmi/core/Message.h"
#include "qmi/nas/NasNetworkLists.h"

// Writes the module's list of preferred networks.
class NasSetPreferredNetworksReq : public NasPreferredNetworks<Message> {
public:
    NasSetPreferredNetworksReq() : NasPreferredNetworks(Def()) {}
    static const MessageDef& Def();
};

class NasSetPreferredNetworksRsp : public ResponseMessage {
public:
    NasSetPreferredNetworksRsp() : ResponseMessage(Def()) {}
    static const MessageDef& Def();
};
