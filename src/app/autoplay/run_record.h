// A recorded run: what it takes to play it again exactly (seed, scene, screen, the build list it
// was made with, the save folder as it was at the start, every pointer press with its frame)
// and what the run reached (frames, final transform hash, hash of its trace). Stored as JSON
// lines: a header, one line per press, and an end line, so a cut-off file is told apart.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/math/vec.h"

namespace app {

struct RecordedPress {
    int64_t frame = 0;  // pressed before this frame ran (0 = before the first)
    bool down = false;
    platform::Vec2 position;
    std::string click;  // a click of the button of this name instead of a press
};

struct RunRecord {
    uint64_t seed = 1;
    std::string scene;  // as given with --scene, "" for the boot scene
    std::string device;
    bool editor = false, development = false;
    std::vector<std::string> buildList;
    /// Files of the data folder at the start, by path relative to it; contents as bytes.
    std::map<std::string, std::string> saveFiles;
    std::vector<RecordedPress> presses;
    int64_t frames = 0;
    uint64_t hash = 0;
    uint64_t traceHash = 0;
};

/// Writes the record; false with `error` when the file cannot be written.
bool WriteRunRecord(const std::string& path, const RunRecord& record, std::string& error);
/// Reads a record, refusing one that is cut off, malformed or has presses out of order; the
/// error names the file and line.
std::optional<RunRecord> ReadRunRecord(const std::string& path, std::string& error);
std::optional<RunRecord> ParseRunRecord(const std::string& text, const std::string& name,
                                        std::string& error);

/// Every regular file under `dir` (a missing folder has none).
std::map<std::string, std::string> ReadFolder(const std::string& dir);
/// Writes the files under `dir`, creating folders; false with `error` on failure.
bool WriteFolder(const std::string& dir, const std::map<std::string, std::string>& files,
                 std::string& error);

/// A hash of every live object's world position and rotation, bit for bit.
uint64_t HashTransforms(const platform::Engine& engine);
/// FNV-1a over bytes, continuing from `h`.
uint64_t HashBytes(const std::string& bytes, uint64_t h = 1469598103934665603ull);

}  // namespace app
