// An engine on a temporary assets folder with a build list of empty scenes, a plain save of its
// own, and the outside services' records cleared: enough to drive the level flow by hand.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "level/LevelManager.h"
#include "platform/core/app.h"
#include "platform/core/scene_object.h"
#include "platform/sdk/service_recorder.h"
#include "save/GameSaver.h"
#include "support/assets_fixture.h"

namespace level_test {

/// "Boot", "Tutorial", then "Level_1" ... "Level_30" without 13.
inline std::vector<std::string> ShippedSceneNames() {
    std::vector<std::string> names = {"Boot", "Tutorial"};
    for (int k = 1; k <= 30; ++k)
        if (k != 13)
            names.push_back("Level_" + std::to_string(k));
    return names;
}

class LevelFixture : public testing_support::AssetsFixture {
  protected:
    void SetUp() override {
        AssetsFixture::SetUp();
        platform::App::SetDevelopmentBuild(true);  // a plain save file
        std::ifstream settings(std::filesystem::path(NUTRUN_ASSETS_DIR) /
                               "resources/GameSaverSettings.json");
        std::stringstream text;
        text << settings.rdbuf();
        dir.Write("resources/GameSaverSettings.json", text.str());
    }

    /// Empty scene files of these names, in build order.
    void Build(const std::vector<std::string>& names) {
        std::vector<std::string> paths;
        for (const auto& n : names) {
            paths.push_back("scenes/" + n + ".scene.json");
            dir.Write(paths.back(), R"({"objects": []})");
        }
        engine().SetBuildList(paths);
    }
    /// A level manager kept across loads, as the program-wide container makes it; the frame
    /// after applies the scene it asked for.
    LevelManager* MakeManager() {
        auto* o = engine().CreateObject("LevelManager");
        engine().KeepAcrossLoads(*o);
        auto* m = o->AddComponent<LevelManager>();
        Frames(1);
        return m;
    }
    std::string Active() const { return engine_->activeScene().name; }
    /// The save file as it is on disk.
    std::string SaveFileText() const {
        std::ifstream in(GameSaver::Settings()->SavePath(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    /// "method args" of one service's calls, in order.
    static std::vector<std::string> Calls(const std::string& service) {
        std::vector<std::string> out;
        for (const auto& c : platform::ServiceRecorder::CallsOf(service))
            out.push_back(c.method + " " + c.args.dump());
        return out;
    }
    /// Every analytics call, as "service method".
    static std::vector<std::string> AnalyticsOrder() {
        std::vector<std::string> out;
        for (const auto& c : platform::ServiceRecorder::Calls())
            if (c.service == "game_analytics" || c.service == "publisher_analytics")
                out.push_back(c.method + (c.method == "NewCustomEvent"
                                              ? " " + c.args.value("value", std::string())
                                              : std::string()));
        return out;
    }
};

}  // namespace level_test
