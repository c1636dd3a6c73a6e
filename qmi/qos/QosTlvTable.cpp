/*
 * Turns row descriptions into working TLV tables and keeps the TLVs of one message or branch.
 * QosTable checks each row when constructed, indexes the rows by type and by word, and registers
 * per-row builders, branch parsers and message readers according to its options. QosTlvSet holds
 * zero or more TLVs per row and drives them: Build reads text, Parse reads wire bytes, Size and
 * Pack write them, and Print renders them. Leaf fields are handled generically by their QosValue
 * kind, through untyped pointers that the row's leaf accessors hand out.
 */
#include "qmi/qos/QosTlvTable.h"

#include <ostream>
#include <stdexcept>
#include <utility>

#include "qmi/qos/QosBranchTlv.h"
#include "qmi/qos/QosMessage.h"

namespace {

// Row I's builder and parser of a branch, and its reader of a message, for I below MAX_ROWS.
template <std::size_t... I>
std::array<BranchTlv::Builder, sizeof...(I)> BranchBuilders(std::index_sequence<I...>)
{
    // Each entry is the member instantiated for one fixed row index, so the entry registered for
    // row i always reaches row i.
    return {BranchTlv::AsBuilder(&QosBranchTlv::BuildRow<I>)...};
}

template <std::size_t... I>
std::array<BranchTlv::Parser, sizeof...(I)> BranchParsers(std::index_sequence<I...>)
{
    return {BranchTlv::AsParser(&QosBranchTlv::ParseRow<I>)...};
}

template <std::size_t... I>
std::array<TlvReaderFn, sizeof...(I)> MessageReaders(std::index_sequence<I...>)
{
    // The same for messages: ParseRow<I> forwards to QosTlvSet::Parse with row I.
    return {static_cast<TlvReaderFn>(&QosMessage::ParseRow<I>)...};
}

using RowIndices = std::make_index_sequence<QosTable::MAX_ROWS>;

template <class T>
T& As(void* value)
{
    // The pointer's object must have type T. The field kind picks T, so a row's kinds must match
    // what its leaf's value accessor returns.
    return *static_cast<T*>(value);
}

template <class T>
const T& As(const void* value)
{
    return *static_cast<const T*>(value);
}

const char* SeparatorOf(const QosRow& row, const QosTable& table)
{
    // A row's own separator wins over the table's. E.g. the entry-error index row prints with one
    // blank whatever its table sets.
    return row.separator != nullptr ? row.separator : table.Options().separator;
}

// The value bytes of a leaf.
std::size_t LeafSize(const QosRow& row, LeafTlv& leaf)
{
    // Sums the field widths. E.g. the result row (two U16) gives 4, and an identifier list with
    // three ids gives 1 + 12 = 13.
    std::size_t size = 0;
    for (std::size_t k = 0; k < row.fields.size(); ++k) {
        void* value = row.leaf->value(leaf, k);
        switch (row.fields[k].kind) {
        case QosValue::U8:
        case QosValue::Count8:
            size += 1;
            break;
        case QosValue::U16:
            size += 2;
            break;
        case QosValue::U32:
        case QosValue::IPv4:
            size += 4;
            break;
        case QosValue::IPv6:
            size += 16;
            break;
        case QosValue::IdList:
            size += 4 * As<std::vector<uint32_t>>(value).size();
            break;
        case QosValue::Bytes:
            size += As<std::vector<uint8_t>>(value).size();
            break;
        }
    }
    return size;
}

bool ReadLeafText(const QosRow& row, LeafTlv& leaf, std::istream& is)
{
    // The count read by a Count8 field sizes the IdList right after it, which CheckRow keeps
    // adjacent. E.g. a count of 2 makes the list read two values.
    uint8_t count = 0;
    for (std::size_t k = 0; k < row.fields.size(); ++k) {
        const QosField& f = row.fields[k];
        void* value = row.leaf->value(leaf, k);
        bool ok = true;
        switch (f.kind) {
        case QosValue::U8:
            ok = leaf.ExtractField(is, f.name, As<uint8_t>(value));
            break;
        case QosValue::Count8:
            ok = leaf.ExtractField(is, f.name, As<uint8_t>(value));
            count = As<uint8_t>(value);
            break;
        case QosValue::U16:
            ok = leaf.ExtractField(is, f.name, As<uint16_t>(value));
            break;
        case QosValue::U32:
        case QosValue::IPv4:
            ok = leaf.ExtractField(is, f.name, As<uint32_t>(value));
            break;
        case QosValue::IPv6:
            ok = leaf.ExtractIPv6(is, As<IPV6ADDR>(value));
            break;
        case QosValue::IdList: {
            std::vector<uint32_t>& ids = As<std::vector<uint32_t>>(value);
            ids.resize(count);
            for (std::size_t i = 0; i < ids.size() && ok; ++i)
                ok = leaf.ExtractField(is, f.name, ids[i]);
            break;
        }
        case QosValue::Bytes:  // refused in built tables
            ok = false;
            break;
        }
        // The first field that fails ends the read. Fields already read stay in the leaf, which
        // the caller then drops.
        if (!ok)
            return false;
    }
    return true;
}

// Reads the fields after the length; a read past the TLV's end marks `tlv` overrun.
void ReadLeafBytes(const QosRow& row, LeafTlv& leaf, MsgBuf& tlv)
{
    uint8_t count = 0;
    for (std::size_t k = 0; k < row.fields.size(); ++k) {
        void* value = row.leaf->value(leaf, k);
        switch (row.fields[k].kind) {
        case QosValue::U8:
            As<uint8_t>(value) = tlv.ReadByte();
            break;
        case QosValue::Count8:
            count = As<uint8_t>(value) = tlv.ReadByte();
            break;
        case QosValue::U16:
            As<uint16_t>(value) = tlv.ReadWord();
            break;
        case QosValue::U32:
        case QosValue::IPv4:
            As<uint32_t>(value) = tlv.ReadDword();
            break;
        case QosValue::IPv6:
            for (uint16_t& group : As<IPV6ADDR>(value).groups)
                group = tlv.ReadWord();
            break;
        case QosValue::IdList: {
            // Reading the promised bytes anyway runs past the end, so the TLV is marked overrun
            // and the list is left unsized.
            if (4u * count > tlv.Remaining()) {  // the count promises more than the TLV holds
                tlv.ReadCopy(nullptr, 4u * count);
                break;
            }
            std::vector<uint32_t>& ids = As<std::vector<uint32_t>>(value);
            ids.resize(count);
            for (uint32_t& id : ids)
                id = tlv.ReadDword();
            break;
        }
        case QosValue::Bytes: {
            std::vector<uint8_t>& bytes = As<std::vector<uint8_t>>(value);
            // A byte field takes everything left in the TLV, so a field after it would find
            // nothing.
            bytes.resize(tlv.Remaining());
            tlv.ReadCopy(bytes.data(), static_cast<unsigned int>(bytes.size()));
            break;
        }
        }
    }
}

void WriteLeaf(const QosRow& row, LeafTlv& leaf, MsgBuf& out)
{
    for (std::size_t k = 0; k < row.fields.size(); ++k) {
        void* value = row.leaf->value(leaf, k);
        switch (row.fields[k].kind) {
        case QosValue::U8:
            out.WriteByte(As<uint8_t>(value));
            break;
        case QosValue::Count8:  // the size of the list that follows
            // Writes the size of the list in the next field, not the stored count, so the wire
            // count matches the ids that follow.
            out.WriteByte(static_cast<uint8_t>(As<std::vector<uint32_t>>(row.leaf->value(leaf, k + 1)).size()));
            break;
        case QosValue::U16:
            out.WriteWord(As<uint16_t>(value));
            break;
        case QosValue::U32:
        case QosValue::IPv4:
            out.WriteDword(As<uint32_t>(value));
            break;
        case QosValue::IPv6:
            out.WriteIPv6Addr(As<IPV6ADDR>(value));
            break;
        case QosValue::IdList:
            for (uint32_t id : As<std::vector<uint32_t>>(value))
                out.WriteDword(id);
            break;
        case QosValue::Bytes: {
            const std::vector<uint8_t>& bytes = As<std::vector<uint8_t>>(value);
            out.WriteCopy(bytes.data(), static_cast<unsigned int>(bytes.size()));
            break;
        }
        }
    }
}

void PrintLeaf(const QosRow& row, LeafTlv& leaf, const char* separator, std::ostream& os)
{
    for (std::size_t k = 0; k < row.fields.size(); ++k) {
        const QosField& f = row.fields[k];
        void* value = row.leaf->value(leaf, k);
        // A list prints one line per id under the field's name, and no line when it is empty.
        if (f.kind == QosValue::IdList) {
            for (uint32_t id : As<std::vector<uint32_t>>(value))
                os << "    " << f.name << separator << id << '\n';
            continue;
        }
        // Field lines are indented four blanks, under the row label's two.
        os << "    " << f.name << separator;
        switch (f.kind) {
        case QosValue::U8:
        case QosValue::Count8:
            os << static_cast<unsigned int>(As<uint8_t>(value));
            break;
        case QosValue::U16:
            os << As<uint16_t>(value);
            break;
        case QosValue::U32:
            os << As<uint32_t>(value);
            break;
        case QosValue::IPv4:
            leaf.PrintIPv4(As<uint32_t>(value), os);
            break;
        case QosValue::IPv6:
            leaf.PrintIPv6(As<IPV6ADDR>(value), os);
            break;
        case QosValue::Bytes:
            for (uint8_t byte : As<std::vector<uint8_t>>(value))
                os << static_cast<unsigned int>(byte) << ' ';
            break;
        case QosValue::IdList:
            break;
        }
        os << '\n';
    }
}

void CheckRow(const QosRow& row, const QosTableOptions& options)
{
    // Runs for each row when its table is constructed. Since tables are function-local statics, a
    // bad row throws on the first call of that table's accessor.
    const std::string what = std::string("QoS tlv '") + (row.name != nullptr ? row.name : "?") + "': ";
    if (row.name == nullptr)
        throw std::logic_error(what + "a row needs a name");
    if (row.kind != QosRow::Kind::Leaf) {
        if (row.makeBranch == nullptr)
            throw std::logic_error(what + "a branch row needs its class");
        return;
    }
    // One to three fields, the most the field macros expand.
    if (row.leaf == nullptr || row.fields.empty() || row.fields.size() > 3)
        throw std::logic_error(what + "a leaf has one to three fields");
    for (std::size_t k = 0; k < row.fields.size(); ++k) {
        const QosValue kind = row.fields[k].kind;
        // A Count8 must be directly followed by an IdList, and an IdList directly preceded by a
        // Count8. Reading, writing and sizing all rely on that adjacency.
        const bool countFollowed = k + 1 < row.fields.size() && row.fields[k + 1].kind == QosValue::IdList;
        const bool listCounted = k > 0 && row.fields[k - 1].kind == QosValue::Count8;
        if ((kind == QosValue::Count8 && !countFollowed) || (kind == QosValue::IdList && !listCounted))
            throw std::logic_error(what + "a count and its list come together");
        // Text cannot fill a byte list (ReadLeafText refuses it), so a table built from text may
        // not hold one.
        if (kind == QosValue::Bytes && options.built)
            throw std::logic_error(what + "a byte list is only received");
    }
}

}  // namespace

