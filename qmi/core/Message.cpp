/*
 * Builds request messages from text of attribute and value word pairs, packs them into a MsgBuf,
 * unpacks reply buffers into fields, and prints both the fields and the raw buffer. The layouts
 * come from tables (MessageDef, TlvDef, FieldDef) that the generic ReadFields, MeasureFields,
 * WriteFields and PrintFields walk. Building runs BuildFromString, then BuildAttributes, which
 * calls ApplyAttribute for each pair and then Pack; PackFromDef measures every present TLV before
 * BeginPack writes the header and WriteFields the bodies. Unpack walks the TLVs of a buffer and
 * hands each one to ReadTlv or ReadTlvByHand. secretBytes gathers the byte ranges of masked
 * strings so that PrintBuffer can hide them.
 */
#include "qmi/core/Message.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <ostream>
#include <string_view>

#include "Src/Mem/Exception.h"
#include "qmi/core/QmiStatus.h"
#include "qmi/core/TextScan.h"
#include "qmi/core/TransactionId.h"

namespace {

const char BUILD_WARNING[] = "Warning: unable to build message:\n";
const char PACK_WARNING[] = "Warning: unable to pack message:\n";
// The largest value a 16-bit length field holds. Both the whole message's TLV bytes and each
// single TLV's bytes are checked against it before anything is written.
constexpr std::size_t MAX_LENGTH = 0xFFFF;

// The value of field `f` in `host`: the FieldHost of a message or list entry, or the
// entry itself for the item of a scalar list.
template <class T>
T& Ref(void* host, const FieldDef& f)
{
    // For a scalar list's item the host is the value itself, so no member offset applies.
    if (f.self)
        return *static_cast<T*>(host);
    // f.member is a pointer-to-member kept in a type-erased form and cast back here. T must match
    // the field's kind, which is why every caller picks T by switching on f.kind.
    return static_cast<FieldHost*>(host)->*reinterpret_cast<T FieldHost::*>(f.member);
}

// The const overload casts away const and reuses the mutable one. Its callers only read through
// the reference.
template <class T>
const T& Ref(const void* host, const FieldDef& f)
{
    return Ref<T>(const_cast<void*>(host), f);
}

void* ListVector(const void* host, const FieldDef& list)
{
    // The list accessor is type-erased: this returns the vector object for list.member, and the
    // accessor's size, at and resize all take that pointer.
    return list.list->vector(static_cast<FieldHost*>(const_cast<void*>(host)), list.member);
}

// The list that the count field at fields[i] counts: the first one after it.
const FieldDef& ListOf(const std::vector<FieldDef>& fields, std::size_t i)
{
    // The loop has no bound, so every count field's table must have a List field after it in the
    // same vector.
    while (fields[i].kind != FieldKind::List)
        ++i;
    return fields[i];
}

// Builds the value from the last byte back to the first. For example, bytes 0x34 0x12 with bytes=2
// give 0x12, then 0x12<<8|0x34 = 0x1234.
uint32_t ReadLittleEndian(const uint8_t* p, int bytes)
{
    uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = value << 8 | p[i];
    return value;
}

// Reads the number field `f` (U8, I8, U16, U32, IPv4 or a count) at `p`, which its bytes
// are known to follow, and moves `p` past them. Stores the number in `host` unless that is
// null, and returns it.
uint32_t ReadNumber(const FieldDef& f, const uint8_t*& p, void* host)
{
    // Any kind other than the one- and two-byte kinds falls to the four-byte default, so the
    // caller must pass only number kinds. Count8 is kept in the host as a uint8_t, like U8.
    uint32_t number = 0;
    switch (f.kind) {
    case FieldKind::I8:
    case FieldKind::U8:
    case FieldKind::Count8:
        number = *p++;
        // An I8 byte is stored sign-converted: 0xFF becomes -1 in the host, but the returned
        // number stays 255.
        if (host != nullptr && f.kind == FieldKind::I8)
            Ref<int8_t>(host, f) = static_cast<int8_t>(number);
        else if (host != nullptr)
            Ref<uint8_t>(host, f) = static_cast<uint8_t>(number);
        break;
    case FieldKind::U16:
    case FieldKind::Count16:
        number = ReadLittleEndian(p, 2);
        p += 2;
        if (host != nullptr)
            Ref<uint16_t>(host, f) = static_cast<uint16_t>(number);
        break;
    default:
        number = ReadLittleEndian(p, 4);
        p += 4;
        if (host != nullptr)
            Ref<uint32_t>(host, f) = number;
        break;
    }
    return number;
}

// Reads the fields from the bytes [p, end) into `host`; with a null host only checks that
// the bytes hold them. Returns the position after the fields, or null when the bytes do not
// hold them. `origin` is the start of the whole buffer: the offsets of masked values are
// noted in `secrets`.
const uint8_t* ReadFields(const std::vector<FieldDef>& fields, const uint8_t* p, const uint8_t* end, void* host,
                          const uint8_t* origin, ByteRanges* secrets)
{
    // The value of the most recent Count8 or Count16 field. The next List field reads that many
    // entries, so a list with no count before it reads zero entries.
    uint32_t count = 0;
    for (const FieldDef& f : fields) {
        const std::size_t left = static_cast<std::size_t>(end - p);
        switch (f.kind) {
        case FieldKind::U8:
        case FieldKind::I8:
        case FieldKind::Count8:
        case FieldKind::U16:
        case FieldKind::Count16:
        case FieldKind::U32:
        case FieldKind::IPv4: {
            // ReadNumber does no bounds check of its own, so the kind's width is checked against
            // the remaining bytes here first.
            if (left < FixedWidth(f.kind))
                return nullptr;
            const uint32_t number = ReadNumber(f, p, host);
            if (f.kind == FieldKind::Count8 || f.kind == FieldKind::Count16)
                count = number;
            break;
        }
        // An IPv6 address is eight little-endian 16-bit groups. For example, the bytes 0x01 0x20
        // give the group 0x2001.
        case FieldKind::IPv6:
            if (left < 16)
                return nullptr;
            if (host != nullptr) {
                std::vector<uint16_t>& groups = Ref<std::vector<uint16_t>>(host, f);
                groups.resize(8);
                for (int i = 0; i < 8; ++i)
                    groups[i] = static_cast<uint16_t>(ReadLittleEndian(p + 2 * i, 2));
            }
            p += 16;
            break;
        case FieldKind::String:
        case FieldKind::String8: {
            // A String takes every remaining byte, so it is meant to be the last field. A String8
            // takes the count given by its leading length byte.
            std::size_t n = left;
            if (f.kind == FieldKind::String8) {
                // left < 1 guards the read of the length byte. For example, with 4 bytes left and
                // a length byte of 5, 3 < 5 fails the read.
                if (left < 1 || left - 1 < *p)
                    return nullptr;
                n = *p++;
            }
            if (host != nullptr) {
                Ref<std::string>(host, f).assign(reinterpret_cast<const char*>(p), n);
                // The range is taken relative to origin, the start of the whole buffer. It is
                // noted only for non-empty masked strings, and only on the real read, because the
                // check pass has a null host.
                if (f.mask != nullptr && n != 0 && secrets != nullptr)
                    secrets->push_back({static_cast<uint32_t>(p - origin), static_cast<uint32_t>(n)});
            }
            p += n;
            break;
        }
        case FieldKind::List: {
            // With a null host the entries are still walked with null hosts, so the check pass
            // validates nested lists too.
            void* vector = host != nullptr ? ListVector(host, f) : nullptr;
            if (vector != nullptr)
                f.list->resize(vector, count);
            // The loop stops at the first entry that does not fit, and the whole read then fails.
            for (uint32_t i = 0; i < count && p != nullptr; ++i)
                p = ReadFields(f.entry, p, end, vector != nullptr ? f.list->at(vector, i) : nullptr, origin, secrets);
            if (p == nullptr)
                return nullptr;
            break;
        }
        }
    }
    return p;
}

// The number of bytes the fields take when packed. Brings a count without an attribute up
// to its list's size. False, with `error` set, when something does not fit its field.
bool MeasureFields(const std::vector<FieldDef>& fields, void* host, const char* label, std::size_t& bytes,
                   std::string& error)
{
    // bytes is added to, not reset, so the caller starts it at zero. Nested lists add into the
    // same total.
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const FieldDef& f = fields[i];
        bytes += FixedWidth(f.kind);
        switch (f.kind) {
        case FieldKind::U8:
        case FieldKind::I8:
        case FieldKind::U16:
        case FieldKind::U32:
        case FieldKind::IPv4:
        case FieldKind::IPv6:
            break;
        case FieldKind::String:
        case FieldKind::String8: {
            const std::size_t n = Ref<std::string>(host, f).size();
            // A MaxChars of zero means the string has no length limit.
            if (f.MaxChars() != 0 && n > f.MaxChars()) {
                error = std::string("Field '") + f.name + "' holds " + std::to_string(n) +
                        " characters; its length field holds at most " + std::to_string(f.MaxChars()) + ".";
                return false;
            }
            // A String8 also takes its one-byte length prefix.
            bytes += (f.kind == FieldKind::String8 ? 1 : 0) + n;
            break;
        }
        case FieldKind::Count8:
        case FieldKind::Count16: {
            // The count is checked against the actual size of its list. The host's count is then
            // overwritten, so WriteFields later writes the real entry count.
            const FieldDef& list = ListOf(fields, i);
            const std::size_t entries = list.list->size(ListVector(host, list));
            const bool wide = f.kind == FieldKind::Count16;
            const std::size_t given = wide ? Ref<uint16_t>(host, f) : Ref<uint8_t>(host, f);
            // A count that has an attribute was given by the user and must match exactly. For
            // example, a count of 3 with 2 entries fails.
            if (f.attribute != nullptr && given != entries) {
                error = std::string("Count '") + f.attribute + "' is " + std::to_string(given) + " but " +
                        std::to_string(entries) + " entries were given.";
                return false;
            }
            // The entry count must fit the count field's width: 255 for Count8, 65535 for Count16.
            if (entries > (wide ? 0xFFFFu : 0xFFu)) {
                error = std::string("Tlv '") + label + "' holds " + std::to_string(entries) + " entries; its count '" +
                        f.name + "' holds at most " + std::to_string(wide ? 0xFFFF : 0xFF) + ".";
                return false;
            }
            if (wide)
                Ref<uint16_t>(host, f) = static_cast<uint16_t>(entries);
            else
                Ref<uint8_t>(host, f) = static_cast<uint8_t>(entries);
            break;
        }
        case FieldKind::List: {
            void* vector = ListVector(host, f);
            const std::size_t entries = f.list->size(vector);
            // Each entry is measured recursively with the same TLV label, so errors name the
            // enclosing TLV.
            for (std::size_t e = 0; e < entries; ++e)
                if (!MeasureFields(f.entry, f.list->at(vector, e), label, bytes, error))
                    return false;
            break;
        }
        }
    }
    return true;
}

