// Every component type the program registers is put to use by the shipped content (a scene, a
// prefab or a window template names it), or is on the short list below with the reason it is
// kept: a type nothing uses and nobody keeps is dead code or missing content.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "platform/core/type_registry.h"

namespace {

namespace fs = std::filesystem;

/// Types no shipped file names, and why they stay.
const std::map<std::string, std::string>& KeptForAuthors() {
    static const std::map<std::string, std::string> kept = {
        {"PoolInformation", "stamped by the object pool on each copy it makes"},
        {"ExampleObjectsSpawner", "the object pool's documented example of taking copies"},
        {"ExampleObjectRemover", "the object pool's documented example of returning copies"},
        {"TweenBase", "the tween base placed alone runs only its preamble: a hook for events"},
        {"AnimationWindow", "the animator-driven window animation, beside the tween-driven one"},
        {"HoockableObjectTrigger",
         "lists hookables inside a volume; the hands grab through their own probes, which also "
         "choose the highlight"},
        {"PlayerFollower", "follows the camera controller's player: for authored scenes"},
        {"LoadSceneButton", "opens a scene by build index: for authored menus"},
        {"LoadNextSceneOnStart", "opens the next scene of the build: for authored boot scenes"},
        {"ReloadSceneButton", "reloads the open scene: for authored menus"},
        {"RenderEnvironment", "a scene's own light and sky; the shipped scenes keep the defaults"},
    };
    return kept;
}

/// Every component type named by the JSON files below `root`, with one file that names it.
std::map<std::string, std::string> TypesNamedByContent(const fs::path& root) {
    std::map<std::string, std::string> named;
    const auto walk = [&](const nlohmann::json& j, const std::string& file, auto& self) -> void {
        if (j.is_object()) {
            if (j.contains("components") && j["components"].is_array())
                for (const auto& c : j["components"])
                    if (c.is_object() && c.value("type", nlohmann::json()).is_string())
                        named.emplace(c["type"].get<std::string>(), file);
            for (const auto& [key, value] : j.items())
                self(value, file, self);
        } else if (j.is_array()) {
            for (const auto& value : j)
                self(value, file, self);
        }
    };
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json")
            continue;
        std::ifstream in(entry.path());
        auto j = nlohmann::json::parse(in, nullptr, false);
        walk(j, fs::relative(entry.path(), root).string(), walk);
    }
    return named;
}

TEST(ComponentUsage, EveryRegisteredTypeIsUsedByTheContentOrKeptWithAReason) {
    const auto named = TypesNamedByContent(NUTRUN_ASSETS_DIR);
    const auto registered = platform::TypeRegistry::Names();
    const std::set<std::string> known(registered.begin(), registered.end());
    ASSERT_GT(known.size(), 50u);
    for (const std::string& type : registered) {
        const bool used = named.count(type) > 0;
        const auto kept = KeptForAuthors().find(type);
        if (kept == KeptForAuthors().end())
            EXPECT_TRUE(used) << type << " is registered, used by no shipped file and not kept";
        else
            // The list stays honest: a type the content takes up leaves it.
            EXPECT_FALSE(used) << type << " is used by " << named.at(type)
                               << "; take it off the kept list";
    }
    for (const auto& [type, reason] : KeptForAuthors())
        EXPECT_TRUE(known.count(type)) << type << " is kept but not registered";
    for (const auto& [type, file] : named)
        EXPECT_TRUE(known.count(type)) << file << " names " << type << ", which is not registered";
}

}  // namespace
