// `nutrun check-levels`: plays the tutorial and every level of the build list with the
// automatic player from several seeds, in parallel processes, and reports per level whether
// it was won, how fast, with how many grabs, deaths and nuts, and what was last grabbed before
// each loss. `--soak N` instead plays N levels in a row in one process through the level flow.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace app {

/// Runs the command on `args` (after "check-levels"). Exit code: 0 when every level was won by
/// some seed, 1 when one was won by none (or the soak failed), 2 on bad arguments.
int RunCheckLevels(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace app
