#include "app/options.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace app {

std::string Usage() {
    return R"(nutrun - a one-finger 3D game

usage: nutrun [options]
       nutrun save print|path|reset [--data-dir DIR] [--development]

options:
  --headless            run without a window on a virtual clock
  --frames N            stop after N frames (headless)
  --seconds S           stop after S virtual seconds (headless)
  --seed N              seed of the random generator (default 1)
  --scene NAME          open this scene of the build list instead of the boot flow
  --input FILE          pointer script: lines "<seconds> down" / "<seconds> up", '#' comments
  --trace FILE|-        write one JSON line per notable event (with virtual time "t")
  --data-dir DIR        persistent data directory (default: $XDG_DATA_HOME/nutrun)
  --analytics-log FILE  append every outside-service call as a JSON line
  --screenshot FILE     write a PNG of the last frame: what the renderer drew, or the
                        software side view of the colliders when there is no OpenGL
  --device NAME         screen size and safe area of a device profile (headless):
                        phone (default), phone-notch, phone-landscape, tablet, desktop
  --window WxH          window size in screen points (default 540x960, a phone upright)
  --render              with --headless: draw every frame offscreen with the renderer
                        (--screenshot then writes what it drew)
  --editor              editor run: editor-only paths and debug drawing on
  --development         development build: saves are written in plain text
  --help                show this text
)";
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--editor") {
            o.editor = true;
        } else if (a == "--development") {
            o.development = true;
        } else if (a == "--frames") {
            if (!value(v))
                return std::nullopt;
            char* end = nullptr;
            long n = std::strtol(v.c_str(), &end, 10);
            if (end == v.c_str() || *end || n < 0 || n > 100000000) {
                error = "--frames needs a whole number of frames, not '" + v + "'";
                return std::nullopt;
            }
            o.frames = static_cast<int>(n);
        } else if (a == "--seconds") {
            if (!value(v))
                return std::nullopt;
            char* end = nullptr;
            double s = std::strtod(v.c_str(), &end);
            if (end == v.c_str() || *end || !std::isfinite(s) || s < 0 || s > 1e6) {
                error = "--seconds needs a number of seconds, not '" + v + "'";
                return std::nullopt;
            }
            o.seconds = s;
        } else if (a == "--seed") {
            if (!value(v))
                return std::nullopt;
            char* end = nullptr;
            unsigned long long n = std::strtoull(v.c_str(), &end, 10);
            if (end == v.c_str() || *end || v[0] == '-') {
                error = "--seed needs a whole number, not '" + v + "'";
                return std::nullopt;
            }
            o.seed = n;
        } else if (a == "--scene") {
            if (!value(o.scene))
                return std::nullopt;
        } else if (a == "--trace") {
            if (i + 1 < args.size() && args[i + 1] == "-") {
                o.trace = args[++i];
            } else if (!value(o.trace)) {
                return std::nullopt;
            }
        } else if (a == "--input") {
            if (!value(o.input))
                return std::nullopt;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir))
                return std::nullopt;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot))
                return std::nullopt;
        } else if (a == "--device") {
            if (!value(o.device))
                return std::nullopt;
        } else if (a == "--render") {
            o.render = true;
        } else if (a == "--window") {
            if (!value(v))
                return std::nullopt;
            int w = 0, h = 0;
            char x = 0, rest = 0;
            if (std::sscanf(v.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || x != 'x' ||
                w < 64 || h < 64 || w > 16384 || h > 16384) {
                error = "--window needs WIDTHxHEIGHT between 64 and 16384, not '" + v + "'";
                return std::nullopt;
            }
            o.windowWidth = w;
            o.windowHeight = h;
        } else if (a == "--analytics-log") {
            if (!value(o.analyticsLog))
                return std::nullopt;
        } else {
            error = "unknown argument '" + a + "' (see --help)";
            return std::nullopt;
        }
    }
    if (o.frames && o.seconds) {
        error = "--frames and --seconds cannot be used together";
        return std::nullopt;
    }
    return o;
}

}  // namespace app
