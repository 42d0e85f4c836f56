/*
 * Checks how hookables take and give back anchors, switch a camera, report a grab and get picked
 * by a trigger volume, and how a grabbed rope swings. The first fixture builds plain hookables on
 * demand, and its tests call Grab and Release directly or move colliders in and out of a box
 * between physics steps. The second builds a rope with telltale curves and reads its angle after
 * frames of fixed length. Engine time moves only when a test asks for frames or steps, so each
 * change must be followed by one before its effect can be read.
 */
#include "hookables/HoockableObjectTrigger.h"
#include "hookables/RopeHoockableObject.h"
#include "hookables/SimpleParentHoockableObject.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/physics_fixture.h"
#include "platform/sdk/haptics.h"
#include "platform/sdk/service_recorder.h"

using namespace platform;

namespace {

class Hookable : public testing_support::PhysicsFixture {
  protected:
    // The carrier is created as a child of the hookable, so whatever is parented to it moves when
    // the hookable moves. Without withCam no camera is created and cam_ stays null, so a test that
    // touches cam_ has to pass true.
    SimpleParentHoockableObject* Make(const char* name, bool withCam, bool withCarrier) {
        auto* o = engine().CreateObject(name);
        auto* h = o->AddComponent<SimpleParentHoockableObject>();
        h->SetNameForAnalitycs(name);
        if (withCarrier)
            h->SetParentForPlayer(&engine().CreateObject("Carrier", &o->transform())->transform());
        if (withCam) {
            cam_ = engine().CreateObject("Cam");
            h->SetCam(cam_->AddComponent<VirtualCamera>());
        }
        return h;
    }
    Transform* Anchor(Vec3 at) {
        auto* a = engine().CreateObject("Anchor");
        a->transform().SetPosition(at);
        return &a->transform();
    }
    SceneObject* cam_ = nullptr;
};

TEST_F(Hookable, GrabTwiceTakesTheAnchorOnceButReportsTwice) {
    auto* h = Make("Swing", true, true);
    Frames(1);
    EXPECT_FALSE(cam_->activeSelf());  // off from the first frame
    std::vector<std::string> names;
    // The event is static and so shared by all hookables; the name it passes tells which one was
    // grabbed.
    BaseHoockableObject::onGrab.SubscribeOwned(&names, [&](std::string n) { names.push_back(n); });
    // The recorder may already hold calls, so the test compares against this count instead of
    // expecting exactly two.
    size_t haptics = ServiceRecorder::CallsOf("haptics").size();
    Transform* anchor = Anchor({1, 2, 3});
    h->Grab({anchor});
    // Switched off by hand so that the check below proves the second grab turns the view on again;
    // otherwise the first grab alone would satisfy it.
    cam_->SetActive(false);
    h->Grab({anchor});
    EXPECT_EQ(h->Objects().size(), 1u);
    EXPECT_EQ(anchor->parent()->sceneObject().name(), "Carrier");
    EXPECT_TRUE(cam_->activeSelf());
    EXPECT_EQ(names, (std::vector<std::string>{"Swing", "Swing"}));
    const auto& calls = ServiceRecorder::CallsOf("haptics");
    ASSERT_EQ(calls.size(), haptics + 2);
    // A light tap, and nothing at all on a device without haptics.
    EXPECT_EQ(calls.back().method, "Feedback");
    EXPECT_EQ(calls.back().args["type"], static_cast<int>(HapticType::LightImpact));
    EXPECT_EQ(calls.back().args["defaultToRegularVibrate"], false);
}

static_assert(std::is_abstract_v<BaseHoockableObject>, "only the kinds of hookable are placed");

TEST_F(Hookable, ReleaseLeavesAnchorsWhereTheyAreAndSwitchesTheViewOff) {
    auto* h = Make("Swing", true, true);
    h->transform().SetPosition({0, 0, 5});
    Frames(1);
    Transform* anchor = Anchor({1, 2, 3});
    h->Grab({anchor});
    EXPECT_EQ(anchor->position(), (Vec3{1, 2, 3}));  // taken where it is
    // The anchor keeps its world offset from the hookable: it was 2 behind at z 3 against 5, so it
    // is at 13 against 15.
    h->transform().SetPosition({0, 0, 15});          // the carrier moves the anchor along
    EXPECT_EQ(anchor->position(), (Vec3{1, 2, 13}));
    h->Release();
    EXPECT_EQ(anchor->parent(), nullptr);
    EXPECT_EQ(anchor->position(), (Vec3{1, 2, 13}));
    EXPECT_TRUE(h->Objects().empty());
    EXPECT_FALSE(cam_->activeSelf());
    // The earlier release already switched the view off, so it is turned on again to show that a
    // release with an empty list still does this.
    cam_->SetActive(true);
    h->Release();  // carrying nothing: only the view goes off
    EXPECT_FALSE(cam_->activeSelf());
}

TEST_F(Hookable, WithoutCarrierOrCameraTheAnchorStaysAtTheRoot) {
    auto* h = Make("Bare", false, false);
    Frames(1);
    Transform* anchor = Anchor({4, 5, 6});
    h->Grab({anchor});
    EXPECT_EQ(anchor->parent(), nullptr);
    EXPECT_EQ(anchor->position(), (Vec3{4, 5, 6}));
    h->Release();
    EXPECT_EQ(h->Objects().size(), 0u);
}

// Five hookables wait at height 20, well above the box, whose half size is 5, and are brought in
// and taken out by moving their transforms. They are kinematic so that gravity does not shift them
// between steps.
TEST_F(Hookable, TriggerNamesTheFirstOfTheHighestPriority) {
    auto* volume = engine().CreateObject("Volume");
    auto* box = volume->AddComponent<BoxCollider>();
    box->SetSize({10, 10, 10});
    box->SetIsTrigger(true);
    auto* trigger = volume->AddComponent<HoockableObjectTrigger>();
    std::vector<BaseHoockableObject*> made;
    for (int32_t p : {5, 9, 9, -5, BaseHoockableObject::NEVER_GRABBED}) {
        auto* o = engine().CreateObject("H");
        o->transform().SetPosition({0, 20, 0});
        o->AddComponent<SphereCollider>()->SetRadius(0.2f);
        o->AddComponent<Rigidbody>()->SetIsKinematic(true);
        auto* h = o->AddComponent<SimpleParentHoockableObject>();
        h->SetPriority(p);
        made.push_back(h);
    }
    // The first one enters with two colliders and is listed once.
    made[0]->sceneObject().AddComponent<BoxCollider>()->SetSize({0.3f, 0.3f, 0.3f});
    EXPECT_EQ(trigger->GetGrabbedObject(), nullptr);
    // One step per hookable fixes the order of entry. The second and third tie at 9, and the
    // second wins because it came in first; entering together, the tie would hang on the order in
    // which contacts are reported.
    for (auto* h : made) {  // enter one by one, in order
        h->transform().SetPosition({0, 0, 0});
        Steps(1);
    }
    // Being listed and being eligible differ: the never-grabbed hookable counts among the five,
    // although it is never chosen.
    EXPECT_EQ(trigger->Objects().size(), 5u);
    EXPECT_EQ(trigger->GetGrabbedObject(), made[1]);
    made[1]->transform().SetPosition({0, 20, 0});
    made[2]->transform().SetPosition({0, 20, 0});
    Steps(1);
    EXPECT_EQ(trigger->GetGrabbedObject(), made[0]);
    made[0]->transform().SetPosition({0, 20, 0});
    Steps(1);
    EXPECT_EQ(trigger->GetGrabbedObject(), made[3]);  // negative priorities count
    made[3]->transform().SetPosition({0, 20, 0});
    Steps(1);
    EXPECT_EQ(trigger->GetGrabbedObject(), nullptr);  // only a never-grabbed one inside
}

// The hookable sits on the parent while the collider and body sit on the child, so the collider
// that enters has no hookable on its own object.
TEST_F(Hookable, TriggerTakesOnlyHookablesOnTheEnteringCollidersOwnObject) {
    auto* volume = engine().CreateObject("Volume");
    auto* box = volume->AddComponent<BoxCollider>();
    box->SetSize({10, 10, 10});
    box->SetIsTrigger(true);
    auto* trigger = volume->AddComponent<HoockableObjectTrigger>();
    auto* seen = volume->AddComponent<testing_support::ContactRecorder>();
    auto* parent = engine().CreateObject("Platform");
    parent->transform().SetPosition({0, 20, 0});
    parent->AddComponent<SimpleParentHoockableObject>()->SetPriority(3);
    auto* child = engine().CreateObject("Handle", &parent->transform());
    child->AddComponent<SphereCollider>()->SetRadius(0.2f);
    child->AddComponent<Rigidbody>()->SetIsKinematic(true);
    Steps(1);
    parent->transform().SetPosition({0, 0, 0});
    Steps(1);
    // Proves that the contact really happened; without it, an empty list could just mean that
    // nothing touched the volume.
    ASSERT_EQ(seen->log, std::vector<std::string>{"trigger+Handle"});
    EXPECT_TRUE(trigger->Objects().empty());
    EXPECT_EQ(trigger->GetGrabbedObject(), nullptr);
}

class Rope : public testing_support::PhysicsFixture {
  protected:
    // The two curves cover separate ranges, 0 to 20 and 50 upward within the 2 s half swing, so a
    // single angle identifies both the curve and the time: 15 is 1.5 s toward the end, 50.5 is 0.5
    // s on the way back.
    RopeHoockableObject* MakeRope() {
        Time::SetMaximumDeltaTime(1.0f);  // steady half-second frames, uncapped
        auto* o = engine().CreateObject("Rope");
        o->transform().SetLocalEulerAngles({0, 30, 0});
        auto* r = o->AddComponent<RopeHoockableObject>();
        // Angle = 10 × t toward the end, 50 + t back: the samples say which curve and when.
        r->moveToEndCurve = AnimationCurve::Linear(0, 0, 10, 100);
        r->moveToStartCurve = AnimationCurve::Linear(0, 50, 10, 60);
        // `time` keeps its default, 2 s.
        return r;
    }
    float AngleX(RopeHoockableObject* r) { return r->LocalRot().x; }
};

TEST_F(Rope, RestsUntilGrabbedThenSamplesEachHalfSwingFromZero) {
    RopeHoockableObject* rope = MakeRope();
    engine().Frame(0.5f);
    EXPECT_EQ(AngleX(rope), 0.0f);
    EXPECT_NEAR(rope->LocalRot().y, 30.0f, 1e-3f);  // the authored y stays
    engine().Frame(0.5f);
    EXPECT_EQ(AngleX(rope), 0.0f);
    // An empty anchor list is enough to set the rope swinging.
    rope->Grab({});
    std::vector<float> samples;
    for (int i = 0; i < 7; ++i) {
        engine().Frame(0.5f);
        samples.push_back(AngleX(rope));
    }
    // To the end at 0, 0.5, 1.0, 1.5 and 2.0 s (2.0 is not past 2), then back from 0.
    const float expect[] = {0, 5, 10, 15, 20, 50, 50.5f};
    ASSERT_EQ(samples.size(), std::size(expect));
    for (size_t i = 0; i < samples.size(); ++i)
        EXPECT_NEAR(samples[i], expect[i], 1e-3f) << i;
    EXPECT_NEAR(rope->transform().localEulerAngles().y, 30.0f, 1e-3f);
}

TEST_F(Rope, LaterGrabsStartNoSecondSwingAndDisablingStopsIt) {
    RopeHoockableObject* rope = MakeRope();
    engine().Frame(0.5f);
    // A baseline, since other routines may be running; two grabs must add just one to it.
    size_t before = engine().RoutineCount();
    rope->Grab({});
    rope->Release();  // it goes on swinging after a release
    rope->Grab({});
    EXPECT_EQ(engine().RoutineCount(), before + 1);
    engine().Frame(0.5f);
    engine().Frame(0.5f);
    float swinging = AngleX(rope);
    EXPECT_GT(swinging, 0.0f);
    rope->SetEnabled(false);
    engine().Frame(0.5f);
    engine().Frame(0.5f);
    // Read after the disabled frames, as the reference for the check below: the grab after
    // enabling must leave this angle unchanged, because the rope still counts as started.
    float stopped = AngleX(rope);
    rope->SetEnabled(true);
    rope->Grab({});
    engine().Frame(0.5f);
    engine().Frame(0.5f);
    EXPECT_EQ(AngleX(rope), stopped);
    EXPECT_TRUE(rope->IsStarted());
}

}  // namespace
