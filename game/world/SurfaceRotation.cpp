#include "game/world/SurfaceRotation.h"

#include <cmath>

namespace Vexmoor {

engine::Quaternion SurfaceRotation::OnSurface(const engine::Vector3& normal, const engine::Vector3& up)
{
    const engine::Vector3 reference =
        std::fabs(engine::Vector3::Dot(normal, up)) > NEAR_UP_DOT ? engine::Vector3::right() : up;
    const engine::Vector3 tangent = engine::Vector3::Cross(normal, reference).normalized();
    const engine::Vector3 binormal = engine::Vector3::Cross(normal, tangent);
    // For the orthonormal basis (T, B, N) the look rotation along N with B up is that basis' rotation.
    return engine::Quaternion::LookRotation(normal, binormal);
}

} // namespace Vexmoor
