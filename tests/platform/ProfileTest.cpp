#include "platform/Kernel.h"
#include "platform/Profile.h"
#include "tests/support/Locales.h"

#include <gtest/gtest.h>

#include <endian.h>
#include <fcntl.h>
#include <grp.h>
#include <linux/capability.h>
#include <linux/filter.h>
#include <linux/fs.h>
#include <linux/loop.h>
#include <linux/posix_acl.h>
#include <linux/posix_acl_xattr.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <ucontext.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Has the kernel answer the system call `number` with `action` in this process from now on, every
// other call as usual (a seccomp filter; the process can no longer gain privileges). With a
// `request`, only the calls whose second argument is that one (an ioctl's request) are answered so.
bool FilterSystemCall(long number, std::uint32_t action, unsigned long request = 0) {
    // The low half of the second argument.
    constexpr std::uint32_t kSecond = offsetof(seccomp_data, args[1]) + (__BYTE_ORDER == __BIG_ENDIAN ? 4 : 0);
    // What a call of another number skips to reach the last instruction, which allows it.
    const auto skip = static_cast<std::uint8_t>(request == 0 ? 1 : 3);
    std::vector<sock_filter> program = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(number), 0, skip),
    };
    if (request != 0) {
        program.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, kSecond));
        program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(request), 0, 1));
    }
    program.push_back(BPF_STMT(BPF_RET | BPF_K, action));
    program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &filter) == 0;
}

// Takes a capability away from this process for good; false when it cannot.
bool DropCapability(unsigned capability) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    if (::syscall(SYS_capget, &header, data) != 0) return false;
    data[capability / 32].effective &= ~(1u << capability % 32);
    data[capability / 32].permitted &= ~(1u << capability % 32);
    return ::syscall(SYS_capset, &header, data) == 0;
}

// A trapped system call's argument `index`, and the result it is then given (the call itself is
// skipped).
long Argument(const ucontext_t* state, int index) {
#if defined(__x86_64__)
    constexpr int kRegisters[] = {REG_RDI, REG_RSI, REG_RDX};
    return static_cast<long>(state->uc_mcontext.gregs[kRegisters[index]]);
#elif defined(__aarch64__)
    return static_cast<long>(state->uc_mcontext.regs[index]);
#else
#error "the system call's argument registers of this processor are not named here"
#endif
}
void SetResult(ucontext_t* state, long result) {
#if defined(__x86_64__)
    state->uc_mcontext.gregs[REG_RAX] = result;
#elif defined(__aarch64__)
    state->uc_mcontext.regs[0] = static_cast<unsigned long long>(result);
#else
#error "the system call's result register of this processor is not named here"
#endif
}

// What another process does to the settings file's name at the moment a writer flushes the new
// file it is about to give that name: a writer's process sets these, then has its flushes
// trapped (OnFlush), the first of which makes the change.
const char* g_name = nullptr;
bool g_nameToLink = false;  // a link to nothing; otherwise a file of its own
bool g_nameChanged = false;
constexpr char kOtherFile[] = "[Other]\r\nkept=1\r\n";

// Makes the trapped system call, skipped, return 0.
void Succeed(void* context) { SetResult(static_cast<ucontext_t*>(context), 0); }

void OnFlush(int, siginfo_t*, void* context) {
    if (!g_nameChanged) {
        g_nameChanged = true;
        if (g_nameToLink) {
            ::syscall(SYS_symlinkat, "nowhere.ini", AT_FDCWD, g_name);
        } else {
            const long fd = ::syscall(SYS_openat, AT_FDCWD, g_name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            ::syscall(SYS_write, fd, kOtherFile, sizeof kOtherFile - 1);
            ::syscall(SYS_close, fd);
        }
    }
    // The flush itself is skipped, and succeeds.
    Succeed(context);
}

// Another writer's save at every round of a writer: each time the writer has locked the file, a
// new file takes its name, made beside it at g_side and renamed; g_rounds counts them. The lock
// itself is skipped, and succeeds.
const char* g_side = nullptr;
int g_rounds = 0;
void OnLock(int, siginfo_t*, void* context) {
    g_nameChanged = true;
    ++g_rounds;
    const long fd = ::syscall(SYS_openat, AT_FDCWD, g_side, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ::syscall(SYS_write, fd, kOtherFile, sizeof kOtherFile - 1);
    ::syscall(SYS_close, fd);
    ::syscall(SYS_renameat2, AT_FDCWD, g_side, AT_FDCWD, g_name, 0);
    Succeed(context);
}

// The moments a new file is another user's, in a writer's process that has a system call trapped:
// when the administrator gives it to the old file's owner and group (OnGiveAway notes whether it is
// then a set-user-id file of the writer's or a set-group-id file of the writer's group, and gives
// it), and when one that does not take the file's name is taken back, after another user who may
// write the folder moved it and gave its name to another file (OnFlushGivesNameAway, at its flush:
// the new file is moved to g_moved, and g_spare, a second name of another file, takes its name).
bool g_trapped = false;
bool g_setIdOfTheWriters = false;
uid_t g_otherUser = 0;
const char* g_moved = nullptr;
const char* g_spare = nullptr;

void OnGiveAway(int, siginfo_t*, void* context) {
    auto* state = static_cast<ucontext_t*>(context);
    g_trapped = true;
    const int fd = static_cast<int>(Argument(state, 0));
    struct stat st {};
    if (::fstat(fd, &st) == 0 && (((st.st_mode & S_ISUID) != 0 && st.st_uid == ::geteuid()) ||
                                  ((st.st_mode & S_ISGID) != 0 && st.st_gid == ::getegid())))
        g_setIdOfTheWriters = true;
    const long given = ::syscall(SYS_fchownat, fd, "", Argument(state, 1), Argument(state, 2), AT_EMPTY_PATH);
    SetResult(state, given == 0 ? 0 : -errno);
}

void OnFlushGivesNameAway(int, siginfo_t*, void* context) {
    auto* state = static_cast<ucontext_t*>(context);
    if (!g_trapped) {
        g_trapped = true;
        char self[64], temp[4096] = {};
        std::snprintf(self, sizeof self, "/proc/self/fd/%ld", Argument(state, 0));
        if (::readlink(self, temp, sizeof temp - 1) > 0) {
            ::syscall(SYS_setfsuid, g_otherUser);
            ::rename(temp, g_moved);
            ::rename(g_spare, temp);
            ::syscall(SYS_setfsuid, 0);
        }
    }
    Succeed(context);  // the flush is skipped
}

// The random bytes a writer draws (getrandom) made known, in a writer's process that has them
// trapped: each draw is the count of those before it. The first thus names the first temporary of
// Tallinor.ini kFirstTemporary (eight times the first of its letters), each later one another.
constexpr char kFirstTemporary[] = ".Tallinor.ini.AAAAAAAA";
int g_draws = 0;

void OnDraw(int, siginfo_t*, void* context) {
    auto* state = static_cast<ucontext_t*>(context);
    auto* bytes = reinterpret_cast<char*>(Argument(state, 0));
    const auto size = static_cast<std::size_t>(Argument(state, 1));
    std::memset(bytes, 0, size);
    std::memcpy(bytes, &g_draws, std::min(size, sizeof g_draws));
    ++g_draws;
    SetResult(state, static_cast<long>(size));
}

// An access control list as the kernel keeps it in system.posix_acl_access (or, a folder's list
// for the files made in it, system.posix_acl_default): entries of a tag, the permissions and the
// user or group named, in the kernel's order (by tag, then by id).
std::string AccessList(std::initializer_list<std::tuple<int, int, int>> entries) {
    std::string value(sizeof(posix_acl_xattr_header), '\0');
    const posix_acl_xattr_header header{htole32(POSIX_ACL_XATTR_VERSION)};
    std::memcpy(value.data(), &header, sizeof header);
    for (const auto& [tag, permissions, id] : entries) {
        const posix_acl_xattr_entry entry{htole16(static_cast<std::uint16_t>(tag)),
                                          htole16(static_cast<std::uint16_t>(permissions)),
                                          htole32(static_cast<std::uint32_t>(id))};
        value.append(reinterpret_cast<const char*>(&entry), sizeof entry);
    }
    return value;
}

// The inode flags (chattr) of a file, or -1.
int Flags(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    int flags = -1;  // the call reads an int, whatever its name says
    if (fd < 0 || ::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) flags = -1;
    if (fd >= 0) ::close(fd);
    return flags;
}
// Adds inode flags to a file or a folder; false when they cannot be set.
bool AddFlags(const std::filesystem::path& path, int flags) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    int now = 0;
    bool added = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &now) == 0;
    now |= flags;
    added = added && ::ioctl(fd, FS_IOC_SETFLAGS, &now) == 0;
    if (fd >= 0) ::close(fd);
    return added;
}

