// Window manager tests: an engine whose assets root is a fresh directory holding a canvas
// template, window templates and window descriptors, and a controller made from a template
// through the scene's container, as the installer makes it.
#pragma once

#include <string>

#include "platform/assets/resources.h"
#include "platform/assets/scene_loader.h"
#include "platform/core/log.h"
#include "platform/di/container.h"
#include "support/assets_fixture.h"
#include "support/temp_dir.h"
#include "ui/WindowManager/WindowsController.h"

namespace testing_support {

class WindowFixture : public AssetsFixture {
  protected:
    void SetUp() override {
        AssetsFixture::SetUp();
        dir.Write("prefabs/MainCanvas.prefab.json",
                  R"({"objects": [{"name": "Main Canvas", "components": [{"type": "Canvas"}]}]})");
        // A window without animation, holding an inactive full-screen button that opens "B".
        Prefab("Plain", R"([{"type": "Window"}])");
    }

    /// prefabs/windows/<name>.prefab.json: one root object with `components`, plus optional
    /// further objects (JSON list entries, parented to "root").
    void Prefab(const std::string& name, const std::string& components,
                const std::string& moreObjects = "") {
        dir.Write("prefabs/windows/" + name + ".prefab.json",
                  R"({"objects": [{"id": "root", "name": ")" + name + R"(Window", "components": )" +
                      components + "}" + (moreObjects.empty() ? "" : ", " + moreObjects) + "]}");
    }
    /// data/windows/<file>.asset.json with `id` and the template prefabs/windows/<prefab>.
    std::string Data(const std::string& file, const std::string& id, const std::string& prefab) {
        std::string path = "data/windows/" + file + ".asset.json";
        dir.Write(path, R"({"id": ")" + id + R"(", "windowPrefab": "prefabs/windows/)" + prefab +
                            R"(.prefab.json"})");
        return path;
    }
    Brimwell::UserInterfaceManager::WindowDataRef Load(const std::string& path) {
        return {path, platform::AssetCache::Load<Brimwell::UserInterfaceManager::WindowData>(path)};
    }

    /// Makes the controller from a template with these settings, through the container.
    Brimwell::UserInterfaceManager::WindowsController* Controller(const std::string& first,
                                                                  const std::string& listJson,
                                                                  bool createAll) {
        dir.Write("prefabs/Windows.prefab.json",
                  R"({"objects": [{"name": "Windows", "components": [{"type": "WindowsController",
                     "fields": {"canvas": "prefabs/MainCanvas.prefab.json", "createAllWindows": )" +
                      std::string(createAll ? "true" : "false") + R"(, "firstWindowData": ")" +
                      first + R"(", "windowsData": )" + listJson + "}}]}]}");
        platform::SceneLoader::ClearCache();
        return platform::DiSystem::SceneContainer()
            .InstantiatePrefabForComponent<Brimwell::UserInterfaceManager::WindowsController>(
                platform::PrefabRef{"prefabs/Windows.prefab.json", {}});
    }

    static std::vector<std::string> Errors() {
        std::vector<std::string> out;
        for (const auto& e : platform::Log::Entries())
            if (e.level == platform::LogLevel::Error)
                out.push_back(e.message);
        return out;
    }
};

}  // namespace testing_support