// Writes the fields in table order, matching what MeasureFields counted. It relies on
// MeasureFields having already set the counts. Secret offsets come from out.GetIndex(), so they
// count from the buffer's start, header included.
void WriteFields(const std::vector<FieldDef>& fields, const void* host, MsgBuf& out, ByteRanges& secrets)
{
    for (const FieldDef& f : fields) {
        switch (f.kind) {
        case FieldKind::U8:
        case FieldKind::Count8:
            out.WriteByte(Ref<uint8_t>(host, f));
            break;
        case FieldKind::I8:
            out.WriteByte(static_cast<uint8_t>(Ref<int8_t>(host, f)));
            break;
        case FieldKind::U16:
        case FieldKind::Count16:
            out.WriteWord(Ref<uint16_t>(host, f));
            break;
        case FieldKind::U32:
        case FieldKind::IPv4:
            out.WriteDword(Ref<uint32_t>(host, f));
            break;
        case FieldKind::IPv6: {
            const std::vector<uint16_t>& groups = Ref<std::vector<uint16_t>>(host, f);
            // Exactly eight groups are always written: a shorter vector is padded with zeros, and
            // groups past eight are dropped.
            for (std::size_t i = 0; i < 8; ++i)
                out.WriteWord(i < groups.size() ? groups[i] : 0);
            break;
        }
        case FieldKind::String:
        case FieldKind::String8: {
            const std::string& text = Ref<std::string>(host, f);
            if (f.kind == FieldKind::String8)
                out.WriteByte(static_cast<uint8_t>(text.size()));
            // The secret range starts after the length byte, so only the text itself is masked.
            if (f.mask != nullptr && !text.empty())
                secrets.push_back({out.GetIndex(), static_cast<uint32_t>(text.size())});
            out.WriteCopy(text.data(), static_cast<unsigned int>(text.size()));
            break;
        }
        case FieldKind::List: {
            void* vector = ListVector(host, f);
            const std::size_t entries = f.list->size(vector);
            for (std::size_t e = 0; e < entries; ++e)
                WriteFields(f.entry, f.list->at(vector, e), out, secrets);
            break;
        }
        }
    }
}

