// The hamster's simulation cost. A 60-second headless playground run of the whole game
// (components, animator, ragdoll, physics) as × real time on one core with its peak memory;
// and, side by side, the game's cost per physics step on a 30-tile track against stepping
// the very same Bullet bodies and joints raw, without the game around them.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <iostream>

#include <memory>
#include "platform/core/trace.h"

#include "level/GameOverListener.h"
#include "platform/assets/resources.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"
#include "platform/ui/input.h"
#include "player/GameLayers.h"
#include "player/HamsterRig.h"
#include "player/PlayerInput.h"
#include "player/PlayerMovement.h"
#include "support/bench_main.h"

using namespace platform;

namespace {

double PeakMegabytes() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

// The scripted presses that carry the hamster over the rope, the lift and the ride to the finish.
const std::pair<double, bool> kFinishScript[] = {{2.0, true},  {3.2, false}, {6.5, true},
                                                 {8.0, false}, {10.5, true}, {12.3, false}};

void BM_Playground60s(benchmark::State& state) {
    double simulated = 0, wall = 0;
    for (auto _ : state) {
        Engine engine;
        std::string error;
        if (!engine.LoadBuildList(error) ||
            !engine.LoadSceneNow(engine.BuildIndexOf("Playground"), error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        if (std::getenv("BENCH_TRACE"))
            platform::Trace::SetStream(&std::cerr);
        auto start = std::chrono::steady_clock::now();
        size_t next = 0;
        for (int frame = 0; frame < 60 * 60; ++frame) {
            double now = Time::unscaledTime();
            while (next < std::size(kFinishScript) && kFinishScript[next].first <= now + 1e-9)
                Input::SetPointerDown(kFinishScript[next++].second);  // routed by the UI
            engine.Frame(1.0f / 60.0f);
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        auto* movement = engine.FindObjectOfType<PlayerMovement>();
        if (!movement || !movement->IsWin()) {
            state.SkipWithError("the scripted run did not reach the finish");
            return;
        }
        simulated += 60.0;
    }
    state.counters["x_real_time"] = simulated / wall;
    state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_Playground60s)->Unit(benchmark::kMillisecond)->Iterations(3);

// A 30-tile track (8 × 10 units each) with the hamster running on it.
struct Track {
    std::unique_ptr<Engine> engine;
    PlayerMovement* movement = nullptr;

    Track() {
        engine = std::make_unique<Engine>();
        GameLayers::Configure(PhysicsWorld::Get());
        for (int i = 0; i < 30; ++i) {
            auto* tile = engine->CreateObject("Tile");
            tile->SetLayer(GameLayers::Ground);
            tile->transform().SetPosition({0, -0.5f, 5.0f + 10.0f * static_cast<float>(i)});
            tile->AddComponent<BoxCollider>()->SetSize({8, 1, 10});
        }
        auto* listener = engine->CreateObject("Game Over")->AddComponent<GameOverListener>();
        HamsterRig rig = BuildHamsterRig(*engine, {0, 0, 1});
        rig.root->SetActive(false);
        movement = rig.root->AddComponent<PlayerMovement>();
        movement->data = {
            "data/Characteristic Data.asset.json",
            AssetCache::Load<PlayerCharacteristics>("data/Characteristic Data.asset.json")};
        movement->gameOverListener = listener;
        movement->master = rig.master;
        movement->puppet = rig.puppet;
        movement->controller = rig.controller;
        movement->anim = rig.anim;
        movement->pelvis = rig.pelvis;
        movement->leftHand = rig.leftHand;
        movement->rightHand = rig.rightHand;
        rig.root->SetActive(true);
        movement->SetRunningState();
        // Past the start: running steadily, one physics step per frame from here on.
        for (int i = 0; i < 25; ++i)
            engine->Frame(0.02f);
    }
};

// One frame of 0.02 s: exactly one physics step, with everything the game does around it.
void BM_GameStepOnTrack(benchmark::State& state) {
    Track track;
    PhysicsWorld& physics = PhysicsWorld::Get();
    double bullet0 = physics.bulletSeconds();
    auto start = std::chrono::steady_clock::now();
    int64_t steps = 0;
    for (auto _ : state) {
        track.engine->Frame(0.02f);
        ++steps;
    }
    double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    double bullet = physics.bulletSeconds() - bullet0;
    // Bullet's share of these very steps, and everything else the game does per step.
    state.counters["bullet_us"] = bullet / static_cast<double>(steps) * 1e6;
    state.counters["game_us"] = (total - bullet) / static_cast<double>(steps) * 1e6;
    state.counters["total_over_bullet"] = total / bullet;
    state.counters["bodies"] = PhysicsWorld::Get().bullet().getNumCollisionObjects();
    state.counters["joints"] = PhysicsWorld::Get().bullet().getNumConstraints();
}
BENCHMARK(BM_GameStepOnTrack)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// The same world, stepped by Bullet alone.
void BM_RawBulletStepOnTrack(benchmark::State& state) {
    Track track;
    btDiscreteDynamicsWorld& world = PhysicsWorld::Get().bullet();
    for (auto _ : state)
        world.stepSimulation(0.02f, 0, 0.02f);
    state.counters["bodies"] = world.getNumCollisionObjects();
    state.counters["joints"] = world.getNumConstraints();
}
BENCHMARK(BM_RawBulletStepOnTrack)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

const std::vector<nutrun_bench::Ratio> kBenchRatios = {
    {"BM_GameStepOnTrack", "BM_RawBulletStepOnTrack"},
};
