/*
 * Keeps and reads the log of the current engine, which is looked up on each call, so switching
 * engines switches logs. Every level goes through Write, which stores the entry, counts it and
 * only then decides whether to echo it. The echo settings therefore change what reaches stderr,
 * not what the readers find.
 */
#include "platform/core/log.h"

#include <cstdio>

#include "platform/core/engine.h"

namespace platform {

namespace {
using detail::LogState;
LogState& State() {
    return Engine::Current().state().log;
}
const char* LevelName(LogLevel level) {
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

void Log::Info(std::string_view m) {
    Write(LogLevel::Info, m);
}
void Log::Warning(std::string_view m) {
    Write(LogLevel::Warning, m);
}
void Log::Error(std::string_view m) {
    Write(LogLevel::Error, m);
}

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    // At 100000 entries the oldest 50000 go, so this write leaves 50001.
    if (s.entries.size() >= LogState::kMaxEntries)
        s.entries.erase(s.entries.begin(), s.entries.begin() + LogState::kMaxEntries / 2);
    s.entries.push_back({level, std::string(message)});
    s.counts[static_cast<size_t>(level)]++;
    if (level == LogLevel::Error && s.counts[static_cast<size_t>(level)] == 1)
        s.firstError = message;
    // Strictly more than the limit: at exactly 200 the notice below still has to be printed.
    if (!s.echo || level < s.echoMinimum || s.echoed.size() > LogState::kMaxEchoed)
        return;
    if (s.echoed.size() == LogState::kMaxEchoed) {
        s.echoed.emplace();
        std::fprintf(stderr, "[%s] more messages follow; they are kept in the log only\n",
                     LevelName(level));
        return;
    }
    if (s.echoed.emplace(message).second)
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()),
                     message.data());
}

const std::vector<LogEntry>& Log::Entries() {
    return State().entries;
}
void Log::Clear() {
    LogState& s = State();
    // The set of echoed texts stays, so a message echoed before is not printed again after a
    // clear.
    s.entries.clear();
    s.counts = {};
    s.firstError.clear();
}

const std::string& Log::FirstError() {
    return State().firstError;
}

bool Log::Contains(LogLevel level, std::string_view text) {
    // Sees only the entries still kept, while Count includes the trimmed ones.
    for (const auto& e : State().entries)
        if (e.level == level && e.message.find(text) != std::string::npos)
            return true;
    return false;
}

int Log::Count(LogLevel level) {
    return State().counts[static_cast<size_t>(level)];
}

void Log::SetEcho(bool echo, LogLevel minimum) {
    State().echo = echo;
    State().echoMinimum = minimum;
}

}  // namespace platform