// Printed text, gathered in a buffer on the stack and written to the stream in few pieces.
// Only the address printers of Message, which write to the stream themselves, make it
// flush early.
class PrintedText {
public:
    explicit PrintedText(std::ostream& os) : os(os) {}
    PrintedText(const PrintedText&) = delete;
    PrintedText& operator=(const PrintedText&) = delete;

    // Gathers text into a fixed 512-byte buffer. The stream itself sees only whole flushes or
    // oversized pieces.
    PrintedText& operator<<(std::string_view piece)
    {
        // A piece that does not fit the space left flushes first. For example, with used=500 a
        // 20-byte piece flushes and is then copied, while a 600-byte piece goes straight to the
        // stream.
        if (piece.size() > sizeof text - used) {
            Flush();
            if (piece.size() > sizeof text) {
                os.write(piece.data(), static_cast<std::streamsize>(piece.size()));
                return *this;
            }
        }
        std::memcpy(text + used, piece.data(), piece.size());
        used += piece.size();
        return *this;
    }
    PrintedText& operator<<(long long number)
    {
        constexpr std::size_t MOST_DIGITS = 20;  // the longest number: 19 digits and a sign
        // Flushes early when 20 or fewer bytes are left, so to_chars always has room for the
        // widest number.
        if (sizeof text - used <= MOST_DIGITS)
            Flush();
        // to_chars returns the end of the digits, so its distance from the buffer's start is the
        // new fill level.
        used = static_cast<std::size_t>(std::to_chars(text + used, text + sizeof text, number).ptr - text);
        return *this;
    }
    // Writes what is gathered to the stream.
    std::ostream& Flush()
    {
        // Returns the stream, so direct writers such as the address printers follow the text
        // gathered so far.
        if (used != 0)
            os.write(text, static_cast<std::streamsize>(used));
        used = 0;
        return os;
    }

private:
    std::ostream& os;
    std::size_t used = 0;
    char text[512];
};

