#include "game/ai/AvoidanceJob.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "game/ai/IAvoidanceElement.h"

namespace Vexmoor {

AvoidanceData::AvoidanceData(const IAvoidanceElement& element)
    : position(element.GetCenter()), velocity(element.GetVelocity()), forward(element.GetForward()),
      radius(element.GetRadius()), heigth(element.GetHeight()), mask(element.GetMask()),
      isAvoidanceActive(element.IsAvoidanceActive())
{
}

namespace {
bool Overlaps(const AvoidanceData& a, const AvoidanceData& b)
{
    const float dx = a.position.x - b.position.x;
    const float dz = a.position.z - b.position.z;
    const float reach = a.radius + b.radius;
    return dx * dx + dz * dz < reach * reach && std::fabs(a.position.y - b.position.y) < a.heigth + b.heigth;
}

engine::Vector3 PushAway(const AvoidanceData& a, const AvoidanceData& b)
{
    engine::Vector3 v = a.position - b.position;
    if (v.x == 0.0f && v.y == 0.0f && v.z == 0.0f) v = {a.forward.x * a.radius, 0.0f, a.forward.z * a.radius};
    const float d = v.magnitude();
    // Without any separation or facing there is no direction to push along.
    if (!(d > 0.0f)) return engine::Vector3::zero();
    engine::Vector3 h = v / d;
    h.y = 0.0f;
    h = h.normalized();
    return h * engine::Mathf::Clamp01(d / a.radius) * a.velocity.magnitude() * AvoidanceJob::PUSH_SCALE;
}
} // namespace

engine::Vector3 AvoidanceJob::Push(const AvoidanceData* data, int count, int a)
{
    const AvoidanceData& self = data[a];
    for (int b = 0; b < count; ++b) {
        if (b == a) continue;
        const AvoidanceData& other = data[b];
        if (!other.isAvoidanceActive || (other.mask & self.mask) == 0) continue;
        if (Overlaps(self, other)) return PushAway(self, other);
    }
    return engine::Vector3::zero();
}

void AvoidanceJob::Execute(int a)
{
    result[a] = Push(&avoidances[0], count, a);
}

} // namespace Vexmoor
