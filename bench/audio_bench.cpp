// Cost of the sound mix: 32 looping effect voices (half of them at 24 kHz and some pitched, so
// resampled) and the music track at 48 kHz, mixed a frame at a time (800 samples, 1/60 s)
// through the engine's audio system, in frames of an empty scene, to an output that only takes
// the samples; and the mixer alone. Counters: `core_share`, the time as a share of the real
// time the samples last (shown in seconds per second: "2.5m" is 0.0025; the target is under
// 0.02 of one core), and `allocs_per_frame`, heap allocations per frame after the first second
// (the target is 0).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>

#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "support/bench_main.h"

namespace {
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

using namespace platform::audio;

namespace {

constexpr int kVoices = 32;
constexpr float kFrame = 1.0f / 60;

std::shared_ptr<const SoundClip> Tone(double freq, double seconds, int rate) {
    auto c = std::make_shared<SoundClip>();
    c->sampleRate = rate;
    c->samples.resize(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < c->samples.size(); ++i)
        c->samples[i] = 0.2f * static_cast<float>(std::sin(2 * M_PI * freq * i / rate));
    return c;
}

struct Sink : AudioOutput {
    long long sum = 0;
    void Write(const int16_t* s, size_t n) override {
        for (size_t i = 0; i < n; i += 97)
            sum += s[i];
    }
};

void BM_Mix32VoicesAndMusic(benchmark::State& state) {
    platform::Engine engine;
    Sink sink;
    AudioSystem& audio = AudioSystem::Get();
    audio.AddOutput(&sink);
    std::vector<std::shared_ptr<const SoundClip>> clips;
    for (int i = 0; i < kVoices; ++i) {
        clips.push_back(Tone(200 + 37 * i, 1.5, i % 2 ? 24000 : 48000));
        audio.Play(clips.back(), 0.5f, i % 4 == 1 ? 1.3f : 1.0f, true);
    }
    audio.PlayMusic(Tone(110, 8, 48000), 0.6f);
    // The first second: everything set up and playing.
    for (int i = 0; i < 60; ++i)
        engine.Frame(kFrame);
    const long before = allocations.load();
    long frames = 0;
    for (auto _ : state) {
        engine.Frame(kFrame);  // an empty scene's frame: the clock, then the audio step
        ++frames;
    }
    const long allocs = allocations.load() - before;
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
    state.counters["core_share"] =
        benchmark::Counter(static_cast<double>(frames) * kFrame,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["voices"] = audio.mixer().PlayingVoices();
    benchmark::DoNotOptimize(sink.sum);
    audio.RemoveOutput(&sink);
}
BENCHMARK(BM_Mix32VoicesAndMusic);

// The mixer alone, one frame's 800 samples a time; `core_share` is its time over the 1/60 s
// those samples last.
void BM_MixerFrame(benchmark::State& state) {
    Mixer m;
    std::vector<std::shared_ptr<const SoundClip>> clips;
    for (int i = 0; i < kVoices; ++i)
        m.Play(Tone(200 + 37 * i, 1.5, i % 2 ? 24000 : 48000), 0.5f, i % 4 == 1 ? 1.3f : 1.0f,
               true);
    m.PlayMusic(Tone(110, 8, 48000), 0.6f);
    std::vector<int16_t> out(800);
    for (auto _ : state) {
        m.Mix(out.data(), out.size());
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["core_share"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kFrame,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MixerFrame);

}  // namespace

const std::vector<nutrun_bench::Ratio> kBenchRatios = {};
