#pragma once

#include "qmi/voice/VOICEMessage.h"

// Ends a call. The request names the call by CallId; the response names it as TLV 0x01 or 0x10.
class VOICEEndCallReq : public VOICECallIdReq {
public:
    VOICEEndCallReq() : VOICECallIdReq(Def()) {}
    static const MessageDef& Def();
};

class VOICEEndCallRsp : public VOICECallIdRsp {
public:
    VOICEEndCallRsp() : VOICECallIdRsp(Def()) {}
    static const MessageDef& Def();
};
