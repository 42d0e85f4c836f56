/*
 * Maps level keys to build indices, walks a fixed queue of those keys and loads the scene at the
 * saved position. OnCreate must fill the map and the queue before anything else runs, since
 * GetLevelIndex checks against the queue's size and LoadLevel looks the key up in the map.
 * NextLevel settles the position and the attempt count before it calls LoadLevel, which reads
 * both.
 */
#include "level/LevelManager.h"

#include "level/AnalyticsEventSender.h"
#include "platform/core/app.h"
#include "platform/core/event.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/core/scene_manager.h"
#include "platform/core/trace.h"
#include "save/GameSaver.h"

using platform::SceneManager;

namespace {

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (true) {
        size_t at = text.find(separator, start);
        // For the last piece `at` is npos, and substr cuts the oversized count to what is left.
        // "Level_12" split at '_' gives "Level" and "12"; an empty text gives one empty piece, so
        // the result is never empty.
        pieces.push_back(text.substr(start, at - start));
        if (at == std::string::npos)
            return pieces;
        start = at + 1;
    }
}

}  // namespace

// The attempt count is static to the game; each engine keeps its own, so a new engine starts at 1.
struct AttemptsOfEngine {
    int count = 1;
};
int& LevelManager::attemtsCount() {
    return platform::Engine::Current().State<AttemptsOfEngine>().count;
}

void LevelManager::OnCreate() {
    auto save = GameSaver::Save();
    // Read once, before play can complete the tutorial, so that NextLevel can tell the win that
    // ends the tutorial from later ones.
    tutorCompletedOnStart = save->TutorialCompleted;
    FillLevelsPair();
    levelsQueue = CreateLevelsQueue(LEVELS_QUEUE);
    // Puts a saved index outside the queue back to 0, which is why the queue is built first.
    save->CurrLevelIndex = GetLevelIndex(false);
    GameSaver::SaveChanged();
    if (IsLoadOnStart([](int stored) { return stored == 1; }))
        LoadLevel();
}

// The callers' tests differ: a stored 2 loads nothing at creation, yet still sends a restart
// through LoadLevel.
bool LevelManager::IsLoadOnStart(bool (*test)(int)) {
    return !platform::App::IsEditor() || test(platform::Prefs::GetInt(IS_LOAD_ON_START_KEY, 0));
}

void LevelManager::FillLevelsPair() {
    int count = SceneManager::sceneCountInBuildSettings();
    for (int i = 0; i < count; ++i) {
        std::string name = platform::SceneNameOf(SceneManager::GetScenePathByBuildIndex(i));
        if (name.find(LEVEL) == std::string::npos)
            continue;
        std::vector<std::string> pieces = Split(name, '_');
        // A scene that cannot be told apart from the others is left out; the rest stay
        // playable.
        if (pieces.size() < 2) {
            platform::Log::Error("LevelManager: level scene '" + name +
                                 "' has no '_' before its key; the scene is skipped");
            continue;
        }
        // emplace keeps the entry already there, so the lowest build index wins a repeated key.
        auto [at, added] = levelsPair.emplace(pieces[1], i);
        if (!added)
            platform::Log::Error("LevelManager: level scene '" + name + "' repeats the key '" +
                                 pieces[1] + "' of build index " + std::to_string(at->second) +
                                 "; the scene is skipped");
    }
}

std::vector<std::string> LevelManager::CreateLevelsQueue(const std::string& text) {
    return Split(text, ' ');
}

// Works out the index without saving it. One step past the end wraps: with 3 keys, index 2 and
// `next` give 3, which is out of range and becomes 0.
int LevelManager::GetLevelIndex(bool next) const {
    int i = GameSaver::Save()->CurrLevelIndex + (next ? 1 : 0);
    return i >= 0 && i < static_cast<int>(levelsQueue.size()) ? i : 0;
}

void LevelManager::LoadLevel() {
    auto save = GameSaver::Save();
    nlohmann::json key = nullptr;
    int buildIndex = TUTORIAL_BUILD_INDEX;
    if (save->TutorialCompleted) {
        const std::string& k = levelsQueue[static_cast<size_t>(GetLevelIndex(false))];
        auto it = levelsPair.find(k);
        if (it != levelsPair.end()) {
            key = k;
            buildIndex = it->second;
        } else {
            platform::Log::Error("Can't find level " + k + ". Load first level");
        }
    }
    platform::Trace::Emit("level_loaded", {{"key", key},
                                           {"level", save->CurrLevelView},
                                           {"attempt", attemtsCount()},
                                           {"buildIndex", buildIndex}});
    SceneManager::LoadScene(buildIndex);
}

void LevelManager::NextLevel() {
    if (tutorCompletedOnStart) {
        auto save = GameSaver::Save();
        save->CurrLevelView += 1;
        save->CurrLevelIndex = GetLevelIndex(true);
        GameSaver::SaveChanged();
    }
    // Set even when the advance was skipped, so every later call moves on.
    tutorCompletedOnStart = true;
    attemtsCount() = 1;
    LoadLevel();
}

void LevelManager::RestartLevel(bool restartAfterLose) {
    // Reported before the count goes up: a restart during attempt 2 reports 2, and the load after
    // it traces 3.
    if (!restartAfterLose)
        AnalyticsEventSender::LevelRestarted(GameSaver::Save()->CurrLevelView, attemtsCount());
    if (IsLoadOnStart([](int stored) { return stored != 0; })) {
        attemtsCount() += 1;
        LoadLevel();
    } else {
        SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex);
    }
}
