#pragma once

// The QoS TLVs described by tables
// ================================
//
// A QOS message, and each QoS branch TLV inside one, holds its TLVs as TLV objects (the
// leaves of Tlv.h and the QoS branch TLVs). What it can hold is one QosTable: a row per TLV
// type, giving the TLV's word in the request text form (which is also its printed label)
// and what it is:
//     a leaf with one to three fields    QosRow::Leaf<QosU32, QosU8>(0x01, "StatusTlv", {"Id", "State"})
//     a branch TLV                       QosRow::Branch<QosFlowTlv>(0x11, "TxQosFlowRequestTlv")
//     a list of branch TLVs of one type  QosRow::List<QosFlowSpecTlv>(0x10, "QosFlowSpecTlv")
// A QosTlvSet holds the TLVs of one holder by that table, and builds them from the text
// form, reads them from received bytes, packs and prints them. The holder itself only
// selects what it exposes through its accessors (see QosTlvRows.h for the rows and
// accessors of the flow and filter entries).
//
// Rules the table applies:
// - Text form: a TLV's word, then per field its field name and value (Tlv::ExtractField;
//   an IPv6 field by Tlv::ExtractIPv6); a count field, then that many list items, each its
//   field name and value. A branch reads its own entries and ends at the first word it does
//   not know. A leaf or branch given again replaces the one held; a list entry is added.
// - Received bytes: each TLV is read inside its declared length; one too short for its
//   fields (a count promising more items than its bytes hold included) is not taken, with
//   a warning naming it.
// - Pack writes the TLVs in table order, every length computed from what is held.
// - Print: per TLV a label line "  " + word, then per field "    " + name + separator +
//   value (the table's separator, or the row's own); a branch's own lines follow its label;
//   a list prints the label before each entry.

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "qmi/core/MessageDef.h"
#include "qmi/core/QmiTypes.h"
#include "qmi/core/Tlv.h"

class QosBranchTlv;

// How a leaf field travels, reads and prints.
enum class QosValue : uint8_t {
    U8,
    U16,
    U32,
    IPv4,    // uint32_t printed dotted, first part in the most significant byte
    IPv6,    // IPV6ADDR; read from text by Tlv::ExtractIPv6
    Count8,  // uint8_t number of items of the IdList that follows it
    IdList,  // std::vector<uint32_t>, counted by the Count8 before it
    Bytes,   // std::vector<uint8_t>: the whole value (received only)
};

// The field kinds, as types: the leaf's value type and its QosValue.
template <class T, QosValue V>
struct QosKind {
    using type = T;
    static constexpr QosValue value = V;
};
using QosU8 = QosKind<uint8_t, QosValue::U8>;
using QosU16 = QosKind<uint16_t, QosValue::U16>;
using QosU32 = QosKind<uint32_t, QosValue::U32>;
using QosIPv4 = QosKind<uint32_t, QosValue::IPv4>;
using QosIPv6 = QosKind<IPV6ADDR, QosValue::IPv6>;
using QosCount8 = QosKind<uint8_t, QosValue::Count8>;
using QosIdList = QosKind<std::vector<uint32_t>, QosValue::IdList>;
using QosBytes = QosKind<std::vector<uint8_t>, QosValue::Bytes>;

// The leaf class of the field kinds K...: OneFieldTlv, TwoFieldTlv or ThreeFieldTlv.
template <class... K>
struct QosLeafClass;
template <class A>
struct QosLeafClass<A> {
    using type = OneFieldTlv<typename A::type>;
};
template <class A, class B>
struct QosLeafClass<A, B> {
    using type = TwoFieldTlv<typename A::type, typename B::type>;
};
template <class A, class B, class C>
struct QosLeafClass<A, B, C> {
    using type = ThreeFieldTlv<typename A::type, typename B::type, typename C::type>;
};

// Type-erased access to the fields of one leaf class.
struct QosLeafOps {
    LeafTlv* (*make)(uint8_t type);
    void* (*value)(LeafTlv& leaf, std::size_t field);  // the field's value, of its kind's type
    std::string* (*name)(LeafTlv& leaf, std::size_t field);
};

template <class L>
struct QosLeafOpsFor {
    static LeafTlv* Make(uint8_t type) { return new L(type); }
    static void* Value(LeafTlv& tlv, std::size_t field)
    {
        L& leaf = static_cast<L&>(tlv);
        if constexpr (requires { leaf.thirdValue; })
            if (field == 2)
                return &leaf.thirdValue;
        if constexpr (requires { leaf.secondValue; })
            if (field == 1)
                return &leaf.secondValue;
        return &leaf.firstValue;
    }
    static std::string* Name(LeafTlv& tlv, std::size_t field)
    {
        L& leaf = static_cast<L&>(tlv);
        if constexpr (requires { leaf.thirdName; })
            if (field == 2)
                return &leaf.thirdName;
        if constexpr (requires { leaf.secondName; })
            if (field == 1)
                return &leaf.secondName;
        return &leaf.firstName;
    }
    static constexpr QosLeafOps ops{&Make, &Value, &Name};
};

struct QosField {
    QosValue kind;
    const char* name;  // in the text form and the printed form
};

// One TLV a holder may hold (see above).
struct QosRow {
    enum class Kind : uint8_t { Leaf, Branch, List };

    Kind kind = Kind::Leaf;
    uint8_t type = 0;
    const char* name = nullptr;       // the text form's word and the printed label
    bool labelled = true;             // the label is printed
    bool required = false;            // a request cannot be made without it
    const char* separator = nullptr;  // between a field's name and value, when not the table's
    std::vector<QosField> fields;     // Leaf
    const QosLeafOps* leaf = nullptr;
    QosBranchTlv* (*makeBranch)(uint8_t type) = nullptr;  // Branch, List