// Runs a program and waits for it; its exit status, or -1.
int RunProgram(const std::vector<std::string>& command) {
    const pid_t child = ::fork();
    if (child == 0) {
        std::vector<char*> argv;
        for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

class Profile : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("tallinor-profile-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        file_ = (dir_ / "Tallinor.ini").string();
    }
    void TearDown() override {
        Unmount(dir_ / "case");
        Unmount(dir_ / "disk");
        std::error_code ignored;
        std::filesystem::permissions(dir_ / "case", std::filesystem::perms(0755), ignored);
        std::filesystem::remove_all(dir_);
    }

    void Write(const std::string& content) {
        std::ofstream(file_, std::ios::binary) << content;
    }
    std::string Content() {
        std::ifstream in(file_, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string Get(const char* section, const char* key, const char* def, DWORD size = 64) {
        std::string buffer(size + 1, '\x7F');
        const DWORD n = GetPrivateProfileStringA(section, key, def, buffer.data(), size, file_.c_str());
        EXPECT_EQ(buffer[size], '\x7F');  // nothing written past the buffer
        return buffer.substr(0, n);
    }

    // The children below run as a user who is not the administrator, who may write in any
    // folder and over a read-only bit: the folder and all in it become that user's. That user
    // is also a member of kShared, a group another user, kOther, shares files with.
    static constexpr uid_t kNobody = 65534;
    static constexpr uid_t kOther = 65533;
    static constexpr gid_t kShared = 65533;
    static bool Administrator() { return ::geteuid() == 0; }
    void GiveToUser(const std::filesystem::path& folder) {
        if (!Administrator()) return;
        std::filesystem::permissions(dir_, std::filesystem::perms(0755));
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
            ASSERT_EQ(::lchown(entry.path().c_str(), kNobody, kNobody), 0);
        ASSERT_EQ(::chown(folder.c_str(), kNobody, kNobody), 0);
    }
    // Starts `body` in a child process of that user; its result is the child's exit status
    // (255: the child could not become that user). A child still running after `seconds` is
    // ended, so that a write that waits for good fails the test in seconds.
    static pid_t Start(const std::function<int()>& body, unsigned seconds = 20, bool asUser = true) {
        const pid_t child = ::fork();
        if (child != 0) return child;
        ::alarm(seconds);
        if (asUser && Administrator() && (::setgroups(1, &kShared) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
            ::_exit(255);
        ::_exit(body());
    }
    // The child's exit status, or -1 when it did not exit.
    static int Finish(pid_t child) {
        int status = 0;
        if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
        return WEXITSTATUS(status);
    }
    // Whether `user`, in the group `group` alone, may open `path` for `access` (O_RDONLY or
    // O_WRONLY), tried in a process of that user: 0 it may, 1 it may not (EACCES), 2 another
    // error, 255 the process could not become that user.
    static int OpenAs(uid_t user, gid_t group, const std::string& path, int access) {
        return Finish(Start([&] {
            if (::setgroups(1, &group) != 0 || ::setgid(group) != 0 || ::setuid(user) != 0) return 255;
            const int fd = ::open(path.c_str(), access | O_NONBLOCK | O_CLOEXEC);
            return fd >= 0 ? 0 : errno == EACCES ? 1 : 2;
        }, 20, false));
    }
    // Runs `write` in a child process as Start does, and stops its saves after each step they
    // take on a file (platform::SetProfileStepHookForTesting) while `check` runs in this process
    // with the step's name and the file's; the child's exit status, as Finish gives it.
    static int StepByStep(const std::function<int()>& write, unsigned seconds, bool asUser,
                          const std::function<void(const std::string& step, const std::string& file)>& check) {
        int steps[2], goOn[2];
        if (::pipe2(steps, O_CLOEXEC) != 0) return -1;
        if (::pipe2(goOn, O_CLOEXEC) != 0) {
            ::close(steps[0]);
            ::close(steps[1]);
            return -1;
        }
        const pid_t writer = Start([&] {
            ::close(steps[0]);
            ::close(goOn[1]);
            platform::SetProfileStepHookForTesting([&](const char* step, const std::string& file) {
                const std::string line = std::string(step) + '\t' + file + '\n';
                char byte = 0;
                if (::write(steps[1], line.data(), line.size()) != static_cast<ssize_t>(line.size()) ||
                    ::read(goOn[0], &byte, 1) != 1)
                    ::_exit(253);
            });
            return write();
        }, seconds, asUser);
        ::close(steps[1]);
        ::close(goOn[0]);
        std::string lines;
        char chunk[4096];
        ssize_t n;
        while ((n = ::read(steps[0], chunk, sizeof chunk)) > 0 || (n < 0 && errno == EINTR)) {
            lines.append(chunk, static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
            for (std::size_t end; (end = lines.find('\n')) != std::string::npos; lines.erase(0, end + 1)) {
                const std::size_t tab = lines.find('\t');
                check(lines.substr(0, tab), lines.substr(tab + 1, end - tab - 1));
                if (::write(goOn[1], "", 1) != 1) break;
            }
        }
        ::close(steps[0]);
        ::close(goOn[1]);
        return Finish(writer);
    }
    static std::string Text(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // A folder of its own for a case, dir_/case, holding Tallinor.ini with `content` (none
    // when null), given to the children's user and then set to `mode`; the file's path. With a
    // file system type, the folder is one of that type, mounted with `options` (an empty path
    // when this process may not mount it).
    std::string CaseFolder(const char* content, unsigned mode, const char* type = nullptr,
                           const char* options = nullptr) {
        namespace fs = std::filesystem;
        const fs::path folder = dir_ / "case";
        Unmount(folder);
        std::error_code ignored;
        fs::permissions(folder, fs::perms(0755), ignored);
        fs::remove_all(folder);
        fs::create_directory(folder);
        if (type != nullptr && !Mount(folder, type, options)) return {};
        if (content != nullptr) std::ofstream(folder / "Tallinor.ini", std::ios::binary) << content;
        GiveToUser(folder);
        fs::permissions(folder, fs::perms(mode));
        return (folder / "Tallinor.ini").string();
    }
    // Whether this process may mount file systems: not another user, nor an administrator a
    // container keeps from it (without CAP_SYS_ADMIN, which security.* attributes need too). Its
    // mounts go to a mount namespace of its own, made at the first call, so that they are seen by
    // this process and its children only, and go with it.
    static bool MayMount() { return MountNamespace() != EPERM; }
    static int MountNamespace() {
        static const int made = [] {
            if (::unshare(CLONE_NEWNS) != 0) return errno;
            return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 ? 0 : errno;
        }();
        return made;
    }
    // Mounts a file system of `type` on `folder`, in this process's own mount namespace; false
    // when that cannot be done, with a failure unless the process may not mount (MayMount). "ext4"
    // is a small new one (MountExt4).
    static bool Mount(const std::filesystem::path& folder, const char* type, const char* options) {
        if (!MayMount()) return false;
        const int made = MountNamespace();
        if (made == 0 && std::string_view(type) == "ext4") return MountExt4(folder);
        if (made != 0 || ::mount("tallinor-test", folder.c_str(), type, 0, options) != 0) {
            ADD_FAILURE() << "a " << type << " file system cannot be mounted here: "
                          << std::strerror(made != 0 ? made : errno);
            return false;
        }
        return true;
    }
    // Mounts a new ext4 file system of 8 MiB on `folder`: made by mkfs.ext4 in an image file on a
    // memory file system beside the folder (its "disk"), so that what is written to it waits for no
    // disk, and mounted through a loop device, which goes when it is unmounted.
    static bool MountExt4(const std::filesystem::path& folder) {
        const std::filesystem::path disk = folder.parent_path() / "disk", image = disk / "ext4.img";
        Unmount(disk);
        std::filesystem::create_directories(disk);
        if (!Mount(disk, "tmpfs", "size=16m")) return false;
        std::ofstream(image, std::ios::binary).close();
        std::filesystem::resize_file(image, 8 << 20);
        const char* failed = nullptr;
        if (RunProgram({"/usr/sbin/mkfs.ext4", "-q", "-F", image.string()}) != 0 &&
            RunProgram({"mkfs.ext4", "-q", "-F", image.string()}) != 0)
            failed = "mkfs.ext4 cannot make it";
        const int control = ::open("/dev/loop-control", O_RDWR | O_CLOEXEC);
        const int backing = ::open(image.c_str(), O_RDWR | O_CLOEXEC);
        if (failed == nullptr && (control < 0 || backing < 0)) failed = "no loop device can be had";
        int loop = -1;
        std::string device;
        // Another process may take the free device first.
        for (int attempt = 0; failed == nullptr && loop < 0 && attempt < 100; ++attempt) {
            const int number = ::ioctl(control, LOOP_CTL_GET_FREE);
            if (number < 0) break;
            device = "/dev/loop" + std::to_string(number);
            loop = ::open(device.c_str(), O_RDWR | O_CLOEXEC);
            loop_config config{};
            config.fd = static_cast<std::uint32_t>(backing);
            config.info.lo_flags = LO_FLAGS_AUTOCLEAR;
            if (loop >= 0 && ::ioctl(loop, LOOP_CONFIGURE, &config) != 0) {
                ::close(loop);
                loop = -1;
            }
        }
        if (failed == nullptr && loop < 0) failed = "no loop device can be had";
        if (failed == nullptr && ::mount(device.c_str(), folder.c_str(), "ext4", 0, nullptr) != 0)
            failed = std::strerror(errno);
        for (const int fd : {loop, backing, control})
            if (fd >= 0) ::close(fd);
        if (failed != nullptr) ADD_FAILURE() << "an ext4 file system cannot be mounted here: " << failed;
        return failed == nullptr;
    }
    static void Unmount(const std::filesystem::path& folder) {
        while (::umount2(folder.c_str(), MNT_DETACH) == 0) {
        }
    }
    // Fills the file system of `folder` until no byte more fits.
    static void FillDisk(const std::filesystem::path& folder) {
        std::ofstream filler(folder / "filler", std::ios::binary);
        const std::string block(4096, 'f');
        while (filler.write(block.data(), block.size()) && filler.flush()) {
        }
    }
    // Starts a process that holds a read lease on `file`, as a file server sharing its folder
    // does, and gives it up when another process opens the file to write it: it then ends with
    // status 0. Returns once the lease is held.
    static pid_t HoldLease(const std::filesystem::path& file) {
        int ready[2];
        if (::pipe2(ready, O_CLOEXEC) != 0) return -1;
        const pid_t holder = Start([&] {
            sigset_t io;
            sigemptyset(&io);
            sigaddset(&io, SIGIO);
            siginfo_t info;
            const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
            if (::sigprocmask(SIG_BLOCK, &io, nullptr) != 0 || fd < 0 || ::fcntl(fd, F_SETLEASE, F_RDLCK) != 0 ||
                ::write(ready[1], "", 1) != 1)
                return 1;
            if (::sigwaitinfo(&io, &info) != SIGIO) return 2;
            return ::fcntl(fd, F_SETLEASE, F_UNLCK) == 0 ? 0 : 3;
        }, 20, false);
        ::close(ready[1]);
        char byte = 0;
        const bool held = ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
        EXPECT_TRUE(held) << "no lease could be held on the file";
        return holder;
    }
    // The files whose names start with a dot: temporaries left behind.
    static std::vector<std::string> Hidden(const std::filesystem::path& folder) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().filename().string().front() == '.') names.push_back(entry.path().filename());
        return names;
    }

    std::filesystem::path dir_;
    std::string file_;
};

// Section and key names compare without case in every locale, as Windows compares them: in
// Turkish and Azerbaijani the C library's 'I' and 'i' are not one letter's two cases.
TEST_F(Profile, ReadsWithWindowsRulesForSpacingCaseAndDefaults) {
    Write("; settings\r\n"
          "  [ Application ]  \r\n"
          "DebugPort = 1   \r\n"
          "  Quoted=  \"two words\"  \r\n"
          "Empty=\r\n"
          "NoEquals\r\n"
          "[Other]\r\n"
          "DebugPort=0\r\n"
          "[application]\r\n"
          "DebugPort=9\r\n");
    struct Case {
        const char* section;
        const char* key;
        const char* def;
        std::string expected;
    };
    for (const char* locale : test::kNameLocales) {
        test::ThreadLocale use(locale);
        for (const auto& c : std::vector<Case>{
                 {"Application", "DebugPort", "x", "1"},
                 {"APPLICATION", "debugport", "x", "1"},  // first matching section wins
                 {"Other", "DebugPort", "x", "0"},
                 {"Application", "Quoted", "x", "two words"},
                 {"Application", "Empty", "dflt", ""},
                 {"Application", "Missing", "dflt  ", "dflt"},
                 {"Application", "Missing", nullptr, ""},
                 {"Missing", "DebugPort", "0", "0"},
             }) {
            SCOPED_TRACE(std::string(locale) + ": " + c.section + "/" + c.key);
            EXPECT_EQ(Get(c.section, c.key, c.def), c.expected);
        }
    }
    EXPECT_EQ(Get("Application", "Quoted", "", 4), "two");  // cut to size - 1
    EXPECT_EQ(Get("Application", nullptr, ""), std::string("DebugPort\0Quoted\0Empty\0NoEquals\0", 32));
    EXPECT_EQ(Get(nullptr, nullptr, ""), std::string("Application\0Other\0application\0", 30));
    char cut[10];
    EXPECT_EQ(GetPrivateProfileStringA(nullptr, nullptr, "", cut, sizeof cut, file_.c_str()), 8u);
    EXPECT_EQ(std::string(cut, 10), std::string("Applicat\0\0", 10));  // cut lists end in two zeros
}

TEST_F(Profile, MissingFileGivesTheDefault) {
    EXPECT_EQ(Get("Application", "DebugPort", "0"), "0");
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(std::filesystem::exists(file_));
}

TEST_F(Profile, WritesChangeOnlyTheLineConcerned) {
    struct Case {
        const char* name;
        const char* before;  // nullptr: no file
        const char* section;
        const char* key;
        const char* value;
        std::string after;
    };
    const std::vector<Case> cases = {
        {"creates the file", nullptr, "Application", "DebugPort", "1", "[Application]\r\nDebugPort=1\r\n"},
        {"replaces a value", "; keep\n[application]\n  debugport = 0 \nOther=x\n", "Application", "DebugPort", "1",
         "; keep\n[application]\nDebugPort=1\nOther=x\n"},
        {"replaces a value named in capitals", "[Application]\nDebugPort=0\n", "APPLICATION", "DEBUGPORT", "1",
         "[Application]\nDEBUGPORT=1\n"},
        {"adds a key at the section's end", "[Application]\r\nA=1\r\n\r\n[Next]\r\nB=2\r\n", "Application",
         "DebugPort", "0", "[Application]\r\nA=1\r\nDebugPort=0\r\n\r\n[Next]\r\nB=2\r\n"},
        {"adds a section", "[Other]\r\nA=1", "Application", "DebugPort", "1",
         "[Other]\r\nA=1\r\n[Application]\r\nDebugPort=1\r\n"},
        {"deletes a key", "[Application]\nDebugPort=1\nA=2\n", "Application", "debugPORT", nullptr,
         "[Application]\nA=2\n"},
        {"deletes a section", "[A]\nx=1\n[Application]\nDebugPort=1\n[B]\ny=2\n", "application", nullptr, nullptr,
         "[A]\nx=1\n[B]\ny=2\n"},
        {"deleting what is missing changes nothing", "[A]\nx=1\n", "Application", "DebugPort", nullptr, "[A]\nx=1\n"},
    };
    for (const char* locale : test::kNameLocales) {
        test::ThreadLocale use(locale);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(locale) + ": " + c.name);
            std::filesystem::remove(file_);
            if (c.before) Write(c.before);
            EXPECT_TRUE(WritePrivateProfileStringA(c.section, c.key, c.value, file_.c_str()));
            EXPECT_EQ(Content(), c.after);
        }
    }
}

// What a write keeps of the file the user has: its permissions, its link, its attributes, its
// bytes where it cannot be read or written, what its owner changes on it while the write runs, and
// every other file in the folder. Each row starts from a folder holding "[Application]\nDebugPort=0\n"
// in Tallinor.ini, reads DebugPort and writes it in a process of a user who is not the administrator
// (who may read and write anything), and is told what was read and whether the write was done.
TEST_F(Profile, AWriteKeepsWhatTheUserSetOnTheFile) {
    namespace fs = std::filesystem;
    const std::string before = "[Application]\nDebugPort=0\n", after = "[Application]\nDebugPort=1\n";
    const std::string bom = "\xEF\xBB\xBF";
    const auto chmod = [](const fs::path& path, unsigned mode) { fs::permissions(path, fs::perms(mode)); };
    enum class Way { Either, Renamed, InPlace };
    struct Case {
        const char* name;
        std::function<void(const fs::path& folder)> prepare;  // after Tallinor.ini is written
        char read;             // DebugPort as read ('x': the default)
        DWORD error;           // the write's error, 0 when written
        const char* changed;   // the file that then holds `expected`, with `mode`
        std::string expected;
        unsigned mode;
        // Run by the administrator once the folder is the user's: what others own there. Rows
        // with one are left out when the test runs as another user.
        std::function<void(const fs::path& folder)> others = nullptr;
        uid_t owner = kNobody;  // the changed file's owner and group then
        gid_t group = kNobody;
        // The writer is the administrator without CAP_FOWNER (a service whose capabilities are
        // cut down): it may give a file to anyone, but not replace another user's file in a
        // folder with the sticky bit.
        bool administrator = false;
        // Extended attributes the administrator sets on Tallinor.ini once the folder is the
        // user's (rows with some are left out when the test runs as another user): the changed
        // file has them then, byte for byte.
        std::vector<std::pair<const char*, std::string>> attributes = {};
        uid_t thenWrites = 0;  // a user who then writes DebugPort back to 0, from its own process
        bool fullAdministrator = false;  // the writer is the administrator, with all its capabilities
        const char* absent = nullptr;    // an extended attribute the changed file has not
        // The folder is a file system of its own of that type ("ext4", "ramfs"). Rows with one are
        // left out when the test runs as another user, as are all below.
        const char* disk = nullptr;
        Way way = Way::Either;  // a new file takes the changed file's place, or it is rewritten where it is
        // Inode flags (chattr) the administrator sets on Tallinor.ini, then on the folder (which new
        // files made in it get): the changed file has Tallinor.ini's then, and none other of kFlags.
        int flags = 0, folderFlags = 0;
        unsigned long refused = 0;  // an ioctl request the writer's calls are refused (EPERM)
        std::vector<std::pair<uid_t, bool>> mayWrite = {};  // users, and whether each may then write the file
        // Users, each in a group of its own, who at no step of the save may open the new file for
        // reading or for writing unless they may so open the changed file itself.
        std::vector<std::pair<uid_t, gid_t>> outsiders = {};
        // Permissions the writer, the file's owner, gives the file once the save has written it
        // where it is.
        unsigned chmodInPlace = 0;
        mode_t umask = 022;  // the writer's
        // What the writer, the file's owner, does to the file (given its path) while the save flushes
        // the new file that is to take its name, once: the file then has it as the owner left it.
        std::function<void(const std::string& file)> whileFlushed = nullptr;
        // The writer's random draws are known (OnDraw): its first temporary would be kFirstTemporary,
        // where `prepare` puts a link to victim.txt; the save draws another name, and the link stays.
        bool knownDraws = false;
    };
    constexpr int kFlags = FS_NODUMP_FL | FS_NOATIME_FL;
    // The file and the folder become `owner`'s, of `group`, with those modes.
    const auto ownedBy = [](uid_t owner, gid_t group, unsigned fileMode, unsigned folderMode) {
        return [=](const fs::path& f) {
            for (const auto& [path, mode] : {std::pair{f / "Tallinor.ini", fileMode}, std::pair{f, folderMode}}) {
                ASSERT_EQ(::chown(path.c_str(), owner, group), 0);
                fs::permissions(path, fs::perms(mode));
            }
        };
    };
    const auto othersIn = [&](gid_t group, unsigned fileMode, unsigned folderMode) {
        return ownedBy(kOther, group, fileMode, folderMode);
    };
    const auto nothing = [](const fs::path&) {};
    pid_t holder = -1;  // a process holding a lease on the file
    constexpr int kAnyone = ACL_UNDEFINED_ID, kRead = ACL_READ, kReadWrite = ACL_READ | ACL_WRITE;
    constexpr int kAll = ACL_READ | ACL_WRITE | ACL_EXECUTE, kReadRun = ACL_READ | ACL_EXECUTE;
    constexpr int kThird = 65532;  // a user who is neither the writer nor kOther
    constexpr uid_t kGroupMate = 65531;  // a user in the writer's own group (kNobody), not in kShared
    constexpr gid_t kFolderGroup = 65530;  // the group of a set-group-id folder, which none of the others is in
    constexpr uid_t kFolderMate = 65530;  // a user in that group
    // An access control list letting kOther read and write the file, the group only read it.
    const std::string acl = AccessList({{ACL_USER_OBJ, kReadWrite, kAnyone}, {ACL_USER, kReadWrite, kOther},
                                        {ACL_GROUP_OBJ, kRead, kAnyone}, {ACL_MASK, kReadWrite, kAnyone},
                                        {ACL_OTHER, kRead, kAnyone}});
    // A file's list letting kOther write it and kThird only read it, in a folder whose list for new
    // files has it the other way round.
    const std::string ownList =
        AccessList({{ACL_USER_OBJ, kReadWrite, kAnyone}, {ACL_USER, kRead, kThird}, {ACL_USER, kReadWrite, kOther},
                    {ACL_GROUP_OBJ, kRead, kAnyone}, {ACL_MASK, kReadWrite, kAnyone}, {ACL_OTHER, kRead, kAnyone}});
    const std::string folderList =
        AccessList({{ACL_USER_OBJ, kAll, kAnyone}, {ACL_USER, kReadWrite, kThird}, {ACL_USER, kRead, kOther},
                    {ACL_GROUP_OBJ, kReadRun, kAnyone}, {ACL_MASK, kAll, kAnyone}, {ACL_OTHER, kReadRun, kAnyone}});
    // A file's list letting its group and kOther read and write it, and no one else.
    const std::string groupList =
        AccessList({{ACL_USER_OBJ, kReadWrite, kAnyone}, {ACL_USER, kReadWrite, kOther},
                    {ACL_GROUP_OBJ, kReadWrite, kAnyone}, {ACL_MASK, kReadWrite, kAnyone}, {ACL_OTHER, 0, kAnyone}});
    // A file's list letting kThird and kOther read and write it, the group only read it; then, as its
    // owner changes it, without kThird.
    const std::string withThird =
        AccessList({{ACL_USER_OBJ, kReadWrite, kAnyone}, {ACL_USER, kReadWrite, kThird}, {ACL_USER, kReadWrite, kOther},
                    {ACL_GROUP_OBJ, kRead, kAnyone}, {ACL_MASK, kReadWrite, kAnyone}, {ACL_OTHER, 0, kAnyone}});
    const std::string withoutThird =
        AccessList({{ACL_USER_OBJ, kReadWrite, kAnyone}, {ACL_USER, kReadWrite, kOther},
                    {ACL_GROUP_OBJ, kRead, kAnyone}, {ACL_MASK, kReadWrite, kAnyone}, {ACL_OTHER, 0, kAnyone}});
    const std::vector<Case> cases = {
        {"a private file stays private", [&](const fs::path& f) { chmod(f / "Tallinor.ini", 0600); }, '0', 0,
         "Tallinor.ini", after, 0600},
        {.name = "a file made anew is open to all less the umask, as any file made",
         .prepare = [](const fs::path& f) { fs::remove(f / "Tallinor.ini"); }, .read = 'x', .error = 0,
         .changed = "Tallinor.ini", .expected = "[Application]\r\nDebugPort=1\r\n", .mode = 0640, .umask = 027},
        {"a link is followed to its file and stays a link",
         [&](const fs::path& f) {
             fs::create_directory(f / "real");
             fs::rename(f / "Tallinor.ini", f / "real" / "settings.ini");
             fs::create_symlink("real/settings.ini", f / "Tallinor.ini");
         },
         '0', 0, "real/settings.ini", after, 0644},
        {"a link to nothing is left alone",
         [&](const fs::path& f) {
             fs::remove(f / "Tallinor.ini");
             fs::create_symlink("nowhere.ini", f / "Tallinor.ini");
         },
         'x', ERROR_PATH_NOT_FOUND, nullptr, "", 0},
        {.name = "a link at the name drawn for the temporary is not written through",
         .prepare = [&](const fs::path& f) {
             std::ofstream(f / "victim.txt") << "mine";
             fs::create_symlink("victim.txt", f / kFirstTemporary);
         },
         .read = '0', .error = 0, .changed = "Tallinor.ini", .expected = after, .mode = 0644, .way = Way::Renamed,
         .knownDraws = true},
        {"a read-only file is not written", [&](const fs::path& f) { chmod(f / "Tallinor.ini", 0444); }, '0',
         ERROR_ACCESS_DENIED, nullptr, "", 0},
        {"a file that cannot be read is not written over", [&](const fs::path& f) { chmod(f / "Tallinor.ini", 0200); },
         'x', ERROR_ACCESS_DENIED, nullptr, "", 0},
        {"a writable file in a read-only folder is written where it is", [&](const fs::path& f) { chmod(f, 0555); },
         '0', 0, "Tallinor.ini", after, 0644},
        {"a pipe is neither read nor written, nor waited for",
         [&](const fs::path& f) {
             fs::remove(f / "Tallinor.ini");
             ASSERT_EQ(::mkfifo((f / "Tallinor.ini").c_str(), 0644), 0);
         },
         'x', ERROR_GEN_FAILURE, nullptr, "", 0},
        {"a file another process holds a lease on is written once the lease is given up",
         [&](const fs::path& f) { holder = HoldLease(f / "Tallinor.ini"); }, '0', 0, "Tallinor.ini", after, 0644},
        {"a byte-order mark is kept and its section found",
         [&](const fs::path& f) { std::ofstream(f / "Tallinor.ini", std::ios::binary) << bom << before; }, '0', 0,
         "Tallinor.ini", bom + after, 0644},
        // The group's bits are the list's mask: without the list the group could write.
        {"an access control list letting another user write is kept, and so that user can write",
         [](const fs::path&) {}, '0', 0, "Tallinor.ini", after, 0664, nullptr, kNobody, kNobody, false,
         {{"system.posix_acl_access", acl}}, kOther},
        {.name = "a file's own access control list is kept in a folder that gives new files another",
         .prepare = [&](const fs::path& f) {
             ASSERT_EQ(::setxattr(f.c_str(), "system.posix_acl_default", folderList.data(), folderList.size(), 0), 0);
         },
         .read = '0', .error = 0, .changed = "Tallinor.ini", .expected = after, .mode = 0664,
         .attributes = {{"system.posix_acl_access", ownList}}, .way = Way::Renamed,
         .mayWrite = {{kOther, true}, {kThird, false}}, .outsiders = {{kThird, kThird}}},
        {"a file without an access control list has none in a folder that gives new files one",
         [&](const fs::path& f) {
             ASSERT_EQ(::setxattr(f.c_str(), "system.posix_acl_default", acl.data(), acl.size(), 0), 0);
         },
         '0', 0, "Tallinor.ini", after, 0644, nullptr, kNobody, kNobody, false, {}, 0, false,
         "system.posix_acl_access"},
        // The new file is the writer's, of the writer's group or a set-group-id folder's, and has
        // the list the folder gives new files, until it is made the old one's: no one whom the old
        // file keeps out may open it meanwhile (a descriptor opened then reads and writes the file
        // once it has the name).
        {.name = "the new file is open to none of the writer's own group", .prepare = nothing, .read = '0',
         .error = 0, .changed = "Tallinor.ini", .expected = after, .mode = 0660,
         .others = ownedBy(kNobody, kShared, 0660, 0755), .group = kShared, .way = Way::Renamed,
         .outsiders = {{kGroupMate, kNobody}}},
        // A list's group entry counts for whichever group the new file has: given before the file's
        // group, it would open the new file to the writer's own.
        {.name = "a file's own access control list opens the new file to none of the writer's own group",
         .prepare = nothing, .read = '0', .error = 0, .changed = "Tallinor.ini", .expected = after, .mode = 0660,
         .others = ownedBy(kNobody, kShared, 0660, 0755), .group = kShared,
         .attributes = {{"system.posix_acl_access", groupList}}, .way = Way::Renamed,
         .outsiders = {{kGroupMate, kNobody}}},
        {.name = "the new file is open to none of the group of a set-group-id folder", .prepare = nothing,
         .read = '0', .error = 0, .changed = "Tallinor.ini", .expected = after, .mode = 0640,
         .others = [&](const fs::path& f) {
             ASSERT_EQ(::chown(f.c_str(), kNobody, kFolderGroup), 0);
             chmod(f, 02755);
             chmod(f / "Tallinor.ini", 0640);
         },
         .way = Way::Renamed, .outsiders = {{kFolderMate, kFolderGroup}}},
        {.name = "a file without an access control list is open to none whom the folder's list for new files names",
         .prepare = [&](const fs::path& f) {
             chmod(f / "Tallinor.ini", 0660);
             ASSERT_EQ(::setxattr(f.c_str(), "system.posix_acl_default", folderList.data(), folderList.size(), 0), 0);
         },
         .read = '0', .error = 0, .changed = "Tallinor.ini", .expected = after, .mode = 0660,
         .absent = "system.posix_acl_access", .way = Way::Renamed, .outsiders = {{kThird, kThird}}},
        {"an extended attribute of the user's is kept", [](const fs::path&) {}, '0', 0, "Tallinor.ini", after, 0644,
         nullptr, kNobody, kNobody, false, {{"user.tallinor", "kept"}}},
        // Without access control lists, extended attributes or inode flags there are none to keep.
        {.name = "a file on a file system without extended attributes still has a new file take its place",
         .prepare = nothing,
         .read = '0', .error = 0, .changed = "Tallinor.ini", .expected = after, .mode = 0644, .disk = "ramfs",
         .way = Way::Renamed},
        {.name = "chattr attributes are kept", .prepare = nothing, .read = '0', .error = 0, .changed = "Tallinor.ini",
         .expected = after, .mode = 0644, .disk = "ext4", .way = Way::Renamed, .flags = kFlags},
        {.name = "chattr attributes are kept when the administrator saves", .prepare = nothing, .read = '0',
         .error = 0, .changed = "Tallinor.ini", .expected = after, .mode = 0644, .fullAdministrator = true,
         .disk = "ext4", .way = Way::Renamed, .flags = kFlags},
        {.name = "a file without chattr attributes has none in a folder that gives new files some",
         .prepare = nothing, .read = '0', .error = 0, .changed = "Tallinor.ini", .expected = after, .mode = 0644,
         .disk = "ext4", .way = Way::Renamed, .folderFlags = kFlags},
        {.name = "chattr attributes the writer may not set are kept: the file is written where it is",
         .prepare = nothing, .read = '0', .error = 0, .changed = "Tallinor.ini", .expected = after, .mode = 0644,
         .disk = "ext4", .way = Way::InPlace, .flags = kFlags, .refused = FS_IOC_SETFLAGS},
        {"an extended attribute the writer may not set is kept: the file is written where it is",
         [](const fs::path&) {}, '0', 0, "Tallinor.ini", after, 0644, nullptr, kNobody, kNobody, false,
         {{"security.tallinor", "kept"}}},
        {"another user's set-group-id file saved by the administrator keeps its bit", [](const fs::path&) {}, '0', 0,
         "Tallinor.ini", after, 02775, othersIn(kOther, 02775, 0755), kOther, kOther, false, {}, 0, true},
        // A write by anyone but the administrator takes the set-id bits; the owner may give them
        // back, the set-group-id bit where the owner is in the group.
        {.name = "the owner's set-user-id file keeps its bit", .prepare = nothing, .read = '0', .error = 0,
         .changed = "Tallinor.ini", .expected = after, .mode = 04755, .others = ownedBy(kNobody, kNobody, 04755, 0755),
         .way = Way::Renamed},
        {.name = "the owner's set-group-id file, of a group the owner is in, keeps its bit", .prepare = nothing,
         .read = '0', .error = 0, .changed = "Tallinor.ini", .expected = after, .mode = 02775,
         .others = ownedBy(kNobody, kShared, 02775, 0755), .group = kShared, .way = Way::Renamed},
        {.name = "the owner's set-user-id file in a folder the owner may not write to keeps its bit",
         .prepare = nothing, .read = '0', .error = 0, .changed = "Tallinor.ini", .expected = after, .mode = 04755,
         .others = ownedBy(kNobody, kNobody, 04755, 0555), .way = Way::InPlace},
        {.name = "the owner's set-group-id file in a folder the owner may not write to keeps its bit",
         .prepare = nothing, .read = '0', .error = 0, .changed = "Tallinor.ini", .expected = after, .mode = 02775,
         .others = ownedBy(kNobody, kShared, 02775, 0555), .group = kShared, .way = Way::InPlace},
        // Permissions the owner changes while a save rewrites the file where it is are the owner's:
        // the save gives back only the set-id bits its write took, and only to the permissions it
        // found.
        {.name = "permissions the owner changes during a save in place are kept",
         .prepare = [&](const fs::path& f) { chmod(f, 0555); }, .read = '0', .error = 0, .changed = "Tallinor.ini",
         .expected = after, .mode = 0600, .way = Way::InPlace, .chmodInPlace = 0600},
        {.name = "permissions the owner changes during a save in place of the owner's set-user-id file are kept",
         .prepare = nothing, .read = '0', .error = 0, .changed = "Tallinor.ini", .expected = after, .mode = 0700,
         .others = ownedBy(kNobody, kNobody, 04755, 0555), .way = Way::InPlace, .chmodInPlace = 0700},
        // What the owner changes on the file while a save flushes the new file that is to take its
        // name, the new file would undo: the save starts again from the file as the owner left it.
        {.name = "permissions the owner changes during a save by rename are kept", .prepare = nothing,
         .read = '0', .error = 0, .changed = "Tallinor.ini", .expected = after, .mode = 0600, .way = Way::Renamed,
         .whileFlushed = [](const std::string& f) { ::chmod(f.c_str(), 0600); }},
        // kOther, whose group is kShared, may then write it.
        {.name = "a group the owner gives the file during a save by rename is kept",
         .prepare = [&](const fs::path& f) { chmod(f / "Tallinor.ini", 0664); }, .read = '0', .error = 0,
         .changed = "Tallinor.ini", .expected = after, .mode = 0664, .group = kShared, .way = Way::Renamed,
         .mayWrite = {{kOther, true}},
         .whileFlushed = [](const std::string& f) { ::chown(f.c_str(), static_cast<uid_t>(-1), kShared); }},
        // Its permissions stay as they were: only the file's change time tells of it.
        {.name = "a user the owner takes off the access control list during a save by rename may not write the file",
         .prepare = nothing, .read = '0', .error = 0, .changed = "Tallinor.ini", .expected = after, .mode = 0660,
         .others = [&](const fs::path& f) {
             const fs::path file = f / "Tallinor.ini";
             ASSERT_EQ(::setxattr(file.c_str(), "system.posix_acl_access", withThird.data(), withThird.size(), 0), 0);
         },
         .way = Way::Renamed, .mayWrite = {{kOther, true}, {kThird, false}},
         .whileFlushed = [&](const std::string& f) {
             ::setxattr(f.c_str(), "system.posix_acl_access", withoutThird.data(), withoutThird.size(), 0);
         }},
        // A file with two names is rewritten where it is.
        {.name = "a name the owner gives the file during a save by rename holds the new text too",
         .prepare = nothing, .read = '0', .error = 0, .changed = "Tallinor.ini", .expected = after, .mode = 0644,
         .way = Way::InPlace,
         .whileFlushed = [](const std::string& f) {
             ::link(f.c_str(), (fs::path(f).parent_path() / "second.ini").c_str());
         }},
        {.name = "another user's set-user-id file, written through its group, is written and loses the bit",
         .prepare = nothing, .read = '0', .error = 0, .changed = "Tallinor.ini", .expected = after, .mode = 0775,
         .others = othersIn(kShared, 04775, 0775), .owner = kOther, .group = kShared, .way = Way::InPlace},
        // A new file in the old one's place would be the writer's, or lose the other name.
        {"a file another user shares with the writer's group keeps its owner and group",
         [](const fs::path&) {}, '0', 0, "Tallinor.ini", after, 0660, othersIn(kShared, 0660, 0770), kOther, kShared},
        {"a file with a second name is written under both",
         [](const fs::path& f) { fs::create_hard_link(f / "Tallinor.ini", f / "second.ini"); }, '0', 0,
         "second.ini", after, 0644},
        {"another user's file in a folder anyone may write to, as /tmp, is written",
         [](const fs::path&) {}, '0', 0, "Tallinor.ini", after, 0666, othersIn(kOther, 0666, 01777), kOther, kOther},
        {"another user's file in a folder anyone may write to, by a writer who may not replace it there",
         [](const fs::path&) {}, '0', 0, "Tallinor.ini", after, 0666, othersIn(kOther, 0666, 01777), kOther, kOther,
         true},
    };
    const fs::path folder = dir_ / "case";
    std::error_code ignored;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if ((c.others || !c.attributes.empty() || c.disk || c.flags || c.folderFlags || !c.mayWrite.empty() ||
             !c.outsiders.empty()) &&
            !Administrator())
            continue;
        Unmount(folder);
        fs::permissions(folder, fs::perms(0755), ignored);
        fs::remove_all(folder);
        fs::create_directory(folder);
        if (c.disk != nullptr && !Mount(folder, c.disk, nullptr)) continue;
        std::ofstream(folder / "Tallinor.ini", std::ios::binary) << before;
        chmod(folder / "Tallinor.ini", 0644);
        c.prepare(folder);
        GiveToUser(folder);
        if (c.others) c.others(folder);
        const std::string file = (folder / "Tallinor.ini").string();
        // An administrator who may not mount may not set security.* attributes either.
        auto attributes = c.attributes;
        std::erase_if(attributes, [](const auto& attribute) {
            return !MayMount() && std::string_view(attribute.first).starts_with("security.");
        });
        for (const auto& [name, value] : attributes)
            ASSERT_EQ(::setxattr(file.c_str(), name, value.data(), value.size(), 0), 0) << name;
        if (c.flags != 0) {
            ASSERT_TRUE(AddFlags(file, c.flags)) << std::strerror(errno);
        }
        if (c.folderFlags != 0) {
            ASSERT_TRUE(AddFlags(folder, c.folderFlags)) << std::strerror(errno);
        }
        struct stat old {};
        if (c.changed != nullptr) (void)::stat((folder / c.changed).c_str(), &old);
        const auto write = [&] {
            ::umask(c.umask);
            if (c.administrator && !DropCapability(CAP_FOWNER)) return 127;
            if (c.chmodInPlace != 0)
                platform::SetProfileStepHookForTesting([&](const char*, const std::string& written) {
                    if (written == file) ::chmod(file.c_str(), c.chmodInPlace);
                });
            // The owner's change comes a tick of a coarse clock after the file's last one, as during a
            // flush that takes its time, so that it gives the file another change time.
            bool played = false;
            if (c.whileFlushed)
                platform::SetProfileStepHookForTesting([&](const char* step, const std::string&) {
                    if (played || std::string_view(step) != "flushed") return;
                    played = true;
                    ::usleep(20000);
                    c.whileFlushed(file);
                });
            if (c.refused != 0 && !FilterSystemCall(SYS_ioctl, SECCOMP_RET_ERRNO | EPERM, c.refused)) return 127;
            if (c.knownDraws) {
                struct sigaction trap {};
                trap.sa_sigaction = OnDraw;
                trap.sa_flags = SA_SIGINFO;
                if (::sigaction(SIGSYS, &trap, nullptr) != 0 || !FilterSystemCall(SYS_getrandom, SECCOMP_RET_TRAP))
                    return 127;
            }
            char value[8] = {};
            GetPrivateProfileStringA("Application", "DebugPort", "x", value, sizeof value, file.c_str());
            g_draws = 0;
            const BOOL ok = WritePrivateProfileStringA("Application", "DebugPort", "1", file.c_str());
            if (ok && ((c.whileFlushed && !played) || (c.knownDraws && g_draws < 2))) return 126;
            return (value[0] == 'x' ? 128 : 0) + (ok ? 0 : static_cast<int>(GetLastError()) % 128);
        };
        const bool asUser = !c.administrator && !c.fullAdministrator;
        int status = -1;
        if (c.outsiders.empty()) {
            status = Finish(Start(write, 20, asUser));
        } else {
            const std::string changed = (folder / c.changed).string();
            std::vector<std::string> steps, opened;
            status = StepByStep(write, 120, asUser, [&](const std::string& step, const std::string& temp) {
                steps.push_back(step);
                for (const auto& [user, group] : c.outsiders)
                    for (const int access : {O_RDONLY, O_WRONLY}) {
                        const int onNew = OpenAs(user, group, temp, access);
                        const int onOld = OpenAs(user, group, changed, access);
                        EXPECT_TRUE(onNew != 255 && onOld != 255) << "the process could not become user " << user;
                        if (onNew == 0 && onOld != 0)
                            opened.push_back("after its " + step + ": user " + std::to_string(user) +
                                             (access == O_RDONLY ? " reads it" : " writes it"));
                    }
            });
            EXPECT_EQ(opened, std::vector<std::string>{}) << "the new file was open to others than the old one";
            EXPECT_EQ(steps, (std::vector<std::string>{"text", "group", "attributes", "permissions", "owner",
                                                       "set-id bits", "flushed"}))
                << "the new file was not checked at each step";
        }
        if (holder >= 0) {
            EXPECT_EQ(Finish(holder), 0) << "the lease was not asked back, or not given up";
            holder = -1;
        }
        ASSERT_GE(status, 0);
        EXPECT_EQ(status / 128, c.read == 'x' ? 1 : 0) << "DebugPort was read as the default, or not";
        EXPECT_EQ(static_cast<DWORD>(status % 128), c.error)
            << "127: the writer could not be set up; 126: the owner's change was not made during a save by rename, or "
               "the temporary's first name not met";
        fs::permissions(folder, fs::perms(0755), ignored);
        const auto text = Text;
        if (c.error == 0) {
            EXPECT_FALSE(fs::is_symlink(folder / c.changed));
            EXPECT_EQ(fs::status(folder / c.changed).permissions(), fs::perms(c.mode))
                << "mode " << std::oct << static_cast<unsigned>(fs::status(folder / c.changed).permissions());
            EXPECT_EQ(text(folder / c.changed), c.expected);
            struct stat st {};
            ASSERT_EQ(::stat((folder / c.changed).c_str(), &st), 0);
            if (Administrator()) {
                EXPECT_EQ(st.st_uid, c.owner);
                EXPECT_EQ(st.st_gid, c.group);
            }
            if (c.way != Way::Either) {
                EXPECT_EQ(st.st_ino == old.st_ino, c.way == Way::InPlace)
                    << (c.way == Way::InPlace ? "a new file took its place" : "the file was rewritten where it is");
            }
            if (c.flags != 0 || c.folderFlags != 0) {
                EXPECT_EQ(Flags(folder / c.changed) & kFlags, c.flags) << "chattr attributes";
            }
            for (const auto& [user, may] : c.mayWrite)
                EXPECT_EQ(OpenAs(user, user, (folder / c.changed).string(), O_WRONLY), may ? 0 : 1)
                    << "whether user " << user << " may write the file";
            for (const auto& [name, value] : attributes) {
                std::string kept(value.size() + 1, '\0');
                const ssize_t size = ::getxattr((folder / c.changed).c_str(), name, kept.data(), kept.size());
                EXPECT_EQ(kept.substr(0, std::max<ssize_t>(size, 0)), value) << name;
            }
            if (c.absent != nullptr) {
                EXPECT_LT(::getxattr((folder / c.changed).c_str(), c.absent, nullptr, 0), 0) << c.absent;
            }
            // A second name of the file holds its text too.
            if (fs::exists(folder / "second.ini")) {
                EXPECT_EQ(text(folder / "second.ini"), text(folder / "Tallinor.ini")) << "the file's two names";
            }
            if (c.thenWrites != 0) {
                const auto writeBack = [&] {
                    if (::setgroups(0, nullptr) != 0 || ::setgid(c.thenWrites) != 0 || ::setuid(c.thenWrites) != 0)
                        return 255;
                    const BOOL ok = WritePrivateProfileStringA("Application", "DebugPort", "0", file.c_str());
                    return ok ? 0 : static_cast<int>(GetLastError() % 250);
                };
                EXPECT_EQ(Finish(Start(writeBack, 20, false)), 0);
                EXPECT_EQ(text(folder / c.changed), before);
            }
        } else if (fs::is_regular_file(folder / "Tallinor.ini")) {
            chmod(folder / "Tallinor.ini", 0644);
            EXPECT_EQ(text(folder / "Tallinor.ini"), before);
        }
        if (fs::exists(folder / "victim.txt")) {
            EXPECT_EQ(text(folder / "victim.txt"), "mine");
        }
        if (c.knownDraws) {
            EXPECT_TRUE(fs::is_symlink(folder / kFirstTemporary)) << "the link at the temporary's name was moved";
            fs::remove(folder / kFirstTemporary, ignored);
        }
        EXPECT_EQ(Hidden(folder), std::vector<std::string>{}) << "a temporary left behind";
    }
    fs::permissions(folder, fs::perms(0755), ignored);
}

// A write that fails part-way (the file size limit, a full disk) leaves the file as it was,
// whichever way it is written: a temporary that takes the file's name, the file rewritten where
// it is in a folder the user may not write to, or a file made anew; and a save that would grow
// a file in place onto a full disk fails before it writes a byte, as does one whose lock fails. A
// file system that cannot take space ahead, or keeps no locks, is written all the same, and a flush
// to the disk that fails fails the save too (a network file system often tells of a full disk only
// then). The file keeps its permissions, the set-id bits its owner's write takes among them.
TEST_F(Profile, AWriteThatFailsLeavesTheFileWhole) {
    namespace fs = std::filesystem;
    const std::string before = "[Application]\nDebugPort=0\n[Keep]\nlast=precious-value\n";  // 53 bytes
    // Past the limit of 60 bytes already; a shorter text is still longer than the limit.
    const std::string past = "[Application]\nDebugPort=0\nPad=" + std::string(40, 'p') + "\n[Keep]\nlast=precious-value\n";
    // Most of a 4096-byte block; a few hundred bytes more need a second.
    const std::string block = "[Application]\nDebugPort=0\nPad=" + std::string(3900, 'p') + "\n[Keep]\nlast=precious-value\n";
    const std::string grow(24, 'v'), longer(80, 'v'), overBlock(4300, 'v'), overBlocks(5000, 'v');
    constexpr rlim_t kNoLimit = RLIM_INFINITY;
    struct Case {
        const char* name;
        const char* disk;           // "full": a small disk of its own (tmpfs), filled up, "full ext4"
                                    // an ext4 one; or a file system type ("ramfs" takes no space
                                    // ahead); null: the test's own
        const std::string* before;  // Tallinor.ini at first; null: none
        unsigned folderMode;        // 0555: no file can be made beside it
        rlim_t limit;               // the file size limit
        const char* key;
        std::string value;
        DWORD error;                // 0: written
        std::string expected;       // the file then; empty: no file
        bool untouched = false;     // the file is not written at all: its modification time stays
        long refused = -1;          // a system call the file system fails, with `refusal`
        int refusal = 0;
        unsigned mode = 0644;       // Tallinor.ini's, the writer's own file
    };
    const auto with = [](const std::string& text, const char* key, const std::string& value) {
        std::string changed = text;
        std::string line = "\n";
        line.append(key).append("=");
        const std::size_t at = changed.find(line) + line.size();
        return changed.replace(at, changed.find('\n', at) - at, value);
    };
    const std::vector<Case> cases = {
        {"a temporary cut short", nullptr, &before, 0755, 60, "Grow", grow, ERROR_FILE_TOO_LARGE, before, true},
        {"in place, growing past the limit", nullptr, &before, 0555, 60, "Grow", grow, ERROR_FILE_TOO_LARGE, before},
        {"in place, growing past the limit, a set-user-id file", nullptr, &before, 0555, 60, "Grow", grow,
         ERROR_FILE_TOO_LARGE, before, false, -1, 0, 04755},
        {"in place, within the limit", nullptr, &before, 0555, 60, "DebugPort", "1", 0, with(before, "DebugPort", "1")},
        // Bytes up to the limit are written before the write fails: they are put back.
        {"in place, a file past the limit given a shorter text", nullptr, &past, 0555, 60, "Pad", "short",
         ERROR_FILE_TOO_LARGE, past},
        {"a new file cut short", nullptr, nullptr, 0755, 60, "Grow", longer, ERROR_FILE_TOO_LARGE, ""},
        {"a temporary on a full disk", "full", &block, 0755, kNoLimit, "Pad", overBlock, ERROR_DISK_FULL, block, true},
        {"in place on a full disk", "full", &block, 0555, kNoLimit, "Pad", overBlock, ERROR_DISK_FULL, block, true},
        // ext4 takes the set-id bits even where it finds no space to take ahead.
        {"in place on a full disk, a set-user-id file", "full ext4", &block, 0555, kNoLimit, "Pad", overBlock,
         ERROR_DISK_FULL, block, false, -1, 0, 04755},
        {"a new file on a full disk", "full", nullptr, 0755, kNoLimit, "Grow", grow, ERROR_DISK_FULL, ""},
        {"in place, growing by blocks, where no space can be taken ahead", "ramfs", &before, 0555, kNoLimit, "DebugPort",
         overBlocks, 0, with(before, "DebugPort", overBlocks)},
        {"in place, growing, where the file system has no way to take space ahead", nullptr, &before, 0555, kNoLimit,
         "DebugPort", grow, 0, with(before, "DebugPort", grow), false, SYS_fallocate, ENOSYS},
        {"in place, growing, where the file system takes no space ahead of this kind", nullptr, &before, 0555,
         kNoLimit, "DebugPort", grow, 0, with(before, "DebugPort", grow), false, SYS_fallocate, EINVAL},
        // A file system that keeps no locks (NFS version 3 without its lock service) is written
        // unlocked; a lock that fails otherwise fails the save.
        {"a file system without locks", nullptr, &before, 0755, kNoLimit, "DebugPort", "1", 0,
         with(before, "DebugPort", "1"), false, SYS_fcntl, ENOLCK},
        {"a lock that fails", nullptr, &before, 0755, kNoLimit, "DebugPort", "1", ERROR_GEN_FAILURE, before, true,
         SYS_fcntl, EIO},
        {"a temporary whose flush fails", nullptr, &before, 0755, kNoLimit, "DebugPort", "1", ERROR_DISK_FULL, before,
         true, SYS_fsync, ENOSPC},
        {"in place, a flush that fails", nullptr, &before, 0555, kNoLimit, "DebugPort", "1", ERROR_DISK_FULL, before,
         false, SYS_fsync, ENOSPC},
        {"a new file whose flush fails", nullptr, nullptr, 0755, kNoLimit, "DebugPort", "1", ERROR_DISK_FULL, "", false,
         SYS_fsync, ENOSPC},
    };
    const fs::path folder = dir_ / "case";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.disk != nullptr && !Administrator()) continue;
        const bool full = c.disk != nullptr && std::string_view(c.disk).starts_with("full");
        const char* type = !full ? c.disk : std::string_view(c.disk) == "full" ? "tmpfs" : "ext4";
        const std::string file = CaseFolder(c.before ? c.before->c_str() : nullptr, c.folderMode, type,
                                            "size=64k,mode=0755");
        if (file.empty()) continue;
        // A time of long ago: a file written meanwhile has another.
        const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
        if (c.before) {
            ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
            ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), old, AT_SYMLINK_NOFOLLOW), 0);
        }
        if (full) FillDisk(folder);
        const int status = Finish(Start([&] {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{c.limit, c.limit};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 254;
            if (c.refused >= 0 &&
                !FilterSystemCall(c.refused, SECCOMP_RET_ERRNO | static_cast<std::uint32_t>(c.refusal)))
                return 254;
            const BOOL ok = WritePrivateProfileStringA("Application", c.key, c.value.c_str(), file.c_str());
            return ok ? 0 : static_cast<int>(GetLastError() % 250);
        }));
        EXPECT_EQ(status, static_cast<int>(c.error));
        fs::permissions(folder, fs::perms(0755));
        if (c.expected.empty()) {
            EXPECT_FALSE(fs::exists(file));
        } else {
            EXPECT_EQ(Text(file), c.expected);
        }
        struct stat st {};
        if (c.untouched && ::stat(file.c_str(), &st) == 0) {
            EXPECT_EQ(st.st_mtim.tv_sec, old[1].tv_sec) << "the file was written";
        }
        if (c.before && ::stat(file.c_str(), &st) == 0) {
            EXPECT_EQ(st.st_mode & 07777, c.mode) << std::oct << (st.st_mode & 07777);
        }
        EXPECT_EQ(Hidden(folder), std::vector<std::string>{}) << "a temporary left behind";
    }
}

