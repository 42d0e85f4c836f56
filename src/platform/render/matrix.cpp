/*
 * Builds the model, view and projection matrices and supplies the product, point transforms and
 * inverse that combine and apply them. The array literals are written column by column, so each
 * run of four numbers is one column and the last four hold the translation. Points are column
 * vectors: in `a * b`, `b` acts first.
 */
#include "platform/render/matrix.h"

#include <cmath>

namespace platform::render {

Mat4 Mat4::TRS(Vec3 p, Quat q, Vec3 s) {
    // The rotated unit axes are the columns of the rotation; scaling each column whole makes the
    // scale act before the turn.
    Vec3 x = q * Vec3{1, 0, 0}, y = q * Vec3{0, 1, 0}, z = q * Vec3{0, 0, 1};
    Mat4 r;
    r.m = {x.x * s.x, x.y * s.x, x.z * s.x, 0, y.x * s.y, y.y * s.y, y.z * s.y, 0,
           z.x * s.z, z.y * s.z, z.z * s.z, 0, p.x,       p.y,       p.z,       1};
    return r;
}

Mat4 Mat4::View(Vec3 p, Quat q) {
    // Inverse of the eye's rigid pose, then z negated into OpenGL's eye space.
    Quat inv = q.Conjugate();
    Vec3 x = inv * Vec3{1, 0, 0}, y = inv * Vec3{0, 1, 0}, z = inv * Vec3{0, 0, 1};
    // The position has to be turned by the inverse too, since the translation acts after the
    // rotation. An unturned eye at (0, 0, -5) gives t.z = 5, stored as -5: the world origin lies 5
    // units ahead.
    Vec3 t = inv * (-p);
    Mat4 r;
    r.m = {x.x, x.y, -x.z, 0, y.x, y.y, -y.z, 0, z.x, z.y, -z.z, 0, t.x, t.y, -t.z, 1};
    return r;
}

// The -1 in the third column puts -z into w, so the later division by w shrinks far things. Depth
// runs from -1 at the near plane to 1 at the far one: with n = 1 and f = 3 the terms are -2 and
// -3, so z = -3 gives 3 over w = 3. The planes must differ and the aspect must not be 0.
Mat4 Mat4::Perspective(float fov, float aspect, float n, float f) {
    float t = 1.0f / std::tan(fov * kDeg2Rad * 0.5f);
    Mat4 r;
    r.m = {t / aspect,          0, 0, 0, 0, t, 0, 0, 0, 0, (f + n) / (n - f), -1, 0, 0,
           2 * f * n / (n - f), 0};
    return r;
}

// Maps each range linearly onto -1..1 and leaves w at 1. With l = 0 and rt = 10, x is scaled by
// 0.2 and shifted by -1, so 0 lands on -1 and 10 on 1. The two bounds of a pair must differ, as
// their difference is a divisor.
Mat4 Mat4::Ortho(float l, float rt, float b, float t, float n, float f) {
    Mat4 r;
    r.m = {2 / (rt - l),
           0,
           0,
           0,
           0,
           2 / (t - b),
           0,
           0,
           0,
           0,
           -2 / (f - n),
           0,
           -(rt + l) / (rt - l),
           -(t + b) / (t - b),
           -(f + n) / (f - n),
           1};
    return r;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k)
                s += (*this)(row, k) * o(k, c);
            r(row, c) = s;
        }
    return r;
}

std::array<float, 4> Mat4::Transform4(Vec3 p) const {
    std::array<float, 4> out{};
    for (int row = 0; row < 4; ++row)
        out[static_cast<size_t>(row)] =
            (*this)(row, 0) * p.x + (*this)(row, 1) * p.y + (*this)(row, 2) * p.z + (*this)(row, 3);
    return out;
}

Vec3 Mat4::TransformPoint(Vec3 p) const {
    auto v = Transform4(p);
    // A w near 0 has no finite point, so the division is left out by using 1. A negative w still
    // divides, which mirrors points behind a perspective eye.
    float w = std::abs(v[3]) > 1e-12f ? v[3] : 1.0f;
    return {v[0] / w, v[1] / w, v[2] / w};
}

// Fills `inv` with the transposed cofactors of the matrix, then divides them all by the
// determinant.
Mat4 Mat4::Inverse() const {
    const auto& a = m;
    std::array<float, 16> inv{};
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] +
             a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
             a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] +
             a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
              a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
             a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] +
             a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] -
             a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] +
              a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] -
             a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] +
              a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] -
              a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] -
             a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // The first row of the cofactor table times the first column of the matrix gives the
    // determinant, so no further products are needed.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Mat4 r;
    // The limit is absolute: a uniform scale of 1e-7 has a determinant near 1e-21 and yields the
    // identity, while 1e-6 is still inverted.
    if (std::abs(det) < 1e-20f)
        return r;
    for (size_t i = 0; i < 16; ++i)
        r.m[i] = inv[i] / det;
    return r;
}

}  // namespace platform::render
