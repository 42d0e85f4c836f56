// An engine fixture whose assets root is a fresh temporary folder: tests write the scene,
// prefab and data-asset files they need and load them, with the loader caches emptied.
#pragma once

#include <string>

#include "platform/assets/resources.h"
#include "platform/assets/scene_loader.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"

namespace testing_support {

class AssetsFixture : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        platform::App::SetAssetsPath(dir.path());
        platform::AssetCache::Clear();
        platform::SceneLoader::ClearCache();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        // Cached assets belong to this folder, which goes with the fixture.
        platform::AssetCache::Clear();
        platform::SceneLoader::ClearCache();
    }
    /// Writes `text` as scenes/Test.scene.json and loads it as the active scene.
    bool LoadScene(const std::string& text, std::string& error) {
        dir.Write("scenes/Test.scene.json", text);
        engine().SetBuildList({"scenes/Test.scene.json"});
        return engine().LoadSceneFileNow("scenes/Test.scene.json", error);
    }
    TempDir dir;
};

}  // namespace testing_support
