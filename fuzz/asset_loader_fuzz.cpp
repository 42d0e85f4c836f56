// The scene, prefab and data-asset loader on arbitrary bytes: the same input is read as a scene,
// as a prefab that a scene instantiates (so it may name itself), as each kind of data asset, as
// the build list and as the services configuration. Whatever loads goes live and runs frames.
#include <cstddef>
#include <cstdint>
#include <string>

#include "economy/DancesContainer.h"
#include "economy/SellableDance.h"
#include "platform/animation/animator_controller.h"
#include "platform/assets/resources.h"
#include "platform/assets/scene_loader.h"
#include "platform/core/engine.h"
#include "platform/serialization/json_file.h"
#include "player/PlayerCharacteristics.h"
#include "pool/ObjectPool/PoolableObjectData.h"
#include "save/GameSaver/GameSaverSettings.h"
#include "services/ServiceSettings.h"
#include "support.h"
#include "ui/WindowManager/WindowData.h"

namespace {

constexpr const char* kScene = "scenes/Fuzz.scene.json";
constexpr const char* kPrefab = "prefabs/Fuzz.prefab.json";
constexpr const char* kAsset = "data/Fuzz.asset.json";

/// Loads `path` as the active scene and plays a few frames of it.
void PlayScene(platform::Engine& engine, const std::string& path) {
    std::string error;
    engine.SetBuildList({path});
    if (engine.LoadSceneFileNow(path, error)) {
        for (int i = 0; i < 3; ++i)
            engine.Frame(1.0f / 60.0f);
    } else {
        fuzz::CheckMessage(error);
    }
}

template <class T>
void ReadAsset() {
    std::string error;
    if (!platform::AssetCache::Load<T>(kAsset, &error))
        fuzz::CheckMessage(error);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::PrivateAssets();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // A fresh engine for each reading: caches, log and random generator start clean.
    {
        platform::Engine engine;
        fuzz::WriteAsset(kScene, bytes);
        PlayScene(engine, kScene);
    }
    {
        platform::Engine engine;
        fuzz::WriteAsset(kPrefab, bytes);
        fuzz::WriteAsset(kScene, R"({"objects": [{"id": "a", "prefab": "prefabs/Fuzz.prefab.json"},
                                     {"prefab": "prefabs/Fuzz.prefab.json", "parent": "a"}]})");
        PlayScene(engine, kScene);
    }
    {
        platform::Engine engine;
        fuzz::WriteAsset(kAsset, bytes);
        ReadAsset<PlayerCharacteristics>();
        ReadAsset<ServiceSettings>();
        ReadAsset<Orvane::GameSaver::GameSaverSettings>();
        ReadAsset<Brimwell::UserInterfaceManager::WindowData>();
        ReadAsset<Brimwell::ObjectPool::PoolableObjectData>();
        ReadAsset<DancesContainer>();
        ReadAsset<SellableDance>();
        ReadAsset<platform::AnimatorControllerData>();
    }
    {
        platform::Engine engine;
        fuzz::WriteAsset("build.json", bytes);
        std::string error;
        if (!engine.LoadBuildList(error))
            fuzz::CheckMessage(error);
        fuzz::WriteAsset("build.json", R"({"scenes": ["scenes/Boot.scene.json"]})");
    }
    return 0;
}