QosRow QosRow::Make(Kind kind, uint8_t type, const char* name)
{
    QosRow row;
    row.kind = kind;
    row.type = type;
    row.name = name;
    return row;
}

QosRow QosRow::Result(const char* name)
{
    // Type 0x02 with two U16 fields, in the order QosResponse reads them: field 0 is the result,
    // field 1 the error code.
    return Leaf<QosU16, QosU16>(0x02, name, {"ResultCode", "ErrorCode"});
}

QosRow QosRow::IdentifierList(const char* name)
{
    return Leaf<QosCount8, QosIdList>(0x01, name, {"NumQosIdentifiers", "QosIdentifier"});
}

// These modifiers are rvalue-qualified so they chain on a freshly made row inside a table's braced
// list.
QosRow QosRow::NoLabel() &&
{
    labelled = false;
    return std::move(*this);
}

QosRow QosRow::Required() &&
{
    required = true;
    return std::move(*this);
}

QosRow QosRow::Separator(const char* text) &&
{
    separator = text;
    return std::move(*this);
}

QosTable::QosTable(std::initializer_list<QosRow> list, QosTableOptions options) : rows(list), options(options)
{
    // The limit comes from the per-row builders, parsers and readers, which are generated for
    // MAX_ROWS indices.
    if (rows.size() > MAX_ROWS)
        throw std::logic_error("a QoS table holds at most 16 rows");
    // -1 marks a type with no row.
    byType.fill(-1);
    // Generated once for all tables; row i of any table uses entry i.
    static const auto rowBuilders = BranchBuilders(RowIndices());
    static const auto rowParsers = BranchParsers(RowIndices());
    static const auto rowReaders = MessageReaders(RowIndices());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const QosRow& row = rows[i];
        CheckRow(row, options);
        // Types must be unique in every table. Words need only be unique in a table built from
        // text, where IndexOf finding an earlier row means a duplicate.
        if (byType[row.type] != -1 || (options.built && IndexOf(row.name) != static_cast<int>(i)))
            throw std::logic_error(std::string("QoS tlv '") + row.name + "': its type or word is taken");
        byType[row.type] = static_cast<int8_t>(i);
        if (options.built)
            builders.emplace(row.name, rowBuilders[i]);
        if (options.received) {
            // A received table registers both a branch parser by type and a message reader
            // labelled with the row's word.
            parsers.emplace(row.type, rowParsers[i]);
            TlvParser parser;
            parser.reader = rowReaders[i];
            parser.label = row.name;
            messageParsers.Insert(row.type, parser);
        }
    }
}

