// The table and summary check-levels prints from its runs: one row per level with a cell per
// seed, the won count, the mean time of the won runs, grabs per run, deaths, nuts and what was
// last grabbed before the runs that were not won; then one summary line and a line per level
// won by no seed. The same figures go into the --json report. Played by the human-like player,
// each level is held to its win-rate band; with the window sweep, each row gives the level's
// narrowest press and release windows and its dead ends.
#pragma once

#include <iosfwd>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/autoplay/level_runs.h"
#include "app/autoplay/window_sweep.h"

namespace app {

/// What the sweep found on a level.
struct LevelWindows {
    Baseline baseline;
    std::vector<HookableWindows> hookables;
    double narrowestPress = 0, narrowestRelease = 0;
    int deadEnds = 0;
};

struct CheckRun {
    int seeds = 1;
    int jobs = 1;
    double wallSeconds = 0;
    bool human = false;  // the runs were the human-like player's: bands apply
    const std::vector<LevelWindows>* windows = nullptr;  // per level, when swept
    double sweepWallSeconds = 0;
};

/// The least share of runs the human-like player must win on a level, by its key: none for a
/// scene that is not the tutorial or a level 1 to 30.
std::optional<double> Band(const std::string& key);

/// A run's result as the report and the worker processes write it.
nlohmann::json RunToJson(const RunResult& r);

/// Writes the table of `results` (level by level, `run.seeds` results each, in `levels`'
/// order) to `out` and the run errors to `err`, and fills `report`; returns the levels won by
/// no seed, as "key (scene)". The report's summary lists the levels below their band
/// ("belowBand") and the dead ends found ("deadEnds").
std::vector<std::string> WriteCheckTable(const std::vector<LevelEntry>& levels,
                                         const std::vector<RunResult>& results, const CheckRun& run,
                                         std::ostream& out, std::ostream& err,
                                         nlohmann::json& report);

}  // namespace app
