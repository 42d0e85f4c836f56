// What the renderer leaves out of a pass and how finely it draws round meshes: the clip volume's
// planes, the meshes' bounding spheres, and the levels of detail.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>

#include "platform/render/culling.h"
#include "platform/render/gl/meshes.h"

using namespace platform;
using namespace platform::render;

namespace {

// Both the bounding sphere test and the closed mesh test walk this list, so a mesh kind left out
// of it is checked by neither.
const MeshKind kKinds[] = {MeshKind::Box, MeshKind::Sphere, MeshKind::Capsule, MeshKind::Cylinder};

// The frustum is built from projection times view, so its planes lie in world space and the
// spheres below are given in world units. A sphere counts as touching until it lies wholly on the
// outer side of some plane, so each edge is tried with a radius just short of it or just past it.
TEST(Frustum, KeepsWhatReachesTheViewAndDropsWhatLiesWhollyOutsideOnePlane) {
    // An eye at the origin looking along +z, 90 degrees each way, near 1 and far 100.
    const Frustum view(Mat4::Perspective(90, 1, 1, 100) * Mat4::View({0, 0, 0}, Quat{}));
    struct Case {
        const char* what;
        Vec3 centre;
        float radius;
        bool touches;
    };
    // The far plane is at z = 100, so a centre at 105 is 5 past it: radius 4.9 falls short and 5.1
    // reaches. From z = -5 the near plane at z = 1 is 6 away, which 6.1 just spans. For the
    // slanted sides a shift of 2.1 * sqrt 2 along x or y is only 2.1 along the plane's normal, so
    // radius 2 misses by 0.1, while a shift of 1.9 * sqrt 2 leaves it 0.1 across.
    const Case cases[] = {
        {"ahead", {0, 0, 10}, 0.5f, true},
        {"behind the eye", {0, 0, -5}, 1, false},
        {"behind, but reaching past the near plane", {0, 0, -5}, 6.1f, true},
        {"beyond the far plane", {0, 0, 105}, 4.9f, false},
        {"across the far plane", {0, 0, 105}, 5.1f, true},
        // At z = 10 the right plane is x = 10; its normal is (-1, 0, 1) / sqrt 2.
        {"right, wholly outside", {10 + 2.1f * std::sqrt(2.0f), 0, 10}, 2, false},
        {"right, across the edge", {10 + 1.9f * std::sqrt(2.0f), 0, 10}, 2, true},
        {"left, wholly outside", {-10 - 2.1f * std::sqrt(2.0f), 0, 10}, 2, false},
        {"above, wholly outside", {0, 10 + 2.1f * std::sqrt(2.0f), 10}, 2, false},
        {"below, across the edge", {0, -10 - 1.9f * std::sqrt(2.0f), 10}, 2, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(view.Touches(c.centre, c.radius), c.touches) << c.what;

    // The light's box: 10 either side, depth 1 to 50 from an eye at y = 20 looking down.
    const Frustum light(Mat4::Ortho(-10, 10, -10, 10, 1, 50) *
                        Mat4::View({0, 20, 0}, Quat::LookRotation({0, -1, 0}, {0, 0, 1})));
    // Depths 1 to 50 below an eye at y = 20 span y = 19 down to y = -30, and x and z run from -10
    // to 10. Each miss below has its centre exactly 1 outside one face, so radius 0.9 fails to
    // reach it, and at the side face radius 1.1 does.
    EXPECT_TRUE(light.Touches({9, 0, 9}, 0.1f));
    EXPECT_FALSE(light.Touches({11, 0, 0}, 0.9f)) << "beside the box";
    EXPECT_TRUE(light.Touches({11, 0, 0}, 1.1f));
    EXPECT_FALSE(light.Touches({0, -31, 0}, 0.9f)) << "below its far side";
    EXPECT_FALSE(light.Touches({0, 20, 0}, 0.9f)) << "above its near side";
}

// The sphere is held from both sides: no vertex may lie outside it, and the farthest vertex must
// lie more than half the radius from the centre. Without the second check a needlessly huge sphere
// would pass and nothing would ever be culled.
TEST(BoundingSphere, HoldsEveryVertexOfEveryMeshHoweverTurnedScaledOrSheared) {
    const Mat4 turned = Mat4::TRS({3, -2, 7}, Quat::Euler(30, 50, 70), {0.4f, 2.5f, 1.2f});
    // A parent's uneven scale over a turned child leaves the columns no longer at right angles.
    const Mat4 sheared = Mat4::TRS({0, 0, 0}, Quat{}, {3, 0.5f, 1}) *
                         Mat4::TRS({1, 1, 1}, Quat::Euler(0, 0, 40), {1, 2, 1});
    for (MeshKind kind : kKinds)
        for (const Mat4& model : {turned, sheared})
            for (float stretch : {0.0f, 0.8f}) {
                DrawItem item;
                item.mesh = kind;
                item.transform = model;
                // The stretch is set on every kind, though only the capsule's vertices are moved
                // by it below. The other kinds must therefore keep a bound that is still tight
                // with a stretch of 0.8.
                item.stretch = stretch;
                Vec3 centre;
                float radius = 0;
                BoundingSphere(item, centre, radius);
                float farthest = 0;
                // Level 0 is the finest mesh. The coarser levels are not measured against the
                // sphere here.
                for (const MeshVertex& v : BuildMesh(kind, 0).vertices) {
                    Vec3 p{v.px, v.py, v.pz};
                    // The push happens in the mesh's own space, before the model matrix, so the
                    // matrix scales it too: with the y scale of 2.5 in the turned case, a stretch
                    // of 0.8 moves each half by 2 world units. A vertex at exactly y = 0 goes with
                    // the lower half.
                    if (kind == MeshKind::Capsule)  // as the shader pushes the halves apart
                        p.y += (p.y > 0 ? 1.0f : -1.0f) * stretch;
                    farthest = std::max(farthest, (model.TransformPoint(p) - centre).Length());
                }
                EXPECT_LE(farthest, radius + 1e-4f)
                    << "mesh " << static_cast<int>(kind) << ", stretch " << stretch;
                EXPECT_GT(farthest, radius * 0.5f) << "a bound that still culls";
            }
}

TEST(MeshDetail, EachLevelIsClosedWithoutEmptyTrianglesAndCoarserLevelsHaveFewer) {
    for (MeshKind kind : kKinds) {
        size_t finer = 0;
        for (int detail = 0; detail < kMeshDetails; ++detail) {
            const MeshData m = BuildMesh(kind, detail);
            SCOPED_TRACE(testing::Message()
                         << "mesh " << static_cast<int>(kind) << " level " << detail);
            // The loops below read three indices at a time, so an incomplete last triangle has to
            // stop the test here.
            ASSERT_EQ(m.indices.size() % 3, 0u);
            // Closed: every edge runs once each way between two triangles (positions, not
            // indices, as seams repeat a vertex for its texture coordinate).
            std::map<std::pair<std::tuple<float, float, float>, std::tuple<float, float, float>>,
                     int>
                edges;
            // Rounding to four decimals gives the two copies of a seam vertex the same key even
            // when their computed positions differ in the last bits. A tiny negative value may
            // round to -0, which compares equal to 0 and so does not split the key.
            auto at = [&](uint32_t i) {
                const MeshVertex& v = m.vertices[i];
                auto r = [](float f) { return std::round(f * 1e4f) / 1e4f; };
                return std::make_tuple(r(v.px), r(v.py), r(v.pz));
            };
            for (size_t t = 0; t < m.indices.size(); t += 3) {
                Vec3 p[3];
                for (int k = 0; k < 3; ++k) {
                    const MeshVertex& v = m.vertices[m.indices[t + static_cast<size_t>(k)]];
                    p[k] = {v.px, v.py, v.pz};
                }
                // The cross product's length is twice the triangle's area, so it is near zero when
                // two corners coincide or all three lie on a line.
                EXPECT_GT(Cross(p[1] - p[0], p[2] - p[0]).Length(), 1e-6f) << "triangle " << t / 3;
                // A triangle a, b, c is entered as the directed edges a to b, b to c and c to a. A
                // neighbour wound the same way round runs their shared edge backwards, so a
                // flipped triangle shows up as a count of 2 in one direction and no edge coming
                // back.
                for (int k = 0; k < 3; ++k)
                    edges[{at(m.indices[t + static_cast<size_t>(k)]),
                           at(m.indices[t + static_cast<size_t>((k + 1) % 3)])}]++;
            }
            for (const auto& [edge, count] : edges) {
                EXPECT_EQ(count, 1) << "an edge drawn twice the same way";
                auto back = edges.find({edge.second, edge.first});
                EXPECT_TRUE(back != edges.end() && back->second == 1) << "a hole at an edge";
            }
            // On level 0 there is no finer level to compare with, and the box has the same mesh at
            // each level, so neither is held to having fewer indices.
            if (detail > 0 && kind != MeshKind::Box) {
                EXPECT_LT(m.indices.size(), finer);
            }
            finer = m.indices.size();
        }
    }
}

// The sizes bracket each switch closely: level 0 gives way to level 1 between 29.5 and 29 pixels,
// and level 1 to level 2 between 13.5 and 13. The three round kinds must share these limits.
TEST(MeshDetail, TheCoarsestLevelWhoseOutlineStaysWithinAPixel) {
    struct Case {
        float pixels;
        int detail;
    };
    for (const Case c :
         {Case{200, 0}, Case{29.5f, 0}, Case{29, 1}, Case{13.5f, 1}, Case{13, 2}, Case{0.5f, 2}}) {
        EXPECT_EQ(DetailFor(MeshKind::Sphere, c.pixels), c.detail) << c.pixels << " pixels";
        EXPECT_EQ(DetailFor(MeshKind::Capsule, c.pixels), c.detail) << c.pixels << " pixels";
        EXPECT_EQ(DetailFor(MeshKind::Cylinder, c.pixels), c.detail) << c.pixels << " pixels";
        EXPECT_EQ(DetailFor(MeshKind::Box, c.pixels), 0) << "a box has one level";
    }
}

}  // namespace
