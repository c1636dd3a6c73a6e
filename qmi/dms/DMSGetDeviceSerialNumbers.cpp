/*
 * Describes the DMS serial-numbers request and response (message 0x0025): the request is empty,
 * and the response carries the result code and three optional string TLVs.
 */
#include "qmi/dms/DMSGetDeviceSerialNumbers.h"

#include "qmi/core/MessageFactory.h"

const MessageDef& DMSGetDeviceSerialNumbersReq::Def()
{
    static const MessageDef def(QMI_SVC_DMS, 0x0025, QMI_CTL_FLAG_REQUEST, "QMI_DMS_GET_DEVICE_SERIAL_NUMBERS_REQ",
                                {});
    return def;
}

const MessageDef& DMSGetDeviceSerialNumbersRsp::Def()
{
    using F = Fields<DMSGetDeviceSerialNumbersRsp>;
    using Self = F::Self;
    // TLVs 0x10, 0x11 and 0x12 each have their own slot and string, so any subset of ESN, IMEI and
    // MEID may arrive; a string whose TLV is absent stays empty.
    static const MessageDef def(
        QMI_SVC_DMS, 0x0025, QMI_CTL_FLAG_RESPONSE, "QMI_DMS_GET_DEVICE_SERIAL_NUMBERS_RSP",
        {F::ResultCodeTlv(), F::Tlv(0x10, "EsnTlv", &Self::esnTlv, {F::String(&Self::esn, "Esn").NoNullWord()}),
         F::Tlv(0x11, "ImeiTlv", &Self::imeiTlv, {F::String(&Self::imei, "Imei").NoNullWord()}),
         F::Tlv(0x12, "MeidTlv", &Self::meidTlv, {F::String(&Self::meid, "Meid").NoNullWord()})});
    return def;
}

QMI_REGISTER_MESSAGE(DMSGetDeviceSerialNumbersReq)
QMI_REGISTER_MESSAGE(DMSGetDeviceSerialNumbersRsp)
