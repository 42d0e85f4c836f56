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
#include "support/bench_main.h"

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

}  // namespace

const std::vector<nutrun_bench::Ratio> kBenchRatios = {
    {"BM_TweenUpdate", "BM_PlainLoop", 3.0},
};
