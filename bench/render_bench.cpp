// The renderer's cost on this machine's software GL (Mesa llvmpipe, offscreen): a playground
// run with the finish script at 1280x720, timing each frame's simulation (engine.Frame) and
// its render (scene read into the draw list, GL drawing, glFinish) apart; median and 99th
// percentile of each, with draw calls and state changes per frame. The plain baseline is the
// same frame drawing only the sky (an empty draw list), so the ratio shows what the scene
// costs above the fixed cost of filling the screen. A second run plays Level 2 inside a
// started program (its pool, windows and effects), from the start button through the finish,
// the dance and the confetti.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <filesystem>
#include <string>

#include "app/frame_view.h"
#include "app/pointer_sink.h"
#include "platform/core/app.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/render/frame_builder.h"
#include "platform/render/gl/gl_context.h"
#include "platform/render/gl/scene_renderer.h"
#include "platform/ui/input.h"
#include "platform/ui/screen.h"
#include "support/bench_main.h"
#include "support/scratch_dir.h"

using namespace platform;

namespace {

constexpr int kWidth = 1280, kHeight = 720;
const std::pair<double, bool> kFinishScript[] = {{2.0, true},  {3.2, false}, {6.5, true},
                                                 {8.0, false}, {10.5, true}, {12.3, false}};

double Percentile(std::vector<double> v, double p) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1,
                      static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5))];
}

