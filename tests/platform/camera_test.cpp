/*
 * Runs an engine frame by frame and checks which virtual camera the director makes live and where
 * the output camera ends up as a result. A test places virtual cameras, changes their activity,
 * priority or targets, runs frames, then reads the director's state and the output camera's pose.
 * Changes to virtual cameras are given at least one frame before the director is asked about them.
 * The last two tests set up the same arrangement from scene files they write themselves, and also
 * cover loading one scene after another.
 */
#include <gtest/gtest.h>
#include <cmath>

#include "platform/assets/scene_loader.h"
#include "platform/camera/camera.h"
#include "platform/camera/camera_director.h"
#include "platform/camera/virtual_camera.h"
#include "platform/core/app.h"
#include "platform/core/time.h"
#include "support/assets_fixture.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"

using namespace platform;

namespace {

// Blend and damping times are counted in frames of this length. Seconds relies on the fixture's
// frames lasting just as long; otherwise its times would be off.
constexpr float kDt = 1.0f / 60.0f;

class CameraTest : public testing_support::EngineFixture {
  protected:
    // The base set-up comes before the first use of engine(). The output camera carries the
    // MainCamera tag, which Camera::main() prefers, and adding it also brings the director into
    // being.
    void SetUp() override {
        EngineFixture::SetUp();
        SceneObject* o = engine().CreateObject("Main Camera");
        o->SetTag("MainCamera");
        output = o->AddComponent<Camera>();
    }
    // A fixed virtual camera (no targets) standing at `at`.
    VirtualCamera* Fixed(const char* name, Vec3 at, int priority, bool active = true) {
        SceneObject* o = engine().CreateObject(name);
        o->transform().SetPosition(at);
        auto* c = o->AddComponent<VirtualCamera>();
        c->priority = priority;
        // Activity is set last, so a camera asked for as inactive is switched off again before any
        // frame can see it. Activating it later then makes it the most recently activated one.
        o->SetActive(active);
        return c;
    }
    CameraDirector& director() { return engine().System<CameraDirector>(); }
    Vec3 OutputPosition() const { return output->transform().position(); }
    // Rounds to the nearest whole frame: 0.25 s is 15 frames. Truncating could lose a frame when
    // the division lands just below a whole number.
    void Seconds(float s) { Frames(static_cast<int>(std::lround(s / kDt))); }

