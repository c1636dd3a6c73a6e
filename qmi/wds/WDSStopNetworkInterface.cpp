/*
 * Describes the WDS stop-network-interface request and response to the message factory. Both use
 * message id 0x0021 and differ only in the request or response flag. The request carries the
 * packet-data handle in TLV 0x01 and the autoconnect byte in TLV 0x10, while the response holds
 * only the result code. Both are registered at the end so the factory can build them.
 */
#include "qmi/wds/WDSStopNetworkInterface.h"

#include "Src/Mem/Logger.h"
#include "qmi/core/MessageFactory.h"

const MessageDef& WDSStopNetworkInterfaceReq::Def()
{
    using F = Fields<WDSStopNetworkInterfaceReq>;
    using Self = F::Self;
    // The definition is built on the first call only and then kept for the whole run. The handle
    // is read and written as a signed 32-bit field.
    static const MessageDef def(
        QMI_SVC_WDS, 0x0021, QMI_CTL_FLAG_REQUEST, "QMI_WDS_STOP_NETWORK_INTERFACE_REQ",
        {F::Tlv(0x01, "PacketDataHandleTlv", &Self::packetDataHandleTlv,
                {F::U32(&Self::pktDataHandle, "PktDataHandle").Signed()}),
         F::Tlv(0x10, "DisableAutoconnectTlv", &Self::disableAutoconnectTlv,
                {F::U8(&Self::disableAutoconnect, "DisableAutoconnect")})},
        {.firstAttribute = "PktDataHandle"});
    return def;
}

bool WDSStopNetworkInterfaceReq::Pack()
{
    // The base packs the fields first, so the header and TLV lengths logged below are the packed
    // values. A pack that fails logs nothing.
    if (!Message::Pack())
        return false;
    Logger::Instance().Log(
        "m_msgType = %x, m_length = %x, m_packetDataHandlerType = %x, m_packDataHandleLen = %x, m_pktDataHanle = %x",
        messageType, length, packetDataHandleTlv.type, packetDataHandleTlv.length, pktDataHandle);
    return true;
}

const MessageDef& WDSStopNetworkInterfaceRsp::Def()
{
    using F = Fields<WDSStopNetworkInterfaceRsp>;
    static const MessageDef def(QMI_SVC_WDS, 0x0021, QMI_CTL_FLAG_RESPONSE, "QMI_WDS_STOP_NETWORK_INTERFACE_RSP",
                                {F::ResultCodeTlv()});
    return def;
}

QMI_REGISTER_MESSAGE(WDSStopNetworkInterfaceReq)
QMI_REGISTER_MESSAGE(WDSStopNetworkInterfaceRsp)
