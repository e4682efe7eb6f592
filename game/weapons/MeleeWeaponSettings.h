#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "game/world/ParticleSettings.h"

namespace engine {
class FieldVisitor;
}

namespace Vexmoor::Weapons {

// The melee block: the blow and the hit box of a swing.
struct MeleeWeaponSettings
{
    float damage = 0.0f;
    float force = 0.0f;
    bool breakThrought = false;
    engine::Vector3 hitBoxCenter;
    engine::Vector3 hitBoxSize;
    engine::Vector3 hitBoxDirection;
    float hitBoxClampSize = 0.0f;
    bool ragdoll = false;
    float attackWaitTime = 0.0f;

    void VisitFields(engine::FieldVisitor& visitor);
};

// The chainsaw block.
struct ChainsawSettings
{
    float fuelConsumptionMinute = 0.0f;
    engine::Ref<ParticleSettings> bloodHitParticle;
    int bloodHitParticleCount = 0;

    void VisitFields(engine::FieldVisitor& visitor);
};

} // namespace Vexmoor::Weapons
