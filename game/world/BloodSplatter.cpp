#include "game/world/BloodSplatter.h"

#include <cmath>
#include <string>

#include "engine/core/Exceptions.h"
#include "engine/math/Mathf.h"

namespace Vexmoor {

namespace {
// The golden angle, which spreads n directions evenly over a sphere (a Fibonacci lattice).
constexpr float GOLDEN_ANGLE = 2.39996323f;

engine::Vector3 SphereDirection(int index, int count)
{
    const float y = 1.0f - 2.0f * (static_cast<float>(index) + 0.5f) / static_cast<float>(count);
    const float ring = std::sqrt(std::max(0.0f, 1.0f - y * y));
    const float angle = GOLDEN_ANGLE * static_cast<float>(index);
    return {ring * std::cos(angle), y, ring * std::sin(angle)};
}
} // namespace

BloodSplatter::BloodSplatter()
{
    m_casters.reserve(QUEUE_CAPACITY);
}

BloodSplatter::~BloodSplatter() = default;

void BloodSplatter::Add(const BloodCaster& caster)
{
    BloodSplatter* splatter = Instance();
    if (splatter == nullptr) return;
    for (int i = 0; i < caster.settings.count; ++i)
        splatter->m_casters.push_back(caster);
}

void BloodSplatter::AddSphere(const engine::Vector3& position, const BloodSettings& settings, int resolution)
{
    if (resolution <= 0)
        throw engine::ArgumentException("Blood Splater: Invalied resolution: " + std::to_string(resolution));
    BloodSplatter* splatter = Instance();
    if (splatter == nullptr) return;
    for (int i = 0; i < resolution; ++i)
        splatter->m_casters.emplace_back(position, SphereDirection(i, resolution), settings);
}

void BloodSplatter::OnLateFrame()
{
    m_casters.clear();
}

} // namespace Vexmoor