int QosTable::IndexOf(const std::string& word) const
{
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (word == rows[i].name)
            return static_cast<int>(i);
    return -1;
}

// One TLV vector per row, each empty until something is built or parsed.
QosTlvSet::QosTlvSet(const QosTable& table) : table(table), held(table.Rows().size()) {}

QosTlvSet::~QosTlvSet() = default;

void QosTlvSet::Keep(std::size_t row, std::unique_ptr<Tlv> tlv)
{
    std::vector<std::unique_ptr<Tlv>>& items = held[row];
    // Only List rows gather repeats. For a leaf or single branch, a later TLV replaces the earlier
    // one, and the running size drops that TLV's 3 header bytes and value; e.g. a one-U32 leaf
    // counts 3 + 4 = 7.
    if (table.Rows()[row].kind != QosRow::Kind::List && !items.empty()) {
        builtSize -= 3 + items.front()->GetLength();
        items.clear();
    }
    builtSize += 3 + tlv->GetLength();
    items.push_back(std::move(tlv));
}

bool QosTlvSet::Build(std::size_t row, std::istream& is)
{
    const QosRow& r = table.Rows()[row];
    if (r.kind == QosRow::Kind::Leaf) {
        std::unique_ptr<LeafTlv> leaf(r.leaf->make(r.type));
        for (std::size_t k = 0; k < r.fields.size(); ++k)
            *r.leaf->name(*leaf, k) = r.fields[k].name;
        if (!ReadLeafText(r, *leaf, is))
            return false;
        // The length is derived from the values read. E.g. a count of 2 with its list gives 1 + 8
        // = 9.
        leaf->SetLength(static_cast<uint16_t>(LeafSize(r, *leaf)));
        Keep(row, std::move(leaf));
        return true;
    }
    // Branches and lists read their own sub-TLVs from the stream under the row's word.
    std::unique_ptr<QosBranchTlv> branch(r.makeBranch(r.type));
    branch->SetName(r.name);
    if (!branch->BuildFromStream(is))
        return false;
    Keep(row, std::move(branch));
    return true;
}

