#include "app/program.h"

#include <iostream>

namespace app {

int RunProgram(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return RunProgram(args, std::cout, std::cerr);
}

int RunProgram(const std::vector<std::string>& args, std::ostream& out, std::ostream&) {
    out << "nutrun " << args.size() << "\n";
    return 0;
}

}  // namespace app