    Camera* output = nullptr;
};

TEST_F(CameraTest, HighestPriorityActiveCameraIsLiveAndTiesGoToTheLastActivated) {
    VirtualCamera* low = Fixed("Low", {0, 0, 0}, 5);
    VirtualCamera* high = Fixed("High", {10, 0, 0}, 20);
    VirtualCamera* inactive = Fixed("Inactive", {20, 0, 0}, 99, false);
    Frames(1);
    EXPECT_EQ(director().liveCamera(), high);
    EXPECT_EQ(OutputPosition(), Vec3(10, 0, 0)) << "the first live camera is cut to";

    // Ties with High at 20 and wins because it was activated later.
    VirtualCamera* twin = Fixed("Twin", {30, 0, 0}, 20);
    Frames(1);
    EXPECT_EQ(director().liveCamera(), twin);
    // Off and on with no frame between still counts as a fresh activation, so High overtakes Twin
    // in the tie.
    high->sceneObject().SetActive(false);
    high->sceneObject().SetActive(true);
    Frames(1);
    EXPECT_EQ(director().liveCamera(), high) << "re-activated last";

    inactive->sceneObject().SetActive(true);
    Frames(1);
    EXPECT_EQ(director().liveCamera(), inactive);
    inactive->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(director().liveCamera(), high) << "a disabled component does not take part";
    // With High down to 1, Twin's 20 beats Low's 5; the camera with 99 is still disabled and does
    // not count.
    high->priority = 1;
    Frames(1);
    EXPECT_EQ(director().liveCamera(), twin) << "priorities are read every frame";
    (void)low;
}

TEST_F(CameraTest, SwitchBlendsWithEaseInOutOverTheBlendTime) {
    director().defaultBlend = 1.0f;
    VirtualCamera* a = Fixed("A", {0, 0, 0}, 10);
    a->fieldOfView = 40;
    VirtualCamera* b = Fixed("B", {8, 0, 0}, 10, false);
    b->fieldOfView = 80;
    Frames(1);
    b->sceneObject().SetActive(true);
    Frames(1);  // the switch: the blend starts from A's view
    EXPECT_EQ(director().liveCamera(), b);
    EXPECT_TRUE(director().blending());
    EXPECT_EQ(director().blendingFrom(), a);
    // The frame that makes the switch shows the blend at weight 0, so the output still stands on
    // A. Progress is gained from the next frame on.
    EXPECT_NEAR(OutputPosition().x, 0, 1e-4f);

    Seconds(0.25f);
    EXPECT_NEAR(director().blendProgress(), 0.25f, 1e-3f);
    // The ease is 3t² - 2t³. At t = 0.25 that is 0.1875 - 0.03125 = 0.15625, so x is 1.25, where a
    // straight blend would already be at 2.
    EXPECT_NEAR(OutputPosition().x, 8 * 0.15625f, 1e-2f) << "eased: slow at the start";
    Seconds(0.25f);
    EXPECT_NEAR(OutputPosition().x, 4, 1e-2f);
    // The field of view blends with the position: halfway between 40 and 80 is 60.
    EXPECT_NEAR(output->fieldOfView, 60, 0.1f);
    Seconds(0.5f);
    EXPECT_FALSE(director().blending());
    EXPECT_FLOAT_EQ(director().blendProgress(), 1);
    EXPECT_NEAR(OutputPosition().x, 8, 1e-5f);
    EXPECT_EQ(output->fieldOfView, 80);
}

TEST_F(CameraTest, DeactivatingTheLiveCameraFallsBackAndItsOwnBlendTimeApplies) {
    // The blend time is that of the camera being switched to. Hook's own 0 makes its entry a cut,
    // while the return to Follow, which sets none, takes these 2 seconds.
    director().defaultBlend = 2.0f;
    Fixed("Follow", {0, 5, 0}, 10);
    VirtualCamera* hook = Fixed("Hook", {6, 5, 0}, 30, false);
    hook->blendInTime = 0;  // cut in
    Frames(1);
    hook->sceneObject().SetActive(true);
    Frames(1);
    EXPECT_EQ(OutputPosition(), Vec3(6, 5, 0));
    EXPECT_FALSE(director().blending());

    hook->sceneObject().SetActive(false);
    Frames(1);
    EXPECT_EQ(director().liveCamera()->name(), "Follow");
    EXPECT_TRUE(director().blending());
    EXPECT_EQ(director().blendingFrom(), nullptr) << "the camera left is gone: frozen view";
    Seconds(1.0f);
    // One of the two seconds has passed, and the ease gives 0.5 at its midpoint, so x is midway
    // between Hook's 6 and Follow's 0.
    EXPECT_NEAR(OutputPosition().x, 3, 1e-2f);
    Seconds(1.0f);
    EXPECT_NEAR(OutputPosition().x, 0, 1e-4f);
}

TEST_F(CameraTest, SwitchDuringABlendStartsFromTheBlendedView) {
    director().defaultBlend = 1.0f;
    Fixed("A", {0, 0, 0}, 10);
    VirtualCamera* b = Fixed("B", {10, 0, 0}, 10, false);
    VirtualCamera* c = Fixed("C", {10, 10, 0}, 10, false);
    Frames(1);
    b->sceneObject().SetActive(true);
    Frames(1);
    Seconds(0.5f);
    // The output is halfway from A to B here. This view, not B's own place at x = 10, has to be
    // the start of the next blend.
    Vec3 before = OutputPosition();
    EXPECT_NEAR(before.x, 5, 0.05f);
    c->sceneObject().SetActive(true);
    Frames(1);
    EXPECT_EQ(director().liveCamera(), c);
    EXPECT_LT(Distance(OutputPosition(), before), 1e-4f) << "no jump at the interruption";
    // The second blend gets its full second, counted from the interruption.
    Seconds(1.0f);
    EXPECT_LT(Distance(OutputPosition(), Vec3(10, 10, 0)), 1e-4f);
}

TEST_F(CameraTest, FollowsWithOffsetDampingAndLooksAtTheTarget) {
    SceneObject* target = engine().CreateObject("Camera Target");
    SceneObject* camObject = engine().CreateObject("Behind");
    auto* cam = camObject->AddComponent<VirtualCamera>();
    cam->followOffset = {0, 3, -6};
    cam->damping = 0.5f;
    cam->lookAtDamping = 0;
    cam->Follow(&target->transform());
    cam->LookAt(&target->transform());
    Frames(1);
    EXPECT_LT(Distance(OutputPosition(), Vec3(0, 3, -6)), 1e-5f) << "snaps when activated";

    target->transform().SetPosition({0, 0, 10});
    Seconds(0.5f);  // one time constant
    // The goal is now (0, 3, 4), since 10 - 6 = 4, and the gap starts at 10. Exponential damping
    // leaves a factor of e^-1 after one time constant, about 3.68.
    float gap = Distance(camObject->transform().position(), Vec3(0, 3, 4));
    EXPECT_NEAR(gap, 10 * std::exp(-1.0f), 0.05f);
    Vec3 toTarget = (target->transform().position() - OutputPosition()).Normalized();
    // The aim has no damping, so it holds even while the position still lags behind. A dot product
    // above 0.9999 allows less than one degree of error.
    EXPECT_GT(Dot(output->transform().forward(), toTarget), 0.9999f);
    Seconds(5.0f);
    // Eleven time constants in all leave 10 * e^-11, about 0.0002, which is inside the tolerance.
    EXPECT_LT(Distance(OutputPosition(), Vec3(0, 3, 4)), 1e-3f);
}

TEST_F(CameraTest, BoundToTargetTheOffsetTurnsWithIt) {
    SceneObject* target = engine().CreateObject("Rider");
    auto* cam = engine().CreateObject("Side")->AddComponent<VirtualCamera>();
    // The offset is now measured in the target's own axes instead of the world's.
    cam->binding = CameraBinding::Target;
    cam->damping = cam->lookAtDamping = 0;
    cam->followOffset = {0, 0, -5};
    cam->Follow(&target->transform());
    target->transform().SetRotation(Quat::AngleAxis(90, Vec3::Up()));
    Frames(1);
    // Turned 90° about up, the target's back (-z) points along world -x.
    EXPECT_LT(Distance(OutputPosition(), Vec3(-5, 0, 0)), 1e-4f);
    // No look-at target is set, so the rotation comes from the followed object.
    EXPECT_LT(Angle(output->transform().rotation(), target->transform().rotation()), 0.01f);
}

TEST_F(CameraTest, WithNoActiveCameraTheOutputStaysAndADestroyedCameraIsDropped) {
    VirtualCamera* a = Fixed("A", {1, 2, 3}, 10);
    Frames(1);
    engine().Destroy(&a->sceneObject());
    Frames(1);
    // The destroyed camera must be gone both as the live camera and from the list of active ones,
    // or the director would hold a dangling pointer.
    EXPECT_EQ(director().liveCamera(), nullptr);
    EXPECT_TRUE(director().activeCameras().empty());
    Frames(3);
    EXPECT_EQ(OutputPosition(), Vec3(1, 2, 3));

    director().defaultBlend = 1;
    Fixed("B", {9, 2, 3}, 10);
    Frames(1);
    EXPECT_TRUE(director().blending()) << "a new camera blends in from the view last shown";
    Seconds(1);
    EXPECT_LT(Distance(OutputPosition(), Vec3(9, 2, 3)), 1e-4f);
}

TEST_F(CameraTest, PausedGameHoldsTheBlendUnlessTimeScaleIsIgnored) {
    director().defaultBlend = 1;
    Fixed("A", {0, 0, 0}, 10);
    VirtualCamera* b = Fixed("B", {4, 0, 0}, 10, false);
    Frames(1);
    b->sceneObject().SetActive(true);
    // Time stops before the frame that notices B, so the blend begins while paused and gains
    // nothing over 30 frames.
    Time::SetTimeScale(0);
    Seconds(0.5f);
    EXPECT_NEAR(director().blendProgress(), 0, 1e-6f);
    director().ignoreTimeScale = true;
    Seconds(0.5f);
    // The tolerance is a little more than the progress of one frame, 1/60.
    EXPECT_NEAR(director().blendProgress(), 0.5f, 0.02f);
    Time::SetTimeScale(1);
}

TEST_F(CameraTest, MainCameraPrefersTheTaggedOne) {
    EXPECT_NE(engine().GetSystem<CameraDirector>(), nullptr) << "made with the output camera";
    // This camera has no tag, so it is chosen only once the tagged one is inactive. A disabled
    // component is passed over as well, which leaves main() null at the end.
    auto* other = engine().CreateObject("Other")->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), output);
    output->sceneObject().SetActive(false);
    EXPECT_EQ(Camera::main(), other);
    other->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace

namespace {

class CameraSceneTest : public testing_support::AssetsFixture {};

// The follow cameras of a level: one per follow type, switched by activating their objects.
TEST_F(CameraSceneTest, FollowCamerasFromASceneFileSwitchByActivation) {
    // Both cameras name the target by its id, "t", and stand at its position plus their offset:
    // Behind at (0, 4, 20 - 8 = 12), Side at (8, 2, 20). With damping 0 there is no lag to wait
    // for beyond the blend.
    dir.Write("scenes/A.scene.json", R"({"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera",
            "fields": {"fieldOfView": 50}}]},
        {"id": "t", "name": "Camera Target", "position": [0, 0, 20]},
        {"name": "Behind", "components": [{"type": "VirtualCamera", "fields": {
            "priority": 10, "follow": "t", "lookAt": "t", "followOffset": [0, 4, -8],
            "damping": 0, "lookAtDamping": 0, "blendInTime": 0.5}}]},
        {"name": "Side", "active": false, "components": [{"type": "VirtualCamera", "fields": {
            "priority": 10, "follow": "t", "lookAt": "t", "followOffset": [8, 2, 0],
            "damping": 0, "lookAtDamping": 0, "blendInTime": 0.5}}]}]})");
    std::string error;
    ASSERT_TRUE(engine().LoadSceneFileNow("scenes/A.scene.json", error)) << error;
    Camera* main = Camera::main();
    ASSERT_NE(main, nullptr);
    Frames(1);
    EXPECT_LT(Distance(main->transform().position(), {0, 4, 12}), 1e-4f);
    SceneObject* side = nullptr;
    // Passing true includes inactive objects, which Side still is at this point.
    for (auto* c : engine().FindObjectsOfType<VirtualCamera>(true))
        if (c->name() == "Side")
            side = &c->sceneObject();
    ASSERT_NE(side, nullptr);
    engine().Find("Behind")->SetActive(false);
    side->SetActive(true);
    // One frame makes the switch and 30 more carry the blend of 0.5 seconds to its end.
    Frames(31);
    EXPECT_EQ(engine().System<CameraDirector>().liveCamera()->name(), "Side");
    EXPECT_LT(Distance(main->transform().position(), {8, 2, 20}), 1e-4f);
}