// Every permission bit and every chattr attribute that can be set on the file, one at a time, on
// both ways a save goes (a new file takes the name; the file, having a second name, is rewritten
// where it is), by each writer. The file's owner and the administrator keep them all, but for the
// set-group-id bit of a group the owner is not in, which the owner may not set; another user who
// writes the file through its group may set no set-id bit, and the kernel takes them from a file
// such a user writes.
TEST_F(Profile, EveryBitAndAttributeIsKeptWhereTheWriterMaySetIt) {
    namespace fs = std::filesystem;
    if (!Administrator()) GTEST_SKIP() << "only the administrator gives the files to the users and sets attributes";
    const std::string before = "[Application]\nDebugPort=0\n", after = "[Application]\nDebugPort=1\n";
    const std::string file = CaseFolder(nullptr, 0755, "ext4");
    if (file.empty()) GTEST_SKIP() << "no ext4 file system can be mounted here";
    const fs::path folder = fs::path(file).parent_path();
    constexpr gid_t kNotTheOwners = 65532;  // a group the writer is not in
    enum class Writer { Owner, Administrator, GroupMember };
    // One save; false when the attribute cannot be set on the file here at all.
    const auto save = [&](unsigned mode, int flag, Writer writer, gid_t group, bool inPlace, unsigned kept) {
        SCOPED_TRACE(testing::Message() << "mode " << std::oct << mode << std::dec << ", attribute " << flag
                                        << ", writer " << static_cast<int>(writer) << ", group " << group
                                        << (inPlace ? ", in place" : ", by rename"));
        fs::remove(file);
        fs::remove(folder / "second");
        std::ofstream(file, std::ios::binary) << before;
        const uid_t owner = writer == Writer::GroupMember ? kOther : kNobody;
        EXPECT_EQ(::chown(file.c_str(), owner, group), 0);
        EXPECT_EQ(::chmod(file.c_str(), mode), 0);  // after the owner: giving one takes the set-id bits
        if (inPlace) fs::create_hard_link(file, folder / "second");
        if (flag != 0 && (!AddFlags(file, flag) || (Flags(file) & flag) != flag)) return false;
        struct stat old {};
        EXPECT_EQ(::stat(file.c_str(), &old), 0);
        const int status = Finish(Start([&] {
            return WritePrivateProfileStringA("Application", "DebugPort", "1", file.c_str())
                       ? 0
                       : static_cast<int>(GetLastError() % 250);
        }, 20, writer != Writer::Administrator));
        EXPECT_EQ(status, 0);
        EXPECT_EQ(Text(file), after);
        struct stat st {};
        EXPECT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, kept) << std::oct << (st.st_mode & 07777);
        EXPECT_EQ(st.st_uid, owner);
        EXPECT_EQ(st.st_gid, group);
        // Only a writer who may make the file the old one's puts a new one in its place.
        EXPECT_EQ(st.st_ino == old.st_ino, inPlace || writer == Writer::GroupMember || group == kNotTheOwners);
        if (flag != 0) {
            EXPECT_EQ(Flags(file) & flag, flag) << "chattr attributes " << Flags(file);
        }
        EXPECT_EQ(Hidden(folder), std::vector<std::string>{}) << "a temporary left behind";
        return true;
    };
    for (const bool inPlace : {false, true}) {
        for (const unsigned mode : {0644u, 0600u, 0640u, 0666u, 01644u, 04755u, 02755u, 06755u, 02775u, 04711u}) {
            save(mode, 0, Writer::Owner, kShared, inPlace, mode);
            save(mode, 0, Writer::Administrator, kShared, inPlace, mode);
        }
        for (const unsigned mode : {0644u, 02755u, 06755u})
            save(mode, 0, Writer::Owner, kNotTheOwners, inPlace, mode & ~02000u);
        for (const unsigned mode : {0664u, 0660u, 02775u, 04775u, 06775u})
            save(mode, 0, Writer::GroupMember, kShared, inPlace, mode & ~06000u);
    }
    // The attributes a user sets; those this file system takes are tried, and there must be some.
    const struct {
        char letter;
        int flag;
    } attributes[] = {{'s', FS_SECRM_FL}, {'u', FS_UNRM_FL},        {'c', FS_COMPR_FL},  {'S', FS_SYNC_FL},
                      {'d', FS_NODUMP_FL}, {'A', FS_NOATIME_FL},     {'m', FS_NOCOMP_FL}, {'j', FS_JOURNAL_DATA_FL},
                      {'t', FS_NOTAIL_FL}, {'C', FS_NOCOW_FL},       {'x', FS_DAX_FL}};
    std::string tried;
    for (const auto& attribute : attributes) {
        bool taken = true;
        for (const bool inPlace : {false, true})
            for (const Writer writer : {Writer::Owner, Writer::Administrator})
                taken = taken && save(0644, attribute.flag, writer, kShared, inPlace, 0644);
        if (taken) tried += attribute.letter;
    }
    for (const char needed : {'S', 'd', 'A'})
        EXPECT_NE(tried.find(needed), std::string::npos) << "ext4 took only the attributes " << tried;
}

