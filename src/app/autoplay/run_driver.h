// The input of a headless run beyond its script: the automatic player (--autoplay), the replay
// of a recorded run (--replay FILE) and the recording of every press the run makes
// (--record FILE). The program calls it at fixed points of its loop.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/autoplay/auto_player.h"
#include "app/autoplay/run_record.h"
#include "app/options.h"
#include "app/run_folders.h"

namespace app {

/// How a run ended, as its trace tells it.
struct RunOutcome {
    bool won = false, lost = false;
    /// The automatic player gave the level up: the hamster got nowhere and it paused the game.
    bool gaveUp = false;
    double time = 0;  // virtual seconds at the outcome
};

/// Watches a run from inside (the soak): sees each trace line and each frame, may end the run.
class RunWatcher {
  public:
    virtual ~RunWatcher() = default;
    virtual void OnTraceLine(const std::string& event, const std::string& line) = 0;
    virtual void BeforeFrame(platform::Engine& engine, int64_t frame) = 0;
    virtual bool Done() const = 0;
    /// The automatic player of the run, when it has one (a sweep gives it orders).
    virtual void SetPlayer(AutoPlayer* /*player*/) {}
};

/// How a run that another part of the program starts is watched: each run has its own.
struct RunHooks {
    /// For runs that check a level: stop once the first outcome is known.
    bool stopAtOutcome = false;
    /// Sees the run from inside (not owned), or null.
    RunWatcher* watcher = nullptr;
    /// Receives how the run ended (not owned), or null.
    RunOutcome* outcome = nullptr;
};

class RunDriver {
  public:
    explicit RunDriver(RunHooks hooks = {});
    ~RunDriver();

    /// Before anything else: reads the replay and puts its settings into `o` (seed, scene,
    /// screen, flags, frames and a fresh data folder holding the recorded save). False with
    /// `error` on a bad file or a clash of options.
    bool Prepare(Options& o, std::string& error);
    /// The stream the trace goes to: `out` itself, or a tee that also hashes and watches it.
    std::ostream* Trace(std::ostream* out);
    /// Once the build list is read: a replay must come from the same one. Starts the record.
    bool Begin(const std::vector<std::string>& buildList, std::string& error);
    /// Before frame `frame` (0-based) runs: the presses of this frame.
    void BeforeFrame(platform::Engine& engine, int64_t frame, float dt);
    /// True once the run should stop (a level was won or lost and the run asked to stop then).
    bool Done() const;
    /// After the loop: writes the record, checks a replay against its record. Returns the exit
    /// code (0, or 1 with a line on `err` when the replay differs or a write failed).
    int Finish(const platform::Engine& engine, int64_t frames, std::ostream& out,
               std::ostream& err);

    const RunOutcome& outcome() const { return outcome_; }

  private:
    class TraceTee;
    RunHooks hooks_;
    Options options_;
    std::optional<AutoPlayer> player_;
    std::optional<RunRecord> replay_;
    size_t nextReplay_ = 0;
    std::optional<RunRecord> record_;
    std::optional<RunFolder> tempDir_;  // a replay's data folder
    std::unique_ptr<TraceTee> tee_;
    int64_t frame_ = 0;
    RunOutcome outcome_;
};

}  // namespace app
