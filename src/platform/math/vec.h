// Vectors and quaternions of the engine: +y up, +z forward, angles in degrees at the API.
#pragma once

#include <algorithm>
#include <cmath>

namespace platform {

// Supplies the small value types that positions, directions and rotations are computed with.
// Degrees are turned into radians just before the trigonometry and back just after it. Normalising
// a vector or quaternion of almost no length gives the zero vector or the identity instead of
// dividing by zero, so callers can test the result. Quaternion products act right to left, and
// rotating a vector expects a unit quaternion.
inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr bool operator==(const Vec2&) const = default;
    template <class V>
    void Reflect(V& v) {
        v("x", x);
        v("y", y);
    }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    constexpr Vec3& operator-=(Vec3 o) { return *this = *this - o; }
    constexpr Vec3& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Vec3&) const = default;
    // Index 0 is x, 1 is y, and any other value reads z.
    constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    static constexpr Vec3 Zero() { return {0, 0, 0}; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
    static constexpr Vec3 Up() { return {0, 1, 0}; }
    static constexpr Vec3 Forward() { return {0, 0, 1}; }
    static constexpr Vec3 Right() { return {1, 0, 0}; }

    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    // Avoids the square root, which is enough for comparing lengths or testing for zero;
    // thresholds must then be squared too.
    constexpr float LengthSquared() const { return x * x + y * y + z * z; }
    Vec3 Normalized() const {
        float l = Length();
        // LookRotation and the particle emitter rely on this zero result to notice a missing
        // direction and pick a fallback.
        return l > 1e-9f ? *this / l : Vec3{};
    }
    template <class V>
    void Reflect(V& v) {
        v("x", x);
        v("y", y);
        v("z", z);
    }
};

constexpr Vec3 operator*(float s, Vec3 v) {
    return v * s;
}
constexpr float Dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
// The order of the arguments sets the sign: Cross(Up, Forward) is Right, and swapping them gives
// -Right. Parallel inputs give zero.
constexpr Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
constexpr Vec3 Scale(Vec3 a, Vec3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}
// t is not clamped, so values outside 0..1 extrapolate: Lerp(2, 6, 1.5) is 8.
constexpr float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
inline float Distance(Vec3 a, Vec3 b) {
    return (a - b).Length();
}
// NaN fails both comparisons and comes back unchanged.
constexpr float Clamp01(float t) {
    return t < 0 ? 0 : (t > 1 ? 1 : t);
}

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    // Compares components, so q and -q are unequal although they turn vectors the same way; Angle
    // treats them as one rotation.
    constexpr bool operator==(const Quat&) const = default;

    static constexpr Quat Identity() { return {}; }
    /// Rotation of `degrees` about `axis` (need not be unit length).
    static Quat AngleAxis(float degrees, Vec3 axis) {
        Vec3 n = axis.Normalized();
        // A quaternion stores half the angle: 90 degrees about +y gives h = 45 degrees and (0,
        // 0.7071, 0, 0.7071).
        float h = degrees * kDeg2Rad * 0.5f;
        float s = std::sin(h);
        return {n.x * s, n.y * s, n.z * s, std::cos(h)};
    }
    /// Euler angles in degrees, applied z, then x, then y (roll, pitch, yaw).
    static Quat Euler(float xDeg, float yDeg, float zDeg);
    static Quat Euler(Vec3 e) { return Euler(e.x, e.y, e.z); }
    /// Rotation whose +z looks along `forward` with +y as close to `up` as possible.
    static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up());

    // In a * b the right-hand rotation b acts first, then a. The product does not commute, and it
    // is not renormalised here.
    constexpr Quat operator*(Quat o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    // Gives the same result as q * v * conjugate(q) with two cross products, for unit quaternions
    // only. For 90 degrees about +y and v = Forward, t is (1.4142, 0, 0), t * w adds (1, 0, 0) and
    // the last term adds (0, 0, -1), which leaves Right.
    constexpr Vec3 operator*(Vec3 v) const {
        Vec3 u{x, y, z};
        Vec3 t = Cross(u, v) * 2.0f;
        return v + t * w + Cross(u, t);
    }
    // Equals the inverse only at unit length; Inverse also divides by the squared length and so
    // handles other lengths.
    constexpr Quat Conjugate() const { return {-x, -y, -z, w}; }
    Quat Inverse() const {
        float n = x * x + y * y + z * z + w * w;
        return n > 0 ? Quat{-x / n, -y / n, -z / n, w / n} : Quat{};
    }
    Quat Normalized() const {
        float n = std::sqrt(x * x + y * y + z * z + w * w);
        return n > 1e-12f ? Quat{x / n, y / n, z / n, w / n} : Quat{};
    }
    /// Euler angles in degrees (0..360), the inverse of Euler().
    Vec3 EulerAngles() const;
    template <class V>
    void Reflect(V& v) {
        v("x", x);
        v("y", y);
        v("z", z);
        v("w", w);
    }
};

// For unit quaternions this is the cosine of half the angle between them, negative when the two
// lie on opposite signs; Slerp and Angle both correct for that.
constexpr float Dot(Quat a, Quat b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}
/// Shortest-path spherical interpolation; t is not clamped.
Quat Slerp(Quat a, Quat b, float t);
/// Angle in degrees between two rotations.
float Angle(Quat a, Quat b);

}  // namespace platform
