#include "app/program.h"

#include <cmath>
#include <fstream>
#include <iostream>
#include <memory>

#include "app/demo_components.h"
#include "app/input_script.h"
#include "app/options.h"
#include "app/pointer_sink.h"
#include "game/GameTypes.h"
#include "platform/core/app.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/core/trace.h"
#include "platform/image/png_codec.h"
#include "platform/platform.h"
#include "platform/render/side_view.h"
#include "platform/sdk/service_recorder.h"
#include "platform/ui/screen.h"

#include "app/save_command.h"

namespace app {

namespace {

constexpr int kHeadlessDefaultFrames = 600;

int Fail(std::ostream& err, const std::string& message) {
    err << "nutrun: " << message << "\n";
    return 2;
}

/// What a run writes to that must outlive its engine.
struct RunScope {
    std::unique_ptr<std::ofstream> traceFile;
};

/// Writes the side view of the scene as it stands to `path`.
bool WriteScreenshot(platform::Engine& engine, const std::string& path, std::string& error) {
    platform::Texture2D image = platform::RenderSideView(engine, {});
    std::vector<uint8_t> png;
    if (!platform::EncodePng(image, png, error))
        return false;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (!file) {
        error = "cannot write the screenshot " + path;
        return false;
    }
    return true;
}

}  // namespace

int RunProgram(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return RunProgram(args, std::cout, std::cerr);
}

int RunProgram(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    platform::RegisterPlatformTypes();
    RegisterGameTypes();
    RegisterDemoTypes();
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

    // Everything the run sets below belongs to this engine and goes with it.
    platform::Engine engine;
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
    if (!o.headless)
        err << "nutrun: this build has no window yet; running headless (--headless)\n";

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

    int fps = platform::Time::virtualFrameRate();
    int frames = o.frames    ? *o.frames
                 : o.seconds ? static_cast<int>(std::ceil(*o.seconds * fps - 1e-9))
                             : kHeadlessDefaultFrames;
    int ran = 0;
    for (; ran < frames && !engine.quitRequested(); ++ran) {
        // Read each frame: the game may set its target frame rate while it runs.
        if (script)
            script->Apply(platform::Time::unscaledTime());
        engine.Frame(1.0f / static_cast<float>(platform::Time::virtualFrameRate()));
    }
    if (!o.screenshot.empty() && !WriteScreenshot(engine, o.screenshot, error))
        return Fail(err, error);
    out << "nutrun: ran " << ran << " frames (" << platform::Time::unscaledTime()
        << " s virtual) in scene " << engine.activeScene().name << "; "
        << engine.AllObjects().size() << " objects, "
        << platform::Log::Count(platform::LogLevel::Error) << " errors logged\n";
    return 0;
}

}  // namespace app
