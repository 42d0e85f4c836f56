#include "platform/render/gl/meshes.h"

#include <algorithm>
#include <cmath>

namespace platform::render {

namespace {

// Per level of detail: segments around the y axis, and rings pole to pole (even, so a
// capsule's equator is one of them).
constexpr int kSegmentsAt[kMeshDetails] = {20, 12, 8};
constexpr int kRingsAt[kMeshDetails] = {12, 8, 6};

void Quad(MeshData& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

MeshData Box() {
    MeshData m;
    // Each face: normal, and two axes spanning it so that (u x v) = normal.
    struct Face {
        Vec3 n, u, v;
    };
    const Face faces[] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    for (const Face& f : faces) {
        auto base = static_cast<uint32_t>(m.vertices.size());
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (auto& c : corners) {
            Vec3 p = (f.n + f.u * c[0] + f.v * c[1]) * 0.5f;
            m.vertices.push_back(
                {p.x, p.y, p.z, f.n.x, f.n.y, f.n.z, (c[0] + 1) * 0.5f, (1 - c[1]) * 0.5f});
        }
        // (u x v) = n for these faces, so corners in this order run counter-clockwise.
        if (Dot(Cross(f.u, f.v), f.n) > 0)
            Quad(m, base, base + 1, base + 2, base + 3);
        else
            Quad(m, base, base + 3, base + 2, base + 1);
    }
    return m;
}

/// Rings of a unit-diameter sphere from the north pole down; `splitEquator` doubles the
/// equator so the halves can be pulled apart.
MeshData Sphere(bool splitEquator, int detail) {
    MeshData m;
    const int segments = kSegmentsAt[detail];
    const int rings = kRingsAt[detail];
    std::vector<float> latitudes;  // polar angle of each ring
    for (int r = 0; r <= rings; ++r) {
        latitudes.push_back(kPi * static_cast<float>(r) / rings);
        if (splitEquator && r == rings / 2)
            latitudes.push_back(kPi * 0.5f);
    }
    const int cols = segments + 1;
    for (size_t r = 0; r < latitudes.size(); ++r) {
        float theta = latitudes[r];
        // The doubled equator's upper copy sits a hair above the lower, so y's sign tells them
        // apart in the shader.
        float bias = 0;
        if (splitEquator && std::abs(theta - kPi * 0.5f) < 1e-6f)
            bias = (r > 0 && std::abs(latitudes[r - 1] - theta) < 1e-6f) ? -1e-4f : 1e-4f;
        for (int s = 0; s < cols; ++s) {
            float phi = 2 * kPi * static_cast<float>(s) / segments;
            Vec3 n{std::sin(theta) * std::sin(phi), std::cos(theta),
                   std::sin(theta) * std::cos(phi)};
            Vec3 p = n * 0.5f;
            p.y += bias;
            m.vertices.push_back(
                {p.x, p.y, p.z, n.x, n.y, n.z, static_cast<float>(s) / segments, theta / kPi});
        }
    }
    for (size_t r = 0; r + 1 < latitudes.size(); ++r)
        for (int s = 0; s < segments; ++s) {
            auto a = static_cast<uint32_t>(r * cols + s);
            auto b = static_cast<uint32_t>((r + 1) * cols + s);
            // At the poles one of the quad's two triangles has no area: left out, as a
            // rasteriser would only set it up to find nothing to fill.
            if (r + 2 < latitudes.size())  // b and b + 1 are not both the south pole
                m.indices.insert(m.indices.end(), {a, b, b + 1});
            if (r > 0)  // a and a + 1 are not both the north pole
                m.indices.insert(m.indices.end(), {a, b + 1, a + 1});
        }
    return m;
}

MeshData Cylinder(int detail) {
    MeshData m;
    const int segments = kSegmentsAt[detail];
    const int cols = segments + 1;
    for (int ring = 0; ring < 2; ++ring) {
        float y = ring == 0 ? 0.5f : -0.5f;
        for (int s = 0; s < cols; ++s) {
            float phi = 2 * kPi * static_cast<float>(s) / segments;
            Vec3 n{std::sin(phi), 0, std::cos(phi)};
            m.vertices.push_back({n.x * 0.5f, y, n.z * 0.5f, n.x, 0, n.z,
                                  static_cast<float>(s) / segments, static_cast<float>(ring)});
        }
    }
    for (int s = 0; s < segments; ++s) {
        auto a = static_cast<uint32_t>(s), b = static_cast<uint32_t>(cols + s);
        Quad(m, a, b, b + 1, a + 1);
    }
    for (int cap = 0; cap < 2; ++cap) {
        float y = cap == 0 ? 0.5f : -0.5f, ny = cap == 0 ? 1.0f : -1.0f;
        auto centre = static_cast<uint32_t>(m.vertices.size());
        m.vertices.push_back({0, y, 0, 0, ny, 0, 0.5f, 0.5f});
        for (int s = 0; s < cols; ++s) {
            float phi = 2 * kPi * static_cast<float>(s) / segments;
            float x = std::sin(phi), z = std::cos(phi);
            m.vertices.push_back(
                {x * 0.5f, y, z * 0.5f, 0, ny, 0, 0.5f + x * 0.5f, 0.5f - z * 0.5f});
        }
        for (int s = 0; s < segments; ++s) {
            auto a = centre + 1 + static_cast<uint32_t>(s);
            if (cap == 0)
                m.indices.insert(m.indices.end(), {centre, a, a + 1});
            else
                m.indices.insert(m.indices.end(), {centre, a + 1, a});
        }
    }
    return m;
}

}  // namespace

int DetailFor(MeshKind kind, float pixels) {
    if (kind == MeshKind::Box)
        return 0;
    // An outline of n segments strays r (1 - cos(pi / n)) inside a circle of radius r: about a
    // pixel at 29 pixels for 12 segments and at 13 for 8.
    if (pixels > 29)
        return 0;
    return pixels > 13 ? 1 : 2;
}

MeshData BuildMesh(MeshKind kind, int detail) {
    detail = std::clamp(detail, 0, kMeshDetails - 1);
    switch (kind) {
        case MeshKind::Box:
            return Box();
        case MeshKind::Sphere:
            return Sphere(false, detail);
        case MeshKind::Capsule:
            return Sphere(true, detail);
        case MeshKind::Cylinder:
            return Cylinder(detail);
    }
    return Box();
}

}  // namespace platform::render
