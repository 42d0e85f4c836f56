// 4x4 matrices for the renderer, column-major as OpenGL reads them. World axes are the
// engine's (+x right, +y up, +z forward); views flip z into OpenGL's eye space (-z forward).
#pragma once

#include <array>

#include "platform/math/vec.h"

namespace platform::render {

struct Mat4 {
    /// m[column * 4 + row].
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 Identity() { return {}; }
    /// Translation, then rotation, then scale applied to a point (T * R * S).
    static Mat4 TRS(Vec3 position, Quat rotation, Vec3 scale);
    /// The view of an eye at `position` turned by `rotation` (its +z the view direction).
    static Mat4 View(Vec3 position, Quat rotation);
    /// Vertical field of view in degrees; aspect is width / height.
    static Mat4 Perspective(float fovDegrees, float aspect, float nearPlane, float farPlane);
    static Mat4 Ortho(float left, float right, float bottom, float top, float nearPlane,
                      float farPlane);

    float& operator()(int row, int col) { return m[static_cast<size_t>(col * 4 + row)]; }
    float operator()(int row, int col) const { return m[static_cast<size_t>(col * 4 + row)]; }
    Mat4 operator*(const Mat4& o) const;
    Vec3 TransformPoint(Vec3 p) const;
    /// Clip-space point with its w (for projecting into the screen).
    std::array<float, 4> Transform4(Vec3 p) const;
    /// General inverse (the identity for a singular matrix).
    Mat4 Inverse() const;
};

}  // namespace platform::render
