// What the automatic player costs: a level played by it headless against the replay of the very
// same run (the same frames and presses, without the player looking at the scene), both in
// this process. The ratio is what the player adds to a run; the window sweep and check-levels
// multiply it by every run they make. Times are CPU seconds of this thread: the saves a run
// writes are flushed to disk, and waiting on the disk of a shared machine is no one's cost.
#include <benchmark/benchmark.h>

#include <ctime>
#include <filesystem>
#include <sstream>

#include "app/program.h"
#include "support/bench_main.h"
#include "support/scratch_dir.h"

namespace {

/// The record and the saves of both benchmarks: the folder goes as the program ends, whether
/// the runs worked or not.
const std::filesystem::path& WorkDir() {
    static const nutrun_bench::ScratchDir dir("autoplay-bench");
    return dir.path();
}

double CpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

/// Runs the program once, timing it in CPU seconds; false when it failed.
bool TimedRun(benchmark::State& state, const std::vector<std::string>& args) {
    std::ostringstream out, err;
    double start = CpuSeconds();
    int code = app::RunProgram(args, out, err);
    state.SetIterationTime(CpuSeconds() - start);
    if (code != 0)
        state.SkipWithError(err.str().c_str());
    return code == 0;
}

std::string RecordPath() {
    return (WorkDir() / "level.run").string();
}

/// Level 10 for 25 virtual seconds: ropes, lifts, riders and an obstacle, up to the finish (the
/// win comes at 25.6 s): the cost of playing, not of watching the finish.
std::vector<std::string> Autoplayed() {
    return {"--headless", "--autoplay", "--scene", "Level_10",   "--seed",
            "1",          "--seconds",  "25",      "--data-dir", (WorkDir() / "data").string(),
            "--record",   RecordPath()};
}

void BM_AutoplayedRun(benchmark::State& state) {
    for (auto _ : state)
        if (!TimedRun(state, Autoplayed()))
            break;
}
BENCHMARK(BM_AutoplayedRun)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseManualTime();

void BM_ReplayedRun(benchmark::State& state) {
    {
        std::ostringstream out, err;
        if (app::RunProgram(Autoplayed(), out, err) != 0) {
            state.SkipWithError(err.str().c_str());
            return;
        }
    }
    for (auto _ : state)
        if (!TimedRun(state, {"--replay", RecordPath()}))
            break;
}
BENCHMARK(BM_ReplayedRun)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseManualTime();

}  // namespace

const std::vector<nutrun_bench::Ratio> kBenchRatios = {
    {"BM_AutoplayedRun", "BM_ReplayedRun", 1.3},
};
