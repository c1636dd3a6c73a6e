// INI files through the profile-string calls.
#include "platform/Profile.h"

#include "platform/Ascii.h"
#include "platform/Kernel.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using platform::ascii::EqualNoCase;

std::mutex& ProfileMutex() {
    static auto* mutex = new std::mutex;
    return *mutex;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string Trim(const std::string& text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

// One line of the file, its ending kept apart so untouched lines are written back as read.
struct Line {
    std::string text;
    std::string ending;
};

enum class Kind { Blank, Comment, Section, Entry };

struct Parsed {
    Kind kind;
    std::string name;   // section or key name, trimmed
    std::string value;  // entry value, trimmed and unquoted
};

Parsed Parse(const std::string& text) {
    // A file saved by an editor that marks UTF-8 starts with the byte-order mark.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    const std::string t = Trim(std::string_view(text).starts_with(kByteOrderMark) ? text.substr(3) : text);
    if (t.empty()) return {Kind::Blank, {}, {}};
    if (t[0] == ';') return {Kind::Comment, {}, {}};
    if (t[0] == '[') {
        const std::size_t close = t.find(']');
        return {Kind::Section, Trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1)), {}};
    }
    const std::size_t eq = t.find('=');
    if (eq == std::string::npos) return {Kind::Entry, t, {}};
    std::string value = Trim(t.substr(eq + 1));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return {Kind::Entry, Trim(t.substr(0, eq)), value};
}

// The file's text, or nullopt with errno set. Only a regular file is read: a folder, a
// pipe or a device of that name is not a settings file (and a pipe would block).
std::optional<std::string> ReadContent(const char* fileName) {
    const int fd = ::open(fileName, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::optional<std::string> content;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && !S_ISREG(st.st_mode)) errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    if (S_ISREG(st.st_mode)) {
        std::string text;
        char chunk[65536];
        ssize_t n;
        while ((n = ::read(fd, chunk, sizeof chunk)) > 0 || (n < 0 && errno == EINTR))
            if (n > 0) text.append(chunk, static_cast<std::size_t>(n));
        if (n == 0) content = std::move(text);
    }
    const int error = errno;
    ::close(fd);
    errno = error;
    return content;
}

std::optional<std::vector<Line>> ReadLines(const char* fileName) {
    const auto content = ReadContent(fileName);
    if (!content) return std::nullopt;
    std::vector<Line> lines;
    std::size_t pos = 0;
    while (pos < content->size()) {
        const std::size_t nl = content->find('\n', pos);
        std::string text = content->substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
        std::string ending;
        if (nl != std::string::npos) {
            ending = "\n";
            if (!text.empty() && text.back() == '\r') {
                text.pop_back();
                ending = "\r\n";
            }
        }
        lines.push_back({std::move(text), std::move(ending)});
        pos = nl == std::string::npos ? content->size() : nl + 1;
    }
    return lines;
}

// Index of the first header of `section`, or npos.
std::size_t FindSection(const std::vector<Line>& lines, const std::string& section) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Parsed p = Parse(lines[i].text);
        if (p.kind == Kind::Section && EqualNoCase(p.name, section)) return i;
    }
    return std::string::npos;
}

// One past the last line belonging to the section whose header is at `header`.
std::size_t SectionEnd(const std::vector<Line>& lines, std::size_t header) {
    std::size_t i = header + 1;
    while (i < lines.size() && Parse(lines[i].text).kind != Kind::Section) ++i;
    return i;
}

// Copies a list of names, each zero-terminated, closed by a second zero; cut lists end
// in two zeros. Returns the count Windows returns.
DWORD CopyList(const std::vector<std::string>& names, LPSTR out, DWORD size) {
    std::string list;
    for (const auto& n : names) {
        list += n;
        list += '\0';
    }
    if (size == 0) return 0;
    if (size == 1) {
        out[0] = '\0';
        return 0;
    }
    if (list.size() + 1 <= size) {
        std::memcpy(out, list.data(), list.size());
        out[list.size()] = '\0';
        if (list.empty() && size > 1) out[1] = '\0';
        return static_cast<DWORD>(list.size());
    }
    std::memcpy(out, list.data(), size - 2);
    out[size - 2] = '\0';
    out[size - 1] = '\0';
    return size - 2;
}

DWORD CopyText(const std::string& text, LPSTR out, DWORD size) {
    if (size == 0) return 0;
    const std::size_t n = std::min<std::size_t>(text.size(), size - 1);
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
    return static_cast<DWORD>(n);
}

DWORD ErrnoToError(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS: return ERROR_ACCESS_DENIED;
    default: return ERROR_GEN_FAILURE;
    }
}

