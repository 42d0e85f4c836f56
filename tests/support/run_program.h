// Runs the program in-process as `nutrun ARGS...` and keeps what it printed, for tests of the
// command line.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "app/program.h"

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

}  // namespace testing_support
