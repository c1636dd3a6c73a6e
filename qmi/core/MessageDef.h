#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "qmi/core/QmiTypes.h"

class Message;
class MsgBuf;

// The declarative description of a message class: its TLVs, their fields and how each field
// travels, reads from text and prints. Message's Pack, Unpack, Print and BuildFromString
// are driven by it, so that a message class holds data members and one table, and writes
// code only for what is really its own. See the guide at the top of Message.h.

// Common empty base of Message and of list entry records: field descriptors address their
// members relative to it.
struct FieldHost {};

// The header of a TLV member record: the type byte (0xFF while the TLV is absent, its number
// once it has been set or read) and the value length (as read; computed when packing).
struct TlvSlot {
    uint8_t type = 0xFF;
    uint16_t length = 0;

    bool Present() const { return type != 0xFF; }
};

// How a field travels, reads from the request text form and prints.
enum class FieldKind : uint8_t {
    U8,       // uint8_t; unsigned decimal
    I8,       // int8_t; signed decimal
    U16,      // uint16_t, little-endian
    U32,      // uint32_t, little-endian (Signed() prints it as a signed number)
    IPv4,     // uint32_t, first dotted part in the most significant byte; dotted text
    IPv6,     // std::vector<uint16_t> of 8 groups, element 7 first in text; 16 bytes
    String,   // std::string; its length is the rest of the TLV
    String8,  // std::string after a one-byte length (at most 255 characters)
    Count8,   // uint8_t number of entries of the List that follows it
    Count16,  // uint16_t number of entries of the List that follows it
    List,     // std::vector<E> of entries; E a scalar or a struct derived from FieldHost
};

// Hooks a class may bind in its table for what the generic code does not cover.
// A setter takes the attribute's value text and stores it (the order checks, presence and
// the expected attribute stay with the generic code). A reader replaces the generic reading
// of one TLV: it gets a view of exactly that TLV, positioned on its 16-bit length (see
// MsgBuf::View). A printer replaces the generic printing of one present TLV.
using AttributeSetterFn = bool (Message::*)(std::string&);
using TlvReaderFn = bool (Message::*)(MsgBuf&);
using TlvPrinterFn = void (Message::*)(std::ostream&) const;

// Type-erased access to a std::vector<E> list member.
struct ListOps {
    void* (*vector)(FieldHost* host, char FieldHost::* member);
    std::size_t (*size)(const void* vector);
    void (*resize)(void* vector, std::size_t n);
    void* (*at)(void* vector, std::size_t i);  // the entry's FieldHost, or the scalar itself
};

template <class E>
struct ListOpsFor {
    static void* Vector(FieldHost* host, char FieldHost::* member)
    {
        return &(host->*reinterpret_cast<std::vector<E> FieldHost::*>(member));
    }
    static std::size_t Size(const void* v) { return static_cast<const std::vector<E>*>(v)->size(); }
    static void Resize(void* v, std::size_t n) { static_cast<std::vector<E>*>(v)->resize(n); }
    static void* At(void* v, std::size_t i)
    {
        E& entry = (*static_cast<std::vector<E>*>(v))[i];
        if constexpr (std::is_base_of_v<FieldHost, E>)
            return static_cast<FieldHost*>(&entry);
        else
            return &entry;
    }
    static constexpr ListOps ops{&Vector, &Size, &Resize, &At};
};

// The bytes a field of `kind` takes when that is fixed (numbers, counts, addresses); 0 for
// strings and lists.
constexpr std::size_t FixedWidth(FieldKind kind)
{
    switch (kind) {
    case FieldKind::U8:
    case FieldKind::I8:
    case FieldKind::Count8:
        return 1;
    case FieldKind::U16:
    case FieldKind::Count16:
        return 2;
    case FieldKind::U32:
    case FieldKind::IPv4:
        return 4;
    case FieldKind::IPv6:
        return 16;
    default:
        return 0;
    }
}

// One field of a TLV (or of a list entry). Made by Fields<C> or Item, adjusted by the
// modifiers below:
//     F::U8(&Self::profileId3gpp, "Profile3gppIndex").Attr("ProfileId3gpp")
struct FieldDef {
    FieldKind kind = FieldKind::U8;
    const char* name = nullptr;       // the printed field name
    const char* attribute = nullptr;  // the request text form's attribute name (null: none)
    char FieldHost::* member = nullptr;
    bool self = false;           // a list item that is the entry itself (a scalar list)
    bool hidden = false;         // not printed
    bool printSigned = false;    // U32 printed as a signed number
    bool noNullWord = false;     // strings: "NULL" is taken literally and an empty value prints nothing
    const char* mask = nullptr;  // strings: printed as this text instead of the value
    bool maskShowsNull = false;  // masked strings: an empty value still prints "NULL"
    const char* lengthName = nullptr;  // String8: its length is also printed, under this name
    uint16_t maxLength = 0;      // strings: the most characters the module takes (0: what fits)
    AttributeSetterFn setter = nullptr;
    const ListOps* list = nullptr;
    std::vector<FieldDef> entry;  // List: the fields of one entry