// Prints each visible field as an indented "name value" line. A list's entries are printed flat,
// one after another, with no header of their own.
void PrintFields(const Message& message, const std::vector<FieldDef>& fields, const void* host, PrintedText& out)
{
    for (const FieldDef& f : fields) {
        if (f.hidden)
            continue;
        if (f.kind == FieldKind::List) {
            void* vector = ListVector(host, f);
            const std::size_t entries = f.list->size(vector);
            for (std::size_t e = 0; e < entries; ++e)
                PrintFields(message, f.entry, f.list->at(vector, e), out);
            continue;
        }
        // A String8 with a lengthName gets an extra line first, holding a length worked out from
        // the string's size.
        if (f.kind == FieldKind::String8 && f.lengthName != nullptr)
            out << "    " << f.lengthName << " " << static_cast<long long>(Ref<std::string>(host, f).size()) << "\n";
        out << "    " << f.name << " ";
        switch (f.kind) {
        case FieldKind::U8:
        case FieldKind::Count8:
            out << static_cast<long long>(Ref<uint8_t>(host, f));
            break;
        case FieldKind::I8:
            out << static_cast<long long>(Ref<int8_t>(host, f));
            break;
        case FieldKind::U16:
        case FieldKind::Count16:
            out << static_cast<long long>(Ref<uint16_t>(host, f));
            break;
        case FieldKind::U32:
            // printSigned reinterprets the 32 bits, so 0xFFFFFFFF prints as -1.
            if (f.printSigned)
                out << static_cast<long long>(static_cast<int32_t>(Ref<uint32_t>(host, f)));
            else
                out << static_cast<long long>(Ref<uint32_t>(host, f));
            break;
        case FieldKind::IPv4:
            // Flushes first so the address follows the field's name on the stream.
            message.PrintIPv4(Ref<uint32_t>(host, f), out.Flush());
            break;
        case FieldKind::IPv6:
            message.PrintIPv6(Ref<std::vector<uint16_t>>(host, f), out.Flush());
            break;
        case FieldKind::String:
        case FieldKind::String8: {
            const std::string& text = Ref<std::string>(host, f);
            // The mask wins over the text. The one exception is an empty string with
            // maskShowsNull, which falls through to print NULL, or nothing when noNullWord is set.
            if (f.mask != nullptr && !(text.empty() && f.maskShowsNull))
                out << f.mask;
            else if (!text.empty())
                out << text;
            else if (!f.noNullWord)
                out << "NULL";
            break;
        }
        case FieldKind::List:
            break;
        }
        out << "\n";
    }
}

void Warn(const char* headline, const std::string& detail)
{
    // Every warning ends with a blank line after its detail.
    PublishWarning(headline + detail + "\n\n");
}

}  // namespace

// A message built this way has no table: Print prints nothing, Pack writes only the header, and
// the attribute map is empty.
Message::Message(uint8_t serviceType, uint16_t messageType, uint8_t controlType)
    : serviceType(serviceType), messageType(messageType), controlType(controlType)
{
}

// Only a pointer to def is kept, so the MessageDef must outlive the Message.
Message::Message(const MessageDef& def)
    : serviceType(def.serviceType), messageType(def.messageType), controlType(def.controlType), def(&def)
{
}

Message::~Message()
{
    // msgBuf points either at ownBuffer or at a buffer the message deletes itself. Only the second
    // kind is deleted.
    if (msgBuf != &ownBuffer)
        delete msgBuf;
}

// Frees any separately held buffer before the new one moves into ownBuffer.
MsgBuf* Message::KeepBuffer(MsgBuf&& buffer)
{
    if (msgBuf != &ownBuffer)
        delete msgBuf;
    ownBuffer = std::move(buffer);
    msgBuf = &ownBuffer;
    return msgBuf;
}

std::ostream& Message::Print(std::ostream& os) const
{
    if (def == nullptr)
        return os;
    const FieldHost* host = this;
    // Prints "{}" on the name's line when the table has no TLVs. With bracesOnOneLineWhenEmpty it
    // does the same when none of the TLVs is present.
    bool oneLine = def->tlvs.empty();
    if (def->bracesOnOneLineWhenEmpty)
        oneLine = std::none_of(def->tlvs.begin(), def->tlvs.end(),
                               [host](const TlvDef& tlv) { return (host->*tlv.slot).Present(); });
    PrintedText out(os);
    out << def->printedName << (oneLine ? "\n{}\n\n" : "\n{\n");
    if (oneLine)
        return out.Flush();
    for (const TlvDef& tlv : def->tlvs) {
        // Hidden and absent TLVs are skipped entirely.
        if (tlv.hidden || !(host->*tlv.slot).Present())
            continue;
        // A custom printer writes to the stream itself, so the gathered text is flushed first to
        // keep the order.
        if (tlv.printer != nullptr) {
            (this->*tlv.printer)(out.Flush());
            continue;
        }
        // printAs replaces the indented label line and is printed without indent.
        if (tlv.printAs != nullptr)
            out << tlv.printAs << "\n";
        else
            out << "  " << tlv.label << "\n";
        PrintFields(*this, tlv.fields, host, out);
    }
    out << "}\n\n";
    return out.Flush();
}

