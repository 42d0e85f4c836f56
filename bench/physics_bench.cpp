// The hamster's simulation cost. A 60-second headless playground run of the whole game
// (components, animator, ragdoll, physics) as × real time on one core with its peak memory;
// and, side by side, the game's cost per physics step on a track against stepping the very
// same Bullet bodies and joints raw, without the game around them, for 1, 4 and 16 hamsters
// and 30, 300 and 3,000 tiles. Run one configuration with
//   physics_bench --hamsters 4 --tiles 300
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>

#include <memory>
#include "platform/core/trace.h"

#include "game/GameTypes.h"
#include "level/GameOverListener.h"
#include "platform/assets/resources.h"
#include "platform/assets/scene_loader.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"
#include "platform/platform.h"
#include "platform/ui/input.h"
#include "player/GameLayers.h"
#include "player/PlayerInput.h"
#include "player/PlayerMovement.h"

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

// A track of `tiles` tiles (10 units long) with `hamsters` hamsters running on it one behind
// the other, 4 units apart: the game steers every hamster to the middle of the track, so side by
// side they would pile up.
constexpr float kHamsterSpacing = 4.0f;

struct Track {
    std::unique_ptr<Engine> engine;

    /// A running PlayerMovement on the hamster `root`, with its parts found in the rig.
    static void Wire(SceneObject& root, GameOverListener& listener) {
        auto* movement = root.AddComponent<PlayerMovement>();
        movement->data = {
            "data/Characteristic Data.asset.json",
            AssetCache::Load<PlayerCharacteristics>("data/Characteristic Data.asset.json")};
        movement->gameOverListener = &listener;
        movement->master = root.GetComponentInChildren<RagdollMaster>();
        movement->puppet = root.GetComponentInChildren<BalanceBehaviour>();
        movement->controller = root.GetComponent<CharacterController>();
        movement->anim = root.GetComponent<Animator>();
        auto body = [&](const char* path) {
            return root.transform().Find(path)->sceneObject().GetComponent<Rigidbody>();
        };
        movement->pelvis = body("Ragdoll/Pelvis Body");
        movement->leftHand = body("Ragdoll/Hand_L Body");
        movement->rightHand = body("Ragdoll/Hand_R Body");
    }

    Track(int hamsters, int tiles) {
        engine = std::make_unique<Engine>();
        GameLayers::Configure(PhysicsWorld::Get());
        for (int i = 0; i < tiles; ++i) {
            auto* tile = engine->CreateObject("Tile");
            tile->SetLayer(GameLayers::Ground);
            tile->transform().SetPosition({0, -0.5f, 5.0f + 10.0f * static_cast<float>(i)});
            tile->AddComponent<BoxCollider>()->SetSize({8, 1, 10});
        }
        auto* listener = engine->CreateObject("Game Over")->AddComponent<GameOverListener>();
        for (int h = 0; h < hamsters; ++h) {
            // The shipped prefab, placed and wired as a scene does before its hooks run.
            float z = 1 + kHamsterSpacing * static_cast<float>(h);
            SceneObject* hamster = SceneLoader::InstantiateLive(
                *engine, {"prefabs/Hamster.prefab.json"}, nullptr, [&](SceneObject& root) {
                    root.transform().SetPosition({0, 0.08f, z});
                    Wire(root, *listener);
                });
            hamster->GetComponent<PlayerMovement>()->SetRunningState();
        }
        // Past the start: running steadily, one physics step per frame from here on.
        for (int i = 0; i < 25; ++i)
            engine->Frame(0.02f);
    }

    /// True while every hamster is still running on the track.
    bool AllOnTrack() {
        for (auto* m : engine->FindObjectsOfType<PlayerMovement>())
            if (m->sceneObject().transform().position().y < -0.5f)
                return false;
        return true;
    }
};

// Each iteration times the same window of steps on a fresh track, so every configuration is
// measured running, never after the hamsters have left the end of a short track. The reported
// time is per step.
constexpr int kWindowSteps = 250;  // 5 s of running, 80 units: inside the 30-tile track

Track Prepared(benchmark::State& state) {
    return Track(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
}

// One frame of 0.02 s: exactly one physics step, with everything the game does around it.
void BM_GameStepOnTrack(benchmark::State& state) {
    double bullet = 0, queries = 0, total = 0;
    int64_t steps = 0;
    int bodies = 0, joints = 0;
    for (auto _ : state) {
        Track track = Prepared(state);
        PhysicsWorld& physics = PhysicsWorld::Get();
        double bullet0 = physics.bulletSeconds(), queries0 = physics.bulletQuerySeconds();
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kWindowSteps; ++i)
            track.engine->Frame(0.02f);
        double window =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(window / kWindowSteps);
        if (!track.AllOnTrack()) {
            state.SkipWithError("a hamster left the track inside the window");
            return;
        }
        bullet += physics.bulletSeconds() - bullet0;
        queries += physics.bulletQuerySeconds() - queries0;
        total += window;
        steps += kWindowSteps;
        bodies = physics.bullet().getNumCollisionObjects();
        joints = physics.bullet().getNumConstraints();
    }
    // Bullet's share of these very steps (its stepping, and the sweeps, contact tests and rays
    // the game asks of it), and everything else the game does per step.
    auto perStep = [&](double seconds) { return seconds / static_cast<double>(steps) * 1e6; };
    state.counters["bullet_us"] = perStep(bullet);
    state.counters["queries_us"] = perStep(queries);
    state.counters["game_us"] = perStep(total - bullet - queries);
    state.counters["total_over_bullet"] = total / (bullet + queries);
    state.counters["total_over_stepping"] = total / bullet;
    state.counters["bodies"] = bodies;
    state.counters["joints"] = joints;
}

