/*
 * Checks the hamster's tuning values as a newly constructed object, as the shipped asset and as
 * damaged JSON. The shipped asset goes through the asset cache, while the damaged copies go
 * straight through JsonReader and ReadValue. Those copies start from the shipped file and differ
 * from it in one entry each, so their errors mean something only as long as the shipped file
 * itself loads.
 */
#include <fstream>

#include "platform/assets/resources.h"
#include "player/PlayerCharacteristics.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

class Characteristics : public testing_support::EngineFixture {};

TEST_F(Characteristics, NewAssetHoldsTheConstructionDefaults) {
    PlayerCharacteristics d;
    EXPECT_FALSE(d.NeedResetVelocityBeforeRelease());
    EXPECT_EQ(d.DashingForce(), 10000);
    EXPECT_EQ(d.ExplosionPosition(), (Vec3{0, -1, -1}));
    EXPECT_EQ(d.ExplosionRadius(), 3);
    EXPECT_EQ(d.Gravity(), 20);
    EXPECT_EQ(d.RunningSpeed(), 16);
    EXPECT_EQ(d.RotationSpeed(), 5);
    EXPECT_EQ(d.MoveXSpeedDefault(), 5);
    // 0.1 has no exact float form, so it is compared with a tolerance; the whole numbers around it
    // are exact.
    EXPECT_FLOAT_EQ(d.MoveXExp(), 0.1f);
    EXPECT_EQ(d.MoveDurationAfterRegainBalance(), 0);
    EXPECT_EQ(d.MoveVelocityAfterRegainBalance(), Vec3{});
    EXPECT_EQ(d.RagdollOffsetX(), 3);
    EXPECT_EQ(d.RagdollVelocityOffsetX(), 4);
    EXPECT_FLOAT_EQ(d.GroundCheckRadius(), 0.2f);
    EXPECT_EQ(d.GroundCheckLength(), 0);
    // Empty masks: until a designer sets them, the probes find nothing.
    EXPECT_EQ(d.GroundCheckMask(), 0u);
    EXPECT_EQ(d.GrabCheckMask(), 0u);
    // Both hands must start from the same probe values.
    for (const GrabCheckInfo* g : {&d.LeftGrabInfo(), &d.RightGrabInfo()}) {
        EXPECT_FLOAT_EQ(g->CheckRadius, 0.9f);
        EXPECT_EQ(g->CheckOffset, Vec3{});
    }
}

TEST_F(Characteristics, ShippedAssetLoads) {
    std::string error;
    auto d = AssetCache::Load<PlayerCharacteristics>("data/Characteristic Data.asset.json", &error);
    ASSERT_NE(d, nullptr) << error;
    EXPECT_EQ(d->RunningSpeed(), 16);
    // The test asks only that the masks are not empty, so a designer may change their layers
    // without breaking it.
    EXPECT_NE(d->GroundCheckMask(), 0u);
    EXPECT_NE(d->GrabCheckMask(), 0u);
}

TEST_F(Characteristics, BadFieldsAreLoadErrorsNamingTheField) {
    std::ifstream in(std::string(NUTRUN_ASSETS_DIR) + "/data/Characteristic Data.asset.json");
    // Parsing throws on a missing or malformed file, so the test fails here and not in the cases
    // below.
    const nlohmann::json shipped = nlohmann::json::parse(in);
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> spoil;
        const char* field;
    };
    // `field` is the path the error must contain. A fault inside a nested record is named with a
    // dot, as in leftGrabInfo.CheckRadius, while a record of the wrong type is named by itself.
    const Case cases[] = {
        {"missing speed", [](nlohmann::json& j) { j.erase("runningSpeed"); }, "runningSpeed"},
        {"speed as text", [](nlohmann::json& j) { j["runningSpeed"] = "fast"; }, "runningSpeed"},
        {"mask as float", [](nlohmann::json& j) { j["groundCheckMask"] = true; },
         "groundCheckMask"},
        {"missing hand radius", [](nlohmann::json& j) { j["leftGrabInfo"].erase("CheckRadius"); },
         "leftGrabInfo.CheckRadius"},
        {"hand record as number", [](nlohmann::json& j) { j["rightGrabInfo"] = 3; },
         "rightGrabInfo"},
        {"offset too short",
         [](nlohmann::json& j) {
             // The braces make a JSON array of two numbers, one fewer than a Vec3 needs.
             j["explosionPosition"] = {0, 1};
         },
         "explosionPosition"},
    };
    for (const Case& k : cases) {
        nlohmann::json j = shipped;
        k.spoil(j);
        PlayerCharacteristics d;
        // The path is only a label for the messages; no such file is opened.
        JsonReader r("data/Broken.asset.json");
        ReadValue(r, j, d);
        EXPECT_FALSE(r.ok()) << k.what;
        EXPECT_NE(r.error().find("data/Broken.asset.json"), std::string::npos) << r.error();
        EXPECT_NE(r.error().find(k.field), std::string::npos) << k.what << ": " << r.error();
    }
}

}  // namespace
