/*
 * These are POSIX versions of the Win32 path, temp-file and time calls. Results are copied into
 * caller buffers with the Win32 size rules: the needed size including the terminator when the
 * buffer is short, the length without it on success. Errors are reported through SetLastError.
 */
#include "platform/ui/SystemInfo.h"

#include "platform/Kernel.h"

#include <QDateTime>
#include <QDir>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

DWORD GetLongPathNameA(LPCSTR shortPath, LPSTR longPath, DWORD size) {
    struct stat info {};
    // The path only has to exist. It is returned unchanged, with no expansion.
    if (!shortPath || ::stat(shortPath, &info) != 0) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return 0;
    }
    std::string path = shortPath;
    // For "/tmp/a", 6 characters, a size below 7 returns 7; a size of 7 copies the path and
    // returns 6.
    if (!longPath || path.size() + 1 > size) return static_cast<DWORD>(path.size() + 1);
    std::memcpy(longPath, path.c_str(), path.size() + 1);
    return static_cast<DWORD>(path.size());
}

DWORD GetTempPathA(DWORD size, LPSTR buffer) {
    std::string path = QDir::tempPath().toStdString();
    // An empty temp path becomes "/".
    if (path.empty() || path.back() != '/') path += '/';
    if (!buffer || path.size() + 1 > size) return static_cast<DWORD>(path.size() + 1);
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return static_cast<DWORD>(path.size());
}

UINT GetTempFileNameA(LPCSTR path, LPCSTR prefix, UINT unique, LPSTR name) {
    if (!path || !name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string folder = path;
    // An empty folder stays empty, so the name is then relative to the current folder.
    if (!folder.empty() && folder.back() != '/') folder += '/';
    // At most the first three characters of the prefix are used.
    std::string start = prefix ? std::string(prefix).substr(0, 3) : std::string();
    auto nameFor = [&](UINT number) {
        char hex[16];
        // The low 16 bits are written in upper-case hex without padding; unique 0x12345 gives
        // "2345".
        std::snprintf(hex, sizeof hex, "%X", number & 0xFFFF);
        return folder + start + hex + ".tmp";
    };
    // With a caller's number the name is built but never checked or created, and `unique` is
    // returned even when it exceeds 16 bits.
    if (unique != 0) {
        std::string full = nameFor(unique);
        if (full.size() + 1 > MAX_PATH) {
            SetLastError(ERROR_INSUFFICIENT_BUFFER);
            return 0;
        }
        std::memcpy(name, full.c_str(), full.size() + 1);
        return unique;
    }
    // The search starts at a point mixed from the tick count and the process id, then walks
    // forward one number at a time.
    UINT seed = static_cast<UINT>(GetTickCount() ^ static_cast<UINT>(::getpid()));
    for (UINT attempt = 0; attempt < 0xFFFF; ++attempt) {
        // The number 0 is replaced by 1, because a return of 0 means failure.
        UINT number = ((seed + attempt) & 0xFFFF) ? ((seed + attempt) & 0xFFFF) : 1;
        std::string full = nameFor(number);
        if (full.size() + 1 > MAX_PATH) {
            SetLastError(ERROR_INSUFFICIENT_BUFFER);
            return 0;
        }
        // O_EXCL creates the file only if it is absent, so two callers cannot get the same name.
        int fd = ::open(full.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0600);
        if (fd >= 0) {
            ::close(fd);
            std::memcpy(name, full.c_str(), full.size() + 1);
            return number;
        }
        // A name that exists is skipped. Any other error stops the search, with ENOENT mapped to
        // ERROR_PATH_NOT_FOUND.
        if (errno != EEXIST) {
            SetLastError(errno == ENOENT ? ERROR_PATH_NOT_FOUND : ERROR_ACCESS_DENIED);
            return 0;
        }
    }
    // Reached only when all 65535 attempts found existing files.
    SetLastError(ERROR_FILE_NOT_FOUND);
    return 0;
}

void GetLocalTime(LPSYSTEMTIME time) {
    if (!time) return;
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    // Qt numbers days from Monday as 1 to Sunday as 7; % 7 turns Sunday into 0 as SYSTEMTIME
    // expects.
    const QTime t = now.time();
    *time = SYSTEMTIME{static_cast<WORD>(d.year()),   static_cast<WORD>(d.month()),  static_cast<WORD>(d.dayOfWeek() % 7),
                       static_cast<WORD>(d.day()),    static_cast<WORD>(t.hour()),   static_cast<WORD>(t.minute()),
                       static_cast<WORD>(t.second()), static_cast<WORD>(t.msec())};
}