    // Out of line, like the vectors of descriptions below, so that a message class's
    // source file does not compile them again.
    FieldDef();
    FieldDef(const FieldDef&);
    FieldDef(FieldDef&&) noexcept;
    FieldDef& operator=(const FieldDef&);
    FieldDef& operator=(FieldDef&&) noexcept;
    ~FieldDef();

    // The text form names the field `name` instead of its printed name.
    FieldDef Attr(const char* name) &&;
    // The field cannot be given in the text form (a count that follows its list).
    FieldDef NoAttr() &&;
    FieldDef Hidden() &&;
    FieldDef Signed() &&;
    FieldDef NoNullWord() &&;
    // A password, PIN or PUK: printed as `text`, hidden in hex dumps and warnings. With
    // `showNull` an empty value prints "NULL" instead of the mask.
    FieldDef Masked(const char* text = "********", bool showNull = false) &&;
    FieldDef LengthName(const char* name) &&;
    // A string of at most `count` characters: a longer value is refused, never cut.
    FieldDef MaxLength(uint16_t count) &&;
    // The most characters the string field takes (String8: at most 255); 0 for no bound
    // of its own.
    std::size_t MaxChars() const;
    template <class C>
    FieldDef Setter(bool (C::*fn)(std::string&)) &&
    {
        setter = static_cast<AttributeSetterFn>(fn);
        return std::move(*this);
    }
};

// One TLV of a message class: its number, label, record slot and fields.
struct TlvDef {
    uint8_t id = 0;
    uint8_t altId = 0xFF;  // a second number under which the TLV is read (0xFF: none)
    const char* label = nullptr;
    const char* printAs = nullptr;  // the whole printed label line, when it is not "  " + label
    TlvSlot FieldHost::* slot = nullptr;
    std::vector<FieldDef> fields;
    bool hidden = false;  // never printed
    TlvReaderFn reader = nullptr;
    TlvPrinterFn printer = nullptr;
    // Filled by MessageDef: the bytes of the fields of fixed size. When the others are at
    // most one String, last (it takes the rest), a TLV fits the fields exactly when it
    // holds at least minSize bytes; otherwise only reading them tells. When all fields are
    // numbers (U8, I8, U16, U32, IPv4), they are read straight from those bytes.
    std::size_t minSize = 0;
    bool sizeDecidesFit = false;
    bool numbersOnly = false;

    TlvDef();
    TlvDef(const TlvDef&);
    TlvDef(TlvDef&&) noexcept;
    TlvDef& operator=(const TlvDef&);
    TlvDef& operator=(TlvDef&&) noexcept;
    ~TlvDef();

    TlvDef AltId(uint8_t id) &&;
    TlvDef PrintAs(const char* line) &&;
    TlvDef Hidden() &&;
    template <class C>
    TlvDef Reader(bool (C::*fn)(MsgBuf&)) &&
    {
        reader = static_cast<TlvReaderFn>(fn);
        return std::move(*this);
    }
    template <class C>
    TlvDef Printer(void (C::*fn)(std::ostream&) const) &&
    {
        printer = static_cast<TlvPrinterFn>(fn);
        return std::move(*this);
    }
};

extern template class std::vector<FieldDef>;
extern template class std::vector<TlvDef>;

// A parser of the TLV map: the TLV's description (generic reading), or a hand-written
// reader with, optionally, the slot that a TLV too short for that reader leaves absent.
struct TlvParser {
    const TlvDef* def = nullptr;
    TlvReaderFn reader = nullptr;
    TlvSlot FieldHost::* slot = nullptr;
    const char* label = nullptr;  // names the TLV in warnings

    template <class C>
    static TlvParser Of(bool (C::*fn)(MsgBuf&), const char* label)
    {
        TlvParser parser;
        parser.reader = static_cast<TlvReaderFn>(fn);
        parser.label = label;
        return parser;
    }
};

// The TLV map of a class: TLV type to parser, looked up in constant time.
class TlvMap {
public:
    TlvMap() { index.fill(NONE); }
    // Adds a parser for `type`; a type already in the map keeps its first parser.
    void Insert(uint8_t type, const TlvParser& parser);
    const TlvParser* Find(uint8_t type) const
    {
        return index[type] == NONE ? nullptr : &entries[index[type]].second;
    }
    std::size_t Size() const { return entries.size(); }
    bool Empty() const { return entries.empty(); }
    const std::vector<std::pair<uint8_t, TlvParser>>& Entries() const { return entries; }

private:
    static constexpr uint8_t NONE = 0xFF;
    std::array<uint8_t, 256> index;
    std::vector<std::pair<uint8_t, TlvParser>> entries;
};

