// The engine log: information, warning and error lines, written to standard error by default.
// A sink can be installed (tests capture lines, the desktop build mirrors them to a file).
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sb {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view line) { Write(LogLevel::Info, line); }
    static void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
    static void Error(std::string_view line) { Write(LogLevel::Error, line); }
    static void Write(LogLevel level, std::string_view line);

    // Replaces the sink; returns the previous one. An empty sink restores standard error.
    static Sink SetSink(Sink sink);
    // Lines below this level are dropped (default: Info, so everything is written).
    static void SetMinimumLevel(LogLevel level);

    // `text` in double quotes for a log line, cut after `limit` bytes (at a character boundary) with
    // its full length named, so a value read from outside never floods the log.
    static std::string Quote(std::string_view text, size_t limit = 40);
};

// Captures every log line while alive; restores the previous sink when destroyed. For tests.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return lines_; }
    bool Contains(std::string_view text) const;
    bool Contains(LogLevel level, std::string_view text) const;
    size_t Count(LogLevel level) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<Line> lines_;
    Log::Sink previous_;
};

}  // namespace sb
