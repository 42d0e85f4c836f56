// Conversions between the engine's math types and Bullet's (private to the physics module).
#pragma once

#include <btBulletDynamicsCommon.h>

#include "platform/math/vec.h"

namespace platform::bt {

inline btVector3 ToBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion ToBt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline Vec3 FromBt(const btVector3& v) {
    return {float(v.x()), float(v.y()), float(v.z())};
}
inline Quat FromBt(const btQuaternion& q) {
    return {float(q.x()), float(q.y()), float(q.z()), float(q.w())};
}
inline btTransform Pose(Vec3 p, Quat q) {
    return btTransform(ToBt(q), ToBt(p));
}

/// Kinds stored in btCollisionObject::getUserIndex().
enum ObjectKind : int { kColliderObject = 1, kBodyObject = 2 };

}  // namespace platform::bt
