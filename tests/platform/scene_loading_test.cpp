/*
 * Feeds small JSON scenes to the scene loader and checks what comes out: live objects with filled
 * fields on success, or an error naming the file and field on failure. Mover carries plain values,
 * object references, an asset, a template and an event, and its Reflect gives the keys the JSON
 * uses. The fixture registers Mover and writes a tuning asset and a Box prefab first, because the
 * scene texts name them. Mover's OnCreate appends to a static list, which shows what went live and
 * in which order. The last test uses no JSON and copies a live object tree instead.
 */
#include <gtest/gtest.h>

#include "platform/assets/component_registration.h"
#include "platform/assets/scene_loader.h"
#include "platform/core/engine.h"
#include "support/assets_fixture.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"

using namespace platform;

namespace {

// Data asset that Mover names by path. Its defaults differ from data/tuning.json (speed 16 against
// 20, no steps against three), so seeing 20 in a test proves that the file was read.
struct Tuning {
    float speed = 16;
    std::vector<int> steps;
    // The quoted names are the JSON keys and also appear in error paths such as 'steps[1]', so a
    // rename must be carried into the test files and the expected messages.
    template <class V>
    void Reflect(V& v) {
        v("speed", speed);
        v("steps", steps);
    }
};

// Scene files give the mode as a number, so the values are part of the format: the load test
// writes 1 and expects Run.
enum class Mode { Walk = 0, Run = 1 };

// Component whose fields cover the different kinds a scene file can fill. The defaults are chosen
// to differ from what the load test writes, for example speed 1 against 2.5, so a field that was
// skipped shows up as a failure.
class Mover : public Component {
  public:
    float speed = 1;
    Mode mode = Mode::Walk;
    Vec3 offset{};
    std::string label = "none";
    Ref<Transform> target;
    // Needs a Mover on the object it names: pointing it at an object without one is an error, as
    // the "missing component on target" case checks.
    Ref<Mover> buddy;
    AssetRef<Tuning> tuning;
    PrefabRef spawn;
    AuthoredEvent onDone;
    // Left out of Reflect, so it starts at 0 whatever the file says and counts calls to Ping
    // alone.
    int pings = 0;
    // Static, so it outlives the engine of a single test. Whoever relies on its contents has to
    // clear it first, as SetUp and the loop over bad files do.
    static inline std::vector<std::string> created;
    void OnCreate() override { created.push_back(sceneObject().name()); }
    void Ping() { ++pings; }
    template <class V>
    void Reflect(V& v) {
        // Each key doubles as the last part of an error path: a string given here is reported
        // under "objects[0].components[0](Mover).fields.speed".
        v("speed", speed);
        v("mode", mode);
        v("offset", offset);
        v("label", label);
        v("target", target);
        v("buddy", buddy);
        v("tuning", tuning);
        v("spawn", spawn);
        v("onDone", onDone);
    }
};

class SceneLoadingTest : public testing_support::AssetsFixture {
  protected:
    void SetUp() override {
        // The base fixture goes first, since the lines below use what it provides, such as the
        // folder that the files are written to.
        AssetsFixture::SetUp();
        // Registers both the type name that files use and the one method events may call. A name
        // not registered here, such as 'Nope', makes the load fail.
        platform::RegisterComponent<Mover>("Mover").Method("Ping", &Mover::Ping);
        Mover::created.clear();
        dir.Write("data/tuning.json", R"({"speed": 20, "steps": [1, 2, 3]})");
        // The root carries a Mover and the Lid does not. A scene that uses this prefab therefore
        // adds one entry to Mover::created, not two, and the Lid can be reached only by name, as
        // in "b/Lid".
        dir.Write("prefabs/Box.prefab.json",
                  R"({"objects": [{"id": "box", "name": "Box", "components": [{"type": "Mover"}]},
                                  {"name": "Lid", "parent": "box", "position": [0, 1, 0]}]})");
    }
    bool Load(const std::string& text, std::string& error) { return LoadScene(text, error); }
};

