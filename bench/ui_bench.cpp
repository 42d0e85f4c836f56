// Cost of routing a pointer event through a canvas of 500 elements: 50 panels of 9 children,
// every element an image that takes events, one button per panel. A press and a release go to
// the button of the last panel; each counts as one event.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "support/bench_main.h"

using namespace platform;

namespace {

struct UiScene {
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    int clicks = 0;
    Vec2 target;

    UiScene() {
        SceneObject* canvas = engine->CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        for (int p = 0; p < 50; ++p) {
            SceneObject* panel = Element("Panel " + std::to_string(p), canvas,
                                         {float(p % 5) * 200, float(p / 5) * 190}, {200, 190});
            for (int c = 0; c < 9; ++c) {
                SceneObject* child = Element("Item " + std::to_string(c), panel,
                                             {float(c % 3) * 60, float(c / 3) * 60}, {55, 55});
                if (c == 4) {
                    auto* b = child->AddComponent<Button>();
                    b->onClick.AddListener(this, [this] { ++clicks; });
                }
            }
        }
        // The centre of the button of the last panel (drawn last, found first from the top).
        target = {4 * 200 + 60 + 27, 9 * 190 + 60 + 27};
        engine->Frame(1.0f / 60);
    }
    SceneObject* Element(const std::string& name, SceneObject* parent, Vec2 pos, Vec2 size) {
        SceneObject* o = engine->CreateObject(name, &parent->transform());
        o->AddComponent<RectTransform>()->Set({0, 0}, {0, 0}, {0, 0}, pos, size);
        o->AddComponent<Image>();
        return o;
    }
};

void Finish(benchmark::State& state, const UiScene& s) {
    if (s.clicks != static_cast<int>(state.iterations()))
        state.SkipWithError("button missed");
    state.SetItemsProcessed(state.iterations() * 2);
    // Seconds per event (shown with an SI prefix, "n" for nanoseconds).
    state.counters["per_event"] =
        benchmark::Counter(static_cast<double>(state.iterations() * 2),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

/// Events within one frame: the draw list is built once and reused.
void BM_RoutePointerEvent(benchmark::State& state) {
    UiScene s;
    EventSystem& es = *EventSystem::Current();
    for (auto _ : state) {
        es.PointerDown(0, s.target);
        es.PointerUp(0, s.target);
    }
    Finish(state, s);
}
BENCHMARK(BM_RoutePointerEvent);

/// Each event after a layout change: the draw list of all 500 elements is rebuilt first, as
/// at the first event of every frame.
void BM_RoutePointerEventAfterLayoutChange(benchmark::State& state) {
    UiScene s;
    EventSystem& es = *EventSystem::Current();
    for (auto _ : state) {
        EventSystem::MarkLayoutChanged();
        es.PointerDown(0, s.target);
        EventSystem::MarkLayoutChanged();
        es.PointerUp(0, s.target);
    }
    Finish(state, s);
}
BENCHMARK(BM_RoutePointerEventAfterLayoutChange);

}  // namespace

// No plain baseline: these are absolute per-frame costs.
const std::vector<nutrun_bench::Ratio> kBenchRatios = {};
