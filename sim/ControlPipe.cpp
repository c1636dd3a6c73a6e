/*
 * Runs the reader of the test pipe. The constructor opens the FIFO, checks it, makes a second pipe
 * used only for stopping, and then starts Read on a thread of its own. Read polls both
 * descriptors, gathers bytes into lines, and at each line feed waits out the delay before passing
 * the line to Take (parse, handler, answer) or to Skip. The destructor writes one byte into the
 * stop pipe, which both Read and WaitOutDelay watch, then joins the thread before closing the
 * descriptors.
 */
#include "sim/ControlPipe.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace sim {

ControlPipe::ControlPipe(const std::string& path, Handler handler, Complaint complaint, Answer answer,
                         std::chrono::milliseconds delay)
    : handler_(std::move(handler)),
      complaint_(std::move(complaint)),
      answer_(std::move(answer)),
      path_(path),
      delay_(delay) {
    // O_NONBLOCK keeps a read that finds nothing from blocking the thread; such a read is retried
    // through EAGAIN below.
    pipe_ = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (pipe_ < 0) {
        complaint_(path_ + ": " + std::strerror(errno));
        return;
    }
    struct stat info {};
    if (::fstat(pipe_, &info) != 0 || !S_ISFIFO(info.st_mode)) {
        complaint_(path_ + ": not a named pipe");
        ::close(pipe_);
        pipe_ = -1;
        return;
    }
    if (::pipe2(stop_, O_CLOEXEC) != 0) {
        complaint_(path_ + ": " + std::strerror(errno));
        ::close(pipe_);
        pipe_ = -1;
        return;
    }
    // The thread is started last, once every descriptor is valid. After any earlier failure
    // reader_ stays unjoinable, so IsReading is false and the destructor only closes descriptors.
    reader_ = std::thread([this] { Read(); });
}

ControlPipe::~ControlPipe() {
    if (reader_.joinable()) {
        const char stop = 1;
        // The write is retried only on EINTR. Nothing ever reads the byte, so the stop end stays
        // readable and every later poll sees it.
        while (::write(stop_[1], &stop, 1) < 0 && errno == EINTR) {
        }
        reader_.join();
    }
    for (int fd : {pipe_, stop_[0], stop_[1]})
        if (fd >= 0) ::close(fd);
}

void ControlPipe::Read() {
    std::string line;
    bool overlong = false;  // skipping the rest of a line past the limit
    char buffer[1024];
    for (;;) {
        pollfd fds[2] = {{stop_[0], POLLIN, 0}, {pipe_, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            Stop(std::strerror(errno));
            return;
        }
        // The stop pipe is checked first, so stopping wins even when pipe data is waiting too.
        if (fds[0].revents != 0) return;
        if (fds[1].revents == 0) continue;
        if ((fds[1].revents & POLLIN) == 0 && (fds[1].revents & (POLLERR | POLLNVAL)) != 0) {
            Stop("the pipe reports an error");  // a read would find nothing, again and again
            return;
        }
        const ssize_t got = ::read(pipe_, buffer, sizeof(buffer));
        if (got < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
            Stop(std::strerror(errno));
            return;
        }
        // The reader is a writer too: the pipe never ends, so 0 bytes is nothing read.
        for (ssize_t i = 0; i < got; ++i) {
            const char c = buffer[i];
            if (c == '\n') {
                if (!WaitOutDelay()) return;
                ++lineNumber_;
                if (overlong)
                    Skip("longer than " + std::to_string(kLineLimit) + " characters");
                else
                    Take(line);
                line.clear();
                overlong = false;
            } else if (!overlong) {
                // A line of exactly kLineLimit characters is still taken, and only the next
                // character marks it overlong. So 4096 characters pass, while 4097 are skipped
                // along with everything up to the line feed.
                if (line.size() == kLineLimit) {
                    overlong = true;
                    line.clear();
                } else {
                    line.push_back(c);
                }
            }
        }
    }
}

bool ControlPipe::WaitOutDelay() {
    if (delay_.count() <= 0) return true;
    const auto until = std::chrono::steady_clock::now() + delay_;
    for (;;) {
        // The remaining time is rounded up, so a remainder under a millisecond still waits instead
        // of becoming a zero timeout that returns at once and spins.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0) return true;
        pollfd stop{stop_[0], POLLIN, 0};
        // A delay beyond poll's int is waited out in several polls.
        const int timeout = static_cast<int>(std::min<std::chrono::milliseconds::rep>(left.count(), 1 << 30));
        const int ready = ::poll(&stop, 1, timeout);
        if (ready > 0) return false;
        // A poll that fails otherwise leaves the line to be dealt with now.
        if (ready < 0 && errno != EINTR) return true;
    }
}

void ControlPipe::Stop(const std::string& why) {
    complaint_(path_ + ": " + why + "; the pipe is read no more, later commands are ignored");
}

void ControlPipe::Take(const std::string& line) {
    std::string why;
    if (std::optional<ControlCommand> command = ParseControlLine(line, why)) {
        handler_(*command);
        // The line as written, without the carriage return a command may end with.
        const std::string written = line.substr(0, line.find_last_not_of('\r') + 1);
        answer_("line " + std::to_string(lineNumber_) + " taken: " + written);
        return;
    }
    Skip(why);
}

void ControlPipe::Skip(const std::string& why) {
    const std::string number = "line " + std::to_string(lineNumber_);
    // A blank line has an empty `why`, so it gets only the answer and no complaint.
    if (!why.empty()) complaint_(path_ + " " + number + ": " + why + ", skipped");
    answer_(number + " skipped");
}

}  // namespace sim
