// INI files through the profile-string calls.
#include "platform/Profile.h"

#include "platform/Ascii.h"
#include "platform/Kernel.h"

#include <fcntl.h>
#include <linux/fs.h>  // the inode flags (FS_IOC_GETFLAGS, FS_IOC_SETFLAGS)
#include <sys/ioctl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>  // renameat2
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <chrono>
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

// Waits for the file's lock: shared to read it, exclusive to write it. Every reader and writer
// of the file takes it, in every process, so that a reader sees a whole file and a writer's
// read-modify-write is one step. The lock belongs to the open file (fcntl's open-file-description
// lock): an exclusive one needs the file open for writing, here as on a network file system that
// keeps only such locks, so writers open it so. Where the file system keeps no locks the file is
// used as it is. 0 or the error.
int Lock(int fd, short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    while (::fcntl(fd, F_OFD_SETLKW, &lock) != 0) {
        if (errno == EINTR) continue;
        if (errno == ENOLCK || errno == EOPNOTSUPP || errno == ENOSYS || errno == EINVAL) return 0;
        return errno;
    }
    return 0;
}

// The whole text of an open file, read from its start; nullopt with errno set.
std::optional<std::string> ReadAll(int fd) {
    std::string text;
    char chunk[65536];
    ssize_t n;
    while ((n = ::pread(fd, chunk, sizeof chunk, static_cast<off_t>(text.size()))) > 0 || (n < 0 && errno == EINTR))
        if (n > 0) text.append(chunk, static_cast<std::size_t>(n));
    if (n != 0) return std::nullopt;
    return text;
}

// Opens the regular file of that name as an ordinary open does, waiting for a lease another
// process holds on it to be given up; -1 with errno set (EWOULDBLOCK where the name is no
// regular file, or the file found cannot be opened again without /proc).
int OpenLeased(const char* fileName, int access) {
    const int path = ::open(fileName, O_PATH | O_CLOEXEC);
    if (path < 0) return -1;
    struct stat st {};
    int fd = -1;
    if (::fstat(path, &st) != 0) {
    } else if (!S_ISREG(st.st_mode)) {
        errno = EWOULDBLOCK;
    } else {
        // The file found, not whatever has the name by now.
        const std::string found = "/proc/self/fd/" + std::to_string(path);
        while ((fd = ::open(found.c_str(), access | O_CLOEXEC)) < 0 && errno == EINTR) {
        }
        if (fd < 0 && errno == ENOENT) errno = EWOULDBLOCK;
    }
    const int error = errno;
    ::close(path);
    errno = error;
    return fd;
}

// Opens a settings file (`access`: O_RDONLY or O_RDWR); -1 with errno set. Only a regular file
// is one: a folder, a pipe or a device of that name is not (and a pipe would block its reader),
// so the name is opened without waiting. A lease on the file (a file server sharing the folder
// takes one) refuses such an open while its holder is asked to give it up: the file is then
// opened again, waiting.
int OpenSettings(const char* fileName, int access, struct stat& st) {
    int fd = ::open(fileName, access | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno == EWOULDBLOCK) fd = OpenLeased(fileName, access);
    if (fd < 0) return -1;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) return fd;
    const int error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    ::close(fd);
    errno = error;
    return -1;
}

// The file's text, read under its shared lock, or nullopt with errno set.
std::optional<std::string> ReadContent(const char* fileName) {
    struct stat st {};
    const int fd = OpenSettings(fileName, O_RDONLY, st);
    if (fd < 0) return std::nullopt;
    (void)Lock(fd, F_RDLCK);  // a reader that cannot lock reads all the same
    std::optional<std::string> content = ReadAll(fd);
    const int error = errno;
    ::close(fd);
    errno = error;
    return content;
}

std::vector<Line> SplitLines(const std::string& content) {
    std::vector<Line> lines;
    std::size_t pos = 0;
    while (pos < content.size()) {
        const std::size_t nl = content.find('\n', pos);
        std::string text = content.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
        std::string ending;
        if (nl != std::string::npos) {
            ending = "\n";
            if (!text.empty() && text.back() == '\r') {
                text.pop_back();
                ending = "\r\n";
            }
        }
        lines.push_back({std::move(text), std::move(ending)});
        pos = nl == std::string::npos ? content.size() : nl + 1;
    }
    return lines;
}

