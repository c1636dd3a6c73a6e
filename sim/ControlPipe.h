// The reader of the simulated module's test interface: a named pipe (FIFO) that test
// scripts write commands into, one a line (ControlCommand.h).
//
// The pipe is opened for reading and writing, so that its writers may open and close it
// any number of times without an end of file. A thread of its own reads it; each whole
// line is handed over as soon as it is read, a line split across writes is put together
// first. A line that is not a command is reported, with its number (counted from 1 over
// the whole run), and skipped. Every line, once it has been dealt with, is answered with
// its number: "line <n> taken: <line>" after the handler has returned for a command, "line
// <n> skipped" for a blank line and for one that is not a command (after its complaint).
// A writer that waits for the answer to its line knows that the command has been carried
// out. A reader given a delay waits that long before it deals with each line, as a module
// slow to read would (a test's writer that goes on without the answer is then caught). A
// read or poll error ends the reader, said once. Destroying the reader stops the thread at
// once, in the midst of a delay too, and drops an unfinished line and one still delayed.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "sim/ControlCommand.h"

namespace sim {

class ControlPipe {
public:
    using Handler = std::function<void(const ControlCommand&)>;
    using Complaint = std::function<void(const std::string&)>;
    using Answer = std::function<void(const std::string&)>;

    // The longest line taken; a longer one is reported and skipped.
    static constexpr size_t kLineLimit = 4096;

    // Opens the pipe at `path` and starts reading it. A path that cannot be opened or is not
    // a pipe is reported and nothing is read. The callbacks run on the reader's thread, one
    // line at a time: the handler or the complaint, then the answer, each line `delay` after
    // it was read (or after the line before it was dealt with).
    ControlPipe(const std::string& path, Handler handler, Complaint complaint, Answer answer,
                std::chrono::milliseconds delay = std::chrono::milliseconds(0));
    ~ControlPipe();
    ControlPipe(const ControlPipe&) = delete;
    ControlPipe& operator=(const ControlPipe&) = delete;

    bool IsReading() const { return reader_.joinable(); }

private:
    void Read();
    // Waits out the delay before a line; false when the reader is to stop meanwhile.
    bool WaitOutDelay();
    void Take(const std::string& line);
    // Answers the current line as skipped, after saying why (nothing for a blank line).
    void Skip(const std::string& why);
    // Says why the reader ends, and that later commands go unread.
    void Stop(const std::string& why);

    Handler handler_;
    Complaint complaint_;
    Answer answer_;
    std::string path_;
    std::chrono::milliseconds delay_;
    int pipe_ = -1;
    int stop_[2] = {-1, -1};  // written to once, to end the thread
    std::thread reader_;
    size_t lineNumber_ = 0;
};

}  // namespace sim
