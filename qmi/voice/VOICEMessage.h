#pragma once

#include <cstdint>
#include <iosfwd>

#include "qmi/core/Message.h"

// What the VOICE call-control classes share. The application composes no VOICE request;
// the classes serve the registry.

// A VOICE request: every attribute is optional and they come in any order. Its readable
// form leaves an empty line after the opening brace.
class VOICERequest : public Message {
public:
    std::ostream& Print(std::ostream& os) const override;

protected:
    using Message::Message;
};

// A request naming one call by its id (TLV 0x01).
class VOICECallIdReq : public VOICERequest {
public:
    bool IsCallIdPresent() const { return callIdTlv.Present(); }

protected:
    using VOICERequest::VOICERequest;

    template <class C>
    static TlvDef CallIdTlv()
    {
        using F = Fields<C>;
        return F::Tlv(0x01, "CallIdTlv", &VOICECallIdReq::callIdTlv, {F::U8(&VOICECallIdReq::callId, "CallId")});
    }

private:
    TlvSlot callIdTlv;
    uint8_t callId = 0xFF;
};

// A response naming the call it acted on: its id arrives as TLV 0x01 or under a second
// number of the response's own.
class VOICECallIdRsp : public ResponseMessage {
public:
    bool IsCallIdPresent() const { return callIdTlv.Present(); }
    // 0xFF when not received.
    uint8_t GetCallId() const { return callId; }

protected:
    using ResponseMessage::ResponseMessage;

    template <class C>
    static TlvDef CallIdTlv(uint8_t secondId)
    {
        using F = Fields<C>;
        return F::Tlv(0x01, "CallIdTlv", &VOICECallIdRsp::callIdTlv, {F::U8(&VOICECallIdRsp::callId, "CallId")})
            .AltId(secondId);
    }

private:
    TlvSlot callIdTlv;
    uint8_t callId = 0xFF;
};
