#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

// The platform log. Lines go to the console (stderr) and to every attached sink.
class Log {
public:
    using Sink = std::function<void(const LogLine&)>;

    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);
    // How a line of `level` starts on the console and in the log file: "Warning: ", "Error: ", "".
    static const char* Prefix(LogLevel level);

    static int AddSink(Sink sink);
    static void RemoveSink(int id);

    // Lines below this level are not printed on the console (sinks still see them).
    static void SetConsoleLevel(LogLevel level);
    static void SetConsoleEnabled(bool enabled);
};

// Outside text (a server body, a name from a document) made fit for a log line: control
// characters and bytes that are not UTF-8 are escaped (\n, \x1b), and a text longer than
// `maxBytes` is cut with a note of how much was left out.
std::string QuoteForLog(std::string_view text, std::size_t maxBytes = 160);

// Collects every log line while it lives; tests and the scenario runner read it.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines_; }
    bool Contains(std::string_view fragment) const { return Count(fragment) > 0; }
    int Count(std::string_view fragment) const;
    int CountErrors() const;
    void Clear() { lines_.clear(); }
    // Forgets the first `count` lines (all of them when there are fewer).
    void DropFirst(std::size_t count);

private:
    std::vector<LogLine> lines_;
    int sinkId_;
};

}  // namespace engine
