/*
 * Builds and checks the static message tables. The FieldDef and TlvDef modifiers are chained on
 * temporaries; TlvMap indexes parsers by TLV type; WordMask and MaskSecretValues decide which
 * words of a refused text are quoted as "********"; the MessageDef constructor puts it all
 * together. The constructor derives the printed name, checks every TLV's fields, works out each
 * TLV's size bound, fills the TLV map under each id and alternate id, fixes the pack order, and
 * for requests builds the attribute map, whose setters record which attribute must come before and
 * after each one. Any shape error throws std::logic_error naming the registered name, so a bad
 * table fails as soon as its MessageDef is built.
 */
#include "qmi/core/MessageDef.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>

#include "Src/Mem/Trim.h"
#include "platform/Ascii.h"
#include "qmi/core/TextScan.h"

// The vectors of field and TLV descriptions are instantiated explicitly in this file.
template class std::vector<FieldDef>;
template class std::vector<TlvDef>;

FieldDef::FieldDef() = default;
FieldDef::FieldDef(const FieldDef&) = default;
FieldDef::FieldDef(FieldDef&&) noexcept = default;
FieldDef& FieldDef::operator=(const FieldDef&) = default;
FieldDef& FieldDef::operator=(FieldDef&&) noexcept = default;
FieldDef::~FieldDef() = default;

TlvDef::TlvDef() = default;
TlvDef::TlvDef(const TlvDef&) = default;
TlvDef::TlvDef(TlvDef&&) noexcept = default;
TlvDef& TlvDef::operator=(const TlvDef&) = default;
TlvDef& TlvDef::operator=(TlvDef&&) noexcept = default;
TlvDef::~TlvDef() = default;

// Every modifier is rvalue-qualified: it changes the temporary made by a Fields<C> call and moves
// it out, so calls chain as F::U8(...).Attr("X").Hidden().
FieldDef FieldDef::Attr(const char* name) &&
{
    attribute = name;
    return std::move(*this);
}

FieldDef FieldDef::NoAttr() &&
{
    // With a null attribute the constructor adds no setter for the field, and NextAttribute skips
    // over it.
    attribute = nullptr;
    return std::move(*this);
}

FieldDef FieldDef::Hidden() &&
{
    hidden = true;
    return std::move(*this);
}

FieldDef FieldDef::Signed() &&
{
    printSigned = true;
    return std::move(*this);
}

FieldDef FieldDef::NoNullWord() &&
{
    noNullWord = true;
    return std::move(*this);
}

FieldDef FieldDef::Masked(const char* text, bool showNull) &&
{
    mask = text;
    maskShowsNull = showNull;
    return std::move(*this);
}

FieldDef FieldDef::LengthName(const char* name) &&
{
    lengthName = name;
    return std::move(*this);
}

FieldDef FieldDef::MaxLength(uint16_t count) &&
{
    maxLength = count;
    return std::move(*this);
}

// String8 is bounded by its length byte: maxLength 0 gives 255, 40 gives 40, and 300 gives 255. A
// String returns its maxLength as given (0 when none was set), and every other kind returns 0.
std::size_t FieldDef::MaxChars() const
{
    if (kind == FieldKind::String8)
        return maxLength != 0 && maxLength < 0xFF ? maxLength : 0xFF;
    return kind == FieldKind::String ? maxLength : 0;
}

// 0xFF means no second id; the constructor inserts altId only when it differs from 0xFF.
TlvDef TlvDef::AltId(uint8_t second) &&
{
    altId = second;
    return std::move(*this);
}

TlvDef TlvDef::PrintAs(const char* line) &&
{
    printAs = line;
    return std::move(*this);
}

TlvDef TlvDef::Hidden() &&
{
    hidden = true;
    return std::move(*this);
}

