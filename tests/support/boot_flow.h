// The start of the shipped game's flow, for tests that play whole windows: the boot scene up to
// the tutorial on screen, its run started, and a run won at once as reaching its finish tile
// wins it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "level/WinnableTile.h"
#include "platform/core/engine.h"
#include "player/PlayerMovement.h"
#include "support/drawn_click.h"

namespace testing_support {

/// Loads the build list and the boot scene and runs `frames(30)`, by when the tutorial is on
/// screen. Call through ASSERT_NO_FATAL_FAILURE.
template <class RunFrames>
void BootToTutorial(platform::Engine& engine, RunFrames frames) {
    std::string error;
    ASSERT_TRUE(engine.LoadBuildList(error)) << error;
    ASSERT_TRUE(engine.LoadSceneFileNow("scenes/Boot.scene.json", error)) << error;
    frames(30);
    ASSERT_EQ(engine.activeScene().name, "Tutorial");
}

/// Boots to the tutorial and presses its Start: 60 frames on, the hamster runs on the ground
/// before the first rope. Call through ASSERT_NO_FATAL_FAILURE.
template <class RunFrames>
void StartTheTutorialRun(platform::Engine& engine, RunFrames frames) {
    ASSERT_NO_FATAL_FAILURE(BootToTutorial(engine, frames));
    ASSERT_TRUE(ClickDrawn("Start Button", [&] { frames(1); }));
    frames(60);
}

/// Wins the level being run now: the player's win, then the finish tile's trigger, in the
/// order the tile's trigger calls them. Call through ASSERT_NO_FATAL_FAILURE.
inline void WinNow(platform::Engine& engine) {
    auto* player = engine.FindObjectOfType<PlayerMovement>();
    auto* finish = engine.FindObjectOfType<WinnableTile>();
    ASSERT_TRUE(player && finish);
    player->Win();
    finish->Trigger();
}

}  // namespace testing_support
