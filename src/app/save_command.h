// `nutrun save print|path|reset [--data-dir DIR] [--development]`: the save record for
// players' support and designers. `print` writes the record as plain JSON (read as the game
// reads it, created and written on first use), `path` the save file's path, `reset` deletes
// every save.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace app {

/// Runs `nutrun save ARGS...` (`args` follow "save"); 0 on success, 2 with one line on `err`
/// for bad arguments or an unreadable save.
int RunSaveCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace app
