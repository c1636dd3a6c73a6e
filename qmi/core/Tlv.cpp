/*
 * Parses TLV fields from the request text and unpacks nested TLVs from the wire. Field text is a
 * name word followed by a value word. The value is read as a dotted IPv4 address, signed or plain
 * hexadecimal, binary with a trailing b, or decimal. IPv6 values may omit zeros with "::" and are
 * expanded first. An offset kept in a per-stream iword slot marks from where words count as
 * hidden, and warnings quote words through QuotedWord with that flag. BranchTlv builds by passing
 * each word to a member builder from its attribute map. It unpacks by passing each sub-TLV to a
 * member parser chosen by type from its TLV map.
 */
#include "qmi/core/Tlv.h"

#include <istream>
#include <ostream>

#include "Src/Mem/Exception.h"
#include "platform/Ascii.h"
#include "qmi/core/MessageDef.h"
#include "qmi/core/QmiStatus.h"
#include "qmi/core/TextScan.h"

namespace {

const char BUILD_WARNING[] = "Warning: unable to build message:\n";
const char IPV6_WARNING[] = "Warning: unable to extract IPv6 address:\n"
                            "Addresses should be formatted as 'xxxx:xxxx:xxxx:xxxx:xxxx:xxxx:xxxx:xxxx'. \n";

bool AtStreamEnd(std::istream& is)
{
    is >> std::ws;
    return is.peek() == std::istream::traits_type::eof();
}

// The stream's slot for the offset from which its words are hidden, plus one (0: none).
int HiddenFromSlot()
{
    // iword slots start at 0, so offsets are stored plus one to tell offset 0 apart from no
    // hiding; the slot index is taken once per process.
    static const int slot = std::ios_base::xalloc();
    return slot;
}

}  // namespace

Tlv::~Tlv() = default;

void Tlv::HideWordsFrom(std::ios_base& stream, std::streamoff offset)
{
    // Example: offset 0 stores 1, and HidesNextWord then reports every later word as hidden.
    stream.iword(HiddenFromSlot()) = static_cast<long>(offset) + 1;
}

bool Tlv::HidesNextWord(std::istream& stream)
{
    const long from = stream.iword(HiddenFromSlot());
    if (from == 0)
        return false;
    // tellg on a stream at its end would mark it failed.
    const std::streampos before = stream.good() ? stream.tellg() : std::streampos(-1);
    return before == std::streampos(-1) || std::streamoff(before) >= from - 1;
}

bool Tlv::ExtractNumber(std::istream& is, const std::string& name, uint32_t& value)
{
    std::string word;
    // Hiding is judged before each extraction, while the stream position still marks the start of
    // that word.
    const bool nameHidden = HidesNextWord(is);
    is >> word;
    if (word != name) {
        PublishWarning(BUILD_WARNING + ("Expected field name '" + name + "'.\nField name found was '" +
                                        QuotedWord(word, nameHidden) + "'.\n\n"));
        return false;
    }
    std::string text;
    // valueHidden is a member so that ParseIPv4 and ParseBinary can quote the value as hidden in
    // their own warnings; it is cleared again once parsing ends.
    valueHidden = false;
    if (!AtStreamEnd(is)) {
        valueHidden = HidesNextWord(is);
        is >> text;
    }
    if (text.empty()) {
        PublishWarning(BUILD_WARNING + ("The message string field, " + name + ", has no associated value.\n\n"));
        return false;
    }
    bool ok = false;
    uint64_t number = 0;
    // Any dot sends the text to the IPv4 parser; "1.5" reads fewer than four parts and fails with
    // only the generic extraction warning.
    if (text.find('.') != std::string::npos) {
        uint32_t address = 0;
        ok = ParseIPv4(text, address);
        number = address;
    } else if (const std::size_t sign = text[0] == '-' || text[0] == '+' ? 1 : 0;
               IsHexPrefix(std::string_view(text).substr(sign))) {
        // A sign before "0x" makes a signed hexadecimal number, as "%i" reads it: "-0x10" is
        // -16, kept to the field's width like every value.
        ok = text.size() > sign + 2 && platform::ascii::IsXDigit(text[sign + 2]) &&
             ScanUnsigned(text, 16, number);
    } else if (text.back() == 'b' || text.back() == 'B') {
        // A trailing b marks binary digits: "101b" gives 5.
        uint32_t binary = 0;
        ok = ParseBinary(text.substr(0, text.size() - 1), binary);
        number = binary;
    } else {
        ok = ScanUnsigned(text, 10, number);
    }
    valueHidden = false;
    if (!ok) {
        PublishWarning(BUILD_WARNING + ("Error extracting the value for field, " + name + ".\n\n"));
        return false;
    }
    // Only the low 32 bits are kept: "-1" wraps to 0xFFFFFFFF, and 4294967296 becomes 0.
    value = static_cast<uint32_t>(number);
    return true;
}

