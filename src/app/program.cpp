#include "app/program.h"

#include <cmath>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "app/autoplay/check_levels.h"
#include "app/autoplay/run_driver.h"
#include "app/command_line.h"
#include "app/data_lock.h"
#include "app/frame_view.h"
#include "app/input_script.h"
#include "app/options.h"
#include "app/pointer_sink.h"
#include "app/run_length.h"
#include "app/screenshot.h"
#include "game/GameTypes.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/wav_writer.h"
#include "platform/core/app.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/printable.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/core/trace.h"
#include "platform/graphics/graphics.h"
#include "platform/platform.h"
#include "platform/render/side_view.h"
#include "platform/sdk/service_recorder.h"
#include "platform/serialization/output_file.h"
#include "platform/ui/screen.h"
#include "settings/GameSettings.h"

#include "app/prefs_command.h"
#include "app/save_command.h"
#include "app/ui_click.h"
#include "app/window_loop.h"

namespace app {

namespace {

// How its failures start.
constexpr std::string_view kWho = "nutrun";
constexpr int kHeadlessDefaultFrames = 600;

/// Outputs that could not be written. The run goes on without them, and each is reported
/// once at its end with exit code 1: a trace or log that silently stops is a lie.
struct FailedWrites {
    std::vector<std::string> messages;
    void Add(const std::string& what, const std::string& path) {
        messages.push_back("cannot write " + what + " " + platform::Printable(path, 200));
    }
};

/// What a run writes to that must outlive its engine: the hooks that run while the engine
/// goes may still trace.
struct RunScope {
    std::unique_ptr<DataFolderLock> dataLock;
    std::unique_ptr<platform::OutputFile> traceFile;
    std::unique_ptr<platform::audio::WavWriter> audioFile;
};

/// The renderer drawing headless runs offscreen (--headless --render): null with `error` when
/// the graphics or a GL context cannot be had.
std::unique_ptr<platform::graphics::Surface> OpenOffscreen(int width, int height,
                                                           std::string& error, std::ostream& err) {
    const platform::graphics::Backend* graphics = platform::graphics::GetBackend(error);
    if (!graphics)
        return nullptr;
    std::string warning;
    auto surface = graphics->openOffscreen(width, height, error, warning);
    if (surface && !warning.empty())
        err << "nutrun: " << warning << "\n";
    return surface;
}

int RunCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               const RunHooks& hooks);

}  // namespace

int RunProgram(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        return RunProgram(args, std::cout, std::cerr);
    } catch (const std::exception& e) {
        // A failure no check foresaw (the file system refusing the data directory, say) is
        // still one line, not an abort.
        std::cerr << "nutrun: " << platform::Printable(e.what(), 400) << "\n";
        return 2;
    }
}

int RunProgram(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return RunProgram(args, out, err, RunHooks{});
}

int RunProgram(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               const RunHooks& hooks) {
    int code = RunCommand(args, out, err, hooks);
    // What went to standard output must have arrived: a closed or full output is an error.
    out.flush();
    if (!out) {
        err << "nutrun: cannot write to standard output\n";
        return code == 0 ? 1 : code;
    }
    return code;
}