bool QosTlvSet::Parse(std::size_t row, MsgBuf& tlv)
{
    const QosRow& r = table.Rows()[row];
    if (r.kind == QosRow::Kind::Leaf) {
        std::unique_ptr<LeafTlv> leaf(r.leaf->make(r.type));
        for (std::size_t k = 0; k < r.fields.size(); ++k)
            *r.leaf->name(*leaf, k) = r.fields[k].name;
        leaf->SetLength(tlv.ReadWord());
        ReadLeafBytes(r, *leaf, tlv);
        if (!tlv.Overrun())  // too short for its fields: not taken (the reader of the TLVs warns)
            Keep(row, std::move(leaf));
        // Returns true even when the leaf is dropped, so a short leaf does not fail the whole
        // read.
        return true;
    }
    std::unique_ptr<QosBranchTlv> branch(r.makeBranch(r.type));
    branch->SetName(r.name);
    const bool ok = branch->Unpack(tlv);
    // A failed list entry is dropped, while a failed single branch is kept with what it read. The
    // failure is still returned.
    if (ok || r.kind == QosRow::Kind::Branch)
        Keep(row, std::move(branch));
    return ok;
}

std::size_t QosTlvSet::Size() const
{
    // Each held TLV counts 3 header bytes plus its value, recomputed from the current values. E.g.
    // a result leaf gives 7.
    std::size_t size = 0;
    for (std::size_t row = 0; row < held.size(); ++row) {
        const QosRow& r = table.Rows()[row];
        for (const std::unique_ptr<Tlv>& tlv : held[row])
            size += 3 + (r.kind == QosRow::Kind::Leaf ? LeafSize(r, static_cast<LeafTlv&>(*tlv))
                                                      : static_cast<const QosBranchTlv&>(*tlv).ValueSize());
    }
    return size;
}