std::ostream& Message::PrintBuffer(std::ostream& os) const
{
    if (msgBuf == nullptr)
        return os;
    // secretBytes is passed so the buffer's printer can hide the masked byte ranges.
    return msgBuf->Print(os, secretBytes);
}

bool Message::ParseIPv4(const std::string& text, uint32_t& value) const
{
    // Each part starts at 256, one beyond the largest byte value, before ScanDottedQuad fills
    // them.
    uint64_t parts[4] = {256, 256, 256, 256};
    ScanDottedQuad(text, parts);
    if (DottedQuadValue(parts, value))
        return true;
    PublishWarning(IPv4Warning(ShownValue(text), "values"));
    return false;
}

std::ostream& Message::PrintIPv4(uint32_t value, std::ostream& os) const
{
    return os << FormatIPv4(value);
}

bool Message::ParseIPv6(const std::string& text, std::vector<uint16_t>& value) const
{
    // value is preset to eight zero groups. Success needs exactly eight groups with no text left
    // over.
    value.assign(8, 0);
    bool more = false;
    if (ScanHexGroups(text, value.data(), more) == 8 && !more)
        return true;
    PublishWarning("Warning: unable to extract IPv6 address:\n"
                   "Addresses should be formatted as 'xxxx:xxxx:xxxx:xxxx:xxxx:xxxx:xxxx:xxxx'. \n"
                   "The string recieved was '" +
                   ShownValue(text) + "'.\n\n");
    return false;
}

void Message::PrintIPv6(const std::vector<uint16_t>& value, std::ostream& os) const
{
    // Only eight groups print. Otherwise the warning counts two bytes per group, so 6 groups
    // report 12 bytes.
    if (value.size() == 8) {
        os << FormatIPv6(value.data());
        return;
    }
    PublishWarning("Warning: unable to print IPv6 address:\n"
                   "Addresses should contain 16 bytes.\n"
                   "The buffer recieved contained " +
                   std::to_string(2 * value.size()) + " bytes.\n\n");
}

bool Message::HasSecretFields() const
{
    // With a table, the table's own flag decides. Without one, the attribute names are checked.
    if (def != nullptr)
        return def->hasSecrets;
    const AttributeMap& attributes = GetAttributeMap();
    return std::any_of(attributes.begin(), attributes.end(),
                       [](const auto& attribute) { return IsSecretAttributeName(attribute.first); });
}

bool Message::BuildFromString(const std::string& body)
{
    // Resets the progress of any earlier build, including the word positions marked as secret.
    buildProgress = BuildProgress();
    buildProgress.classHasSecrets = HasSecretFields();
    if (def != nullptr)
        buildProgress.attributes = &def->attributeMap;
    // Only request messages are built; any other control type fails at once.
    if (controlType != QMI_CTL_FLAG_REQUEST)
        return false;
    // A new transaction id is taken before the body is parsed, so even a build that fails uses
    // one.
    transactionId = GetNextTransactionId();
    // Repeated attributes are detected within this build only.
    givenFields.clear();
    if (def != nullptr && !def->firstAttribute.empty())
        expectedAttribute = def->firstAttribute;
    // The hidden flags are cleared afterwards, so later warnings quote values in full again.
    const bool built = BuildAttributes(body);
    attributeHidden = valueHidden = false;
    return built;
}

bool Message::BuildAttributes(const std::string& body)
{
    WordReader words(body);
    WordMask mask(buildProgress);  // the words as the warnings may quote them
    std::string_view name;
    // An empty body packs at once, unless the table names a first attribute that must be given.
    if (!words.Next(name)) {
        if (expectedAttribute.empty())
            return Pack();
        Warn(BUILD_WARNING, "Expected attribute '" + expectedAttribute + "'.");
        return false;
    }
    const AttributeMap& attributes = GetAttributeMap();
    for (;;) {
        currentAttribute.assign(name);
        // Where a secret is expected, a word out of place may well be the secret itself.
        if (IsSecretAttributeName(expectedAttribute) && expectedAttribute != currentAttribute)
            buildProgress.secretWords.push_back(buildProgress.acceptedWords);
        // Decides whether the warnings below quote this word or hide it.
        attributeHidden = mask.Hides(name);
        const std::string shown = QuotedWord(name, attributeHidden);
        std::string_view valueWord;
        // A name with no value after it ends the build.
        if (!words.Next(valueWord)) {
            Warn(BUILD_WARNING, "The message string attribute, " + shown + ", has no associated value.");
            return false;
        }
        // The order is checked before the name is looked up, so a known attribute out of place
        // reports the expected one.
        if (!expectedAttribute.empty() && expectedAttribute != currentAttribute) {
            std::string detail = "Expected attribute '" + expectedAttribute;
            if (!previousAttribute.empty())
                detail += "' to follow attribute '" + previousAttribute;
            Warn(BUILD_WARNING, detail + "'.\nAttribute found was '" + shown + "'.");
            return false;
        }
        const auto setter = attributes.find(currentAttribute);
        if (setter == attributes.end()) {
            Warn(BUILD_WARNING, "Unknown attribute '" + shown + "' found.");
            return false;
        }
        valueHidden = mask.Hides(valueWord);
        std::string value(valueWord);
        if (!ApplyAttribute(setter->second, value))
            return false;
        // Each accepted pair moves two words on, so the value's index is acceptedWords - 1. For
        // the first pair that is 2 - 1 = 1.
        buildProgress.acceptedWords += 2;
        if ((setter->second.field != nullptr && setter->second.field->mask != nullptr) ||
            IsSecretAttributeName(currentAttribute))
            buildProgress.secretWords.push_back(buildProgress.acceptedWords - 1);
        // The end is accepted only between pairs, and only when no further attribute is expected.
        if (!words.Next(name)) {
            if (expectedAttribute.empty())
                return Pack();
            Warn(BUILD_WARNING, "Expected attribute '" + expectedAttribute + "' to follow attribute '" +
                                    previousAttribute + "'.\nReached end of message string.");
            return false;
        }
    }
}

