/*
 * Converts QMI service messages between byte frames and QmiMessage, checking each length against
 * the bytes actually present before reading. FieldReader and FieldWriter work inside a single TLV
 * value, and the reader fails for good at the first overrun. MakeResponse and MakeIndication build
 * outgoing messages. The hex helpers turn frames into test text and back.
 */
#include "sim/QmiCodec.h"

#include <set>

namespace sim {

namespace {

// Little-endian: p[0] is the low byte, so bytes 34 12 give 0x1234. The caller must make sure two
// bytes can be read.
uint16_t Word(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

void PutWord(Bytes& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v & 0xFF));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

}  // namespace

const Tlv* QmiMessage::Find(uint8_t type) const {
    for (const Tlv& t : tlvs)
        if (t.type == type) return &t;
    return nullptr;
}

const char* DecodeErrorName(DecodeError e) {
    switch (e) {
        case DecodeError::None: return "none";
        case DecodeError::ShortHeader: return "short header";
        case DecodeError::LengthMismatch: return "TLV length differs from the bytes that follow";
        case DecodeError::TlvHeaderTruncated: return "TLV header runs past the end";
        case DecodeError::TlvValuePastEnd: return "TLV value runs past the end";
        case DecodeError::DuplicateTlv: return "TLV type given twice";
    }
    return "?";
}

std::optional<QmiMessage> Decode(const uint8_t* data, size_t size, DecodeError* error) {
    // Every failure path sets *error when it was given and yields no message.
    auto fail = [&](DecodeError e) -> std::optional<QmiMessage> {
        if (error) *error = e;
        return std::nullopt;
    };
    if (error) *error = DecodeError::None;
    if (data == nullptr || size < kHeaderSize) return fail(DecodeError::ShortHeader);
    QmiMessage m;
    m.controlFlags = data[0];
    m.transactionId = Word(data + 1);
    m.messageId = Word(data + 3);
    const size_t tlvLength = Word(data + 5);
    // The header's TLV length must match exactly, so both trailing and missing bytes fail. For
    // example, a 10-byte frame needs a TLV length of 3.
    if (tlvLength != size - kHeaderSize) return fail(DecodeError::LengthMismatch);
    std::set<uint8_t> seen;
    size_t pos = kHeaderSize;
    // pos never passes size, because each advance is checked first, so size - pos cannot wrap
    // around.
    while (pos < size) {
        if (size - pos < kTlvHeaderSize) return fail(DecodeError::TlvHeaderTruncated);
        const uint8_t type = data[pos];
        const size_t len = Word(data + pos + 1);
        pos += kTlvHeaderSize;
        if (len > size - pos) return fail(DecodeError::TlvValuePastEnd);
        // A repeated type is refused, so the first TLV that Find returns is also the only one of
        // its type.
        if (!seen.insert(type).second) return fail(DecodeError::DuplicateTlv);
        m.tlvs.push_back(Tlv{type, Bytes(data + pos, data + pos + len)});
        pos += len;
    }
    return m;
}

Bytes Encode(const QmiMessage& m) {
    size_t tlvLength = 0;
    // The 16-bit length field written below holds this total exactly only while it is below 65536.
    for (const Tlv& t : m.tlvs) tlvLength += kTlvHeaderSize + t.value.size();
    Bytes b;
    b.reserve(kHeaderSize + tlvLength);
    b.push_back(m.controlFlags);
    PutWord(b, m.transactionId);
    PutWord(b, m.messageId);
    PutWord(b, static_cast<uint16_t>(tlvLength));
    for (const Tlv& t : m.tlvs) {
        b.push_back(t.type);
        PutWord(b, static_cast<uint16_t>(t.value.size()));
        b.insert(b.end(), t.value.begin(), t.value.end());
    }
    return b;
}

bool FieldReader::Need(size_t n) {
    // Once ok_ is false, every later read fails even if bytes remain. Comparing n with size_ -
    // pos_ avoids computing pos_ + n, which could overflow.
    if (!ok_ || n > size_ - pos_) {
        ok_ = false;
        return false;
    }
    return true;
}

bool FieldReader::U8(uint8_t& v) {
    if (!Need(1)) return false;
    v = data_[pos_++];
    return true;
}

bool FieldReader::I8(int8_t& v) {
    uint8_t u = 0;
    if (!U8(u)) return false;
    v = static_cast<int8_t>(u);
    return true;
}

bool FieldReader::U16(uint16_t& v) {
    if (!Need(2)) return false;
    v = Word(data_ + pos_);
    pos_ += 2;
    return true;
}

bool FieldReader::U32(uint32_t& v) {
    if (!Need(4)) return false;
    // Assembled little-endian: bytes 01 00 00 80 give 0x80000001.
    v = static_cast<uint32_t>(data_[pos_]) | static_cast<uint32_t>(data_[pos_ + 1]) << 8 |
        static_cast<uint32_t>(data_[pos_ + 2]) << 16 | static_cast<uint32_t>(data_[pos_ + 3]) << 24;
    pos_ += 4;
    return true;
}

bool FieldReader::Take(size_t n, std::string& out) {
    if (!Need(n)) return false;
    out.assign(reinterpret_cast<const char*>(data_ + pos_), n);
    pos_ += n;
    return true;
}

bool FieldReader::Str8(std::string& out) {
    uint8_t n = 0;
    // If the length byte is read but fewer bytes than it names follow, the reader is left failed
    // and out is unchanged.
    return U8(n) && Take(n, out);
}

FieldWriter& FieldWriter::U8(uint8_t v) {
    bytes_.push_back(v);
    return *this;
}

FieldWriter& FieldWriter::U16(uint16_t v) {
    PutWord(bytes_, v);
    return *this;
}

FieldWriter& FieldWriter::U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return *this;
}