// A save killed at its first write (a crash, a power cut) leaves the old text, and nothing that
// the next save would keep: in place, the space taken ahead of the write does not change the
// file's size. On the usual way a hidden temporary is left beside the file, and never read.
TEST_F(Profile, ASaveKilledAtItsFirstWriteLeavesNothingThatLasts) {
    namespace fs = std::filesystem;
    const std::string before = "[Application]\nDebugPort=0\n[Keep]\nlast=precious-value\n";
    const std::string grow(300, 'v');
    const fs::path folder = dir_ / "case";
    struct Case {
        const char* name;
        unsigned folderMode;  // 0555: rewritten where it is
        std::size_t hidden;   // temporaries left by the kill
    };
    for (const Case& c : {Case{"in place", 0555, 0}, Case{"a temporary", 0755, 1}}) {
        SCOPED_TRACE(c.name);
        const std::string file = CaseFolder(before.c_str(), c.folderMode);
        const int killed = Finish(Start([&] {
            if (!FilterSystemCall(SYS_pwrite64, SECCOMP_RET_KILL_PROCESS)) return 254;
            WritePrivateProfileStringA("Application", "Grow", grow.c_str(), file.c_str());
            return 0;
        }));
        EXPECT_EQ(killed, -1) << "the save was not killed at its first write";
        EXPECT_EQ(Text(file), before);
        EXPECT_EQ(Finish(Start([&] {
                      return WritePrivateProfileStringA("Application", "DebugPort", "1", file.c_str()) ? 0 : 1;
                  })),
                  0);
        EXPECT_EQ(Text(file), "[Application]\nDebugPort=1\n[Keep]\nlast=precious-value\n");
        fs::permissions(folder, fs::perms(0755));
        EXPECT_EQ(Hidden(folder).size(), c.hidden);
    }
}

