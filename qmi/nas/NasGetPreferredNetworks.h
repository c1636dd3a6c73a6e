/*
 * Declares the preferred networks request and a response that takes its list storage and getters,
 * including each entry's radio access tech, from NasPreferredNetworks.
 */
#pragma once

#include "qmi/core/Message.h"
#include "qmi/nas/NasNetworkLists.h"

// Reads the module's list of preferred networks.
class NasGetPreferredNetworksReq : public Message {
public:
    NasGetPreferredNetworksReq() : Message(Def()) {}
    static const MessageDef& Def();
};

class NasGetPreferredNetworksRsp : public NasPreferredNetworks<ResponseMessage> {
public:
    NasGetPreferredNetworksRsp() : NasPreferredNetworks(Def()) {}
    static const MessageDef& Def();
};
