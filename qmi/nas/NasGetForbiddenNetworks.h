/*
 * Declares the forbidden networks request and a response that takes its list storage, presence
 * check and code getters from NasForbiddenNetworks.
 */
#pragma once

#include "qmi/core/Message.h"
#include "qmi/nas/NasNetworkLists.h"

// Reads the module's list of forbidden networks.
class NasGetForbiddenNetworksReq : public Message {
public:
    NasGetForbiddenNetworksReq() : Message(Def()) {}
    static const MessageDef& Def();
};

class NasGetForbiddenNetworksRsp : public NasForbiddenNetworks<ResponseMessage> {
public:
    NasGetForbiddenNetworksRsp() : NasForbiddenNetworks(Def()) {}
    static const MessageDef& Def();
};
