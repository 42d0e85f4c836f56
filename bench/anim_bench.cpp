// Per-frame costs of the animation-side engine pieces: one hamster animator update (15 bones),
// a full particle effect step, a camera director step over the level's cameras, and spline
// lookups as a riding platform makes them every physics step.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/animation/animator.h"
#include "platform/animation/controllers.h"
#include "platform/camera/camera_director.h"
#include "platform/core/engine.h"
#include "platform/particles/particle_effect.h"
#include "platform/spline/spline.h"
#include "platform/spline/spline_follower.h"
#include "support/bench_main.h"

using namespace platform;

namespace {

// The loop starts at 1 because the root object takes the place of bone 0, so no child is made for
// it. The other bones all hang directly under the root, named by BoneName.
SceneObject* MakeRig(Engine& engine) {
    SceneObject* root = engine.CreateObject("Hamster");
    for (int i = 1; i < kBoneCount; ++i)
        engine.CreateObject(BoneName(static_cast<Bone>(i)), &root->transform());
    return root;
}

void BM_AnimatorRunning(benchmark::State& state) {
    Engine engine;
    auto* a = MakeRig(engine)->AddComponent<Animator>();
    a->SetController(BuiltinController("Hamster"));
    a->SetBool("IsRunning", true);
    // Counts updates across the whole run. frame / 30 is 0 for updates 1 to 29, 1 for 30 to 59 and
    // 2 for 60 to 89, so RunningState flips every 30 updates, half a second of animation.
    int frame = 0;
    for (auto _ : state) {
        a->SetFloat("RunningSpeed", 2.35f);
        // Reach now and then, so crossfades are part of the cost.
        a->SetFloat("RunningState", (++frame / 30) % 2 ? 1.0f : 0.0f);
        a->Advance(1.0f / 60);
    }
}
BENCHMARK(BM_AnimatorRunning);

void BM_ParticlesFull(benchmark::State& state) {
    Engine engine;
    auto* e = engine.CreateObject("Confetti")->AddComponent<ParticleEffect>();
    e->maxParticles = static_cast<int>(state.range(0));
    // The burst, the cap and the rate share one number (256 or 4096), so the effect is asked to
    // fill up at once. A lifetime of 100 is about 6,000 steps of 1/60, which keeps the count from
    // draining early in the run.
    e->burstCount = e->maxParticles;
    e->looping = true;
    e->rate = static_cast<float>(e->maxParticles);
    e->lifetime = 100;
    e->gravity = 9.81f;
    e->drag = 0.1f;
    e->Play();
    for (auto _ : state) {
        e->Simulate(1.0f / 60);
        benchmark::DoNotOptimize(e->particles().data());
    }
    // Items are counted by the cap, not by the particles alive at each step.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParticlesFull)->Arg(256)->Arg(4096);

void BM_CameraDirector(benchmark::State& state) {
    Engine engine;
    engine.CreateObject("Main Camera")->AddComponent<Camera>();
    SceneObject* target = engine.CreateObject("Camera Target");
    for (int i = 0; i < 4; ++i) {
        auto* c = engine.CreateObject("Cam")->AddComponent<VirtualCamera>();
        c->Follow(&target->transform());
        c->LookAt(&target->transform());
        // Priorities 0 to 3 differ, so no two cameras tie.
        c->priority = i;
    }
    auto& director = engine.System<CameraDirector>();
    float z = 0;
    for (auto _ : state) {
        // The target moves 0.25 units per step, 15 units a second, so the cameras have motion to
        // follow rather than a settled view.
        target->transform().SetPosition({0, 0, z += 0.25f});
        director.Step(1.0f / 60);
    }
}
BENCHMARK(BM_CameraDirector);

void BM_SplineFollowerStep(benchmark::State& state) {
    Engine engine;
    auto* s = engine.CreateObject("Track")->AddComponent<Spline>();
    std::vector<Vec3> points;
    // Twelve points in a zigzag: x alternates between 0 and 4 while z goes from 0 to 55, so the
    // track keeps turning.
    for (int i = 0; i < 12; ++i)
        points.push_back({(i % 2) * 4.0f, 0, i * 5.0f});
    s->SetPoints(points);
    auto* f = engine.CreateObject("Platform")->AddComponent<SplineFollower>();
    f->spline = Ref<Spline>(s);
    f->speed = 6;
    // A step covers 6 * 0.02 = 0.12 units. Turning back at the ends keeps the platform moving
    // however many iterations the library chooses.
    f->endBehaviour = SplineEndBehaviour::PingPong;
    for (auto _ : state)
        f->Advance(0.02f);
}
BENCHMARK(BM_SplineFollowerStep);

void BM_SplineRebuild(benchmark::State& state) {
    Engine engine;
    auto* s = engine.CreateObject("Track")->AddComponent<Spline>();
    // The points are built once, outside the loop, so only SetPoints and the length lookup are
    // timed.
    std::vector<Vec3> points;
    for (int i = 0; i < 12; ++i)
        points.push_back({(i % 2) * 4.0f, 0, i * 5.0f});
    for (auto _ : state) {
        s->SetPoints(points);
        benchmark::DoNotOptimize(s->length());
    }
}
BENCHMARK(BM_SplineRebuild);

}  // namespace

// No plain baseline: these are absolute per-frame costs.
const std::vector<nutrun_bench::Ratio> kBenchRatios = {};
