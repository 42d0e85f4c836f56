// Sellables and dances: ownership kept in the save, buying with the wallet, choosing a dance
// and the setters that hand the choice to their animators; the shipped dances.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "economy/DanceSetter.h"
#include "economy/DancesContainer.h"
#include "economy/SellableDance.h"
#include "economy_fixture.h"
#include "platform/animation/clip_library.h"
#include "platform/animation/controllers.h"
#include "platform/assets/prefab.h"
#include "platform/assets/resources.h"
#include "platform/assets/scene_loader.h"
#include "platform/core/log.h"
#include "platform/core/trace.h"
#include "player/HamsterAnimatorController.h"
#include "support/temp_dir.h"

namespace {

// Builds dance containers and setters from files in a temporary assets folder and checks what they
// do to the save, the wallet and the animator. Container writes small dances and loads them
// through the asset cache, while Setter writes a prefab whose setter reads a container by its
// path. Buying changes the balance and the ownership entry together; choosing stores an id in the
// save and reaches living setters through the shared onSelected event, and they hand it to their
// animator as DancingId. The caches are shared between tests, so they are cleared before and after
// each one.
constexpr CurrencyType kNuts = CurrencyType::Nuts;
const std::string kShipped = "data/dances/Dances Container.asset.json";

class DancesTest : public economy_test::EconomyFixture {
  protected:
    // The base is set up first, then the assets path is moved to the temporary folder, and only
    // then are the caches emptied, so that nothing loaded under the earlier path answers for a
    // file of this test.
    void SetUp() override {
        EconomyFixture::SetUp();
        // The shipped dances, beside the files each test writes.
        std::filesystem::create_directories(assets.path() / "data");
        // The copy makes the last folder itself but not its parent, which is why data is created
        // beforehand. It keeps the same relative path, so kShipped resolves here as it does among
        // the real assets.
        std::filesystem::copy(std::filesystem::path(NUTRUN_ASSETS_DIR) / "data" / "dances",
                              assets.path() / "data" / "dances");
        platform::App::SetAssetsPath(assets.path());
        platform::AssetCache::Clear();
        platform::SceneLoader::ClearCache();
    }
    void TearDown() override {
        EconomyFixture::TearDown();
        // Cleared again on the way out, because the next test may use the same relative paths for
        // files with other contents.
        platform::AssetCache::Clear();
        platform::SceneLoader::ClearCache();
    }
    /// Dances of our own, in a folder of this test: "<id>:<cost>" each.
    std::shared_ptr<const DancesContainer> Container(const std::vector<std::string>& dances) {
        std::string list;
        for (const std::string& d : dances) {
            const std::string id = d.substr(0, d.find(':'));
            const std::string cost = d.substr(d.find(':') + 1);
            // Both id and cost go into the name, so a list with "5:0" and "5:7" gets two files
            // instead of the second overwriting the first.
            const std::string path = "data/Dance_" + id + "_" + cost + ".asset.json";
            assets.Write(path, R"({"id": )" + id + R"(, "cost": )" + cost + "}");
            list += (list.empty() ? "\"" : ", \"") + path + "\"";
        }
        // The counter gives each container a path of its own within a test, so a cached one is not
        // returned for a new list. Its value also lets a test name the container made last.
        const std::string path = "data/Container " + std::to_string(++containers) + ".asset.json";
        assets.Write(path, R"({"dances": [)" + list + "]}");
        return platform::AssetCache::Load<DancesContainer>(path);
    }
    // The shared pointer used here is gone when the call returns, so the reference is good only
    // while something else, such as the asset cache, still holds the container. Do not clear the
    // cache while using it.
    const SellableDance& Shipped(int id) { return *ShippedContainer()->GetDance(id); }
    std::shared_ptr<const DancesContainer> ShippedContainer() {
        auto c = platform::AssetCache::Load<DancesContainer>(kShipped);
        EXPECT_NE(c, nullptr);
        return c;
    }
    /// An animator with the hamster's controller and a setter of `containerPath` on it.
    DanceSetter* Setter(const std::string& containerPath) {
        // An empty path becomes a JSON null, which is how a test gets a setter with no container.
        nlohmann::json container =
            containerPath.empty() ? nlohmann::json() : nlohmann::json(containerPath);
        // The animator and the setter sit on the same object, and "anim" points back to it by the
        // id "root". DancingId depends on this when it looks for the animator on the setter's own
        // object.
        nlohmann::json prefab = {
            {"objects",
             {{{"id", "root"},
               {"name", "Hamster"},
               {"components",
                {{{"type", "Animator"}, {"fields", {{"builtinController", "Hamster"}}}},
                 {{"type", "DanceSetter"},
                  {"fields", {{"container", container}, {"anim", "root"}}}}}}}}}};
        assets.Write("prefabs/Setter.prefab.json", prefab.dump());
        // Every call rewrites the same prefab file, so a cached copy would bring back the
        // container path of an earlier call.
        platform::SceneLoader::ClearCache();
        return platform::InstantiateFor<DanceSetter>({"prefabs/Setter.prefab.json", {}});
    }
    static int DancingId(DanceSetter* setter) {
        return setter->sceneObject().GetComponent<platform::Animator>()->GetInteger("DancingId");
    }