std::optional<std::vector<Line>> ReadLines(const char* fileName) {
    const auto content = ReadContent(fileName);
    if (!content) return std::nullopt;
    return SplitLines(*content);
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
    case ENOSPC:
    case EDQUOT: return ERROR_DISK_FULL;
    case EFBIG: return ERROR_FILE_TOO_LARGE;
    default: return ERROR_GEN_FAILURE;
    }
}

// Makes the open file hold `content`, written from its start; 0 or the error.
int WriteText(int fd, const std::string& content) {
    std::size_t done = 0;
    while (done < content.size()) {
        const ssize_t n = ::pwrite(fd, content.data() + done, content.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return EIO;
        done += static_cast<std::size_t>(n);
    }
    return ::ftruncate(fd, static_cast<off_t>(content.size())) == 0 ? 0 : errno;
}

// Flushes the open file to the disk, so that after a power cut a file put in place after it holds
// its text too; 0 or the error. A file system that cannot flush (EINVAL) has nothing more to give.
int Flush(int fd) { return ::fsync(fd) == 0 || errno == EINVAL ? 0 : errno; }

// Makes the folder's new entry (a name given by rename) last across a power cut as well.
void SyncFolder(const std::string& file) {
    const std::size_t slash = file.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : file.substr(0, slash);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

// How many times a write goes back to the file when it changed under it before giving up (tests
// may lower it).
constexpr int kWriteRounds = 10000;
std::atomic<int> gWriteRounds{kWriteRounds};

// What a test has called after each step a save takes on a file (none unless a test sets it).
std::function<void(const char* step, const std::string& file)>& StepHook() {
    static auto* hook = new std::function<void(const char*, const std::string&)>;
    return *hook;
}
void Step(const char* step, const std::string& file) {
    if (const auto& hook = StepHook()) hook(step, file);
}

bool Fail(int error) {
    SetLastError(ErrnoToError(error));
    return false;
}

// The file a write changes: a symbolic link is followed to the file it names (which need not
// exist yet). Empty with errno set for a link to nothing or a loop of links.
std::string WriteTarget(const char* fileName) {
    struct stat st {};
    if (::lstat(fileName, &st) != 0 || !S_ISLNK(st.st_mode)) return fileName;
    char* resolved = ::realpath(fileName, nullptr);
    if (resolved == nullptr) return {};
    std::string target = resolved;
    std::free(resolved);
    return target;
}

// A new empty file of a name of its own beside `target` (".<name>." and 8 random letters), made
// with `mode` less the umask; -1 with errno set.
int MakeTemporary(const std::string& target, std::string& temp, mode_t mode) {
    const std::size_t slash = target.find_last_of('/');  // npos + 1: no folder
    const std::string prefix = target.substr(0, slash + 1) + "." + target.substr(slash + 1) + ".";
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::uint64_t bits = 0;
        if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) != sizeof bits)
            bits = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                   static_cast<std::uint64_t>(::getpid()) << 40 ^ static_cast<std::uint64_t>(attempt) << 56;
        temp = prefix;
        for (int i = 0; i < 8; ++i, bits /= sizeof kLetters - 1) temp += kLetters[bits % (sizeof kLetters - 1)];
        const int fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// The settings file as a writer holds it: open, under its lock, and read. A file the process may
// not write is held open for reading only, under the shared lock: a write that would change it
// is refused, one that changes nothing is done.
struct Held {
    int fd = -1;
    bool writable = false;
    struct stat st {};
    std::string content;
    Held() = default;
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    ~Held() {
        if (fd >= 0) ::close(fd);
    }
};

enum class Hold { Held, Missing, Replaced, Failed };

// Opens and locks the file for a read-modify-write. A writer that put a new file in its
// place while this one waited for the lock leaves the locked one without a name: Replaced,
// and the new one is to be opened. Failed with errno set.
Hold HoldForWrite(const std::string& target, Held& held) {
    held.fd = OpenSettings(target.c_str(), O_RDWR, held.st);
    held.writable = held.fd >= 0;
    if (held.fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS || errno == ETXTBSY))
        held.fd = OpenSettings(target.c_str(), O_RDONLY, held.st);
    if (held.fd < 0) return errno == ENOENT ? Hold::Missing : Hold::Failed;
    if (const int error = Lock(held.fd, held.writable ? F_WRLCK : F_RDLCK); error != 0) {
        errno = error;
        return Hold::Failed;
    }
    struct stat named {};
    if (::stat(target.c_str(), &named) != 0) return errno == ENOENT ? Hold::Replaced : Hold::Failed;
    if (named.st_dev != held.st.st_dev || named.st_ino != held.st.st_ino) return Hold::Replaced;
    if (::fstat(held.fd, &held.st) != 0) return Hold::Failed;
    std::optional<std::string> content = ReadAll(held.fd);
    if (!content) return Hold::Failed;
    held.content = std::move(*content);
    return Hold::Held;
}

