#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "game/core/Timer.h"
#include "game/enemies/SpawnInfo.h"
#include "game/enemies/ZombiePolice.h"
#include "game/enemies/ZombiePoliceRiotBlackboard.h"
#include "game/enemies/ZombiePoliceRiotSettings.h"

namespace engine {
class FieldVisitor;
class GameObject;
struct ControllerColliderHit;
} // namespace engine

namespace Vexmoor {

class ZombieHitAnimation;

// The states of the riot police zombie. No transition leads to DashAttack.
enum class ZombiePoliceRiotState : std::int32_t
{
    Attack = 0,
    Dead = 1,
    Dissolver = 2,
    Follow = 3,
    Hit = 4,
    Spawn = 5,
    Dash = 6,
    DashAttack = 7,
    DashHit = 8,
};

// The riot police zombie: a pooled melee enemy of the waves in a helmet, behind a riot shield
// (ZombiePoliceBody holds both), like the strong police zombie but without a defence stance. Instead it
// charges: once it has taken more than dashMinDamage since its last dash, with the dash reloaded (every
// dashReloadTime) and its target within dashMaxDistance, it dashes at the target. A dash that runs into
// the player deals the dash blow once (damageDash, forceDash) and ends in DashHit; one that runs into a
// wall (a contact facing it, farther than m_dashMinDistance from its position) or lasts
// dashMaxDurationTime ends in DashHit too; a second later it follows again. A hit staggers it (Hit) at
// most once per furyDuration, never while attacking or dashing, and never when the template gives it a
// hit animation (that flinch plays instead). An explosion keeps only (1 − shieldAbsorgExplosiveDamage) of
// its damage off the body while the shield stands. Head and body volumes take damage alike. Dead, it
// dissolves DEAD_DURATION seconds later, and the spawner takes it back once the dissolve completes.
//
// Riot zombies alternate their gait in spawn order over the whole run: FastWalk, Walk, FastWalk, ...
//
// The pooled life, the armour, the death without a report (Kill) and the kill report are ZombiePolice's;
// activation also raises the animator's shield. Main thread only; the contact hook runs inside the
// motor's move.
class ZombiePoliceRiot final : public ZombiePolice<ZombiePoliceRiotBlackboard, ZombiePoliceRiotSettings>
{
public:
    using DamageType = ZombiePoliceRiotSettings::DamageType;

    static constexpr float DEFAULT_DASH_MIN_DISTANCE = 0.3f;
    // A contact normal or facing shorter than this (squared, on the ground plane) is ignored.
    static constexpr float MIN_DIRECTION_SQUARED = 1e-6f;
    // The dash reload's length until the spawn sets its period.
    static constexpr float INITIAL_DASH_RELOAD_TIME = 1.0f;
    static constexpr float DASH_IDLE_TIME = 1.0f;
    static constexpr float DASH_ATTACK_TIME = 1.0f;
    static constexpr std::size_t TIMER_COUNT = 7;

    // The gait of the next riot zombie spawned (a WalkType value), shared by every riot zombie.
    static inline int s_nextWalkType = 1;

    ZombiePoliceRiot();
    ~ZombiePoliceRiot() override;

    // Starts a pooled copy (the spawner calls it after activating the object): the record copied into
    // the blackboard, health rounded down to a whole number, the next gait of the alternation, the dash
    // reload restarted with its period. Throws engine::InvalidOperationException, naming the zombie and
    // the record's settings, when these are not a ZombiePoliceRiotSettings. The spawn's forced moods,
    // attitude, patrol, parachute and forced target are not used.
    void Spawn(const SpawnInfo& spawnInfo) override;
    std::int32_t GetSpawnPointID() const override { return blackboard()->spawnInfo.spawnPointID; }

    // Damage from either hit volume (see the class comment): the blow, summed into dashDamage, then the
    // kill report once health runs out, else the reaction (none while attacking or dashing).
    void OnHit(const IDamage& damage) override;
    // A blow in front: every attackable on ENEMY_RAYCAST within reach (attackDistance + the target's
    // radius) and the attack cone takes the spawn-scaled damage and the push of the blow's kind.
    void ApplyAttack(DamageType type);
    // An ordinary attack lands (the animation event): ApplyAttack(Default).
    void OnEnemyAttack();

    // What the motor touched during a move, while dashing: the player ("Player" tag) takes the dash blow
    // once and ends the dash; a contact whose normal faces the zombie (on the ground plane), farther than
    // m_dashMinDistance from its position, is a wall and ends it too; anything else (the floor) is ignored.
    void OnMotorContact(engine::GameObject& touched, const engine::Vector3& point,
                        const engine::Vector3& normal);
    void OnControllerHit(const engine::ControllerColliderHit& hit) override;

    // ---- State entries -------------------------------------------------------------------------------
    // "Stop and reset" below: the attack, dead and dash-idle timers stop; isAttack, isOverrideRotation,
    // isRotateToTarget and isDash false.
    void GoToStateSpawn() override;
    void GoToStateHit() override;
    void GoToStateDissolver() override;
    // Unless following: stop and reset, Follow, the walk animation, after the target.
    void GoToStateFollow();
    // Unless attacking: stop and reset, the navigation stopped, the attack animation, the attack timer
    // (attackDelay, repeating); isAttack, isOverrideRotation and isRotateToTarget set.
    void GoToStateAttack();
    // Unless dead: stop and reset, the dead timer (5 s, once), rotation overridden, the motor off, the
    // navigation stopped.
    void GoToStateDead() override;
    // Nothing when dead or dashing; otherwise stop and reset, Dash, isDash set, the blow not landed,
    // dashDamage 0, after the target with the dash animation, the reload stopped, the timeout started,
    // the dash no longer available.
    void GoToStateDash();
    // Nothing when dead or already in DashHit; otherwise stop and reset, DashHit with isDash set again,
    // the player-hit or wall-hit animation, the timeout stopped, the reload and the 1 s idle started
    // (then Follow).
    void GoToStateDashHit(bool isHitPlayer);

    // ---- Queries -------------------------------------------------------------------------------------
    ZombiePoliceRiotState State() const { return m_aiState; }
    const Timer& dashTimer() const { return m_dashTimer; }
    const Timer& dashMaxTimer() const { return m_dashMaxTimer; }
    const Timer& dashIdleTimer() const { return m_dashIdleTimer; }

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;
    // The animator's shield up.
    void OnActivate() override;
    void OnFrame() override;
    void ArtificialIntelligenceUpdate() override;
    std::span<Timer* const> Timers() const override { return m_timers; }
    // isShieldActive goes, and the animator's shield with it.
    void OnShieldBroken() override;

private:
    void StopAndReset();
    void TickFollow();
    void React();

    void OnDashTimer() { blackboard()->isDashAviable = true; }
    void OnDashIdleTimer() { GoToStateFollow(); }
    void OnDashMaxTimer() { GoToStateDashHit(false); }

    float m_dashMinDistance = DEFAULT_DASH_MIN_DISTANCE;
    engine::Ref<ZombieHitAnimation> m_hitAnimation;
    Timer m_dashTimer;
    Timer m_dashIdleTimer;
    Timer m_dashMaxTimer;
    Timer m_dashAttackTimer;
    const std::array<Timer*, TIMER_COUNT> m_timers;
    ZombiePoliceRiotState m_aiState = ZombiePoliceRiotState::Spawn;
};

} // namespace Vexmoor
