#include "platform/render/culling.h"

#include <cmath>

namespace platform::render {

Frustum::Frustum(const Mat4& viewProj) {
    // A point is inside when -w <= x, y, z <= w in clip space: each plane is the last row plus or
    // minus one of the others.
    for (int axis = 0; axis < 3; ++axis)
        for (int side = 0; side < 2; ++side) {
            auto& p = planes_[static_cast<size_t>(axis * 2 + side)];
            const float sign = side == 0 ? 1.0f : -1.0f;
            for (int c = 0; c < 4; ++c)
                p[static_cast<size_t>(c)] = viewProj(3, c) + sign * viewProj(axis, c);
            const float length = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
            if (length > 0)
                for (float& v : p)
                    v /= length;
        }
}

bool Frustum::Touches(Vec3 centre, float radius) const {
    for (const auto& p : planes_)
        if (p[0] * centre.x + p[1] * centre.y + p[2] * centre.z + p[3] < -radius)
            return false;
    return true;
}

void BoundingSphere(const DrawItem& item, Vec3& centre, float& radius) {
    const auto& m = item.transform.m;
    centre = {m[12], m[13], m[14]};
    // The model's columns: where the unit mesh's x, y and z axes go (sheared or not, so the
    // bounds below hold by the triangle and Cauchy-Schwarz inequalities alone).
    auto column = [&m](int c) {
        return Vec3{m[static_cast<size_t>(c * 4)], m[static_cast<size_t>(c * 4 + 1)],
                    m[static_cast<size_t>(c * 4 + 2)]}
            .Length();
    };
    const float x = column(0), y = column(1), z = column(2);
    const float all = std::sqrt(x * x + y * y + z * z);
    switch (item.mesh) {
        case MeshKind::Box:  // corners at (+-0.5, +-0.5, +-0.5)
            radius = 0.5f * (x + y + z);
            return;
        case MeshKind::Sphere:  // a diameter of 1
            radius = 0.5f * all;
            return;
        case MeshKind::Capsule:  // a sphere whose halves move apart by the stretch along y
            radius = 0.5f * all + std::abs(item.stretch) * y;
            return;
        case MeshKind::Cylinder:  // rims of diameter 1 at y = +-0.5
            radius = 0.5f * (y + std::sqrt(x * x + z * z));
            return;
    }
    radius = 0.5f * (x + y + z);
}

}  // namespace platform::render