double Ms(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

struct Timings {
    std::vector<double> sim, draw, sky, total;
    double drawCalls = 0, stateChanges = 0, maxDrawCalls = 0, frames = 0;
};

/// Runs `frameCount` frames of `engine`, calling `press(now)` before each, and times them.
template <class Press>
void TimeFrames(Engine& engine, render::SceneRenderer& renderer, int frameCount, Press press,
                Timings& t) {
    // RENDER_BENCH_FRAMES shortens a run while trying things.
    if (const char* limit = std::getenv("RENDER_BENCH_FRAMES"))
        frameCount = std::max(1, std::atoi(limit));
    for (int frame = 0; frame < frameCount; ++frame) {
        press(Time::unscaledTime());
        auto t0 = std::chrono::steady_clock::now();
        engine.Frame(1.0f / 60.0f);
        auto t1 = std::chrono::steady_clock::now();
        renderer.Draw(render::BuildFrame(engine, kWidth, kHeight, app::HamsterFocus(engine)));
        glFinish();
        auto t2 = std::chrono::steady_clock::now();
        render::RenderStats stats = renderer.stats();
        // Baseline: the same frame with nothing but the sky.
        render::FrameDrawList empty;
        empty.width = kWidth;
        empty.height = kHeight;
        renderer.gl().Render(empty, nullptr);
        glFinish();
        auto t3 = std::chrono::steady_clock::now();
        t.sim.push_back(Ms(t1 - t0));
        t.draw.push_back(Ms(t2 - t1));
        t.sky.push_back(Ms(t3 - t2));
        t.total.push_back(Ms(t2 - t0));
        t.drawCalls += stats.drawCalls;
        t.stateChanges += stats.stateChanges;
        t.maxDrawCalls = std::max(t.maxDrawCalls, static_cast<double>(stats.drawCalls));
        ++t.frames;
    }
}

void Report(benchmark::State& state, const char* name, const Timings& t) {
    state.counters["sim_median_ms"] = Percentile(t.sim, 0.5);
    state.counters["sim_p99_ms"] = Percentile(t.sim, 0.99);
    state.counters["render_median_ms"] = Percentile(t.draw, 0.5);
    state.counters["render_p99_ms"] = Percentile(t.draw, 0.99);
    state.counters["sky_only_median_ms"] = Percentile(t.sky, 0.5);
    state.counters["draw_calls_per_frame"] = t.drawCalls / std::max(1.0, t.frames);
    state.counters["draw_calls_max"] = t.maxDrawCalls;
    state.counters["state_changes_per_frame"] = t.stateChanges / std::max(1.0, t.frames);
    double frameMedian = Percentile(t.total, 0.5);
    state.counters["frame_median_ms"] = frameMedian;
    state.counters["frame_p99_ms"] = Percentile(t.total, 0.99);
    std::printf(
        "%s: render vs sky-only baseline: %.2fx (median %.2f ms vs %.2f ms); frame (sim + "
        "render) median %.2f ms, p99 %.2f ms; %s 60 fps; draw calls max %.0f\n",
        name, Percentile(t.draw, 0.5) / std::max(1e-9, Percentile(t.sky, 0.5)),
        Percentile(t.draw, 0.5), Percentile(t.sky, 0.5), frameMedian, Percentile(t.total, 0.99),
        frameMedian < 1000.0 / 60 ? "holds" : "misses", t.maxDrawCalls);
}

/// A run's GL context and the renderer started in it; the renderer goes first, while its
/// context still stands.
struct Gl {
    std::unique_ptr<render::GlContext> context;
    render::SceneRenderer renderer;
};

/// The GL of a run, or null with the run skipped.
std::unique_ptr<Gl> OpenGl(benchmark::State& state) {
    auto gl = std::make_unique<Gl>();
    std::string error, warning;
    gl->context = render::GlContext::OpenOffscreen(kWidth, kHeight, error);
    if (!gl->context) {
        state.SkipWithError(error.c_str());
        return nullptr;
    }
    gl->context->MakeCurrent();
    if (!gl->renderer.Init(error, warning)) {
        state.SkipWithError(error.c_str());
        return nullptr;
    }
    return gl;
}

void BM_PlaygroundFrame1280x720(benchmark::State& state) {
    auto gl = OpenGl(state);
    if (!gl)
        return;
    render::SceneRenderer& renderer = gl->renderer;
    std::string error;
    Timings t;
    for (auto _ : state) {
        Engine engine;
        Screen::SetResolution(kWidth, kHeight);
        if (!engine.LoadBuildList(error) ||
            !engine.LoadSceneNow(engine.BuildIndexOf("Playground"), error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        size_t next = 0;
        // 14 s reaches the finish.
        TimeFrames(
            engine, renderer, 60 * 14,
            [&](double now) {
                while (next < std::size(kFinishScript) && kFinishScript[next].first <= now + 1e-9)
                    Input::SetPointerDown(kFinishScript[next++].second);
            },
            t);
    }
    Report(state, "playground", t);
}
BENCHMARK(BM_PlaygroundFrame1280x720)->Iterations(1)->Unit(benchmark::kMillisecond);

// Level 2 as a player plays it: the start button, two ropes, the nuts flying to the counter,
// dust, trails, the glow of each rope in reach, the finish with its dance and confetti.
struct Press {
    double at;
    const char* click;  // a button's name, or null for a press (down) or release
    bool down;
};
const Press kLevel2Script[] = {{0.4833, "Start Button", false},
                               {1.9333, nullptr, true},
                               {2.6, nullptr, false},
                               {9.0833, nullptr, true},
                               {9.8667, nullptr, false}};

void BM_LevelFrame1280x720(benchmark::State& state) {
    auto gl = OpenGl(state);
    if (!gl)
        return;
    render::SceneRenderer& renderer = gl->renderer;
    std::string error;
    const nutrun_bench::ScratchDir scratch("render-bench");
    const std::filesystem::path& data = scratch.path();
    Timings t;
    for (auto _ : state) {
        std::filesystem::remove_all(data);
        Engine engine;
        Screen::SetResolution(kWidth, kHeight);
        // An editor run: the boot scene's program-wide managers (the pool among them), then
        // the level, left open.
        App::SetEditor(true);
        App::SetDevelopmentBuild(true);
        App::SetPersistentDataPath(data.string());
        if (!engine.LoadBuildList(error) || !engine.LoadSceneNow(0, error) ||
            !engine.LoadSceneNow(engine.BuildIndexOf("Level_2"), error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        size_t next = 0;
        // 20 s: the finish at about 14 s, then the dance and the confetti.
        TimeFrames(
            engine, renderer, 60 * 20,
            [&](double now) {
                for (; next < std::size(kLevel2Script) && kLevel2Script[next].at <= now + 1e-9;
                     ++next) {
                    if (kLevel2Script[next].click)
                        app::DeliverClick(kLevel2Script[next].click);
                    else
                        app::DeliverPointer(kLevel2Script[next].down);
                }
            },
            t);
        App::SetEditor(false);
        App::SetDevelopmentBuild(false);
    }
    Report(state, "level 2", t);
}
BENCHMARK(BM_LevelFrame1280x720)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

// The render bench prints its own ratio (against the sky-only baseline) from its one run.
const std::vector<nutrun_bench::Ratio> kBenchRatios = {};
