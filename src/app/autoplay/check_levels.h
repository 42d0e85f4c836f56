// `nutrun check-levels`: plays the tutorial and every level of the build list with the
// automatic player from several seeds, in parallel processes, and reports per level whether
// it was won, how fast, with how many grabs, deaths and nuts, and what was last grabbed before
// each loss. `--soak N` instead plays N levels in a row in one process through the level flow.
#pragma once

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/autoplay/job_slots.h"

namespace app {

/// Runs the command on `args` (after "check-levels"). Exit code: 0 when every level was won by
/// some seed, 1 when one was won by none (or the soak failed), 2 on bad arguments.
int RunCheckLevels(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

/// Does every piece of work, at most `jobs` processes at a time; each is a process of its own,
/// so pieces share no state and a crash costs one. `work(i)` runs in the child and gives its
/// result as JSON; a child that gives none, or throws, has its reason in an "error" field, and
/// never returns into the caller's code. `what` names the pieces on the progress bar. With
/// `slots`, the pieces run on those slots (shared with what they fork) instead of `jobs`;
/// `order` (a permutation of the pieces) is the order they start in, by default the last first.
std::vector<nlohmann::json> RunAll(size_t count, const std::function<nlohmann::json(size_t)>& work,
                                   int jobs, const std::string& what, std::ostream& err,
                                   JobSlots* slots = nullptr,
                                   const std::vector<size_t>& order = {});

}  // namespace app
