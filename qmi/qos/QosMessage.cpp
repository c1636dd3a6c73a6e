/*
 * Moves a QOS message's TLVs between text, wire bytes and print. Requests are built from words
 * looked up in the row table, and each TLV reads its own fields from the same stream before the
 * whole set is packed. Responses are only parsed and printed. Also holds the shared tables for a
 * request with no TLVs, a result-only response and the identifier requests.
 */
#include "qmi/qos/QosMessage.h"

#include <ostream>
#include <sstream>

#include "qmi/core/MessageDef.h"
#include "qmi/core/QmiStatus.h"
#include "qmi/core/TextScan.h"
#include "qmi/core/Tlv.h"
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
    // The id is drawn before any word is read, so a build that fails later still uses one up.
    transactionId = GetNextTransactionId();
    const QosTable& table = tlvs.Table();
    std::istringstream is(body);
    HideSecrets(body, is);
    std::string word;
    for (;;) {
        // Checked before the read, so the flag belongs to the word about to be read; it only
        // changes how that word is quoted in the warning.
        const bool hidden = Tlv::HidesNextWord(is);
        if (!(is >> word))
            break;
        const int row = table.IndexOf(word);
        if (row < 0) {
            PublishWarning(BUILD_WARNING + ("Unknown tlv '" + QuotedWord(word, hidden) + "' found.\n\n"));
            return false;
        }
        // Build consumes the TLV's fields from the same stream, so the next word read is the next
        // TLV's.
        if (!tlvs.Build(static_cast<std::size_t>(row), is))
            return false;
    }
    if (const QosRow* missing = tlvs.MissingRow()) {
        PublishWarning(BUILD_WARNING + (std::string("Tlv '") + missing->name + "' is missing.\n\n"));
        return false;
    }
    return Pack();
}

void QosMessage::HideSecrets(const std::string& body, std::ios_base& stream) const
{
    // The warnings follow the rule of the repeated text, for this build's progress (nothing
    // accepted word by word): every word from the first one it hides on is hidden.
    WordMask mask(GetBuildProgress());
    WordReader words(body);
    // Offset just past the last shown word. E.g. with body "A B C" and only C hidden, the stream
    // is marked from offset 3, right after B.
    std::size_t shownEnd = 0;
    for (std::string_view word; words.Next(word);) {
        if (mask.Hides(word)) {
            Tlv::HideWordsFrom(stream, static_cast<std::streamoff>(shownEnd));
            return;
        }
        shownEnd = static_cast<std::size_t>(word.data() - body.data()) + word.size();
    }
}

bool QosMessage::Pack()
{
    if (controlType != QMI_CTL_FLAG_REQUEST)
        return false;
    MsgBuf* out = BeginPack(tlvs.Size());
    // BeginPack gets the bytes of all held TLVs: 3 header bytes each plus their values.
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
