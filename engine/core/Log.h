#pragma once
// The engine log: one line per message on standard error, "info|warning|error: TEXT", and in
// the run's log file when one is set.
// Tests install a LogCapture to read what was written.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace vesper {

enum class LogLevel { Info, Warning, Error };

namespace log {
void write(LogLevel level, std::string_view text);
inline void info(std::string_view text) {
    write(LogLevel::Info, text);
}
inline void warning(std::string_view text) {
    write(LogLevel::Warning, text);
}
inline void error(std::string_view text) {
    write(LogLevel::Error, text);
}
/// Silences standard error (captures still see every line); for noisy tests.
void setQuiet(bool quiet);
/// Also writes every line to `file` (the run's log file; null stops). The caller owns the file.
void setFile(std::FILE* file);
}  // namespace log

struct LogLine {
    LogLevel level;
    std::string text;
};

/// While alive, receives a copy of every log line (nested captures all receive them).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    /// Number of lines whose text equals `text` exactly.
    int count(std::string_view text) const;
    /// Number of lines whose text contains `part`.
    int countContaining(std::string_view part) const;
    bool contains(std::string_view part) const { return countContaining(part) > 0; }
    int count(LogLevel level) const;
    void clear() { lines_.clear(); }

private:
    friend void log::write(LogLevel, std::string_view);
    std::vector<LogLine> lines_;
    LogCapture* outer_ = nullptr;
};

}  // namespace vesper
