/*
 * Builds, packs and prints a QoS branch TLV by handing each step to its QosTlvSet. Build and Pack
 * also check that the sub-TLVs fit the 16-bit length field.
 */
#include "qmi/qos/QosBranchTlv.h"

#include <string>

#include "qmi/core/QmiStatus.h"

namespace {

constexpr std::size_t MAX_LENGTH = 0xFFFF;

std::string TooLong(const char* name, std::size_t bytes)
{
    return std::string("Tlv '") + name + "' would hold " + std::to_string(bytes) +
           " bytes; its length field holds at most 65535.\n\n";
}

}  // namespace

bool QosBranchTlv::Build(std::size_t row, std::istream& is)
{
    if (!tlvs.Build(row, is))
        return false;
    // Checked before narrowing: without it, 70000 bytes would wrap to 4464 in the cast below.
    if (tlvs.BuiltSize() > MAX_LENGTH) {
        PublishWarning("Warning: unable to build message:\n" + TooLong(name, tlvs.BuiltSize()));
        return false;
    }
    length = static_cast<uint16_t>(tlvs.BuiltSize());
    return true;
}

bool QosBranchTlv::Pack(MsgBuf& buffer)
{
    // A table not marked built is only received, so nothing is written and the call fails.
    if (!tlvs.Table().Options().built)
        return false;
    const std::size_t size = tlvs.Size();
    if (size > MAX_LENGTH) {
        PublishWarning("Warning: unable to pack message:\n" + TooLong(name, size));
        return false;
    }
    length = static_cast<uint16_t>(size);
    // Type and length precede the sub-TLVs, so the length must be final before these writes.
    buffer.WriteByte(type);
    buffer.WriteWord(length);
    return tlvs.Pack(buffer);
}

void QosBranchTlv::Print(std::ostream& os)
{
    tlvs.Print(os);
}
