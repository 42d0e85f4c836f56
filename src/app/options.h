// The program's command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool help = false;
    bool headless = false;
    std::string dataDir;
    std::string assets;  // shipped assets folder ("" for $NUTRUN_ASSETS or the built-in one)
    unsigned long long seed = 1;
    std::optional<int> frames;
    std::optional<double> seconds;
    std::string scene;
    std::string trace;  // file path, "-" for standard output, "" for none
    std::string input;  // input script path
    bool editor = false;
    bool development = false;
    std::string analyticsLog;
    std::string audioOut;    // WAV file of the sound mix
    std::string screenshot;  // PNG of the last frame's side view
    std::string device;      // screen profile of headless runs ("" for the default)
    bool autoplay = false;   // the automatic player presses instead of a person or a script
    bool human = false;      // with autoplay: it plays with a person's reaction times
    std::string record;      // write the run's presses and outcome here, for --replay
    std::string replay;      // play a recorded run again
    int windowWidth = 0, windowHeight = 0;  // --window WxH (0: the default size)
    bool render = false;                    // --headless --render: draw offscreen
};

/// Parses arguments (without the program name). On a bad argument returns nothing and sets
/// `error` to one line naming it.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);

/// The text of --help.
std::string Usage();

}  // namespace app
