/*
 * Reports bad input with exit code 2 and hands out option values by moving the walk's index.
 */
#include "app/command_line.h"

#include <ostream>

#include "platform/core/log.h"

namespace app {

int Fail(std::ostream& err, std::string_view who, const std::string& message) {
    err << who << ": " << message << "\n";
    return 2;
}

int FailUnlessLogged(std::ostream& err, std::string_view who, const std::string& message) {
    for (const platform::LogEntry& e : platform::Log::Entries())
        if (e.level == platform::LogLevel::Error && e.message == message)
            return 2;
    return Fail(err, who, message);
}

ArgWalk::Value ArgWalk::Take(std::string& out, bool optionIsNoValue) {
    if (next_ >= args_.size() || (optionIsNoValue && args_[next_].rfind("--", 0) == 0))
        return Value::Missing;
    if (args_[next_].empty())
        return Value::Empty;
    // With arguments `--seed 7` and next_ at 1, this takes "7" and leaves next_ at 2; Missing and
    // Empty change neither next_ nor `out`.
    out = args_[next_++];
    return Value::Taken;
}

}  // namespace app