// index maps a type byte to its position in entries, and NONE marks an unused type. A type already
// present is ignored here, so the constructor checks Find first to refuse duplicates. Positions
// are kept below NONE, so no stored position can equal the marker.
void TlvMap::Insert(uint8_t type, const TlvParser& parser)
{
    if (index[type] != NONE)
        return;
    if (entries.size() >= NONE)
        throw std::logic_error("a TLV map holds at most 255 types");
    index[type] = static_cast<uint8_t>(entries.size());
    entries.emplace_back(type, parser);
}

namespace {

// These are lower case; every comparison with them ignores letter case.
constexpr std::string_view kSecretNames[] = {"password", "pinvalue", "pukvalue"};

// Where the secret name (in any letter case) that ends first within `word` ends; npos when
// the word holds none.
std::size_t SecretNameEnd(std::string_view word)
{
    std::size_t end = std::string_view::npos;
    for (std::string_view secret : kSecretNames) {
        const std::size_t found = platform::ascii::FindNoCase(word, secret);
        if (found != std::string_view::npos)
            end = std::min(end, found + secret.size());
    }
    return end;
}

}  // namespace

// Example: "AuthPassword" and "newPINVALUE" are secret names, while "PasswordType" is not, because
// only the ending counts.
bool IsSecretAttributeName(std::string_view name)
{
    for (std::string_view ending : kSecretNames)
        if (platform::ascii::EndsWithNoCase(name, ending))
            return true;
    return false;
}

// Takes one call per word, in text order; index counts the calls. Example in a class without
// masked fields: for the words "UserPassword abc Next", "UserPassword" is shown (the name ends the
// word), "abc" is hidden as the word after a secret name, and "Next" is shown only if it is an
// attribute name, else hidden because a secret name was seen.
bool WordMask::Hides(std::string_view word)
{
    const std::size_t k = index++;
    const bool secret =
        std::find(progress.secretWords.begin(), progress.secretWords.end(), k) != progress.secretWords.end();
    // A secret name with anything joined to it (a sign, a brace, a letter, a control or an
    // invisible character) may hold the secret itself.
    const std::size_t nameEnd = SecretNameEnd(word);
    bool hidden = false;
    // A word that goes on after a secret name, such as "Password=abc", is hidden whatever its
    // position.
    if (nameEnd != std::string_view::npos && nameEnd < word.size())
        hidden = true;
    else if (k < progress.acceptedWords || secret)
        hidden = secret;
    else if (afterSecretName)
        hidden = true;
    else if (progress.attributes != nullptr && progress.attributes->count(std::string(word)) != 0)
        hidden = false;
    else
        hidden = progress.classHasSecrets || secretNameSeen;
    // Updated only after the decision, so it affects just the next word.
    afterSecretName = nameEnd != std::string_view::npos;
    secretNameSeen = secretNameSeen || afterSecretName;
    return hidden;
}

// The mask is always eight asterisks, whatever the word's length.
std::string QuotedWord(std::string_view word, bool hidden)
{
    return hidden ? "********" : std::string(word);
}

