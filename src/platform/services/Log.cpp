/*
 * Delivers log lines to stderr and to registered sinks, and makes outside text fit for a line.
 * Write is the one path in: it applies the console switch and level to stderr alone, then passes
 * the line to the sinks whatever its level. Console settings and sinks share one static state,
 * with no lock here. LogCapture is itself a sink, attached from construction to destruction.
 */
#include "platform/services/Log.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "platform/services/Utf8.h"

namespace engine {
namespace {

struct LogState {
    std::vector<std::pair<int, Log::Sink>> sinks;
    // Ids count up from 1 and are not reused, so a holder can keep 0 for "not attached".
    int nextId = 1;
    LogLevel consoleLevel = LogLevel::Info;
    bool consoleEnabled = true;
};

LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

const char* Log::Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning:
            return "Warning: ";
        case LogLevel::Error:
            return "Error: ";
        default:
            return "";
    }
}

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    if (s.consoleEnabled && level >= s.consoleLevel) {
        // The precision bounds the read, since a string_view need not end in a null.
        std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
    }
    if (s.sinks.empty()) return;
    LogLine line{level, std::string(text)};
    // A sink may detach itself while being called; iterate over a copy.
    auto sinks = s.sinks;
    // Because of the copy, a sink added during this loop first sees the next line.
    for (auto& [id, sink] : sinks) sink(line);
}

int Log::AddSink(Sink sink) {
    LogState& s = State();
    int id = s.nextId++;
    s.sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    auto& sinks = State().sinks;
    std::erase_if(sinks, [id](const auto& entry) { return entry.first == id; });
}

void Log::SetConsoleLevel(LogLevel level) {
    State().consoleLevel = level;
}
void Log::SetConsoleEnabled(bool enabled) {
    State().consoleEnabled = enabled;
}

std::string QuoteForLog(std::string_view text, std::size_t maxBytes) {
    std::string out;
    std::size_t i = 0;
    // The limit counts escaped output, so a control byte written as \x1b uses four of maxBytes.
    while (i < text.size() && out.size() < maxBytes) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\\') {
            // Doubled, so a backslash already in the text can't be mistaken for an escape made
            // here.
            out += "\\\\";
        } else if (c < 0x20 || c == 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (const std::size_t n = Utf8SequenceLength(text.substr(i)); n > 0) {
            // Copied whole, so the cut never splits a character; the output may pass maxBytes by a
            // few bytes.
            out.append(text.substr(i, n));
            i += n;
            continue;
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
        ++i;
    }
    // Counts input bytes left: 200 plain letters with a limit of 160 end in "... (40 more bytes)".
    if (i < text.size()) out += "... (" + std::to_string(text.size() - i) + " more bytes)";
    return out;
}

// The sink holds `this`, so the object must stay in place and detach before it dies.
LogCapture::LogCapture() : sinkId_(Log::AddSink([this](const LogLine& line) { lines_.push_back(line); })) {}

LogCapture::~LogCapture() {
    Log::RemoveSink(sinkId_);
}

void LogCapture::DropFirst(std::size_t count) {
    lines_.erase(lines_.begin(),
                 lines_.begin() + static_cast<std::ptrdiff_t>(std::min(count, lines_.size())));
}

int LogCapture::Count(std::string_view fragment) const {
    int n = 0;
    for (const auto& line : lines_)
        if (line.text.find(fragment) != std::string::npos) ++n;
    return n;
}

int LogCapture::CountErrors() const {
    int n = 0;
    for (const auto& line : lines_)
        if (line.level == LogLevel::Error) ++n;
    return n;
}

}  // namespace engine
