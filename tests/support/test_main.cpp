// The main of every test program: the component types first, as the program registers them.
#include <gtest/gtest.h>

#include "game/GameTypes.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
    platform::RegisterPlatformTypes();
    RegisterGameTypes();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
