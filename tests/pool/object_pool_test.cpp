/*
 * Checks the object pool by writing small prefab and data files, instantiating a controller from
 * them, and then taking copies out and giving them back. Results are read from three places: the
 * pool's idle count, the live objects that carry PoolInformation, and the error log. Probe
 * components placed in the prefabs record what happens during creation and enabling, which is over
 * by the time a test gets the pool pointer. Some of those records are static and outlive a test,
 * so they are cleared before use.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/assets/component_registration.h"
#include "platform/assets/resources.h"
#include "platform/assets/scene_loader.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/di/container.h"
#include "pool/ObjectPool/ObjectPoolController.h"
#include "support/assets_fixture.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"

using namespace platform;
using namespace Brimwell::ObjectPool;

namespace {

/// Remembers where its object was each time it was enabled.
class PlacementProbe : public Component {
  public:
    // Oldest first, so back() is the latest enabling; earlier entries can come from the pool's own
    // filling.
    std::vector<Vec3> enabledAt;
    void OnEnable() override { enabledAt.push_back(transform().position()); }
};

/// Sits before the controller on its object and counts the controller's OnPoolInit.
class InitListener : public Component {
  public:
    static inline int raised = 0;
    static inline bool initedWhenRaised = false;
    // The subscription has to be made here, because the event has already been raised when Pool()
    // returns. The object must also carry an ObjectPoolController, since the pointer is used
    // unchecked.
    void OnCreate() override {
        auto* pool = GetComponent<ObjectPoolController>();
        pool->OnPoolInit.SubscribeOwned(this, [pool] {
            ++raised;
            initedWhenRaised = pool->IsInited();
        });
    }
};

/// Records the game time of each enable and disable of its object.
class BlinkTimes : public Component {
  public:
    static inline std::vector<double> enabled, disabled;
    void OnEnable() override { enabled.push_back(Time::time()); }
    void OnDisable() override { disabled.push_back(Time::time()); }
};

// Supplies a two-copy entry, Coin, and an entry with no initial copies, Lazy, to the tests, along
// with helpers that build a pool and inspect its effects.
class ObjectPoolTest : public testing_support::AssetsFixture {
  protected:
    void SetUp() override {
        AssetsFixture::SetUp();
        // The prefab files name these components by string, so the names are registered before a
        // prefab is loaded.
        platform::RegisterComponent<PlacementProbe>("PlacementProbe");
        platform::RegisterComponent<InitListener>("InitListener");
        platform::RegisterComponent<BlinkTimes>("BlinkTimes");
        InitListener::raised = 0;
        dir.Write("prefabs/Coin.prefab.json",
                  R"({"objects": [{"name": "Coin", "components": [{"type": "PlacementProbe"}]}]})");
        dir.Write("data/pool/Coin.asset.json",
                  R"({"initCount": 2, "prefab": "prefabs/Coin.prefab.json"})");
        dir.Write("data/pool/Lazy.asset.json",
                  R"({"initCount": 0, "prefab": "prefabs/Coin.prefab.json"})");
    }
    // Takes the text of a JSON array and splices it into the prefab as it stands, so a test can
    // also pass null or repeated entries.
    ObjectPoolController* Pool(const std::string& dataList) {
        dir.Write("prefabs/Pool.prefab.json",
                  R"({"objects": [{"name": "Pool", "components": [{"type": "InitListener"},
                     {"type": "ObjectPoolController", "fields": {"dataList": )" +
                      dataList + "}}]}]}");
        // Each call writes different contents to the same path, so the cache is dropped to have
        // the new file read.
        SceneLoader::ClearCache();
        return DiSystem::SceneContainer().InstantiatePrefabForComponent<ObjectPoolController>(
            PrefabRef{"prefabs/Pool.prefab.json", {}});
    }
    // Loads by the same path that the data lists use; the tests rely on getting the very asset the
    // pool was filled with, and compare the pointers.
    PoolableObjectDataRef Data(const std::string& name) {
        std::string path = "data/pool/" + name + ".asset.json";
        return {path, AssetCache::Load<PoolableObjectData>(path)};
    }
    // Counts idle and handed-out copies alike, so a larger result means the pool has made a new
    // one.
    std::vector<SceneObject*> Copies() {
        std::vector<SceneObject*> out;
        for (SceneObject* o : engine().AllObjects())
            if (o->GetComponent<PoolInformation>())
                out.push_back(o);
        return out;
    }
    // Warnings are left out; a test that expects one counts it separately.
    static std::vector<std::string> Errors() {
        std::vector<std::string> out;
        for (const auto& e : Log::Entries())
            if (e.level == LogLevel::Error)
                out.push_back(e.message);
        return out;
    }
};

TEST_F(ObjectPoolTest, CreationMakesTheInitialHiddenStampedCopiesThenRaisesInitOnce) {
    auto* pool = Pool(R"(["data/pool/Coin.asset.json", "data/pool/Lazy.asset.json"])");
    ASSERT_NE(pool, nullptr) << ::testing::PrintToString(Errors());
    EXPECT_TRUE(pool->IsInited());
    EXPECT_EQ(InitListener::raised, 1);
    EXPECT_TRUE(InitListener::initedWhenRaised);
    EXPECT_EQ(pool->IdleCount(Data("Coin")), 2u);
    EXPECT_EQ(pool->IdleCount(Data("Lazy")), 0u);
    auto copies = Copies();
    ASSERT_EQ(copies.size(), 2u);
    for (SceneObject* c : copies) {
        EXPECT_FALSE(c->activeSelf());
        EXPECT_EQ(c->transform().parent(), nullptr);
        auto* info = c->GetComponent<PoolInformation>();
        EXPECT_EQ(info->ObjectPool.get(), pool);
        EXPECT_EQ(info->Data.get(), Data("Coin").get());
    }
    EXPECT_TRUE(Errors().empty());
}

TEST_F(ObjectPoolTest, CopiesComeOutFirstInFirstOutPlacedBeforeEnablingAndGrowByOne) {
    auto* pool = Pool(R"(["data/pool/Coin.asset.json"])");
    auto coin = Data("Coin");
    SceneObject* a = pool->GetObject(coin, {1, 2, 3});
    SceneObject* b = pool->GetObject(coin, {4, 5, 6});
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(a->activeSelf());
    // The copy already stood at the requested place when its components were enabled.
    EXPECT_EQ(a->GetComponent<PlacementProbe>()->enabledAt.back(), (Vec3{1, 2, 3}));
    // Both requests were met from the initial two, so nothing was made yet.
    EXPECT_EQ(Copies().size(), 2u);

    SceneObject* c = pool->GetObject(coin, {7, 8, 9});  // the entry ran dry: one more copy
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(Copies().size(), 3u);
    EXPECT_EQ(c->transform().position(), (Vec3{7, 8, 9}));
    EXPECT_EQ(pool->IdleCount(coin), 0u);  // the fresh copy only joins when returned

    // A caller may parent a copy anywhere; back in the pool it is at the root, where it was.
    SceneObject* holder = engine().CreateObject("Holder");
    holder->transform().SetPosition({10, 0, 0});
    // The copy stays at (7, 8, 9) in the world, which is (-3, 8, 9) relative to the holder. The
    // position check after the return would see that -3 if the pool dropped the parent but kept
    // the local position.
    c->transform().SetParent(&holder->transform(), true);
    // Returned in the opposite order to that in which they were handed out, so the requests below
    // tell a queue from a stack. The copy b stays out, which is why two of the three are idle.
    EXPECT_TRUE(pool->ReturnObject(c));
    EXPECT_TRUE(pool->ReturnObject(a));
    EXPECT_FALSE(c->activeSelf());
    EXPECT_EQ(c->transform().parent(), nullptr);
    EXPECT_EQ(c->transform().position(), (Vec3{7, 8, 9}));
    EXPECT_EQ(pool->IdleCount(coin), 2u);
    EXPECT_EQ(pool->GetObject(coin, {}), c);  // in the order they were returned
    EXPECT_EQ(pool->GetObject(coin, {}), a);
    EXPECT_EQ(Copies().size(), 3u);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(ObjectPoolTest, EntryWithoutInitialCopiesMakesOneOnEachRequestUntilCopiesReturn) {
    auto* pool = Pool(R"(["data/pool/Lazy.asset.json"])");
    auto lazy = Data("Lazy");
    EXPECT_EQ(Copies().size(), 0u);
    SceneObject* a = pool->GetObject(lazy, {});
    SceneObject* b = pool->GetObject(lazy, {});
    EXPECT_NE(a, b);
    EXPECT_EQ(Copies().size(), 2u);
    ASSERT_TRUE(a->GetComponent<PoolInformation>());
    // Goes back through the copy itself, without the caller naming the pool. As b is still out,
    // the next request can be met without a new copy only by a.
    a->GetComponent<PoolInformation>()->ReturnToPool();
    EXPECT_EQ(pool->GetObject(lazy, {}), a);
    EXPECT_EQ(Copies().size(), 2u);
}

TEST_F(ObjectPoolTest, ReturningWhatIsNotAPooledCopyIsLoggedAndLeavesItAlone) {
    auto* pool = Pool(R"(["data/pool/Coin.asset.json"])");
    SceneObject* parent = engine().CreateObject("Parent");
    // Given a parent so that the test can see that a refused return does not move it to the root.
    SceneObject* stranger = engine().CreateObject("Stranger", &parent->transform());
    EXPECT_FALSE(pool->ReturnObject(stranger));
    // The message is compared whole; it says that no pool was found for the object Stranger.
    EXPECT_EQ(Errors(), (std::vector<std::string>{"Для объекта Stranger не найден пул"}));
    EXPECT_TRUE(stranger->activeSelf());
    EXPECT_EQ(stranger->transform().parent(), &parent->transform());

    // A copy returned twice is queued once, so it is never handed to two callers.
    Log::Clear();
    SceneObject* a = pool->GetObject(Data("Coin"), {});
    EXPECT_TRUE(pool->ReturnObject(a));
    EXPECT_FALSE(pool->ReturnObject(a));
    EXPECT_EQ(Errors().size(), 1u);
    // This count is what catches a double entry: with the copy queued twice it would be 3, while
    // the next two requests would still give different objects.
    EXPECT_EQ(pool->IdleCount(Data("Coin")), 2u);
    SceneObject* first = pool->GetObject(Data("Coin"), {});
    SceneObject* second = pool->GetObject(Data("Coin"), {});
    EXPECT_NE(first, second);
}

TEST_F(ObjectPoolTest, BadEntriesAreLoggedNamingTheFieldAndTheRestFills) {
    dir.Write("data/pool/Negative.asset.json",
              R"({"initCount": -3, "prefab": "prefabs/Coin.prefab.json"})");
    dir.Write("data/pool/NoPrefab.asset.json", R"({"initCount": 2})");
    // Index 0 is good, 1 is null, 2 repeats 0, 3 has a negative count and 4 has no prefab. The
    // repeat is refused, not added up, so Coin has 2 idle copies and not 4.
    auto* pool = Pool(R"(["data/pool/Coin.asset.json", null, "data/pool/Coin.asset.json",
                          "data/pool/Negative.asset.json", "data/pool/NoPrefab.asset.json"])");
    ASSERT_NE(pool, nullptr);
    EXPECT_TRUE(pool->IsInited());
    EXPECT_EQ(InitListener::raised, 1);
    EXPECT_EQ(pool->IdleCount(Data("Coin")), 2u);
    // In list order, as the loop matches error i with fragment i. Only fragments are compared,
    // which leaves the rest of the wording free.
    const char* expected[] = {"field 'dataList[1]'", "field 'dataList[2]'",
                              "data/pool/Negative.asset.json: field 'initCount'",
                              "data/pool/NoPrefab.asset.json: field 'prefab'"};
    auto errors = Errors();
    // Must stop the test on a mismatch, because the loop indexes four errors.
    ASSERT_EQ(errors.size(), 4u) << ::testing::PrintToString(errors);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NE(errors[i].find(expected[i]), std::string::npos) << errors[i];
    // An entry the pool does not hold gives nothing, with a message.
    Log::Clear();
    EXPECT_EQ(pool->GetObject(Data("NoPrefab"), {}), nullptr);
    EXPECT_EQ(Errors().size(), 1u);
}

TEST_F(ObjectPoolTest, ControllerMadeWithoutTheContainerWarnsOnceAndUsesTheScenes) {
    dir.Write("prefabs/Pool.prefab.json",
              R"({"objects": [{"name": "Pool", "components": [{"type": "ObjectPoolController",
                 "fields": {"dataList": ["data/pool/Coin.asset.json"]}}]}]})");
    SceneLoader::ClearCache();
    // Leaves only what this instantiation logs, so that the warning count is exact.
    Log::Clear();
    SceneObject* o = Instantiate(PrefabRef{"prefabs/Pool.prefab.json", {}});  // no injection
    ASSERT_NE(o, nullptr);
    auto* pool = o->GetComponent<ObjectPoolController>();
    EXPECT_EQ(pool->IdleCount(Data("Coin")), 2u);
    EXPECT_EQ(Log::Count(LogLevel::Warning), 1);
    EXPECT_TRUE(Errors().empty());
}

// Fields left out of the files take their defaults: ten copies, a spawn and a return each
// second.
TEST_F(ObjectPoolTest, DefaultsOfEntriesSpawnerAndRemover) {
    BlinkTimes::enabled.clear();
    BlinkTimes::disabled.clear();
    dir.Write("data/pool/Plain.asset.json", R"({"prefab": "prefabs/Coin.prefab.json"})");
    dir.Write("prefabs/Blink.prefab.json",
              R"({"objects": [{"name": "Blink", "components": [{"type": "BlinkTimes"},
                   {"type": "ExampleObjectRemover"}]}]})");
    // Spawning and returning both take one second here, so one copy goes back at about the moment
    // the next is wanted. With two copies there is an idle one whichever happens first.
    dir.Write("data/pool/Blink.asset.json",
              R"({"initCount": 2, "prefab": "prefabs/Blink.prefab.json"})");
    auto* pool = Pool(R"(["data/pool/Plain.asset.json", "data/pool/Blink.asset.json"])");
    EXPECT_EQ(pool->IdleCount(Data("Plain")), 10u);
    SceneObject* spot = engine().CreateObject("Spot");
    // The position is a reference to a live object, written as # and its instance id, so Spot has
    // to exist before this text is put together.
    dir.Write("prefabs/Spawner.prefab.json",
              R"({"objects": [{"id": "s", "name": "Spawner", "components": [
                   {"type": "ExampleObjectsSpawner", "fields": {"datas": ["data/pool/Blink.asset.json"],
                    "positions": ["#)" +
                  std::to_string(spot->GetInstanceID()) + R"("]}}]}]})");
    ASSERT_NE(Instantiate(PrefabRef{"prefabs/Spawner.prefab.json", {}}), nullptr);
    BlinkTimes::enabled.clear();  // the pool's own start-up enables
    BlinkTimes::disabled.clear();
    // About 2.5 seconds at 60 frames a second: copies come out near 0, 1 and 2 seconds, and the
    // first two go back near 1 and 2. The extra half second keeps the end well away from both the
    // third and a fourth spawn.
    Frames(60 * 2 + 30);
    ASSERT_EQ(BlinkTimes::enabled.size(), 3u);
    ASSERT_GE(BlinkTimes::disabled.size(), 2u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(BlinkTimes::enabled[i] - BlinkTimes::enabled[0], double(i), 0.05) << i;
    // Equal lifetimes mean copies go back in the order they came out, so entry i of both lists
    // belongs to the same outing.
    EXPECT_NEAR(BlinkTimes::disabled[0] - BlinkTimes::enabled[0], 1.0, 0.05);
    EXPECT_NEAR(BlinkTimes::disabled[1] - BlinkTimes::enabled[1], 1.0, 0.05);
    EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
}

TEST_F(ObjectPoolTest, ExampleSpawnerAndRemoverCycleCopiesWithoutGrowing) {
    // A delay of half the spawn period puts the copy back before the next request, so a single
    // initial copy is enough.
    dir.Write("prefabs/Blink.prefab.json",
              R"({"objects": [{"name": "Blink", "components": [
                   {"type": "ExampleObjectRemover", "fields": {"delay": 0.5}}]}]})");
    dir.Write("data/pool/Blink.asset.json",
              R"({"initCount": 1, "prefab": "prefabs/Blink.prefab.json"})");
    auto* pool = Pool(R"(["data/pool/Blink.asset.json"])");
    SceneObject* spot = engine().CreateObject("Spot");
    spot->transform().SetPosition({0, 0, 5});
    dir.Write("prefabs/Spawner.prefab.json",
              R"({"objects": [{"id": "s", "name": "Spawner", "components": [
                   {"type": "ExampleObjectsSpawner", "fields": {"datas": ["data/pool/Blink.asset.json"],
                    "positions": ["#)" +
                  std::to_string(spot->GetInstanceID()) + R"("]}}]}]})");
    ASSERT_NE(Instantiate(PrefabRef{"prefabs/Spawner.prefab.json", {}}), nullptr);
    // Some 3.67 seconds, so the fourth copy, out at about 3 seconds, is back at 3.5 and the idle
    // count is 1. Stopping at 3.2 seconds would find it still out.
    Frames(60 * 3 + 40);  // a copy each second from the first frame, each back after 0.5 s
    // Four spawns were served by the same object; a late return would have made the pool grow.
    EXPECT_EQ(Copies().size(), 1u);
    EXPECT_EQ(pool->IdleCount(Data("Blink")), 1u);
    EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
}

}  // namespace
