// Quitting with each of the shipped windows open: the run ends between two frames and the
// engine goes while every hook that runs at teardown (the pause window's time scale, the
// window manager's saves) still finds the trace, the log and the systems it calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

using testing_support::RunNutrun;
using testing_support::RunResult;

struct QuitCase {
    const char* window;  // the window last shown before the run ends
    std::vector<std::string> args;
    const char* script;  // input script, or null
};

// The id of the last "window" event of a trace.
std::string LastWindow(const std::string& trace) {
    const std::string key = "\"event\":\"window\",\"id\":\"";
    auto at = trace.rfind(key);
    if (at == std::string::npos)
        return "";
    at += key.size();
    return trace.substr(at, trace.find('"', at) - at);
}

const std::vector<QuitCase>& Cases() {
    static const std::vector<QuitCase> cases = {
        {"Start", {"--seconds", "0.3"}, nullptr},
        {"Game", {"--seconds", "1"}, "0.5 click Start Button\n"},
        {"Pause", {"--seconds", "1.5"}, "0.5 click Start Button\n1.0 click Pause Button\n"},
        {"Dances", {"--seconds", "1"}, "0.5 click Dances Button\n"},
        {"Settings", {"--seconds", "1"}, "0.5 click Settings Button\n"},
        // The settings window opened from the pause window, which stays underneath.
        {"Settings",
         {"--seconds", "2"},
         "0.5 click Start Button\n1.0 click Pause Button\n1.5 click Settings Button\n"},
        {"Win",
         {"--seconds", "12.3"},
         "0.5 click Start Button\n1.9 down\n3.1 up\n6.95 down\n8.15 up\n"},
        // Level 5 starts with a lift bar: never pressed, the hamster runs into its obstacle at
        // 3 s and the lose window opens a quarter of a second later.
        {"Lose", {"--scene", "Level_5", "--seconds", "3.5"}, "0.5 click Start Button\n"},
    };
    return cases;
}

// Each window open at the end, with the trace to standard output, to a file and off (the
// teardown hooks once wrote into a stream that was already gone).
TEST(QuitTest, EndingARunWithEachWindowOpenIsClean) {
    for (const QuitCase& c : Cases()) {
        for (const char* trace : {"-", "file", ""}) {
            SCOPED_TRACE(std::string(c.window) + " window, trace '" + trace + "'");
            testing_support::TempDir dir;
            std::vector<std::string> args = {"--headless", "--data-dir",
                                             (dir.path() / "d").string()};
            args.insert(args.end(), c.args.begin(), c.args.end());
            if (c.script)
                args.insert(args.end(), {"--input", dir.Write("in.txt", c.script).string()});
            const auto traceFile = dir.path() / "trace.txt";
            if (std::string(trace) == "-")
                args.insert(args.end(), {"--trace", "-"});
            else if (std::string(trace) == "file")
                args.insert(args.end(), {"--trace", traceFile.string()});
            RunResult r = RunNutrun(args);
            ASSERT_EQ(r.code, 0) << r.err;
            std::string text;
            if (std::string(trace) == "-") {
                text = r.out;
                // Nothing of the teardown follows the summary line.
                EXPECT_EQ(r.out.substr(r.out.rfind('\n', r.out.size() - 2) + 1, 12),
                          "nutrun: ran ");
            } else if (std::string(trace) == "file") {
                ASSERT_TRUE(platform::ReadTextFile(traceFile, text));
            }
            if (!text.empty()) {
                EXPECT_EQ(LastWindow(text), c.window);
            }
        }
    }
}

}  // namespace
