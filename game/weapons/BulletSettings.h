#pragma once

#include "engine/content/Template.h"
#include "engine/core/Ref.h"
#include "engine/ui/Sprite.h"
#include "game/core/MinMax.h"
#include "game/weapons/AttachmentId.h"
#include "game/weapons/BulletType.h"
#include "game/world/ParticleSettings.h"

namespace Vexmoor::Weapons {

// One ammunition kind of a weapon definition: what one hit does, how a shot spreads and resolves, the
// carried cap and store data, and the effects a shot of this kind shows.
struct BulletSettings
{
    static constexpr float DEFAULT_DISPERSION = 0.1f;
    static constexpr float DEFAULT_FORCE_ROTATION_OFFSET = 30.0f;
    static constexpr float DEFAULT_CRITICAL_FORCE_MULTIPLIER = 5.0f;

    BulletType type = BulletType::Default;
    // The attachment that must be bought before the store offers this ammunition; None for always.
    AttachmentId attachment = AttachmentId::None;
    // Damage of one hit.
    float damage = 0.0f;
    // Pellet spread in viewport units.
    float dispersion = DEFAULT_DISPERSION;
    // The most hits one ray resolves.
    int penetration = 0;
    // Rays per barrel of a pellet weapon.
    int pelletsCount = 0;
    // Cap of the carried ammunition of this kind.
    int maxAmmo = 0;
    float criticalHitDamageMultiplier = 1.0f;
    float force = 0.0f;
    // Degrees by which the push of a hit is tilted upwards.
    float forceRotationOffset = DEFAULT_FORCE_ROTATION_OFFSET;
    float criticalHitForceMultiplier = DEFAULT_CRITICAL_FORCE_MULTIPLIER;
    float maxDistanceForce = 0.0f;
    // The projectile of rocket launchers, the plasma gun and the C4.
    engine::Ref<engine::Template> bulletPrefab;
    // Launch force range and draw time of the bow and the plasma gun.
    MinMax throwForce;
    float throwTime = 0.0f;
    engine::Ref<engine::Sprite> icon;
    // Bullets granted by one purchase and by unlocking the weapon.
    int bulletsCountForBuy = 0;
    engine::Ref<engine::Sprite> hudBulletIcon;
    // Shell ejection (a particle system carrying a BulletShellParticle), the impact of missed shots,
    // the muzzle flash (a particle system carrying a BulletShotParticle), a bullet trail, the muzzle
    // light (a template carrying a shot effect).
    engine::Ref<engine::Template> shellParticle;
    engine::Ref<ParticleSettings> missingShotParticle;
    engine::Ref<engine::Template> shotParticle;
    engine::Ref<engine::Template> bulletParticle;
    engine::Ref<engine::Template> muzzleLight;

    void VisitFields(engine::FieldVisitor& visitor);
};

} // namespace Vexmoor::Weapons
