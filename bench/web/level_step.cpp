// A level's physics step, timed the same way by every build: the desktop's release build and
// the browser's build run under node print the same line, and bench/web/web_bench.py sets the
// two side by side. The tutorial and Level 1 are played by the automatic player on the virtual
// clock at one physics step a frame (50 frames a second): WARMUP frames untimed, then FRAMES
// timed. The warm-up lets the browser's engine finish compiling the program's hot code (it
// starts on a quick first tier), so the figure is the one a page sees once playing.
//
// Usage: level_step_bench [FRAMES [WARMUP]]   (default 1500 and 500: 30 s and 10 s of game time)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/autoplay/run_driver.h"
#include "app/options.h"
#include "game/GameTypes.h"
#include "platform/core/app.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/trace.h"
#include "platform/physics/physics_world.h"
#include "platform/platform.h"
#include "platform/sdk/service_recorder.h"

namespace {

/// Seconds of the steady clock: the one clock both runtimes have, and the one the physics
/// world times Bullet by, so the two builds' figures and their Bullet parts compare like for
/// like (web_bench.py takes the best of several runs to leave out a busy machine's stalls).
double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

/// Plays the warm-up and the timed frames with its saves in `dir`; 1 when the run cannot start.
int Run(const char* dir, int frames, int warmup) {
    platform::RegisterPlatformTypes();
    RegisterGameTypes();
    platform::Engine engine;
    platform::ServiceRecorder::SetKeepInMemory(false);
    platform::App::SetPersistentDataPath(dir);
    platform::Random::InitState(1);
    app::Options o;
    o.autoplay = true;
    app::RunDriver driver;
    // The automatic player reads the trace (the outcomes); nothing else does.
    platform::Trace::SetStream(driver.Trace(nullptr));
    std::string error;
    if (!driver.Prepare(o, error) || !engine.LoadBuildList(error) ||
        !driver.Begin(engine.buildList(), error) ||
        !engine.LoadSceneFileNow(engine.buildList()[0], error)) {
        std::fprintf(stderr, "level_step_bench: %s\n", error.c_str());
        return 1;
    }
    int f = 0;
    for (; f < warmup; ++f) {
        driver.BeforeFrame(engine, f, 0.02f);
        engine.Frame(0.02f);
    }
    platform::PhysicsWorld& physics = platform::PhysicsWorld::Get();
    double bullet0 = physics.bulletSeconds();
    double start = WallSeconds();
    for (; f < warmup + frames; ++f) {
        driver.BeforeFrame(engine, f, 0.02f);
        engine.Frame(0.02f);
    }
    double total = WallSeconds() - start;
    double bullet = physics.bulletSeconds() - bullet0;
    std::printf(
        "level step: %.1f us a frame (one physics step, wall time), %.1f us of it in Bullet, over "
        "%d frames after %d in scene %s, %d errors logged\n",
        total / frames * 1e6, bullet / frames * 1e6, frames, warmup,
        engine.activeScene().name.c_str(), platform::Log::Count(platform::LogLevel::Error));
    // A run that logged errors did not play what it should: its figure says nothing.
    if (platform::Log::Count(platform::LogLevel::Error) > 0) {
        std::fprintf(stderr, "level_step_bench: %s\n", platform::Log::FirstError().c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::atoi(argv[1]) : 1500;
    const int warmup = argc > 2 ? std::atoi(argv[2]) : 500;
    char dir[] = "/tmp/nutrun-level-step-XXXXXX";
    if (!mkdtemp(dir)) {
        std::perror("level_step_bench: mkdtemp");
        return 1;
    }
    // The folder goes however the run ended, once its engine (which writes the saves) is gone.
    const int status = Run(dir, frames, warmup);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return status;
}