// A setter of the attribute map: the field it fills and the order rules around it; or,
// for a class that fills its map by hand, just a setter function that does everything.
struct AttributeSetter {
    const TlvDef* tlv = nullptr;
    const FieldDef* field = nullptr;
    const FieldDef* list = nullptr;      // the list whose entries the field belongs to
    const FieldDef* count = nullptr;     // that list's count field
    const char* after[2] = {};           // the attributes one of which must come right before
    const char* next = nullptr;          // the attribute that must come next
    bool entryStart = false;             // the first field of a list entry: starts an entry
    AttributeSetterFn setter = nullptr;  // hand-written value setter
};
using AttributeMap = std::map<std::string, AttributeSetter>;

struct MessageOptions {
    // The printed name, when it is not the registered name with "_RSP" shown as "_RESP".
    const char* printedName = nullptr;
    // The attribute every text must begin with.
    const char* firstAttribute = nullptr;
    // Printed with "{}" on one line while no TLV is present (otherwise "{" and "}" stand on
    // lines of their own unless the class has no TLVs at all).
    bool bracesOnOneLineWhenEmpty = false;
    // The order Pack writes the TLVs in, when it is not the order of the table (which is
    // the printed order).
    std::vector<uint8_t> packOrder = {};
};

// Everything the generic code needs of a message class.
class MessageDef {
public:
    MessageDef(uint8_t serviceType, uint16_t messageType, uint8_t controlType, const char* registeredName,
               std::initializer_list<TlvDef> tlvs, MessageOptions options = {});
    MessageDef(const MessageDef&) = delete;
    MessageDef& operator=(const MessageDef&) = delete;
    ~MessageDef();

    MsgUID Key() const { return MakeMsgUID(serviceType, controlType, messageType); }

    uint8_t serviceType;
    uint16_t messageType;
    uint8_t controlType;
    std::string registeredName;
    std::string printedName;
    std::string firstAttribute;
    bool bracesOnOneLineWhenEmpty;
    bool hasSecrets = false;              // a field is masked (a password, PIN or PUK)
    std::vector<TlvDef> tlvs;             // print order
    std::vector<const TlvDef*> packOrder;
    AttributeMap attributeMap;
    TlvMap tlvMap;
};

// True for the words that name a secret attribute (passwords, PINs, PUKs): those ending in
// "Password", "PinValue" or "PukValue", in any letter case. The word after one is never
// repeated in a status text.
bool IsSecretAttributeName(std::string_view name);

// How far the build of a refused request text got, for the warnings that quote its words.
struct BuildProgress {
    std::size_t acceptedWords = 0;         // the body's words up to the last value accepted
    std::vector<std::size_t> secretWords;  // words the build found to be secrets, or in a secret's place
    bool classHasSecrets = false;          // the class has a masked field
    const AttributeMap* attributes = nullptr;  // the class's attribute names (a static table)
};

// The one rule by which every status text (the builders' warnings and the factory's
// repetition of a refused text) shows the words of a request text. Fed the words in order
// (the body's, then any after the body), it tells for each whether it is shown as
// "********". A word holds a secret name when a secret attribute name, in any letter case,
// stands anywhere in it. A word with anything after the secret name it holds (a sign, a
// brace, a letter, a control or an invisible character) is hidden wherever it stands. Of
// the other words, the body's accepted ones are shown but the secret values among them. Of
// the later words, one among `secretWords` or right after a word holding a secret name is
// hidden; a name of the class's attributes is shown; any other word is hidden when the
// class has a secret field, or else when a word holding a secret name came anywhere before.
// `progress` is read as it stands at each word, so a builder may feed the words as it reads
// them.
class WordMask {
public:
    explicit WordMask(const BuildProgress& progress) : progress(progress) {}
    // True when the next word, `word`, is to be hidden.
    bool Hides(std::string_view word);

private:
    const BuildProgress& progress;
    std::size_t index = 0;
    bool afterSecretName = false;  // the word before names a secret attribute
    bool secretNameSeen = false;   // a word before names one
};

// A request text ("<name> { <attribute> <value> ... }") as a status text may repeat it: every
// word that WordMask hides is replaced by "********", the rest (white space included) kept.
// Words are split at the white space the builder splits them at, and nowhere else: any other
// byte (a brace, a sign, a control character, the bytes of an invisible character) stays in
// its word. With the progress of the class's refused build, the first "{" and the first "}",
// which delimit the body the builder read, end words too; the registered name is shown and
// the words from the body on follow WordMask. Without it (a name no class registered, or no
// braces), every word of the text follows WordMask with nothing accepted and no attributes:
// each word after one holding a secret name is hidden.
std::string MaskSecretValues(const std::string& text, const BuildProgress* progress = nullptr);

