#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "game/weapons/IRaycaster.h"
#include "game/weapons/detail/ShotResolution.h"

namespace Vexmoor::Weapons {

struct BulletSettings;
class WeaponRaycastDamage;
class WeaponSettings;

// Several rays per shot (shotguns): the rolls first, once per shot; then pelletsCount x barrel count
// casts through viewport points of the scene camera, each followed by its hit walk. The first pellet
// goes through the screen centre; after every cast a new aim point is drawn about the centre
// (x then y, each uniform within the bullet's dispersion), and the barrel side flips, so pellets
// alternate between +barrelOffset and -barrelOffset along x. The recoil angle is not used.
class WeaponPelletRaycaster final : public IRaycaster
{
public:
    WeaponPelletRaycaster(WeaponSettings* settings, std::shared_ptr<WeaponRaycastDamage> damageInfo,
                          int barrelCount, float barrelOffset);

    void SetBullet(const BulletSettings* bullet) { m_bullet = bullet; }
    // The barrels the next shots fire (a double barrel holding one shell fires one).
    void SetBarrelCount(int count) { m_barrelCount = count; }
    int BarrelCount() const { return m_barrelCount; }

    void Raycast(float angle, const engine::Camera* sceneCamera, std::vector<MissedShot>& misseds) override;

private:
    const BulletSettings* m_bullet = nullptr;
    std::shared_ptr<WeaponRaycastDamage> m_damageInfo;
    engine::Ref<WeaponSettings> m_settings;
    int m_barrelCount = 1;
    float m_barrelOffset = 0.0f;
    detail::RollTimes m_times;
};

// A resolver that resolves nothing.
class WeaponParticleRaycaster final : public IRaycaster
{
public:
    void Raycast(float, const engine::Camera*, std::vector<MissedShot>&) override {}
};

} // namespace Vexmoor::Weapons
