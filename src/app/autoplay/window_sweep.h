// The windows of a level: for each hookable the sure player takes, how wide in seconds the
// window of presses is that grab it, and the window of releases after which the level can still
// be won (the sure player goes on from there to take a hookable further along, or wins; what
// follows has windows of its own); and the dead ends, releases that land the hamster on its
// feet from where no press goes on.
// Swept on the virtual clock: a run of the level goes to the frame where the choice begins and
// forks there, one process per timing tried, so each try plays only what follows the choice.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/autoplay/level_runs.h"

namespace app {

/// One hookable as the sure player meets it in its own run of the level.
struct BaselineGrab {
    int64_t pressFrom = 0;  // the first frame a press could be for it (the finger is free)
    int64_t grab = 0;       // the frame its grab shows
    int64_t release = 0;    // the frame the sure player let go
    int index = 0;          // its place among the scene's hookables
    std::string name;
};

/// The sure player's run that the sweep branches off: its seed, whether it won, its grabs.
struct Baseline {
    unsigned long long seed = 0;
    bool won = false;
    std::string error;
    std::vector<BaselineGrab> grabs;
};

struct HookableWindows {
    std::string name;
    double grabAt = 0;   // virtual seconds of the sure player's grab
    double press = 0;    // seconds of press frames that grab it
    double release = 0;  // seconds of release frames after which the run goes on
    /// Releases (seconds after the grab) that land the hamster on its feet from where no
    /// press wins.
    std::vector<double> deadEnds;
    std::string error;
};

/// Plays `level` with the sure player from seeds 1, 2, 3 until one wins (else the last).
Baseline RecordBaseline(const LevelEntry& level, double seconds, const std::string& workDir);

class JobSlots;

/// Sweeps the press and release windows of the baseline's grab `k`; its tries run side by side
/// on `slots` (null: one at a time). The windows do not depend on how many run at once.
HookableWindows SweepHookable(const LevelEntry& level, const Baseline& baseline, size_t k,
                              double seconds, const std::string& workDir,
                              JobSlots* slots = nullptr);

/// Called in each escape press's own process as it starts; tests make it fail there.
void SetEscapePressHook(std::function<void()> hook);

nlohmann::json ToJson(const Baseline& b);
Baseline BaselineFromJson(const nlohmann::json& j);
nlohmann::json ToJson(const HookableWindows& w);
HookableWindows WindowsFromJson(const nlohmann::json& j);

}  // namespace app
