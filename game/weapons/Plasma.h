#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/core/Ref.h"
#include "engine/scene/Transform.h"
#include "game/core/Timer.h"
#include "game/weapons/BulletType.h"
#include "game/weapons/SemiAutoGun.h"
#include "game/world/TemplatePool.h"

namespace Vexmoor::Weapons {

class PlasmaMissile;

// The plasma gun: a semi-automatic gun whose shot is a pooled, bouncing PlasmaMissile launched from the
// model's ":ep_shot" point along the player's view with a push drawn from the bullet's throwForce range,
// the gun as aggressor (a zombie it kills dies the plasma death). No ray, no noise, no shot statistics,
// no missed-shot effects; the muzzle flash and the shot sound as any semi-automatic gun.
//
// Its ammunition recharges by itself:
// - held: every whole second of frames (the one-second reload timer, restarted by each shot, so that a
//   shot delays the next unit) adds reloadPerSecond, whose whole part goes to every ammunition kind and
//   whose fraction is carried to the next tick;
// - put away: its next activation adds one unit per whole second of calendar time since it was put away
//   (time with the game closed counts; a calendar set back adds nothing).
// Every addition is capped at the kind's maxAmmo, and each scene reset fills every kind to maxAmmo (and
// rebuilds the pools of POOL_SIZE balls, one kind a frame).
//
// Its magazine and bouncer parts always show, whatever the saved attachments say. A definition whose
// model has no ":ep_shot" point fails Initialize, one whose bulletPrefab is missing or carries no
// PlasmaMissile fails the reset, with an engine::ContentException naming the definition and the field.
class Plasma final : public SemiAutoGun
{
public:
    static constexpr int POOL_SIZE = 32;
    // Seconds between two recharge ticks while the gun is held.
    static constexpr float RELOAD_INTERVAL = 1.0f;

    Plasma();
    ~Plasma() override;

    void Initialize() override;
    engine::Routine ResetWeapon(SceneSettings* scene) override;
    // The plasma shot (see the class); nothing when the current kind has no pool.
    void BeginRealShoot() override;
    // The base, then the recharge tick restarts.
    void OnShot() override;
    // The base, then the magazine and bouncer components are shown.
    void RecallAttachments() override;
    bool BulletsAreAvailableToShoot() override { return BulletsCount() > 0; }
    void LastBulletFired() override { ReleaseShoot(); }
    void UpdateWeaponBulletsCountHud() override {}
    void OnFrame() override;

    // One recharge tick.
    void OnReload();

    const Timer& ReloadTimer() const { return m_reloadTimer; }
    float ReloadBullets() const { return m_reloadBullets; }
    // Calendar ticks of the moment the gun was last put away (its creation at first).
    std::int64_t RiseTime() const { return m_riseTime; }
    engine::Transform* Origin() const { return m_origin.get(); }
    // The pool of the ammunition kind, or null.
    Pool<PlasmaMissile>* Missiles(BulletType type) const;

protected:
    void OnCreate() override;
    // When initialised: the units of the time away for every kind, the recharge tick started afresh.
    void OnActivate() override;
    // When initialised: the moment is remembered.
    void OnDeactivate() override;

private:
    void AddToEveryKind(int count);
    // Whole calendar seconds since m_riseTime, 0 when the calendar went back.
    int WholeSecondsAway() const;

    std::int64_t m_riseTime = 0;
    Timer m_reloadTimer;
    float m_reloadBullets = 0.0f;
    engine::Ref<engine::Transform> m_origin;
    std::unordered_map<BulletType, std::unique_ptr<TemplatePool<PlasmaMissile>>> m_pools;
};

} // namespace Vexmoor::Weapons
