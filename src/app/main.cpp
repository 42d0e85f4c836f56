// nutrun: the program. Parses the command line and runs the game in a window or headless.
#include "app/program.h"

int main(int argc, char** argv) {
    return app::RunProgram(argc, argv);
}
