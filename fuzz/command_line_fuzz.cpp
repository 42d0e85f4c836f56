// The command line on arbitrary arguments (the input split at NUL bytes): a bad one is one
// printable error line with exit code 2. Accepted options are then run for a few frames, with
// every path the program would write, and the data directory, moved into a private folder so
// that fuzzing never touches the machine's files.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/program.h"
#include "support.h"

namespace {

void CheckErrorLines(const std::string& err) {
    std::istringstream lines(err);
    std::string line;
    while (std::getline(lines, line))
        fuzz::CheckMessage(line);
}

int Run(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    int code = app::RunProgram(args, out, err);
    if (code < 0 || code > 2) {
        std::fprintf(stderr, "exit code %d\n", code);
        std::abort();
    }
    CheckErrorLines(err.str());
    return code;
}

/// The same run with every output inside the private folder and at most a few frames.
std::vector<std::string> Confined(const app::Options& o) {
    const std::string data = fuzz::PrivateData().string();
    std::vector<std::string> args = {"--headless",           "--frames",   "3", "--seed",
                                     std::to_string(o.seed), "--data-dir", data};
    auto add = [&](const char* option, const std::string& value) {
        if (!value.empty())
            args.insert(args.end(), {option, value});
    };
    add("--scene", o.scene);
    add("--device", o.device);
    add("--input", o.input);
    add("--assets", o.assets);
    add("--trace", o.trace.empty() || o.trace == "-" ? o.trace : data + "/trace.jsonl");
    add("--analytics-log", o.analyticsLog.empty() ? "" : data + "/analytics.jsonl");
    add("--screenshot", o.screenshot.empty() ? "" : data + "/shot.png");
    if (o.editor)
        args.push_back("--editor");
    if (o.development)
        args.push_back("--development");
    return args;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::PrivateAssets();
    std::vector<std::string> args;
    std::string current;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(current);
            current.clear();
        } else {
            current += static_cast<char>(data[i]);
        }
    }
    if (!current.empty() || size == 0)
        args.push_back(current);
    if (args.size() > 64)
        return -1;  // not kept in the corpus

    if (!args.empty() && args[0] == "save") {
        // Only ever the private data directory.
        for (size_t i = 1; i + 1 < args.size(); ++i)
            if (args[i] == "--data-dir")
                args[i + 1] = fuzz::PrivateData().string();
        Run(args);
        return 0;
    }
    std::string error;
    auto options = app::ParseOptions(args, error);
    if (!options) {
        fuzz::CheckMessage(error);
        if (Run(args) != 2)
            std::abort();
        return 0;
    }
    if (!options->help)
        Run(Confined(*options));
    return 0;
}
