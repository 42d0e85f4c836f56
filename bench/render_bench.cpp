// The renderer's cost on this machine's software GL (Mesa llvmpipe, offscreen): a playground
// run with the finish script at 1280x720, timing each frame's simulation (engine.Frame) and
// its render (scene read into the draw list, GL drawing, glFinish) apart; median and 99th
// percentile of each, with draw calls and state changes per frame. The plain baseline is the
// same frame drawing only the sky (an empty draw list), so the ratio shows what the scene
// costs above the fixed cost of filling the screen.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/frame_view.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/render/frame_builder.h"
#include "platform/render/gl/gl_context.h"
#include "platform/render/gl/scene_renderer.h"
#include "platform/ui/input.h"
#include "platform/ui/screen.h"
#include "support/bench_main.h"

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

void BM_PlaygroundFrame1280x720(benchmark::State& state) {
    std::string error;
    auto context = render::GlContext::OpenOffscreen(kWidth, kHeight, error);
    if (!context) {
        state.SkipWithError(error.c_str());
        return;
    }
    context->MakeCurrent();
    render::SceneRenderer renderer;
    std::string warning;
    if (!renderer.Init(error, warning)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<double> sim, draw, sky, total;
    double drawCalls = 0, stateChanges = 0, maxDrawCalls = 0, frames = 0;
    for (auto _ : state) {
        Engine engine;
        Screen::SetResolution(kWidth, kHeight);
        if (!engine.LoadBuildList(error) ||
            !engine.LoadSceneNow(engine.BuildIndexOf("Playground"), error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        size_t next = 0;
        // 14 s reaches the finish; RENDER_BENCH_FRAMES shortens a run while trying things.
        const char* limit = std::getenv("RENDER_BENCH_FRAMES");
        int frameCount = limit ? std::max(1, std::atoi(limit)) : 60 * 14;
        for (int frame = 0; frame < frameCount; ++frame) {
            double now = Time::unscaledTime();
            while (next < std::size(kFinishScript) && kFinishScript[next].first <= now + 1e-9)
                Input::SetPointerDown(kFinishScript[next++].second);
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
            sim.push_back(Ms(t1 - t0));
            draw.push_back(Ms(t2 - t1));
            sky.push_back(Ms(t3 - t2));
            total.push_back(Ms(t2 - t0));
            drawCalls += stats.drawCalls;
            stateChanges += stats.stateChanges;
            maxDrawCalls = std::max(maxDrawCalls, static_cast<double>(stats.drawCalls));
            ++frames;
        }
    }
    state.counters["sim_median_ms"] = Percentile(sim, 0.5);
    state.counters["sim_p99_ms"] = Percentile(sim, 0.99);
    state.counters["render_median_ms"] = Percentile(draw, 0.5);
    state.counters["render_p99_ms"] = Percentile(draw, 0.99);
    state.counters["sky_only_median_ms"] = Percentile(sky, 0.5);
    state.counters["draw_calls_per_frame"] = drawCalls / std::max(1.0, frames);
    state.counters["draw_calls_max"] = maxDrawCalls;
    state.counters["state_changes_per_frame"] = stateChanges / std::max(1.0, frames);
    double frameMedian = Percentile(total, 0.5);
    state.counters["frame_median_ms"] = frameMedian;
    state.counters["frame_p99_ms"] = Percentile(total, 0.99);
    std::printf(
        "render vs sky-only baseline: %.2fx (median %.2f ms vs %.2f ms); frame (sim + "
        "render) median %.2f ms, p99 %.2f ms; %s 60 fps\n",
        Percentile(draw, 0.5) / std::max(1e-9, Percentile(sky, 0.5)), Percentile(draw, 0.5),
        Percentile(sky, 0.5), frameMedian, Percentile(total, 0.99),
        frameMedian < 1000.0 / 60 ? "holds" : "misses");
}
BENCHMARK(BM_PlaygroundFrame1280x720)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

// The render bench prints its own ratio (against the sky-only baseline) from its one run.
const std::vector<nutrun_bench::Ratio> kBenchRatios = {};
