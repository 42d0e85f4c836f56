// Truncated and randomly mutated scene files must load or fail with a message, never crash
// (run under the sanitizer build in CI).
#include <gtest/gtest.h>

#include <random>

#include "platform/assets/scene_loader.h"
#include "platform/serialization/json_file.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

class AssetFuzzTest : public testing_support::EngineFixture {
  protected:
    // Takes one text through parse, load, MakeLive, teardown and a frame. A parse failure ends
    // early, as there is no document for the loader, and its message must still name the file.
    void LoadText(const std::string& text) {
        std::string error;
        auto json = ParseJsonText(text, "fuzz.scene.json", error);
        if (!json) {
            EXPECT_NE(error.find("fuzz.scene.json"), std::string::npos);
            return;
        }
        std::vector<SceneObject*> roots;
        bool ok =
            SceneLoader::LoadObjects(engine(), *json, "fuzz.scene.json", 1, nullptr, roots, error);
        if (ok) {
            engine().MakeLive(roots);
        } else {
            // rfind from position 0 can only match at the very start, so a loader message has to
            // begin with the file name, while a parse message may hold it anywhere.
            EXPECT_EQ(error.rfind("fuzz.scene.json", 0), 0u) << error;
        }
        // Runs after a failed load too, so roots handed back by one text do not stay in the engine
        // for the next.
        for (SceneObject* r : roots)
            engine().DestroyImmediate(r);
        engine().Frame(0.02f);
    }
};

TEST_F(AssetFuzzTest, TruncatedAndMutatedScenesNeverCrash) {
    std::string original;
    ASSERT_TRUE(ReadTextFile(App::AssetsPath() / "scenes/Boot.scene.json", original));
    std::string demo;
    ASSERT_TRUE(ReadTextFile(App::AssetsPath() / "scenes/Level_1.scene.json", demo));
    for (const std::string& base : {original, demo}) {
        // Starts at 0, so the empty text is tried as well.
        for (size_t cut = 0; cut < base.size(); cut += 7)
            LoadText(base.substr(0, cut));
        // The fixed seed, renewed for each base scene, repeats the same mutations on every run, so
        // a failure can be reproduced.
        std::mt19937 rng(12345);
        const std::string alphabet = "{}[]\":,0123456789.-eE truefalsnul\\x";
        for (int round = 0; round < 300; ++round) {
            std::string text = base;
            int edits = 1 + static_cast<int>(rng() % 4);
            // The empty check guards the remainder by text.size() below, which is undefined for
            // zero.
            for (int e = 0; e < edits && !text.empty(); ++e) {
                size_t at = rng() % text.size();
                switch (rng() % 3) {
                    case 0:
                        text[at] = alphabet[rng() % alphabet.size()];
                        break;
                    case 1:
                        text.erase(at, 1 + rng() % 8);
                        break;
                    default:
                        text.insert(at, 1, alphabet[rng() % alphabet.size()]);
                        break;
                }
            }
            LoadText(text);
        }
    }
}

}  // namespace
