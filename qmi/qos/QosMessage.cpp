#include "qmi/qos/QosMessage.h"

#include <ostream>
#include <sstream>

#include "qmi/core/QmiStatus.h"
#include "qmi/core/TransactionId.h"

namespace {

const char BUILD_WARNING[] = "Warning: unable to build message:\n";

}  // namespace

std::ostream& QosMessage::Print(std::ostream& os) const
{
    os << GetDef()->printedName << "\n{\n";
    tlvs.Print(os);
    return os << "}\n\n";
}

bool QosMessage::BuildFromString(const std::string& body)
{
    if (controlType != QMI_CTL_FLAG_REQUEST)
        return false;
    transactionId = GetNextTransactionId();
    const QosTable& table = tlvs.Table();
    std::istringstream is(body);
    std::string word;
    while (is >> word) {
        const int row = table.IndexOf(word);
        if (row < 0) {
            PublishWarning(BUILD_WARNING + ("Unknown tlv '" + word + "' found.\n\n"));
            return false;
        }
        if (!tlvs.Build(static_cast<std::size_t>(row), is))
            return false;
    }
    if (const QosRow* missing = tlvs.MissingRow()) {
        PublishWarning(BUILD_WARNING + (std::string("Tlv '") + missing->name + "' is missing.\n\n"));
        return false;
    }
    return Pack();
}

bool QosMessage::Pack()
{
    if (controlType != QMI_CTL_FLAG_REQUEST)
        return false;
    MsgBuf* out = BeginPack(tlvs.Size());
    return out != nullptr && tlvs.Pack(*out);
}

const QosTable& QosMessage::NoTlvs()
{
    static const QosTable table({}, REQUEST);
    return table;
}

const QosTable& QosResponse::ResultOnly()
{
    static const QosTable table({QosRow::Result()}, RECEIVED);
    return table;
}

const QosTable& QosIdentifierRequest::Tlvs()
{
    static const QosTable table({QosRow::Leaf<QosU32>(0x01, "QosIdentifierTlv", {"QosIdentifier"}).Required()},
                                REQUEST);
    return table;
}

const QosTable& QosIdentifierListRequest::Tlvs()
{
    static const QosTable table({QosRow::IdentifierList("QosIdentifierListTlv").Required()}, REQUEST);
    return table;
}