std::string Message::ShownValue(const std::string& value) const
{
    return QuotedWord(value, valueHidden);
}

bool Message::ApplyAttribute(const AttributeSetter& setter, std::string& value)
{
    // A setter with no field only runs its method: no order or repeat checks, and no TLV is marked
    // present.
    if (setter.field == nullptr)
        return setter.setter != nullptr && (this->*setter.setter)(value);

    const FieldDef& f = *setter.field;
    // after lists up to two attributes that may come just before this one, and previousAttribute
    // must equal one of them.
    if (setter.after[0] != nullptr &&
        previousAttribute != setter.after[0] && (setter.after[1] == nullptr || previousAttribute != setter.after[1])) {
        ReportAttributeOrderError(setter.after[0]);
        return false;
    }
    // Only fields outside a list are rejected when repeated. List attributes recur once per entry.
    if (setter.list == nullptr) {
        if (std::find(givenFields.begin(), givenFields.end(), &f) != givenFields.end()) {
            Warn(BUILD_WARNING,
                 "Attribute '" + QuotedWord(currentAttribute, attributeHidden) + "' found more than once.");
            return false;
        }
    }

    FieldHost* host = this;
    void* target = host;
    // An entryStart attribute appends a new entry; the others fill the last entry. For example, 2
    // entries plus an entryStart give 3, and the target is the entry at index 2.
    if (setter.list != nullptr) {
        void* vector = setter.list->list->vector(host, setter.list->member);
        std::size_t entries = setter.list->list->size(vector);
        if (setter.entryStart)
            setter.list->list->resize(vector, ++entries);
        if (entries == 0) {  // an entry continued before any was started
            ReportAttributeOrderError(setter.after[0] != nullptr ? setter.after[0] : "");
            return false;
        }
        target = setter.list->list->at(vector, entries - 1);
    }

    // A field with its own setter parses the value itself, and target is not used for it.
    if (setter.setter != nullptr) {
        if (!(this->*setter.setter)(value))
            return false;
    } else {
        switch (f.kind) {
        case FieldKind::U8:
        case FieldKind::I8:
        case FieldKind::Count8:
        case FieldKind::U16:
        case FieldKind::Count16:
        case FieldKind::U32: {
            uint64_t number = 0;
            if (!ScanInteger(value, number)) {
                Warn(BUILD_WARNING, "The value of attribute '" + QuotedWord(currentAttribute, attributeHidden) +
                                        "', '" + ShownValue(value) + "', is not a number.");
                return false;
            }
            // The number is narrowed to the field's width: 300 given to a U8 stores 44, and 255
            // given to an I8 stores -1.
            if (f.kind == FieldKind::U16 || f.kind == FieldKind::Count16)
                Ref<uint16_t>(target, f) = static_cast<uint16_t>(number);
            else if (f.kind == FieldKind::U32)
                Ref<uint32_t>(target, f) = static_cast<uint32_t>(number);
            else if (f.kind == FieldKind::I8)
                Ref<int8_t>(target, f) = static_cast<int8_t>(static_cast<uint8_t>(number));
            else
                Ref<uint8_t>(target, f) = static_cast<uint8_t>(number);
            break;
        }
        case FieldKind::IPv4:
            if (!ParseIPv4(value, Ref<uint32_t>(target, f)))
                return false;
            break;
        case FieldKind::IPv6: {
            std::vector<uint16_t> groups;
            if (!ParseIPv6(value, groups))
                return false;
            Ref<std::vector<uint16_t>>(target, f) = std::move(groups);
            break;
        }
        case FieldKind::String:
        case FieldKind::String8: {
            // The word NULL stands for an empty string, unless the field sets noNullWord.
            if (value == "NULL" && !f.noNullWord)
                value.clear();
            if (f.MaxChars() != 0 && value.size() > f.MaxChars()) {
                Warn(BUILD_WARNING, "The value of attribute '" + QuotedWord(currentAttribute, attributeHidden) +
                                        "' is " + std::to_string(value.size()) +
                                        " characters long; its length field holds at most " +
                                        std::to_string(f.MaxChars()) + ".");
                return false;
            }
            Ref<std::string>(target, f) = value;
            break;
        }
        // A list cannot take a value directly; only its entries' fields can.
        case FieldKind::List:
            return false;
        }
    }

    (host->*setter.tlv->slot).type = setter.tlv->id;
    // List fields are not noted, so their attributes may be given again.
    if (setter.list == nullptr)
        givenFields.push_back(&f);
    previousAttribute = currentAttribute;
    // The setter's next names the attribute that must come after this one, or none.
    expectedAttribute = setter.next != nullptr ? setter.next : "";
    return true;
}