// Writes `content` over the open file `fd` from its start; false with errno set.
bool WriteAll(int fd, const std::string& content) {
    std::size_t done = 0;
    while (done < content.size()) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool Fail(int error) {
    SetLastError(ErrnoToError(error));
    return false;
}

// Writes the file, keeping what its owner set on it: a symbolic link is followed to the file
// it names, and the file keeps its permissions and, where the process may set it, its owner
// and group. A file its owner made read-only is not written. The text goes to a temporary
// file beside the target, which then takes its place, so a failed write leaves the old file;
// where no file can be made there (a folder the user may not write to, holding a file the
// user may), the file is rewritten where it is.
bool WriteLines(const char* fileName, const std::vector<Line>& lines) {
    std::string content;
    for (const auto& l : lines) content += l.text + l.ending;

    std::string target = fileName;
    struct stat st {};
    bool exists = ::lstat(fileName, &st) == 0;
    if (exists && S_ISLNK(st.st_mode)) {
        char* resolved = ::realpath(fileName, nullptr);
        if (resolved == nullptr) return Fail(errno);  // a link to nothing, or a loop of links
        target = resolved;
        std::free(resolved);
        exists = ::stat(target.c_str(), &st) == 0;
    }
    if (!exists) {
        if (errno != ENOENT) return Fail(errno);
        const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) return Fail(errno);
        const bool written = WriteAll(fd, content);
        const int error = errno;
        if (::close(fd) != 0 || !written) {
            ::unlink(target.c_str());
            return Fail(written ? errno : error);
        }
        return true;
    }
    if (!S_ISREG(st.st_mode)) return Fail(S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
    // Without a write bit the file is read-only for the administrator too, as Windows' read-only
    // attribute is.
    if ((st.st_mode & 0222) == 0) return Fail(EACCES);
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return Fail(errno);

    const std::size_t slash = target.find_last_of('/');
    std::string temp = (slash == std::string::npos ? std::string() : target.substr(0, slash + 1)) + "." +
                       target.substr(slash == std::string::npos ? 0 : slash + 1) + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        if (errno != EACCES && errno != EPERM && errno != EROFS) return Fail(errno);
        const int inPlace = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
        if (inPlace < 0) return Fail(errno);
        bool written = WriteAll(inPlace, content) && ::ftruncate(inPlace, static_cast<off_t>(content.size())) == 0;
        const int error = errno;
        written = ::close(inPlace) == 0 && written;
        return written ? true : Fail(error);
    }
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    // Owner and group first: a change of owner may clear the set-id bits the mode then restores.
    (void)!::fchown(fd, st.st_uid, st.st_gid);
    bool written = ::fchmod(fd, st.st_mode & 07777) == 0 && WriteAll(fd, content);
    int error = errno;
    written = ::close(fd) == 0 && written;
    if (written && ::rename(temp.c_str(), target.c_str()) == 0) return true;
    error = written ? errno : error;
    ::unlink(temp.c_str());
    return Fail(error);
}

std::string LineEnding(const std::vector<Line>& lines) {
    for (const auto& l : lines)
        if (!l.ending.empty()) return l.ending;
    return "\r\n";
}

}  // namespace

DWORD GetPrivateProfileStringA(LPCSTR appName, LPCSTR keyName, LPCSTR defaultValue, LPSTR returned, DWORD size,
                               LPCSTR fileName) {
    if (returned == nullptr || fileName == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::lock_guard lock(ProfileMutex());
    const auto lines = ReadLines(fileName);
    std::vector<Line> none;
    const std::vector<Line>& all = lines ? *lines : none;

    if (appName == nullptr) {
        std::vector<std::string> sections;
        for (const auto& l : all)
            if (const Parsed p = Parse(l.text); p.kind == Kind::Section) sections.push_back(p.name);
        return CopyList(sections, returned, size);
    }
    const std::size_t header = FindSection(all, appName);
    if (keyName == nullptr) {
        std::vector<std::string> keys;
        if (header != std::string::npos)
            for (std::size_t i = header + 1, end = SectionEnd(all, header); i < end; ++i)
                if (const Parsed p = Parse(all[i].text); p.kind == Kind::Entry) keys.push_back(p.name);
        return CopyList(keys, returned, size);
    }
    if (header != std::string::npos) {
        for (std::size_t i = header + 1, end = SectionEnd(all, header); i < end; ++i) {
            const Parsed p = Parse(all[i].text);
            if (p.kind == Kind::Entry && EqualNoCase(p.name, keyName)) return CopyText(p.value, returned, size);
        }
    }
    std::string fallback = defaultValue ? defaultValue : "";
    while (!fallback.empty() && fallback.back() == ' ') fallback.pop_back();
    SetLastError(ERROR_FILE_NOT_FOUND);
    return CopyText(fallback, returned, size);
}

BOOL WritePrivateProfileStringA(LPCSTR appName, LPCSTR keyName, LPCSTR value, LPCSTR fileName) {
    if (fileName == nullptr || appName == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard lock(ProfileMutex());
    // A file that is there but cannot be read is not written over: its other lines would be lost.
    auto read = ReadLines(fileName);
    if (!read && errno != ENOENT) {
        Fail(errno);
        return FALSE;
    }
    auto lines = read ? std::move(*read) : std::vector<Line>{};
    const std::string eol = LineEnding(lines);
    const std::size_t header = FindSection(lines, appName);

    if (keyName == nullptr) {  // delete the section
        if (header == std::string::npos) return TRUE;
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(header),
                    lines.begin() + static_cast<std::ptrdiff_t>(SectionEnd(lines, header)));
        return WriteLines(fileName, lines) ? TRUE : FALSE;
    }
    const std::string entry = std::string(keyName) + "=" + (value ? value : "");
    if (header == std::string::npos) {
        if (value == nullptr) return TRUE;
        if (!lines.empty() && lines.back().ending.empty()) lines.back().ending = eol;
        lines.push_back({"[" + std::string(appName) + "]", eol});
        lines.push_back({entry, eol});
        return WriteLines(fileName, lines) ? TRUE : FALSE;
    }
    const std::size_t end = SectionEnd(lines, header);
    std::size_t lastContent = header;
    for (std::size_t i = header + 1; i < end; ++i) {
        const Parsed p = Parse(lines[i].text);
        if (p.kind == Kind::Entry && EqualNoCase(p.name, keyName)) {
            if (value == nullptr)
                lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
            else
                lines[i].text = entry;
            return WriteLines(fileName, lines) ? TRUE : FALSE;
        }
        if (p.kind != Kind::Blank) lastContent = i;
    }
    if (value == nullptr) return TRUE;
    if (lines[lastContent].ending.empty()) lines[lastContent].ending = eol;
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(lastContent + 1), {entry, eol});
    return WriteLines(fileName, lines) ? TRUE : FALSE;
}
