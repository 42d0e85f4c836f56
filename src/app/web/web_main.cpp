// nutrun in a web page: the same engine, game and assets as the desktop program, on the
// browser's half of the platform (platform/browser). The page's URL parameters are its command
// line (?scene=NAME, ?autoplay=1&seed=N, ?frames=N, ?development=1, ?device=NAME, ?editor=1).
// The loop runs on the page's animation frames; saves live in IndexedDB, read before the game
// starts. Each animation frame plays the game frames of one tick that the page's clock owes
// (app::GameFrames), as the desktop's window does: the same presses at the same game times play
// the same run as a headless one however fast or unevenly the browser draws.
#include <emscripten.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/autoplay/run_driver.h"
#include "app/back_key.h"
#include "app/frame_view.h"
#include "app/game_frames.h"
#include "app/options.h"
#include "game/GameTypes.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/openal/openal_output.h"
#include "platform/browser/page.h"
#include "platform/browser/storage.h"
#include "platform/browser/webgl_surface.h"
#include "platform/core/app.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/printable.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/core/trace.h"
#include "platform/platform.h"
#include "platform/sdk/service_recorder.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/screen.h"
#include "platform/ui/selectable.h"
#include "settings/GameSettings.h"

namespace {

// Frames longer than this (a stall, a tab in the background) count as this long: a slow page
// plays at most this much game time a frame, falling behind real time rather than catching up
// in bursts.
constexpr double kLongestFrame = 0.1;

// The URL's parameters as command-line arguments; unknown ones are left out.
// clang-format off
EM_JS(char*, nutrun_url_arguments, (), {
    var params = new URLSearchParams(window.location.search);
    var args = [];
    var flags = {autoplay : '--autoplay', development : '--development', editor : '--editor'};
    var values = {scene : '--scene', seed : '--seed', device : '--device', frames : '--frames'};
    params.forEach(function(value, key) {
        if (flags[key] && value !== '0' && value !== 'false')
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
// clang-format on

// The page's count of drawn frames, the page clock at the first, the game's scaled time and
// whether the run has ended (window.nutrunFrames, nutrunFirstFrameMs, nutrunTime, nutrunDone):
// what a test or a bench waits on. The milliseconds the frames spent stepping the game and
// handing the picture to WebGL add up in nutrunStepMs and nutrunDrawMs (what a bench weighs
// against the frame rate).
// clang-format off
EM_JS(void, nutrun_frame_drawn, (double time, int done, double stepMs, double drawMs), {
    window.nutrunStepMs = (window.nutrunStepMs || 0) + stepMs;
    window.nutrunDrawMs = (window.nutrunDrawMs || 0) + drawMs;
    window.nutrunFrames = (window.nutrunFrames || 0) + 1;
    window.nutrunTime = time;
    if (window.nutrunFrames === 1)
        window.nutrunFirstFrameMs = performance.now();
    window.nutrunDone = done !== 0;
});
// clang-format on

// window.nutrunDescribeScreen(): the screen as the UI lays it out now, for tests (see
// nutrun_describe_screen).
// clang-format off
EM_JS(void, nutrun_install_describe, (), {
    window.nutrunDescribeScreen = function() {
        return JSON.parse(UTF8ToString(Module._nutrun_describe_screen()));
    };
});
// clang-format on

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

/// The sound device, counting what it is handed for the page (window.nutrunAudio).
class CountedOutput : public platform::audio::AudioOutput {
  public:
    explicit CountedOutput(std::unique_ptr<platform::audio::AudioOutput> device)
        : device_(std::move(device)) {}
    void Write(const int16_t* samples, size_t count) override {
        for (size_t i = 0; i < count; ++i)
            peak_ = std::max(peak_, std::abs(static_cast<int>(samples[i])));
        written_ += count;
        device_->Write(samples, count);
    }
    /// Tells the page what came since the last call.
    void Report() {
        platform::browser::PageAudioWritten(written_, peak_);
        written_ = 0;
        peak_ = 0;
    }

  private:
    std::unique_ptr<platform::audio::AudioOutput> device_;
    size_t written_ = 0;
    int peak_ = 0;
};

/// The game as the page runs it.
struct WebGame {
    app::Options options;
    std::unique_ptr<platform::Engine> engine;
    std::unique_ptr<platform::graphics::Surface> surface;
    std::optional<platform::DeviceProfile> profile;
    bool hidden = false;
    app::RunDriver driver;
    double lastMs = 0;
    app::GameFrames gameFrames;  // a displayed frame's game frames
    int64_t frame = 0;
    bool failed = false;
    std::unique_ptr<CountedOutput> speaker;
    bool audioTried = false;
};
WebGame* gGame = nullptr;

void Fail(const std::string& message) {
    std::string line = "nutrun: " + message;
    platform::browser::ShowPageMessage(line.c_str());
    emscripten_log(EM_LOG_ERROR, "%s", line.c_str());
    gGame->failed = true;
}

/// Screen from the canvas: its size, and its CSS safe area unless a device profile gives one.
void ApplySize(WebGame& g) {
    platform::graphics::ApplySize(g.surface->width(), g.surface->height(), g.profile);
    if (!g.profile)
        platform::Screen::SetSafeArea(platform::browser::PageSafeArea());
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
    GameSettings::ApplySaved();
    if (!o.device.empty()) {
        g.profile = platform::Screen::FindProfile(o.device);
        if (!g.profile) {
            Fail("no device profile " + platform::Quoted(o.device));
            return false;
        }
    }
    std::string warning;
    g.surface = platform::browser::OpenCanvas(error, warning, &g.hidden);
    if (!g.surface) {
        Fail(error);
        return false;
    }
    if (!warning.empty())
        emscripten_log(EM_LOG_WARN, "nutrun: %s", warning.c_str());
    ApplySize(g);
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
    platform::audio::AudioSystem::Get().SetStartListener([](const std::string& path, bool music) {
        platform::browser::PageSoundStarted(path, music, platform::Time::time());
    });
    g.lastMs = platform::browser::PageNow();
    return true;
}

/// The browser lets a page make sound only after the player touched it: the device opens on the
/// first press, and the page resumes it on the end of that press (a touch activates the page as
/// it ends) or the next; one line in the page's log and silent play when it cannot open.
void OpenAudio(WebGame& g) {
    g.audioTried = true;
    std::string error;
    auto device = platform::audio::OpenOpenAlOutput(platform::audio::kMixRate, error);
    if (device) {
        g.speaker = std::make_unique<CountedOutput>(std::move(device));
        platform::audio::AudioSystem::Get().AddOutput(g.speaker.get());
    } else
        emscripten_log(EM_LOG_WARN, "nutrun: %s; playing silent", error.c_str());
}

/// True once a run of a fixed number of frames has run them all.
bool Finished(const WebGame& g) {
    return g.options.frames && g.frame >= *g.options.frames;
}

/// One displayed frame: as game frames of the game's own rate (a page drawing slowly plays the
/// same course), each with the automatic player's or the replay's input before it; none once
/// the run has ended.
void Step(WebGame& g, double dt) {
    g.gameFrames.Run(dt, platform::Time::virtualFrameRate(), [&g](float frame) {
        if (Finished(g) || g.driver.Done())
            return false;
        g.driver.BeforeFrame(*g.engine, g.frame, frame);
        g.engine->Frame(frame);
        ++g.frame;
        return true;
    });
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
    platform::graphics::ApplySignals(signals, g.surface->width(), g.surface->height(), g.profile);
    if (signals.resized)
        ApplySize(g);
    if (g.hidden)
        app::PauseWhenLeft(*g.engine);
    if (!g.audioTried && !signals.pointers.empty())
        OpenAudio(g);
    double now = platform::browser::PageNow();
    double dt = std::min(kLongestFrame, (now - g.lastMs) / 1000.0);
    g.lastMs = now;
    Step(g, dt);
    if (!g.engine->sceneSwitchError().empty()) {
        Fail(g.engine->sceneSwitchError());
        return;
    }
    const double drawn = platform::browser::PageNow();
    app::DrawScene(*g.engine, *g.surface);
    if (g.speaker)
        g.speaker->Report();
    bool done = Finished(g) || g.driver.Done() || g.engine->quitRequested();
    const double end = platform::browser::PageNow();
    nutrun_frame_drawn(platform::Time::time(), done ? 1 : 0, drawn - now, end - drawn);
    if (done)
        emscripten_cancel_main_loop();  // the last frame stays on the page
}

}  // namespace

/// The canvas, the screen and its safe area as the UI has them, and the controls a press acts
/// on where they were drawn last: {"canvas": [w, h], "screen": [w, h], "safe": [x, y, w, h],
/// "buttons": [{"name": ..., "rect": [x, y, w, h]}]}, pixels from the bottom-left.
extern "C" EMSCRIPTEN_KEEPALIVE const char* nutrun_describe_screen() {
    static std::string text;
    nlohmann::json out;
    const platform::Rect safe = platform::Screen::safeArea();
    out["screen"] = {platform::Screen::width(), platform::Screen::height()};
    out["safe"] = {safe.x, safe.y, safe.width, safe.height};
    out["canvas"] = {0, 0};
    out["buttons"] = nlohmann::json::array();
    if (gGame && gGame->surface)
        out["canvas"] = {gGame->surface->width(), gGame->surface->height()};
    platform::EventSystem* events =
        gGame && gGame->engine ? platform::EventSystem::Current() : nullptr;
    if (events) {
        for (platform::Selectable* control :
             gGame->engine->FindObjectsOfType<platform::Selectable>()) {
            if (!control->IsInteractable())
                continue;
            for (const platform::UiDrawItem& item : events->DrawList()) {
                if (&item.graphic->sceneObject() != &control->sceneObject())
                    continue;
                const platform::Rect& r = item.screenRect;
                out["buttons"].push_back({{"name", control->sceneObject().name()},
                                          {"rect", {r.x, r.y, r.width, r.height}}});
                break;
            }
        }
    }
    text = out.dump();
    return text.c_str();
}

int main() {
    platform::RegisterPlatformTypes();
    RegisterGameTypes();
    gGame = new WebGame();  // lives as long as the page
    platform::browser::AttachPage();
    nutrun_install_describe();
    platform::browser::MountStorage();
    emscripten_set_main_loop(Tick, 0, 1);
    return 0;
}
