#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/EventInstance.h"
#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/ai/GameAIController.h"
#include "game/core/IHittable.h"
#include "game/core/MinMax.h"
#include "game/core/Timer.h"
#include "game/enemies/IEnemy.h"
#include "game/enemies/SpawnInfo.h"
#include "game/level/IActionListener.h"
#include "game/level/IActionObject.h"
#include "game/npc/SoldierBlackboard.h"

namespace engine {
class FieldVisitor;
}

namespace Vexmoor {

class ParticleSettings;
class SoldierSettings;
class TraceShotParticle;
class TravelPoint;

// The weapon a soldier carries.
enum class SoldierWeaponType : std::int32_t
{
    M4 = 0,
    Shotgun = 1,
};

// The states of the soldier's state machine.
enum class SoldierState : std::int32_t
{
    Spawn = 0,
    Idle = 1,
    Shot = 2,
    Travel = 3,
    Hit = 4,
    Attack = 5,
    Dead = 6,
    Reload = 7,
};

// An armed human with an M4 rifle or a pump shotgun who fights the zombies. Placed in a level it is on
// the player's side: it idles, wanders between the scene's travel points every second of idling,
// shoots the nearest zombie in range and in sight (tracers, muzzle flashes, the M4's loop sound), strikes
// one that comes within its attack radius, reloads when its magazine runs out and flees 3 to 7 m when
// hit. Spawned by a wave (Spawn) it gets the wave's health and also takes the player as a target.
//
// The AI is a state machine over SoldierState, re-thought at each AI tick (every aiRefershTime): Idle and
// Travel look for a target and shoot or strike it; Shot keeps its target until it dies or a nearer one
// in sight comes into range; Attack ends with its target. The entries (GoToIdle, GoToShot, ...) refuse
// the states the class comment of each names; Dead and Reload refuse most. Four timers, advanced every
// frame: travel (1 s, repeating, GoToTravel), shot (the M4's fire rate, while a shooting state plays),
// aggressive (2 s, the "aggressive" pose ends) and remove (2 s after death, RedyToRemove).
//
// Life: created once (travel points, timers, the body hit volume on SOLDIER_COLLIDER, the model of its
// weapon shown), it enters Idle and joins the target registry at the player's game start. An activation
// gives back full health (a placed soldier survives small hits), a full magazine, movement, and its body
// volume (a dead soldier shown again stays a corpse). A wave's Spawn starts a pooled copy's life afresh:
// every animator parameter back to its default before the life's own values, no timer, state or sound of a
// former life, full magazine, the wave's health, registered as a target. Its death (Kill) takes it off the
// registry and out of its wave (the spawner's Remove), so that a wave holding soldiers completes; it adds no
// kill to the scoreboard and sends no kill message. Main thread only.
class Soldier final : public GameAIController<SoldierBlackboard>,
                      public virtual IEnemy,
                      public virtual IHittable<IDamage>,
                      public virtual IActionObject,
                      public virtual IActionListener
{
public:
    // Metres a shot reaches.
    static constexpr float HIT_MAX_DISTANCE = 100.0f;
    // Health below this counts as dead.
    static constexpr float DEAD_HEALTH = 1e-6f;
    static constexpr float TRAVEL_TIME = 1.0f;
    static constexpr float AGGRESIVE_TIME = 2.0f;
    static constexpr float REMOVE_TIME = 2.0f;
    static constexpr float ROTATION_DAMP = 5.0f;
    static constexpr float MOVE_STOP_DISTANCE = 0.5f;
    // The flight from a hit: a point this far ahead and aside.
    static constexpr float HIT_FLEE_MIN = 3.0f;
    static constexpr float HIT_FLEE_MAX = 7.0f;
    static constexpr float HIT_WALK_SPEED = 1.2f;
    // Degrees each further pellet of a shot may stray more than the one before.
    static constexpr float SPREAD_STEP = 2.0f;

    Soldier();
    ~Soldier() override;

    // ---- IEnemy, ITarget, IMortal -----------------------------------------------------------------
    // Starts a pooled copy's life for a wave (after the spawner activated it): a copy of the record, the
    // soldier settings of the record (none for other settings), health = the record's GetHealth of
    // m_maxHealth, the player among its targets, placed at the record's position, rotation and scale.
    void Spawn(const SpawnInfo& spawnInfo) override;
    // Two seconds after its death.
    bool RedyToRemove() const override { return m_isRedyToRemove; }
    // Health below 1e-6.
    bool IsDead() const override;
    // Dies at once: the death sound, Dead, the body volume off, OnDead, out of the target registry and,
    // for a soldier a wave spawned, out of its wave. Nothing when already dead.
    void Kill() override;
    // The radar icon of the spawn's soldier settings; null for a placed soldier.
    engine::Sprite* GetRadarIcon() const override;
    std::int32_t GetSpawnPointID() const override { return m_spawnInfo.spawnPointID; }
    TargetType GetTargetType() const override { return TargetType::Soldier; }
    bool IsCriticalDamageEnable() const override { return false; }
    bool IsCritaicalForceEnable() const override { return false; }
    bool IsPenetrable() const override { return true; }
    bool IsSolid() const override { return false; }
    void MoveToScene(engine::Scene scene) override { GameAIController::MoveToScene(scene); }

    // ---- Damage and the level script ----------------------------------------------------------------
    // A damage through the body volume: health minus its amount; dead: Kill; otherwise the hit effect at
    // the damage's point, the "Hit" sound and the flight (GoToStateHit).
    void OnHit(const IDamage& damageInfo) override;
    // DisableSoldierMove: a travelling soldier idles, and travels no more; EnableSoldierMove: travel
    // allowed again. Other steps are ignored.
    void ReceiveAction(const LevelAction& action) override;

    // ---- Animation events --------------------------------------------------------------------------------
    // One shot (the M4's shot timer, the shotgun's clip events): rays from the shoulder, tracers, damage,
    // a bullet off the magazine (the last one starts the reload), the shotgun's sound, the muzzle flashes.
    // The M4 does not fire while animator layer 0 is in a transition.
    void OnShot();
    // The strike: every zombie hit volume within m_attackRadius of the body centre takes the damage.
    void OnAttack();

    // ---- State entries ----------------------------------------------------------------------------------
    // Refused in Idle, Dead and Reload unless forced.
    void GoToIdle(bool force = false);
    // Refused in Travel, Dead, Reload, with travel disabled, or without travel points.
    void GoToTravel();
    // Refused in Shot, Dead, Reload. An empty magazine starts the reload first.
    void GoToShot();
    // Refused in Attack, Dead.
    void GoToAttack();
    // Refused in Hit, Dead, Reload.
    void GoToStateHit();
    // Refused in Dead, Reload.
    void GoToReload();
    // Refused in Dead.
    void GoToDead();

    // ---- Queries ---------------------------------------------------------------------------------------
    SoldierState State() const { return m_state; }
    SoldierWeaponType WeaponType() const { return m_weaponType; }
    // The target types it attacks, as a mask.
    std::int32_t TargetMask() const { return static_cast<std::int32_t>(m_targetType); }
    int Magazine() const { return m_magazine; }
    int MagazineCapacity() const;
    bool IsMoveEnabled() const { return m_isMoveEnabled; }
    SoldierSettings* Settings() const { return m_settings.get(); }
    const Timer& travelTimer() const { return m_travelTimer; }
    const Timer& shotTimer() const { return m_shotTimer; }
    const Timer& aggresiveTimer() const { return m_aggresiveTimer; }
    const Timer& removeTimer() const { return m_removeTimer; }
    const engine::EventInstance& LoopShootSound() const { return m_loopShoot; }
    const engine::EventInstance& LoopReloadSound() const { return m_loopReload; }
    // The shoulder its casts start from (the body centre when the model has no left-shoulder bone).
    engine::Vector3 ShotOrigin() const;
    // The target it would choose now: the nearest living one of its target types within m_shotRadius
    // whose horizontal line from the shoulder no other soldier or civilian, prop or wall blocks (the
    // player never does); null when none.
    ITarget* GetBetweenTarget() const;

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnDestroyed() override;
    void OnFrame() override;
    void ArtificialIntelligenceUpdate() override;
    void OnUpdateTargets() override {}
    void OnAnimatorStateChange(const engine::AnimatorStateInfo& state, int layer) override;
    void OnAnimatorTransitionBegin(const engine::AnimatorStateInfo& current,
                                   const engine::AnimatorStateInfo& next, int layer) override;
    void OnAnimatorTransitionEnd(const engine::AnimatorStateInfo&, int) override {}
    void OnAgentEndLink() override {}
    void OnStartFalling(float /*height*/) override {}
    void OnEndFalling() override {}
    void OnMoveToScene(engine::Scene scene) override;
    void OnCreateBlackboard(SoldierBlackboard& blackboard) override;

private:
    void OnGameStart();
    void OnCompletedMoveHandler();
    void OnAggresiveTimer();
    void OnRemoveTimer();
    void ShowWeaponModel();
    // The body volume enabled and active: the soldier can be hit.
    void ShowBody();
    // The life values of the weapon: "is-m4" and "is-shotgun", the magazine full.
    void ArmForLife();
    void StopTimers();
    void StopSounds();
    // Stops the timers a new state leaves behind.
    void StopWork(bool stopTravel, bool stopRemove, bool stopAggresive);
    // m_damage, times the spawn's damage (and the difficulty's when `withDifficulty`) for a soldier
    // spawned with soldier settings.
    float DamageOf(bool withDifficulty) const;
    TraceShotParticle* ActiveTrace() const;
    void FireRay(const engine::Vector3& direction, float damage, float force, TraceShotParticle* trace);
    static engine::EventInstance StartHeldSound(std::string_view path, const engine::Vector3& position);
    static void FadeOut(engine::EventInstance& instance);

    // Authored.
    float m_maxHealth = 100.0f;
    float m_shotRadius = 7.0f;
    float m_attackRadius = 1.0f;
    float m_damage = 25.0f;
    engine::Ref<engine::GameObject> m_m4;
    engine::Ref<engine::GameObject> m_shotgun;
    std::vector<engine::Ref<engine::ParticleSystem>> m_muzzleParticles;
    std::vector<engine::Ref<TraceShotParticle>> m_traceParticles;
    SoldierWeaponType m_weaponType = SoldierWeaponType::M4;
    TargetType m_targetType = TargetType::Zombie;
    float m_shotgunForce = 10000.0f;
    int m_shotgunRaycastCount = 3;
    MinMax m_recoil{3.0f, -3.0f};
    int m_bulletsPerSecond = 10;
    int m_m4MagazineCapacity = 30;
    int m_shotgunMagazineCapacity = 3;
    engine::Ref<ParticleSettings> m_hitParticle;

    // Run time.
    SoldierState m_state = SoldierState::Spawn;
    std::vector<engine::Ref<TravelPoint>> m_travelPoints;
    engine::Ref<engine::Transform> m_shoulder;
    Timer m_travelTimer;
    Timer m_shotTimer;
    Timer m_aggresiveTimer;
    Timer m_removeTimer;
    int m_magazine = 0;
    bool m_isMoveEnabled = true;
    engine::Ref<SoldierSettings> m_settings;
    SpawnInfo m_spawnInfo;
    bool m_isSpawned = false;
    bool m_isRedyToRemove = false;
    engine::EventInstance m_loopShoot;
    engine::EventInstance m_loopReload;
};

} // namespace Vexmoor

template <> struct engine::EnumNames<Vexmoor::SoldierWeaponType>
{
    static constexpr EnumEntry entries[] = {{"M4", 0}, {"Shotgun", 1}};
};

template <> struct engine::EnumNames<Vexmoor::SoldierState>
{
    static constexpr EnumEntry entries[] = {{"Spawn", 0}, {"Idle", 1},   {"Shot", 2}, {"Travel", 3},
                                            {"Hit", 4},   {"Attack", 5}, {"Dead", 6}, {"Reload", 7}};
};
