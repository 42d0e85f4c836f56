// Scripted pointer input for headless runs. A script is a text file of lines
//   <seconds> down
//   <seconds> up
//   <seconds> click <object name>
// in virtual seconds since the start, not going back in time; '#' starts a comment and blank
// lines are skipped. A bad line is an error naming the file and the line.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct PointerEvent {
    double time = 0;
    bool down = false;
    /// A click on the active button of this name (the rest of the line); empty for down/up.
    std::string click;
    /// Line of the script, for errors found while it plays.
    int line = 0;
};

/// The largest script read: far beyond any authored one, small enough to read at once.
inline constexpr size_t kInputScriptLimit = size_t{16} << 20;

/// Parses script text (a leading UTF-8 byte-order mark is skipped); `name` names it in errors
/// ("input.txt:3: ...").
std::optional<std::vector<PointerEvent>> ParseInputScript(const std::string& text,
                                                          const std::string& name,
                                                          std::string& error);
/// Reads the script at `path`, which must be a regular file of at most kInputScriptLimit
/// bytes (a directory, FIFO or device is refused without waiting on it).
std::optional<std::vector<PointerEvent>> ReadInputScript(const std::string& path,
                                                         std::string& error);

/// Plays a script against the virtual clock: each frame, Apply() hands every event whose time
/// has come to the sink, in order.
class InputScriptPlayer {
  public:
    using Sink = std::function<void(const PointerEvent&)>;
    InputScriptPlayer(std::vector<PointerEvent> events, Sink sink)
        : events_(std::move(events)), sink_(std::move(sink)) {}
    void Apply(double now);
    bool finished() const { return next_ >= events_.size(); }

  private:
    std::vector<PointerEvent> events_;
    Sink sink_;
    size_t next_ = 0;
};

}  // namespace app
