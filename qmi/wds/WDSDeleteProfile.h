#pragma once

#include "qmi/wds/WDSProfileSettings.h"

// Deletes one stored profile: the text is ProfileType, then ProfileIndex.
class WDSDeleteProfileReq : public WDSProfileIdentifier<Message> {
public:
    WDSDeleteProfileReq() : WDSProfileIdentifier(Def()) {}
    static const MessageDef& Def();
};

class WDSDeleteProfileRsp : public ResponseMessage {
public:
    WDSDeleteProfileRsp() : ResponseMessage(Def()) {}
    static const MessageDef& Def();
};
