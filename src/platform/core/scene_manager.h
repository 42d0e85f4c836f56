// Static access to the current engine's scenes, as game code reads it: the build list, loads
// by build index (synchronous: at the end of this frame; asynchronous: an operation with
// progress), the active scene, and objects kept across loads.
#pragma once

#include <memory>
#include <string>

#include "platform/core/engine.h"

namespace platform {

class SceneManager {
  public:
    static int sceneCountInBuildSettings() {
        return static_cast<int>(Engine::Current().buildList().size());
    }
    /// "" when the index is outside the build list.
    static std::string GetScenePathByBuildIndex(int index) {
        const auto& list = Engine::Current().buildList();
        return index >= 0 && index < static_cast<int>(list.size())
                   ? list[static_cast<size_t>(index)]
                   : std::string();
    }
    static void LoadScene(int buildIndex) { Engine::Current().LoadScene(buildIndex); }
    /// By scene name ("Level_3") or path; logs an error when it is not in the build list.
    static void LoadScene(const std::string& name) {
        int index = Engine::Current().BuildIndexOf(name);
        if (index < 0) {
            Log::Error("SceneManager: scene '" + name + "' is not in the build list");
            return;
        }
        LoadScene(index);
    }
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex) {
        return Engine::Current().LoadSceneAsync(buildIndex);
    }
    static const SceneInfo& GetActiveScene() { return Engine::Current().activeScene(); }
    static void KeepAcrossLoads(SceneObject& object) { Engine::Current().KeepAcrossLoads(object); }
};

}  // namespace platform
