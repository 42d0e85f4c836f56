/*
 * Checks that cached world values in a transform hierarchy are refreshed when something above them
 * changes, and that nothing is counted as a change when nothing did. The fixture builds a chain of
 * three transforms plus an unrelated one and reads the leaf once, so the tests begin with a filled
 * cache. They then alter an ancestor, read the leaf's world values and compare its version number
 * from before and after.
 */
#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

class TransformTest : public testing_support::EngineFixture {
  protected:
    // root > mid > leaf, with leaf's world values read once so that they are cached.
    void SetUp() override {
        EngineFixture::SetUp();
        root = &engine().CreateObject("root")->transform();
        mid = &engine().CreateObject("mid", root)->transform();
        leaf = &engine().CreateObject("leaf", mid)->transform();
        other = &engine().CreateObject("other")->transform();
        // Without rotation or scale the local offsets add up, which puts the leaf at world {1, 2,
        // 3}.
        root->SetPosition({1, 0, 0});
        mid->SetLocalPosition({0, 2, 0});
        leaf->SetLocalPosition({0, 0, 3});
        (void)leaf->position();
    }

  public:
    // Public because the change functions in the tests reach these through a TransformTest
    // reference, which protected access would not allow from a derived test class.
    Transform *root = nullptr, *mid = nullptr, *leaf = nullptr, *other = nullptr;
};

void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

// Every change above a cached transform reaches it, however deep and whichever way it is made.
TEST_F(TransformTest, CachedWorldValuesFollowEveryChangeAbove) {
    struct Case {
        const char* what;
        std::function<void(TransformTest&)> change;
        Vec3 leafPosition;
        Vec3 leafForward;
        float leafScale;
    };
    const Case cases[] = {
        {"root moved",
         [](TransformTest& t) {
             t.root->SetPosition({5, 0, 0});
         },
         {5, 2, 3},
         {0, 0, 1},
         1},
        {"root turned",
         [](TransformTest& t) {
             // A yaw of 90 degrees turns +z into +x: the leaf's offset {0, 2, 3} from the root
             // becomes {3, 2, 0}, and the root's x of 1 makes it {4, 2, 0}.
             t.root->SetEulerAngles({0, 90, 0});
         },
         {4, 2, 0},
         {1, 0, 0},
         1},
        {"mid scaled",
         [](TransformTest& t) {
             // Scale acts on the children's offsets and not on mid's own position, so z goes from
             // 3 to 6 while y stays 2.
             t.mid->SetLocalScale({2, 2, 2});
         },
         {1, 2, 6},
         {0, 0, 1},
         2},
        {"mid moved, then root",
         [](TransformTest& t) {
             t.mid->SetLocalPosition({0, 4, 0});
             t.root->SetPosition({0, 0, 0});
         },
         {0, 4, 3},
         {0, 0, 1},
         1},
        {"mid re-parented under other",
         [](TransformTest& t) {
             t.other->SetPosition({0, 10, 0});
             // With false the local position {0, 2, 0} is kept and read against the new parent: 10
             // + 2 = 12.
             t.mid->SetParent(t.other, false);
         },
         {0, 12, 3},
         {0, 0, 1},
         1},
        {"mid moved while leaf was stale",
         [](TransformTest& t) {
             // Nothing is read between the two writes. The first already makes the leaf's cache
             // stale, and the second must still take effect.
             t.root->SetPosition({2, 0, 0});
             t.mid->SetLocalPosition({0, 1, 0});
         },
         {2, 1, 3},
         {0, 0, 1},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rebuilds the hierarchy for each case by calling the fixture's own steps, so that changes
        // do not pile up. The framework's final TearDown then ends the last case.
        TearDown();
        SetUp();
        uint64_t before = leaf->version();
        c.change(*this);
        ExpectNear(leaf->position(), c.leafPosition);
        ExpectNear(leaf->forward(), c.leafForward);
        // A point one unit ahead in local space lies one scaled forward vector from the leaf,
        // which tests rotation and scale together.
        ExpectNear(leaf->TransformPoint({0, 0, 1}), c.leafPosition + c.leafForward * c.leafScale);
        EXPECT_NEAR(leaf->lossyScale().x, c.leafScale, 1e-6f);
        EXPECT_GT(leaf->version(), before);
    }
}

TEST_F(TransformTest, UnrelatedChangesLeaveTheVersionAlone) {
    uint64_t v = leaf->version();
    other->SetPosition({9, 9, 9});
    // Setting the same parent again must not count as a change either.
    leaf->SetParent(mid);  // already its parent
    EXPECT_EQ(leaf->version(), v);
    leaf->SetLocalRotation(Quat::Euler(0, 30, 0));
    EXPECT_GT(leaf->version(), v);
}

// Writing back the very bits a transform holds (an animated bone that does not move this frame)
// is no change; any other bits are one, even a zero of the other sign.
TEST_F(TransformTest, TheSameBitsWrittenAgainAreNoChange) {
    // Rotation and scale that differ from the defaults, so that writing them back is a real test
    // of keeping the bits.
    mid->SetLocalRotation(Quat::Euler(10, 20, 30));
    mid->SetLocalScale({1, 2, 1});
    (void)leaf->position();
    uint64_t v = leaf->version();
    mid->SetLocalPosition(mid->localPosition());
    mid->SetLocalRotation(mid->localRotation());
    mid->SetLocalScale(mid->localScale());
    EXPECT_EQ(leaf->version(), v);
    struct Case {
        const char* what;
        std::function<void()> write;
    };
    const Case cases[] = {
        {"position",
         [&] {
             // -0.0f == 0.0f is true in C++, so a comparison by value would miss this write; the
             // bits differ in the sign.
             mid->SetLocalPosition({-0.0f, 2, 0});
         }},
        {"rotation", [&] { mid->SetLocalRotation(Quat::Euler(10, 20, 30.001f)); }},
        {"scale",
         [&] {
             mid->SetLocalScale({1, 2, 1.0001f});
         }},
    };
    for (const Case& c : cases) {
        // Taken anew for each write, as the version has already grown in the case before. The leaf
        // is read again after the check so that the next case starts from a filled cache.
        uint64_t before = leaf->version();
        c.write();
        EXPECT_GT(leaf->version(), before) << c.what;
        (void)leaf->position();
    }
}

}  // namespace