bool Tlv::ExtractIPv6(std::istream& is, IPV6ADDR& address)
{
    std::string name;
    std::string text;
    is >> name;
    const bool hidden = HidesNextWord(is);
    is >> text;
    std::string expanded = text;
    // If expansion fails, the first warning is published and the scan still runs on the text as
    // typed.
    if (!ExpandIPv6(expanded))
        PublishWarning(IPV6_WARNING + ("If 0s are omitted, addresses should be formatted as "
                                       "'xxxx::xxxx:xxxx:xxxx:xxxx'. \nThe string recieved was '" +
                                       QuotedWord(text, hidden) + "'.\n\n"));
    bool more = false;
    // Success needs exactly eight groups with no ninth after them; the groups read are already
    // stored in address even when this fails.
    if (ScanHexGroups(expanded, address.groups, more) == 8 && !more)
        return true;
    PublishWarning(IPV6_WARNING + ("The string recieved was '" + QuotedWord(expanded, hidden) + "'.\n\n"));
    return false;
}

bool Tlv::ExpandIPv6(std::string& text)
{
    // 39 characters is the full eight-group form, so any longer text cannot be an address.
    if (text.size() > 39)
        return false;
    int groups = 0;
    // A group starts at each non-colon character that opens the text or follows a colon.
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] != ':' && (i == 0 || text[i - 1] == ':'))
            ++groups;
    if (groups == 8)
        return true;
    const std::size_t gap = text.find("::");
    if (groups > 8 || gap == std::string::npos)
        return false;
    std::string run;
    // Example: "fe80::1" has 2 groups and its gap at 4, so six ":0" plus a closing colon replace
    // the "::", giving "fe80:0:0:0:0:0:0:1". A leading "::" drops the run's first colon instead.
    for (int i = groups; i < 8; ++i)
        run += ":0";
    if (gap == 0)
        run.erase(0, 1);
    if (gap + 2 < text.size())
        run += ':';
    text.replace(gap, 2, run);
    return true;
}

bool Tlv::ParseIPv4(const std::string& text, uint32_t& value)
{
    uint64_t parts[4] = {};
    // Fewer than four parts fail without a warning of their own; ExtractNumber publishes the
    // generic one.
    if (ScanDottedQuad(text, parts) < 4)
        return false;
    if (DottedQuadValue(parts, value))
        return true;
    PublishWarning(IPv4Warning(QuotedWord(text, valueHidden), "value"));
    return false;
}

void Tlv::PrintIPv4(uint32_t value, std::ostream& os)
{
    os << FormatIPv4(value);
}

void Tlv::PrintIPv6(IPV6ADDR address, std::ostream& os)
{
    os << FormatIPv6(address.groups) << std::dec;
}

bool Tlv::ParseBinary(const std::string& text, uint32_t& value)
{
    value = 0;
    for (char c : text) {
        if (c != '0' && c != '1') {
            PublishWarning(std::string("Warning: unable to extract binary:\n"
                                       "Binary strings should include only 0's and 1's.\n"
                                       "The string recieved included '") +
                           QuotedWord(std::string_view(&c, 1), valueHidden) + "'.\n\n");
            return false;
        }
        // Each digit shifts in at the low end, so "101" gives 5; digits beyond 32 push the high
        // bits out.
        value = value << 1 | static_cast<uint32_t>(c - '0');
    }
    return true;
}

void Tlv::PrintBinary(uint32_t value, std::ostream& os)
{
    std::string digits;
    for (; value != 0; value >>= 1)
        digits.insert(digits.begin(), static_cast<char>('0' + (value & 1)));
    // 0 has no digits, so it prints as "0b"; 5 prints as "101b".
    os << (digits.empty() ? "0" : digits) << 'b';
}

