/*
 * Lays courses of tiles with a TilesManager and checks which tiles appear, in what order and
 * where. Template writes a prefab file and returns its path; the paths go into the fields given to
 * Lay, which loads a scene holding one manager, and Names and Positions read the result back in
 * laying order. Templates are written before the scene that refers to them is loaded. Tests that
 * load several scenes destroy all objects in between, because the manager and its container are
 * looked up across the whole engine.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "level/TilesManager.h"
#include "level_fixture.h"
#include "platform/assets/prefab.h"
#include "platform/core/log.h"
#include "platform/core/random.h"

using level_test::LevelFixture;
using platform::Vec3;

namespace {

class TilesTest : public LevelFixture {
  protected:
    /// A tile template whose markers sit at `start` and `end` (either may be left out), placed
    /// at `local` and turned by `yaw` degrees in its own file.
    std::string Template(const std::string& name, Vec3 local, Vec3 start, std::optional<Vec3> end,
                         float yaw = 0, bool withStart = true) {
        nlohmann::json tile = {{"needDead", false}};
        nlohmann::json objects = nlohmann::json::array();
        // The root has to stay the first entry: the marker steps below reach its Tile fields
        // through objects[0]. Those fields are a copy of `tile`, so a change to `tile` after this
        // point would not reach the file.
        objects.push_back({{"id", "root"},
                           {"name", name},
                           {"position", {local.x, local.y, local.z}},
                           {"rotation", {0, yaw, 0}},
                           {"components", {{{"type", "Tile"}, {"fields", tile}}}}});
        if (withStart) {
            objects[0]["components"][0]["fields"]["startPosition"] = "start";
            // The markers are children of the root, so `start` and `end` are offsets in the root's
            // own axes and turn with `yaw`.
            objects.push_back(
                {{"id", "start"}, {"parent", "root"}, {"position", {start.x, start.y, start.z}}});
        }
        if (end) {
            objects[0]["components"][0]["fields"]["endPosition"] = "end";
            objects.push_back(
                {{"id", "end"}, {"parent", "root"}, {"position", {end->x, end->y, end->z}}});
        }
        // The path comes from the name alone, so two templates of one name in a test would
        // overwrite each other.
        std::string path = "prefabs/" + name + ".prefab.json";
        dir.Write(path, nlohmann::json{{"objects", objects}}.dump());
        return path;
    }
    // A failed load is only recorded, not fatal, so the result can be null; callers that go on to
    // use the manager assert it or rely on the load having worked.
    TilesManager* Lay(nlohmann::json fields) {
        nlohmann::json scene = {
            {"objects",
             {{{"name", "Tiles Manager"},
               {"components", {{{"type", "TilesManager"}, {"fields", fields}}}}}}}};
        std::string error;
        EXPECT_TRUE(LoadScene(scene.dump(), error)) << error;
        return engine().FindObjectOfType<TilesManager>();
    }
    static std::vector<Vec3> Positions(const TilesManager& m) {
        std::vector<Vec3> out;
        for (const auto& t : m.CurrTiles())
            out.push_back(t->transform().position());
        return out;
    }
    static std::vector<std::string> Names(const TilesManager& m) {
        std::vector<std::string> out;
        for (const auto& t : m.CurrTiles())
            out.push_back(t->name());
        return out;
    }
};

// The size check comes first because the loop indexes `want` by the length of `got`. ASSERT_EQ
// leaves only this helper, so the calling test carries on after a mismatch.
void ExpectNear(const std::vector<Vec3>& got, const std::vector<Vec3>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-4) << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-4) << i;
        EXPECT_NEAR(got[i].z, want[i].z, 1e-4) << i;
    }
}

// Each tile's start marker lands on the end marker before it, by translation alone: a turned
// template stays turned and bends the course only through where its markers lie.
TEST_F(TilesTest, StartTilesChainMarkerToMarkerKeepingTheirRotation) {
    auto a = Template("A", {1, 0, 3}, {0, 0, 0}, Vec3{0, 0, 10});
    auto b = Template("B", {0, 0, 0}, {0, 0, -2}, Vec3{0, 1, 6});
    auto turned = Template("Turned", {5, 0, 5}, {0, 0, 0}, Vec3{0, 0, 4}, 90);
    // With a startCount of 0 no random tile follows, so the list holds exactly the four start
    // tiles.
    TilesManager* m = Lay({{"startCount", 0}, {"startTiles", {a, b, turned, a}}});
    ASSERT_TRUE(m);
    ASSERT_TRUE(m->Parent());
    EXPECT_EQ(m->Parent()->sceneObject().name(), "Tiles");
    // A at its own local place; B's start (-2 behind its root) on A's end (1, 0, 13); the
    // turned tile's end marker lies 4 along +x of its root.
    ASSERT_EQ(m->CurrTiles().size(), 4u);
    // B's end marker (0, 1, 6) from its root at (1, 0, 15) puts the turned tile at (1, 1, 21), and
    // that tile's end puts the last A at (5, 1, 21). Only the first tile uses its template's own
    // place: (5, 0, 5) and the second (1, 0, 3) have no effect.
    ExpectNear(Positions(*m), {{1, 0, 3}, {1, 0, 15}, {1, 1, 21}, {5, 1, 21}});
    EXPECT_NEAR(m->CurrTiles()[2]->transform().eulerAngles().y, 90, 1e-3);
    EXPECT_EQ(&m->CurrTiles()[0]->transform().parent()->sceneObject(), &m->Parent()->sceneObject());
    EXPECT_EQ(platform::Log::Count(platform::LogLevel::Error), 0);
}

TEST_F(TilesTest, RandomMainTilesFollowTheStartTilesWithTheSeededGenerator) {
    auto start = Template("Start", {0, 0, 0}, {0, 0, 0}, Vec3{0, 0, 5});
    auto x = Template("X", {0, 0, 0}, {0, 0, 0}, Vec3{0, 0, 10});
    auto y = Template("Y", {0, 0, 0}, {0, 0, 0}, Vec3{0, 0, 20});
    nlohmann::json fields = {{"startCount", 6}, {"startTiles", {start}}, {"mainTiles", {x, y}}};
    // The expected names are drawn from the same seed, one Range(0, 2) for each tile. The manager
    // must therefore make exactly those draws in that order; one extra draw while laying would
    // shift the sequence.
    platform::Random::InitState(7);
    std::vector<std::string> expected = {"Start"};
    for (int i = 0; i < 6; ++i)
        expected.push_back(platform::Random::Range(0, 2) == 0 ? "X" : "Y");
    // Seeding again rewinds the generator, which the loop above has moved on by six draws.
    platform::Random::InitState(7);
    TilesManager* m = Lay(fields);
    EXPECT_EQ(Names(*m), expected);
    float z = 0;
    ASSERT_EQ(m->CurrTiles().size(), expected.size());
    for (size_t i = 1; i < expected.size(); ++i) {
        // Each tile starts where the one before it ends, so the step is the length of the previous
        // tile: Start, X, Y lie at 0, 5 and 15.
        z += i == 1 ? 5 : (expected[i - 1] == "X" ? 10 : 20);
        EXPECT_NEAR(m->CurrTiles()[i]->transform().position().z, z, 1e-4) << i;
    }
}

TEST_F(TilesTest, WhatIsLaidDependsOnTheSwitchTheCountAndTheLists) {
    auto s = Template("S", {0, 0, 2}, {0, 0, 0}, Vec3{0, 0, 5});
    auto r = Template("R", {0, 0, 7}, {0, 0, 0}, Vec3{0, 0, 10});
    // `container` says both whether a "Tiles" object exists and whether the first tile has a
    // parent. `firstZ` is not looked at when no names are expected.
    struct Case {
        nlohmann::json fields;
        std::vector<std::string> names;
        bool container;
        float firstZ;
    };
    // After the first case: an empty main list leaves only the start tiles, and so does a count of
    // zero or below. Without start tiles the first random tile takes its own local place, z = 7.
    // With no lists at all nothing is laid, yet the container is still made.
    std::vector<Case> cases = {
        // Off: no container and no start tiles, but the random ones still come, the first at
        // its template's local place, at the scene root.
        {{{"spawnOnStart", false}, {"startCount", 2}, {"startTiles", {s}}, {"mainTiles", {r}}},
         {"R", "R"},
         false,
         7},
        {{{"startCount", 3}, {"startTiles", {s}}, {"mainTiles", nlohmann::json::array()}},
         {"S"},
         true,
         2},
        {{{"startCount", 0}, {"startTiles", {s}}, {"mainTiles", {r}}}, {"S"}, true, 2},
        {{{"startCount", -4}, {"startTiles", {s}}, {"mainTiles", {r}}}, {"S"}, true, 2},
        {{{"startCount", 1}, {"startTiles", nlohmann::json::array()}, {"mainTiles", {r}}},
         {"R"},
         true,
         7},
        {{{"startCount", 5}}, {}, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields.dump());
        // A manager or "Tiles" object left from the previous case would be found by the lookups
        // below.
        for (auto* o : engine().AllObjects())
            engine().DestroyImmediate(o);
        TilesManager* m = Lay(c.fields);
        ASSERT_TRUE(m);
        EXPECT_EQ(Names(*m), c.names);
        EXPECT_EQ(engine().Find("Tiles") != nullptr, c.container);
        // The name check above does not stop the test, so the list itself is tested too before its
        // first element is read.
        if (!c.names.empty() && !m->CurrTiles().empty()) {
            EXPECT_NEAR(m->CurrTiles()[0]->transform().position().z, c.firstZ, 1e-4);
            EXPECT_EQ(m->CurrTiles()[0]->transform().parent() != nullptr, c.container);
        }
        EXPECT_EQ(platform::Log::Count(platform::LogLevel::Error), 0);
    }
}

TEST_F(TilesTest, RemoveTileDestroysItAndLaysOneRandomTileAtTheEnd) {
    auto s = Template("S", {0, 0, 0}, {0, 0, 0}, Vec3{0, 0, 5});
    auto r = Template("R", {0, 0, 0}, {0, 0, 0}, Vec3{0, 0, 10});
    TilesManager* m = Lay({{"startCount", 2}, {"startTiles", {s}}, {"mainTiles", {r}}});
    ASSERT_EQ(m->CurrTiles().size(), 3u);
    Tile* first = m->CurrTiles()[0].get();
    // The raw pointer cannot tell whether the tile still exists; the Ref turns false once it is
    // destroyed.
    platform::Ref<Tile> gone(first);
    m->RemoveTile(first);
    Frames(1);
    EXPECT_FALSE(gone);
    EXPECT_EQ(Names(*m), (std::vector<std::string>{"R", "R", "R"}));
    // S ends at 5 and the two R tiles at 15 and 25, so the new one starts at 25. The course is
    // continued from its last tile, and taking the first away moves nothing.
    EXPECT_NEAR(m->CurrTiles()[2]->transform().position().z, 25, 1e-4);

    // With no main tiles a removal only removes.
    for (auto* o : engine().AllObjects())
        engine().DestroyImmediate(o);
    TilesManager* only = Lay({{"startCount", 2}, {"startTiles", {s, s}}});
    only->RemoveTile(only->CurrTiles()[1].get());
    EXPECT_EQ(Names(*only), (std::vector<std::string>{"S"}));

    // A tile it did not lay goes too; its own tiles stay.
    platform::Ref<Tile> stranger(platform::InstantiateFor<Tile>({s}));
    ASSERT_TRUE(stranger);
    only->RemoveTile(stranger.get());
    Frames(1);
    EXPECT_FALSE(stranger);
    EXPECT_EQ(Names(*only), (std::vector<std::string>{"S"}));
}

TEST_F(TilesTest, ATemplateWithoutAMarkerIsNamedAndLayingStopsThere) {
    auto s = Template("S", {0, 0, 0}, {0, 0, 0}, Vec3{0, 0, 5});
    auto noEnd = Template("NoEnd", {0, 0, 0}, {0, 0, 0}, std::nullopt);
    auto noStart = Template("NoStart", {0, 0, 0}, {0, 0, 0}, Vec3{0, 0, 5}, 0, false);
    // The faulty template stands second of three. The S before it stays, while the S after it and
    // the three random tiles must not appear.
    for (const auto& [bad, what] :
         {std::pair{noEnd, "has no end marker"}, std::pair{noStart, "has no start marker"}}) {
        SCOPED_TRACE(bad);
        // Clearing for each template makes the count of one below apply to this pass alone.
        platform::Log::Clear();
        for (auto* o : engine().AllObjects())
            engine().DestroyImmediate(o);
        TilesManager* m = Lay({{"startCount", 3}, {"startTiles", {s, bad, s}}, {"mainTiles", {s}}});
        EXPECT_EQ(Names(*m), std::vector<std::string>{"S"});
        // The faulty tile itself must not be left in the scene either.
        EXPECT_EQ(engine().Find(bad == noEnd ? "NoEnd" : "NoStart"), nullptr);
        ASSERT_EQ(platform::Log::Count(platform::LogLevel::Error), 1);
        const std::string& message = platform::Log::Entries().back().message;
        // The message has to give the quoted path followed by the fault, as in
        // 'prefabs/NoEnd.prefab.json' has no end marker.
        EXPECT_NE(message.find("'" + bad + "' " + what), std::string::npos) << message;
    }
}

// A count past the bound is refused when the scene loads, naming the field, instead of laying
// tiles until memory runs out.
TEST_F(TilesTest, AStartCountPastTheBoundFailsTheSceneAtLoad) {
    auto r = Template("R", {0, 0, 0}, {0, 0, 0}, Vec3{0, 0, 10});
    // The first value past the bound, and the largest 32-bit int.
    for (long long count : {1001LL, 2147483647LL}) {
        SCOPED_TRACE(count);
        // Built by hand because Lay expects the load to succeed.
        nlohmann::json scene = {
            {"objects",
             {{{"name", "Tiles Manager"},
               {"components",
                {{{"type", "TilesManager"},
                  {"fields", {{"startCount", count}, {"mainTiles", {r}}}}}}}}}}};
        std::string error;
        EXPECT_FALSE(LoadScene(scene.dump(), error));
        EXPECT_NE(error.find("TilesManager"), std::string::npos) << error;
        EXPECT_NE(error.find("at most 1000 tiles"), std::string::npos) << error;
        EXPECT_EQ(engine().FindObjectOfType<TilesManager>(), nullptr);
    }
    // The bound itself is allowed: 1000 still loads.
    EXPECT_NE(Lay({{"startCount", 1000}, {"mainTiles", {r}}}), nullptr);
}

}  // namespace
