// Runs the program in-process as `nutrun ARGS...` and keeps what it printed, for tests of the
// command line.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <filesystem>

#include "app/program.h"
#include "platform/image/png_codec.h"
#include "platform/serialization/json_file.h"

namespace testing_support {

struct RunResult {
    int code;
    std::string out, err;
};

inline RunResult RunNutrun(std::vector<std::string> args) {
    std::ostringstream out, err;
    int code = app::RunProgram(args, out, err);
    return {code, out.str(), err.str()};
}

/// Runs `binary ARGS...` in a process of its own, in `cwd` (empty: this one's) with `env`
/// ("NAME=value" each) added to the environment, its output kept in files below `scratch`.
inline RunResult RunProcess(const std::string& binary, const std::vector<std::string>& args,
                            const std::filesystem::path& scratch, const std::string& cwd = "",
                            const std::vector<std::string>& env = {}) {
    auto quote = [](const std::string& s) {
        std::string q = "'";
        for (char c : s)
            q += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return q + "'";
    };
    std::string command;
    if (!cwd.empty())
        command = "cd " + quote(cwd) + " && ";
    for (const auto& e : env)
        command.append("export ").append(quote(e)).append(" && ");
    command += quote(binary);
    for (const auto& a : args)
        command.append(" ").append(quote(a));
    const auto out = scratch / "stdout", err = scratch / "stderr";
    command.append(" >").append(quote(out.string()));
    command.append(" 2>").append(quote(err.string())).append(" </dev/null");
    int status = std::system(command.c_str());
    RunResult r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, "", ""};
    platform::ReadTextFile(out, r.out);
    platform::ReadTextFile(err, r.err);
    return r;
}

/// Reads the PNG file the program wrote (a screenshot); false with `error` when it cannot.
inline bool ReadPngFile(const std::filesystem::path& path, platform::Texture2D& image,
                        std::string& error) {
    std::string bytes;
    if (!platform::ReadTextFile(path, bytes)) {
        error = "cannot read " + path.string();
        return false;
    }
    return platform::DecodePng(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), image,
                               error);
}

}  // namespace testing_support
