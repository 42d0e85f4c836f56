/*
 * Drives scene changes through SceneManager and checks which objects and injected bindings survive
 * them. The fixture writes three scenes and loads Boot, whose installer binds one Manager for the
 * whole run; One and Two each bind their own SceneThing and hold a Consumer that receives both. A
 * requested load takes effect as frames pass, so the tests call Frames before looking at the new
 * scene. SceneThing logs its life cycle to a global list, which makes the order of teardown and
 * creation visible.
 */
#include <gtest/gtest.h>

#include "platform/assets/component_registration.h"
#include "platform/assets/scene_loader.h"
#include "platform/core/scene_manager.h"
#include "platform/di/container.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"

using namespace platform;

namespace {

// Shared by all tests in the file, so SetUp empties it. Boot contains no SceneThing, hence the
// list is still empty when a test body starts.
std::vector<std::string> events;

// Numbers its instances through a static counter, so a second one made by a later scene load would
// show up as made being 2.
class Manager : public Component {
  public:
    int id = 0;
    static inline int made = 0;
    void OnCreate() override { id = ++made; }
    bool ReceivesFrameHooks() const override { return false; }
};

// Writes its label into each entry. The label has to be filled from the file before OnCreate runs,
// otherwise the log would read "create " without a name.
class SceneThing : public Component {
  public:
    std::string label;
    void OnCreate() override { events.push_back("create " + label); }
    void OnDisable() override { events.push_back("disable " + label); }
    void OnDestroy() override { events.push_back("destroy " + label); }
    template <class V>
    void Reflect(V& v) {
        v("label", label);
    }
};

/// Injects the program-wide manager and the scene's thing; records what it saw in on-create.
class Consumer : public Component {
  public:
    Ref<Manager> manager;
    Ref<SceneThing> thing;
    DiContainer* container = nullptr;
    bool filledBeforeCreate = false;
    // Asks for two bound types and for the container itself. The container needs no binding: the
    // last test receives it from one where nothing was bound.
    void InjectFields(Injector& in) override {
        in(manager);
        in(thing);
        in(container);
    }
    // Stays false if any of the three is still null at this point, which catches injection that
    // happens after creation.
    void OnCreate() override { filledBeforeCreate = manager && thing && container; }
};

class ManagerInstaller : public Installer {
  public:
    PrefabRef manager;
    // Makes the manager from its prefab here, while bindings are installed, and binds that
    // finished object, so each consumer gets the same one.
    void InstallBindings(DiContainer& c) override {
        c.Bind<Manager>()
            .FromInstance(c.InstantiatePrefabForComponent<Manager>(manager))
            .AsSingle()
            .NonLazy();
    }
    template <class V>
    void Reflect(V& v) {
        v("manager", manager);
    }
};

class ThingInstaller : public Installer {
  public:
    Ref<SceneThing> thing;
    // Binds the object already present in the scene rather than making one, so the binding is as
    // short-lived as that scene.
    void InstallBindings(DiContainer& c) override { c.BindInstance(thing.get()); }
    template <class V>
    void Reflect(V& v) {
        v("thing", thing);
    }
};

class ScenesTest : public testing_support::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        platform::RegisterComponent<Manager>("Manager");
        platform::RegisterComponent<SceneThing>("SceneThing");
        platform::RegisterComponent<Consumer>("Consumer");
        platform::RegisterComponent<ManagerInstaller>("ManagerInstaller");
        platform::RegisterComponent<ThingInstaller>("ThingInstaller");
        App::SetAssetsPath(dir.path());
        // Each test writes its files anew under the same relative names, so nothing read for an
        // earlier test may be reused.
        SceneLoader::ClearCache();
        events.clear();
        // Has to be reset before Boot is loaded below, because that load creates the first
        // Manager.
        Manager::made = 0;
        dir.Write("prefabs/Manager.prefab.json",
                  R"({"objects": [{"name": "Manager", "components": [{"type": "Manager"}]}]})");
        dir.Write("scenes/Boot.scene.json", R"({"objects": [{"name": "Boot", "components": [
            {"type": "ManagerInstaller", "fields": {"manager": "prefabs/Manager.prefab.json"}}]}]})");
        // The two scenes differ only in the label of their thing, which is how the log and the
        // tests tell them apart.
        for (const char* name : {"One", "Two"})
            dir.Write(std::string("scenes/") + name + ".scene.json", std::string(R"({"objects": [
                {"id": "thing", "name": "Thing", "components": [{"type": "SceneThing", "fields": {"label": ")") +
                                                                         name + R"("}}]},
                {"name": "Installer", "components": [{"type": "ThingInstaller", "fields": {"thing": "thing"}}]},
                {"name": "Consumer", "components": [{"type": "Consumer"}]}]})");
        // The position in this list is the build index: Boot is 0, One is 1 and Two is 2.
        engine().SetBuildList(
            {"scenes/Boot.scene.json", "scenes/One.scene.json", "scenes/Two.scene.json"});
        std::string error;
        // Loads without waiting for a frame, so Boot is already the active scene when a test body
        // starts.
        ASSERT_TRUE(engine().LoadSceneNow(0, error)) << error;
    }
    testing_support::TempDir dir;
};

