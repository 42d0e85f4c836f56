// An engine fixture whose assets root is a fresh temporary folder: tests write the scene,
// prefab and data-asset files they need and load them (the new engine's caches start empty).
#pragma once

#include <string>

#include "platform/assets/scene_loader.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"

namespace testing_support {

class AssetsFixture : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        platform::App::SetAssetsPath(dir.path());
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
