#pragma once

#include "engine/content/Template.h"
#include "engine/core/Ref.h"

namespace engine {
class FieldVisitor;
}

namespace Vexmoor::Weapons {

// The firearm block of a weapon definition: dual-wield shot angle, fire-rate gate, recoil, magazine
// and the per-shot ragdoll, critical and brutality rolls.
struct GunSettings
{
    static constexpr float DEFAULT_CRITICAL_CHANCE = 0.2f;
    static constexpr float DEFAULT_CRITICAL_COOLDOWN = 5.0f;
    static constexpr float DEFAULT_BRUTAL_CHANCE = 0.01f;
    static constexpr float DEFAULT_BRUTAL_COOLDOWN = 5.0f;
    static constexpr float DEFAULT_RAGDOLL_CHANCE = 0.5f;

    // Degrees the two guns of a dual-wield weapon turn their rays apart; the double-barrel shotgun's
    // viewport offset between its barrels.
    float doubleWeaponSepareteShotAngle = 0.0f;
    // Seconds the semi-automatic fire-rate gate stays closed after a shot.
    float shotWaitTime = 0.0f;
    // Half-angle in degrees of the random shot deviation at full recoil.
    float recoil = 0.0f;
    // Seconds the recoil level needs to drain from full to zero (also the crosshair's return time).
    float recoilRecoveryTime = 0.0f;
    // Share (0..1) of full recoil one shot adds.
    float shotRecoil = 0.0f;
    // Magazine size; its whole part is used.
    float defaultMagazineCapacity = 0.0f;
    float criticalChance = DEFAULT_CRITICAL_CHANCE;
    float criticalCooldown = DEFAULT_CRITICAL_COOLDOWN;
    float brutalChance = DEFAULT_BRUTAL_CHANCE;
    float brutalCooldown = DEFAULT_BRUTAL_COOLDOWN;
    float ragdollChance = DEFAULT_RAGDOLL_CHANCE;

    void VisitFields(engine::FieldVisitor& visitor);
};

// The automatic-fire block.
struct AutoGunSettings
{
    bool enableShotEventAnimation = false;
    float shotsPerSecond = 0.0f;

    void VisitFields(engine::FieldVisitor& visitor);
};

// The minigun block.
struct MinigunSettings
{
    engine::Ref<engine::Template> bulletCanvasPrefab;
    float maxRotateVelocity = 0.0f;
    float startRotateTime = 0.0f;
    float endRotateTime = 0.0f;

    void VisitFields(engine::FieldVisitor& visitor);
};

// The plasma gun block.
struct PlasmaSettings
{
    static constexpr float DEFAULT_RELOAD_PER_SECOND = 0.5f;

    float reloadPerSecond = DEFAULT_RELOAD_PER_SECOND;

    void VisitFields(engine::FieldVisitor& visitor);
};

} // namespace Vexmoor::Weapons