TEST_F(SceneLoadingTest, LoadsObjectsFieldsReferencesAssetsAndEvents) {
    std::string error;
    // Object "a" comes first but refers to "b" and to a child inside b's prefab, so references can
    // be resolved only after the later objects exist. Parents are stricter: they must be listed
    // before their children.
    ASSERT_TRUE(Load(R"({"objects": [
        {"id": "a", "name": "A", "position": [1, 2, 3], "rotation": [0, 90, 0], "tag": "Obstacle",
         "layer": 5, "components": [{"type": "Mover", "fields": {
            "speed": 2.5, "mode": 1, "offset": [1, 0, -1], "label": "hi", "target": "b/Lid",
            "buddy": "b", "tuning": "data/tuning.json", "spawn": "prefabs/Box.prefab.json",
            "onDone": [{"target": "b", "component": "Mover", "method": "Ping"}]}}]},
        {"id": "b", "prefab": "prefabs/Box.prefab.json", "name": "B", "position": [0, 0, 5]}
    ]})",
                     error))
        << error;
    SceneObject* a = engine().Find("A");
    ASSERT_NE(a, nullptr);
    auto* m = a->GetComponent<Mover>();
    EXPECT_FLOAT_EQ(m->speed, 2.5f);
    EXPECT_EQ(m->mode, Mode::Run);
    EXPECT_EQ(m->offset, Vec3(1, 0, -1));
    EXPECT_EQ(m->label, "hi");
    EXPECT_EQ(a->tag(), "Obstacle");
    EXPECT_EQ(a->layer(), 5);
    // Compared with a tolerance because the angle is worked out from a stored rotation and need
    // not come back as exactly 90.
    EXPECT_NEAR(a->transform().eulerAngles().y, 90, 1e-3);
    ASSERT_TRUE(m->target);
    EXPECT_EQ(m->target->name(), "Lid");
    // The Lid sits at (0, 1, 0) inside the prefab and the entry places the prefab's root at z 5,
    // so a world z of 5 shows that the placement reached the child.
    EXPECT_NEAR(m->target->position().z, 5, 1e-5);
    ASSERT_TRUE(m->buddy);
    // The prefab calls its root "Box"; the name in the scene entry replaces it.
    EXPECT_EQ(m->buddy->sceneObject().name(), "B");
    ASSERT_TRUE(m->tuning);
    EXPECT_FLOAT_EQ(m->tuning->speed, 20);
    EXPECT_EQ(m->tuning->steps, (std::vector<int>{1, 2, 3}));
    m->onDone.Invoke();
    // The event was bound to the Mover on "b", so one Invoke takes that counter from 0 to 1.
    EXPECT_EQ(m->buddy->pings, 1);
    // Every object's creation ran once, after the whole file was read.
    EXPECT_EQ(Mover::created, (std::vector<std::string>{"A", "B"}));
    // Template instantiation.
    SceneObject* copy = Instantiate(m->spawn);
    ASSERT_NE(copy, nullptr);
    // The copy has the template's own name, not the "B" that the scene gave to its instance.
    EXPECT_EQ(copy->name(), "Box");
    EXPECT_NE(copy->transform().Find("Lid"), nullptr);
}

