// The table and summary check-levels prints from its runs: one row per level with a cell per
// seed, the won count, the mean time of the won runs, grabs per run, deaths, nuts and what was
// last grabbed before the runs that were not won; then one summary line and a line per level
// won by no seed. The same figures go into the --json report.
#pragma once

#include <iosfwd>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/autoplay/level_runs.h"

namespace app {

struct CheckRun {
    int seeds = 1;
    int jobs = 1;
    double wallSeconds = 0;
};

/// A run's result as the report and the worker processes write it.
nlohmann::json RunToJson(const RunResult& r);

/// Writes the table of `results` (level by level, `run.seeds` results each, in `levels`'
/// order) to `out` and the run errors to `err`, and fills `report`; returns the levels won by
/// no seed, as "key (scene)".
std::vector<std::string> WriteCheckTable(const std::vector<LevelEntry>& levels,
                                         const std::vector<RunResult>& results, const CheckRun& run,
                                         std::ostream& out, std::ostream& err,
                                         nlohmann::json& report);

}  // namespace app
