#include "support/bench_main.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <exception>
#include <map>
#include <string>

#include "game/GameTypes.h"
#include "platform/platform.h"
#include "platform/window/linked_graphics.h"

namespace {

/// Prints as usual and keeps the time per iteration of each benchmark: the median when
/// repetitions are asked for (--benchmark_repetitions=N), else the one run.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& r : runs) {
            std::string name = r.run_name.function_name;
            if (!r.run_name.args.empty())
                name += "/" + r.run_name.args;
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                medians_[name] = r.GetAdjustedRealTime();
            else if (r.run_type == Run::RT_Iteration)
                times_[name] = r.GetAdjustedRealTime();
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (auto& [name, t] : medians_)
            times_[name] = t;
        for (const nutrun_bench::Ratio& r : kBenchRatios) {
            if (!times_.count(r.benchmark) || !times_.count(r.baseline) || times_[r.baseline] <= 0)
                continue;
            double x = times_[r.benchmark] / times_[r.baseline];
            if (r.target > 0)
                std::printf("ratio %s / %s = %.2f (target <= %.1f) %s\n", r.benchmark, r.baseline,
                            x, r.target, x <= r.target ? "ok" : "OVER");
            else
                std::printf("ratio %s / %s = %.2f\n", r.benchmark, r.baseline, x);
        }
    }

  private:
    std::map<std::string, double> times_, medians_;
};

}  // namespace

int main(int argc, char** argv) {
    platform::RegisterPlatformTypes();
    RegisterGameTypes();
    // Linked in whole, the program run in-process draws with the window stack it links.
    platform::graphics::SetProvider(platform::window::LinkedProvider);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    try {
        benchmark::RunSpecifiedBenchmarks(&reporter);
    } catch (const std::exception& e) {
        // Caught here, a benchmark's failure unwinds its stack, so its folders go with it.
        std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
        benchmark::Shutdown();
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}