const AttributeMap& Message::GetAttributeMap() const
{
    // Messages without a table share one empty map.
    static const AttributeMap empty;
    return def != nullptr ? def->attributeMap : empty;
}

MsgBuf* Message::BeginPack(std::size_t tlvBytes)
{
    // The whole TLV area must fit the 16-bit length field in the header.
    if (tlvBytes > MAX_LENGTH) {
        Warn(PACK_WARNING, "The message would hold " + std::to_string(tlvBytes) +
                               " tlv bytes; its length field holds at most 65535.");
        return nullptr;
    }
    length = static_cast<uint16_t>(tlvBytes);
    // The buffer holds the 7 header bytes written below (one flag byte and three words) plus the
    // TLVs, so 10 TLV bytes give a 17-byte buffer. Any earlier buffer is replaced.
    KeepBuffer(MsgBuf(static_cast<unsigned int>(tlvBytes + 7)));
    msgBuf->WriteByte(QMI_CTL_FLAG_REQUEST);
    msgBuf->WriteWord(transactionId);
    msgBuf->WriteWord(messageType);
    msgBuf->WriteWord(length);
    return msgBuf;
}

bool Message::Pack()
{
    // Only requests pack.
    if (controlType != QMI_CTL_FLAG_REQUEST)
        return false;
    if (def == nullptr)
        return BeginPack(0) != nullptr;
    return PackFromDef();
}

// Works in two passes. The first measures every present TLV, fixing counts and lengths, so that
// the total is known before BeginPack sizes the buffer. The second writes each TLV in packOrder.
bool Message::PackFromDef()
{
    FieldHost* host = this;
    std::size_t total = 0;
    for (const TlvDef* tlv : def->packOrder) {
        TlvSlot& slot = host->*tlv->slot;
        if (!slot.Present())
            continue;
        std::size_t bytes = 0;
        std::string error;
        if (!MeasureFields(tlv->fields, host, tlv->label, bytes, error)) {
            Warn(PACK_WARNING, error);
            return false;
        }
        if (bytes > MAX_LENGTH) {
            Warn(PACK_WARNING, std::string("Tlv '") + tlv->label + "' would hold " + std::to_string(bytes) +
                                   " bytes; its length field holds at most 65535.");
            return false;
        }
        slot.length = static_cast<uint16_t>(bytes);
        // Each TLV adds a 3-byte header, its id byte and length word, so 5 field bytes add 8 to
        // the total.
        total += 3 + bytes;
    }
    MsgBuf* out = BeginPack(total);
    if (out == nullptr)
        return false;
    // Cleared only once measuring has succeeded, just before writing, so the ranges match the new
    // buffer.
    secretBytes.clear();
    for (const TlvDef* tlv : def->packOrder) {
        const TlvSlot& slot = host->*tlv->slot;
        if (!slot.Present())
            continue;
        out->WriteByte(tlv->id);
        out->WriteWord(slot.length);
        WriteFields(tlv->fields, host, *out, secretBytes);
    }
    return true;
}