// A word of a request text as a warning quotes it: "********" when `hidden`.
std::string QuotedWord(std::string_view word, bool hidden);

// The kind of the Item that describes a scalar list entry of type E.
template <class E>
constexpr FieldKind ScalarKind()
{
    static_assert(std::is_same_v<E, uint8_t> || std::is_same_v<E, int8_t> || std::is_same_v<E, uint16_t> ||
                      std::is_same_v<E, uint32_t>,
                  "a list entry is a uint8_t, int8_t, uint16_t, uint32_t or a struct derived from FieldHost");
    if constexpr (std::is_same_v<E, uint8_t>)
        return FieldKind::U8;
    else if constexpr (std::is_same_v<E, int8_t>)
        return FieldKind::I8;
    else if constexpr (std::is_same_v<E, uint16_t>)
        return FieldKind::U16;
    else
        return FieldKind::U32;
}

// Throws std::logic_error unless `list` describes its entries by one Item of `kind`.
void CheckScalarItem(const FieldDef& list, FieldKind kind);

// Builders of the descriptions of class C (a Message class or a list entry struct).
template <class C>
struct Fields {
    using Self = C;

    static FieldDef U8(uint8_t C::* m, const char* name) { return Make(FieldKind::U8, Erase(m), name); }
    static FieldDef I8(int8_t C::* m, const char* name) { return Make(FieldKind::I8, Erase(m), name); }
    static FieldDef U16(uint16_t C::* m, const char* name) { return Make(FieldKind::U16, Erase(m), name); }
    static FieldDef U32(uint32_t C::* m, const char* name) { return Make(FieldKind::U32, Erase(m), name); }
    static FieldDef IPv4(uint32_t C::* m, const char* name) { return Make(FieldKind::IPv4, Erase(m), name); }
    static FieldDef IPv6(std::vector<uint16_t> C::* m, const char* name)
    {
        return Make(FieldKind::IPv6, Erase(m), name);
    }
    static FieldDef String(std::string C::* m, const char* name) { return Make(FieldKind::String, Erase(m), name); }
    static FieldDef String8(std::string C::* m, const char* name)
    {
        return Make(FieldKind::String8, Erase(m), name);
    }
    static FieldDef Count8(uint8_t C::* m, const char* name) { return Make(FieldKind::Count8, Erase(m), name); }
    static FieldDef Count16(uint16_t C::* m, const char* name) { return Make(FieldKind::Count16, Erase(m), name); }

    // A list of entries, counted by the Count field before it. `entry` describes one entry:
    // Fields<E> for a struct E : FieldHost, or a single Item for a scalar E.
    template <class E>
    static FieldDef List(std::vector<E> C::* m, std::initializer_list<FieldDef> entry)
    {
        FieldDef f = Make(FieldKind::List, Erase(m), nullptr);
        f.list = &ListOpsFor<E>::ops;
        f.entry = entry;
        if constexpr (!std::is_base_of_v<FieldHost, E>)
            CheckScalarItem(f, ScalarKind<E>());
        return f;
    }

    static TlvDef Tlv(uint8_t id, const char* label, TlvSlot C::* slot, std::initializer_list<FieldDef> fields)
    {
        TlvDef t;
        t.id = id;
        t.label = label;
        t.slot = static_cast<TlvSlot FieldHost::*>(slot);
        t.fields = fields;
        return t;
    }

    // The result TLV 0x02 of a response (C derives from ResponseMessage).
    static TlvDef ResultCodeTlv()
    {
        return Tlv(0x02, "ResultCodeTlv", &C::resultCodeTlv,
                   {U16(&C::resultCode, "ResultCode"), U16(&C::errorCode, "ErrorCode")});
    }

private:
    template <class T>
    static char FieldHost::* Erase(T C::* m)
    {
        return reinterpret_cast<char FieldHost::*>(static_cast<T FieldHost::*>(m));
    }
    static FieldDef Make(FieldKind kind, char FieldHost::* member, const char* name)
    {
        FieldDef f;
        f.kind = kind;
        f.name = name;
        f.attribute = name;
        f.member = member;
        return f;
    }
};

// The item of a scalar list (std::vector<uint8_t>, std::vector<int8_t>, ...).
struct Item {
    static FieldDef U8(const char* name) { return Make(FieldKind::U8, name); }
    static FieldDef I8(const char* name) { return Make(FieldKind::I8, name); }
    static FieldDef U16(const char* name) { return Make(FieldKind::U16, name); }
    static FieldDef U32(const char* name) { return Make(FieldKind::U32, name); }

private:
    static FieldDef Make(FieldKind kind, const char* name)
    {
        FieldDef f;
        f.kind = kind;
        f.name = name;
        f.attribute = name;
        f.self = true;
        return f;
    }
};
