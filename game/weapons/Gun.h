#pragma once

#include <unordered_map>
#include <vector>

#include "engine/content/Template.h"
#include "engine/core/Ref.h"
#include "engine/scene/Transform.h"
#include "game/core/TimerKeeper.h"
#include "game/weapons/BulletType.h"
#include "game/weapons/IWeaponFX.h"
#include "game/weapons/MissedShot.h"
#include "game/weapons/Weapon.h"

namespace Vexmoor::Weapons {

class IRaycaster;

// The effect points of one side of one model variant, found by name ("ep_muzzle", "ep_light",
// "ep_up_muzzle", "ep_up_light", "ep_shell" followed by the side suffix, ignoring case).
struct ReferencesConfig
{
    std::vector<engine::Transform*> muzzle;
    std::vector<engine::Transform*> muzzleLight;
    std::vector<engine::Transform*> suppressedMuzzle;
    std::vector<engine::Transform*> suppressedMuzzleLight;
    std::vector<engine::Transform*> shell;
    std::vector<engine::Transform*> shot;
    std::vector<engine::Transform*> suppressedShot;
};

// The abstract base of every firearm: the recoil model, one bullet spent per shot, the shot effects
// (muzzle flashes, muzzle lights, shells, made once per ammunition kind at the model's effect points for
// the single model and each side of a dual-wield model, plain and suppressed), the impacts of missed
// shots, and the steps every real shot of a hitscan gun shares (noise, record).
//
// Recoil: a level 0..1 (a TimerKeeper of recoilRecoveryTime) that each shot tops up by shotRecoil and
// that drains in the physics steps while the gun is held. A shot's spread is the recoil angle times the
// level read before the shot's own recoil; a gun whose recoilRecoveryTime is 0 keeps no recoil.
//
// Effects are sent to whole lists; only the instances of the current form react (IWeaponFX). A shot
// creates no objects: the missed-shot list is reused and impacts come from the particle manager's pools.
class Gun : public Weapon, public IShellThrower
{
public:
    using FXList = std::vector<engine::Ref<IWeaponFX>>;
    using FXMap = std::unordered_map<BulletType, FXList>;

    static constexpr float NOISE_RADIUS = 0.5f;
    static constexpr float SUPPRESSED_NOISE_SCALE = 0.5f;
    static constexpr float NOISE_SCALE = 1.0f;
    // The impact effect sits this far in front of the struck surface.
    static constexpr float IMPACT_OFFSET = 0.01f;
    static constexpr std::size_t MISSED_SHOTS_CAPACITY = 64;

    ~Gun() override;

    // The saved carried bullets of the current ammunition kind (0 without one).
    int BulletsCount();
    // The current variant's resolver, or null.
    IRaycaster* Raycaster() const;
    // The recoil level, 0..1.
    float RecoilValue() const;
    float Recoil() const { return m_recoil; }
    const std::vector<MissedShot>& MissedShots() const { return m_missedShots; }
    bool IsRightWeapon() const { return m_isRightWeapon; }

    // One shell: for a dual-wield form with a double animation driver, the side of the last flash;
    // otherwise the right shells, then the left ones.
    void ThrowShell() override;
    virtual bool BulletsAreAvailableToShoot() = 0;
    virtual void LastBulletFired() = 0;
    virtual void UpdateWeaponBulletsCountHud() = 0;
    // One real shot.
    virtual void BeginRealShoot() = 0;
    // BulletDiscount, CroshairReaction and RecoilAction, in this order.
    virtual void BulletFired();
    // One saved bullet of the current kind, unless ammunition is unlimited.
    virtual void BulletDiscount();
    virtual void CroshairReaction() {}
    // Tops the recoil up by shotRecoil, lets it drain and sets the player's crosshair to the new level.
    virtual void RecoilAction();

    // The current bullet's impact effect at the shot's point (0.01 in front of the surface), facing
    // along the normal. Nothing when the bullet has none; a failure of the particle manager (an effect
    // still loading) is logged and the shot goes on.
    void SpawnMissedShot(const MissedShot& shot);
    // One flash: a dual-wield form with a double driver flashes the side its driver names (remembered
    // for the shell); otherwise right flashes, right lights, left flashes, left lights are emitted.
    void ExecuteShootParticle();
    // Continuous fire on / off: right flashes, right lights, left flashes, left lights.
    void PlayShotParticles();
    void StopShotParticles();
    // Removes the shells in flight (right, then left).
    void ClearShellParticle();
    // One command to the current kind's list of the map, to every executable instance of a list, or to
    // one instance.
    void ExecuteFX(const FXMap& map, BulletType bullet, ExecuteFXType type) const;
    static void ExecuteFX(const FXList& list, ExecuteFXType type);
    static void ExecuteFX(IWeaponFX& fx, ExecuteFXType type);

    const FXMap& MuzzleLightsRight() const { return m_muzzleLightsRight; }
    const FXMap& MuzzleLightsLeft() const { return m_muzzleLightsLeft; }
    const FXMap& MuzzleEffectParticlesRight() const { return m_muzzleEffectParticlesRight; }
    const FXMap& MuzzleEffectParticlesLeft() const { return m_muzzleEffectParticlesLeft; }
    const FXMap& ShellEffectParticlesRight() const { return m_shellEffectParticlesRight; }
    const FXMap& ShellEffectParticlesLeft() const { return m_shellEffectParticlesLeft; }

    // The weapon's initialisation, then the effect instances of every ammunition kind, the recoil keeper
    // and the recoil angle; every impact effect the gun can spawn is preloaded. Throws
    // engine::ContentException naming the definition and the field for an effect template that lacks its
    // effect component.
    void Initialize() override;
    void OnPhysicsStep() override;

protected:
    Gun();

    // The first steps every hitscan shot shares: the missed-shot list cleared, the current resolver at
    // the spread through the current scene camera, then the noise: Hermes OnSpawnSound with a SoundInfo
    // at the player's position (the gun's without a player), radius 0.5, scale 0.5 when suppressed and
    // 1 otherwise, the gun as aggressor.
    void ResolveShot(float spread);
    // The shot in the weapon's record and the level's scoreboard, then the impact of every missed shot.
    void RecordShot(bool successful);
    // The player's unlimited ammunition (the running level's flag or the player's own).
    bool IsUnlimitedAmmo() const;

    std::vector<MissedShot> m_missedShots;
    FXMap m_muzzleLightsRight;
    FXMap m_muzzleLightsLeft;
    FXMap m_muzzleEffectParticlesRight;
    FXMap m_muzzleEffectParticlesLeft;
    FXMap m_shellEffectParticlesRight;
    FXMap m_shellEffectParticlesLeft;
    FXMap m_bulletParticles;
    float m_recoil = 0.0f;
    TimerKeeper m_recoilTimer;
    bool m_isRightWeapon = false;

private:
    static ReferencesConfig FindReferences(const InnerWeapon* variant, std::string_view side);
    void InitializeBullet(std::size_t index, const BulletSettings& bullet, const ReferencesConfig& single,
                          const ReferencesConfig& doubleRight, const ReferencesConfig& doubleLeft);
    template <class Component>
    void LoadFX(FXList& list, const engine::Template* prefab, const std::vector<engine::Transform*>& points,
                bool isDouble, bool isSuppressed, const std::string& field);
    void EmitSide(bool right, BulletType bullet);
};

} // namespace Vexmoor::Weapons