// Only non-request messages unpack. Exceptions from the reads are caught and published, and the
// buffer is still kept and true returned; false comes only from a request or a failing hand
// reader.
bool Message::Unpack(MsgBuf& buffer)
{
    if (controlType == QMI_CTL_FLAG_REQUEST)
        return false;
    secretBytes.clear();
    buffer.ResetIndex();
    const uint8_t* data = buffer.GetData();
    const unsigned int size = buffer.GetSize();
    try {
        if (size >= 7) {
            // The header is read straight from the bytes: the transaction id from bytes 1 and 2
            // and the length from bytes 5 and 6, both little-endian.
            transactionId = static_cast<uint16_t>(data[1] | data[2] << 8);
            length = static_cast<uint16_t>(data[5] | data[6] << 8);
            buffer.SetIndex(7);
        } else {  // the reads that fail publish the end-of-buffer warning
            buffer.ReadByte();
            transactionId = buffer.ReadWord();
            buffer.ReadWord();
            length = buffer.ReadWord();
        }
        const TlvMap& map = GetTlvMap();
        while (!buffer.AtEnd()) {
            const uint8_t type = buffer.ReadByte();
            // Fewer than two bytes left means the TLV's length word is cut short.
            if (buffer.Remaining() < 2) {
                buffer.ReadWord();  // the TLV's header is cut short: the end-of-buffer warning
                break;
            }
            const unsigned int start = buffer.GetIndex();  // on the TLV's length
            // end is the position just past the TLV's value: its length word (2 bytes) plus
            // tlvLength bytes.
            const unsigned int tlvLength = data[start] | data[start + 1] << 8;
            const unsigned int end = start + 2 + tlvLength;
            const TlvParser* parser = map.Find(type);
            if (parser != nullptr && parser->def == nullptr && parser->reader == nullptr)
                parser = nullptr;  // an entry that names no reader: as if unmapped
            if (parser == nullptr) {
                // An unknown TLV is skipped by its own length.
                buffer.SetIndex(end);
                PublishWarning("Warning: unknown tlv found:\nUnknown tlv type '" + FormatTlvType(type) +
                               "' found.\n\n");
                continue;
            }
            // A TLV running past the buffer's end is reported with the bytes actually left, and
            // unpacking stops there.
            if (end > size) {
                WarnTlvPastEnd(parser->def != nullptr ? parser->def->label : parser->label, type, tlvLength,
                               size - start - 2);
                buffer.SetIndex(size);
                break;
            }
            if (parser->reader == nullptr)
                ReadTlv(*parser->def, type, data + start + 2, tlvLength, start + 2);
            else if (!ReadTlvByHand(*parser, type, data + start, tlvLength))
                return false;
            buffer.SetIndex(end);
        }
    } catch (const System::Exception& exception) {
        PublishWarning(std::string("Warning: exception during message unpacking:\n") + exception.what() + "\n\n");
    } catch (...) {
        PublishWarning("Warning: unknown exception during message unpacking.\n\n");
    }
    // The buffer is assigned to ownBuffer after any separately held buffer is freed, and msgBuf
    // then points at ownBuffer.
    if (msgBuf != &ownBuffer)
        delete msgBuf;
    ownBuffer = buffer;
    msgBuf = &ownBuffer;
    return true;
}

bool Message::ReadTlvByHand(const TlvParser& parser, uint8_t type, const uint8_t* tlv, unsigned int tlvLength)
{
    FieldHost* host = this;
    // The slot comes from the table's TLV when there is one, otherwise from the parser's own slot,
    // or there is none.
    TlvSlot* slot = parser.def != nullptr   ? &(host->*parser.def->slot)
                    : parser.slot != nullptr ? &(host->*parser.slot)
                                             : nullptr;
    if (slot != nullptr) {
        slot->type = type;
        slot->length = static_cast<uint16_t>(tlvLength);
    }
    // The view starts at the TLV's length word, not its value, so the reader sees tlvLength + 2
    // bytes.
    MsgBuf view = MsgBuf::View(tlv, tlvLength + 2);
    if (!(this->*parser.reader)(view))
        return false;
    // A reader that read past its view keeps its result, but a warning is published and the slot's
    // type is overwritten.
    if (view.Overrun()) {
        WarnTlvShort(parser.def != nullptr ? parser.def->label : parser.label, type, tlvLength);
        if (slot != nullptr)
            slot->type = 0xFF;
    }
    return true;
}

void Message::ReadTlv(const TlvDef& tlv, uint8_t type, const uint8_t* value, unsigned int size, unsigned int offset)
{
    const uint8_t* end = value + size;
    // Without sizeDecidesFit, a dry run with a null host checks the fields first, so a short TLV
    // leaves every field untouched.
    const bool fits = size >= tlv.minSize &&
                      (tlv.sizeDecidesFit || ReadFields(tlv.fields, value, end, nullptr, nullptr, nullptr) != nullptr);
    if (!fits) {
        WarnTlvShort(tlv.label, type, size);
        return;
    }
    FieldHost* host = this;
    // numbersOnly tables are read number by number with no further bounds checks.
    if (tlv.numbersOnly) {  // the size checked above covers them
        for (const FieldDef& f : tlv.fields)
            ReadNumber(f, value, host);
    } else {
        // offset is the value's position in the whole buffer, so value - offset is the buffer's
        // start, which ReadFields uses for secret offsets.
        ReadFields(tlv.fields, value, end, host, value - offset, &secretBytes);
    }
    // The slot is marked present only after a read that fits.
    TlvSlot& slot = host->*tlv.slot;
    slot.type = type;
    slot.length = static_cast<uint16_t>(size);
}

const TlvMap& Message::GetTlvMap() const
{
    static const TlvMap empty;
    // Messages without a table share one empty map, so every TLV is treated as unknown.
    return def != nullptr ? def->tlvMap : empty;
}

void Message::ReportAttributeOrderError(std::string name)
{
    // Quotes the current attribute as hidden when the mask hid it; previousAttribute is quoted as
    // given.
    Warn(BUILD_WARNING, "Expected attribute '" + QuotedWord(currentAttribute, attributeHidden) +
                            "' to follow attribute '" + name +
                            "'.\nPrevious attribute was '" + previousAttribute + "'.");
}
