#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "game/core/Script.h"

namespace Vexmoor {

// The noise of a shot, broadcast on the global event table for zombies to hear: a listener hears it
// when the noise lies closer to it than its hearing radius × scale + radius.
struct SoundInfo
{
    // World position of the noise.
    engine::Vector3 position;
    // Metres added to the hearing distance.
    float radius = 0.0f;
    // Factor of the listener's hearing radius.
    float scale = 0.0f;
    // Who made the noise.
    engine::Ref<Script> aggressor;

    SoundInfo() = default;
    SoundInfo(float radiusValue, float scaleValue, const engine::Vector3& positionValue,
              Script* aggressorValue)
        : position(positionValue), radius(radiusValue), scale(scaleValue), aggressor(aggressorValue)
    {
    }

    // The hearing rule: the distance from the noise to `listener` is below hearingRadius × scale + radius.
    bool IsHeardAt(const engine::Vector3& listener, float hearingRadius) const
    {
        const float reach = hearingRadius * scale + radius;
        return (listener - position).sqrMagnitude() < reach * reach;
    }
};

} // namespace Vexmoor