// The same world, stepped by Bullet alone for the same window.
void BM_RawBulletStepOnTrack(benchmark::State& state) {
    int bodies = 0, joints = 0;
    for (auto _ : state) {
        Track track = Prepared(state);
        btDiscreteDynamicsWorld& world = PhysicsWorld::Get().bullet();
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kWindowSteps; ++i)
            world.stepSimulation(0.02f, 0, 0.02f);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
            kWindowSteps);
        bodies = world.getNumCollisionObjects();
        joints = world.getNumConstraints();
    }
    state.counters["bodies"] = bodies;
    state.counters["joints"] = joints;
}

/// Prints the ratios the targets are stated in: the game step over Bullet's share of it (one
/// run), the step per hamster against one hamster's, and the step with many tiles against 30.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& r : runs) {
            if (r.run_type != Run::RT_Iteration || r.error_occurred)
                continue;
            Key key{r.run_name.function_name, r.run_name.args};
            times_[key] = r.GetAdjustedRealTime();
            if (auto it = r.counters.find("total_over_bullet"); it != r.counters.end())
                overBullet_[key] = it->second.value;
            if (auto it = r.counters.find("total_over_stepping"); it != r.counters.end())
                overStepping_[key] = it->second.value;
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        auto line = [](const std::string& what, double x, double target) {
            std::printf("ratio %s = %.2f (target <= %.1f) %s\n", what.c_str(), x, target,
                        x <= target ? "ok" : "FAIL");
        };
        const std::string step = "BM_GameStepOnTrack";
        auto time = [&](const std::string& args) {
            auto it = times_.find(Key{step, args});
            return it == times_.end() ? 0.0 : it->second;
        };
        // The target is stated for one hamster on 30 tiles, or for the one configuration run.
        const std::string base = "hamsters:1/tiles:30";
        auto over = overBullet_.find(Key{step, base});
        if (over == overBullet_.end() && overBullet_.size() == 1)
            over = overBullet_.begin();
        if (over != overBullet_.end()) {
            line(step + "/" + over->first.args + " total / Bullet's share", over->second, 1.1);
            std::printf("ratio %s/%s total / Bullet's stepping alone = %.2f\n", step.c_str(),
                        over->first.args.c_str(), overStepping_[over->first]);
        }
        double one = time(base);
        if (one <= 0)
            return;
        for (int n : {4, 16}) {
            std::string args = "hamsters:" + std::to_string(n) + "/tiles:30";
            if (double t = time(args); t > 0)
                line(step + "/" + args + " per hamster / " + base, t / n / one, 1.2);
        }
        for (int n : {300, 3000}) {
            std::string args = "hamsters:1/tiles:" + std::to_string(n);
            if (double t = time(args); t > 0)
                line(step + "/" + args + " / " + base, t / one, 1.2);
        }
    }

  private:
    struct Key {
        std::string function, args;
        bool operator<(const Key& o) const {
            return function != o.function ? function < o.function : args < o.args;
        }
    };
    std::map<Key, double> times_, overBullet_, overStepping_;
};

// `--hamsters N` and `--tiles N` pick one configuration; they are taken out of the arguments
// before the benchmark library reads the rest.
bool TakeCount(int& argc, char** argv, const char* flag, int& out) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], flag) != 0)
            continue;
        char* end = nullptr;
        long n = i + 1 < argc ? std::strtol(argv[i + 1], &end, 10) : 0;
        if (i + 1 >= argc || *end != 0 || n < 1 || n > 100000) {
            std::fprintf(stderr, "physics_bench: %s takes a count from 1 to 100000\n", flag);
            std::exit(2);
        }
        out = static_cast<int>(n);
        for (int k = i; k + 2 <= argc; ++k)
            argv[k] = argv[k + 2];
        argc -= 2;
        return true;
    }
    return false;
}

}  // namespace

// Its own main: the configurations and ratio lines depend on the arguments.
int main(int argc, char** argv) {
    platform::RegisterPlatformTypes();
    RegisterGameTypes();
    int hamsters = 1, tiles = 30;
    bool chosen = TakeCount(argc, argv, "--hamsters", hamsters);
    chosen = TakeCount(argc, argv, "--tiles", tiles) || chosen;
    std::vector<std::pair<int, int>> configurations = {
        {1, 30}, {4, 30}, {16, 30}, {1, 300}, {1, 3000}};
    if (chosen)
        configurations = {{hamsters, tiles}};
    for (auto* fn : {&BM_GameStepOnTrack, &BM_RawBulletStepOnTrack}) {
        auto* b = benchmark::RegisterBenchmark(
            fn == &BM_GameStepOnTrack ? "BM_GameStepOnTrack" : "BM_RawBulletStepOnTrack", fn);
        b->ArgNames({"hamsters", "tiles"})
            ->Unit(benchmark::kMicrosecond)
            ->UseManualTime()
            ->Iterations(10);
        for (auto [h, t] : configurations)
            b->Args({h, t});
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
