// A look on a child of a turned, moving body is drawn where the body is drawn: the child's own
// placement and the look's centre and rotation turn with the body, and between two physics
// steps the child follows the body's drawn pose.
#include <gtest/gtest.h>

#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/frame_builder.h"
#include "platform/render/shape_renderer.h"
#include "support/engine_fixture.h"

using namespace platform;
using render::Mat4;

namespace {

class ChildShape : public testing_support::EngineFixture {};

void ExpectMatrix(const Mat4& got, const Mat4& want) {
    for (size_t i = 0; i < 16; ++i)
        EXPECT_NEAR(got.m[i], want.m[i], 1e-4f) << "element " << i;
}

TEST_F(ChildShape, ALookOnAChildOfATurnedBodyTurnsWithIt) {
    struct Case {
        const char* what;
        bool dynamic;
        float alpha;  // of a step past the last one when drawn
    };
    for (const Case& c : {Case{"at rest", false, 0}, Case{"falling and spinning", true, 0.25f},
                          Case{"falling and spinning", true, 0.75f}}) {
        SCOPED_TRACE(::testing::Message() << c.what << " " << c.alpha);
        TearDown();
        SetUp();
        auto* body = engine().CreateObject("Body");
        body->transform().SetPosition({1, 10, 0});
        body->transform().SetRotation(Quat::Euler({0, 90, 0}));
        body->AddComponent<BoxCollider>();
        auto* rb = body->AddComponent<Rigidbody>();
        rb->SetIsKinematic(!c.dynamic);
        body->AddComponent<ShapeRenderer>()->shape = RenderShape::Box;
        auto* child = engine().CreateObject("Arm", &body->transform());
        child->transform().SetLocalPosition({0, 0, 2});
        child->transform().SetLocalRotation(Quat::Euler({30, 0, 0}));
        auto* look = child->AddComponent<ShapeRenderer>();
        look->shape = RenderShape::Sphere;
        look->center = {0, 0.5f, 0};
        look->rotation = {0, 0, 45};
        look->size = {0.5f, 0.5f, 0.5f};
        if (c.dynamic)
            rb->SetAngularVelocity({0, 3, 0});
        Frames(3);
        render::FrameDrawList frame;
        render::BuildScene(engine(), frame);  // the drawn bodies are noted from here on
        if (c.dynamic) {
            const float step = Time::fixedDeltaTime();
            engine().Frame(static_cast<float>(step * (1 + c.alpha) - detail::Clock().accumulator));
        }
        frame = {};
        render::BuildScene(engine(), frame);
        ASSERT_EQ(frame.items.size(), 2u);
        const render::DrawItem* drawnBody = &frame.items[0];
        const render::DrawItem* drawnArm = &frame.items[1];
        if (drawnArm->mesh == render::MeshKind::Box)
            std::swap(drawnBody, drawnArm);
        ASSERT_EQ(drawnBody->mesh, render::MeshKind::Box);
        ASSERT_EQ(drawnArm->mesh, render::MeshKind::Sphere);
        if (c.dynamic) {
            // Drawn a part of a step behind, above where the falling body is now.
            EXPECT_GT(drawnBody->transform.m[13], body->transform().position().y + 1e-4f);
        }
        // The body's own look has no offset and a unit size: its matrix is the drawn pose.
        Mat4 expected = drawnBody->transform *
                        Mat4::TRS({0, 0, 2}, Quat::Euler({30, 0, 0}), {1, 1, 1}) *
                        Mat4::TRS({0, 0.5f, 0}, Quat::Euler({0, 0, 45}), {0.5f, 0.5f, 0.5f});
        ExpectMatrix(drawnArm->transform, expected);
        if (!c.dynamic) {
            // Turned a quarter about y, the child's forward offset lies along +x.
            EXPECT_NEAR(drawnArm->transform.m[12], 1 + 2 + 0, 0.3f);
            EXPECT_NEAR(drawnArm->transform.m[14], 0, 0.3f);
        }
    }
}

}  // namespace
