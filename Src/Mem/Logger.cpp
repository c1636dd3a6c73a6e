#include "Src/Mem/Logger.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Runtime.h"

namespace {

// One lock for every writer of the log files, whichever Logger object writes.
std::mutex& OutputLock()
{
    static std::mutex lock;
    return lock;
}

// The ctime text of the current local time: 24 characters and a line feed.
std::string TimeText()
{
    const std::time_t now = std::time(nullptr);
    char text[64] = {};
    if (ctime_r(&now, text) == nullptr)
        return "\n";
    return text;
}

// Line breaks inside a line become blanks; the first character and the last two stay.
template <class Char>
void BlankInnerBreaks(std::basic_string<Char>& line)
{
    for (std::ptrdiff_t i = static_cast<std::ptrdiff_t>(line.size()) - 3; i >= 1; --i) {
        if (line[i] == Char('\r') || line[i] == Char('\n'))
            line[i] = Char(' ');
    }
}

// The bytes a text-mode stream stores for `text`: each line feed becomes CR LF.
std::string AsStoredText(const std::string& text)
{
    std::string stored;
    stored.reserve(text.size() + text.size() / 16 + 2);
    for (char c : text) {
        if (c == '\n')
            stored += '\r';
        stored += c;
    }
    return stored;
}

// Appends `bytes` to the file in one write; the caller holds OutputLock().
// With `sizeCap` >= 0, a file larger than that is emptied first.
void AppendToFile(const char* path, const std::string& bytes, long sizeCap)
{
    std::FILE* file = std::fopen(path, "ab");
    if (file == nullptr)
        return;
    if (sizeCap >= 0 && std::fseek(file, 0, SEEK_END) == 0 && std::ftell(file) > sizeCap) {
        std::fclose(file);
        file = std::fopen(path, "wb");
        if (file == nullptr)
            return;
    }
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

std::string FormatAll(const char* format, va_list args)
{
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length <= 0)
        return std::string();
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

std::wstring FormatAllWide(const wchar_t* format, va_list args)
{
    // vswprintf reports only that the buffer was too small, so grow it until the text fits;
    // a narrow text the C library cannot read in the locale's character set fails whatever
    // the size (EILSEQ), and the line then says so with its format.
    for (std::size_t size = 512; size <= (std::size_t{1} << 24); size *= 2) {
        std::vector<wchar_t> buffer(size);
        va_list copy;
        va_copy(copy, args);
        errno = 0;
        const int length = std::vswprintf(buffer.data(), buffer.size(), format, copy);
        const int error = errno;
        va_end(copy);
        if (length >= 0)
            return std::wstring(buffer.data(), static_cast<std::size_t>(length));
        if (error == EILSEQ)
            return L"(a text of this line is not in the locale's character set) " + std::wstring(format);
    }
    return std::wstring();
}

// UTF-16 code units, little-endian, as the bytes stored in the file.
std::string ToUtf16LeBytes(const std::wstring& text)
{
    std::string bytes;
    auto put = [&bytes](std::uint32_t unit) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>((unit >> 8) & 0xFF);
    };
    for (wchar_t c : text) {
        const auto code = static_cast<std::uint32_t>(c);
        if (code >= 0x10000 && code <= 0x10FFFF) {
            put(0xD800 + ((code - 0x10000) >> 10));
            put(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            put(code);
        }
    }
    return bytes;
}

void Print(const std::string& line) { std::printf("%s", line.c_str()); }
void Print(const std::wstring& line) { std::printf("%ls", line.c_str()); }
void ToDebugger(const std::string& line) { OutputDebugStringA(line.c_str()); }
void ToDebugger(const std::wstring& line) { OutputDebugStringW(line.c_str()); }

// Sends a finished line where the mode says; `fileBytes` is the line as the file stores it.
template <class Char>
void Deliver(int32_t mode, const std::basic_string<Char>& line, const std::string& fileBytes, long sizeCap)
{
    std::lock_guard<std::mutex> lock(OutputLock());
    switch (mode) {
    case Logger::TO_FILE:
        AppendToFile(Logger::FILE_NAME, fileBytes, sizeCap);
        break;
    case Logger::TO_STDOUT:
        Print(line);
        std::fflush(stdout);
        break;
    case Logger::TO_DEBUGGER:
        ToDebugger(line);
        break;
    default:
        break;
    }
}

}  // namespace

Logger& Logger::Instance()
{
    static Logger logger(TO_FILE);
    return logger;
}

Logger::Logger(int32_t mode) : m_mode(mode) {}

void Logger::Log(const char* format, ...)
{
    char text[TEXT_CHARS + 1] = {};
    va_list args;
    va_start(args, format);
    if (std::vsnprintf(text, sizeof text, format, args) < 0)
        text[0] = '\0';
    va_end(args);

    std::string line = "[Corvane]-[" + TimeText() + "] :" + text;
    BlankInnerBreaks(line);

    Deliver(m_mode, line, m_mode == TO_FILE ? AsStoredText(line) : std::string(), SIZE_CAP);
}

void Logger::LogW(const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    std::wstring text = FormatAllWide(format, args);
    va_end(args);
    if (text.size() > static_cast<std::size_t>(TEXT_CHARS))
        text.resize(TEXT_CHARS);

    const std::string time = TimeText();
    std::wstring line = L"[Corvane]-[" + std::wstring(time.begin(), time.end()) + L"] :" + text;
    BlankInnerBreaks(line);

    // The wide log has no size cap.
    Deliver(m_mode, line, m_mode == TO_FILE ? ToUtf16LeBytes(line) : std::string(), -1);
}

void LogToDatedFile(const char* name, const char* format, ...)
{
    const char* configured = std::getenv("XLOG_CONFIG_PATH");
    const std::string folder = configured != nullptr ? std::string(configured).substr(0, 63) : ".";

    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char date[32];
    std::snprintf(date, sizeof date, "%d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);

    const std::string path = folder + "/" + name + "_" + date + ".log";

    va_list args;
    va_start(args, format);
    const std::string text = FormatAll(format, args);
    va_end(args);

    std::lock_guard<std::mutex> lock(OutputLock());
    AppendToFile(path.c_str(), AsStoredText(text), -1);
}
