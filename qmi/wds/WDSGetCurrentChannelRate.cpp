/*
 * Defines the channel-rate query, id 0x0023. The request is empty; the response has a result code
 * and TLV 0x01 with four 32-bit rates.
 */
#include "qmi/wds/WDSGetCurrentChannelRate.h"

#include "qmi/core/MessageFactory.h"

const MessageDef& WDSGetCurrentChannelRateReq::Def()
{
    // The empty TLV list means the request carries no attributes.
    static const MessageDef def(QMI_SVC_WDS, 0x0023, QMI_CTL_FLAG_REQUEST, "QMI_WDS_GET_CURRENT_CHANNEL_RATE_REQ", {});
    return def;
}

const MessageDef& WDSGetCurrentChannelRateRsp::Def()
{
    using F = Fields<WDSGetCurrentChannelRateRsp>;
    using Self = F::Self;
    // The rates come in the order current TX, current RX, max TX, max RX. Swapping two entries
    // here would swap the values the getters return.
    static const MessageDef def(
        QMI_SVC_WDS, 0x0023, QMI_CTL_FLAG_RESPONSE, "QMI_WDS_GET_CURRENT_CHANNEL_RATE_RSP",
        {F::ResultCodeTlv(),
         F::Tlv(0x01, "ChannelRateTlv", &Self::channelRateTlv,
                {F::U32(&Self::currentChannelTXRate, "CurrentChannelTXRate"),
                 F::U32(&Self::currentChannelRXRate, "CurrentChannelRXRate"),
                 F::U32(&Self::maxChannelTXRate, "MaxChannelTXRate"),
                 F::U32(&Self::maxChannelRXRate, "MaxChannelRXRate")})});
    return def;
}

QMI_REGISTER_MESSAGE(WDSGetCurrentChannelRateReq)
QMI_REGISTER_MESSAGE(WDSGetCurrentChannelRateRsp)
