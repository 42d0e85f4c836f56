/*
 * Registers the platform's types, then the game's, in one call.
 */
#include "game/GameTypes.h"
#include "platform/platform.h"
#include "support/bench_main.h"

void nutrun_bench::RegisterTypes() {
    platform::RegisterPlatformTypes();
    RegisterGameTypes();
}
