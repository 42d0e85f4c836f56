// `nutrun prefs get|set|delete KEY [N] [--data-dir DIR]`: the persistent integers that the
// editor sets by hand and the game only reads (the level manager's "IsLoadOnStart").
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace app {

/// Runs `nutrun prefs ARGS...` (`args` follow "prefs"); 0 on success, 2 with one line on `err`
/// for bad arguments.
int RunPrefsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace app
