// What the program's commands (the game run, save, prefs, check-levels) share on their command
// lines: walking the arguments with the values of their options, and the one line a bad
// argument or file is reported with.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace app {

/// Prints "`who`: `message`" as one line and returns 2, the exit code of a bad argument or file.
int Fail(std::ostream& err, std::string_view who, const std::string& message);

/// Fail() for a run whose log echoes its errors as they happen: a message the log already
/// holds as an error is not printed again.
int FailUnlessLogged(std::ostream& err, std::string_view who, const std::string& message);

/// Walks a command's arguments in order. An option that takes a value takes the argument after
/// it, which the walk then steps over.
class ArgWalk {
  public:
    explicit ArgWalk(const std::vector<std::string>& args) : args_(args) {}

    /// Steps to the next argument; false once none is left.
    bool Next() { return ++next_ <= args_.size(); }
    /// The argument stepped to.
    const std::string& arg() const { return args_[next_ - 1]; }

    enum class Value { Taken, Missing, Empty };
    /// Takes the argument after the current one into `out`. Missing when there is none, or
    /// (with `optionIsNoValue`) when it starts with "--", which names the next option; Empty
    /// when it is "": an empty value is a slip (an unset shell variable), never a default.
    Value Take(std::string& out, bool optionIsNoValue = true);
    /// Take() that only says whether a value was taken.
    bool TakeValue(std::string& out, bool optionIsNoValue = true) {
        return Take(out, optionIsNoValue) == Value::Taken;
    }

  private:
    const std::vector<std::string>& args_;
    size_t next_ = 0;  // one past the current argument
};

}  // namespace app