// Gives a new file the name `target` unless a file has that name by now (EEXIST); 0 or the
// error.
int PlaceNew(const std::string& temp, const std::string& target) {
    if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno == EEXIST) return EEXIST;
    // A file system without that rename: a hard link takes no name that is taken either.
    if (::link(temp.c_str(), target.c_str()) == 0) {
        ::unlink(temp.c_str());
        return 0;
    }
    if (errno == EEXIST) return EEXIST;
    // Nor hard links (FAT): a plain rename, which a file made in the meantime loses to.
    return ::rename(temp.c_str(), target.c_str()) == 0 ? 0 : errno;
}

// Gives the held file back the set-id bits a write took from it: the kernel takes them from a file
// that anyone but the administrator writes, or takes space for. Only the bits taken go back, and
// only while the file's other permissions are those the save found: permissions its owner changed
// meanwhile are the owner's. Only the owner may give them back, and only those it may set (the
// set-group-id bit of a group it belongs to); for another writer the file keeps the permissions
// the write left.
void GiveModeBack(const Held& held) {
    constexpr mode_t kSetId = S_ISUID | S_ISGID;
    const mode_t found = held.st.st_mode & 07777;
    struct stat st {};
    if (::fstat(held.fd, &st) != 0) return;
    const mode_t now = st.st_mode & 07777, taken = found & ~now & kSetId;
    if (taken != 0 && (now & ~kSetId) == (found & ~kSetId)) (void)::fchmod(held.fd, now | taken);
}

// Rewrites the held file, `target`, where it is. The space the new text needs is taken first,
// without changing the file's size, so that a full disk or a quota fails the save before a byte
// has changed and a crash before the write leaves the old text as it was; a write that fails all
// the same (a file system that cannot take space ahead, the size limit) puts the old text back.
int RewriteInPlace(const std::string& target, const Held& held, const std::string& content) {
    if (content.size() > held.content.size() &&
        ::fallocate(held.fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(content.size())) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS && errno != EINVAL) {
        const int error = errno;
        GiveModeBack(held);  // ext4 takes the set-id bits even where it finds no space to take
        return error;
    }
    int error = WriteText(held.fd, content);
    Step("text", target);
    if (error == 0) {
        GiveModeBack(held);
        error = Flush(held.fd);
    }
    if (error != 0) {
        (void)WriteText(held.fd, held.content);
        GiveModeBack(held);
        (void)Flush(held.fd);
    }
    return error;
}

// One extended attribute of an open file (`name` null: the names of them all, each ended by a
// zero); nullopt with errno set. A file system without extended attributes has none.
std::optional<std::string> Attribute(int fd, const char* name) {
    for (;;) {
        ssize_t size = name ? ::fgetxattr(fd, name, nullptr, 0) : ::flistxattr(fd, nullptr, 0);
        if (size < 0 && !name && (errno == ENOTSUP || errno == ENOSYS)) return std::string();
        if (size < 0) return std::nullopt;
        std::string value(static_cast<std::size_t>(size), '\0');
        size = name ? ::fgetxattr(fd, name, value.data(), value.size()) : ::flistxattr(fd, value.data(), value.size());
        if (size >= 0) return value.substr(0, static_cast<std::size_t>(size));
        if (errno != ERANGE) return std::nullopt;  // else it grew meanwhile
    }
}