FieldWriter& FieldWriter::Text(std::string_view s) {
    bytes_.insert(bytes_.end(), s.begin(), s.end());
    return *this;
}

FieldWriter& FieldWriter::Str8(std::string_view s) {
    // Longer text is cut to 255 bytes so its length fits in one byte. A 300-byte string writes 255
    // and then its first 255 characters.
    const size_t n = s.size() > 255 ? 255 : s.size();
    U8(static_cast<uint8_t>(n));
    return Text(s.substr(0, n));
}

Tlv ResultTlv(uint16_t error) {
    // The status field is 0 on success and 1 on any error, followed by the error code itself.
    // kErrIncorrectPin gives the value 01 00 0C 00.
    return FieldWriter().U16(error == kErrNone ? 0 : 1).U16(error).Done(0x02);
}

QmiMessage MakeResponse(const QmiMessage& request, uint16_t error, std::vector<Tlv> tlvs) {
    QmiMessage r;
    r.controlFlags = kResponse;
    r.transactionId = request.transactionId;
    r.messageId = request.messageId;
    r.tlvs.push_back(ResultTlv(error));
    // The given TLVs follow the result TLV in their given order.
    for (Tlv& t : tlvs) r.tlvs.push_back(std::move(t));
    return r;
}

QmiMessage MakeIndication(uint16_t messageId, std::vector<Tlv> tlvs, uint16_t transactionId) {
    QmiMessage m;
    m.controlFlags = kIndication;
    m.transactionId = transactionId;
    m.messageId = messageId;
    m.tlvs = std::move(tlvs);
    return m;
}

std::string HexString(const Bytes& b) {
    static const char* digits = "0123456789ABCDEF";
    std::string s;
    for (size_t i = 0; i < b.size(); ++i) {
        if (i) s += ' ';
        // High nibble first, so 0x3A gives "3A".
        s += digits[b[i] >> 4];
        s += digits[b[i] & 0xF];
    }
    return s;
}

Bytes FromHex(std::string_view text) {
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    Bytes out;
    int high = -1;
    for (char c : text) {
        // Separators are skipped anywhere, even between the two digits of one byte.
        if (c == ' ' || c == '\n' || c == '\t' || c == ',') continue;
        const int n = nibble(c);
        // Any other character ends parsing. A trailing single digit is dropped, so "0A 1" gives
        // one byte.
        if (n < 0) break;
        if (high < 0) {
            high = n;
        } else {
            out.push_back(static_cast<uint8_t>(high << 4 | n));
            high = -1;
        }
    }
    return out;
}

}  // namespace sim
