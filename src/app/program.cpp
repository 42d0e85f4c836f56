#include "app/program.h"

#include <cmath>
#include <fstream>
#include <iostream>
#include <memory>

#include "app/input_script.h"
#include "app/options.h"
#include "app/pointer_sink.h"
#include "platform/core/app.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/core/trace.h"
#include "platform/image/png_codec.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/side_view.h"
#include "platform/sdk/service_recorder.h"
#include "platform/ui/screen.h"

#include "app/save_command.h"
#include "app/window_loop.h"
#include "platform/window/gl_context.h"

namespace app {

namespace {

constexpr int kHeadlessDefaultFrames = 600;

int Fail(std::ostream& err, const std::string& message) {
    err << "nutrun: " << message << "\n";
    return 2;
}

/// Resets the program-wide state a previous in-process run may have left.
struct RunScope {
    std::unique_ptr<std::ofstream> traceFile;
    ~RunScope() {
        platform::Trace::SetStream(nullptr);
        platform::ServiceRecorder::SetLogFile({});
        platform::Log::SetEcho(false);
    }
};

/// The renderer drawing headless runs offscreen (--headless --render).
struct OffscreenRenderer {
    std::unique_ptr<platform::window::GlContext> context;
    platform::render::SceneRenderer renderer;

    /// False with `error` when no GL context or renderer can be had.
    bool Open(int width, int height, std::string& error, std::ostream& err) {
        context = platform::window::GlContext::OpenOffscreen(width, height, error);
        if (!context)
            return false;
        context->MakeCurrent();
        std::string warning;
        if (!renderer.Init(error, warning)) {
            context.reset();
            return false;
        }
        if (!warning.empty())
            err << "nutrun: " << warning << "\n";
        return true;
    }
    void Draw(platform::Engine& engine) {
        context->MakeCurrent();
        renderer.Draw(engine, context->width(), context->height());
    }
};

}  // namespace

int RunProgram(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return RunProgram(args, std::cout, std::cerr);
}

int RunProgram(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (!args.empty() && args[0] == "save")
        return RunSaveCommand({args.begin() + 1, args.end()}, out, err);
    std::string error;
    auto options = ParseOptions(args, error);
    if (!options)
        return Fail(err, error);
    if (options->help) {
        out << Usage();
        return 0;
    }
    const Options& o = *options;
    RunScope scope;

    platform::App::Reset();
    platform::App::SetEditor(o.editor);
    platform::App::SetDevelopmentBuild(o.development);
    if (!o.dataDir.empty())
        platform::App::SetPersistentDataPath(o.dataDir);
    platform::Random::InitState(o.seed);
    platform::Log::SetEcho(true, platform::LogLevel::Warning);
    if (!o.analyticsLog.empty() && !platform::ServiceRecorder::SetLogFile(o.analyticsLog))
        return Fail(err, "cannot write the analytics log " + o.analyticsLog);
    if (o.trace == "-") {
        platform::Trace::SetStream(&out);
    } else if (!o.trace.empty()) {
        scope.traceFile = std::make_unique<std::ofstream>(o.trace, std::ios::trunc);
        if (!*scope.traceFile)
            return Fail(err, "cannot write the trace " + o.trace);
        platform::Trace::SetStream(scope.traceFile.get());
    }
    std::optional<InputScriptPlayer> script;
    if (!o.input.empty()) {
        auto events = ReadInputScript(o.input, error);
        if (!events)
            return Fail(err, error);
        script.emplace(std::move(*events), [](const PointerEvent& e) { DeliverPointer(e.down); });
    }
    platform::Engine engine;
    if (!o.device.empty()) {
        if (!platform::Screen::FindProfile(o.device))
            return Fail(err, "no device profile '" + o.device + "' (see --help)");
        platform::Screen::ApplyProfile(o.device);
    }
    if (!engine.LoadBuildList(error))
        return Fail(err, error);
    int start = 0;
    if (!o.scene.empty()) {
        start = engine.BuildIndexOf(o.scene);
        if (start < 0)
            return Fail(err, "no scene '" + o.scene + "' in the build list");
    }
    if (engine.buildList().empty())
        return Fail(err, "the build list is empty");
    std::string path = engine.buildList()[static_cast<size_t>(start)];
    if (!engine.LoadSceneFileNow(path, error))
        return Fail(err, error);

    auto beforeFrame = [&] {
        if (script)
            script->Apply(platform::Time::unscaledTime());
    };
    if (!o.headless) {
        std::string windowError;
        auto run = RunWindow(engine, o, beforeFrame, windowError, err);
        if (run) {
            if (run->screenshot && !WritePng(o.screenshot, *run->screenshot, error))
                return Fail(err, error);
            out << "nutrun: played " << run->frames << " frames in " << run->seconds
                << " s in scene " << engine.activeScene().name << "; "
                << platform::Log::Count(platform::LogLevel::Error) << " errors logged\n";
            return 0;
        }
        err << "nutrun: " << windowError << "; running headless (--headless)\n";
    }

    // Headless: the virtual clock, and the renderer offscreen when asked for.
    std::unique_ptr<OffscreenRenderer> offscreen;
    if (o.render) {
        if (o.windowWidth > 0)
            platform::Screen::SetResolution(o.windowWidth, o.windowHeight);
        offscreen = std::make_unique<OffscreenRenderer>();
        std::string glError;
        if (!offscreen->Open(platform::Screen::width(), platform::Screen::height(), glError, err)) {
            err << "nutrun: " << glError << "; --render is off"
                << (o.screenshot.empty() ? "" : " and the screenshot is the side view") << "\n";
            offscreen.reset();
        }
    }
    int fps = platform::Time::virtualFrameRate();
    int frames = o.frames    ? *o.frames
                 : o.seconds ? static_cast<int>(std::ceil(*o.seconds * fps - 1e-9))
                             : kHeadlessDefaultFrames;
    int ran = 0;
    for (; ran < frames && !engine.quitRequested(); ++ran) {
        // Read each frame: the game may set its target frame rate while it runs.
        beforeFrame();
        engine.Frame(1.0f / static_cast<float>(platform::Time::virtualFrameRate()));
        if (offscreen)
            offscreen->Draw(engine);
    }
    if (!o.screenshot.empty()) {
        platform::Texture2D image =
            offscreen ? offscreen->renderer.ReadPixels(offscreen->context->width(),
                                                       offscreen->context->height())
                      : platform::RenderSideView(engine, {});
        if (!WritePng(o.screenshot, image, error))
            return Fail(err, error);
    }
    out << "nutrun: ran " << ran << " frames (" << platform::Time::unscaledTime()
        << " s virtual) in scene " << engine.activeScene().name << "; "
        << engine.AllObjects().size() << " objects, "
        << platform::Log::Count(platform::LogLevel::Error) << " errors logged\n";
    return 0;
}

}  // namespace app
