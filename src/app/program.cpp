#include "app/program.h"

#include <iostream>

#include "app/save_command.h"

namespace app {

int RunProgram(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return RunProgram(args, std::cout, std::cerr);
}

int RunProgram(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (!args.empty() && args[0] == "save")
        return RunSaveCommand({args.begin() + 1, args.end()}, out, err);
    out << "nutrun " << args.size() << "\n";
    return 0;
}

}  // namespace app
