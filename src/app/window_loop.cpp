/*
 * Turns real time into game frames: each pass pumps the window, hands the clamped time since the
 * last pass to RunGameFrames, draws the scene once and sleeps until the next deadline. The
 * callback given to RunGameFrames does the work of a single game frame and shares `result.frames`
 * with the loop condition, so the run limit holds however many frames one pass makes. Setup
 * failures return before the loop starts, except for sound, which is optional.
 */
#include "app/window_loop.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ostream>
#include <thread>

#include "app/back_key.h"
#include "app/frame_view.h"
#include "app/game_frames.h"
#include "app/run_length.h"
#include "platform/audio/audio_system.h"
#include "platform/core/printable.h"
#include "platform/core/time.h"
#include "platform/graphics/graphics.h"
#include "platform/ui/screen.h"

namespace app {

namespace {
constexpr int kDefaultWidth = 540, kDefaultHeight = 960;
// Frames longer than this (a stall, a dragged window) count as this long.
constexpr double kLongestFrame = 0.1;
}  // namespace

void WindowSize(const Options& o, int& width, int& height) {
    width = kDefaultWidth;
    height = kDefaultHeight;
    if (o.windowWidth > 0) {
        width = o.windowWidth;
        height = o.windowHeight;
    } else if (auto p = platform::Screen::FindProfile(o.device); p && !o.device.empty()) {
        // The profile's shape at most 960 points tall, as it fits a desktop.
        float s = std::min(1.0f, 960.0f / static_cast<float>(std::max(p->width, p->height)));
        // The longer side is what gets limited, and a small profile is never enlarged: 1080x1920
        // gives s = 0.5 and 540x960, while 1920x1080 gives 960x540. The floor of 64 keeps a very
        // narrow profile usable.
        width = std::max(64, static_cast<int>(std::lround(p->width * s)));
        height = std::max(64, static_cast<int>(std::lround(p->height * s)));
    }
}

std::optional<WindowRunResult> RunWindow(platform::Engine& engine, const Options& o,
                                         const std::function<bool(int, float)>& beforeFrame,
                                         std::string& error, std::ostream& err) {
    const platform::graphics::Backend* graphics = platform::graphics::GetBackend(error);
    if (!graphics)
        return std::nullopt;
    int w = 0, h = 0;
    WindowSize(o, w, h);
    std::string warning;
    auto window = graphics->openWindow("nutrun", w, h, error, warning);
    if (!window)
        return std::nullopt;
    const std::optional<platform::DeviceProfile> profile = platform::Screen::FindProfile(o.device);
    // Uses the size the window reports, which may differ from the one asked for, and sets it
    // before the first frame reads the screen.
    platform::graphics::ApplySize(window->width(), window->height(), profile);
    if (!warning.empty())
        err << "nutrun: " << warning << "\n";
    // Sound for the window's play; without a device the game plays silent.
    std::string audioError;
    std::unique_ptr<platform::audio::AudioOutput> speaker =
        graphics->openAudio ? graphics->openAudio(platform::audio::kMixRate, audioError) : nullptr;
    if (!speaker)
        err << "nutrun: " << (audioError.empty() ? "no sound device" : audioError)
            << "; playing silent\n";
    auto& audio = platform::audio::AudioSystem::Get();
    audio.AddOutput(speaker.get());

    using Clock = std::chrono::steady_clock;
    RunLength length(o, -1);
    WindowRunResult result;
    auto start = Clock::now(), last = start;
    auto nextFrame = start;
    while (length.More(result.frames)) {
        platform::graphics::WindowSignals s = window->Pump();
        platform::graphics::ApplySignals(s, window->width(), window->height(), profile);
        if (s.quit)
            break;
        if (s.escape)
            PressBack(engine);
        auto now = Clock::now();
        // After a two-second stall the game advances by 0.1 s instead of jumping, while
        // `result.seconds` still counts the full two.
        double dt = std::min(kLongestFrame, std::chrono::duration<double>(now - last).count());
        last = now;
        const bool more = RunGameFrames(dt, platform::Time::virtualFrameRate(), [&](float frame) {
            // Checked again here because the limit may be reached partway through a pass.
            if (!length.More(result.frames))
                return false;
            if (beforeFrame && !beforeFrame(result.frames, frame))
                return false;
            // Read before the frame runs, so the frame is counted at the rate it started with even
            // if the game changes the rate during it.
            const int fps = platform::Time::virtualFrameRate();
            engine.Frame(frame);
            length.Count(fps);
            ++result.frames;
            return !engine.quitRequested();
        });
        if (!more)
            break;
        DrawScene(engine, *window);
        window->Present();

        // Pace to the target frame rate; vsync holds it at the display's rate already when
        // the target is at least that.
        int target = platform::Time::targetFrameRate();
        if (target <= 0 && !window->vsync())
            target = 60;
        if (target > 0) {
            // Deadlines step from the previous deadline, not from now, so small delays do not add
            // up. At a target of 50 they fall at 20, 40 and 60 ms; a pass ending at 25 ms skips
            // its sleep and the next still aims for 40.
            nextFrame += std::chrono::duration_cast<Clock::duration>(
                std::chrono::duration<double>(1.0 / target));
            auto after = Clock::now();
            if (nextFrame > after)
                std::this_thread::sleep_until(nextFrame);
            else if (after - nextFrame > std::chrono::milliseconds(100))
                nextFrame = after;  // fell far behind: do not rush to catch up
        }
    }
    result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // The audio system holds a raw pointer, so it has to let go before `speaker` is destroyed on
    // return.
    audio.RemoveOutput(speaker.get());
    if (!o.screenshot.empty()) {
        // The loop can end right after a game frame without drawing it, so the scene is drawn
        // again before the pixels are read.
        DrawScene(engine, *window);
        result.screenshot = window->Read();
    }
    return result;
}

}  // namespace app
