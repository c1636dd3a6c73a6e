#pragma once

#include <cstdint>
#include <string>

#include "qmi/voice/VOICEMessage.h"

// Dials a number: CallNumber (TLV 0x01, the characters alone) and CallType (TLV 0x10).
class VOICEDialCallReq : public VOICERequest {
public:
    VOICEDialCallReq() : VOICERequest(Def()) {}
    static const MessageDef& Def();

    bool IsCallNumberPresent() const { return callNumberTlv.Present(); }
    bool IsCallTypePresent() const { return callTypeTlv.Present(); }

private:
    // The number as written; "NULL" stands for none.
    bool SetCallNumber(std::string& value);

    TlvSlot callNumberTlv;
    std::string callNumber;
    TlvSlot callTypeTlv;
    uint8_t callType = 0xFF;
};

// The id of the new call (TLV 0x01 or 0x10) and the alpha identifier the network gave it.
class VOICEDialCallRsp : public VOICECallIdRsp {
public:
    VOICEDialCallRsp() : VOICECallIdRsp(Def()) {}
    static const MessageDef& Def();

    bool IsAlphaIdPresent() const { return alphaIdTlv.Present(); }

private:
    TlvSlot alphaIdTlv;
    uint8_t alphaDcs = 0xFF;
    std::string alphaText;
};