// A scene load cuts to the new scene's camera: the output camera stands on it when the frame
// that loaded the scene is drawn, with no blend from the view of the scene before.
TEST_F(CameraSceneTest, ASceneLoadCutsToTheNewScenesCameraBeforeItsFirstPicture) {
    // Builds the same level with its target at depth z; the raw string is closed and reopened to
    // splice the number in. The blend time of 1 second makes a blend carried over from the old
    // scene last long enough to be caught.
    auto scene = [](int z) {
        return R"({"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
        {"id": "t", "name": "Camera Target", "position": [0, 0, )" +
               std::to_string(z) + R"(]},
        {"name": "Behind", "components": [{"type": "VirtualCamera", "fields": {
            "follow": "t", "lookAt": "t", "followOffset": [0, 4, -8], "blendInTime": 1}}]}]})";
    };
    dir.Write("scenes/A.scene.json", scene(20));
    dir.Write("scenes/B.scene.json", scene(300));
    // LoadScene takes an index into this list, so 1 is scene B.
    engine().SetBuildList({"scenes/A.scene.json", "scenes/B.scene.json"});
    std::string error;
    ASSERT_TRUE(engine().LoadSceneFileNow("scenes/A.scene.json", error)) << error;
    Frames(30);
    ASSERT_LT(Distance(Camera::main()->transform().position(), {0, 4, 12}), 1e-3f);

    engine().LoadScene(1);
    Frames(1);  // the load takes effect at this frame's end
    ASSERT_EQ(engine().activeScene().name, "B");
    CameraDirector& director = engine().System<CameraDirector>();
    // The first pass checks before another frame is run, so it sees the output as the loading
    // frame left it.
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame) + " of the new scene");
        // 300 - 8 = 292, whereas a blend from scene A's view would begin near z = 12.
        EXPECT_LT(Distance(Camera::main()->transform().position(), {0, 4, 292}), 1e-3f);
        EXPECT_FALSE(director.blending());
        Frames(1);
    }
}

}  // namespace