// Gives the new file `to` every extended attribute of `from` that it has not already, its access
// control list among them. False when one cannot be given: one the writer may not set (a
// security.* one), or one the file system refuses.
bool CopyAttributes(int from, int to) {
    constexpr char kAccessList[] = "system.posix_acl_access";
    const std::optional<std::string> names = Attribute(from, nullptr);
    if (!names) return false;
    bool accessList = false;
    for (const char* name = names->c_str(); name < names->c_str() + names->size(); name += std::strlen(name) + 1) {
        const std::optional<std::string> value = Attribute(from, name);
        if (!value && errno == ENODATA) continue;  // gone meanwhile
        if (!value) return false;
        accessList = accessList || std::strcmp(name, kAccessList) == 0;
        if (Attribute(to, name) != value && ::fsetxattr(to, name, value->data(), value->size(), 0) != 0) return false;
    }
    // A new file is given the folder's default access control list, which the old one may not
    // have had.
    return accessList || ::fremovexattr(to, kAccessList) == 0 || errno == ENODATA || errno == ENOTSUP;
}

// The inode flags (chattr) a save gives the new file: those a user sets on a file, not those the
// file system keeps for itself (extents, inline data, encryption, verity and the like), nor those
// of folders. Immutable and append-only are not among them: such a file is never written.
constexpr int kGivenFlags = FS_SECRM_FL | FS_UNRM_FL | FS_COMPR_FL | FS_SYNC_FL | FS_NODUMP_FL | FS_NOATIME_FL |
                            FS_NOCOMP_FL | FS_JOURNAL_DATA_FL | FS_NOTAIL_FL | FS_NOCOW_FL | FS_DAX_FL;

// Gives the new, still empty file `to` the inode flags of `from` that a user sets, and takes away
// those it got from its folder that `from` has not, keeping the ones its file system manages.
// False when that cannot be done: a flag the writer may not set or clear (data journalling needs
// the administrator), or one the file system refuses or drops. A file system without such flags
// (the call unknown, or refused for the file) has none to give.
bool GiveFlags(int from, int to) {
    int old = 0, now = 0;  // the calls read and write an int, whatever their names say
    if (::ioctl(from, FS_IOC_GETFLAGS, &old) != 0)
        return errno == ENOTTY || errno == ENOTSUP || errno == EINVAL || errno == ENOSYS;
    if (::ioctl(to, FS_IOC_GETFLAGS, &now) != 0) return (old & kGivenFlags) == 0;
    int wanted = (now & ~kGivenFlags) | (old & kGivenFlags);
    if (wanted == now) return true;
    return ::ioctl(to, FS_IOC_SETFLAGS, &wanted) == 0 && ::ioctl(to, FS_IOC_GETFLAGS, &now) == 0 &&
           (now & kGivenFlags) == (old & kGivenFlags);
}

// Makes the new file `temp`, its text written and still the writer's alone (made 0600), the old
// one's, in an order that at no step lets anyone open it whom the old file does not let: its group
// first (until then the writer's, or a set-group-id folder's); then its extended attributes, its
// access control list among them, which gives the group's permissions from its mask (where the old
// file has none, the list the folder gave the new one goes: the users it names had nothing under
// the mask of 0600); then its permissions; then its owner; and only then its set-id bits, which a
// change of owner takes, so that it is never a set-id file of the writer's. Only the administrator
// may give a file to another user; a member of a group may give it that group. False when the new
// file cannot be made the old one's.
bool TakeOwnership(int fd, const Held& held, const std::string& temp) {
    const struct stat& old = held.st;
    const mode_t mode = old.st_mode & 07777;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || (st.st_gid != old.st_gid && ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0))
        return false;
    Step("group", temp);
    if (!CopyAttributes(held.fd, fd)) return false;
    Step("attributes", temp);
    if (::fchmod(fd, mode & ~mode_t{S_ISUID | S_ISGID}) != 0) return false;
    Step("permissions", temp);
    if (st.st_uid != old.st_uid && ::fchown(fd, old.st_uid, static_cast<gid_t>(-1)) != 0) return false;
    Step("owner", temp);
    if (::fstat(fd, &st) != 0 || st.st_uid != old.st_uid || st.st_gid != old.st_gid) return false;
    if ((st.st_mode & 07777) != mode && ::fchmod(fd, mode) != 0) return false;
    Step("set-id bits", temp);
    return true;
}