bool BranchTlv::BuildFromStream(std::istream& is)
{
    const BuilderMap& builders = GetAttributeMap();
    for (;;) {
        if (AtStreamEnd(is))
            return true;
        // The position before each word lets an unknown word be put back, after clearing any
        // end-of-file flag, for the caller's next reader. Only a failing builder makes this return
        // false.
        const std::istream::pos_type position = is.tellg();
        std::string word;
        is >> word;
        const auto builder = builders.find(word);
        if (builder == builders.end() || builder->second == nullptr) {
            is.clear();
            is.seekg(position);
            return true;
        }
        if (!(this->*builder->second)(is))
            return false;
    }
}

// Reads the length word at the index, takes the value as a quiet view, and moves the outer index
// past it before parsing. Each sub-TLV then goes to the parser for its type. A TLV whose length
// runs past the buffer is dropped with a warning and Unpack still returns true; false comes only
// from a parser.
bool BranchTlv::Unpack(MsgBuf& buffer)
{
    // Decided from this read alone: the buffer may carry a failed read from before.
    if (buffer.Remaining() < 2) {
        length = buffer.ReadWord();  // cut short: reads 0, with the end-of-buffer warning
        return true;
    }
    length = buffer.ReadWord();
    if (length > buffer.Remaining()) {
        WarnTlvPastEnd(nullptr, type, length, buffer.Remaining());
        buffer.SetIndex(buffer.GetSize());
        return true;
    }
    MsgBuf value = MsgBuf::View(buffer.GetData() + buffer.GetIndex(), length);
    buffer.SetIndex(buffer.GetIndex() + length);

    const ParserMap& parsers = GetTlvMap();
    while (!value.AtEnd()) {
        const unsigned int start = value.GetIndex();
        const uint8_t subType = value.ReadByte();
        if (value.Remaining() < 2) {
            WarnTlvShort(nullptr, subType, value.Remaining());
            return true;
        }
        // The length is read at start + 1 without moving the index, which stays on it; Remaining
        // is at least 2 here, so Remaining() - 2 cannot wrap.
        const unsigned int subLength = value.ReadIndexedWord(start + 1);
        if (subLength > value.Remaining() - 2) {
            WarnTlvPastEnd(nullptr, subType, subLength, value.Remaining() - 2);
            return true;
        }
        const auto parser = parsers.find(subType);
        if (parser == parsers.end() || parser->second == nullptr) {
            PublishWarning("BranchTlv::Unpack Warning: unknown tlv found:\nUnknown tlv type '" +
                           FormatTlvType(subType) + "' found.\n\n");
        } else {
            // The sub view starts at the sub-TLV's length word, not its type, and covers subLength
            // + 2 bytes, the layout this Unpack itself expects. Example: bytes 01 02 00 AA BB at
            // start 0 give type 1 and length 2, a view over bytes 1 to 4, and a next start of 5.
            MsgBuf sub = MsgBuf::View(value.GetData() + start + 1, subLength + 2);
            try {
                if (!(this->*parser->second)(sub))
                    return false;
            } catch (const System::Exception& exception) {
                PublishWarning(std::string("Warning: exception during tlv unpacking:\n") + exception.what() + "\n\n");
                return true;
            } catch (...) {
                PublishWarning("Warning: unknown exception during tlv unpacking.\n\n");
                return true;
            }
            // A quiet view only records its overrun, so this one too-short warning covers the
            // whole sub-TLV.
            if (sub.Overrun())
                WarnTlvShort(nullptr, subType, subLength);
        }
        // The next sub-TLV is found from the declared length, however many bytes the parser
        // actually read.
        value.SetIndex(start + 3 + subLength);
    }
    return true;
}

const BranchTlv::BuilderMap& BranchTlv::GetAttributeMap()
{
    // Both base maps are empty static objects whose references stay valid. With them, every word
    // ends the build at once and every sub-TLV is reported unknown.
    static const BuilderMap empty;
    return empty;
}

const BranchTlv::ParserMap& BranchTlv::GetTlvMap()
{
    static const ParserMap empty;
    return empty;
}
