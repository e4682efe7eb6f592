#pragma once

#include <span>
#include <vector>

#include "engine/math/Vector3.h"
#include "game/core/Singleton.h"
#include "game/world/BloodCaster.h"
#include "game/world/BloodSettings.h"

namespace Vexmoor {

// The blood splatter of the loaded level, as the enemies feed it: blood rays queued for the next
// batched cast against the blood walls. Only the queue is built here; the cast and the decals it makes
// come with the world, and until then the queue is emptied at every late frame. Every operation acts on
// the current instance and does nothing without one. Main thread only.
class BloodSplatter final : public Singleton<BloodSplatter>
{
public:
    static constexpr std::size_t QUEUE_CAPACITY = 256;

    BloodSplatter();
    ~BloodSplatter() override;

    // Queues the caster settings.count times.
    static void Add(const BloodCaster& caster);
    // Queues `resolution` rays from the position, spread evenly over the sphere around it. Throws
    // engine::ArgumentException "Blood Splater: Invalied resolution: <resolution>" when resolution is 0 or
    // less (with or without an instance).
    static void AddSphere(const engine::Vector3& position, const BloodSettings& settings, int resolution);

    // The rays waiting for the next cast.
    std::span<const BloodCaster> Queued() const { return m_casters; }

    void OnLateFrame() override;

private:
    std::vector<BloodCaster> m_casters;
};

} // namespace Vexmoor
