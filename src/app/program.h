// The program behind main(): command line, start-up of the engine, the headless loop and the
// `save` support command. Kept out of main.cpp so tests can run it in-process.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace app {

struct RunHooks;

/// Runs the program as `nutrun ARGS...`; returns the exit code (0, or 2 on bad input).
int RunProgram(int argc, char** argv);
int RunProgram(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
/// The same, a run watched as `hooks` say (the level checks and the soak run the program so).
int RunProgram(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               const RunHooks& hooks);

}  // namespace app