TEST_F(ScenesTest, BuildListAndSynchronousLoadAtEndOfFrame) {
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 3);
    EXPECT_EQ(SceneManager::GetScenePathByBuildIndex(2), "scenes/Two.scene.json");
    // Three scenes give the indexes 0 to 2; one past the end yields an empty path, not a failure.
    EXPECT_EQ(SceneManager::GetScenePathByBuildIndex(3), "");
    SceneManager::LoadScene(1);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Boot");  // not yet
    Frames(1);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "One");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
    SceneManager::LoadScene("Two");
    Frames(1);
    // The old scene's objects go (disable, destroy) before the new ones are created.
    EXPECT_EQ(events,
              (std::vector<std::string>{"create One", "disable One", "destroy One", "create Two"}));
    SceneManager::LoadScene("Nowhere");
    // No frame has run since the call, so an unknown name is reported at once.
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "scene 'Nowhere' is not in the build list"));
}

TEST_F(ScenesTest, AsyncLoadReportsProgressThenSwitches) {
    auto op = SceneManager::LoadSceneAsync(1);
    EXPECT_FALSE(op->isDone());
    // The switch takes two frames: after the first the operation has made progress but Boot is
    // still active, after the second it is done.
    Frames(1);
    EXPECT_FALSE(op->isDone());
    EXPECT_GT(op->progress(), 0.0f);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Boot");
    Frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "One");
}

TEST_F(ScenesTest, BootObjectsAndProgramWideBindingsSurviveLoads) {
    std::vector<Manager*> seen;
    std::vector<SceneThing*> things;
    // Loads One twice in a row and then Two, to cover both a reload of the same scene and a change
    // to another.
    for (int index : {1, 1, 2}) {
        SceneManager::LoadScene(index);
        Frames(1);
        auto* consumer = engine().FindObjectOfType<Consumer>();
        ASSERT_NE(consumer, nullptr);
        EXPECT_TRUE(consumer->filledBeforeCreate);
        seen.push_back(consumer->manager.get());
        things.push_back(consumer->thing.get());
        // The scene's container has the program-wide one as its parent, which is how a consumer in
        // One or Two reaches the Manager bound by Boot.
        EXPECT_EQ(consumer->container->parent(), &DiSystem::ProjectContainer());
    }
    // One manager for the run, made once by the program-wide installer...
    EXPECT_EQ(Manager::made, 1);
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(seen[1], seen[2]);
    EXPECT_NE(engine().Find("Boot"), nullptr);
    // ...and a new scene binding on every load of a scene, even the same scene again.
    EXPECT_NE(things[0], things[1]);
    // Only the last thing may be read through its pointer, since its scene is still loaded. The
    // earlier ones were destroyed with their scenes, so their addresses are merely compared.
    EXPECT_TRUE(things[2] && things[2]->label == "Two");
}

TEST_F(ScenesTest, KeptObjectsStayAndOthersGo) {
    SceneManager::LoadScene(1);
    Frames(1);
    SceneObject* kept = engine().CreateObject("Kept");
    SceneObject* child = engine().CreateObject("Child", &kept->transform());
    SceneManager::KeepAcrossLoads(*child);  // warns, keeps its root
    SceneObject* gone = engine().CreateObject("Gone");
    // These references turn false once their object is destroyed, so they can be tested after the
    // load, where a plain pointer could not.
    Ref<SceneObject> keptRef(kept), goneRef(gone);
    SceneManager::LoadScene(2);
    Frames(1);
    EXPECT_TRUE(keptRef);
    EXPECT_FALSE(goneRef);
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "only works for root objects"));
}

TEST_F(ScenesTest, MissingBindingLeavesFieldNullWithAnError) {
    // Has no parent and no bindings, so no lookup can succeed here or further up.
    DiContainer lonely(nullptr, "lonely");
    SceneObject* o = engine().CreateHeldObject("c", nullptr, engine().activeScene().handle);
    auto* c = o->AddComponent<Consumer>();
    lonely.InjectTree(*o);
    EXPECT_FALSE(c->thing);
    EXPECT_EQ(c->container, &lonely);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "in lonely"));
}

}  // namespace
