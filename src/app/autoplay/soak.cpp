/*
 * Runs the whole program once, headless and autoplaying, with a watcher attached, then turns what
 * the watcher gathered into a report and an exit code. Trace events count wins, mark scene changes
 * and ask for save checks; the per-frame hook does those checks and samples live objects, pool
 * counts, logged errors and the time spent on the current level. A recorded failure or the last
 * wanted win makes the watcher report itself done. The report is written whether or not the soak
 * held, and only the reason for a failure goes to the error stream.
 */
#include "app/autoplay/soak.h"

#include "app/run_folders.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>

#include "app/autoplay/run_driver.h"
#include "app/program.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/serialization/json_write.h"
#include "pool/ObjectPool/ObjectPoolController.h"
#include "save/GameSaver.h"
#include "save/GameSaver/JsonSaver.h"

namespace app {

namespace {

// Finds the line that begins with `field`, colon included, and parses the number after it; strtod
// skips the padding and stops at the unit. The kernel gives these values in kB, so "VmRSS:  20480
// kB" comes back as 20.
double StatusMegabytes(const char* field) {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(field, 0) == 0)
            return std::strtod(line.c_str() + std::string(field).size(), nullptr) / 1024.0;
    // Reached when the file cannot be opened or has no such line.
    return 0;
}

/// No level should take a player this long, retries included (virtual seconds).
constexpr double kLongestLevel = 600;
/// How many more live objects a scene may peak at than on its first visit: the anchors of a
/// grab the first visit did not make and what the pool makes in a busy moment. A leak of one
/// object per level passes this within the first lap of the levels.
constexpr long kObjectsSlack = 8;

class SoakWatcher : public RunWatcher {
  public:
    explicit SoakWatcher(long target) : target_(target) {}

    void OnTraceLine(const std::string& event, const std::string& line) override {
        // A scene may trace both "finish" and "win"; the flag lets only the first of them count,
        // until the next load clears it.
        if ((event == "finish" || event == "win") && !wonThisScene_) {
            wonThisScene_ = true;
            checkSave_ = true;  // the finish saves the tutorial's completion
            ++won_;
            if (won_ == 10)
                peakAt10_ = PeakResidentMegabytes();
        }
        if (event == "scene_loaded") {
            // Must come before scene_ changes, since the peak gathered so far is filed under the
            // old name.
            EndVisit();
            const std::string key = "\"scene\":\"";
            auto at = line.find(key);
            scene_ = at == std::string::npos
                         ? ""
                         : line.substr(at + key.size(),
                                       line.find('"', at + key.size()) - at - key.size());
        }
        // The flag is read into checkSave_ before it is cleared; the other way round, the save
        // check for the advance would be lost.
        if (event == "scene_loaded" || event == "level_loaded") {
            // Each level that begins after a win: the advance must be on disk.
            checkSave_ = checkSave_ || wonThisScene_;
            wonThisScene_ = false;
        }
    }

    void BeforeFrame(platform::Engine& engine, int64_t) override {
        visitPeak_ = std::max(visitPeak_, static_cast<long>(engine.AllObjects().size()));
        // The counts are copied each frame, so the report can still use them once the run and its
        // pool are gone.
        for (auto* pool :
             engine.FindObjectsOfType<Brimwell::ObjectPool::ObjectPoolController>(true))
            pool_ = pool->counts();
        double now = platform::Time::unscaledTime();
        // A new win restarts the level's clock. Losses do not, which is how retries count towards
        // the limit.
        if (won_ != lastWon_) {
            lastWon_ = won_;
            levelStart_ = now;
        }
        if (now - levelStart_ > kLongestLevel && failure_.empty())
            failure_ = "level " + std::to_string(won_ + 1) + " of the soak was not won in " +
                       std::to_string(static_cast<int>(kLongestLevel)) + " s";
        errors_ = platform::Log::Count(platform::LogLevel::Error);
        // Takes the first error among the log's entries as the reason, as later ones are often
        // only its consequences.
        if (errors_ && failure_.empty())
            for (const platform::LogEntry& e : platform::Log::Entries())
                if (e.level == platform::LogLevel::Error && failure_.empty())
                    failure_ = "an error was logged after " + std::to_string(won_) +
                               " levels: " + e.message;
        // Trace events only raise the flag, so several of them between two frames lead to a single
        // read of the disk.
        if (checkSave_) {
            checkSave_ = false;
            CheckSave();
        }
    }

    bool Done() const override { return won_ >= target_ || !failure_.empty(); }

    /// The largest rise of a scene's peak of live objects over its first visit so far.
    long objectsGrowth() {
        // The last scene has no following load to close its visit, so it is closed here. Calling
        // this again is harmless, because a closed visit leaves a peak of 0.
        EndVisit();
        return growth_;
    }
    const Brimwell::ObjectPool::ObjectPoolController::Counts& pool() const { return pool_; }
    long won() const { return won_; }
    long savesRead() const { return savesRead_; }
    int errors() const { return errors_; }
    double peakAt10() const { return peakAt10_; }
    const std::string& failure() const { return failure_; }

