// Cost of the tweening library's frame step: 10,000 running position tweens, against a plain
// loop that moves the same transforms with the same ease. Prints ns per tween for both and
// their ratio. The ns_per_tween column reads in seconds with an SI prefix ("18n" is 18 ns).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/tween/tween.h"

using namespace platform;

namespace {

constexpr int kTweens = 10000;
constexpr float kDuration = 2.0f;
constexpr float kDt = 1.0f / 60;
constexpr Ease kEase = Ease::InOutQuad;

struct Scene {
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    std::vector<Transform*> transforms;
    std::vector<Vec3> from, to;
    Scene() {
        for (int i = 0; i < kTweens; ++i) {
            Transform& t = engine->CreateObject("mover")->transform();
            Vec3 a{static_cast<float>(i % 100), 0, static_cast<float>(i / 100)};
            t.SetPosition(a);
            transforms.push_back(&t);
            from.push_back(a);
            to.push_back(a + Vec3{0, 5, 3});
        }
    }
};

void BM_TweenUpdate(benchmark::State& state) {
    Scene scene;
    for (int i = 0; i < kTweens; ++i)
        Tweens::Move(*scene.transforms[i], scene.to[i], kDuration).SetEase(kEase).SetLoops(-1);
    TweenSystem& system = TweenSystem::Current();
    scene.engine->Frame(kDt);  // past the frame the tweens were made in
    for (auto _ : state) {
        system.Update(kDt, kDt);
        benchmark::ClobberMemory();
    }
    if (system.ActiveCount() != kTweens)
        state.SkipWithError("tweens were lost");
    state.SetItemsProcessed(state.iterations() * kTweens);
    state.counters["ns_per_tween"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kTweens,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_PlainLoop(benchmark::State& state) {
    Scene scene;
    std::vector<float> elapsed(kTweens, 0);
    for (auto _ : state) {
        for (int i = 0; i < kTweens; ++i) {
            float t = elapsed[i] + kDt;
            if (t >= kDuration)
                t -= kDuration;
            elapsed[i] = t;
            scene.transforms[i]->SetPosition(
                Lerp(scene.from[i], scene.to[i], Evaluate(kEase, t / kDuration)));
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kTweens);
    state.counters["ns_per_tween"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kTweens,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_TweenUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainLoop)->Unit(benchmark::kMicrosecond);

/// Prints as usual and keeps the time per iteration of each benchmark for the ratio: the
/// median when repetitions are asked for (--benchmark_repetitions=N), else the one run.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& reports) override {
        ConsoleReporter::ReportRuns(reports);
        for (const Run& r : reports) {
            const std::string& name = r.run_name.function_name;
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                medians[name] = r.GetAdjustedRealTime();
            else if (r.run_type == Run::RT_Iteration)
                times[name] = r.GetAdjustedRealTime();
        }
    }
    double Time(const std::string& name) const {
        if (auto it = medians.find(name); it != medians.end())
            return it->second;
        auto it = times.find(name);
        return it == times.end() ? 0 : it->second;
    }
    std::map<std::string, double> times, medians;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double tween = reporter.Time("BM_TweenUpdate");
    double plain = reporter.Time("BM_PlainLoop");
    if (tween > 0 && plain > 0) {
        std::printf("%d tweens: %.2f ns per tween, plain loop %.2f ns, ratio %.2f (target <= 3)\n",
                    kTweens, tween * 1000.0 / kTweens, plain * 1000.0 / kTweens, tween / plain);
    }
    benchmark::Shutdown();
    return 0;
}
