// Quitting a run in a window with each shipped window open: by the frame limit, and by
// SIGTERM (the window's close request) while the pause window stops the game.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/serialization/json_file.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

bool HaveDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

std::string LastWindow(const std::string& trace) {
    const std::string key = "\"event\":\"window\",\"id\":\"";
    auto at = trace.rfind(key);
    if (at == std::string::npos)
        return "";
    at += key.size();
    return trace.substr(at, trace.find('"', at) - at);
}

// In a window the script runs on the real clock; the frame limit is at least as many seconds
// of it. The win and the loss need no timed press: the automatic player wins its level (its
// next-level click does nothing in a scene opened directly, so the win window stays), and a
// hamster that never grabs falls to the loss.
TEST(QuitWindowTest, EndingAWindowedRunWithEachWindowOpenIsClean) {
    if (!HaveDisplay())
        GTEST_SKIP() << "needs an X display (./test starts a virtual one)";
    struct Case {
        const char* window;
        std::vector<std::string> args;
        const char* script;  // input script, or null
    } cases[] = {
        {"Start", {"--seconds", "1.5"}, ""},
        {"Game", {"--seconds", "1.5"}, "0.1 click Start Button\n"},
        {"Pause", {"--seconds", "1.5"}, "0.1 click Start Button\n0.8 click Pause Button\n"},
        {"Dances", {"--seconds", "1.5"}, "0.1 click Dances Button\n"},
        {"Settings", {"--seconds", "1.5"}, "0.1 click Settings Button\n"},
        {"Settings",
         {"--seconds", "2"},
         "0.1 click Start Button\n0.8 click Pause Button\n1.3 click Settings Button\n"},
        // Won at about 14.4 s.
        {"Win", {"--scene", "Level_2", "--autoplay", "--seconds", "16"}, nullptr},
        // Lost at about 2.4 s.
        {"Lose", {"--scene", "Level_5", "--seconds", "4"}, "0.1 click Start Button\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        testing_support::TempDir dir;
        const auto trace = dir.path() / "trace.txt";
        std::vector<std::string> args = {"--window",   "180x320",
                                         "--data-dir", (dir.path() / "d").string(),
                                         "--trace",    trace.string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        if (c.script)
            args.insert(args.end(), {"--input", dir.Write("in.txt", c.script).string()});
        auto r = testing_support::RunNutrun(args);
        ASSERT_EQ(r.code, 0) << r.err;
        std::string text;
        ASSERT_TRUE(platform::ReadTextFile(trace, text));
        EXPECT_EQ(LastWindow(text), c.window);
    }
}

TEST(QuitWindowTest, SigtermWhilePausedEndsTheRunCleanly) {
    if (!HaveDisplay())
        GTEST_SKIP() << "needs an X display (./test starts a virtual one)";
    testing_support::TempDir dir;
    const auto trace = dir.path() / "trace.txt";
    const std::string script =
        dir.Write("in.txt", "0.1 click Start Button\n0.8 click Pause Button\n").string();
    const std::string data = (dir.path() / "d").string();
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const std::string bin = NUTRUN_BIN;
        const char* argv[] = {bin.c_str(),  "--window",   "180x320", "--input",     script.c_str(),
                              "--data-dir", data.c_str(), "--trace", trace.c_str(), nullptr};
        ::execv(bin.c_str(), const_cast<char* const*>(argv));
        ::_exit(127);
    }
    // Waits for the pause window (the trace is flushed line by line), then asks to quit.
    std::string text;
    for (int i = 0; i < 1200 && LastWindow(text) != "Pause"; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        platform::ReadTextFile(trace, text);
    }
    EXPECT_EQ(LastWindow(text), "Pause");
    ::kill(child, SIGTERM);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
