// Every shipped scene, prefab, data asset, configuration and the build list, damaged the way a
// careless edit or a bad merge damages them: values of another kind, keys renamed or dropped,
// elements duplicated, prefabs that include themselves, numbers at the extremes. Each damaged
// file loads and plays, or fails with one line naming the file; nothing crashes or hangs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "economy/DancesContainer.h"
#include "economy/SellableDance.h"
#include "platform/animation/animator_controller.h"
#include "platform/assets/resources.h"
#include "platform/assets/scene_loader.h"
#include "platform/core/app.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/serialization/json_file.h"
#include "player/PlayerCharacteristics.h"
#include "pool/ObjectPool/PoolableObjectData.h"
#include "save/GameSaver/GameSaverSettings.h"
#include "services/ServiceSettings.h"
#include "support/temp_dir.h"
#include "ui/WindowManager/WindowData.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

struct Mutation {
    std::string file;  // below the assets root
    std::string what;  // e.g. "type of /objects/3/name -> number"
    std::string text;  // the damaged file
};

/// Every node of `j` with its pointer, in document order.
void Nodes(const Json& j, const Json::json_pointer& at, std::vector<Json::json_pointer>& out) {
    out.push_back(at);
    if (j.is_object())
        for (auto& [key, value] : j.items())
            Nodes(value, at / key, out);
    else if (j.is_array())
        for (size_t i = 0; i < j.size(); ++i)
            Nodes(j[i], at / i, out);
}

/// Up to `count` damaged copies of `original`, spread evenly over its nodes; the same every run.
std::vector<Mutation> Damage(const std::string& file, const Json& original, size_t count) {
    std::vector<Json::json_pointer> nodes;
    Nodes(original, Json::json_pointer(), nodes);
    const Json kinds[] = {5, "text", true, nullptr, Json::array(), Json::object(), -1.5};
    const Json extremes[] = {
        1e308,        -1e308,        4.9e-324, 18446744073709551615ull, -9223372036854775807ll - 1,
        2147483648ll, -2147483649ll, 0};
    std::vector<Mutation> out;
    const size_t stride = std::max<size_t>(1, nodes.size() / std::max<size_t>(1, count));
    for (size_t n = 1, made = 0; n < nodes.size() && made < count; n += stride, ++made) {
        const Json::json_pointer& at = nodes[n];
        Json j = original;
        Json& node = j[at];
        std::string what;
        switch (made % 5) {
            case 0: {  // a value of another kind
                const Json& kind = kinds[(made / 5) % std::size(kinds)];
                node = kind.type() == node.type() ? Json("other") : kind;
                what = "kind of " + at.to_string() + " -> " + node.dump();
                break;
            }
            case 1:  // a number at the extremes, or a key renamed
                if (node.is_number()) {
                    node = extremes[(made / 5) % std::size(extremes)];
                    what = "number at " + at.to_string() + " -> " + node.dump();
                } else if (j[at.parent_pointer()].is_object()) {
                    Json& parent = j[at.parent_pointer()];
                    parent[at.back() + "_renamed"] = node;
                    parent.erase(at.back());
                    what = "renamed " + at.to_string();
                }
                break;
            case 2:  // a key dropped, or an element removed
                if (j[at.parent_pointer()].is_object())
                    j[at.parent_pointer()].erase(at.back());
                else
                    j[at.parent_pointer()].erase(std::stoul(at.back()));
                what = "dropped " + at.to_string();
                break;
            case 3: {  // the element duplicated beside itself
                Json& parent = j[at.parent_pointer()];
                if (parent.is_array())
                    parent.insert(parent.begin() + static_cast<long>(std::stoul(at.back())), node);
                else
                    node = Json::array({node, node});
                what = "duplicated " + at.to_string();
                break;
            }
            default:  // every element of an array twice (two of each component, object, ...)
                if (node.is_array()) {
                    Json twice = node;
                    twice.insert(twice.end(), node.begin(), node.end());
                    node = twice;
                    what = "every element twice in " + at.to_string();
                } else {
                    node = node.is_number() ? Json(-node.get<double>() * 1e30) : Json("");
                    what = "scaled or emptied " + at.to_string();
                }
        }
        if (!what.empty())
            out.push_back({file, what, j.dump(1)});
    }
    // Two damages over every object of the file: each component twice on its object, and
    // every name a number.
    if (original.contains("objects") && original["objects"].is_array()) {
        Json twice = original, numbered = original;
        for (Json& o : twice["objects"])
            if (o.is_object() && o.contains("components") && o["components"].is_array()) {
                Json doubled = o["components"];
                doubled.insert(doubled.end(), o["components"].begin(), o["components"].end());
                o["components"] = doubled;
            }
        for (Json& o : numbered["objects"])
            if (o.is_object())
                o["name"] = 7;
        out.push_back({file, "every component twice", twice.dump(1)});
        out.push_back({file, "every name a number", numbered.dump(1)});
    }
    return out;
}

/// Prefabs that include themselves, directly and through another prefab.
std::vector<Mutation> Cycles(const std::string& a, const Json& prefabA, const std::string& b,
                             const Json& prefabB) {
    auto including = [](Json prefab, const std::string& other) {
        if (prefab.contains("objects") && prefab["objects"].is_array() &&
            !prefab["objects"].empty()) {
            Json root = prefab["objects"][0];
            prefab["objects"].push_back(
                {{"prefab", other}, {"parent", root.value("id", std::string("root"))}});
            if (!root.contains("id"))
                prefab["objects"][0]["id"] = "root";
        }
        return prefab.dump(1);
    };
    return {{a, "includes itself", including(prefabA, a)},
            {a, "includes " + b + ", which includes it", including(prefabA, b)},
            {b, "(the other half of the cycle)", including(prefabB, a)}};
}

class AssetMutationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::copy(NUTRUN_ASSETS_DIR, dir_.path() / "assets", fs::copy_options::recursive);
    }
    fs::path Assets() const { return dir_.path() / "assets"; }

    void Restore(const std::string& file) {
        fs::copy_file(fs::path(NUTRUN_ASSETS_DIR) / file, Assets() / file,
                      fs::copy_options::overwrite_existing);
    }

    /// One fresh engine on the damaged assets: loads what the file is and plays it a little.
    void Check(const std::vector<Mutation>& batch) {
        for (const Mutation& m : batch)
            std::ofstream(Assets() / m.file, std::ios::trunc) << m.text;
        try {
            Play(batch.front());
        } catch (const std::exception& e) {
            ADD_FAILURE() << batch.front().file << ": " << batch.front().what
                          << ": escaped as an exception: " << e.what();
        }
        for (const Mutation& b : batch)
            Restore(b.file);
    }

    void Play(const Mutation& m) {
        SCOPED_TRACE(m.file + ": " + m.what);
        platform::Engine engine;
        platform::App::SetAssetsPath(Assets());
        platform::App::SetPersistentDataPath(dir_.path() / "data");
        platform::AssetCache::Clear();
        platform::SceneLoader::ClearCache();
        platform::Log::Clear();
        std::string error;
        bool loaded = true;
        if (m.file.rfind("scenes/", 0) == 0 || m.file.rfind("prefabs/", 0) == 0) {
            std::string scene = m.file;
            if (m.file.rfind("prefabs/", 0) == 0) {
                scene = "scenes/Mutation.scene.json";
                std::ofstream(Assets() / scene, std::ios::trunc)
                    << Json({{"objects", {{{"prefab", m.file}}}}}).dump();
            }
            engine.SetBuildList({scene});
            loaded = engine.LoadSceneFileNow(scene, error);
            for (int i = 0; loaded && i < 10; ++i)
                engine.Frame(1.0f / 60.0f);
        } else if (m.file == "build.json") {
            loaded = engine.LoadBuildList(error);
        } else {
            // Each kind of data asset reads the file; most kinds refuse most files, by name.
            loaded = ReadAs<PlayerCharacteristics>(m.file) & ReadAs<ServiceSettings>(m.file) &
                     ReadAs<Orvane::GameSaver::GameSaverSettings>(m.file) &
                     ReadAs<Brimwell::UserInterfaceManager::WindowData>(m.file) &
                     ReadAs<Brimwell::ObjectPool::PoolableObjectData>(m.file) &
                     ReadAs<DancesContainer>(m.file) & ReadAs<SellableDance>(m.file) &
                     ReadAs<platform::AnimatorControllerData>(m.file);
        }
        if (!loaded && !error.empty())
            ExpectOneLine(error);
        ++(loaded ? loaded_ : refused_);
    }

    template <class T>
    bool ReadAs(const std::string& file) {
        std::string error;
        if (platform::AssetCache::Load<T>(file, &error))
            return true;
        EXPECT_EQ(error.rfind(file, 0), 0u) << error;
        ExpectOneLine(error);
        return false;
    }

    static void ExpectOneLine(const std::string& error) {
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_LT(error.size(), 1000u) << error.substr(0, 300);
    }

    testing_support::TempDir dir_;
    int loaded_ = 0;
    int refused_ = 0;
};

TEST_F(AssetMutationTest, DamagedShippedFilesLoadOrFailWithOneLine) {
    std::vector<std::string> files;
    for (auto& e : fs::recursive_directory_iterator(NUTRUN_ASSETS_DIR))
        if (e.path().extension() == ".json")
            files.push_back(fs::relative(e.path(), NUTRUN_ASSETS_DIR).generic_string());
    std::sort(files.begin(), files.end());
    ASSERT_GT(files.size(), 10u);
    std::vector<std::string> prefabs;
    for (const std::string& file : files) {
        std::string text;
        ASSERT_TRUE(platform::ReadTextFile(fs::path(NUTRUN_ASSETS_DIR) / file, text));
        const Json original = Json::parse(text);
        // The generated levels share one shape: the first one is damaged in depth.
        const bool laterLevel =
            file.rfind("scenes/Level_", 0) == 0 && file != "scenes/Level_1.scene.json";
        for (const Mutation& m : Damage(file, original, laterLevel ? 2 : 20))
            Check({m});
        if (file.rfind("prefabs/", 0) == 0)
            prefabs.push_back(file);
    }
    ASSERT_GE(prefabs.size(), 2u);
    for (size_t i = 0; i + 1 < prefabs.size(); i += 2) {
        std::string a, b;
        ASSERT_TRUE(platform::ReadTextFile(fs::path(NUTRUN_ASSETS_DIR) / prefabs[i], a));
        ASSERT_TRUE(platform::ReadTextFile(fs::path(NUTRUN_ASSETS_DIR) / prefabs[i + 1], b));
        auto cycles = Cycles(prefabs[i], Json::parse(a), prefabs[i + 1], Json::parse(b));
        Check({cycles[0]});
        Check({cycles[1], cycles[2]});
    }
    // Both outcomes occur: the damage reached the checks rather than one early exit.
    EXPECT_GT(loaded_, 0);
    EXPECT_GT(refused_, 0);
}

}  // namespace
