/*
 * Defines the autoconnect query, id 0x0034. Its request and response both print under
 * QMI_WDS_GET_AUTOCONNECT_SETTINGS_MSG instead of their registered names. The request has an
 * optional TLV 0x01 whose attribute is spelled autoconnect_settings. The response has the result
 * code and the setting in its own TLV 0x01.
 */
#include "qmi/wds/WDSGetAutoConnectSettings.h"

#include "qmi/core/MessageFactory.h"

const MessageDef& WDSGetAutoConnectSettingsReq::Def()
{
    using F = Fields<WDSGetAutoConnectSettingsReq>;
    using Self = F::Self;
    // Only the request sets bracesOnOneLineWhenEmpty. The attribute names differ in spelling and
    // case between request and response, so each must stay exactly as written.
    static const MessageDef def(QMI_SVC_WDS, 0x0034, QMI_CTL_FLAG_REQUEST, "QMI_WDS_GETAUTOCONNECTSETTINGS_REQ",
                                {F::Tlv(0x01, "AutoconnectSettingsTlv", &Self::autoconnectSettingsTlv,
                                        {F::U8(&Self::autoconnectSettings, "autoconnect_settings")})},
                                {.printedName = "QMI_WDS_GET_AUTOCONNECT_SETTINGS_MSG",
                                 .bracesOnOneLineWhenEmpty = true});
    return def;
}

const MessageDef& WDSGetAutoConnectSettingsRsp::Def()
{
    using F = Fields<WDSGetAutoConnectSettingsRsp>;
    using Self = F::Self;
    // The response shares the request's printedName but keeps the default brace layout.
    static const MessageDef def(QMI_SVC_WDS, 0x0034, QMI_CTL_FLAG_RESPONSE, "QMI_WDS_GETAUTOCONNECTSETTINGS_RSP",
                                {F::ResultCodeTlv(),
                                 F::Tlv(0x01, "AutoconnectSettingTlv", &Self::autoconnectSettingTlv,
                                        {F::U8(&Self::autoconnectSetting, "AutoconnectSetting")})},
                                {.printedName = "QMI_WDS_GET_AUTOCONNECT_SETTINGS_MSG"});
    return def;
}

QMI_REGISTER_MESSAGE(WDSGetAutoConnectSettingsReq)
QMI_REGISTER_MESSAGE(WDSGetAutoConnectSettingsRsp)