    testing_support::TempDir assets;
    // Number of the container written last; it is raised before use, so the first file is
    // "Container 1".
    int containers = 0;
};

TEST_F(DancesTest, AFreeItemIsOwnedWithoutTouchingTheSave) {
    auto c = Container({"4:0", "5:10"});
    ASSERT_NE(c, nullptr);
    GameSaver::Save();
    // The first use of the record may write it, so counting starts after that. The zero below then
    // belongs to the question about the free dance.
    writes = 0;
    EXPECT_TRUE(c->GetDance(4)->Have());
    EXPECT_TRUE(GameSaver::Save()->SellableDatas.empty());
    EXPECT_EQ(writes, 0);

    // A priced item asked about for the first time gets its entry, written once.
    EXPECT_FALSE(c->GetDance(5)->Have());
    EXPECT_EQ(GameSaver::Save()->SellableDatas, std::vector<SellableData>{SellableData(5)});
    EXPECT_EQ(writes, 1);
    EXPECT_NE(SaveFileText().find(R"("SellableDatas":[{"Id":5,"Have":false}])"), std::string::npos);
    EXPECT_FALSE(c->GetDance(5)->Have());
    EXPECT_EQ(writes, 1);
}

TEST_F(DancesTest, BuyingTakesTheCostWhenTheBalanceIsEnough) {
    struct Case {
        const char* name;
        int balance;
        bool ownedBefore;
        bool bought;
        int balanceAfter;
    };
    const Case cases[] = {
        {"exactly enough", 25, false, true, 0},    {"one short", 24, false, false, 24},
        {"more than enough", 40, false, true, 15}, {"owned already: paid again", 30, true, true, 5},
        {"in debt", -3, false, false, -3},
    };
    auto c = Container({"1:25"});
    ASSERT_NE(c, nullptr);
    const SellableDance& dance = *c->GetDance(1);
    int haveChanges = 0;
    // The handler adds to the same list as the wallet's events, so a single comparison proves
    // their order: first the change of balance, then "have". The separate counter shows that a
    // refused purchase raises nothing here.
    dance.onHaveStateChange.SubscribeOwned(this, [&] {
        ++haveChanges;
        events.push_back("have");
    });
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The entry exists before the purchase, so buying costs exactly one write. Where it has to
        // be created first there are two, as in the test of the free dance further down.
        GameSaver::Save()->SellableDatas = {SellableData(1)};
        GameSaver::Save()->SellableDatas[0].Have = k.ownedBefore;
        // Must come after the ownership is set. The checks compare the full write count and event
        // list of one case, and nothing else in the loop resets them.
        SetNuts(k.balance);
        haveChanges = 0;

        // With a cost of 25, a balance of 25 is enough and leaves 0, while 24 is refused and stays
        // 24. Ownership is not a reason to refuse: 30 becomes 5 for a dance already owned.
        EXPECT_EQ(dance.TryBuy(), k.bought);
        EXPECT_EQ(Currency::GetValue(kNuts), k.balanceAfter);
        EXPECT_EQ(dance.Have(), k.bought || k.ownedBefore);
        if (k.bought) {
            // One write carries both the ownership and the balance; then the two events.
            EXPECT_EQ(writes, 1);
            EXPECT_EQ(events, (std::vector<std::string>{"change 0 after 1 writes", "have"}));
            // The balance and the ownership are looked for as one stretch of text, so both must be
            // in the same saved file.
            EXPECT_NE(SaveFileText().find(R"({"Type":0,"Value":)" + std::to_string(k.balanceAfter) +
                                          R"(}],"SellableDatas":[{"Id":1,"Have":true}])"),
                      std::string::npos)
                << SaveFileText();
        } else {
            EXPECT_EQ(writes, 0);
            EXPECT_EQ(events, std::vector<std::string>{"short 0"});
            EXPECT_EQ(haveChanges, 0);
        }
    }
    // The handler refers to local variables of this test, and the dance may live on in the cache,
    // so it has to be removed before they go.
    dance.onHaveStateChange.UnsubscribeOwner(this);
}

