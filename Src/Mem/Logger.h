#pragma once

#include <cstdint>

// The diagnostic log: one time-stamped line per call,
//     [Corvane]-[Thu Mar  7 14:05:09 2024 ] :text
// appended to "corvane_log.txt" in the current directory, opened and closed for each line.
// The file is stored the way a text-mode file is on the program's original platform: every
// line feed written is stored as a carriage return and a line feed. A file that has grown
// beyond 1,048,576 bytes is emptied before the next line is written. Logging never fails
// loudly: a line that cannot be written is lost.
//
// Calls from several threads are serialised, so lines never interleave or get lost, also
// around the emptying of a full file.
//
//     Logger::Instance().Log("Device %s connected\n", name);
class Logger {
public:
    // Where lines go.
    static constexpr int32_t TO_FILE = 0;      // the log file (the mode of Instance())
    static constexpr int32_t TO_STDOUT = 1;    // standard output
    static constexpr int32_t TO_DEBUGGER = 2;  // the debugger output (OutputDebugStringA)
    // Any other mode: nowhere.

    static constexpr const char* FILE_NAME = "corvane_log.txt";
    static constexpr long SIZE_CAP = 1048576;  // bytes on disk
    static constexpr int TEXT_CHARS = 511;     // the caller's text is cut to this length

    // The process-wide logger (output mode TO_FILE), made on the first call.
    static Logger& Instance();

    // A logger with the given output mode; the mode does not change afterwards.
    explicit Logger(int32_t mode);
    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

    int32_t GetMode() const { return m_mode; }

    // printf-style; the formatted text is cut to 511 characters. Callers end their texts
    // with a line feed. Line breaks inside the text become blanks.
    void Log(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // The wide-character twin: the line goes to the file as UTF-16 code units
    // (little-endian, no byte-order mark), without the size cap.
    void LogW(const wchar_t* format, ...);

private:
    int32_t m_mode;
};

// Appends the caller's formatted text as it is (no time, no size cap) to
// "<folder>/<name>_<yyyy>-<mm>-<dd>.log", where the folder is $XLOG_CONFIG_PATH (its first
// 63 characters) or ".". A file that cannot be opened loses the text.
void LogToDatedFile(const char* name, const char* format, ...) __attribute__((format(printf, 2, 3)));
