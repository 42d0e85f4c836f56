// The 3D picture, judged as a person would: sky at the top, the track below, the hamster's fur
// at the centre, a shadow darker than the lit ground beside it.
#include "platform/assets/scene_loader.h"
#include "platform/camera/camera.h"
#include "platform/core/transform.h"
#include "platform/particles/particle_effect.h"
#include "platform/render/frame_builder.h"
#include "platform/render/gl/meshes.h"
#include "platform/render/shape_renderer.h"
#include "render/render_fixture.h"

using namespace platform;
using testing_support::Mean;

namespace {

constexpr Color kGrass{0.40f, 0.70f, 0.30f, 1};

class SceneRender : public testing_support::RenderFixture {
  protected:
    SceneObject* Shape(const char* name, RenderShape shape, Vec3 position, Vec3 size, Color c) {
        auto* o = engine().CreateObject(name);
        o->transform().SetPosition(position);
        auto* r = o->AddComponent<ShapeRenderer>();
        r->shape = shape;
        r->size = size;
        r->color = c;
        return o;
    }
    /// A track along +z with a camera behind and above its start, looking down it.
    void Track() {
        Shape("Track", RenderShape::Box, {0, -0.5f, 20}, {8, 1, 60}, kGrass);
        camera = engine().CreateObject("Main Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<Camera>()->fieldOfView = 55;
        camera->transform().SetPosition({0, 2.2f, -3.2f});
        camera->transform().SetRotation(
            Quat::LookRotation(Vec3{0, 0.7f, 0} - Vec3{0, 2.2f, -3.2f}));
    }
    /// Pixel (x from the left, y from the top) where a world point is drawn.
    std::pair<int, int> PixelOf(Vec3 world) {
        render::FrameDrawList f;
        render::BuildScene(engine(), f);
        auto vp =
            render::Mat4::Perspective(f.camera.fieldOfView, static_cast<float>(kWidth) / kHeight,
                                      f.camera.nearPlane, f.camera.farPlane) *
            render::Mat4::View(f.camera.position, f.camera.rotation);
        Vec3 ndc = vp.TransformPoint(world);
        return {static_cast<int>((ndc.x * 0.5f + 0.5f) * kWidth),
                static_cast<int>((0.5f - ndc.y * 0.5f) * kHeight)};
    }
    SceneObject* camera = nullptr;
};

TEST_F(SceneRender, SkyOnTopTrackBelowAndTheHamsterInTheMiddle) {
    Track();
    // The shipped hamster, standing with its feet at the origin.
    ASSERT_NE(SceneLoader::InstantiateLive(engine(), {"prefabs/Hamster.prefab.json"}, nullptr,
                                           [](SceneObject& root) {
                                               root.transform().SetPosition({0, 0.08f, 0});
                                           }),
              nullptr);
    Texture2D image = Draw();
    auto sky = Mean(image, 0, 0, kWidth, kHeight / 8);
    auto track = Mean(image, 0, kHeight * 7 / 8, kWidth, kHeight);
    auto [cx, cy] = PixelOf({0, 0.75f, 0});  // between the hamster's belly and chest
    auto fur = Mean(image, cx - 4, cy - 4, cx + 4, cy + 4);
    EXPECT_GT(sky.b, sky.r + 20) << "the sky is blue";
    EXPECT_GT(sky.Luma(), 150) << "and bright";
    EXPECT_GT(track.g, track.r + 20) << "the track below is grass";
    EXPECT_GT(track.g, track.b + 20);
    EXPECT_GT(fur.r, fur.g + 25) << "warm fur: red over green over blue";
    EXPECT_GT(fur.g, fur.b + 25);
    EXPECT_GT(fur.r, 150);
}

TEST_F(SceneRender, ShadowIsDarkerThanLitGround) {
    Track();
    // A post, and the ground where its shadow falls along the light, and as far to the side.
    Shape("Post", RenderShape::Box, {0, 1, 4}, {0.6f, 2, 0.6f}, {0.9f, 0.9f, 0.9f, 1});
    Vec3 light = render::Environment{}.lightDirection.Normalized();
    Vec3 shadow = Vec3{0, 1.0f, 4} + light * (1.0f / -light.y);
    Vec3 lit = Vec3{-shadow.x, 0, shadow.z} + Vec3{0, 0, 0};
    Texture2D image = Draw();
    auto [sx, sy] = PixelOf(shadow);
    auto [lx, ly] = PixelOf(lit);
    auto dark = Mean(image, sx - 2, sy - 2, sx + 3, sy + 3);
    auto bright = Mean(image, lx - 2, ly - 2, lx + 3, ly + 3);
    EXPECT_LT(dark.Luma(), bright.Luma() * 0.8)
        << "shadow at " << sx << "," << sy << ", lit at " << lx << "," << ly;
    EXPECT_GT(dark.g, dark.r) << "the shadow is grass in shade, not a hole";
}

TEST_F(SceneRender, FogFadesFarGroundTowardTheHorizon) {
    Track();
    Shape("Far Track", RenderShape::Box, {0, -0.5f, 80}, {8, 1, 60}, kGrass);
    Texture2D fogged = Draw();
    // The same view with the fog pushed beyond the far ground.
    auto* env = engine().CreateObject("Environment")->AddComponent<RenderEnvironment>();
    env->settings.fogStart = 1e5f;
    env->settings.fogEnd = 2e5f;
    Texture2D clear = Draw();
    auto [nx, ny] = PixelOf({0, 0, 2});
    auto [fx, fy] = PixelOf({0, 0, 70});
    auto distanceToHorizon = [&](const Texture2D& t, int x, int y) {
        auto m = Mean(t, x - 2, y - 1, x + 3, y + 2);
        Color h = render::Environment{}.skyHorizon;
        return std::abs(m.r - h.r * 255) + std::abs(m.g - h.g * 255) + std::abs(m.b - h.b * 255);
    };
    EXPECT_LT(distanceToHorizon(fogged, fx, fy), distanceToHorizon(clear, fx, fy) - 30)
        << "far ground fades toward the horizon";
    EXPECT_NEAR(distanceToHorizon(fogged, nx, ny), distanceToHorizon(clear, nx, ny), 3)
        << "near ground keeps its colour";
}

TEST_F(SceneRender, InstancingKeepsDrawCallsFewForManyShapes) {
    Track();
    auto nuts = [&](float offset) {
        for (int i = 0; i < 300; ++i)
            Shape("Nut", i % 2 ? RenderShape::Sphere : RenderShape::Cylinder,
                  {static_cast<float>(i % 10) - 5 + offset, 0.3f, static_cast<float>(i / 10)},
                  {0.3f, 0.3f, 0.3f}, {0.7f, 0.5f, 0.2f, 1});
    };
    nuts(0);
    Draw();
    const auto s = renderer_->stats();
    EXPECT_EQ(s.instances + s.culled, 301) << "each drawn, or left out as outside the view";
    EXPECT_GT(s.culled, 0) << "the rows' ends lie beside the view";
    // Shadow and colour passes: a draw per mesh and level of detail in use each, and the sky;
    // twice the shapes among them add no draw.
    EXPECT_LE(s.drawCalls, 2 * (1 + 2 * render::kMeshDetails) + 1);
    nuts(0.5f);
    Draw();
    EXPECT_EQ(renderer_->stats().drawCalls, s.drawCalls);
    EXPECT_GT(renderer_->stats().instances, s.instances);
}

TEST_F(SceneRender, AShapeOutsideTheViewStillCastsItsShadowIntoIt) {
    Track();
    // A block high up beside the view, on the side the light comes from: its shadow falls on
    // the track in view.
    const Vec3 block{4, 6, 2};
    Vec3 light = render::Environment{}.lightDirection.Normalized();
    auto [sx, sy] = PixelOf(block + light * (block.y / -light.y));
    ASSERT_TRUE(sx > 10 && sx < kWidth - 10 && sy > 10 && sy < kHeight - 10) << sx << "," << sy;
    Texture2D open = Draw();
    Shape("Block", RenderShape::Box, block, {1.2f, 1.2f, 1.2f}, {0.9f, 0.9f, 0.9f, 1});
    Texture2D shaded = Draw();
    EXPECT_EQ(renderer_->stats().culled, 1) << "the block itself is not in view";
    EXPECT_LT(Mean(shaded, sx - 4, sy - 4, sx + 5, sy + 5).Luma(),
              Mean(open, sx - 4, sy - 4, sx + 5, sy + 5).Luma() * 0.85)
        << "its shadow is, at " << sx << "," << sy;
}

TEST_F(SceneRender, ParticlesAddLightAsBillboards) {
    Track();
    Texture2D before = Draw();
    auto* o = engine().CreateObject("Sparks");
    o->transform().SetPosition({0, 1, 3});
    auto* fx = o->AddComponent<ParticleEffect>();
    fx->burstCount = 40;
    fx->startSpeed = 0;
    fx->startColor = {1, 0.4f, 0.1f, 1};
    fx->startSize = 0.4f;
    fx->Play();
    Texture2D after = Draw();
    auto [x, y] = PixelOf({0, 1, 3});
    auto a = Mean(before, x - 3, y - 3, x + 4, y + 4);
    auto b = Mean(after, x - 3, y - 3, x + 4, y + 4);
    EXPECT_GT(b.r, a.r + 30) << "added on top of what was there";
    EXPECT_GE(b.g, a.g - 1) << "additive: nothing gets darker";
    EXPECT_GE(b.b, a.b - 1);
}

TEST_F(SceneRender, ObjectsWithoutALookDrawNothing) {
    Track();
    Texture2D empty = Draw();
    auto* o = engine().CreateObject("Invisible");
    o->transform().SetPosition({0, 0.5f, 1});
    Texture2D same = Draw();
    EXPECT_EQ(same, empty);
    auto* r = o->AddComponent<ShapeRenderer>();
    r->color = {1, 0, 1, 1};
    EXPECT_NE(Draw(), empty);
    r->SetEnabled(false);
    EXPECT_EQ(Draw(), empty) << "a disabled look draws nothing";
}

}  // namespace
