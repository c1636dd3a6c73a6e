// QMI service messages as the simulated module reads and writes them.
//
// A service message is: control flags (u8), transaction id (u16), message id (u16),
// TLV length (u16), then TLVs of type (u8), length (u16) and value; every multi-byte
// integer little-endian. This codec is the module's own: it never trusts a length it
// has not checked against the bytes really there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

using Bytes = std::vector<uint8_t>;

// Control flags of a service message.
enum ControlFlags : uint8_t { kRequest = 0, kResponse = 2, kIndication = 4 };

// QMI error codes the module answers with.
enum QmiError : uint16_t {
    kErrNone = 0,
    kErrMalformedMessage = 1,
    kErrInternal = 3,
    kErrAborted = 4,
    kErrInvalidHandle = 9,
    kErrInvalidProfile = 10,
    kErrInvalidPinId = 11,
    kErrIncorrectPin = 12,
    kErrCallFailed = 14,
    kErrOutOfCall = 15,
    kErrMissingArgument = 17,
    kErrArgumentTooLong = 19,
    kErrInvalidTransactionId = 22,
    kErrOpDeviceUnsupported = 25,
    kErrNoEffect = 26,
    kErrNoFreeProfile = 27,
    kErrInvalidPdpType = 28,
    kErrInvalidProfileType = 30,
    kErrInvalidPsAttachAction = 33,
    kErrPinBlocked = 35,
    kErrPinPermanentlyBlocked = 36,
};

constexpr size_t kHeaderSize = 7;
constexpr size_t kTlvHeaderSize = 3;

struct Tlv {
    uint8_t type = 0;
    Bytes value;
    bool operator==(const Tlv&) const = default;
};

struct QmiMessage {
    uint8_t controlFlags = kRequest;
    uint16_t transactionId = 0;
    uint16_t messageId = 0;
    std::vector<Tlv> tlvs;

    // The first TLV of the type, or null.
    const Tlv* Find(uint8_t type) const;
    bool operator==(const QmiMessage&) const = default;
};

// Why a frame could not be decoded.
enum class DecodeError {
    None,
    ShortHeader,        // fewer than 7 bytes
    LengthMismatch,     // the header's TLV length differs from the bytes that follow
    TlvHeaderTruncated, // a TLV's type and length run past the end
    TlvValuePastEnd,    // a TLV's value runs past the end
    DuplicateTlv,       // one TLV type twice in one message
};

const char* DecodeErrorName(DecodeError e);

// Decodes one whole service message. On failure returns nothing and sets *error.
std::optional<QmiMessage> Decode(const uint8_t* data, size_t size, DecodeError* error = nullptr);
inline std::optional<QmiMessage> Decode(const Bytes& b, DecodeError* error = nullptr) {
    return Decode(b.data(), b.size(), error);
}

// Packs a message; the TLV length field is computed from the TLVs.
Bytes Encode(const QmiMessage& m);

// Reads the fields of one TLV value, bounded by its length. Once a read would pass the
// end, it and every later read fail and Ok() is false.
class FieldReader {
public:
    explicit FieldReader(const Bytes& value) : data_(value.data()), size_(value.size()) {}
    bool U8(uint8_t& v);
    bool I8(int8_t& v);
    bool U16(uint16_t& v);
    bool U32(uint32_t& v);
    bool Take(size_t n, std::string& out);  // n bytes as text
    bool Str8(std::string& out);            // u8 length, then that many bytes
    size_t Remaining() const { return ok_ ? size_ - pos_ : 0; }
    bool AtEnd() const { return ok_ && pos_ == size_; }
    bool Ok() const { return ok_; }

private:
    bool Need(size_t n);
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
    bool ok_ = true;
};

// Builds one TLV value.
class FieldWriter {
public:
    FieldWriter& U8(uint8_t v);
    FieldWriter& I8(int8_t v) { return U8(static_cast<uint8_t>(v)); }
    FieldWriter& U16(uint16_t v);
    FieldWriter& U32(uint32_t v);
    FieldWriter& Text(std::string_view s);   // the characters, no terminator
    FieldWriter& Str8(std::string_view s);   // u8 length, then the characters
    Tlv Done(uint8_t type) const { return Tlv{type, bytes_}; }
    const Bytes& Value() const { return bytes_; }

private:
    Bytes bytes_;
};

// The result TLV 0x02 of every response.
Tlv ResultTlv(uint16_t error);

// A response to the request: control flags 2, the request's transaction and message id,
// the result TLV first, then the given TLVs.
QmiMessage MakeResponse(const QmiMessage& request, uint16_t error, std::vector<Tlv> tlvs = {});

QmiMessage MakeIndication(uint16_t messageId, std::vector<Tlv> tlvs, uint16_t transactionId = 0);

// Hex text "00 01 0A" of bytes, for test diagnostics.
std::string HexString(const Bytes& b);
// The bytes of hex text such as "00 01 0a" (spaces optional); throws nothing, stops at
// the first character that is not a hex digit or blank.
Bytes FromHex(std::string_view text);

}  // namespace sim
