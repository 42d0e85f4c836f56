// nutrun: the program. Parses the command line and runs the game in a window or headless.
// The window stack is a module beside the executable, loaded only when a run opens a window
// or renders offscreen.
#include "app/program.h"
#include "platform/graphics/graphics_module.h"

int main(int argc, char** argv) {
    platform::graphics::SetProvider(platform::graphics::LoadModule);
    return app::RunProgram(argc, argv);
}