TEST_F(SceneLoadingTest, BadFilesGiveErrorsNamingFileAndField) {
    // One bad scene: a label for the failure trace, the scene text, and a piece of the message
    // that must appear in the error.
    struct Case {
        const char* name;
        std::string text;
        std::string expected;
    };
    // Each text has a single fault, so the expected message can come from that fault alone.
    // Indexes in the paths count from 0.
    std::vector<Case> cases = {
        {"not json", "{\"objects\": [", "scenes/Test.scene.json: not valid JSON"},
        {"no objects", "{}", "expected an object with an array \"objects\""},
        {"unknown component", R"({"objects": [{"components": [{"type": "Nope"}]}]})",
         "field 'objects[0].components[0].type': unknown component type 'Nope'"},
        {"wrong kind",
         R"({"objects": [{"components": [{"type": "Mover", "fields": {"speed": "fast"}}]}]})",
         "field 'objects[0].components[0](Mover).fields.speed': expected a number, found string"},
        {"missing reference",
         R"({"objects": [{"components": [{"type": "Mover", "fields": {"buddy": "ghost"}}]}]})",
         "fields.buddy': no object 'ghost' in this file"},
        {"missing component on target",
         R"({"objects": [{"id": "x"}, {"components": [{"type": "Mover", "fields": {"buddy": "x"}}]}]})",
         "object 'x' has no Mover component"},
        {"missing asset",
         R"({"objects": [{"components": [{"type": "Mover", "fields": {"tuning": "data/none.json"}}]}]})",
         "fields.tuning': cannot load asset: data/none.json: file not found"},
        {"bad asset field",
         R"({"objects": [{"components": [{"type": "Mover", "fields": {"tuning": "data/bad.json"}}]}]})",
         "data/bad.json: field 'steps[1]': expected a number, found string"},
        {"missing prefab", R"({"objects": [{"prefab": "prefabs/None.prefab.json"}]})",
         "field 'objects[0].prefab': prefabs/None.prefab.json: file not found"},
        {"parent after child", R"({"objects": [{"parent": "p"}, {"id": "p"}]})",
         "field 'objects[0].parent': no object 'p' listed before this one"},
        {"duplicate id", R"({"objects": [{"id": "p"}, {"id": "p"}]})", "id 'p' is used twice"},
        {"bad layer", R"({"objects": [{"layer": 40}]})", "layer 40 is outside 0..31"},
        {"unknown event method",
         R"({"objects": [{"id": "t", "components": [{"type": "Mover", "fields": {"onDone": [{"target": "t", "component": "Mover", "method": "Nope"}]}}]}]})",
         "Mover has no event method 'Nope'"},
        // Kinds are checked everywhere, also where a default is taken when the key is absent.
        {"name of another kind", R"({"objects": [{"name": 5}]})",
         "field 'objects[0].name': expected a string, found number"},
        // Kinds the engine reaches by type come once per object.
        {"two rigid bodies",
         R"({"objects": [{"components": [{"type": "Rigidbody"}, {"type": "Rigidbody"}]}]})",
         "field 'objects[0].components[1].type': the object already has a Rigidbody and may "
         "carry only one"},
        {"a second character capsule on a prefab's object",
         R"({"objects": [{"id": "c", "prefab": "prefabs/Capsule.prefab.json"},
                         {"object": "c", "components": [{"type": "CharacterController"}]}]})",
         "field 'objects[1].components[0].type': the object already has a CharacterController"},
        // Prefabs that include themselves are named with the chain that leads back.
        {"a prefab that includes itself",
         R"({"objects": [{"prefab": "prefabs/Self.prefab.json"}]})",
         "field 'objects[0].prefab': prefabs/Self.prefab.json: field 'objects[1].prefab': a "
         "prefab that includes itself: prefabs/Self.prefab.json -> prefabs/Self.prefab.json"},
        {"two prefabs that include each other",
         R"({"objects": [{"prefab": "prefabs/A.prefab.json"}]})",
         "a prefab that includes itself: prefabs/A.prefab.json -> prefabs/B.prefab.json -> "
         "prefabs/A.prefab.json"},
        {"prefabs nested too deep", R"({"objects": [{"prefab": "prefabs/D0.prefab.json"}]})",
         "prefabs nested more than 16 deep: prefabs/D0.prefab.json -> "},
        // Names from the file are quoted cut and escaped.
        {"a type name with control bytes",
         "{\"objects\": [{\"components\": [{\"type\": \"Rigid\\u0002\"}]}]}",
         "unknown component type 'Rigid\\x02'"},
        // Files named by files are regular files inside the assets folder.
        {"a prefab outside the assets", R"({"objects": [{"prefab": "../x.prefab.json"}]})",
         "field 'objects[0].prefab': '../x.prefab.json': not a path inside the assets folder"},
        {"an asset that is a folder",
         R"({"objects": [{"components": [{"type": "Mover", "fields": {"tuning": "data"}}]}]})",
         "fields.tuning': cannot load asset: data: a directory, not a file"},
        // A template a field names is read when the file naming it loads.
        {"a broken template",
         R"({"objects": [{"components": [{"type": "Mover", "fields": {"spawn": "prefabs/Broken.prefab.json"}}]}]})",
         "fields.spawn': cannot load template: prefabs/Broken.prefab.json: field "
         "'objects[0].components[0](Mover).fields.speed': expected a number, found string"},
    };
    // The files that the cases above refer to must exist before the loop runs, or those cases
    // would end in "file not found" instead of the error they are meant to reach.
    dir.Write("data/bad.json", R"({"steps": [1, "two"]})");
    dir.Write("prefabs/Capsule.prefab.json",
              R"({"objects": [{"components": [{"type": "CharacterController"}]}]})");
    dir.Write(
        "prefabs/Self.prefab.json",
        R"({"objects": [{"id": "r"}, {"prefab": "prefabs/Self.prefab.json", "parent": "r"}]})");
    dir.Write("prefabs/A.prefab.json",
              R"({"objects": [{"id": "r"}, {"prefab": "prefabs/B.prefab.json", "parent": "r"}]})");
    dir.Write("prefabs/B.prefab.json",
              R"({"objects": [{"id": "r"}, {"prefab": "prefabs/A.prefab.json", "parent": "r"}]})");
    // Builds a chain in which D0 includes D1, and so on up to D19, which includes D20. No file
    // repeats, so the error must come from the depth limit of 16 and not from the check for
    // cycles.
    for (int i = 0; i < 20; ++i)
        dir.Write("prefabs/D" + std::to_string(i) + ".prefab.json",
                  R"({"objects": [{"id": "r"}, {"prefab": "prefabs/D)" + std::to_string(i + 1) +
                      R"(.prefab.json", "parent": "r"}]})");
    // Ends the chain with a valid file, so that a missing prefab cannot be what makes the load
    // fail.
    dir.Write("prefabs/D20.prefab.json", R"({"objects": [{}]})");
    dir.Write("prefabs/Broken.prefab.json",
              R"({"objects": [{"components": [{"type": "Mover", "fields": {"speed": "x"}}]}]})");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so a leftover name cannot be blamed on the wrong scene.
        Mover::created.clear();
        std::string error;
        EXPECT_FALSE(Load(c.text, error));
        // Looks for a part of the message only, so the text around it may change without breaking
        // the case.
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_TRUE(Mover::created.empty());  // nothing half-loaded went live
        EXPECT_TRUE(engine().AllObjects().empty() || Mover::created.empty());
    }
}

// A reference to something inside the copied tree must follow the copy, while one that leads out
// of the tree must keep its object. The root holds one of each.
TEST_F(SceneLoadingTest, CopiesOfLiveObjectsRemapInternalReferences) {
    SceneObject* root = engine().CreateObject("Root");
    SceneObject* child = engine().CreateObject("Child", &root->transform());
    SceneObject* outside = engine().CreateObject("Outside");
    auto* m = root->AddComponent<Mover>();
    m->speed = 7;
    m->target = Ref<Transform>(&child->transform());
    auto* o = outside->AddComponent<Mover>();
    m->buddy = Ref<Mover>(o);
    // Copies Root together with Child. Outside has no parent in that tree, so it is not
    // duplicated.
    SceneObject* copy = engine().Instantiate(*root);
    ASSERT_NE(copy, nullptr);
    auto* cm = copy->GetComponent<Mover>();
    EXPECT_FLOAT_EQ(cm->speed, 7);
    EXPECT_EQ(cm->target.get(), copy->transform().Find("Child"));  // inside: the copy's child
    EXPECT_EQ(cm->buddy.get(), o);                                 // outside: the same object
}

}  // namespace