// Removes a temporary that is not to take the file's name, and closes it. In a folder with the
// sticky bit only a file's owner may remove it: one given to another user is taken back first
// (who could give it away can), through its descriptor: by its name, a user who may write the
// folder could have put another file there.
void Discard(int fd, const std::string& temp) {
    if (::unlink(temp.c_str()) != 0 && errno == EPERM && ::fchown(fd, ::geteuid(), static_cast<gid_t>(-1)) == 0)
        ::unlink(temp.c_str());
    ::close(fd);
}

// Not an error (those are errno values, above 0): the held file changed while the save ran, and is
// to be read afresh.
constexpr int kChangedMeanwhile = -1;

// Whether the held file changed since the save read it: its permissions, owner, group or access
// control list (any of which changes its change time), or the names it has. Other writers wait for
// its lock: a change is its owner's, which a new file in its place would undo, or, for a name given
// it, split from the file.
bool ChangedMeanwhile(const Held& held) {
    struct stat st {};
    if (::fstat(held.fd, &st) != 0) return true;
    return st.st_mode != held.st.st_mode || st.st_uid != held.st.st_uid || st.st_gid != held.st.st_gid ||
           st.st_nlink != held.st.st_nlink || st.st_ctim.tv_sec != held.st.st_ctim.tv_sec ||
           st.st_ctim.tv_nsec != held.st.st_ctim.tv_nsec;
}

// Flushes the open temporary, its text written, to the disk, gives it the file's name and closes
// it: replacing `old`, the held file there, unless it changed meanwhile (kChangedMeanwhile), or
// with `old` null only where there is none (EEXIST). Should any step fail the temporary goes. 0 or
// the error.
int Publish(int fd, const std::string& temp, const std::string& target, const Held* old) {
    int error = Flush(fd);
    if (error == 0 && old != nullptr) {
        Step("flushed", temp);
        if (ChangedMeanwhile(*old))
            error = kChangedMeanwhile;
        else if (::rename(temp.c_str(), target.c_str()) != 0)
            error = errno;
    }
    if (error == 0 && old == nullptr) error = PlaceNew(temp, target);
    if (error == 0) {
        ::close(fd);  // the flush has told of any write that failed
        SyncFolder(target);
        return 0;
    }
    Discard(fd, temp);
    return error;
}

// Makes the file, whole at once: until then a reader finds no file. EEXIST when another
// writer (or anyone) took the name first: what is there now is to be read and kept.
int Create(const std::string& target, const std::string& content) {
    std::string temp;
    // Readable and writable by all less the umask, as a created file is.
    const int fd = MakeTemporary(target, temp, 0666);
    if (fd < 0) return errno;
    if (const int error = WriteText(fd, content); error != 0) {
        Discard(fd, temp);
        return error;
    }
    return Publish(fd, temp, target, nullptr);
}

// Puts the new text in the held file's place, keeping what its owner set on it: its owner,
// group, permissions, extended attributes (its access control list) and inode flags, and every
// name it has. The text goes to a temporary file beside it, which then takes its name, so a
// failed write, or one cut short by a crash or a power cut, leaves the old file. Where a new file
// cannot take the old one's place whole (no file can be made beside it, it cannot be given the
// owner, the group, an extended attribute or an inode flag, the file has other names, the rename
// is refused, as in a folder anyone may write to over another user's file), the file is
// rewritten where it is. What the owner changes on the file while the new one is made and flushed
// (its permissions, group, access control list, or another name for it), the new file would undo:
// found just before the rename, it has the save start again from the file as it is then
// (kChangedMeanwhile). 0 or the error.
int Replace(const std::string& target, const Held& held, const std::string& content) {
    if (held.st.st_nlink > 1) return RewriteInPlace(target, held, content);
    std::string temp;
    // Until it is the old file's, the new one is the writer's alone to open: a descriptor opened
    // on it now would read the text later, or write into the file.
    const int fd = MakeTemporary(target, temp, 0600);
    if (fd < 0) {
        if (errno == EACCES || errno == EPERM || errno == EROFS) return RewriteInPlace(target, held, content);
        return errno;
    }
    // The flags go on the empty file: some are taken only there (no copy-on-write), or apply to
    // the text as it is written (data journalling, compression).
    if (!GiveFlags(held.fd, fd)) {
        Discard(fd, temp);
        return RewriteInPlace(target, held, content);
    }
    int error = WriteText(fd, content);
    if (error == 0) Step("text", temp);
    if (error == 0 && !TakeOwnership(fd, held, temp)) {
        Discard(fd, temp);
        return RewriteInPlace(target, held, content);
    }
    if (error == 0)
        error = Publish(fd, temp, target, &held);
    else
        Discard(fd, temp);
    return error == EPERM || error == EACCES ? RewriteInPlace(target, held, content) : error;
}

