// Runs the program in-process as `nutrun ARGS...` and keeps what it printed, for tests of the
// command line.
#pragma once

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
