// A level's physics step, timed the same way by every build: the desktop's release build and
// the browser's build run under node print the same line, and bench/web/web_bench.py sets the
// two side by side. The tutorial and Level 1 are played by the automatic player on the virtual
// clock at one physics step a frame (50 frames a second), as many frames as asked.
//
// Usage: level_step_bench [FRAMES]   (default 1500: 30 s of game time)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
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

/// Seconds of CPU time of this thread (wall time where the runtime has no thread clock).
double CpuSeconds() {
#ifdef __EMSCRIPTEN__
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
#else
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
#endif
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::atoi(argv[1]) : 1500;
    platform::RegisterPlatformTypes();
    RegisterGameTypes();
    platform::Engine engine;
    platform::ServiceRecorder::SetKeepInMemory(false);
    char dir[] = "/tmp/nutrun-level-step-XXXXXX";
    if (!mkdtemp(dir)) {
        std::perror("level_step_bench: mkdtemp");
        return 1;
    }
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
    platform::PhysicsWorld& physics = platform::PhysicsWorld::Get();
    double bullet0 = physics.bulletSeconds();
    double start = CpuSeconds();
    for (int f = 0; f < frames; ++f) {
        driver.BeforeFrame(engine, f, 0.02f);
        engine.Frame(0.02f);
    }
    double total = CpuSeconds() - start;
    double bullet = physics.bulletSeconds() - bullet0;
    std::printf(
        "level step: %.1f us a frame (one physics step), %.1f us of it in Bullet, over %d "
        "frames in scene %s, %d errors logged\n",
        total / frames * 1e6, bullet / frames * 1e6, frames, engine.activeScene().name.c_str(),
        platform::Log::Count(platform::LogLevel::Error));
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return 0;
}