  private:
    // A scene's visit ends when the next scene loads: its peak of live objects is set against
    // the first visit's (the first visits are the baseline, later ones must not grow).
    void EndVisit() {
        if (scene_.empty() || visitPeak_ == 0)
            return;
        // try_emplace inserts only when the scene is new, so the baseline stays that of the first
        // visit. With a baseline of 120, a later peak of 128 passes and 129 fails.
        auto [it, first] = firstPeak_.try_emplace(scene_, visitPeak_);
        if (!first) {
            long rise = visitPeak_ - it->second;
            growth_ = std::max(growth_, rise);
            if (rise > kObjectsSlack && failure_.empty())
                failure_ = scene_ + " peaked at " + std::to_string(visitPeak_) +
                           " live objects after " + std::to_string(won_) + " levels, " +
                           std::to_string(it->second) + " on its first visit";
        }
        visitPeak_ = 0;
    }

    void CheckSave() {
        try {
            auto settings = GameSaver::Settings();
            auto disk = Orvane::GameSaver::JsonSaver::LoadJson<SaveGame>(
                settings->SavesFullDirectory(), settings->SaveName());
            if (!disk) {
                // Both sides go through the same writer, so the comparison is of contents and not
                // of how the file happens to be laid out.
                failure_ = "after " + std::to_string(won_) + " levels there is no save on disk";
            } else if (platform::WriteJsonText(*disk) !=
                       platform::WriteJsonText(*GameSaver::Save())) {
                failure_ = "after " + std::to_string(won_) +
                           " levels the save on disk differs from the game's record";
            } else {
                ++savesRead_;
            }
        } catch (const std::exception& e) {
            failure_ =
                "after " + std::to_string(won_) + " levels the save does not read: " + e.what();
        }
    }

    long target_;
    long won_ = 0, lastWon_ = 0, savesRead_ = 0;
    int errors_ = 0;
    bool wonThisScene_ = false, checkSave_ = false;
    double levelStart_ = 0, peakAt10_ = 0;
    std::string failure_;
    std::string scene_;
    long visitPeak_ = 0, growth_ = 0;
    std::map<std::string, long> firstPeak_;
    Brimwell::ObjectPool::ObjectPoolController::Counts pool_;
};

}  // namespace

double ResidentMegabytes() {
    return StatusMegabytes("VmRSS:");
}

double PeakResidentMegabytes() {
    return StatusMegabytes("VmHWM:");
}

int RunSoak(long levels, unsigned long long seed, std::ostream& out, std::ostream& err) {
    // The soak's own save folder, gone on every way out of here.
    RunFolder folder("soak", false);
    const std::string& dir = folder.path();
    SoakWatcher watcher(levels);
    // Each level gets 36000 frames, with one level to spare: 10 levels give 396000. The first cap
    // is applied to the double, before the cast; the second, below, takes over from 2777 levels.
    long frames = static_cast<long>(std::min(2.0e9, (levels + 1) * kLongestLevel * 60));
    std::vector<std::string> args = {
        "--headless", "--autoplay", "--seed",   std::to_string(seed),
        "--data-dir", dir,          "--frames", std::to_string(std::min(frames, 100000000L))};
    std::ostringstream runOut, runErr;
    auto start = std::chrono::steady_clock::now();
    int code = RunProgram(args, runOut, runErr, RunHooks{.watcher = &watcher});
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    double peak = PeakResidentMegabytes();
    char line[256];
    std::snprintf(line, sizeof line, "soak: %ld levels in %.1f s (%.2f levels/s); peak memory ",
                  watcher.won(), wall, wall > 0 ? watcher.won() / wall : 0.0);
    out << line;
    if (watcher.won() >= 10) {
        std::snprintf(line, sizeof line, "%.1f MB after 10 levels, ", watcher.peakAt10());
        out << line;
    }
    std::snprintf(line, sizeof line, "%.1f MB after %ld; %ld saves read back, %d errors logged\n",
                  peak, watcher.won(), watcher.savesRead(), watcher.errors());
    out << line;
    // Must run before failure() is read: closing the last visit can itself record a failure.
    const long growth = watcher.objectsGrowth();
    const auto& pool = watcher.pool();
    std::snprintf(line, sizeof line,
                  "soak: live objects at most %+ld over a scene's first visit; pool %zu handed "
                  "out, %zu back, %zu made at start, %zu on demand\n",
                  growth, pool.gets, pool.returns, pool.madeAtStart, pool.madeOnDemand);
    out << line;
    std::string failure = watcher.failure();
    // The watcher's own reason comes first, being more exact than the exit code or the count of
    // wins.
    if (code != 0 && failure.empty())
        failure = "the run stopped: " + runErr.str();
    if (failure.empty() && watcher.won() < levels)
        failure = "only " + std::to_string(watcher.won()) + " of " + std::to_string(levels) +
                  " levels were won";
    // Peak memory never falls, so the two readings compare directly: 200 MB after 10 levels allows
    // 215 at the end but not 221. Where memory is unknown both are 0 and the check passes.
    if (failure.empty() && watcher.won() >= 10 && peak > watcher.peakAt10() * 1.1)
        failure = "memory grew by more than 10% from 10 levels to " + std::to_string(watcher.won());
    if (!failure.empty()) {
        err << "nutrun check-levels: soak failed: " << failure << "\n";
        return 1;
    }
    return 0;
}

}  // namespace app
