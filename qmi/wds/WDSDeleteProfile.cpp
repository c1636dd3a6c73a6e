#include "qmi/wds/WDSDeleteProfile.h"

#include "qmi/core/MessageFactory.h"

const MessageDef& WDSDeleteProfileReq::Def()
{
    using F = Fields<WDSDeleteProfileReq>;
    using Self = F::Self;
    static const MessageDef def(
        QMI_SVC_WDS, 0x0029, QMI_CTL_FLAG_REQUEST, "QMI_WDS_DELETE_PROFILE_REQ",
        {F::Tlv(0x01, "ProfileIdentifierTlv", &Self::profileIdentifierTlv,
                {F::U8(&Self::profileType, "ProfileType"), F::U8(&Self::profileIndex, "ProfileIndex")})},
        {.firstAttribute = "ProfileType"});
    return def;
}

const MessageDef& WDSDeleteProfileRsp::Def()
{
    using F = Fields<WDSDeleteProfileRsp>;
    static const MessageDef def(QMI_SVC_WDS, 0x0029, QMI_CTL_FLAG_RESPONSE, "QMI_WDS_DELETE_PROFILE_RSP",
                                {F::ResultCodeTlv()});
    return def;
}

QMI_REGISTER_MESSAGE(WDSDeleteProfileReq)
QMI_REGISTER_MESSAGE(WDSDeleteProfileRsp)
