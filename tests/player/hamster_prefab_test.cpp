/*
 * Loads the hamster prefab from its JSON file through the scene loader and checks both outcomes.
 * The intact file must give a ragdoll that still stands after it has settled on a physics floor. A
 * copy with one spoiled entry must give no object, and an error text that names the file and the
 * fault. Each test and each table case parses the file again, so a spoiled copy never reaches the
 * next one.
 */
#include <fstream>

#include "platform/assets/scene_loader.h"
#include "platform/core/app.h"
#include "platform/physics_fixture.h"
#include "platform/ragdoll/ragdoll_master.h"
#include "player/GameLayers.h"

using namespace platform;

namespace {

const char* kPrefab = "prefabs/Hamster.prefab.json";

std::string AssetPath(const std::string& rel) {
    return std::string(NUTRUN_ASSETS_DIR) + "/" + rel;
}

class HamsterPrefab : public testing_support::PhysicsFixture {
  protected:
    SceneObject* Instantiate(const nlohmann::json& file, std::string& error) {
        std::vector<SceneObject*> roots;
        // On failure the loader leaves the reason in `error` and the objects never go live;
        // callers get null and can print the text.
        if (!SceneLoader::LoadObjects(engine(), file, kPrefab, engine().activeScene().handle,
                                      nullptr, roots, error))
            return nullptr;
        engine().MakeLive(roots);
        return roots.empty() ? nullptr : roots[0];
    }
    nlohmann::json FileJson() {
        std::ifstream in(AssetPath(kPrefab));
        // With exceptions off, malformed text gives a discarded JSON value instead of throwing
        // here.
        return nlohmann::json::parse(in, nullptr, false);
    }
};

TEST_F(HamsterPrefab, LoadedRigStandsOnTheFloor) {
    GameLayers::Configure(world());
    Floor(0, GameLayers::Ground);
    std::string error;
    SceneObject* root = Instantiate(FileJson(), error);
    ASSERT_NE(root, nullptr) << error;
    root->transform().SetPosition({0, 0.08f, 0});
    auto* master = root->GetComponentInChildren<RagdollMaster>();
    ASSERT_NE(master, nullptr);
    ASSERT_EQ(master->muscles().size(), 11u);
    // Lets the rig settle before it is measured; a pose read right after loading would only show
    // the prefab's own layout.
    Frames(120);
    Rigidbody* pelvis = master->muscles()[0].rigidbody.get();
    EXPECT_NEAR(pelvis->transform().position().y, 0.58f, 0.05f);
    EXPECT_LT(master->PositionError(0), 0.05f);
}

TEST_F(HamsterPrefab, BadFieldsAreErrorsNamingFileAndField) {
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> spoil;
        const char* expect;
    };
    // Returns a reference into `f`, so the caller's erase or assignment edits that document in
    // place. It throws when nothing matches, so renaming an object in the prefab stops the test
    // instead of leaving a case that spoils nothing.
    auto component = [](nlohmann::json& f, const char* object,
                        const char* type) -> nlohmann::json& {
        for (auto& o : f["objects"])
            if (o["id"] == object)
                for (auto& c : o["components"])
                    if (c["type"] == type)
                        return c["fields"];
        throw std::runtime_error("no such component in the prefab");
    };
    const Case cases[] = {
        {"muscle without its body",
         [&](nlohmann::json& f) {
             component(f, "Ragdoll", "RagdollMaster")["muscles"][2].erase("rigidbody");
         },
         "muscles[2].rigidbody': missing field"},
        {"mass as text",
         [&](nlohmann::json& f) { component(f, "Head_Body", "Rigidbody")["mass"] = "heavy"; },
         "mass"},
        {"target naming no object",
         [&](nlohmann::json& f) {
             component(f, "Ragdoll", "RagdollMaster")["muscles"][0]["target"] = "Tail";
         },
         "no object 'Tail'"},
    };
    for (const Case& k : cases) {
        nlohmann::json file = FileJson();
        k.spoil(file);
        std::string error;
        EXPECT_EQ(Instantiate(file, error), nullptr) << k.what;
        // The loader was given kPrefab as the file's name, and it has to come back in the message.
        EXPECT_NE(error.find(kPrefab), std::string::npos) << error;
        EXPECT_NE(error.find(k.expect), std::string::npos) << k.what << ": " << error;
    }
}

}  // namespace
