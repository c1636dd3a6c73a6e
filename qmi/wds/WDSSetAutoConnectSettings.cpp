/*
 * Defines WDS message 0x0051: the request carries one byte in TLV 0x01, and the response carries
 * only the result code. Each Def() builds its MessageDef once in a function-local static.
 */
#include "qmi/wds/WDSSetAutoConnectSettings.h"

#include "qmi/core/MessageFactory.h"

const MessageDef& WDSSetAutoConnectSettingsReq::Def()
{
    using F = Fields<WDSSetAutoConnectSettingsReq>;
    using Self = F::Self;
    // Request and response pass the same printedName, so they print under one name although their
    // message names differ. Only the request asks for empty braces on one line.
    static const MessageDef def(QMI_SVC_WDS, 0x0051, QMI_CTL_FLAG_REQUEST, "QMI_WDS_SETAUTOCONNECTSETTINGS_REQ",
                                {F::Tlv(0x01, "AutoconnectSettingsTlv", &Self::autoconnectSettingsTlv,
                                        {F::U8(&Self::autoconnectSettings, "autoconnect_settings")})},
                                {.printedName = "QMI_WDS_SET_AUTOCONNECT_SETTINGS_MSG",
                                 .bracesOnOneLineWhenEmpty = true});
    return def;
}

const MessageDef& WDSSetAutoConnectSettingsRsp::Def()
{
    using F = Fields<WDSSetAutoConnectSettingsRsp>;
    static const MessageDef def(QMI_SVC_WDS, 0x0051, QMI_CTL_FLAG_RESPONSE, "QMI_WDS_SETAUTOCONNECTSETTINGS_RSP",
                                {F::ResultCodeTlv()}, {.printedName = "QMI_WDS_SET_AUTOCONNECT_SETTINGS_MSG"});
    return def;
}

QMI_REGISTER_MESSAGE(WDSSetAutoConnectSettingsReq)
QMI_REGISTER_MESSAGE(WDSSetAutoConnectSettingsRsp)
