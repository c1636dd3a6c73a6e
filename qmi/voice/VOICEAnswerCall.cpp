/*
 * Defines the request and response of voice message 0x0022. The request holds only the call id
 * TLV. The response holds the result code, then the call id as TLV 0x20.
 */
#include "qmi/voice/VOICEAnswerCall.h"

#include "qmi/core/MessageFactory.h"

const MessageDef& VOICEAnswerCallReq::Def()
{
    static const MessageDef def(QMI_SVC_VOICE, 0x0022, QMI_CTL_FLAG_REQUEST, "QMI_VOICE_ANSWER_CALL_REQ",
                                {CallIdTlv<VOICEAnswerCallReq>()});
    return def;
}

const MessageDef& VOICEAnswerCallRsp::Def()
{
    using Self = VOICEAnswerCallRsp;
    // The 0x20 argument places the response's call id at TLV type 0x20 rather than the type the
    // request's CallIdTlv uses.
    static const MessageDef def(QMI_SVC_VOICE, 0x0022, QMI_CTL_FLAG_RESPONSE, "QMI_VOICE_ANSWER_CALL_RSP",
                                {Fields<Self>::ResultCodeTlv(), CallIdTlv<Self>(0x20)});
    return def;
}

QMI_REGISTER_MESSAGE(VOICEAnswerCallReq)
QMI_REGISTER_MESSAGE(VOICEAnswerCallRsp)
