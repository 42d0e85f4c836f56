// The engine's error/warning/info log: kept in memory for tests to read, echoed to stderr
// when asked. Game modules write misuse here and skip the operation. Each engine has its own.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace platform {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string message;
};

namespace detail {
/// One engine's log.
struct LogState {
    std::vector<LogEntry> entries;
    bool echo = false;
    LogLevel echoMinimum = LogLevel::Warning;
    // A long headless run must not grow without bound; the oldest half goes first.
    static constexpr size_t kMaxEntries = 100000;
    // Counted apart from the entries, so that trimming them loses neither.
    std::array<int, 3> counts{};
    std::string firstError;
    // A message repeated every frame is echoed once; past this many distinct ones, no more.
    std::unordered_set<std::string> echoed;
    static constexpr size_t kMaxEchoed = 200;
};
}  // namespace detail

class Log {
  public:
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    /// Every entry since start or the last Clear(), oldest first.
    static const std::vector<LogEntry>& Entries();
    static void Clear();
    /// True when an entry of `level` contains `text`.
    static bool Contains(LogLevel level, std::string_view text);
    static int Count(LogLevel level);
    /// The first error since start or the last Clear(), or empty.
    static const std::string& FirstError();
    /// Echo entries of `minimum` level and above to stderr (off by default), each distinct
    /// message once.
    static void SetEcho(bool echo, LogLevel minimum = LogLevel::Warning);
};

}  // namespace platform
