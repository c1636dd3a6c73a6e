// The test interface's pipe: whole lines from writers that come and go, numbered
// complaints, an answer to every line once it has been dealt with, and a reader that
// stops when it goes.
#include "sim/ControlPipe.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sim {
namespace {

using Kind = ControlCommand::Kind;
constexpr auto kWait = std::chrono::seconds(10);

// The descriptor this process holds open on `path`, or -1.
int OpenDescriptorOf(const std::string& path) {
    DIR* fds = ::opendir("/proc/self/fd");
    if (fds == nullptr) return -1;
    int found = -1;
    while (const dirent* entry = ::readdir(fds)) {
        const std::string link = std::string("/proc/self/fd/") + entry->d_name;
        char target[4096];
        const ssize_t size = ::readlink(link.c_str(), target, sizeof(target));
        if (size > 0 && std::string(target, static_cast<size_t>(size)) == path) found = std::atoi(entry->d_name);
    }
    ::closedir(fds);
    return found;
}

class PipeTest : public ::testing::Test {
protected:
    void SetUp() override {
        char name[] = "/tmp/control-pipe-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        dir = name;
        path = dir + "/control";
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    }
    void TearDown() override {
        ::unlink(path.c_str());
        ::rmdir(dir.c_str());
    }

    std::unique_ptr<ControlPipe> Reader(std::chrono::milliseconds delay = std::chrono::milliseconds(0)) {
        return std::make_unique<ControlPipe>(
            path,
            [this](const ControlCommand& c) {
                std::lock_guard lock(mutex);
                commands.push_back(c);
                told.push_back("carried out");
                changed.notify_all();
            },
            [this](const std::string& complaint) {
                std::lock_guard lock(mutex);
                complaints.push_back(complaint);
                told.push_back(complaint);
                changed.notify_all();
            },
            [this](const std::string& answer) {
                std::lock_guard lock(mutex);
                answers.push_back(answer);
                answeredAt.push_back(std::chrono::steady_clock::now());
                told.push_back(answer);
                changed.notify_all();
            },
            delay);
    }

    // One writer: opens the pipe, writes, closes it.
    void Write(const std::string& text) const {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
        ::close(fd);
    }

    // Waits until the reader has taken everything written to the pipe (`writer`, a descriptor
    // open on it for writing); false when it has not within the wait.
    static bool Drained(int writer) {
        const auto deadline = std::chrono::steady_clock::now() + kWait;
        for (;;) {
            int unread = 0;
            if (::ioctl(writer, FIONREAD, &unread) != 0) return false;
            if (unread == 0) return true;
            if (std::chrono::steady_clock::now() >= deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    bool Await(size_t commandCount, size_t complaintCount, size_t answerCount = 0) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, kWait, [&] {
            return commands.size() >= commandCount && complaints.size() >= complaintCount &&
                   answers.size() >= answerCount;
        });
    }

    // Runs a reader, has `swap` change what its descriptor (given by number) refers to, and
    // writes a line to the pipe: that wakes a poll that waits already, and a poll that comes
    // later finds the changed descriptor at once. Whatever happens, the line is never read.
    // Returns whether the reader told of its end within the wait. (Should the pipe have lost its
    // reader already, the write fails: no SIGPIPE meanwhile.)
    bool EndsAfter(const std::function<void(int)>& swap) {
        auto reader = Reader();
        EXPECT_TRUE(reader->IsReading());
        const int pipeFd = OpenDescriptorOf(path);
        EXPECT_GE(pipeFd, 0);
        // Opened before the swap, so that it never takes a number the swap frees.
        const int writer = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
        EXPECT_GE(writer, 0);
        if (pipeFd < 0 || writer < 0) return false;
        swap(pipeFd);
        struct sigaction ignore {}, previous {};
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGPIPE, &ignore, &previous);
        [[maybe_unused]] const ssize_t written = ::write(writer, "plug\n", 5);
        ::sigaction(SIGPIPE, &previous, nullptr);
        const bool told = Await(0, 1);
        ::close(writer);
        reader.reset();
        return told;
    }

    std::string dir;
    std::string path;
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<ControlCommand> commands;
    std::vector<std::string> complaints;
    std::vector<std::string> answers;
    std::vector<std::chrono::steady_clock::time_point> answeredAt;  // when each answer came
    // The three in the order the reader told them; a command is "carried out".
    std::vector<std::string> told;
};

TEST_F(PipeTest, WholeLinesFromWritersThatComeAndGo) {
    auto reader = Reader();
    ASSERT_TRUE(reader->IsReading());
    // A line split across two writers, blank lines, and lines that are no command.
    Write("unplug\nbogus\n");
    Write("\nplug\r\nsignal x\ndrop 10");
    Write("11\n");
    Write(std::string(ControlPipe::kLineLimit + 1, 'a') + "\nreconnect\n");
    for (int i = 0; i < 20; ++i) Write("drop " + std::to_string(i) + "\n");
    ASSERT_TRUE(Await(24, 3, 28));

    std::lock_guard lock(mutex);
    std::vector<ControlCommand> expected{{Kind::Unplug, 0}, {Kind::Plug, 0}, {Kind::Drop, 1011}, {Kind::Reconnect, 0}};
    for (int i = 0; i < 20; ++i) expected.push_back({Kind::Drop, i});
    EXPECT_EQ(commands, expected);
    EXPECT_EQ(complaints, (std::vector<std::string>{
                              path + " line 2: unknown command \"bogus\", skipped",
                              path + " line 5: signal takes a signal strength in dBm from -128 to 127, skipped",
                              path + " line 7: longer than 4096 characters, skipped",
                          }));
    // Each line is answered once it has been dealt with: a command after it has been carried
    // out, named as written (without its carriage return); a skipped line after its complaint.
    std::vector<std::string> order{"carried out",
                                   "line 1 taken: unplug",
                                   complaints[0],
                                   "line 2 skipped",
                                   "line 3 skipped",
                                   "carried out",
                                   "line 4 taken: plug",
                                   complaints[1],
                                   "line 5 skipped",
                                   "carried out",
                                   "line 6 taken: drop 1011",
                                   complaints[2],
                                   "line 7 skipped",
                                   "carried out",
                                   "line 8 taken: reconnect"};
    for (int i = 0; i < 20; ++i) {
        order.push_back("carried out");
        order.push_back("line " + std::to_string(9 + i) + " taken: drop " + std::to_string(i));
    }
    EXPECT_EQ(told, order);
}

TEST_F(PipeTest, StopsWithOrWithoutAWriterAndDropsAnUnfinishedLine) {
    Reader().reset();  // at once, nothing written
    {
        auto reader = Reader();
        const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, "plug\nunplug", 11), 11);
        ASSERT_TRUE(Await(1, 0));
        reader.reset();  // the writer still holds the pipe open
        ::close(fd);
    }
    std::lock_guard lock(mutex);
    EXPECT_EQ(commands, (std::vector<ControlCommand>{{Kind::Plug, 0}}));
    EXPECT_TRUE(complaints.empty());
    EXPECT_EQ(answers, std::vector<std::string>{"line 1 taken: plug"});  // the unfinished line gets none
}

