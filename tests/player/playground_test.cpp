#include <cstring>

#include "hookables/RopeHoockableObject.h"
#include "level/Tile.h"
#include "player/playground_fixture.h"

using namespace platform;

namespace {

class Playground : public testing_support::PlaygroundFixture {
  protected:
    // Held from before the first rope until the hamster has swung out over the gap.
    void HoldForTheFirstRope() { Script({{2.0, true}, {3.2, false}}); }
    int Count(const std::string& event) const {
        int n = 0;
        for (const auto& e : TraceEvents())
            n += e == event;
        return n;
    }
};

TEST_F(Playground, RunsInItsLaneAtRunningSpeed) {
    RunUntil(0.5);
    PlayerMovement* m = movement();
    ASSERT_NE(m, nullptr);
    float z0 = m->transform().position().z;
    for (int i = 0; i < 10; ++i) {
        RunUntil(0.5 + 0.1 * (i + 1));
        EXPECT_LE(std::fabs(m->transform().position().x), 0.1f);
        EXPECT_TRUE(m->IsGround());
        EXPECT_FALSE(m->IsFalling());
    }
    EXPECT_NEAR(m->transform().position().z - z0, 16.0f, 0.05f);
    // The ragdoll runs along upright, on its legs.
    Vec3 pelvis = m->Pelvis()->position();
    EXPECT_NEAR(pelvis.z, m->transform().position().z, 0.5f);
    EXPECT_GT(pelvis.y, 0.35f);
    EXPECT_EQ(m->master->state(), RagdollState::Alive);
}

TEST_F(Playground, HeldAtTheRopeItGrabsAndSwingsWithIt) {
    HoldForTheFirstRope();
    RunUntil(2.5);
    PlayerMovement* m = movement();
    ASSERT_TRUE(m->IsGrabbing());
    ASSERT_NE(m->LastHoockableObject(), nullptr);
    EXPECT_EQ(m->LastHoockableObject()->NameForAnalitycs(), "Rope 1");
    auto* rope = dynamic_cast<RopeHoockableObject*>(m->LastHoockableObject());
    ASSERT_NE(rope, nullptr);
    EXPECT_TRUE(rope->IsStarted());
    EXPECT_EQ(m->master->state(), RagdollState::Dead);  // hangs limp from the hand
    Transform* anchor = &m->LeftConnectedJoint()->transform();
    float z = m->Pelvis()->position().z, y = m->Pelvis()->position().y;
    RunUntil(3.1);
    EXPECT_GT(m->Pelvis()->position().z, z + 2);  // carried forward by the swing
    EXPECT_GT(m->Pelvis()->position().y, y + 1);
    EXPECT_LT(Distance(m->leftHand->transform().position(), anchor->position()), 0.2f);
    EXPECT_NE(anchor->parent(), nullptr);
}

TEST_F(Playground, ReleasedItIsThrownUpAndForwardAndGetsBackUp) {
    HoldForTheFirstRope();
    RunUntil(3.25);
    PlayerMovement* m = movement();
    EXPECT_FALSE(m->IsGrabbing());
    EXPECT_TRUE(m->IsFalling());
    Vec3 v = m->pelvis->velocity();
    EXPECT_GT(v.y, 2.0f);
    EXPECT_GT(v.z, 5.0f);
    EXPECT_EQ(m->LeftConnectedJoint()->transform().parent(), nullptr);
    bool regained = false;
    while (Time::unscaledTime() < 8.0 && !regained) {
        RunUntil(Time::unscaledTime() + 0.05);
        regained = !m->IsFalling();
    }
    ASSERT_TRUE(regained);
    EXPECT_GT(m->transform().position().z, 50.0f);  // over the gap
    EXPECT_TRUE(m->IsGround());
    EXPECT_EQ(m->puppet->state(), BalanceState::Puppet);
    RunUntil(Time::unscaledTime() + 0.3);
    EXPECT_GT(m->Pelvis()->position().y, 0.35f);  // standing, running again
    EXPECT_EQ(Count("reload"), 0);
}

// Laid down at rest while running, as a throw that ends in a slide leaves it: on plain ground it
// gets up and runs on; on deadly ground, where it can never get up, the level is lost.
TEST_F(Playground, ALaidDownHamsterGetsUpOnGroundAndIsLostOnDeadlyGround) {
    for (bool deadly : {false, true}) {
        SCOPED_TRACE(deadly ? "deadly ground" : "plain ground");
        if (deadly) {
            engine().LoadScene(engine().activeScene().buildIndex);
            RunUntil(Time::unscaledTime() + 1.0 / 60.0);
        }
        const double start = Time::unscaledTime();
        RunUntil(start + 0.8);  // mid-tile
        PlayerMovement* m = movement();
        ASSERT_NE(m, nullptr);
        ASSERT_TRUE(m->IsGround());
        if (deadly)
            for (Collider* c : m->GroundColliders()) {
                Tile* tile = c->GetComponentInParent<Tile>();
                (tile ? tile : c->sceneObject().AddComponent<Tile>())->SetNeedDead(true);
            }
        for (auto& muscle : m->master->muscles())
            muscle.rigidbody->SetVelocity({0, 0, 0});
        m->puppet->SetState(BalanceState::Unpinned);
        ASSERT_TRUE(m->IsFalling());
        const int deaths = Count("death");
        while (Time::unscaledTime() < start + 6.0 && m->enabled() && m->IsFalling())
            RunUntil(Time::unscaledTime() + 0.05);
        if (deadly) {
            EXPECT_EQ(Count("death"), deaths + 1);
            EXPECT_EQ(Count("lose"), 1);
            EXPECT_FALSE(m->enabled());
        } else {
            EXPECT_FALSE(m->IsFalling()) << "still lying";
            EXPECT_EQ(m->puppet->state(), BalanceState::Puppet);
            EXPECT_EQ(Count("death"), 0);
        }
    }
}

TEST_F(Playground, TheObstacleKillsOnce) {
    HoldForTheFirstRope();
    RunUntil(9.0);
    EXPECT_EQ(Count("death"), 1);
    EXPECT_EQ(Count("lose"), 1);
    EXPECT_FALSE(movement() && movement()->enabled());
}

// Dead, the level played again in the same program: the new level's first obstacle contact
// kills again.
TEST_F(Playground, DiesAtTheObstacleAgainAfterTheLevelIsLoadedAgain) {
    HoldForTheFirstRope();
    RunUntil(9.0);
    ASSERT_EQ(Count("death"), 1);
    engine().LoadScene(engine().activeScene().buildIndex);
    RunUntil(9.0 + 1.0 / 60.0);
    ASSERT_EQ(Count("scene_loaded"), 2);
    const double start = Time::unscaledTime();
    Script({{start + 2.0, true}, {start + 3.2, false}});
    RunUntil(start + 9.0);
    EXPECT_EQ(Count("death"), 2) << trace_.str();
    EXPECT_EQ(Count("lose"), 2);
    EXPECT_FALSE(movement() && movement()->enabled());
}

TEST_F(Playground, TheGapReloadsAndTheNextLifeDiesAtTheObstacleAgain) {
    // First life: no press, into the gap, onto the reload volume. Second: over the gap by rope.
    Script({{5.2, true}, {6.4, false}});
    RunUntil(3.5);
    ASSERT_EQ(Count("reload"), 1);
    EXPECT_EQ(Count("scene_loaded"), 2);
    PlayerMovement* m = movement();
    ASSERT_NE(m, nullptr);
    EXPECT_LT(m->transform().position().z, 10.0f);  // back at the start
    RunUntil(12.0);
    EXPECT_EQ(Count("death"), 1) << trace_.str();
    EXPECT_EQ(Count("reload"), 1);
}

TEST_F(Playground, TheScriptedRunRidesEveryHookableToTheFinish) {
    Script({{2.0, true}, {3.2, false}, {6.5, true}, {8.0, false}, {10.5, true}, {12.3, false}});
    RunUntil(16.0);
    std::vector<std::string> grabs;
    std::istringstream in(trace_.str());
    for (std::string line; std::getline(in, line);) {
        auto j = nlohmann::json::parse(line);
        if (j["event"] == "grab")
            grabs.push_back(j["name"]);
    }
    EXPECT_EQ(grabs, (std::vector<std::string>{"Rope 1", "Lift Bar", "Ride Bar"}));
    EXPECT_EQ(Count("finish"), 1);
    EXPECT_EQ(Count("death"), 0);
    EXPECT_EQ(Count("reload"), 0);
    EXPECT_TRUE(movement()->IsWin());
}

TEST_F(Playground, TheBouncingPropKeepsBouncing) {
    SceneObject* prop = engine().Find("Bouncing Prop");
    ASSERT_NE(prop, nullptr);
    int hops = 0;
    bool down = true;
    for (int i = 0; i < 180; ++i) {  // three seconds, before the hamster reaches the gap
        RunUntil(Time::unscaledTime() + 1.0 / 60.0);
        float y = prop->transform().position().y;
        if (down && y > 0.8f)
            ++hops;
        down = y < 0.6f ? true : (y > 0.8f ? false : down);
    }
    EXPECT_GE(hops, 3);
}

uint64_t HashTransforms(Engine& engine) {
    uint64_t h = 1469598103934665603ull;
    for (SceneObject* o : engine.AllObjects()) {
        Vec3 p = o->transform().position();
        Quat q = o->transform().rotation();
        for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) {
            uint32_t bits;
            std::memcpy(&bits, &f, sizeof bits);
            h = (h ^ bits) * 1099511628211ull;
        }
    }
    return h;
}

// Same scene, seed and presses: the same world, bit for bit, and the pinned value says it is
// also the same world as when this was written.
TEST_F(Playground, FixedRunGivesPinnedTransforms) {
    HoldForTheFirstRope();
    RunUntil(4.0);
    uint64_t first = HashTransforms(engine());
    TearDown();
    SetUp();
    HoldForTheFirstRope();
    RunUntil(4.0);
    EXPECT_EQ(HashTransforms(engine()), first);
    EXPECT_EQ(first, 12532019642412131454ull) << "pinned hash";
}

}  // namespace
