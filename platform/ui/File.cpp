/*
 * CFile wraps a stdio FILE opened in binary mode and keeps the path it opened. CMemFile overrides
 * each virtual call, so its base FILE stays null; it keeps its bytes in a vector with a read/write
 * position. Read, Write and Seek on a CFile go straight to stdio, and GetLength measures the file
 * by seeking to its end and back.
 */
#include "platform/ui/File.h"

#include <cstring>
#include <sys/stat.h>

// Inside a destructor a virtual call resolves to CFile's own Close, whatever the derived class.
CFile::~CFile() {
    Close();
}

BOOL CFile::Open(LPCSTR path, UINT flags) {
    // Closing first means a second Open drops the file opened before.
    Close();
    if (!path) return FALSE;
    const bool write = flags & (modeWrite | modeReadWrite);
    const bool create = flags & modeCreate;
    struct stat info {};
    // Whether the file exists decides the mode when writing without truncation.
    const bool exists = ::stat(path, &info) == 0;
    const char* mode = "rb";
    if (write) {
        // modeCreate|modeWrite gives "wb", which empties the file. With modeNoTruncate, an
        // existing file opens as "r+b" and a missing one as "w+b". modeWrite without modeCreate
        // needs an existing file, otherwise the call returns FALSE. Any open without a write flag
        // is "rb".
        if (create && !(flags & modeNoTruncate))
            mode = (flags & modeReadWrite) ? "w+b" : "wb";
        else if (exists)
            mode = "r+b";
        else if (create)
            mode = "w+b";
        else
            return FALSE;
    }
    file_ = std::fopen(path, mode);
    if (!file_) return FALSE;
    // The path is stored only after the file opened.
    path_ = path;
    return TRUE;
}

UINT CFile::Read(void* buffer, UINT count) {
    if (!file_ || !buffer) return 0;
    // Fewer bytes than requested come back at the end of the file.
    return static_cast<UINT>(std::fread(buffer, 1, count, file_));
}

void CFile::Write(const void* buffer, UINT count) {
    if (file_ && buffer && count) std::fwrite(buffer, 1, count, file_);
}

unsigned long long CFile::Seek(long long offset, UINT from) {
    if (!file_) return 0;
    int whence = from == current ? SEEK_CUR : from == end ? SEEK_END : SEEK_SET;
    // The offset is narrowed to long. The position reported is read back afterwards, so a seek
    // that fails reports the unchanged position.
    std::fseek(file_, static_cast<long>(offset), whence);
    return GetPosition();
}

unsigned long long CFile::GetPosition() const {
    if (!file_) return 0;
    long at = std::ftell(file_);
    return at < 0 ? 0 : static_cast<unsigned long long>(at);
}

unsigned long long CFile::GetLength() const {
    if (!file_) return 0;
    // The current position is saved and then restored, so measuring the length does not move the
    // file.
    long at = std::ftell(file_);
    std::fseek(file_, 0, SEEK_END);
    long size = std::ftell(file_);
    std::fseek(file_, at, SEEK_SET);
    return size < 0 ? 0 : static_cast<unsigned long long>(size);
}

void CFile::Flush() {
    if (file_) std::fflush(file_);
}

void CFile::Close() {
    if (file_) std::fclose(file_);
    // Clearing the pointer makes a second Close, or the destructor after Close, do nothing.
    file_ = nullptr;
}

UINT CMemFile::Read(void* buffer, UINT count) {
    // Reading at or past the end returns 0 and copies nothing.
    if (!buffer || position_ >= data_.size()) return 0;
    std::size_t n = std::min<std::size_t>(count, data_.size() - position_);
    std::memcpy(buffer, data_.data() + position_, n);
    position_ += n;
    return static_cast<UINT>(n);
}

void CMemFile::Write(const void* buffer, UINT count) {
    if (!buffer || count == 0) return;
    // Writing past the end grows the vector, and the gap is filled with zeros. At position 10 of a
    // 4-byte buffer, writing 2 bytes gives 12 bytes, with bytes 4..9 zero.
    if (position_ + count > data_.size()) data_.resize(position_ + count);
    std::memcpy(data_.data() + position_, buffer, count);
    position_ += count;
}

unsigned long long CMemFile::Seek(long long offset, UINT from) {
    long long base = from == current ? static_cast<long long>(position_)
                     : from == end   ? static_cast<long long>(data_.size())
                                     : 0;
    long long target = base + offset;
    // A negative target is ignored and the old position is returned. A target past the end is
    // kept: Read returns 0 there and Write extends the data.
    if (target >= 0) position_ = static_cast<std::size_t>(target);
    return position_;
}
