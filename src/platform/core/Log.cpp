/*
 * Sends log lines that reach the minimum level to the installed sink, or to standard error when
 * there is none. The sink and the level are shared by the whole process, and Log reads and changes
 * them under one mutex. LogCapture builds on SetSink: it swaps itself in, collects lines, and puts
 * the previous sink back.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <mutex>

namespace sb {
namespace {
// The log is the one process-wide service of the engine: loaders on worker threads write to it too,
// so it is guarded by a mutex.
std::mutex& LogMutex() {
    // A function-local static is built on first use, so logging also works while other globals are
    // still being constructed.
    static std::mutex m;
    return m;
}
Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}
LogLevel& MinimumLevel() {
    static LogLevel level = LogLevel::Info;
    return level;
}
const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view line) {
    std::lock_guard lock(LogMutex());
    if (level < MinimumLevel()) return;
    if (CurrentSink()) {
        // The sink runs with the mutex held, so it must not call Log itself: the mutex is not
        // recursive.
        CurrentSink()(level, line);
        return;
    }
    // A string_view need not end in a zero byte, hence the explicit length.
    std::fprintf(stderr, "[%s] %.*s\n", Prefix(level), static_cast<int>(line.size()), line.data());
}

Log::Sink Log::SetSink(Sink sink) {
    std::lock_guard lock(LogMutex());
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

void Log::SetMinimumLevel(LogLevel level) {
    std::lock_guard lock(LogMutex());
    MinimumLevel() = level;
}

LogCapture::LogCapture() {
    // The lambda holds this, so the object must stay in place; nested captures have to end in
    // reverse order to restore the right sinks.
    previous_ = Log::SetSink([this](LogLevel level, std::string_view text) {
        lines_.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    Log::SetSink(std::move(previous_));
}

bool LogCapture::Contains(std::string_view text) const {
    for (const auto& l : lines_)
        if (l.text.find(text) != std::string::npos) return true;
    return false;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    for (const auto& l : lines_)
        if (l.level == level && l.text.find(text) != std::string::npos) return true;
    return false;
}

size_t LogCapture::Count(LogLevel level) const {
    size_t n = 0;
    for (const auto& l : lines_)
        n += l.level == level;
    return n;
}

std::string Log::Quote(std::string_view text, size_t limit) {
    if (text.size() <= limit) return "\"" + std::string(text) + "\"";
    // With limit 40 and a two-byte character at bytes 39 and 40, text[40] is a continuation byte,
    // so the cut moves back to 39 and drops the whole character.
    size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;  // not inside a UTF-8 sequence
    return "\"" + std::string(text.substr(0, cut)) + "...\" (" + std::to_string(text.size()) + " bytes)";
}

}  // namespace sb
