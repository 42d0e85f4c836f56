// The main of every test program: the component types first, as the program registers them,
// and a data directory of the process's own, so no engine a test makes (the program makes its
// own) reads or writes the user's saves, even one the test gives no folder.
#include <gtest/gtest.h>

#include <cstdlib>

#include "game/GameTypes.h"
#include "platform/platform.h"
#include "platform/window/linked_graphics.h"
#include "support/temp_dir.h"

int main(int argc, char** argv) {
    platform::RegisterPlatformTypes();
    RegisterGameTypes();
    // Linked in whole, the program run in-process draws with the window stack it links.
    platform::graphics::SetProvider(platform::window::LinkedProvider);
    // Each test's folder goes with the test; a test program that crashed or was stopped left
    // its folders, which go now that it is gone.
    testing_support::SweepLeftTempDirs();
    testing_support::TempDir data;
    ::setenv("XDG_DATA_HOME", data.path().c_str(), 1);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
