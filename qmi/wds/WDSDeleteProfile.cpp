/*
 * Defines delete-profile, id 0x0029: the request carries only the catalogue's profile identifier,
 * and the response carries only a result code.
 */
#include "qmi/wds/WDSDeleteProfile.h"

#include "qmi/core/MessageFactory.h"

const MessageDef& WDSDeleteProfileReq::Def()
{
    using P = WDSProfileCatalogue<WDSDeleteProfileReq>;
    // firstAttribute is ProfileType because the identifier's text is the type followed by the
    // index.
    static const MessageDef def(QMI_SVC_WDS, 0x0029, QMI_CTL_FLAG_REQUEST, "QMI_WDS_DELETE_PROFILE_REQ",
                                {P::ProfileIdentifier()}, {.firstAttribute = "ProfileType"});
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