TEST_F(DancesTest, AFailedPurchaseOfAnUnseenItemLeavesNoEntry) {
    auto c = Container({"2:50"});
    SetNuts(10);
    // A balance of 10 does not cover 50. The refusal must come before an entry is made, unlike a
    // call to Have, which creates one for a priced dance.
    EXPECT_FALSE(c->GetDance(2)->TryBuy());
    EXPECT_TRUE(GameSaver::Save()->SellableDatas.empty());
    EXPECT_EQ(writes, 0);
}

TEST_F(DancesTest, AFreeItemIsBoughtForNothingWithBothEventsAndAWrite) {
    auto c = Container({"0:0"});
    SetNuts(3);
    bool haveChanged = false;
    c->GetDance(0)->onHaveStateChange.SubscribeOwned(this, [&] { haveChanged = true; });
    EXPECT_TRUE(c->GetDance(0)->TryBuy());
    EXPECT_TRUE(haveChanged);
    // The price of 0 still goes through the wallet, 3 - 0 = 3, which is why a change event is
    // expected although the balance stays the same.
    EXPECT_EQ(Currency::GetValue(kNuts), 3);
    EXPECT_EQ(events, std::vector<std::string>{"change 0 after 2 writes"});  // entry, then buy
    ASSERT_EQ(GameSaver::Save()->SellableDatas.size(), 1u);
    EXPECT_TRUE(GameSaver::Save()->SellableDatas[0].Have);
}

TEST_F(DancesTest, ChoosingADanceStoresItAndTellsEverySetter) {
    SetNuts(0);
    DanceSetter* setters[] = {Setter(kShipped), Setter(kShipped), Setter(kShipped)};
    // One frame lets the setters start, and with it read the stored choice and begin to listen.
    Frames(1);
    for (DanceSetter* s : setters)
        EXPECT_EQ(DancingId(s), 0);
    // Destroying a setter must take its listener off the shared event; otherwise the choice below
    // would call into an object that no longer exists.
    engine().DestroyImmediate(&setters[2]->sceneObject());
    EXPECT_EQ(SellableDance::onSelected.ListenerCount(), 3u);  // the do-nothing one and two

    std::ostringstream trace;
    platform::Trace::SetStream(&trace);
    const SellableDance& twist = Shipped(2);
    EXPECT_FALSE(twist.Have());  // choosing does not ask for ownership
    // Zeroed after the question about ownership, because that question itself writes an entry for
    // a priced dance not seen before.
    writes = 0;
    twist.Select();
    // The stream is a local variable, so the trace must let go of it before the test ends.
    platform::Trace::SetStream(nullptr);
    EXPECT_EQ(GameSaver::Save()->ChoosenDance, 2);
    EXPECT_EQ(writes, 1);
    EXPECT_NE(SaveFileText().find(R"("ChoosenDance":2)"), std::string::npos);
    EXPECT_EQ(DancingId(setters[0]), 2);
    EXPECT_EQ(DancingId(setters[1]), 2);
    // The save written by the choice has a trace line of its own.
    nlohmann::json dance;
    std::istringstream lines(trace.str());
    // Each line is parsed, so one that is not JSON throws and fails the test. If there were
    // several dance lines, the last would be kept.
    for (std::string l; std::getline(lines, l);)
        if (auto j = nlohmann::json::parse(l); j["event"] == "dance")
            dance = j;
    EXPECT_EQ(dance["event"], "dance");
    EXPECT_EQ(dance["id"], 2);

    // A setter that starts later plays the stored choice.
    DanceSetter* late = Setter(kShipped);
    Frames(1);
    EXPECT_EQ(DancingId(late), 2);
    EXPECT_EQ(platform::Log::Count(platform::LogLevel::Error), 0);
}

TEST_F(DancesTest, AChoiceThatIsNotListedPlaysTheFirstDance) {
    struct Case {
        std::vector<std::string> dances;
        int chosen;
        int played;
        size_t index;  // of the dance played
    };
    // The index is needed beside the id: with "5:0" and "5:7" both candidates play as 5, and only
    // the position tells that the first was taken.
    const Case cases[] = {
        {{"3:10", "5:0"}, 0, 3, 0},  // a fresh save with no dance 0
        {{"3:10", "5:0"}, 5, 5, 1},
        {{"3:10", "5:0", "5:7"}, 5, 5, 1},  // the first of two with that id
        {{"1:0", "0:0"}, 0, 0, 1},          // the listed one, not the first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        auto container = Container(c.dances);
        ASSERT_NE(container, nullptr);
        // Compares addresses with the listed dance, so an equal id on another entry does not pass.
        EXPECT_EQ(container->GetDance(c.chosen), container->Dances()[c.index].get());
        GameSaver::Save()->ChoosenDance = c.chosen;
        // The counter still holds the number of the container written at the top of this turn, so
        // the setter reads the same file.
        DanceSetter* setter =
            Setter("data/Container " + std::to_string(containers) + ".asset.json");
        Frames(1);
        EXPECT_EQ(DancingId(setter), c.played);
        // Falling back changes what is played, not what is stored. In the first case dance 3 plays
        // while the save keeps its 0.
        EXPECT_EQ(GameSaver::Save()->ChoosenDance, c.chosen);
    }
}