bool QosTlvSet::Pack(MsgBuf& out) const
{
    for (std::size_t row = 0; row < held.size(); ++row) {
        const QosRow& r = table.Rows()[row];
        for (const std::unique_ptr<Tlv>& tlv : held[row]) {
            if (r.kind != QosRow::Kind::Leaf) {
                // A branch packs itself. The first failure stops the pack, leaving what was
                // already written.
                if (!static_cast<QosBranchTlv&>(*tlv).Pack(out))
                    return false;
                continue;
            }
            LeafTlv& leaf = static_cast<LeafTlv&>(*tlv);
            const std::size_t size = LeafSize(r, leaf);
            // The length is refreshed before writing so it matches the values now held.
            leaf.SetLength(static_cast<uint16_t>(size));
            out.WriteByte(r.type);
            out.WriteWord(leaf.GetLength());
            WriteLeaf(r, leaf, out);
        }
    }
    return true;
}

void QosTlvSet::Print(std::ostream& os) const
{
    for (std::size_t row = 0; row < held.size(); ++row) {
        const QosRow& r = table.Rows()[row];
        for (const std::unique_ptr<Tlv>& tlv : held[row]) {
            // A labelled row prints its word on its own line, indented two blanks, once per held
            // TLV.
            if (r.labelled)
                os << "  " << r.name << '\n';
            if (r.kind == QosRow::Kind::Leaf)
                PrintLeaf(r, static_cast<LeafTlv&>(*tlv), SeparatorOf(r, table), os);
            else
                static_cast<QosBranchTlv&>(*tlv).Print(os);
        }
    }
}

const QosRow* QosTlvSet::MissingRow() const
{
    // Reports the first required row in table order that holds nothing.
    for (std::size_t row = 0; row < held.size(); ++row)
        if (table.Rows()[row].required && held[row].empty())
            return &table.Rows()[row];
    return nullptr;
}

std::size_t QosTlvSet::Count(uint8_t type) const
{
    const int row = table.IndexOf(type);
    // An unknown type counts as 0.
    return row < 0 ? 0 : held[static_cast<std::size_t>(row)].size();
}

const Tlv* QosTlvSet::At(uint8_t type, std::size_t i) const
{
    const int row = table.IndexOf(type);
    // Gives null for an unknown type or an index past the held count, which the accessors turn
    // into their defaults.
    if (row < 0 || i >= held[static_cast<std::size_t>(row)].size())
        return nullptr;
    return held[static_cast<std::size_t>(row)][i].get();
}

const void* QosTlvSet::Value(uint8_t type, const Tlv& tlv, std::size_t field) const
{
    // The type must name a leaf row, and the TLV must be one of its leaves. The result points at
    // the field's storage.
    const QosRow& r = table.Rows()[static_cast<std::size_t>(table.IndexOf(type))];
    return r.leaf->value(const_cast<LeafTlv&>(static_cast<const LeafTlv&>(tlv)), field);
}
