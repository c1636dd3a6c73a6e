/*
 * Implements a cursor-based byte buffer for QMI messages that either owns its bytes (inside the
 * object up to 64, on the heap beyond) or views bytes it does not own. Allocate and Free acquire
 * and release storage. Copies always take fresh owned storage. Moves take over a heap or viewed
 * pointer, or copy the inline bytes. Every cursor access checks Fits first and routes failures
 * through ReportEndOfBuffer, which parks the index at the end, sets the sticky overrun flag and,
 * unless quiet, publishes a warning. Indexed reads look at any position without moving the cursor.
 */
#include "qmi/core/MsgBuf.h"

#include <cstring>
#include <iomanip>
#include <ostream>
#include <utility>

#include "qmi/core/QmiStatus.h"

// Points data at the inline array when n is at most INLINE_SIZE (64), and at a new heap block
// otherwise, then fills it from bytes or with zeros. It neither frees earlier storage nor sets
// owns, so callers run it on a fresh object or after Free with owns set true.
void MsgBuf::Allocate(const void* bytes, unsigned int n)
{
    data = n <= INLINE_SIZE ? local : new uint8_t[n];
    size = n;
    if (bytes != nullptr && n != 0)
        std::memcpy(data, bytes, n);
    else if (n != 0)
        std::memset(data, 0, n);
}

// Deletes only heap bytes this buffer owns; views (owns false) and inline storage are left alone.
// The index is not reset here, so each assignment sets it itself.
void MsgBuf::Free()
{
    if (owns && data != local)
        delete[] data;
    data = nullptr;
    size = 0;
}

MsgBuf::MsgBuf(const void* bytes, unsigned int size)
{
    Allocate(bytes, size);
}

MsgBuf::MsgBuf(unsigned int size)
{
    Allocate(nullptr, size);
}

// index, quiet and owns keep their defaults, so a copy of a view owns its own bytes, starts at
// index 0 and publishes warnings.
MsgBuf::MsgBuf(const MsgBuf& other) : serviceType(other.serviceType)
{
    Allocate(other.data, other.size);
}

// The members start at their defaults with data null, so the Free inside the move assignment has
// nothing to release.
MsgBuf::MsgBuf(MsgBuf&& other) noexcept
{
    *this = std::move(other);
}

MsgBuf::~MsgBuf()
{
    Free();
}

MsgBuf& MsgBuf::operator=(const MsgBuf& other)
{
    if (this == &other)
        return *this;
    Free();
    owns = true;
    Allocate(other.data, other.size);
    serviceType = other.serviceType;
    index = 0;
    quiet = false;
    overrun = false;
    return *this;
}

MsgBuf& MsgBuf::operator=(MsgBuf&& other) noexcept
{
    if (this == &other)
        return *this;
    Free();
    owns = other.owns;
    // Inline bytes live inside other and die with it, so they are copied; a heap block or viewed
    // pointer is taken over, and other is left with data null so its own Free releases nothing.
    if (other.data == other.local) {
        std::memcpy(local, other.local, other.size);
        data = local;
    } else {
        data = other.data;
    }
    size = other.size;
    index = other.index;
    serviceType = other.serviceType;
    quiet = other.quiet;
    overrun = other.overrun;
    other.data = nullptr;
    other.size = 0;
    other.index = 0;
    return *this;
}

bool MsgBuf::operator==(const MsgBuf& other) const
{
    // The size test comes first, so memcmp never runs on the null data of an empty buffer.
    return size == other.size && serviceType == other.serviceType &&
           (size == 0 || std::memcmp(data, other.data, size) == 0);
}

// A null bytes pointer gives size 0, so every read of the view fails. Because owns is false, Free
// never deletes the viewed bytes.
MsgBuf MsgBuf::View(const uint8_t* bytes, unsigned int size)
{
    MsgBuf view;
    view.data = const_cast<uint8_t*>(bytes);  // a view is only read
    view.size = bytes != nullptr ? size : 0;
    view.owns = false;
    view.quiet = true;
    return view;
}

uint32_t MsgBuf::ReadFailed(const char* operation)
{
    ReportEndOfBuffer(operation, true);
    return 0;
}