// Example: for "X { A 1 }", open is 2 and close is 8. Without a "{" or a "}" no body was read and
// progress is dropped. A "}" found before the "{" makes the body run to the end of the text.
std::string MaskSecretValues(const std::string& text, const BuildProgress* progress)
{
    // The braces the reader takes as the body's: the first "{", and the first "}" after it.
    const std::size_t open = text.find('{');
    std::size_t close = open == std::string::npos ? std::string::npos : text.find('}');
    if (close == std::string::npos)
        progress = nullptr;  // no body: nothing was built
    else if (close < open)
        close = text.size();  // the body runs to the end of the text
    // The body as the builder got it: trimmed like the factory trims it.
    std::size_t bodyBegin = text.size();
    std::size_t bodyEnd = text.size();
    if (progress != nullptr) {
        // bodyBegin is the first non-blank byte after "{", capped at close; bodyEnd is one past
        // the last non-blank byte before close, never below bodyBegin. An all-blank body gives
        // bodyBegin == bodyEnd == close.
        bodyBegin = std::min(text.find_first_not_of(kTrimWhiteSpace, open + 1), close);
        bodyEnd = std::max(text.find_last_not_of(kTrimWhiteSpace, close - 1) + 1, bodyBegin);
    }
    // Words end at white space only: any other byte stays in its word and is masked with it.
    // Where a build read the body, its braces end words too, as the builder's words end there.
    auto isBrace = [&](std::size_t at) { return at == open || at == close; };
    // Without a build, only text spaces separate words. With one, the two braces and the trimmed
    // margins inside them separate too, since kTrimWhiteSpace is the trimming set and not
    // IsTextSpace.
    auto isSeparator = [&](std::size_t at) {
        return IsTextSpace(text[at]) ||
               (progress != nullptr &&
                (isBrace(at) || (at > open && at < bodyBegin) || (at >= bodyEnd && at < close)));
    };

    // With no body, the mask starts from an empty progress: nothing accepted, no secret positions,
    // no attribute names.
    const BuildProgress nothingBuilt;
    WordMask mask(progress != nullptr ? *progress : nothingBuilt);
    std::string masked;
    masked.reserve(text.size());
    std::size_t at = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (isSeparator(i)) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && !isSeparator(end))
            ++end;
        const std::string_view word(text.data() + i, end - i);
        masked.append(text, at, i - at);
        // This can hold only when no build read the body, since otherwise the braces are
        // separators; such a word is copied as it is and not counted by the mask.
        bool bracesOnly = true;  // the body's braces standing alone: kept, and no word of the text
        for (std::size_t k = i; k < end; ++k)
            bracesOnly = bracesOnly && isBrace(k);
        if (bracesOnly)
            masked += word;
        else
            masked += QuotedWord(word, (progress == nullptr || i > open) && mask.Hides(word));  // the name shown
        at = i = end;
    }
    // Copies whatever separators follow the last word.
    masked.append(text, at, std::string::npos);
    return masked;
}

// A scalar list must have exactly one entry field, marked self, of the list's own item kind.
void CheckScalarItem(const FieldDef& list, FieldKind kind)
{
    if (list.entry.size() != 1 || !list.entry[0].self || list.entry[0].kind != kind)
        throw std::logic_error("a scalar list is described by one Item of its entry type");
}

namespace {

// The message names the registered name, so a refused table points to its class.
[[noreturn]] void Refuse(const std::string& registeredName, const std::string& what)
{
    throw std::logic_error("message table of " + registeredName + ": " + what);
}

// Either the printed name or the attribute name can make a field secret.
bool IsSecretField(const FieldDef& f)
{
    return (f.attribute != nullptr && IsSecretAttributeName(f.attribute)) ||
           (f.name != nullptr && IsSecretAttributeName(f.name));
}

// Looks into list entries as well, at any depth.
bool HasMaskedField(const std::vector<FieldDef>& fields)
{
    return std::any_of(fields.begin(), fields.end(),
                       [](const FieldDef& f) { return f.mask != nullptr || HasMaskedField(f.entry); });
}

// Checks the shape of a field list: every list right after its own count (other fields may
// stand between them), entries without strings of the rest of the TLV, counts or lists,
// and every secret field masked.
void CheckFields(const std::string& owner, const std::vector<FieldDef>& fields, bool inEntry)
{
    // Set by a count and cleared by the next list. Example: {Count8, U8, List} passes, while
    // {Count8, Count16, List, List} is refused at the second count.
    bool countPending = false;
    for (const FieldDef& f : fields) {
        // Only a list may be nameless.
        if (f.kind != FieldKind::List && f.name == nullptr)
            Refuse(owner, "a field without a name");
        if (inEntry && (f.kind == FieldKind::String || f.kind == FieldKind::Count8 ||
                        f.kind == FieldKind::Count16 || f.kind == FieldKind::List))
            Refuse(owner, std::string("list entry field '") + f.name + "' cannot be of this kind");
        if (IsSecretField(f) &&
            (f.mask == nullptr || (f.kind != FieldKind::String && f.kind != FieldKind::String8)))
            Refuse(owner, std::string("secret field '") + f.name + "' must be a masked string");
        // Entries are checked as well; the inEntry test refuses counts there, so lists never nest.
        if (f.kind == FieldKind::Count8 || f.kind == FieldKind::Count16) {
            if (countPending)
                Refuse(owner, std::string("count '") + f.name + "' follows a count without a list");
            countPending = true;
        } else if (f.kind == FieldKind::List) {
            if (!countPending)
                Refuse(owner, "a list without a count before it");
            if (f.entry.empty())
                Refuse(owner, "a list without entry fields");
            countPending = false;
            CheckFields(owner, f.entry, true);
        }
    }
    if (countPending)
        Refuse(owner, "a count without a list after it");
}

// The bytes of the fields of fixed size; whether that bound alone decides if a TLV holds
// them all (no String8 or List, and a String, which takes the rest, only last).
bool MinimumSize(const std::vector<FieldDef>& fields, std::size_t& size)
{
    size = 0;
    bool decides = true;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const FieldKind kind = fields[i].kind;
        if (kind == FieldKind::String8 || kind == FieldKind::List ||
            (kind == FieldKind::String && i + 1 != fields.size()))
            decides = false;
        size += FixedWidth(kind);
    }
    return decides;
}

