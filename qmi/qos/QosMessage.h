#pragma once

// Writing a QOS message class
// ===========================
//
// A QOS message holds its TLVs as TLV objects, described by a QosTable (QosTlvTable.h),
// and is registered by a MessageDef without TLVs that gives its names and key:
//
//     // .h
//     class QOSGetQosStatusRsp : public QosResponse {
//     public:
//         QOSGetQosStatusRsp() : QosResponse(Def(), Tlvs()) {}
//         static const MessageDef& Def();
//         bool IsQosStatusPresent() const { return tlvs.Has(0x01); }
//         uint8_t GetQosStatus() const { return tlvs.Field<QosU8>(0x01, 0); }
//     private:
//         static const QosTable& Tlvs();
//     };
//
//     // .cpp
//     const MessageDef& QOSGetQosStatusRsp::Def()
//     {
//         static const MessageDef def(QMI_SVC_QOS, 0x0026, QMI_CTL_FLAG_RESPONSE, "QMI_QOS_GET_QOS_STATUS_RSP", {});
//         return def;
//     }
//     const QosTable& QOSGetQosStatusRsp::Tlvs()
//     {
//         static const QosTable table({QosRow::Result(), QosRow::Leaf<QosU8>(0x01, "QosStatusTlv", {"QosStatus"})},
//                                     QosMessage::RECEIVED);
//         return table;
//     }
//     QMI_REGISTER_MESSAGE(QOSGetQosStatusRsp)
//
// The text form of a request is its TLVs' entries in any order: each the TLV's word, then
// its fields (QosTlvTable.h). A word that is no TLV of the class, a field that does not
// read, or a required TLV left out fails the build with a warning. Print: the printed name,
// "{", the TLVs' lines (one blank between a field's name and value), "}", an empty line.

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "qmi/core/Message.h"
#include "qmi/qos/QosTlvTable.h"

class QosMessage : public Message {
public:
    static constexpr QosTableOptions REQUEST{.built = true, .received = false, .separator = " "};
    static constexpr QosTableOptions RECEIVED{.built = false, .received = true, .separator = " "};

    std::ostream& Print(std::ostream& os) const override;
    // The QOS request text form. Draws a new transaction id first.
    bool BuildFromString(const std::string& body) override;
    bool Pack() override;
    const TlvMap& GetTlvMap() const override { return tlvs.Table().MessageParsers(); }

    // The reader of row I of the table (the TLV map's entries).
    template <std::size_t I>
    bool ParseRow(MsgBuf& tlv)
    {
        return tlvs.Parse(I, tlv);
    }

protected:
    QosMessage(const MessageDef& def, const QosTable& table) : Message(def), tlvs(table) {}
    // The table of a request without TLVs.
    static const QosTable& NoTlvs();

    QosTlvSet tlvs;

private:
    // Marks the stream of `body` for the warnings of the TLV readers: the words they may not
    // quote (Tlv::HideWordsFrom).
    void HideSecrets(const std::string& body, std::ios_base& stream) const;
};

// A QOS response: the result TLV 0x02 (QosRow::Result) and its accessors. Its fields read
// 0xFFFF until the TLV is read, so a response without it reads as failed.
class QosResponse : public QosMessage {
public:
    bool IsResultCodePresent() const { return tlvs.Has(0x02); }
    // 0 means success.
    uint16_t GetResultCode() const { return tlvs.Field<QosU16>(0x02, 0, 0xFFFF); }
    // A QMI error code (QmiErrorNames).
    uint16_t GetErrorCode() const { return tlvs.Field<QosU16>(0x02, 1, 0xFFFF); }

protected:
    using QosMessage::QosMessage;
    // The table of a response that carries the result only.
    static const QosTable& ResultOnly();
};

// A request that names one granted QoS by its identifier: "QosIdentifierTlv" (TLV 0x01,
// required) with the field "QosIdentifier".
class QosIdentifierRequest : public QosMessage {
public:
    bool IsQosIdentifierPresent() const { return tlvs.Has(0x01); }
    uint32_t GetQosIdentifier() const { return tlvs.Field<QosU32>(0x01, 0); }

protected:
    explicit QosIdentifierRequest(const MessageDef& def) : QosMessage(def, Tlvs()) {}

private:
    static const QosTable& Tlvs();
};

// A request that names granted QoS by a list of identifiers (TLV 0x01, required): the
// count "NumQosIdentifiers", then that many "QosIdentifier" entries.
class QosIdentifierListRequest : public QosMessage {
public:
    bool IsQosIdentifierListPresent() const { return tlvs.Has(0x01); }
    uint8_t GetNumQosIdentifiers() const { return tlvs.Field<QosCount8>(0x01, 0); }
    // A copy; empty when the list is absent.
    std::vector<uint32_t> GetQosIdentifiers() const { return tlvs.Field<QosIdList>(0x01, 1); }

protected:
    // The list TLV is "QosIdentifierListTlv" unless `table` names it otherwise.
    explicit QosIdentifierListRequest(const MessageDef& def, const QosTable& table = Tlvs()) : QosMessage(def, table)
    {
    }

private:
    static const QosTable& Tlvs();
};
