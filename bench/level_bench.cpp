// The level flow's costs, each beside a plain baseline:
// - loading a level scene (scene switch, its container, the windows, laying the track) against
//   reading and parsing that level's files with the JSON library alone;
// - a whole level played headless by script, per physics step, against stepping the very same
//   Bullet world raw;
// - peak memory after 10 and after 1,000 level cycles (load, run to the outcome, next) in one
//   process, which must not grow.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <sys/resource.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "app/ui_click.h"
#include "level/GameOverListener.h"
#include "level/LevelManager.h"
#include "platform/assets/resources.h"
#include "platform/assets/scene_loader.h"
#include "platform/core/app.h"
#include "platform/core/engine.h"
#include "platform/core/event.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/physics/physics_world.h"
#include "platform/sdk/service_recorder.h"
#include "platform/ui/input.h"
#include "save/GameSaver.h"
#include "support/bench_main.h"
#include "support/scratch_dir.h"

using namespace platform;

namespace {

/// Seconds of CPU time of this thread: the benches run on a shared machine.
double CpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double PeakMegabytes() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

/// The scene file and every asset file it names, directly or through the files it names.
std::vector<std::filesystem::path> FilesOf(const std::string& scene) {
    std::set<std::string> seen;
    std::vector<std::string> todo = {scene};
    std::vector<std::filesystem::path> out;
    while (!todo.empty()) {
        std::string rel = todo.back();
        todo.pop_back();
        if (!seen.insert(rel).second)
            continue;
        auto path = App::AssetsPath() / rel;
        if (!std::filesystem::exists(path))
            continue;
        out.push_back(path);
        std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& j) {
            if (j.is_string()) {
                const std::string& s = j.get_ref<const std::string&>();
                if (s.size() > 5 && s.compare(s.size() - 5, 5, ".json") == 0)
                    todo.push_back(s);
            } else if (j.is_structured()) {
                for (const auto& v : j)
                    walk(v);
            }
        };
        walk(nlohmann::json::parse(ReadAll(path)));
    }
    return out;
}

/// A fresh program: a new save in its own folder, the boot scene and its program-wide managers.
struct Program {
    nutrun_bench::ScratchDir scratch{"level-bench"};
    const std::filesystem::path& data = scratch.path();
    std::unique_ptr<Engine> engine;

    explicit Program(bool tutorialDone) {
        engine = std::make_unique<Engine>();
        App::SetPersistentDataPath(data);
        App::SetDevelopmentBuild(true);
        GameSaver::ResetStaticState();
        ServiceRecorder::Clear();
        GameSaver::Save()->TutorialCompleted = tutorialDone;
        GameSaver::SaveChanged();
        std::string error;
        if (!engine->LoadBuildList(error) || !engine->LoadSceneNow(0, error))
            throw std::runtime_error(error);
        engine->Frame(1.0f / 60);  // the level manager's first scene
    }
    ~Program() {
        GameSaver::ResetStaticState();
        engine.reset();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine->Frame(1.0f / 60);
    }
    void Click(const std::string& name) {
        if (!app::ClickButton(name))
            throw std::runtime_error("no button " + name);
        Frames(1);
    }
};

// First, so that the process's peak memory is this bench's own.
// Level cycles: level 5 opens with a lift bar over an obstacle, so a run with no presses ends
// in a loss a couple of seconds after the start; next goes back to level 5 each time.
void BM_LevelCycles(benchmark::State& state) {
    // As the program runs: outside calls are not kept in memory.
    ServiceRecorder::SetKeepInMemory(false);
    struct Restore {
        ~Restore() { ServiceRecorder::SetKeepInMemory(true); }
    } restore;
    for (auto _ : state) {
        Program p(true);
        GameSaver::Save()->CurrLevelIndex = 3;
        auto* manager = p.engine->FindObjectOfType<LevelManager>();
        bool over = false;
        GameOverListener::onLose.SubscribeOwned(&over, [&over] { over = true; });
        GameOverListener::onWin.SubscribeOwned(&over, [&over] { over = true; });
        manager->NextLevel();
        p.Frames(1);
        double at10 = 0;
        for (int cycle = 1; cycle <= 1000; ++cycle) {
            p.Frames(5);
            p.Click("Start Button");
            over = false;
            for (int f = 0; f < 600 && !over; ++f)
                p.Frames(1);
            if (!over) {
                state.SkipWithError("a cycle did not reach its outcome");
                return;
            }
            GameSaver::Save()->CurrLevelIndex = 3;
            manager->NextLevel();
            p.Frames(1);
            if (cycle == 10)
                at10 = PeakMegabytes();
        }
        double at1000 = PeakMegabytes();
        state.counters["peak_MB_at_10"] = at10;
        state.counters["peak_MB_at_1000"] = at1000;
        state.counters["growth_percent"] = (at1000 - at10) / at10 * 100;
        state.counters["errors_logged"] = Log::Count(LogLevel::Error);
        state.counters["log_entries"] = static_cast<double>(Log::Entries().size());
        state.counters["service_calls"] = static_cast<double>(ServiceRecorder::Calls().size());
        state.counters["objects"] = static_cast<double>(p.engine->AllObjects().size());
    }
}
BENCHMARK(BM_LevelCycles)->Unit(benchmark::kSecond)->Iterations(1);

