#pragma once

#include <cstdint>
#include <iosfwd>
#include <vector>

#include "qmi/core/QmiTypes.h"

// A run of bytes that a hexadecimal dump shows as "**" instead of their values (the
// secret fields of a packed request).
struct ByteRange {
    uint32_t offset;
    uint32_t length;
};
using ByteRanges = std::vector<ByteRange>;

// The bytes of one QMI service message, read and written sequentially through one index.
//
// Wire format of a service message (all integers little-endian):
//     u8 control flags | u16 transaction id | u16 message id | u16 TLV length | TLVs
// and of each TLV:
//     u8 type | u16 length | value (length bytes)
//
// Every access tests its bound first. An access that would pass the end moves the index to
// the end, reads 0 (or zero bytes), writes nothing, and publishes the warning
// "Warning: reached end of buffer during <operation>." -- it never touches memory outside
// the buffer and never throws.
//
// A buffer owns its bytes (small ones inside the object), except for the read-only views that the TLV readers hand to
// hand-written TLV parsers (View): a view covers exactly one TLV, publishes nothing when a
// read passes its end, and only records it (Overrun), so that the caller can report the
// TLV as too short once.
class MsgBuf {
public:
    // A copy of `size` bytes from `bytes` (zeros when `bytes` is null).
    MsgBuf(const void* bytes, unsigned int size);
    // `size` bytes, all zero.
    explicit MsgBuf(unsigned int size);
    // Copies the size, the service type and the bytes; the copy's index starts at 0.
    MsgBuf(const MsgBuf& other);
    MsgBuf(MsgBuf&& other) noexcept;
    ~MsgBuf();
    MsgBuf& operator=(const MsgBuf& other);
    MsgBuf& operator=(MsgBuf&& other) noexcept;
    // Equal sizes, service types and bytes (the index is not compared).
    bool operator==(const MsgBuf& other) const;

    // A non-owning, read-only, quiet view of `size` bytes at `bytes` (see above).
    static MsgBuf View(const uint8_t* bytes, unsigned int size);

    const uint8_t* GetData() const { return data; }
    uint8_t* GetData() { return data; }
    unsigned int GetSize() const { return size; }
    unsigned int GetIndex() const { return index; }
    uint8_t GetServiceType() const { return serviceType; }
    void SetServiceType(uint8_t type) { serviceType = type; }
    void ResetIndex() { index = 0; }
    bool AtEnd() const { return index == size; }
    unsigned int Remaining() const { return size - index; }
    // True once an access has passed the end; it stays set, so it tells about this buffer's
    // whole past, not about the last read (readers decide from their own bounds).
    bool Overrun() const { return overrun; }

    uint8_t ReadByte()
    {
        if (!Fits(1))
            return static_cast<uint8_t>(ReadFailed("byte read"));
        return data[index++];
    }
    uint16_t ReadWord()
    {
        if (!Fits(2))
            return static_cast<uint16_t>(ReadFailed("word read"));
        index += 2;
        return static_cast<uint16_t>(data[index - 2] | data[index - 1] << 8);
    }
    uint32_t ReadDword();
    // Copies n bytes out; past the end the n destination bytes become 0. n = 0 does nothing.
    void ReadCopy(void* destination, unsigned int n);

    void WriteByte(uint8_t value);
    void WriteWord(uint16_t value);
    void WriteDword(uint32_t value);
    void WriteIPv6Addr(IPV6ADDR address);
    // Copies n bytes in (zeros when `source` is null). n = 0 does nothing.
    void WriteCopy(const void* source, unsigned int n);

    // Moves the index; a position beyond the size moves it to the end with a warning.
    void SetIndex(unsigned int position)
    {
        if (position > size)
            ReportEndOfBuffer("index set", true);
        else
            index = position;
    }
    // The byte / little-endian word at `position`, without moving the index (0 past the end).
    uint8_t ReadIndexedByte(unsigned int position);
    uint16_t ReadIndexedWord(unsigned int position);

    // Hexadecimal dump: "Buffer (<size> bytes): ", 16 bytes a line headed by the decimal
    // offset, then an empty line. Leaves the stream in upper-case hexadecimal with '0' fill.
    std::ostream& Print(std::ostream& os) const;
    // The same, with the bytes of `hidden` shown as "**".
    std::ostream& Print(std::ostream& os, const ByteRanges& hidden) const;

    // The common failure path of the operations above.
    void ReportEndOfBuffer(const char* operation, bool moveToEnd);

    // An empty buffer (size 0), for members that are filled later.
    MsgBuf() = default;

private:
    // Messages up to this size live inside the object: one allocation less for most.
    static constexpr unsigned int INLINE_SIZE = 64;

    bool Fits(unsigned int n) const { return n <= size - index; }
    uint32_t ReadFailed(const char* operation);
    void Allocate(const void* bytes, unsigned int n);
    void Free();

    uint8_t* data = nullptr;
    unsigned int size = 0;
    unsigned int index = 0;
    uint8_t serviceType = QMI_SVC_NONE;
    bool owns = true;
    bool quiet = false;
    bool overrun = false;
    uint8_t local[INLINE_SIZE];
};
