#pragma once

#include <memory>
#include <unordered_map>

#include "engine/core/Ref.h"
#include "engine/scene/Transform.h"
#include "game/weapons/BulletType.h"
#include "game/weapons/Gun.h"
#include "game/world/TemplatePool.h"

namespace Vexmoor::Weapons {

class Rocket;

// A gun that fires one pooled Rocket per press instead of a hitscan shot: the rocket starts at the
// model's ":weapon" point, faces along the player's view and is propelled. A press fires only while the
// launcher is armed and carries rockets of its current ammunition kind; a fired launcher waits for the
// reload clip's RocketEnable event (or its next raise: a raise replays the animations from the draw, so
// a reload that a swap cut short cannot leave it disarmed), and the CheckRocketLauncherAmmo event hands
// an empty launcher over to the next usable weapon. No noise, no magazine, no shot statistics.
//
// Each scene reset builds, one frame apart, a pool of POOL_SIZE rockets per ammunition kind from the
// kind's bulletPrefab in the scene (a pool grows by one when every rocket flies); the game-over event
// empties the pools until the next reset. A definition whose model has no ":weapon" point fails
// Initialize, one whose bulletPrefab is missing or carries no Rocket fails the reset, with an
// engine::ContentException naming the definition and the field.
class RocketLauncher : public Gun
{
public:
    static constexpr int POOL_SIZE = 2;

    ~RocketLauncher() override;

    void Initialize() override;
    engine::Routine ResetWeapon(SceneSettings* scene) override;
    // Armed and with rockets: the shot animation, the rocket away, disarmed. Otherwise nothing.
    void Shoot() override;
    void ReleaseShoot() override {}
    // One rocket spent (unless ammunition is unlimited), crosshair and recoil, then the rocket of the
    // current kind placed and propelled. Nothing when the kind has no pool (no reset since the game over).
    void BeginRealShoot() override;
    bool BulletsAreAvailableToShoot() override;
    void LastBulletFired() override { ReleaseShoot(); }
    void UpdateWeaponBulletsCountHud() override {}
    // The base answer, and rockets left: cycling skips an empty launcher.
    bool EnableChangeToNext() const override;
    // The base steps, then armed.
    void Rise() override;
    // Empties the pools (the animator is left as it is).
    void OnGameOver() override;

    // The re-arm clip event.
    void RocketEnable() { m_fired = false; }
    // The ammunition clip event: without rockets, the player changes to the next usable weapon with the
    // swap sound.
    void CheckAmmo();

    bool IsFired() const { return m_fired; }
    engine::Transform* Origin() const { return m_origin.get(); }
    // The pool of the ammunition kind, or null.
    Pool<Rocket>* Rockets(BulletType type) const;

protected:
    RocketLauncher();

private:
    // The saved rockets of the current kind (the first kind until one is chosen).
    int SavedRockets() const;

    engine::Ref<engine::Transform> m_origin;
    bool m_fired = false;
    std::unordered_map<BulletType, std::unique_ptr<TemplatePool<Rocket>>> m_rockets;
};

// The two rocket launchers: the same code, their own models, animations and rockets.
class RPG final : public RocketLauncher
{
};

class Bazooka final : public RocketLauncher
{
};

} // namespace Vexmoor::Weapons
