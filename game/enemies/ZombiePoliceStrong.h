#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Ref.h"
#include "game/ai/GameAIController.h"
#include "game/core/FAudioClip.h"
#include "game/core/IHittable.h"
#include "game/core/Timer.h"
#include "game/enemies/CharacterSpawnAnimation.h"
#include "game/enemies/ICharacterRenderer.h"
#include "game/enemies/IEnemy.h"
#include "game/enemies/SpawnInfo.h"
#include "game/enemies/ZombiePoliceBody.h"
#include "game/enemies/ZombiePoliceStrongBlackboard.h"
#include "game/level/IActionListener.h"

namespace engine {
class FieldVisitor;
}

namespace Vexmoor {

class ZombiePoliceStrongSettings;

// The states of the strong police zombie.
enum class ZombiePoliceStrongState : std::int32_t
{
    Attack = 0,
    Dead = 1,
    Defense = 2,
    Dissolver = 3,
    Follow = 4,
    Hit = 5,
    Spawn = 6,
};

// The strong police zombie: a pooled melee enemy of the waves in a helmet, behind a riot shield
// (ZombiePoliceBody holds both). It always heads for a target of the registry (it hears no shots) and
// bites in reach (the OnEnemyAttack clip event, every attackDelay while in reach). While the shield stands
// a hit makes it raise the shield (Defense, defenseDuration), then advance behind it for
// walkShielduration, during which hits cause nothing; once the shield is broken a hit staggers it (Hit),
// at most once per furyDuration. An explosion keeps only (1 − shieldAbsorgExplosiveDamage) of its damage
// off the body while the shield stands. Head and body volumes take damage alike: no head bonus, no
// limbs, no knock-back, no drops. Dead, it dissolves DEAD_DURATION seconds later, and the spawner takes
// it back once the dissolve completes.
//
// The AI ticks every aiRefershTime: Spawn → Follow (walk) → Attack in reach, back to Follow out of it;
// Defense → Attack in reach or → Follow behind the shield after the stance; Hit → Follow behind the
// shield. A state entry does nothing when the zombie is already in the state; otherwise it stops the
// attack, dead and defense timers and clears isAttack, isOverrideRotation, isRotateToTarget and
// shieldTime first.
//
// A copy is built once (hit volumes, timers, handlers) and then cycles: activation (blackboard refresh,
// registered as a target) → Spawn (every animator parameter back to its default, every timer stopped,
// the armour armed) → play → RedyToRemove → deactivation (volumes off, out of the target registry).
// Main thread only.
class ZombiePoliceStrong final : public GameAIController<ZombiePoliceStrongBlackboard>,
                                 public virtual IEnemy,
                                 public virtual IHittable<IDamage>,
                                 public virtual IActionListener,
                                 public virtual ICharacterRenderer
{
public:
    // Seconds from death to the dissolve.
    static constexpr float DEAD_DURATION = 5.0f;
    static constexpr float DEFAULT_STOP_DISTANCE = 0.5f;
    static constexpr float DEAD_HEALTH = ZombiePoliceBody::DEAD_HEALTH;
    // The fury timer's length until a stagger first sets it.
    static constexpr float INITIAL_FURY_TIME = 3.0f;
    static constexpr std::size_t TIMER_COUNT = 4;

    ZombiePoliceStrong();
    ~ZombiePoliceStrong() override;

    // ---- IEnemy, ITarget, IMortal --------------------------------------------------------------------
    // Starts a pooled copy (the spawner calls it after activating the object). Throws
    // engine::InvalidOperationException, naming the zombie and the record's settings, when these are not
    // a ZombiePoliceStrongSettings. The spawn's forced moods, attitude, patrol, parachute and forced target
    // are not used.
    void Spawn(const SpawnInfo& spawnInfo) override;
    bool RedyToRemove() const override { return m_parts.RedyToRemove(); }
    // Health below 1e-6.
    bool IsDead() const override;
    // Immediate death without a kill report (the kill volume, a level step): health 0, out of the spawner
    // and the registry, the hit volumes off, Dead (and later the dissolve). No score, no kill message, no
    // later report. Nothing when already dead.
    void Kill() override;
    engine::Sprite* GetRadarIcon() const override;
    std::int32_t GetSpawnPointID() const override { return blackboard()->spawnPointID; }
    TargetType GetTargetType() const override { return TargetType::Zombie; }
    bool IsCriticalDamageEnable() const override { return false; }
    bool IsCritaicalForceEnable() const override { return false; }
    bool IsPenetrable() const override { return true; }
    // A shot stops at the body.
    bool IsSolid() const override { return true; }
    void MoveToScene(engine::Scene scene) override { GameAIController::MoveToScene(scene); }

    // ---- Damage (both hit volumes call OnHit) ------------------------------------------------------
    // The damage (see the class comment), the hit effect, a sentry turret that struck becomes the
    // target, then the kill report once health runs out, else the reaction.
    void OnHit(const IDamage& damage) override;

    // ---- Animation events --------------------------------------------------------------------------
    // The bite lands (ZombiePoliceBody::Attack with the reach attackDistance + the target's radius, the
    // blackboard's damage and the settings' force and angle).
    void OnEnemyAttack();
    void PlayEventSound(FAudioClip* clip);
    void StopEventSound();

    // ---- The level script and the renderers ---------------------------------------------------------
    // A SpawnBoss step points the player's guide arrow at this zombie (or clears it without the flag).
    void ReceiveAction(const LevelAction& action) override;
    // Sets the float on every material of the body, the weapon and the armour.
    void SetMaterialFloat(std::int32_t id, float value) override { m_parts.SetMaterialFloat(id, value); }

    // ---- State entries (see the class comment) -----------------------------------------------------
    void GoToStateSpawn();
    void GoToStateFollow(float shieldTime);
    void GoToStateAttack();
    void GoToStateDefense();
    void GoToStateHit();
    // The dead timer (5 s, once), rotation overridden, the motor off, the navigation stopped.
    void GoToStateDead();
    void GoToStateDissolver();
    // Dissolver, and the dissolve from 0.
    void StartDissolver();

    // ---- Queries -------------------------------------------------------------------------------------
    ZombiePoliceStrongState State() const { return m_aiState; }
    const ZombiePoliceBody& Parts() const { return m_parts; }
    const Timer& furyTimer() const { return m_furyTimer; }
    const Timer& attackTimer() const { return m_attackTimer; }
    const Timer& deadTimer() const { return m_deadTimer; }
    const Timer& defenseTimer() const { return m_defenseTimer; }
    // The number of timers running.
    int ActiveTimerCount() const;

    // Template set-up: the base reset; the ENEMY layer on the whole tree, the armour pieces on
    // ENEMY_COLLIDERS (where shots and explosions strike them).
    void OnEditorReset();

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnDestroyed() override;
    void OnFrame() override;
    void OnLateFrame() override;
    void ArtificialIntelligenceUpdate() override;
    // Without a target: one of the registry's (mask 189).
    void OnUpdateTargets() override;
    void OnAnimatorStateChange(const engine::AnimatorStateInfo& state, int layer) override;
    void OnAnimatorTransitionBegin(const engine::AnimatorStateInfo&, const engine::AnimatorStateInfo&,
                                   int) override
    {
    }
    void OnAnimatorTransitionEnd(const engine::AnimatorStateInfo&, int) override {}
    void OnAgentEndLink() override {}
    void OnStartFalling(float) override {}
    void OnEndFalling() override {}
    void OnMoveToScene(engine::Scene scene) override { m_parts.MoveToScene(scene); }
    void OnCreateBlackboard(ZombiePoliceStrongBlackboard& blackboard) override;

private:
    std::array<Timer*, TIMER_COUNT> Timers();
    std::array<const Timer*, TIMER_COUNT> Timers() const;
    // Leaves the current state: the attack, dead and defense timers stop; isAttack, isOverrideRotation,
    // isRotateToTarget false; shieldTime 0.
    void StopAndReset();
    void Enter(ZombiePoliceStrongState state);
    float ReachSquared() const;
    float TargetDistanceSquared() const;
    void TurnToTarget();
    void React();
    void CallOnDead(const IDamage& damage);

    void TickFollow();
    void OnAttackTimer();
    void OnDefenseTimer();
    void OnDeadTimer();
    void OnFuryTimer();
    void OnTargetDeadHandler();
    void OnHelmetBroken();
    void OnShieldBroken();

    float m_stopDistance = DEFAULT_STOP_DISTANCE;
    ZombiePoliceBody m_parts;
    Timer m_furyTimer;
    Timer m_attackTimer;
    Timer m_deadTimer;
    Timer m_defenseTimer;
    ZombiePoliceStrongState m_aiState = ZombiePoliceStrongState::Spawn;
    engine::Ref<CharacterSpawnAnimation> m_spawnAnimation;
};

} // namespace Vexmoor
