/*
 * Defines the voice indication 0x002E that lists every call: TLV 0x01 holds a count byte,
 * numCalls, then that many call entries of seven one-byte fields each, filled into calls. The TLV
 * prints through PrintArrayOfCallInformation instead of the table's field lines, and the message
 * is registered with the factory.
 */
#include "qmi/voice/VOICEAllCallStatus.h"

#include <ostream>

#include "qmi/core/MessageFactory.h"

const MessageDef& VOICEAllCallStatusInd::Def()
{
    using F = Fields<VOICEAllCallStatusInd>;
    using E = Fields<VOICECallInformation>;
    using C = VOICECallInformation;
    using Self = F::Self;
    // Built once, on the first call to Def; each constructor calls Def, so all instances share
    // this definition.
    static const MessageDef def(
        QMI_SVC_VOICE, 0x002E, QMI_CTL_FLAG_INDICATION, "QMI_VOICE_ALL_CALL_STATUS_IND",
        {F::Tlv(0x01, "ArrayOfCallInformationTlv", &Self::arrayOfCallInformationTlv,
                {F::Count8(&Self::numCalls, "NumCalls"),
                 F::List(&Self::calls, {E::U8(&C::callId, "CallId"), E::U8(&C::callState, "CallState"),
                                        E::U8(&C::callType, "CallType"), E::U8(&C::direction, "Direction"),
                                        E::U8(&C::mode, "Mode"), E::U8(&C::isMpty, "IsMpty"), E::U8(&C::als, "Als")})})
             .Printer(&Self::PrintArrayOfCallInformation)});
    return def;
}

// One group per call, headed by the TLV's label and the call's index; nothing for none.
void VOICEAllCallStatusInd::PrintArrayOfCallInformation(std::ostream& os) const
{
    // Each entry's label carries its index with no space, so the second call prints "
    // ArrayOfCallInformationTlv1". The unsigned casts print each uint8_t as a number: a CallId of
    // 1 prints "1", not the character with code 1.
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const VOICECallInformation& c = calls[i];
        os << "  ArrayOfCallInformationTlv" << i << "\n    CallId " << unsigned(c.callId) << "\n    CallState "
           << unsigned(c.callState) << "\n    CallType " << unsigned(c.callType) << "\n    Direction "
           << unsigned(c.direction) << "\n    Mode " << unsigned(c.mode) << "\n    IsMpty " << unsigned(c.isMpty)
           << "\n    Als " << unsigned(c.als) << '\n';
    }
}

QMI_REGISTER_MESSAGE(VOICEAllCallStatusInd)
