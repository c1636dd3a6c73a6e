#pragma once

#include "qmi/voice/VOICEMessage.h"

// Answers an incoming call. The request names the call by CallId; the response names it as TLV 0x01 or 0x20.
class VOICEAnswerCallReq : public VOICECallIdReq {
public:
    VOICEAnswerCallReq() : VOICECallIdReq(Def()) {}
    static const MessageDef& Def();
};

class VOICEAnswerCallRsp : public VOICECallIdRsp {
public:
    VOICEAnswerCallRsp() : VOICECallIdRsp(Def()) {}
    static const MessageDef& Def();
};