// The name changes while a writer makes the file, between finding no file there and giving the
// new one the name: another writer makes it (its lines are kept, not written over), or it becomes
// a link to nothing (the write ends, as for such a link from the start). A name taken by a new
// file each time the writer has locked the old one, for good, has the writer give up after its
// rounds (here fewer than a writer makes, so that no disk's speed counts), and say so.
TEST_F(Profile, TheNameTakenWhileTheFileIsMadeIsNotWrittenOver) {
    namespace fs = std::filesystem;
    const fs::path folder = dir_ / "case";
    constexpr int kRounds = 50;
    struct Case {
        const char* name;
        bool link;
        DWORD error;           // 0: written
        std::string expected;  // the file then; empty: none
        bool everyRound = false;  // the file is there, and replaced each time it is locked
    };
    for (const Case& c : {Case{"another writer makes the file", false, 0,
                               std::string(kOtherFile) + "[Application]\r\nDebugPort=1\r\n"},
                          Case{"it becomes a link to nothing", true, ERROR_PATH_NOT_FOUND, ""},
                          Case{"another writer replaces the file at every round", false, ERROR_SHARING_VIOLATION,
                               kOtherFile, true}}) {
        SCOPED_TRACE(c.name);
        const std::string file = CaseFolder(c.everyRound ? kOtherFile : nullptr, 0755);
        const std::string side = file + "-other";
        const int status = Finish(Start([&] {
            g_name = file.c_str();
            g_side = side.c_str();
            g_nameToLink = c.link;
            if (c.everyRound) platform::SetProfileWriteRoundsForTesting(kRounds);
            struct sigaction trap {};
            trap.sa_sigaction = c.everyRound ? OnLock : OnFlush;
            trap.sa_flags = SA_SIGINFO;
            if (::sigaction(SIGSYS, &trap, nullptr) != 0 ||
                !FilterSystemCall(c.everyRound ? SYS_fcntl : SYS_fsync, SECCOMP_RET_TRAP))
                return 254;
            const BOOL ok = WritePrivateProfileStringA("Application", "DebugPort", "1", file.c_str());
            if (!g_nameChanged) return 253;
            if (c.everyRound && g_rounds != kRounds) return 252;
            return ok ? 0 : static_cast<int>(GetLastError() % 250);
        }));
        EXPECT_EQ(status, static_cast<int>(c.error))
            << "253: the name did not change; 252: the writer did not make its rounds; -1: the write did not end";
        if (c.expected.empty()) {
            EXPECT_TRUE(fs::is_symlink(file));
            EXPECT_FALSE(fs::exists(file));
        } else {
            EXPECT_EQ(Text(file), c.expected);
        }
        EXPECT_EQ(Hidden(folder), std::vector<std::string>{}) << "a temporary left behind";
    }
}