void BM_LoadLevel(benchmark::State& state) {
    Program p(true);
    int index = p.engine->BuildIndexOf("Level_" + std::to_string(state.range(0)));
    std::string error;
    bool cold = state.range(1) != 0;
    for (auto _ : state) {
        if (cold) {
            SceneLoader::ClearCache();
            AssetCache::Clear();
        }
        if (!p.engine->LoadSceneNow(index, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        // The replaced scene's memory goes at the end of a frame, outside the measure.
        state.PauseTiming();
        p.engine->Frame(1.0f / 60);
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = PeakMegabytes();
    state.SetLabel(cold ? "caches emptied before each load" : "as the game loads, caches warm");
}
BENCHMARK(BM_LoadLevel)
    ->Args({1, 0})
    ->Args({30, 0})
    ->Args({1, 1})
    ->Args({30, 1})
    ->Unit(benchmark::kMicrosecond);

void BM_ParseLevelFiles(benchmark::State& state) {
    Program p(true);
    auto files = FilesOf("scenes/Level_" + std::to_string(state.range(0)) + ".scene.json");
    size_t bytes = 0;
    for (auto _ : state) {
        for (const auto& f : files) {
            std::string text = ReadAll(f);
            bytes += text.size();
            benchmark::DoNotOptimize(nlohmann::json::parse(text));
        }
    }
    state.counters["files"] = static_cast<double>(files.size());
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_ParseLevelFiles)->Arg(1)->Arg(30)->Unit(benchmark::kMicrosecond);

// The tutorial from its start button to the finish, by the shipped script's presses.
void BM_PlayTutorialPerStep(benchmark::State& state) {
    const std::pair<double, bool> presses[] = {
        {1.4, true}, {2.6, false}, {6.45, true}, {7.65, false}};
    double perStep = 0, bulletPerStep = 0, rawPerStep = 0;
    for (auto _ : state) {
        Program p(false);
        p.Frames(29);
        p.Click("Start Button");
        double t0 = Time::unscaledTime();
        PhysicsWorld& physics = PhysicsWorld::Get();
        double bullet0 = physics.bulletSeconds();
        int steps = 0;
        size_t next = 0;
        bool won = false;
        GameOverListener::onWin.SubscribeOwned(&won, [&won] { won = true; });
        double start = CpuSeconds();
        while (!won && Time::unscaledTime() - t0 < 15) {
            while (next < std::size(presses) && presses[next].first <= Time::unscaledTime() - t0)
                Input::SetPointerDown(presses[next++].second);
            // 50 frames a second: one physics step each, as on a device locked to the step.
            p.engine->Frame(0.02f);
            ++steps;
        }
        double total = CpuSeconds() - start;
        if (!won) {
            state.SkipWithError("the scripted run did not reach the finish");
            return;
        }
        perStep = total / steps;
        bulletPerStep = (physics.bulletSeconds() - bullet0) / steps;
        // The same world stepped by Bullet alone.
        btDiscreteDynamicsWorld& world = physics.bullet();
        double rawStart = CpuSeconds();
        for (int i = 0; i < steps; ++i)
            world.stepSimulation(0.02f, 0, 0.02f);
        rawPerStep = (CpuSeconds() - rawStart) / steps;
        state.counters["bodies"] = world.getNumCollisionObjects();
        state.counters["steps"] = steps;
    }
    state.counters["game_us_per_step"] = perStep * 1e6;
    state.counters["bullet_share_us"] = bulletPerStep * 1e6;
    state.counters["raw_bullet_us"] = rawPerStep * 1e6;
    state.counters["game_over_raw"] = perStep / rawPerStep;
    state.counters["game_over_bullet_share"] = perStep / bulletPerStep;
}
BENCHMARK(BM_PlayTutorialPerStep)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

const std::vector<nutrun_bench::Ratio> kBenchRatios = {
    {"BM_LoadLevel/1/0", "BM_ParseLevelFiles/1"},
    {"BM_LoadLevel/30/0", "BM_ParseLevelFiles/30"},
    {"BM_LoadLevel/1/1", "BM_ParseLevelFiles/1"},
    {"BM_LoadLevel/30/1", "BM_ParseLevelFiles/30"},
};
