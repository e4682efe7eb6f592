#pragma once

// Conversions between the engine's maths types and Bullet's, for the physics module's sources only.

#include <cmath>

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Transform.h"

namespace engine::detail {

inline btVector3 ToBt(const Vector3& v)
{
    return btVector3(v.x, v.y, v.z);
}
inline btQuaternion ToBt(const Quaternion& q)
{
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Vector3 FromBt(const btVector3& v)
{
    return Vector3(v.x(), v.y(), v.z());
}
inline Quaternion FromBt(const btQuaternion& q)
{
    return Quaternion(q.x(), q.y(), q.z(), q.w());
}

// The transform's world pose without its scale.
inline btTransform TransformPose(const Transform& transform)
{
    return btTransform(ToBt(transform.rotation()), ToBt(transform.position()));
}

// Poses and scales closer than these count as unchanged (no rebuild, no update).
constexpr float SAME_SCALE = 1e-6f;
constexpr float SAME_ORIGIN2 = 1e-10f;
constexpr float SAME_ROTATION = 1e-7f;

inline bool SameScale(const Vector3& a, const Vector3& b)
{
    return std::fabs(a.x - b.x) < SAME_SCALE && std::fabs(a.y - b.y) < SAME_SCALE &&
           std::fabs(a.z - b.z) < SAME_SCALE;
}

inline bool SameTransform(const btTransform& a, const btTransform& b)
{
    if ((a.getOrigin() - b.getOrigin()).length2() > SAME_ORIGIN2) return false;
    return std::fabs(std::fabs(a.getRotation().dot(b.getRotation())) - 1.0f) < SAME_ROTATION;
}

} // namespace engine::detail
