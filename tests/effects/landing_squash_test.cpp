// The squash on a hard landing: the shipped hamster squashes its drawn looks on a hard landing
// only and is back at rest a fraction of a second later; in a bot-played level every hard
// landing squashes, no soft one does, and the run's course is exactly the one it takes without
// the squash.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>
#include <vector>

#include "app/autoplay/run_driver.h"
#include "app/program.h"
#include "effects/LandingSquash.h"
#include "platform/assets/scene_loader.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/core/trace.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics_fixture.h"
#include "platform/render/frame_builder.h"
#include "platform/render/looks_deform.h"
#include "platform/render/shape_renderer.h"
#include "player/GameLayers.h"
#include "support/temp_dir.h"

using namespace platform;

namespace {

class LandingSquashTest : public testing_support::PhysicsFixture {
  protected:
    void Load(const nlohmann::json& scene) {
        std::vector<SceneObject*> roots;
        std::string error;
        ASSERT_TRUE(SceneLoader::LoadObjects(engine(), scene, "test scene",
                                             engine().activeScene().handle, nullptr, roots, error))
            << error;
        engine().MakeLive(roots);
    }

    /// How the frame builder draws the looks now against at rest (the same poses): the least
    /// ratio of a look's drawn height, and how many looks are drawn flatter.
    std::pair<float, int> DrawnSquash(LooksDeform& looks) {
        const auto frame = [&] {
            render::FrameDrawList f;
            render::BuildScene(engine(), f);
            return f;
        };
        const render::FrameDrawList squashed = frame();
        const Vec3 scale = looks.scale;
        looks.Rest();
        const render::FrameDrawList rest = frame();
        looks.scale = scale;
        // A look's drawn height: the length of its matrix's y row.
        const auto height = [](const render::Mat4& m) {
            return std::sqrt(m.m[1] * m.m[1] + m.m[5] * m.m[5] + m.m[9] * m.m[9]);
        };
        std::pair<float, int> out{1.0f, 0};
        for (size_t i = 0; i < squashed.items.size() && i < rest.items.size(); ++i) {
            const float ratio =
                height(squashed.items[i].transform) / height(rest.items[i].transform);
            out.first = std::min(out.first, ratio);
            out.second += ratio < 0.999f ? 1 : 0;
        }
        return out;
    }
};

TEST_F(LandingSquashTest, AHardLandingSquashesTheDrawnLooksAndSpringsBackASoftOneDoesNot) {
    struct Case {
        const char* what;
        float speed;  // of the run's "land", world units per second downward
        bool squashes;
    };
    // The two kinds of landing of a played level: the short hop after a rope and a long throw.
    const Case cases[] = {{"a short hop", 6.5f, false}, {"a long throw", 10.4f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        GameLayers::Configure(world());
        Floor(0, GameLayers::Ground);
        Load({{"objects",
               {{{"id", "hamster"},
                 {"prefab", "prefabs/Hamster.prefab.json"},
                 {"position", {0, 0.08, 0}}}}}});
        auto* looks = engine().FindObjectOfType<LooksDeform>();
        ASSERT_NE(looks, nullptr);
        Frames(30);
        const Vec3 feet = engine().FindObjectOfType<LandingSquash>()->transform().position();
        Trace::Emit("land", {{"speed", c.speed}});
        const double landedAt = Time::time();
        float flattest = 1, widest = 1, drawnFlattest = 1;
        int drawnSquashed = 0;
        double restAgainAt = -1;
        Vec3 pivot{};
        for (int frame = 0; frame < 60; ++frame) {
            Frames(1);
            if (looks->scale.y < flattest) {
                flattest = looks->scale.y;
                std::tie(drawnFlattest, drawnSquashed) = DrawnSquash(*looks);
                pivot = looks->pivot;
            }
            widest = std::max({widest, looks->scale.x, looks->scale.z});
            if (flattest < 1 && restAgainAt < 0 && looks->IsRest())
                restAgainAt = Time::time() - landedAt;
        }
        if (!c.squashes) {
            EXPECT_EQ(flattest, 1.0f);
            EXPECT_EQ(widest, 1.0f);
            continue;
        }
        // Flatter and wider, as much wider as keeps the volume, about the feet on the ground.
        EXPECT_LT(flattest, 0.75f);
        EXPECT_GT(widest, 1.1f);
        EXPECT_NEAR(widest * widest * flattest, 1.0f, 0.02f);
        EXPECT_NEAR(pivot.y, feet.y, 1e-4f);
        // Every look of the hamster is drawn so, and only those (the floor has none).
        EXPECT_NEAR(drawnFlattest, flattest, 1e-3f);
        EXPECT_EQ(drawnSquashed,
                  static_cast<int>(engine().FindObjectsOfType<ShapeRenderer>().size()));
        // Back at rest within a fraction of a second, and it stays there.
        EXPECT_GT(restAgainAt, 0.1);
        EXPECT_LT(restAgainAt, 0.5);
        EXPECT_TRUE(looks->IsRest());
    }
}

TEST_F(LandingSquashTest, HowMuchItSquashesGrowsWithTheSpeedUpToItsMost) {
    Load({{"objects",
           {{{"id", "squash"},
             {"components",
              {{{"type", "LandingSquash"},
                {"fields",
                 {{"hardLandingSpeed", 8.0},
                  {"squash", 0.2},
                  {"squashPerSpeed", 0.05},
                  {"maxSquash", 0.3}}}}}}}}}});
    auto* squash = engine().FindObjectOfType<LandingSquash>();
    ASSERT_NE(squash, nullptr);
    const std::pair<float, float> cases[] = {{0, 0},     {7.99f, 0}, {8, 0.2f},
                                             {9, 0.25f}, {10, 0.3f}, {30, 0.3f}};
    for (auto [speed, want] : cases)
        EXPECT_NEAR(squash->SquashFor(speed), want, 1e-5f) << speed;
}

/// Hashes every body's pose and velocities and every object's placement and scale, frame by
/// frame, and follows how flat the looks get after each landing.
class CourseWatcher : public app::RunWatcher {
  public:
    explicit CourseWatcher(bool squash) : squash_(squash) {}
    void OnTraceLine(const std::string& event, const std::string& line) override {
        if (event == "land")
            landings.push_back({nlohmann::json::parse(line)["speed"].get<float>()});
    }
    void BeforeFrame(Engine& engine, int64_t) override {
        if (!squash_)
            for (auto* s : engine.FindObjectsOfType<LandingSquash>())
                s->SetEnabled(false);
        if (!landings.empty() && !landings.back().judged)
            if (auto* s = engine.FindObjectOfType<LandingSquash>(true)) {
                landings.back().hard = s->SquashFor(landings.back().speed) > 0;
                landings.back().judged = true;
            }
        uint64_t h = 1469598103934665603ull;
        const auto mix = [&h](Vec3 v) {
            for (float f : {v.x, v.y, v.z}) {
                uint32_t bits;
                std::memcpy(&bits, &f, sizeof bits);
                h = (h ^ bits) * 1099511628211ull;
            }
        };
        for (SceneObject* o : engine.AllObjects()) {
            const Transform& t = o->transform();
            const Quat q = t.rotation();
            mix(t.position());
            mix({q.x, q.y, q.z});
            mix({q.w, 0, 0});
            mix(t.lossyScale());
        }
        for (Rigidbody* rb : engine.FindObjectsOfType<Rigidbody>()) {
            mix(rb->velocity());
            mix(rb->angularVelocity());
        }
        course.push_back(h);
        if (!landings.empty())
            for (auto* d : engine.FindObjectsOfType<LooksDeform>())
                landings.back().flattest = std::min(landings.back().flattest, d->scale.y);
    }
    bool Done() const override { return false; }

    std::vector<uint64_t> course;
    struct Landing {
        float speed = 0;
        bool judged = false, hard = false;  // by the prefab's own threshold
        float flattest = 1;                 // the looks until the next landing
    };
    std::vector<Landing> landings;

  private:
    bool squash_;
};

TEST(LandingSquashCourse, ABotPlayedLevelSquashesOnHardLandingsOnlyAndRunsAsWithout) {
    CourseWatcher with(true), without(false);
    for (CourseWatcher* w : {&with, &without}) {
        testing_support::TempDir dir;
        std::ostringstream out, err;
        // Level 1 with seed 1: a short hop off the first rope, a long throw off the second.
        int code =
            app::RunProgram({"--headless", "--autoplay", "--seed", "1", "--scene", "Level_1",
                             "--seconds", "11", "--data-dir", (dir.path() / "data").string()},
                            out, err, app::RunHooks{.watcher = w});
        ASSERT_EQ(code, 0) << err.str();
    }
    int hard = 0, soft = 0;
    for (const auto& l : with.landings) {
        SCOPED_TRACE(::testing::Message() << "a landing at " << l.speed);
        ASSERT_TRUE(l.judged);
        if (l.hard) {
            ++hard;
            EXPECT_LT(l.flattest, 0.8f);
        } else {
            ++soft;
            EXPECT_EQ(l.flattest, 1.0f);
        }
    }
    EXPECT_GT(hard, 0) << "if the level no longer lands both ways, play one that does";
    EXPECT_GT(soft, 0);
    for (const auto& l : without.landings)
        EXPECT_EQ(l.flattest, 1.0f) << l.speed;
    ASSERT_EQ(with.course.size(), without.course.size());
    size_t firstApart = with.course.size();
    for (size_t i = 0; i < with.course.size() && firstApart == with.course.size(); ++i)
        if (with.course[i] != without.course[i])
            firstApart = i;
    EXPECT_EQ(firstApart, with.course.size()) << "the courses part at frame " << firstApart;
}

}  // namespace