std::string LineEnding(const std::vector<Line>& lines) {
    for (const auto& l : lines)
        if (!l.ending.empty()) return l.ending;
    return "\r\n";
}

// Changes the lines as a write of `value` (null: delete the key) to `keyName` (null: delete
// the section) asks; false when that changes nothing.
bool Edit(std::vector<Line>& lines, LPCSTR appName, LPCSTR keyName, LPCSTR value) {
    const std::string eol = LineEnding(lines);
    const std::size_t header = FindSection(lines, appName);
    if (keyName == nullptr) {  // delete the section
        if (header == std::string::npos) return false;
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(header),
                    lines.begin() + static_cast<std::ptrdiff_t>(SectionEnd(lines, header)));
        return true;
    }
    const std::string entry = std::string(keyName) + "=" + (value ? value : "");
    if (header == std::string::npos) {
        if (value == nullptr) return false;
        if (!lines.empty() && lines.back().ending.empty()) lines.back().ending = eol;
        std::string heading = "[";  // built up: GCC 12 warns wrongly of "[" + a temporary string
        heading.append(appName).append("]");
        lines.push_back({std::move(heading), eol});
        lines.push_back({entry, eol});
        return true;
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
            return true;
        }
        if (p.kind != Kind::Blank) lastContent = i;
    }
    if (value == nullptr) return false;
    if (lines[lastContent].ending.empty()) lines[lastContent].ending = eol;
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(lastContent + 1), {entry, eol});
    return true;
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
    // Each round follows the name anew: another writer may have put a new file in its place, or
    // made it a link, while this one waited, or the owner changed the file while a new one was made
    // for it. Rounds end only when the file changes under the writer again and again; each such
    // round is another writer's save, or the owner's change.
    for (int round = 0, rounds = gWriteRounds.load(std::memory_order_relaxed); round < rounds; ++round) {
        const std::string target = WriteTarget(fileName);
        if (target.empty()) return Fail(errno);  // a link to nothing, or a loop of links
        Held held;
        const Hold state = HoldForWrite(target, held);
        if (state == Hold::Replaced) continue;
        // A file that is there but cannot be read is not written over: its other lines would be lost.
        if (state == Hold::Failed) return Fail(errno);
        std::vector<Line> lines = SplitLines(held.content);
        if (!Edit(lines, appName, keyName, value)) return TRUE;
        std::string content;
        for (const auto& l : lines) content += l.text + l.ending;
        if (state == Hold::Missing) {
            const int error = Create(target, content);
            if (error == EEXIST) continue;
            return error == 0 ? TRUE : Fail(error);
        }
        // Without a write bit the file is read-only for the administrator too, as Windows'
        // read-only attribute is.
        if ((held.st.st_mode & 0222) == 0 || !held.writable) return Fail(EACCES);
        const int error = Replace(target, held, content);
        if (error == kChangedMeanwhile) continue;
        return error == 0 ? TRUE : Fail(error);
    }
    SetLastError(ERROR_SHARING_VIOLATION);
    return FALSE;
}

void platform::SetProfileWriteRoundsForTesting(int rounds) { gWriteRounds.store(rounds, std::memory_order_relaxed); }

void platform::SetProfileStepHookForTesting(std::function<void(const char* step, const std::string& file)> hook) {
    std::lock_guard lock(ProfileMutex());
    StepHook() = std::move(hook);
}
