#pragma once

#include <string>

#include "engine/content/Template.h"
#include "engine/core/Ref.h"

namespace engine {
class FieldVisitor;
}

namespace Vexmoor::Weapons {

// The throwable block: the thrown body, the launch and the hand-held object's name.
struct ThrowableWeaponSettings
{
    engine::Ref<engine::Template> throwablePrefab;
    float throwImpulse = 0.0f;
    float maxPowerTime = 0.0f;
    float launchAngle = 0.0f;
    std::string throwObjectName;

    void VisitFields(engine::FieldVisitor& visitor);
};

// The turret kit block; only the health is read.
struct TurretSettings
{
    int health = 0;
    float disarmedTime = 1.0f;
    float explosionDamage = 1.0f;
    float explosionForce = 1.0f;

    void VisitFields(engine::FieldVisitor& visitor);
};

} // namespace Vexmoor::Weapons