// An empty field list counts as numbers only.
bool NumbersOnly(const std::vector<FieldDef>& fields)
{
    for (const FieldDef& f : fields)
        if (f.kind != FieldKind::U8 && f.kind != FieldKind::I8 && f.kind != FieldKind::U16 &&
            f.kind != FieldKind::U32 && f.kind != FieldKind::IPv4)
            return false;
    return true;
}

// The attribute that must follow field i: the next field that has one (the first field of a
// list's entries), except after a count, whose entries may be none.
const char* NextAttribute(const std::vector<FieldDef>& fields, std::size_t i)
{
    if (fields[i].kind == FieldKind::Count8 || fields[i].kind == FieldKind::Count16)
        return nullptr;
    for (std::size_t k = i + 1; k < fields.size(); ++k) {
        if (fields[k].kind == FieldKind::List) {
            for (const FieldDef& e : fields[k].entry)
                if (e.attribute != nullptr)
                    return e.attribute;
        } else if (fields[k].attribute != nullptr) {
            return fields[k].attribute;
        }
    }
    return nullptr;
}

}  // namespace

MessageDef::MessageDef(uint8_t serviceType, uint16_t messageType, uint8_t controlType, const char* registeredName,
                       std::initializer_list<TlvDef> tlvList, MessageOptions options)
    : serviceType(serviceType),
      messageType(messageType),
      controlType(controlType),
      registeredName(registeredName),
      bracesOnOneLineWhenEmpty(options.bracesOnOneLineWhenEmpty),
      tlvs(tlvList)
{
    // By default "QMI_NAS_GET_SIGNAL_STRENGTH_RSP" prints as "QMI_NAS_GET_SIGNAL_STRENGTH_RESP";
    // other names print unchanged.
    if (options.printedName != nullptr) {
        printedName = options.printedName;
    } else {
        printedName = this->registeredName;
        if (printedName.size() >= 4 && printedName.compare(printedName.size() - 4, 4, "_RSP") == 0)
            printedName.replace(printedName.size() - 4, 4, "_RESP");
    }
    if (options.firstAttribute != nullptr)
        firstAttribute = options.firstAttribute;

    // Parsers, packOrder and setters keep pointers into this member vector, so tlvs must not be
    // resized after this loop.
    for (TlvDef& tlv : tlvs) {
        if (tlv.label == nullptr || tlv.slot == nullptr)
            Refuse(this->registeredName, "a TLV without a label or slot");
        CheckFields(this->registeredName, tlv.fields, false);
        tlv.sizeDecidesFit = MinimumSize(tlv.fields, tlv.minSize);
        tlv.numbersOnly = NumbersOnly(tlv.fields);
        hasSecrets = hasSecrets || HasMaskedField(tlv.fields);
        TlvParser parser;
        parser.def = &tlv;
        parser.reader = tlv.reader;
        parser.slot = tlv.slot;
        parser.label = tlv.label;
        // Refuses any type seen before, including an alternate id equal to another TLV's id.
        auto insert = [&](uint8_t type) {
            if (tlvMap.Find(type) != nullptr)
                Refuse(this->registeredName, "TLV type " + FormatTlvType(type) + " described twice");
            tlvMap.Insert(type, parser);
        };
        insert(tlv.id);
        if (tlv.altId != 0xFF)
            insert(tlv.altId);
    }

    // Without a pack order, TLVs are packed in table order.
    if (options.packOrder.empty()) {
        for (const TlvDef& tlv : tlvs)
            packOrder.push_back(&tlv);
    } else {
        for (uint8_t id : options.packOrder) {
            const TlvParser* parser = tlvMap.Find(id);
            // Only primary ids are accepted: an alternate id finds a parser whose def->id differs
            // and is refused.
            if (parser == nullptr || parser->def->id != id)
                Refuse(this->registeredName, "pack order names TLV " + FormatTlvType(id) + ", which it lacks");
            for (const TlvDef* tlv : packOrder)
                if (tlv == parser->def)
                    Refuse(this->registeredName, "pack order names TLV " + FormatTlvType(id) + " twice");
            packOrder.push_back(parser->def);
        }
        // Each id is unique and known, so equal sizes mean every TLV appears once.
        if (packOrder.size() != tlvs.size())
            Refuse(this->registeredName, "pack order leaves out TLVs");
    }

    // Responses and indications are never built from text, so their attribute map stays empty.
    if (controlType != QMI_CTL_FLAG_REQUEST)
        return;
    auto add = [this](const char* name, const AttributeSetter& setter) {
        if (!attributeMap.emplace(name, setter).second)
            Refuse(this->registeredName, std::string("attribute '") + name + "' described twice");
    };
    for (const TlvDef& tlv : tlvs) {
        // Order rules do not cross TLVs: each TLV starts with no previous attribute.
        const char* previous = nullptr;
        for (std::size_t i = 0; i < tlv.fields.size(); ++i) {
            const FieldDef& f = tlv.fields[i];
            if (f.kind == FieldKind::List) {
                std::vector<const FieldDef*> entry;
                for (const FieldDef& e : f.entry)
                    if (e.attribute != nullptr)
                        entry.push_back(&e);
                // With the example {U8 "Type", Count16, List{"A", "B"}}: "A" starts an entry, must
                // follow "Type" or "B" (a further entry), and is followed by "B"; "B" must follow
                // "A" and has no fixed successor, since entries may end or repeat.
                for (std::size_t j = 0; j < entry.size(); ++j) {
                    AttributeSetter setter;
                    setter.tlv = &tlv;
                    setter.field = entry[j];
                    setter.list = &f;
                    setter.entryStart = j == 0;
                    setter.setter = entry[j]->setter;
                    if (j > 0) {
                        setter.after[0] = entry[j - 1]->attribute;
                    } else if (previous != nullptr) {
                        setter.after[0] = previous;
                        setter.after[1] = entry.back()->attribute;
                    }
                    setter.next = j + 1 < entry.size() ? entry[j + 1]->attribute : nullptr;
                    add(entry[j]->attribute, setter);
                }
                if (!entry.empty())
                    previous = entry.back()->attribute;
            } else if (f.attribute != nullptr) {
                AttributeSetter setter;
                setter.tlv = &tlv;
                setter.field = &f;
                setter.setter = f.setter;
                setter.after[0] = previous;
                setter.next = NextAttribute(tlv.fields, i);
                add(f.attribute, setter);
                previous = f.attribute;
            }
        }
    }
}

MessageDef::~MessageDef() = default;
