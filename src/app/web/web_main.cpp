// nutrun in a web page: the same engine, game and assets as the desktop program, on the
// browser's half of the platform (platform/browser). The page's URL parameters are its command
// line (?scene=NAME, ?autoplay=1&seed=N, ?development=1, ?device=NAME, ?editor=1). The loop runs
// on the page's animation frames; saves live in IndexedDB, read before the game starts.
#include <emscripten.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/autoplay/run_driver.h"
#include "app/options.h"
#include "app/pause_key.h"
#include "game/GameTypes.h"
#include "platform/browser/page.h"
#include "platform/browser/storage.h"
#include "platform/browser/webgl_surface.h"
#include "platform/core/app.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/printable.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/core/trace.h"
#include "platform/platform.h"
#include "platform/sdk/service_recorder.h"
#include "platform/ui/screen.h"

namespace {

// Frames longer than this (a stall, a tab in the background) count as this long.
constexpr double kLongestFrame = 0.1;
// The automatic player steps the virtual clock; a slow page runs at most this many steps per
// animation frame to keep up with real time.
constexpr int kMostStepsPerFrame = 4;

// The URL's parameters as command-line arguments; unknown ones are left out.
EM_JS(char*, nutrun_url_arguments, (), {
    var params = new URLSearchParams(window.location.search);
    var args = [];
    var flags = {autoplay : '--autoplay', development : '--development', editor : '--editor'};
    var values = {scene : '--scene', seed : '--seed', device : '--device'};
    params.forEach(function(value, key) {
        if (flags[key]&& value != = '0' && value != = 'false')
            args.push(flags[key]);
        else if (values[key])
            args.push(values[key], value);
    });
    var text = args.join('\n');
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

std::vector<std::string> UrlArguments() {
    char* text = nutrun_url_arguments();
    std::vector<std::string> args;
    std::string all(text);
    free(text);
    size_t start = 0;
    while (!all.empty() && start <= all.size()) {
        size_t end = all.find('\n', start);
        if (end == std::string::npos)
            end = all.size();
        args.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    return args;
}

/// The game as the page runs it.
struct WebGame {
    app::Options options;
    std::unique_ptr<platform::Engine> engine;
    std::unique_ptr<platform::graphics::Surface> surface;
    app::RunDriver driver;
    double lastMs = 0, owedSeconds = 0;
    int64_t frame = 0;
    bool failed = false;
};
WebGame* gGame = nullptr;

void Fail(const std::string& message) {
    std::string line = "nutrun: " + message;
    platform::browser::ShowPageMessage(line.c_str());
    emscripten_log(EM_LOG_ERROR, "%s", line.c_str());
    gGame->failed = true;
}

bool Start() {
    WebGame& g = *gGame;
    std::string error;
    auto options = app::ParseOptions(UrlArguments(), error);
    if (!options) {
        Fail(error);
        return false;
    }
    g.options = *options;
    g.engine = std::make_unique<platform::Engine>();
    platform::ServiceRecorder::SetKeepInMemory(false);
    if (!g.driver.Prepare(g.options, error)) {
        Fail(error);
        return false;
    }
    const app::Options& o = g.options;
    platform::App::SetEditor(o.editor);
    platform::App::SetDevelopmentBuild(o.development);
    platform::App::SetPersistentDataPath(platform::browser::kPersistentDir);
    platform::App::SetAssetsPath("/assets");
    platform::Random::InitState(o.seed);
    platform::Log::SetEcho(true, platform::LogLevel::Warning);
    platform::Trace::SetStream(g.driver.Trace(&platform::browser::PageTraceStream()));
    if (!o.device.empty() && !platform::Screen::FindProfile(o.device)) {
        Fail("no device profile " + platform::Quoted(o.device));
        return false;
    }
    std::string warning;
    g.surface = platform::browser::OpenCanvas(error, warning);
    if (!g.surface) {
        Fail(error);
        return false;
    }
    if (!warning.empty())
        emscripten_log(EM_LOG_WARN, "nutrun: %s", warning.c_str());
    platform::Engine& engine = *g.engine;
    if (!engine.LoadBuildList(error) || !g.driver.Begin(engine.buildList(), error)) {
        Fail(error);
        return false;
    }
    if (engine.buildList().empty()) {
        Fail("the build list is empty");
        return false;
    }
    int start = 0;
    if (!o.scene.empty()) {
        start = engine.BuildIndexOf(o.scene);
        if (start < 0) {
            Fail("no scene " + platform::Quoted(o.scene) + " in the build list");
            return false;
        }
    }
    if (o.editor && start != 0 && !engine.LoadSceneNow(0, error)) {
        Fail(error);
        return false;
    }
    if (!engine.LoadSceneFileNow(engine.buildList()[static_cast<size_t>(start)], error)) {
        Fail(error);
        return false;
    }
    g.lastMs = platform::browser::PageNow();
    return true;
}

void Step(WebGame& g, float dt) {
    g.driver.BeforeFrame(*g.engine, g.frame, dt);
    g.engine->Frame(dt);
    ++g.frame;
}

void Tick() {
    WebGame& g = *gGame;
    if (g.failed)
        return;
    if (!g.engine) {
        // Saves come from IndexedDB first: the game must not start on an empty folder.
        if (platform::browser::StorageReady() && !Start())
            emscripten_cancel_main_loop();
        return;
    }
    platform::graphics::WindowSignals signals = g.surface->Pump();
    if (signals.escape)
        app::OpenPauseWindow(*g.engine);
    double now = platform::browser::PageNow();
    double dt = std::min(kLongestFrame, (now - g.lastMs) / 1000.0);
    g.lastMs = now;
    if (g.options.autoplay) {
        // The automatic player plays on the virtual clock, as headless runs do.
        double step = 1.0 / platform::Time::virtualFrameRate();
        g.owedSeconds = std::min(g.owedSeconds + dt, step * kMostStepsPerFrame);
        int steps = 0;
        do {
            if (g.driver.Done())
                break;
            Step(g, static_cast<float>(step));
            g.owedSeconds -= step;
        } while (++steps < kMostStepsPerFrame && g.owedSeconds >= step);
        g.owedSeconds = std::max(0.0, g.owedSeconds);
    } else {
        Step(g, static_cast<float>(dt));
    }
    if (!g.engine->sceneSwitchError().empty()) {
        Fail(g.engine->sceneSwitchError());
        return;
    }
    g.surface->Draw(*g.engine);
}

}  // namespace

int main() {
    platform::RegisterPlatformTypes();
    RegisterGameTypes();
    gGame = new WebGame();  // lives as long as the page
    platform::browser::AttachPage();
    platform::browser::MountStorage();
    emscripten_set_main_loop(Tick, 0, 1);
    return 0;
}