// A reader with a delay deals with no line before the delay is over, and waits it out again
// before the next line; stopped meanwhile, it drops that line and does not wait the delay out.
// Only the least time between the answers is checked: a slow machine lengthens it, never
// shortens it. The stop comes in a delay far longer than the test's waits, once the reader
// has taken the line, so that the line cannot be dealt with first however slow the machine.
TEST_F(PipeTest, ALateReaderWaitsBeforeEachLineAndStopsInTheMidstOfItsDelay) {
    using Clock = std::chrono::steady_clock;
    {
        constexpr auto kDelay = std::chrono::seconds(1);
        auto reader = Reader(kDelay);
        const auto written = Clock::now();
        Write("plug\nunplug\n");
        ASSERT_TRUE(Await(2, 0, 2));
        std::lock_guard lock(mutex);
        EXPECT_EQ(commands, (std::vector<ControlCommand>{{Kind::Plug, 0}, {Kind::Unplug, 0}}));
        EXPECT_EQ(answers, (std::vector<std::string>{"line 1 taken: plug", "line 2 taken: unplug"}));
        ASSERT_EQ(answeredAt.size(), 2u);
        EXPECT_GE(answeredAt[0] - written, kDelay);
        EXPECT_GE(answeredAt[1] - answeredAt[0], kDelay);
    }
    {
        std::lock_guard lock(mutex);
        commands.clear();
        answers.clear();
        answeredAt.clear();
    }
    constexpr auto kLongDelay = std::chrono::seconds(120);
    auto reader = Reader(kLongDelay);
    const int writer = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(::write(writer, "plug\n", 5), 5);
    const bool taken = Drained(writer);
    ::close(writer);
    ASSERT_TRUE(taken) << "the reader did not take the line from the pipe";
    const auto stopping = Clock::now();
    reader.reset();  // within the line's delay
    EXPECT_LT(Clock::now() - stopping, kLongDelay / 2) << "the stop waited the delay out";
    std::lock_guard lock(mutex);
    EXPECT_TRUE(commands.empty());
    EXPECT_TRUE(answers.empty());
}

// A descriptor that fails the reader: a read error, a poll error with nothing to read, a
// descriptor that is no longer open. Each ends the reader, said once on one line.
TEST_F(PipeTest, AReadOrPollErrorEndsTheReaderAndIsToldOnce) {
    const struct {
        const char* name;
        std::function<void(int)> swap;
        const char* why;
    } cases[] = {
        {"a folder, which cannot be read",
         [this](int fd) {
             const int folder = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
             ASSERT_GE(folder, 0);
             ASSERT_EQ(::dup2(folder, fd), fd);
             ::close(folder);
         },
         "Is a directory"},
        // poll reports POLLERR alone: a write end whose pipe has lost its reader.
        {"the write end of a pipe without a reader",
         [](int fd) {
             int ends[2];
             ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
             ::close(ends[0]);
             ASSERT_EQ(::dup2(ends[1], fd), fd);
             ::close(ends[1]);
         },
         "the pipe reports an error"},
        // poll reports POLLNVAL. Nothing is opened until the reader has gone, so the
        // number stays free.
        {"a closed descriptor", [](int fd) { ASSERT_EQ(::close(fd), 0); }, "the pipe reports an error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            std::lock_guard lock(mutex);
            commands.clear();
            complaints.clear();
            answers.clear();
            told.clear();
        }
        ASSERT_TRUE(EndsAfter(c.swap));
        std::lock_guard lock(mutex);
        EXPECT_TRUE(commands.empty());
        EXPECT_TRUE(answers.empty());
        EXPECT_EQ(complaints, (std::vector<std::string>{
                                  path + ": " + c.why + "; the pipe is read no more, later commands are ignored"}));
    }
}

TEST_F(PipeTest, APathThatIsNoPipeIsReported) {
    ::unlink(path.c_str());
    EXPECT_FALSE(Reader()->IsReading());
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    ::close(fd);
    EXPECT_FALSE(Reader()->IsReading());
    std::lock_guard lock(mutex);
    ASSERT_EQ(complaints.size(), 2u);
    EXPECT_EQ(complaints[0], path + ": No such file or directory");
    EXPECT_EQ(complaints[1], path + ": not a named pipe");
}

}  // namespace
}  // namespace sim