namespace {

int RunCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               const RunHooks& hooks) {
    platform::RegisterPlatformTypes();
    RegisterGameTypes();
    if (!args.empty() && args[0] == "save")
        return RunSaveCommand({args.begin() + 1, args.end()}, out, err);
    if (!args.empty() && args[0] == "check-levels")
        return RunCheckLevels({args.begin() + 1, args.end()}, out, err);
    if (!args.empty() && args[0] == "prefs")
        return RunPrefsCommand({args.begin() + 1, args.end()}, out, err);
    std::string error;
    auto options = ParseOptions(args, error);
    if (!options)
        return FailUnlessLogged(err, kWho, error);
    if (options->help) {
        out << Usage();
        return 0;
    }
    Options o = *options;
    std::error_code ec;
    if (!o.assets.empty() && !std::filesystem::is_directory(o.assets, ec))
        return FailUnlessLogged(
            err, kWho, "--assets " + platform::Printable(o.assets, 200) + ": not a directory");
    RunScope scope;
    // The driver's trace tee and replay folder outlive the engine, whose teardown hooks may
    // still trace or save.
    RunDriver driver(hooks);
    // Everything the run sets below (settings, seed, log, trace, recorders) belongs to this
    // engine and goes with it: an earlier in-process run leaves nothing behind.
    platform::Engine engine;
    // The run's outside calls go to --analytics-log; kept in memory they would pile up.
    platform::ServiceRecorder::SetKeepInMemory(false);
    FailedWrites failed;
    if (!driver.Prepare(o, error))
        return FailUnlessLogged(err, kWho, error);

    platform::App::SetEditor(o.editor);
    platform::App::SetDevelopmentBuild(o.development);
    if (!o.dataDir.empty())
        platform::App::SetPersistentDataPath(o.dataDir);
    scope.dataLock = DataFolderLock::Take(platform::App::PersistentDataPath().string(), error);
    if (!scope.dataLock)
        return FailUnlessLogged(err, kWho, error);
    if (!o.assets.empty())
        platform::App::SetAssetsPath(o.assets);
    platform::Random::InitState(o.seed);
    platform::Log::SetEcho(true, platform::LogLevel::Warning);
    const bool analytics = !o.analyticsLog.empty();
    if (analytics && !platform::ServiceRecorder::SetLogFile(o.analyticsLog, error))
        failed.messages.push_back(error);
    std::ostream* traceOut = nullptr;
    if (o.trace == "-") {
        traceOut = &out;
    } else if (!o.trace.empty()) {
        scope.traceFile = platform::OutputFile::Open(o.trace, "the trace", error);
        if (scope.traceFile)
            traceOut = &scope.traceFile->stream();
        else
            failed.messages.push_back(error);
    }
    platform::Trace::SetStream(driver.Trace(traceOut));
    // The player's sound and haptics choices, before anything plays.
    GameSettings::ApplySaved();
    if (!o.audioOut.empty()) {
        scope.audioFile = std::make_unique<platform::audio::WavWriter>();
        if (scope.audioFile->Open(o.audioOut, platform::audio::kMixRate)) {
            platform::audio::AudioSystem::Get().AddOutput(scope.audioFile.get());
        } else {
            failed.Add("the audio", o.audioOut);
            scope.audioFile.reset();
        }
    }
    std::optional<InputScriptPlayer> script;
    std::string clickError;
    if (!o.input.empty()) {
        auto events = ReadInputScript(o.input, error);
        if (!events)
            return FailUnlessLogged(err, kWho, error);
        script.emplace(std::move(*events), [&o, &clickError](const PointerEvent& e) {
            if (e.click.empty()) {
                DeliverPointer(e.down);
                return;
            }
            if (!DeliverClick(e.click) && clickError.empty())
                clickError = o.input + ":" + std::to_string(e.line) + ": no active button named " +
                             platform::Quoted(e.click);
        });
    }
    if (!o.device.empty()) {
        if (!platform::Screen::FindProfile(o.device))
            return FailUnlessLogged(
                err, kWho, "no device profile " + platform::Quoted(o.device) + " (see --help)");
        platform::Screen::ApplyProfile(o.device);
    }
    if (!engine.LoadBuildList(error) || !driver.Begin(engine.buildList(), error))
        return FailUnlessLogged(err, kWho, error);
    int start = 0;
    if (!o.scene.empty()) {
        start = engine.BuildIndexOf(o.scene);
        if (start < 0)
            return FailUnlessLogged(err, kWho,
                                    "no scene " + platform::Quoted(o.scene) + " in the build list");
    }
    if (engine.buildList().empty())
        return FailUnlessLogged(err, kWho, "the build list is empty");
    // An editor run opens the chosen scene inside a started program: the boot scene's
    // program-wide managers come first, and the level manager then decides by the editor's
    // "IsLoadOnStart" whether it replaces that scene.
    if (o.editor && start != 0 && !engine.LoadSceneNow(0, error))
        return FailUnlessLogged(err, kWho, error);
    std::string path = engine.buildList()[static_cast<size_t>(start)];
    if (!engine.LoadSceneFileNow(path, error))
        return FailUnlessLogged(err, kWho, error);

    // Each frame starts with the script's presses and the driver's; false ends the run.
    auto beforeFrame = [&](int frame, float dt) {
        if (driver.Done())
            return false;
        driver.BeforeFrame(engine, frame, dt);
        if (script)
            script->Apply(platform::Time::unscaledTime());
        return clickError.empty() && engine.sceneSwitchError().empty();
    };
    std::optional<platform::Texture2D> shot;
    std::optional<WindowRunResult> window;
    if (!o.headless) {
        std::string windowError;
        window = RunWindow(engine, o, beforeFrame, windowError, err);
        if (!window)
            err << "nutrun: " << windowError << "; running headless (--headless)\n";
        else if (window->screenshot)
            shot = std::move(window->screenshot);
    }
    int ran = window ? window->frames : 0;
    if (!window) {
        // Headless: the virtual clock, and the renderer offscreen when asked for.
        std::unique_ptr<platform::graphics::Surface> offscreen;
        if (o.render) {
            if (o.windowWidth > 0)
                platform::Screen::SetResolution(o.windowWidth, o.windowHeight);
            std::string glError;
            offscreen =
                OpenOffscreen(platform::Screen::width(), platform::Screen::height(), glError, err);
            if (!offscreen)
                err << "nutrun: " << glError << "; --render is off"
                    << (o.screenshot.empty() ? "" : " and the screenshot is the side view") << "\n";
        }
        RunLength length(o, kHeadlessDefaultFrames);
        for (; length.More(ran) && !engine.quitRequested(); ++ran) {
            // Read each frame: the game may set its target frame rate while it runs.
            const int fps = platform::Time::virtualFrameRate();
            float dt = 1.0f / static_cast<float>(fps);
            if (!beforeFrame(ran, dt))
                break;
            engine.Frame(dt);
            length.Count(fps);
            if (offscreen)
                DrawScene(engine, *offscreen);
        }
        if (!o.screenshot.empty())
            shot = offscreen
                       ? offscreen->Read()
                       : platform::RenderSideView(
                             engine, {.focus = HamsterFocus(engine).value_or(platform::Vec3{})});
    }
    if (!clickError.empty())
        return FailUnlessLogged(err, kWho, clickError);
    // A scene the game switched to did not load (bad content): the log printed it already.
    if (!engine.sceneSwitchError().empty())
        return FailUnlessLogged(err, kWho, engine.sceneSwitchError());
    if (shot && !WriteScreenshot(o.screenshot, *shot, error))
        failed.messages.push_back(error);
    // What the summary and the driver read of the scene, before it goes.
    std::ostringstream summary, finished;
    if (window)
        summary << "nutrun: played " << ran << " frames in " << window->seconds << " s";
    else
        summary << "nutrun: ran " << ran << " frames (" << platform::Time::unscaledTime()
                << " s virtual)";
    summary << " in scene " << engine.activeScene().name << "; " << engine.AllObjects().size()
            << " objects, ";
    int code = driver.Finish(engine, ran, finished, err);
    // The run's outputs end here; the scene then goes while the streams still stand, and
    // what its hooks do is not part of the run.
    platform::Trace::SetStream(nullptr);
    if (analytics && !platform::ServiceRecorder::CloseLogFile(error))
        failed.messages.push_back(error);
    if (scope.audioFile) {
        platform::audio::AudioSystem::Get().RemoveOutput(scope.audioFile.get());
        if (!scope.audioFile->Close())
            failed.Add("the audio", o.audioOut);
        scope.audioFile.reset();
    }
    engine.Shutdown();
    if (scope.traceFile && !scope.traceFile->Close(error))
        failed.messages.push_back(error);
    scope.traceFile.reset();
    const int errors = platform::Log::Count(platform::LogLevel::Error);
    out << summary.str() << errors << " errors logged\n" << finished.str();
    for (const std::string& message : failed.messages)
        err << "nutrun: " << message << "\n";
    // Bad content met while playing unattended (the log printed each error as it came) fails
    // the run, as it would have at load.
    if (!window && errors > 0)
        return FailUnlessLogged(err, kWho, platform::Log::FirstError());
    return failed.messages.empty() ? code : 1;
}

}  // namespace

}  // namespace app
