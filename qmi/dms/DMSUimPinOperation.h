#pragma once

#include <cstdint>
#include <string>

#include "qmi/core/Message.h"

// What the four PIN operations (set protection, verify, unblock, change) share. Each
// request carries one TLV 0x01: the PIN's id (1 PIN1, 2 PIN2) first, then its settings
// and texts, all required and in their order; each response carries the result and the
// attempts left.

// A PIN or PUK text of a request: a length byte, then the characters. Never shown: it
// prints as four asterisks ("NULL" when empty) and is hidden in dumps and warnings.
template <class C>
FieldDef PinText(std::string C::* member, const char* name)
{
    return Fields<C>::String8(member, name).Masked("****", true);
}

class DMSUimPinOperationRsp : public ResponseMessage {
public:
    bool IsRetriesLeftPresent() const { return retriesLeftTlv.Present(); }
    // 0xFF when the retries TLV was not received.
    uint8_t GetVerifyRetriesLeft() const { return verifyRetriesLeft; }
    uint8_t GetUnblockRetriesLeft() const { return unblockRetriesLeft; }

protected:
    using ResponseMessage::ResponseMessage;

    // TLV 0x10, whose label line some of the responses end in a blank.
    template <class C>
    static TlvDef RetriesLeftTlv(const char* line)
    {
        using F = Fields<C>;
        return F::Tlv(0x10, "RetriesLeftTlv", &DMSUimPinOperationRsp::retriesLeftTlv,
                      {F::U8(&DMSUimPinOperationRsp::verifyRetriesLeft, "VerifyRetriesLeft"),
                       F::U8(&DMSUimPinOperationRsp::unblockRetriesLeft, "UnblockRetriesLeft")})
            .PrintAs(line);
    }

private:
    TlvSlot retriesLeftTlv;
    uint8_t verifyRetriesLeft = 0xFF;
    uint8_t unblockRetriesLeft = 0xFF;
};
