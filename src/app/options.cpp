/*
 * Turns the command line into an Options value in one pass from left to right, and holds the help
 * text. ParseOptions steps an ArgWalk over the arguments: a flag sets its field at once, while an
 * option with a value takes the next argument through the `value` lambda, and numbers then pass
 * WholeNumber or Seconds and a range check. The first bad argument ends the pass with `error` set
 * and no Options. Files, scenes and device names are stored as given and not looked up here; the
 * one rule between options is checked after the loop.
 */
#include "app/options.h"

#include <charconv>
#include <cmath>

#include "app/command_line.h"
#include "platform/core/printable.h"
#include "platform/serialization/shortest_number.h"

namespace app {

std::string Usage() {
    return R"(nutrun - a one-finger 3D game

usage: nutrun [options]
       nutrun save print|path|reset [--data-dir DIR] [--development]
       nutrun check-levels [--seeds N] [--jobs N] [--levels KEYS] [--json FILE] [--soak N]

options:
  --headless            run without a window on a virtual clock
  --frames N            stop after N frames (headless)
  --seconds S           stop after S virtual seconds (headless)
  --seed N              seed of the random generator (default 1)
  --scene NAME          open this scene of the build list instead of the boot flow
  --input FILE          pointer script: lines "<seconds> down" / "<seconds> up", '#' comments
  --autoplay            the automatic player plays (presses start, next and restart too)
  --human               with --autoplay: it plays as a person, with a reaction time per press
  --record FILE         record the run (seed, scene, start save, every press by frame)
  --replay FILE         play a recorded run again; checks its trace and final transform hash
  --trace FILE|-        write one JSON line per notable event (with virtual time "t")
  --data-dir DIR        persistent data directory (default: $XDG_DATA_HOME/nutrun)
  --assets DIR          shipped assets to run on (default: $NUTRUN_ASSETS, else the
                        build's own assets folder)
  --analytics-log FILE  append every outside-service call as a JSON line
  --audio-out FILE      write the sound mix as a WAV file (mono, 16-bit, 48 kHz), the same
                        samples on every run with the same seed and input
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

namespace {

/// The whole of `text` as a number of type T, or nothing: no sign, space or other character
/// around it, and never a value that does not fit (which would wrap).
template <class T>
std::optional<T> WholeNumber(const std::string& text) {
    T n{};
    // from_chars stops at the first character it cannot use, so "12x" succeeds with 12 and leaves
    // `end` at the 'x'; comparing `end` with the end of the text is what rejects it. A number too
    // large for T comes back as an error code, such as "2147483648" for a 32-bit int.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    // The '-' test matters for signed types, where from_chars would read "-5" as a number; the
    // emptiness test stands before it so that text[0] is a real character.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty() || text[0] == '-')
        return std::nullopt;
    return n;
}

// Only converts; the caller checks the range and that the value is finite.
std::optional<double> Seconds(const std::string& text) {
    return platform::ReadDouble(text);
}

}  // namespace

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    using platform::Quoted;
    // Options not given keep the defaults of the struct. A repeated number takes its last value:
    // "--seed 3 --seed 7" runs with 7.
    Options o;
    ArgWalk walk(args);
    while (walk.Next()) {
        const std::string& a = walk.arg();
        // Every option value is required and never empty.
        auto value = [&](std::string& out) -> bool {
            switch (walk.Take(out)) {
                case ArgWalk::Value::Taken:
                    return true;
                case ArgWalk::Value::Missing:
                    error = a + " needs a value";
                    return false;
                case ArgWalk::Value::Empty:
                    error = a + " needs a value, not an empty one";
                    return false;
            }
            // Each case above returns, so this is reached only by a value outside the enumeration;
            // it gives every path a result.
            return false;
        };
        // Holds text that still has to be converted; options kept as text are written straight
        // into `o`.
        std::string v;
        if (a == "--help" || a == "-h") {
            // The pass goes on after this, so a bad argument later on the line is reported instead
            // of the help being shown.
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
            auto n = WholeNumber<int>(v);
            // WholeNumber has already refused negatives, so only the upper bound is left:
            // 200000000 fits an int and is stopped here. 0 is accepted.
            if (!n || *n > 100000000) {
                error = "--frames needs a whole number of frames up to 100000000, not " + Quoted(v);
                return std::nullopt;
            }
            o.frames = *n;
        } else if (a == "--seconds") {
            if (!value(v))
                return std::nullopt;
            auto s = Seconds(v);
            // NaN compares false with both bounds, so without the isfinite test it would get
            // through. Both 0 and 1000000 are allowed.
            if (!s || !std::isfinite(*s) || *s < 0 || *s > 1e6) {
                error = "--seconds needs a number of seconds from 0 to 1000000, not " + Quoted(v);
                return std::nullopt;
            }
            o.seconds = *s;
        } else if (a == "--seed") {
            if (!value(v))
                return std::nullopt;
            // The full unsigned 64-bit range is a valid seed; 18446744073709551616 is one too many
            // and is an error, not a wrap to 0.
            auto n = WholeNumber<unsigned long long>(v);
            if (!n) {
                error =
                    "--seed needs a whole number from 0 to 18446744073709551615, not " + Quoted(v);
                return std::nullopt;
            }
            o.seed = *n;
        } else if (a == "--scene") {
            if (!value(o.scene))
                return std::nullopt;
        } else if (a == "--trace") {
            if (!value(o.trace))  // "-": standard output
                return std::nullopt;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--human") {
            o.human = true;
        } else if (a == "--record") {
            if (!value(o.record))
                return std::nullopt;
        } else if (a == "--replay") {
            if (!value(o.replay))
                return std::nullopt;
        } else if (a == "--input") {
            if (!value(o.input))
                return std::nullopt;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir))
                return std::nullopt;
        } else if (a == "--assets") {
            if (!value(o.assets))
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
            // Two whole numbers around one 'x', nothing else: no sign, space or second 'x'.
            const size_t at = v.find('x');
            // Without an 'x', `at` is npos and this reads the whole text as the width.
            auto w = WholeNumber<int>(v.substr(0, at));
            // npos + 1 wraps to 0, so without this test "540" would be read again as the height
            // and pass as 540x540. In "540x960x2" the height text is "960x2", which WholeNumber
            // refuses.
            auto h = at == std::string::npos ? std::nullopt : WholeNumber<int>(v.substr(at + 1));
            // The lower bound also keeps 0 out, which in Options means the default size.
            if (!w || !h || *w < 64 || *h < 64 || *w > 16384 || *h > 16384) {
                error = "--window needs WIDTHxHEIGHT between 64 and 16384, not " + Quoted(v);
                return std::nullopt;
            }
            o.windowWidth = *w;
            o.windowHeight = *h;
        } else if (a == "--analytics-log") {
            if (!value(o.analyticsLog))
                return std::nullopt;
        } else if (a == "--audio-out") {
            if (!value(o.audioOut))
                return std::nullopt;
        } else {
            // Plain words end here too: a subcommand such as "save" is recognised only as the
            // first argument, before this parser is called.
            error = "unknown argument " + Quoted(a) + " (see --help)";
            return std::nullopt;
        }
    }
    // Tested after the loop so the order of the two does not matter. It asks whether each was
    // given, not whether it is nonzero, so "--frames 0 --seconds 0" is refused as well.
    if (o.frames && o.seconds) {
        error = "--frames and --seconds cannot be used together";
        return std::nullopt;
    }
    return o;
}

}  // namespace app
