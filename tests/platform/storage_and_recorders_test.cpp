/*
 * Checks the parts of the platform that keep data outside a scene: per-engine state, prefs, JSON
 * resources, collected debug shapes and the record of service calls. The fixture points the data
 * and assets paths into a temporary directory and empties the shared caches and records, since
 * these are reached through static functions and could otherwise carry over between tests.
 * Persistence is tested by reloading from disk, and failures by writing broken files and reading
 * the error text or log.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/assets/resources.h"
#include "platform/core/prefs.h"
#include "platform/debug/gizmos.h"
#include "platform/sdk/game_analytics_sdk.h"
#include "platform/sdk/haptics.h"
#include "platform/sdk/service_recorder.h"
#include "platform/serialization/json_file.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"

using namespace platform;

namespace {

class StorageTest : public testing_support::EngineFixture {
  protected:
    // The paths have to be set before the reload, which then finds the empty temporary directory.
    // Clearing the asset cache stops a resource of the same name from an earlier test being
    // served.
    void SetUp() override {
        EngineFixture::SetUp();
        App::SetPersistentDataPath(dir.path() / "data");
        App::SetAssetsPath(dir.path() / "assets");
        Prefs::Reload();
        AssetCache::Clear();
        ServiceRecorder::Clear();
    }
    // Ends logging to a file before `dir`, destroyed after this method, goes away.
    void TearDown() override {
        ServiceRecorder::SetLogFile({});
        Prefs::Reload();
        EngineFixture::TearDown();
    }
    testing_support::TempDir dir;
};

// Two engines share nothing: each counts its object ids from the same start and keeps its own
// state, and the first one's goes on where it was once the second is gone.
TEST_F(StorageTest, EachEngineCountsItsOwnIdsAndKeepsItsOwnState) {
    // State is looked up by type, so this local struct gets an entry of its own in each engine.
    struct Tally {
        int value = 0;
    };
    const int64_t first = engine().CreateObject("A")->GetInstanceID();
    const int64_t second = engine().CreateObject("B")->GetInstanceID();
    engine().State<Tally>().value = 5;
    {
        // The block ends the second engine's life before the first one is examined again.
        Engine other;
        EXPECT_EQ(other.CreateObject("C")->GetInstanceID(), first);
        EXPECT_EQ(other.State<Tally>().value, 0);
        other.State<Tally>().value = 9;
    }
    EXPECT_EQ(engine().State<Tally>().value, 5);
    // Compares gaps instead of assuming ids rise by 1: whatever the step from A to B was, B to D
    // must be the same, so C took no id from this engine.
    EXPECT_EQ(engine().CreateObject("D")->GetInstanceID() - second,
              second - first);  // the count goes on
}

TEST_F(StorageTest, PrefsPersistIntegersAcrossReloadsAndSurviveABadFile) {
    EXPECT_EQ(Prefs::GetInt("IsLoadOnStart", 7), 7);
    // Asking with a default does not store that default.
    EXPECT_FALSE(Prefs::HasKey("IsLoadOnStart"));
    Prefs::SetInt("IsLoadOnStart", 1);
    Prefs::SetInt("Other", -3);
    // No save call comes between setting and reloading, so the values must already have reached
    // the file.
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("IsLoadOnStart"), 1);
    EXPECT_EQ(Prefs::GetInt("Other"), -3);
    Prefs::DeleteKey("Other");
    Prefs::Reload();
    EXPECT_FALSE(Prefs::HasKey("Other"));
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the reload reads it.
    std::ofstream(App::PersistentDataPath() / "prefs.json") << "{not json";
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("IsLoadOnStart", 5), 5);
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "prefs.json"));
}

// Resource type for the tests below. Reflect pairs a JSON key with the member it fills, and the
// initializers are what a missing key leaves in place.
struct Settings {
    int key = 0;
    std::string name = "default";
    template <class V>
    void Reflect(V& v) {
        v("key", key);
        v("name", name);
    }
};

TEST_F(StorageTest, ResourcesLoadByNameOnceAndReportBadFiles) {
    dir.Write("assets/resources/Good.json", R"({"key": 42})");
    // Text where `key` needs a number, so the load fails on the field's type rather than on JSON
    // syntax.
    dir.Write("assets/resources/Bad.json", R"({"key": "x"})");
    auto a = Resources::Load<Settings>("Good");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->key, 42);
    EXPECT_EQ(a->name, "default");                    // missing key keeps the construction default
    // Settings has no equality operator, so this compares the returned handles: the second load
    // gives the same instance.
    EXPECT_EQ(Resources::Load<Settings>("Good"), a);  // cached
    EXPECT_TRUE(Resources::Exists("Good"));
    std::string error;
    EXPECT_FALSE(Resources::Load<Settings>("Bad", &error));
    EXPECT_EQ(error, "resources/Bad.json: field 'key': expected a number, found string");
    EXPECT_FALSE(Resources::Load<Settings>("Missing", &error));
    EXPECT_EQ(error, "resources/Missing.json: file not found");
    // The caller that takes the error reports it; the log gets it only when no one does, so
    // a bad file is never reported twice.
    EXPECT_FALSE(Log::Contains(LogLevel::Error, "resources/Missing.json: file not found"));
    EXPECT_FALSE(Resources::Load<Settings>("Missing"));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "resources/Missing.json: file not found"));
}

TEST_F(StorageTest, DebugDrawingIsCollectedInEditorRunsOnly) {
    // Adds two shapes per call, the sphere first; the indices checked below depend on that order.
    class Drawer : public Component {
        void OnDrawGizmos() override {
            Gizmos::SetColor(Color::Red());
            Gizmos::DrawWireSphere({1, 2, 3}, 0.5f);
            Gizmos::DrawLine({0, 0, 0}, {0, 1, 0});
        }
    };
    engine().CreateObject("d")->AddComponent<Drawer>();
    Frames(1);
    EXPECT_TRUE(Gizmos::Shapes().empty());
    App::SetEditor(true);
    Frames(2);  // each frame starts a fresh list
    // Without the fresh list, two frames of two shapes would leave four.
    ASSERT_EQ(Gizmos::Shapes().size(), 2u);
    EXPECT_EQ(Gizmos::Shapes()[0].kind, GizmoShape::Kind::WireSphere);
    EXPECT_EQ(Gizmos::Shapes()[0].color, Color::Red());
    EXPECT_FLOAT_EQ(Gizmos::Shapes()[0].radius, 0.5f);
}

TEST_F(StorageTest, ServiceCallsAreRecordedInMemoryAndAsJsonLines) {
    auto log = dir.path() / "calls.jsonl";
    ASSERT_TRUE(ServiceRecorder::SetLogFile(log));
    GameAnalyticsSdk::NewProgressionEvent(ProgressionStatus::Failed, "Level_Failed", "Level_7");
    Haptics::Feedback(HapticType::LightImpact, false, false, nullptr, -1);
    // Closes the log so that what was written can be read back below.
    ServiceRecorder::SetLogFile({});
    ASSERT_EQ(ServiceRecorder::Calls().size(), 2u);
    const auto& c = ServiceRecorder::Calls()[0];
    EXPECT_EQ(c.service, "game_analytics");
    EXPECT_EQ(c.args["stage"], "Level_7");
    // The haptic type is recorded as its enum number, which is 4 for LightImpact.
    EXPECT_EQ(ServiceRecorder::CallsOf("haptics")[0].args["type"], 4);
    std::ifstream in(log);
    std::string line;
    std::vector<nlohmann::json> lines;
    // One call per line: parse throws if a line is not a complete JSON value.
    while (std::getline(in, line))
        lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["method"], "NewProgressionEvent");
    EXPECT_EQ(lines[0]["args"]["environment"], "Level_Failed");
    EXPECT_EQ(lines[1]["service"], "haptics");
    // The parent folders are not created, so opening the file fails and the call reports it.
    EXPECT_FALSE(ServiceRecorder::SetLogFile(dir.path() / "no" / "such" / "dir" / "f"));
}

}  // namespace