TEST_F(DancesTest, BadDanceAssetsAreRefusedNamingTheFileAndField) {
    struct Case {
        const char* file;
        const char* text;
        const char* message;
    };
    // A valid dance stands first in container B, so its message has to point at index 1 and not
    // merely at the list.
    assets.Write("data/Good.asset.json", R"({"id": 1, "cost": 5})");
    assets.Write("data/Negative.asset.json", R"({"id": 1, "cost": -5})");
    assets.Write("data/Euro.asset.json", R"({"id": 1, "cost": 5, "currencyType": 1})");
    const Case cases[] = {
        {"data/A.asset.json", R"({"dances": []})",
         "data/A.asset.json: field 'dances': the container must list at least one dance"},
        {"data/B.asset.json", R"({"dances": ["data/Good.asset.json", null]})",
         "data/B.asset.json: field 'dances[1]': expected the path of a dance, found null"},
        {"data/C.asset.json", R"({"dances": ["data/Negative.asset.json"]})",
         "data/Negative.asset.json: field 'cost': a price must be 0 or more, found -5"},
        {"data/D.asset.json", R"({"dances": ["data/Missing.asset.json"]})",
         "data/Missing.asset.json"},
        {"data/E.asset.json", R"({"dances": ["data/Euro.asset.json"]})",
         "data/Euro.asset.json: field 'currencyType': unknown currency 1 (0 is Nuts)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        assets.Write(c.file, c.text);
        // Messages of earlier cases would otherwise still be there to be found.
        platform::Log::Clear();
        // One bad dance makes the whole container fail to load, and the message names the dance's
        // own file where the fault lies there, as with Negative and Euro.
        EXPECT_EQ(platform::AssetCache::Load<DancesContainer>(c.file), nullptr);
        EXPECT_TRUE(platform::Log::Contains(platform::LogLevel::Error, c.message)) << LogText();
    }
    // A setter without a container says so and still follows later choices.
    DanceSetter* setter = Setter("");
    Frames(1);
    EXPECT_TRUE(platform::Log::Contains(platform::LogLevel::Error, "DanceSetter 'Hamster'"));
    // The dance is loaded on its own, without a container. Its id still arrives, since the event
    // reaches the setter without a lookup in a list.
    platform::AssetCache::Load<SellableDance>("data/Good.asset.json")->Select();
    EXPECT_EQ(DancingId(setter), 1);
}

TEST_F(DancesTest, TheShippedDancesMatchTheHamstersDanceClips) {
    auto container = ShippedContainer();
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->Dances().size(), 4u);
    std::set<int> ids;
    int free = 0;
    for (const auto& dance : container->Dances()) {
        SCOPED_TRACE(dance.path);
        EXPECT_EQ(dance.path.rfind("data/dances/Dance_", 0), 0u);
        ids.insert(dance->Id());
        // The comparison adds 1 for a free dance and 0 otherwise; the total must be 1, and the
        // check on dance 0 then tells which one it is.
        free += dance->Cost() == 0;
        EXPECT_EQ(dance->CurrencyType(), kNuts);
        EXPECT_NE(platform::ClipLibrary::Find(dance->Clip()), nullptr);
    }
    // Together with the size of 4 checked above, this set also rules out a repeated id.
    EXPECT_EQ(ids, (std::set<int>{0, 1, 2, 3}));  // the four variants of the dance clip
    EXPECT_EQ(free, 1);
    EXPECT_EQ(Shipped(0).Cost(), 0);

    // The hamster's dance state picks its variant by the setter's parameter.
    const auto controller = HamsterControllerData();
    // If no state used the dance clip, the check inside the loop would never run and the test
    // would pass without testing anything. The flag turns that into a failure.
    bool found = false;
    for (const auto& state : controller.states)
        if (state.clip == Shipped(1).Clip()) {
            found = true;
            // The key is read from a setter made just for this, so renaming the parameter on one
            // side alone fails here instead of leaving the hamster on one variant.
            EXPECT_EQ(state.variantParameter, DanceSetter().DANCE_KEY);
        }
    EXPECT_TRUE(found);
}

}  // namespace
