#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <istream>

#include "qmi/core/Tlv.h"
#include "qmi/qos/QosTlvTable.h"

// A QoS branch TLV: its sub-TLVs are those of its class's QosTable, which builds, reads,
// packs and prints them. A subclass gives its table and its accessors.
class QosBranchTlv : public BranchTlv {
public:
    // Pack writes type, the computed length and the sub-TLVs; false (writing nothing) for a
    // class that is only received, and with a warning when the sub-TLVs do not fit the
    // 16-bit length.
    bool Pack(MsgBuf& buffer) override;
    void Print(std::ostream& os) override;
    const BuilderMap& GetAttributeMap() override { return tlvs.Table().Builders(); }
    const ParserMap& GetTlvMap() override { return tlvs.Table().Parsers(); }

    // The value bytes Pack writes.
    std::size_t ValueSize() const { return tlvs.Size(); }
    // The name that warnings give the branch (its holder's word for it).
    void SetName(const char* text) { name = text; }

    // The builder and parser of row I of the table (the maps' entries).
    template <std::size_t I>
    bool BuildRow(std::istream& is)
    {
        return Build(I, is);
    }
    template <std::size_t I>
    bool ParseRow(MsgBuf& tlv)
    {
        return tlvs.Parse(I, tlv);
    }

protected:
    QosBranchTlv(uint8_t type, const QosTable& table) : BranchTlv(type), tlvs(table) {}

    QosTlvSet tlvs;

private:
    bool Build(std::size_t row, std::istream& is);

    const char* name = "";
};