    template <class... K>
    static QosRow Leaf(uint8_t type, const char* name, std::array<const char*, sizeof...(K)> names)
    {
        QosRow row = Make(Kind::Leaf, type, name);
        row.leaf = &QosLeafOpsFor<typename QosLeafClass<K...>::type>::ops;
        std::size_t i = 0;
        ((row.fields.push_back({K::value, names[i++]})), ...);
        return row;
    }
    template <class B>
    static QosRow Branch(uint8_t type, const char* name)
    {
        QosRow row = Make(Kind::Branch, type, name);
        row.makeBranch = &MakeBranch<B>;
        return row;
    }
    template <class B>
    static QosRow List(uint8_t type, const char* name)
    {
        QosRow row = Make(Kind::List, type, name);
        row.makeBranch = &MakeBranch<B>;
        return row;
    }
    // The result TLV 0x02 of a response.
    static QosRow Result(const char* name = "ResultCodeTlv");
    // A count of QoS identifiers, then that many identifiers (TLV 0x01).
    static QosRow IdentifierList(const char* name);

    QosRow NoLabel() &&;
    QosRow Required() &&;
    QosRow Separator(const char* text) &&;

private:
    static QosRow Make(Kind kind, uint8_t type, const char* name);
    template <class B>
    static QosBranchTlv* MakeBranch(uint8_t type)
    {
        return new B(type);
    }
};

struct QosTableOptions {
    bool built = false;             // made from the text form (and packed)
    bool received = false;          // read from received bytes
    const char* separator = "  ";   // between a field's name and value
};

// The rows of one holder class, and the maps its holders hand to BranchTlv and Message.
// One static instance per class; only read once made.
class QosTable {
public:
    // The most rows a table has.
    static constexpr std::size_t MAX_ROWS = 16;

    // Throws std::logic_error for a table that cannot work (too many rows, a type twice, a
    // count without its list, a built row that cannot be read from text).
    QosTable(std::initializer_list<QosRow> rows, QosTableOptions options);
    QosTable(const QosTable&) = delete;
    QosTable& operator=(const QosTable&) = delete;

    const std::vector<QosRow>& Rows() const { return rows; }
    // The row of a TLV type, or of a word of the text form; -1 when there is none.
    int IndexOf(uint8_t type) const { return byType[type]; }
    int IndexOf(const std::string& word) const;
    const QosTableOptions& Options() const { return options; }

    // Text form word -> builder, sub-TLV type -> parser, for a QoS branch TLV (empty when
    // the class is not built, or not received).
    const BranchTlv::BuilderMap& Builders() const { return builders; }
    const BranchTlv::ParserMap& Parsers() const { return parsers; }
    // TLV type -> reader, for a received QOS message.
    const TlvMap& MessageParsers() const { return messageParsers; }

private:
    std::vector<QosRow> rows;
    QosTableOptions options;
    std::array<int8_t, 256> byType;
    BranchTlv::BuilderMap builders;
    BranchTlv::ParserMap parsers;
    TlvMap messageParsers;
};

// The TLVs one holder holds, by its table.
class QosTlvSet {
public:
    explicit QosTlvSet(const QosTable& table);
    ~QosTlvSet();
    QosTlvSet(const QosTlvSet&) = delete;
    QosTlvSet& operator=(const QosTlvSet&) = delete;

    const QosTable& Table() const { return table; }

    // Reads one TLV of the row from the text form (its word already read) and keeps it.
    // False, with a warning, when it does not read.
    bool Build(std::size_t row, std::istream& is);
    // Reads one TLV of the row from `tlv`, a view of exactly that TLV positioned on its
    // 16-bit length, and keeps it unless it is too short. False when a branch inside it
    // refuses.
    bool Parse(std::size_t row, MsgBuf& tlv);
    // The bytes the held TLVs take with their headers: as kept while building, and as
    // computed from what is held (Size is what Pack writes).
    std::size_t BuiltSize() const { return builtSize; }
    std::size_t Size() const;
    // Writes the held TLVs in table order. False when a branch refuses.
    bool Pack(MsgBuf& out) const;
    void Print(std::ostream& os) const;
    // The first required row of which nothing is held; null when none is missing.
    const QosRow* MissingRow() const;

    bool Has(uint8_t type) const { return Count(type) != 0; }
    std::size_t Count(uint8_t type) const;
    // The TLV at position `i` of the type's row; null when there is none.
    const Tlv* At(uint8_t type, std::size_t i = 0) const;
    // Field `field` of the leaf of the type; `absent` when it is not held.
    template <class K>
    typename K::type Field(uint8_t type, std::size_t field, typename K::type absent = {}) const
    {
        const Tlv* tlv = At(type);
        if (tlv == nullptr)
            return absent;
        return *static_cast<const typename K::type*>(Value(type, *tlv, field));
    }
    template <class B>
    const B* Branch(uint8_t type) const
    {
        return static_cast<const B*>(At(type));
    }
    template <class B>
    const B* Entry(uint8_t type, std::size_t i) const
    {
        return static_cast<const B*>(At(type, i));
    }
    // Of the branches of types `first` (transmit, direction 0) and first + 1 (receive,
    // direction 1), the one of `direction`; null when it is absent or for another direction.
    template <class B>
    const B* ByDirection(uint8_t first, uint8_t direction) const
    {
        return direction <= 1 ? Branch<B>(static_cast<uint8_t>(first + direction)) : nullptr;
    }

private:
    const void* Value(uint8_t type, const Tlv& tlv, std::size_t field) const;
    void Keep(std::size_t row, std::unique_ptr<Tlv> tlv);

    const QosTable& table;
    std::vector<std::vector<std::unique_ptr<Tlv>>> held;  // per row
    std::size_t builtSize = 0;
};
