// CFile over a file of the file system, and CMemFile over memory: the calls the program's
// windows make of them.
#pragma once

#include "platform/Types.h"

#include <cstdio>
#include <string>
#include <vector>

class CFile {
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareDenyNone = 0x0040,
        modeNoTruncate = 0x1000,
        modeCreate = 0x1000 << 1,
        typeText = 0x4000,
        typeBinary = 0x8000,
    };
    enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };

    CFile() = default;
    CFile(LPCSTR path, UINT flags) { Open(path, flags); }
    virtual ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // FALSE when the file cannot be opened (modeCreate creates it, emptied unless
    // modeNoTruncate; without it the file must exist).
    virtual BOOL Open(LPCSTR path, UINT flags);
    virtual UINT Read(void* buffer, UINT count);
    virtual void Write(const void* buffer, UINT count);
    // The new position from the start; an invalid position fails (returns the old one).
    virtual unsigned long long Seek(long long offset, UINT from);
    unsigned long long SeekToBegin() { return Seek(0, begin); }
    unsigned long long SeekToEnd() { return Seek(0, end); }
    virtual unsigned long long GetPosition() const;
    virtual unsigned long long GetLength() const;
    virtual void Flush();
    virtual void Close();
    void Abort() { Close(); }
    std::string GetFilePath() const { return path_; }
    bool IsOpen() const { return file_ != nullptr; }

private:
    std::FILE* file_ = nullptr;
    std::string path_;
};

class CMemFile : public CFile {
public:
    CMemFile() = default;
    BOOL Open(LPCSTR, UINT) override { return TRUE; }
    UINT Read(void* buffer, UINT count) override;
    void Write(const void* buffer, UINT count) override;
    unsigned long long Seek(long long offset, UINT from) override;
    unsigned long long GetPosition() const override { return position_; }
    unsigned long long GetLength() const override { return data_.size(); }
    void Flush() override {}
    void Close() override {}
    const std::vector<BYTE>& Data() const { return data_; }

private:
    std::vector<BYTE> data_;
    std::size_t position_ = 0;
};
