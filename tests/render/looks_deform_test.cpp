// A looks deform draws the looks of its object (or its targets) and of the objects below them
// scaled about its pivot along the world's axes; other looks, and every look while it is at
// rest or switched off, are drawn as they are.
#include <gtest/gtest.h>

#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/render/frame_builder.h"
#include "platform/render/looks_deform.h"
#include "platform/render/shape_renderer.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

class LooksDeformTest : public testing_support::EngineFixture {
  protected:
    SceneObject* Look(const char* name, Vec3 at, Transform* parent = nullptr) {
        auto* o = engine().CreateObject(name, parent);
        o->transform().SetPosition(at);
        o->AddComponent<ShapeRenderer>()->size = {1, 1, 1};
        return o;
    }
    /// Where each named look is drawn (its matrix's translation) and its drawn height.
    std::map<std::string, std::pair<Vec3, float>> Drawn() {
        render::FrameDrawList frame;
        render::BuildScene(engine(), frame);
        std::map<std::string, std::pair<Vec3, float>> out;
        auto renderers = engine().FindObjectsOfType<ShapeRenderer>();
        for (size_t i = 0; i < frame.items.size() && i < renderers.size(); ++i) {
            const auto& m = frame.items[i].transform.m;
            out[renderers[i]->sceneObject().name()] = {
                {m[12], m[13], m[14]}, std::sqrt(m[1] * m[1] + m[5] * m[5] + m[9] * m[9])};
        }
        return out;
    }
};

TEST_F(LooksDeformTest, ItScalesTheLooksOfItsObjectsAboutThePivotAndNoOthers) {
    struct Case {
        const char* what;
        bool byTarget;  // the deform names the body as its target instead of sitting on it
        bool enabled;
        Vec3 scale;
        bool deformed;
    };
    const Case cases[] = {
        {"on the body", false, true, {1.25f, 0.5f, 1.25f}, true},
        {"naming the body", true, true, {1.25f, 0.5f, 1.25f}, true},
        {"at rest", false, true, {1, 1, 1}, false},
        {"switched off", false, false, {1.25f, 0.5f, 1.25f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        SceneObject* body = Look("Body", {1, 2, 3});
        Look("Ear", {1, 3, 3}, &body->transform());
        Look("Tree", {5, 2, 0});
        SceneObject* owner = c.byTarget ? engine().CreateObject("Squash") : body;
        auto* d = owner->AddComponent<LooksDeform>();
        if (c.byTarget)
            d->targets.push_back(Ref<SceneObject>(body));
        d->pivot = {1, 0, 3};
        d->scale = c.scale;
        d->SetEnabled(c.enabled);
        auto drawn = Drawn();
        const Vec3 s = c.deformed ? c.scale : Vec3{1, 1, 1};
        // About the pivot: the body 2 above it is drawn 2 * s.y above it; the ear, 3 above
        // and below the body in the tree, too.
        EXPECT_NEAR(drawn["Body"].first.y, 2 * s.y, 1e-5f);
        EXPECT_NEAR(drawn["Body"].first.x, 1, 1e-5f);
        EXPECT_NEAR(drawn["Ear"].first.y, 3 * s.y, 1e-5f);
        EXPECT_NEAR(drawn["Ear"].second, s.y, 1e-5f);
        EXPECT_NEAR(drawn["Body"].second, s.y, 1e-5f);
        // Another object's look is drawn as it is.
        EXPECT_NEAR(drawn["Tree"].first.y, 2, 1e-5f);
        EXPECT_NEAR(drawn["Tree"].second, 1, 1e-5f);
        // And the transforms themselves are untouched.
        EXPECT_NEAR(body->transform().position().y, 2, 1e-6f);
    }
}

}  // namespace
