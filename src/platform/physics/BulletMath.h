/*
 * Converts vectors and quaternions between glm and Bullet, and tests them for NaN and infinity.
 * The quaternion order differs: Bullet's constructor takes w last, the glm one used here takes it
 * first.
 */
#pragma once
#include <btBulletDynamicsCommon.h>

#include "platform/services/Math.h"

namespace engine::physics {

// Conversions between the engine's glm types and Bullet's.
inline btVector3 ToBullet(const Vector3& v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBullet(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBullet(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBullet(const btQuaternion& q) {
    // Normalised so that rounding drift in Bullet's rotation does not reach the engine.
    return glm::normalize(Quaternion(q.w(), q.x(), q.y(), q.z()));
}

inline bool IsFinite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
inline bool IsFinite(const Quaternion& q) {
    return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}

}  // namespace engine::physics
