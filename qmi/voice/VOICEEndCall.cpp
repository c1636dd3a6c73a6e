/*
 * Builds the VOICE end-call request and response definitions, both under message id 0x0021, and
 * registers both classes through QMI_REGISTER_MESSAGE.
 */
#include "qmi/voice/VOICEEndCall.h"

#include "qmi/core/MessageFactory.h"

const MessageDef& VOICEEndCallReq::Def()
{
    static const MessageDef def(QMI_SVC_VOICE, 0x0021, QMI_CTL_FLAG_REQUEST, "QMI_VOICE_END_CALL_REQ",
                                {CallIdTlv<VOICEEndCallReq>()});
    return def;
}

const MessageDef& VOICEEndCallRsp::Def()
{
    using Self = VOICEEndCallRsp;
    // The result code comes first; the shared call-id TLV is read at 0x01, or at 0x10 through
    // CallIdTlv's AltId.
    static const MessageDef def(QMI_SVC_VOICE, 0x0021, QMI_CTL_FLAG_RESPONSE, "QMI_VOICE_END_CALL_RSP",
                                {Fields<Self>::ResultCodeTlv(), CallIdTlv<Self>(0x10)});
    return def;
}

QMI_REGISTER_MESSAGE(VOICEEndCallReq)
QMI_REGISTER_MESSAGE(VOICEEndCallRsp)
