/*
 * Checks how ragdoll parts and props respond to contact, and that a follower copies the player's
 * position alone. The collision tests set bodies a short way apart, let physics steps bring them
 * together, then read the death flag, the movement component or a velocity.
 * ObstaclesCollision::isDead is static and outlives a scene, so one test sets it beforehand to
 * prove that a new level clears it.
 */
#include <sstream>

#include "level/CameraController.h"
#include "platform/core/trace.h"
#include "platform/di/container.h"
#include "player/CollisionBounce.h"
#include "player/ObstaclesCollision.h"
#include "player/PlayerFollower.h"
#include "player/TagsHolder.h"
#include "player/movement_fixture.h"

using namespace platform;

namespace {

class Responses : public testing_support::MovementFixture {
  protected:
    /// A falling body part carrying ObstaclesCollision, above `at`.
    Rigidbody* Part(const char* name, Vec3 at) {
        auto* o = engine().CreateObject(name);
        o->SetLayer(GameLayers::Ragdoll);
        o->SetTag(TagsHolder::RAGDOLL);
        o->transform().SetPosition(at);
        o->AddComponent<SphereCollider>()->SetRadius(0.1f);
        o->AddComponent<ObstaclesCollision>()->movement = movement_;
        return o->AddComponent<Rigidbody>();
    }
    // A unit cube centred on `at`, with no Rigidbody, so it stays put. Its top is at 0.5, which
    // leaves a part of radius 0.1 placed at 0.65 a gap of 0.05 to fall.
    SceneObject* Block(const char* tag, Vec3 at) {
        auto* o = engine().CreateObject(tag);
        o->SetTag(tag);
        o->SetLayer(GameLayers::Ground);
        o->transform().SetPosition(at);
        o->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
        return o;
    }
};

TEST_F(Responses, ObstacleKillsOnceHoweverManyPartsTouch) {
    std::ostringstream trace;
    Trace::SetStream(&trace);
    Block(TagsHolder::OBSTACLE, {10, 0, 0});
    Block("Untagged", {20, 0, 0});
    Part("Head", {10, 0.65f, 0.2f});
    Part("Hand", {10, 0.65f, -0.2f});  // both land on the obstacle in the same step
    Rigidbody* foot = Part("Foot", {20, 0.65f, 0});
    // Set after the parts exist but before their first frame, so it is the start of play that has
    // to clear it.
    ObstaclesCollision::isDead = true;  // as an earlier level in this program left it
    Steps(1);
    EXPECT_FALSE(ObstaclesCollision::isDead);  // the first frame cleared it; nothing touched yet
    Steps(30);
    EXPECT_TRUE(ObstaclesCollision::isDead);
    EXPECT_FALSE(movement_->enabled());
    // The stream is a local, so the trace must let go of it before the test ends. The checks above
    // are EXPECTs, which do not leave the test early.
    Trace::SetStream(nullptr);
    std::string log = trace.str();
    // Counts the quoted word in the trace. The flag alone could not tell one death from two, as it
    // reads true either way.
    size_t deaths = 0;
    for (size_t at = log.find("\"death\""); at != std::string::npos;
         at = log.find("\"death\"", at + 1))
        ++deaths;
    EXPECT_EQ(deaths, 1u) << log;
    EXPECT_LT(foot->transform().position().y, 0.65f);  // landed on the untagged block: ignored
}

TEST_F(Responses, UntaggedContactsNeverKill) {
    Block("Untagged", {10, 0, 0});
    Part("Head", {10, 0.65f, 0});
    // As many steps as sufficed for the kill in the test above, from the same height, so the part
    // has time to land.
    Steps(30);
    EXPECT_FALSE(ObstaclesCollision::isDead);
    EXPECT_TRUE(movement_->enabled());
}

TEST_F(Responses, BounceKicksDynamicPropsExceptForTheRagdoll) {
    struct Case {
        const char* what;
        bool kinematic;
        const char* hitterTag;
        bool bounces;
    };
    const Case cases[] = {{"dynamic prop hit by a crate", false, "Untagged", true},
                          {"dynamic prop hit by the ragdoll", false, TagsHolder::RAGDOLL, false},
                          {"kinematic prop", true, "Untagged", false}};
    for (const Case& k : cases) {
        // Gives each case a fresh scene. The framework has already run SetUp once, so the
        // tear-down comes first, and its own final TearDown closes the last scene.
        TearDown();
        SetUp();
        // Without gravity, upward or downward speed can come only from the contact.
        world().SetGravity({0, 0, 0});
        auto* prop = engine().CreateObject("Prop");
        prop->transform().SetPosition({0, 0, 30});
        prop->AddComponent<BoxCollider>();
        prop->AddComponent<CollisionBounce>();  // adds its body; the force left at its default
        auto* rb = prop->GetComponent<Rigidbody>();
        ASSERT_NE(rb, nullptr);
        rb->SetMass(100);
        rb->SetIsKinematic(k.kinematic);
        auto* hitter = engine().CreateObject("Hitter");
        hitter->SetTag(k.hitterTag);
        hitter->transform().SetPosition({0, 0, 28.5f});
        hitter->AddComponent<SphereCollider>()->SetRadius(0.4f);
        // At 5 units per second, 40 steps of 0.02 s cover up to 4 units, well over the 1.5 between
        // the centres, so the bodies meet in the cases that expect no kick as well.
        hitter->AddComponent<Rigidbody>()->SetVelocity({0, 0, 5});
        Steps(40);
        // Force 12000 for one 0.02 s step on 100 kg: 2.4 units per second upward.
        if (k.bounces)
            EXPECT_NEAR(rb->velocity().y, 2.4f, 0.3f) << k.what;
        else
            EXPECT_LT(rb->velocity().y, 0.1f) << k.what;
    }
}

TEST_F(Responses, FollowerTakesThePlayerPositionOnly) {
    auto* cc = engine().CreateObject("Camera Controller")->AddComponent<CameraController>();
    cc->SetPlayer(&character_->transform());
    auto* o = engine().CreateObject("Follower");
    // Turned and scaled away from the defaults, so a follower that copied more than the position
    // would be caught.
    o->transform().SetRotation(Quat::Euler(0, 30, 0));
    o->transform().SetLocalScale({2, 2, 2});
    DiContainer container;
    // The follower is handed just the controller, so it has to reach the player through it. The
    // binding must exist before InjectFields runs.
    container.Bind<CameraController>().FromInstance(cc).AsSingle();
    auto* follower = o->AddComponent<PlayerFollower>();
    Injector injector(container);
    follower->InjectFields(injector);
    // Moved after injection, so the position has to be read during the frame and not kept from
    // set-up.
    character_->transform().SetPosition({1, 2, 3});
    Frames(1);
    EXPECT_EQ(o->transform().position(), character_->transform().position());
    EXPECT_NEAR(Angle(o->transform().rotation(), Quat::Euler(0, 30, 0)), 0.0f, 1e-3f);
    EXPECT_EQ(o->transform().localScale(), (Vec3{2, 2, 2}));
}

}  // namespace
