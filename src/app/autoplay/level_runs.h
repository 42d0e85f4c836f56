// The levels of a build and the runs of `check-levels`: which scenes are levels (the tutorial
// at build index 1 and every scene whose name holds "Level", keyed by the second '_' piece),
// one automatic run of a level from one seed in a process of its own, and what its trace says.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

class RunWatcher;

struct LevelEntry {
    std::string key;    // "tutorial", or the level key ("7" for Level_7)
    std::string scene;  // scene name in the build list
};

/// The tutorial (when the build has one) and the level scenes, in build order.
std::vector<LevelEntry> LevelsOfBuild(const std::vector<std::string>& buildList);

/// Picks levels by a comma-separated list of keys, key ranges ("3-7"), "tutorial" or scene
/// names; an unknown item is an error naming it.
std::optional<std::vector<LevelEntry>> PickLevels(const std::vector<LevelEntry>& all,
                                                  const std::vector<std::string>& buildList,
                                                  const std::string& keys, std::string& error);

/// What one run came to.
struct RunResult {
    std::string key, scene;
    unsigned long long seed = 0;
    enum class End { Won, Lost, Fell, Timeout, Stuck, Error } end = End::Error;
    double time = 0;  // virtual seconds to the finish (won) or to the end
    int grabs = 0, deaths = 0, nuts = 0;
    std::string lastGrab;  // the hookable last grabbed before a loss ("" for none)
    std::string error;     // why the run could not be played
    bool won() const { return end == End::Won; }
};

/// Reads a run's outcome from its trace (one JSON object per line), up to the first outcome.
RunResult ResultFromTrace(const std::string& trace);

/// Plays `level` with the automatic player from `seed` in this process, in a fresh data folder
/// under `workDir`, for at most `seconds` virtual seconds; writes the record to `recordPath`
/// when not empty. `human`: the player plays with a person's reaction times. `watcher` (not
/// owned) sees the run from inside when given.
RunResult PlayLevel(const LevelEntry& level, unsigned long long seed, double seconds,
                    const std::string& workDir, const std::string& recordPath, bool human = false,
                    RunWatcher* watcher = nullptr);

/// Text of a result as a cell of the table ("won 12.3 s", "fell", ...).
std::string Cell(const RunResult& r);
const char* EndName(RunResult::End end);

}  // namespace app
