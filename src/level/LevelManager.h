// Decides which scene to play: the tutorial (build index 1) until it is completed, then the
// levels in the order of LEVELS_QUEUE, wrapping to its start. Keeps the position and the shown
// level number in the save record and counts attempts at the current level. One for the whole
// run, made from a template by the program-wide container; its creation loads the first scene.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/core/component.h"

class LevelManager : public platform::Component {
  public:
    static constexpr const char* LEVELS_QUEUE =
        "1 2 3 4 5 6 7 8 9 10 11 12 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 26 28 19 "
        "27 11 20 6 16 3 21 29 7 17 14 1 23 2 9 24 5 30 4 15 12 22 18 25 8 10 19 27 20 8 28 14 "
        "21 17 15 5 23 24 7 10 4 25 1 3 22 30 29 11 18 12 26 6 9 16 2 23 22 14 3 28 1 30 4 8 5 "
        "27 21 6 20 26 7 16 11 24 9 19 10 25 29 2 15 12 18 17";
    static constexpr const char* LEVEL = "Level";
    static constexpr const char* IS_LOAD_ON_START_KEY = "IsLoadOnStart";
    /// The tutorial scene, also loaded when a level key has no scene.
    static constexpr int TUTORIAL_BUILD_INDEX = 1;

    /// Attempt number at the current level: 1 when the program starts (and with every new
    /// engine, so runs in one process start alike).
    static int AttemtsCount() { return attemtsCount(); }

    /// Loads the scene of the current level, or the tutorial scene.
    void LoadLevel();
    /// Advances after a win (not on the first call after the tutorial) and loads.
    void NextLevel();
    /// Plays the current level again; a restart that does not follow a loss is reported.
    void RestartLevel(bool restartAfterLose);

    const std::map<std::string, int>& LevelsPair() const { return levelsPair; }
    const std::vector<std::string>& LevelsQueue() const { return levelsQueue; }

    void OnCreate() override;
    bool ReceivesFrameHooks() const override { return false; }

  private:
    void FillLevelsPair();
    static std::vector<std::string> CreateLevelsQueue(const std::string& text);
    int GetLevelIndex(bool next) const;
    /// The editor-only switch: outside the editor the manager always drives the scenes.
    static bool IsLoadOnStart(bool (*test)(int));

    /// Of the current engine: a new engine is a new run of the program and starts at 1.
    static int& attemtsCount();

    std::map<std::string, int> levelsPair;
    std::vector<std::string> levelsQueue;
    bool tutorCompletedOnStart = false;
};