uint32_t MsgBuf::ReadDword()
{
    if (!Fits(4)) {
        ReportEndOfBuffer("dword read", true);
        return 0;
    }
    // Little-endian: the bytes 78 56 34 12 at the index give 0x12345678.
    const uint32_t value = static_cast<uint32_t>(data[index]) | static_cast<uint32_t>(data[index + 1]) << 8 |
                           static_cast<uint32_t>(data[index + 2]) << 16 | static_cast<uint32_t>(data[index + 3]) << 24;
    index += 4;
    return value;
}

void MsgBuf::ReadCopy(void* destination, unsigned int n)
{
    if (n == 0)
        return;
    if (!Fits(n)) {
        // On overrun the destination still receives n zero bytes, matching the rule that reads
        // past the end give 0.
        if (destination != nullptr)
            std::memset(destination, 0, n);
        ReportEndOfBuffer("copy read", true);
        return;
    }
    if (destination != nullptr)
        std::memcpy(destination, data + index, n);
    index += n;
}

void MsgBuf::WriteByte(uint8_t value)
{
    if (!Fits(1)) {
        ReportEndOfBuffer("byte write", true);
        return;
    }
    data[index++] = value;
}

void MsgBuf::WriteWord(uint16_t value)
{
    if (!Fits(2)) {
        ReportEndOfBuffer("word write", true);
        return;
    }
    data[index++] = static_cast<uint8_t>(value);
    data[index++] = static_cast<uint8_t>(value >> 8);
}

void MsgBuf::WriteDword(uint32_t value)
{
    if (!Fits(4)) {
        ReportEndOfBuffer("dword write", true);
        return;
    }
    for (int shift = 0; shift < 32; shift += 8)
        data[index++] = static_cast<uint8_t>(value >> shift);
}

void MsgBuf::WriteIPv6Addr(IPV6ADDR address)
{
    if (!Fits(16)) {
        ReportEndOfBuffer("IPv6Addr write", true);
        return;
    }
    // Group 0 goes out first and each group low byte first, so group 0x0DB8 writes B8 then 0D.
    for (uint16_t group : address.groups) {
        data[index++] = static_cast<uint8_t>(group);
        data[index++] = static_cast<uint8_t>(group >> 8);
    }
}

void MsgBuf::WriteCopy(const void* source, unsigned int n)
{
    if (n == 0)
        return;
    if (!Fits(n)) {
        ReportEndOfBuffer("copy write", true);
        return;
    }
    if (source != nullptr)
        std::memcpy(data + index, source, n);
    else
        std::memset(data + index, 0, n);
    index += n;
}

uint8_t MsgBuf::ReadIndexedByte(unsigned int position)
{
    if (position >= size) {
        ReportEndOfBuffer("indexed byte read", false);
        return 0;
    }
    return data[position];
}

uint16_t MsgBuf::ReadIndexedWord(unsigned int position)
{
    // size < 2 is tested first because size - 2 would wrap for the unsigned sizes 0 and 1. With
    // size 5, positions 0 to 3 are accepted. Failures here leave the index where it is (moveToEnd
    // false).
    if (size < 2 || position > size - 2) {
        ReportEndOfBuffer("indexed word read", false);
        return 0;
    }
    return static_cast<uint16_t>(data[position] | data[position + 1] << 8);
}

std::ostream& MsgBuf::Print(std::ostream& os) const
{
    return Print(os, ByteRanges());
}

std::ostream& MsgBuf::Print(std::ostream& os, const ByteRanges& hidden) const
{
    os << std::dec << "Buffer (" << size << " bytes): ";
    os << std::uppercase << std::setfill('0');
    for (unsigned int i = 0; i < size; ++i) {
        // Each 16-byte line starts with its decimal offset, and a wider gap separates its two
        // halves of 8.
        if (i % 16 == 0)
            os << '\n' << std::dec << std::setw(4) << i << ": ";
        else if (i % 8 == 0)
            os << "   ";
        bool secret = false;
        for (const ByteRange& range : hidden)
            secret = secret || (i >= range.offset && i - range.offset < range.length);
        if (secret)
            os << "** ";
        else
            os << std::hex << std::setw(2) << static_cast<unsigned int>(data[i]) << ' ';
    }
    os << std::hex << "\n\n";
    return os;
}

void MsgBuf::ReportEndOfBuffer(const char* operation, bool moveToEnd)
{
    if (moveToEnd)
        index = size;
    // overrun is set even for quiet views; only the publishing is skipped, so the owner of a view
    // can word a single short-TLV warning.
    overrun = true;
    if (quiet)
        return;
    PublishWarning(std::string("Warning: reached end of buffer during ") + operation + ".\n\n");
}
