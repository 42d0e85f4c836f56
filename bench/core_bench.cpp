// Engine core costs side by side with their plain baselines: frame-hook dispatch, static
// events, and scene-file loading. Run: build/release/bench/core_bench
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "platform/assets/asset_json.h"
#include "platform/assets/component_registration.h"
#include "platform/assets/scene_loader.h"
#include "platform/core/app.h"
#include "platform/core/engine.h"
#include "platform/core/event.h"
#include "platform/core/time.h"
#include "platform/serialization/json_file.h"
#include "support/bench_main.h"

using namespace platform;

namespace {

// The hooks do nothing but add one, so the time measured is nearly all dispatch. The scene loading
// benchmark uses the same class as its component.
class Ticker : public Component {
  public:
    int ticks = 0;
    float rate = 1;
    void OnFrame() override { ++ticks; }
    void OnLateFrame() override { ++ticks; }
    // The name "rate" must match the key WriteBigScene puts under "fields". ticks is not listed,
    // so it is no part of the reflected data.
    template <class V>
    void Reflect(V& v) {
        v("rate", rate);
    }
};

constexpr int kComponents = 10000;

// One engine frame with no physics step: the frame and late hooks of every component.
void BM_EngineFrameHooks(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < kComponents; ++i)
        engine.CreateObject("t")->AddComponent<Ticker>();
    // Runs before the timed loop, so work done only once per component stays out of the result.
    engine.Frame(0.001f);  // first-frame hooks
    // With scaled time stopped, the 0.001 s frames cannot add up to a physics step, however many
    // iterations run.
    Time::SetTimeScale(0);
    for (auto _ : state)
        engine.Frame(0.001f);
    // An item is one component, so the time per item covers two hook calls.
    state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_EngineFrameHooks);

// The same virtual calls on the same objects in a plain loop.
void BM_PlainVirtualLoop(benchmark::State& state) {
    // The engine only creates and holds the objects here; its Frame is not called.
    Engine engine;
    std::vector<Component*> all;
    for (int i = 0; i < kComponents; ++i)
        all.push_back(engine.CreateObject("t")->AddComponent<Ticker>());
    for (auto _ : state) {
        // Two passes, all frame hooks and then all late hooks, through base pointers so that the
        // calls stay virtual.
        for (Component* c : all)
            c->OnFrame();
        for (Component* c : all)
            c->OnLateFrame();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_PlainVirtualLoop);

// Handlers live in other files in real code, so neither side may inline them.
struct Handler {
    int calls = 0;
    [[gnu::noinline]] void On(int v) { calls += v; }
};

void BM_EventRaise10(benchmark::State& state) {
    Engine engine;
    Event<int> e;
    // Sized once and not grown afterwards, because the event is given the address of each handler
    // and a reallocation would leave those pointers dangling.
    std::vector<Handler> hs(10);
    for (auto& h : hs)
        e.Subscribe(&h, &Handler::On);
    for (auto _ : state) {
        e.Invoke(1);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_EventRaise10);

void BM_DirectCalls10(benchmark::State& state) {
    std::vector<Handler> hs(10);
    std::vector<Handler*> ptrs;
    for (auto& h : hs)
        ptrs.push_back(&h);
    // Lets the pointer array escape, so the compiler must load the handlers' addresses instead of
    // working them out in advance.
    benchmark::DoNotOptimize(ptrs.data());
    for (auto _ : state) {
        for (Handler* h : ptrs)
            h->On(1);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DirectCalls10);

std::string Numbered(const char* prefix, int i) {
    std::string s(prefix);
    s += std::to_string(i);
    return s;
}

// Writes 1,000 objects with one Ticker each and returns the folder to use as the assets path. Both
// scene benchmarks call it and overwrite the same file with the same content, so they read equal
// input.
std::filesystem::path WriteBigScene() {
    auto dir = std::filesystem::temp_directory_path() / "nutrun-bench-assets";
    std::filesystem::create_directories(dir / "scenes");
    nlohmann::json objects = nlohmann::json::array();
    // Values vary with i: object 400 has the id "o400", position (400, 0.5, -800), rotation 400 %
    // 360 = 40 about y, and rate 200.
    for (int i = 0; i < 1000; ++i)
        objects.push_back(
            {{"id", Numbered("o", i)},
             {"name", Numbered("Object ", i)},
             {"position", {i * 1.0, 0.5, -i * 2.0}},
             {"rotation", {0, i % 360, 0}},
             {"components", {{{"type", "Ticker"}, {"fields", {{"rate", i * 0.5}}}}}}});
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a caller reads it.
    std::ofstream(dir / "scenes" / "Big.scene.json")
        << nlohmann::json{{"objects", objects}}.dump(1);
    return dir;
}

void BM_LoadScene1000(benchmark::State& state) {
    // Must come before the load, since the scene file refers to the component only by the string
    // "Ticker".
    RegisterComponent<Ticker>("Ticker");
    Engine engine;
    App::SetAssetsPath(WriteBigScene());
    for (auto _ : state) {
        std::string error;
        if (!engine.LoadSceneFileNow("scenes/Big.scene.json", error))
            state.SkipWithError(error.c_str());
        state.PauseTiming();
        engine.Frame(0.001f);  // frees the previous copy outside the measured part
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadScene1000)->Unit(benchmark::kMicrosecond);

// The baseline for BM_LoadScene1000: the same file read and parsed, with no objects or components
// made from it.
void BM_ParseScene1000JsonOnly(benchmark::State& state) {
    Engine engine;
    App::SetAssetsPath(WriteBigScene());
    for (auto _ : state) {
        std::string error;
        auto json = ReadAssetJson("scenes/Big.scene.json", error);
        benchmark::DoNotOptimize(json);
    }
}
BENCHMARK(BM_ParseScene1000JsonOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

// Both sides of a pair do matching work per iteration: 20,000 hook calls, 10 handler calls, or one
// 1,000-object file. The names are plain strings the compiler does not check, so renaming a
// benchmark means changing it here too.
const std::vector<nutrun_bench::Ratio> kBenchRatios = {
    {"BM_EngineFrameHooks", "BM_PlainVirtualLoop", 2.0},
    {"BM_EventRaise10", "BM_DirectCalls10", 2.0},
    {"BM_LoadScene1000", "BM_ParseScene1000JsonOnly", 3.0},
};