// The administrator saves another user's file: the new file is never a set-user-id file of the
// administrator's nor a set-group-id file of the administrator's group, not even empty, and one
// given to that user and then not used is taken back through its descriptor, not by its name,
// which the user may by then have given to another file.
TEST_F(Profile, AFileGivenToAnotherUserIsNeverTheWritersSetIdFileNorTakenBackByName) {
    namespace fs = std::filesystem;
    if (!Administrator()) GTEST_SKIP() << "only the administrator gives files to other users";
    const fs::path folder = dir_ / "case";
    struct Case {
        const char* name;
        long call;  // trapped
        void (*trap)(int, siginfo_t*, void*);
        unsigned fileMode, folderMode;  // Tallinor.ini and its folder, both the other user's
        bool withoutFowner;  // the writer may not replace the file in a folder with the sticky bit
    };
    const std::vector<Case> cases = {
        {"a set-user-id file is given its owner before its set-id bit", SYS_fchown, OnGiveAway, 04755, 0755, false},
        {"a set-group-id file is given its group before its set-id bit", SYS_fchown, OnGiveAway, 02775, 0755, false},
        {"a new file not used is taken back, not the file given its name", SYS_fsync, OnFlushGivesNameAway, 0666, 01777,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = CaseFolder("[Application]\nDebugPort=0\n", 0755);
        const std::string moved = folder / "moved", spare = folder / "spare";
        std::ofstream(folder / "victim.txt") << "mine";
        ASSERT_EQ(::chown((folder / "victim.txt").c_str(), kNobody, kNobody), 0);
        fs::create_hard_link(folder / "victim.txt", spare);
        ASSERT_EQ(::chown(file.c_str(), kOther, kOther), 0);
        fs::permissions(file, fs::perms(c.fileMode));
        ASSERT_EQ(::chown(folder.c_str(), kOther, kOther), 0);
        fs::permissions(folder, fs::perms(c.folderMode));
        const int status = Finish(Start([&] {
            g_otherUser = kOther;
            g_moved = moved.c_str();
            g_spare = spare.c_str();
            struct sigaction trap {};
            trap.sa_sigaction = c.trap;
            trap.sa_flags = SA_SIGINFO;
            if ((c.withoutFowner && !DropCapability(CAP_FOWNER)) || ::sigaction(SIGSYS, &trap, nullptr) != 0 ||
                !FilterSystemCall(c.call, SECCOMP_RET_TRAP))
                return 254;
            const BOOL ok = WritePrivateProfileStringA("Application", "DebugPort", "1", file.c_str());
            if (!g_trapped) return 253;
            if (g_setIdOfTheWriters) return 252;
            return ok ? 0 : static_cast<int>(GetLastError() % 250);
        }, 20, false));
        EXPECT_EQ(status, 0) << "252: the new file was a set-id file of the writer's; 253: the call was not trapped";
        EXPECT_EQ(Text(file), "[Application]\nDebugPort=1\n");
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.fileMode);
        EXPECT_EQ(st.st_uid, kOther);
        EXPECT_EQ(st.st_gid, kOther);
        ASSERT_EQ(::stat((folder / "victim.txt").c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, kNobody) << "another file was taken for the new one";
        if (c.trap == OnFlushGivesNameAway) {
            ASSERT_EQ(::stat(moved.c_str(), &st), 0) << "the new file was not moved";
            EXPECT_EQ(st.st_uid, ::geteuid()) << "the new file was not taken back";
        }
    }
}

// Three processes write the file at once, each its own key many times and one key they all
// write, while a fourth reads it: a writer's change is never lost to another's, the key all
// write holds the last value written, and the reader sees each file whole (no value goes back,
// the sections are the file's own). So on each way a file is written. The folder is a memory file
// system where the test may mount one, so that the writers' flushes wait for no disk; elsewhere
// (another user's run, a container's administrator kept from mounting) it is a plain folder and
// the writers write fewer times, each save waiting for two flushes of a disk that may be slow. The
// reader reads until the writers have ended, whatever time they take.
TEST_F(Profile, WritersAtOnceLoseNothing) {
    namespace fs = std::filesystem;
    constexpr int kWriters = 3;
    // The value writer `w` gives the key all write at its `i`th write: it shrinks and grows, so
    // that a file rewritten where it is is cut to its new length.
    const auto lastValue = [](int w, int i) {
        return std::to_string(w) + "-" + std::to_string(i) + std::string(i % 3 * 20, '+');
    };
    const std::string before = "[Keep]\nlast=precious-value\n[Application]\nDebugPort=0\n";
    struct Case {
        const char* name;
        bool file;            // Tallinor.ini is there at first, holding `before`
        unsigned folderMode;  // 0555: the file is rewritten where it is
    };
    const std::vector<Case> cases = {
        {"a temporary takes the file's name", true, 0755},
        {"rewritten in place", true, 0555},
        {"the first writer makes the file", false, 0755},
    };
    const fs::path folder = dir_ / "case";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string file = CaseFolder(c.file ? before.c_str() : nullptr, c.folderMode, "tmpfs", "mode=0755");
        const bool inMemory = !file.empty();
        if (!inMemory) file = CaseFolder(c.file ? before.c_str() : nullptr, c.folderMode);
        const int writes = inMemory ? 300 : 20;
        const auto get = [&](const char* section, const char* key) {
            char value[64] = {};
            GetPrivateProfileStringA(section, key, "", value, sizeof value, file.c_str());
            return std::string(value);
        };
        // The sections, as GetPrivateProfileStringA lists them.
        const auto sections = [&] {
            char list[256] = {};
            const DWORD n = GetPrivateProfileStringA(nullptr, nullptr, "", list, sizeof list, file.c_str());
            return std::string(list, n);
        };
        // The keys of [Application], in order.
        const auto keys = [&] {
            char list[512] = {};
            const DWORD n = GetPrivateProfileStringA("Application", nullptr, "", list, sizeof list, file.c_str());
            std::vector<std::string> names;
            for (std::size_t at = 0; at < n; at += names.back().size() + 1) names.emplace_back(list + at);
            return names;
        };
        // Each key once, and none but the writers' and DebugPort: no stray line.
        const auto KeysAllowed = [](std::vector<std::string> names) {
            std::sort(names.begin(), names.end());
            for (std::size_t i = 0; i < names.size(); ++i)
                if ((i > 0 && names[i] == names[i - 1]) ||
                    !(names[i] == "DebugPort" || names[i] == "Last" || names[i].starts_with("Writer")))
                    return false;
            return true;
        };
        // Its end for writing is the writers' alone: the reader finds it closed once they have all ended.
        int writing[2];
        ASSERT_EQ(::pipe2(writing, O_CLOEXEC), 0);
        std::vector<pid_t> children;
        for (int w = 1; w <= kWriters; ++w)
            children.push_back(Start([&, w] {
                const std::string key = "Writer" + std::to_string(w);
                for (int i = 1; i <= writes; ++i) {
                    if (!WritePrivateProfileStringA("Application", key.c_str(), std::to_string(i).c_str(),
                                                    file.c_str()) ||
                        !WritePrivateProfileStringA("Application", "Last", lastValue(w, i).c_str(), file.c_str()))
                        return 1;
                }
                return 0;
            }, 240));
        ::close(writing[1]);
        // The reader: while the writers write, and once more when they have all ended, no value goes
        // back and the sections are the file's; that last time it reads each writer's last value.
        children.push_back(Start([&] {
            const std::string own = c.file ? std::string("Keep\0Application\0", 17) : std::string("Application\0", 12);
            std::vector<int> seen(kWriters + 1, 0);
            for (;;) {
                pollfd ended{writing[0], POLLIN, 0};
                const bool last = ::poll(&ended, 1, 0) == 1;
                const std::string listed = sections();
                if (!listed.empty() && listed != own) return 3;
                if (c.file && get("Keep", "last") != "precious-value") return 4;
                if (!KeysAllowed(keys())) return 6;
                int done = 0;
                for (int w = 1; w <= kWriters; ++w) {
                    const int value = std::atoi(get("Application", ("Writer" + std::to_string(w)).c_str()).c_str());
                    if (value < seen[w]) return 5;
                    seen[w] = value;
                    done += value == writes;
                }
                if (last) return done == kWriters ? 0 : 2;
            }
        }, 240));
        ::close(writing[0]);
        std::vector<int> statuses;
        for (const pid_t child : children) statuses.push_back(Finish(child));
        EXPECT_EQ(statuses, std::vector<int>(kWriters + 1, 0))
            << "a writer failed (1); the reader did not read each writer's last value after they ended (2), saw "
               "sections not the file's (3), lost the kept line (4), saw a value go back (5) or a stray key (6)";
        fs::permissions(folder, fs::perms(0755));
        for (int w = 1; w <= kWriters; ++w)
            EXPECT_EQ(get("Application", ("Writer" + std::to_string(w)).c_str()), std::to_string(writes)) << w;
        const std::string last = get("Application", "Last");
        EXPECT_TRUE(!last.empty() && last == lastValue(last[0] - '0', writes)) << last;
        if (c.file) {
            EXPECT_EQ(get("Keep", "last"), "precious-value");
        }
        EXPECT_EQ(sections(), c.file ? std::string("Keep\0Application\0", 17) : std::string("Application\0", 12));
        // One line a key: no key written twice, no stray line.
        const std::string text = Text(file);
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), (c.file ? 4 : 1) + kWriters + 1) << text;
        EXPECT_EQ(Hidden(folder), std::vector<std::string>{}) << "a temporary left behind";
    }
}

TEST_F(Profile, WriteIntoAMissingDirectoryFails) {
    const std::string bad = (dir_ / "no" / "such.ini").string();
    EXPECT_FALSE(WritePrivateProfileStringA("Application", "DebugPort", "1", bad.c_str()));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

}  // namespace
