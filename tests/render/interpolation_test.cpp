// Bodies are drawn between their poses before and after the last physics step, by how far the
// clock has run into the next one; bodies moved by code are drawn where they are.
#include <gtest/gtest.h>

#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/frame_builder.h"
#include "platform/render/interpolation.h"
#include "platform/render/shape_renderer.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

class RenderInterpolation : public testing_support::EngineFixture {
  protected:
    /// A falling ball with a look, run so that the last frame holds exactly one physics step
    /// and leaves the clock `alpha` of a step past it; returns the drawn height.
    float DrawnHeight(float alpha, bool kinematic, bool enabled) {
        auto* ball = engine().CreateObject("Ball");
        ball->transform().SetPosition({0, 10, 0});
        ball->AddComponent<SphereCollider>();
        auto* body = ball->AddComponent<Rigidbody>();
        body->SetIsKinematic(kinematic);
        ball->AddComponent<ShapeRenderer>()->shape = RenderShape::Sphere;
        engine().System<render::Interpolation>().enabled = enabled;
        Frames(3);  // falling, and noted by the renderer from here on
        Build();
        before = ball->transform().position().y;
        float step = Time::fixedDeltaTime();
        engine().Frame(static_cast<float>(step * (1 + alpha) - detail::Clock().accumulator));
        if (kinematic)  // moved by code between the step and the drawing
            ball->transform().SetPosition({0, 9, 0});
        after = ball->transform().position().y;
        return Build().items.at(0).transform.m[13];
    }
    render::FrameDrawList Build() {
        render::FrameDrawList f;
        render::BuildScene(engine(), f);
        return f;
    }
    float before = 0, after = 0;
};

TEST_F(RenderInterpolation, DrawsBetweenTheStepsByTheClocksFraction) {
    for (float alpha : {0.25f, 0.75f}) {
        TearDown();
        SetUp();
        float drawn = DrawnHeight(alpha, false, true);
        ASSERT_LT(after, before) << "the ball fell in the last step";
        EXPECT_NEAR(render::Interpolation::Alpha(), alpha, 1e-3f);
        EXPECT_NEAR(drawn, before + (after - before) * alpha, 1e-4f) << alpha;
    }
}

TEST_F(RenderInterpolation, KinematicAndSwitchedOffBodiesAreDrawnWhereTheyAre) {
    struct Case {
        const char* what;
        bool kinematic, enabled;
    } cases[] = {{"kinematic", true, true}, {"interpolation off", false, false}};
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        float drawn = DrawnHeight(0.5f, c.kinematic, c.enabled);
        EXPECT_FLOAT_EQ(drawn, after) << c.what;
    }
}

}  // namespace
