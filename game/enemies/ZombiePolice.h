#pragma once

#include <cstdint>
#include <span>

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
#include "game/level/IActionListener.h"

namespace engine {
class FieldVisitor;
}

namespace Vexmoor {

// What the two armoured police zombie kinds (ZombiePoliceStrong, ZombiePoliceRiot) do alike, as their
// common base over GameAIController<B>: B is the kind's blackboard, S its settings asset. It holds their
// body (ZombiePoliceBody: helmet, shield, renderers, hit volumes, materials, voice) and the pooled life
// both share, and leaves the state machine, the timers and the reactions to the kind.
//
// The timers both kinds have are the base's: the fury that follows a stagger (no new stagger until it
// ends), the attack (an attack animation every attackDelay while attacking) and the death's (the dissolve
// DEAD_DURATION seconds after death); the kind adds its own.
//
// The pooled life: creation builds the hit volumes and binds the armour (a broken helmet shows the head
// volume, a broken shield calls OnShieldBroken); activation refreshes the blackboard, clears the dissolve
// and registers the zombie as a target; a spawn (BeginLife) puts every animator parameter back to its
// default, stops every timer, arms the armour and places the body; deactivation hides the volumes, stops
// every timer and takes the zombie out of the target registry, so that no soldier or turret picks a copy
// parked in its pool. Dead, the zombie dissolves and RedyToRemove answers once the dissolve completes.
//
// Neither kind hears shots: both always head for a target of the registry (mask 189). Main thread only.
template <class B, class S>
class ZombiePolice : public GameAIController<B>,
                     public virtual IEnemy,
                     public virtual IHittable<IDamage>,
                     public virtual IActionListener,
                     public virtual ICharacterRenderer
{
public:
    static constexpr float DEAD_HEALTH = ZombiePoliceBody::DEAD_HEALTH;
    static constexpr float DEFAULT_STOP_DISTANCE = 0.5f;
    // Seconds from death to the dissolve.
    static constexpr float DEAD_DURATION = 5.0f;
    // The fury timer's length until a stagger first sets it.
    static constexpr float INITIAL_FURY_TIME = 3.0f;

    ~ZombiePolice() override;

    // ---- IEnemy, ITarget, IMortal --------------------------------------------------------------------
    // The dissolve has completed, or the body renderer is hidden.
    bool RedyToRemove() const override { return m_parts.RedyToRemove(); }
    // Health below 1e-6.
    bool IsDead() const override;
    // Immediate death without a kill report (the kill volume, the level's clean-ups): health 0, the death
    // animation, the hit volumes off, out of the spawner (not forced: it dissolves first) and the target
    // registry, the Dead state. No score, no kill message, no KillEnemy, and no later blow makes one.
    // Nothing when already dead.
    void Kill() override;
    engine::Sprite* GetRadarIcon() const override;
    TargetType GetTargetType() const override { return TargetType::Zombie; }
    bool IsCriticalDamageEnable() const override { return false; }
    bool IsCritaicalForceEnable() const override { return false; }
    bool IsPenetrable() const override { return true; }
    // A shot stops at the body.
    bool IsSolid() const override { return true; }
    void MoveToScene(engine::Scene scene) override { GameAIController<B>::MoveToScene(scene); }

    // ---- Animation events --------------------------------------------------------------------------
    // The voice (ZombiePoliceBody::PlayEventSound at the zombie's position).
    void PlayEventSound(FAudioClip* clip);
    void StopEventSound();

    // ---- The level script and the renderers ---------------------------------------------------------
    // A SpawnBoss step points the player's guide arrow at this zombie (or clears it without the flag).
    void ReceiveAction(const LevelAction& action) override;
    // Sets the float on every material of the body, the weapon and the armour.
    void SetMaterialFloat(std::int32_t id, float value) override { m_parts.SetMaterialFloat(id, value); }

    // ---- States the base enters --------------------------------------------------------------------
    virtual void GoToStateSpawn() = 0;
    virtual void GoToStateHit() = 0;
    virtual void GoToStateDead() = 0;
    virtual void GoToStateDissolver() = 0;
    // Dissolver, and the dissolve from 0.
    void StartDissolver();

    const ZombiePoliceBody& Parts() const { return m_parts; }
    const Timer& furyTimer() const { return m_furyTimer; }
    const Timer& attackTimer() const { return m_attackTimer; }
    const Timer& deadTimer() const { return m_deadTimer; }
    // The number of the kind's timers running.
    int ActiveTimerCount() const;

    // Template set-up: the base reset; the ENEMY layer on the whole tree, the armour pieces on
    // ENEMY_COLLIDERS (where shots and explosions strike them).
    void OnEditorReset();

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    ZombiePolice();

    void OnCreate() override;
    void OnStart() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnDestroyed() override;
    // The dissolve advances by the settings' dissolverSpeed.
    void OnLateFrame() override;
    // Without a target: one of the registry's (mask 189).
    void OnUpdateTargets() override;
    // Stores the entered state's tag hash.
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
    // Builds the two hit volumes (ENEMY_COLLIDERS, owned by this zombie) and puts them and the armour on
    // the blackboard.
    void OnCreateBlackboard(B& blackboard) override;

    // Every timer of the kind (the kind's own list; the base stops them and counts those running).
    virtual std::span<Timer* const> Timers() const = 0;
    void StopTimers();
    // Every timer advances by the frame's delta time, whatever the game status.
    void UpdateTimers();
    // The riot shield broke: isShieldActive goes.
    virtual void OnShieldBroken();

    // The spawn record's settings, when they are an S; otherwise engine::InvalidOperationException
    // naming the zombie and the settings.
    S& TakeSettings(const SpawnInfo& spawnInfo) const;
    // The spawn steps both kinds share, after the kind has filled its blackboard: the animator enabled
    // with every parameter at its default and root motion on, every timer stopped, the spawn fade-in
    // when the record asks for it, the armour armed (spawn-scaled shieldHealth and helmetHealth), the
    // body placed and scaled, "attack-speed" and "walk-speed" = the record's speed, a target of the
    // record's registry.
    void BeginLife(const SpawnInfo& spawnInfo, const S& settings);
    // A blow on the body: its damage (an explosion's shared with the standing shield) off the health,
    // the hit effect, and a sentry turret that struck becomes the target. Answers the damage taken.
    float TakeBlow(const IDamage& damage);
    // The kill report: the scoreboard's kill (never a headshot), isDead, the death animation, the
    // volumes off, out of the spawner, Dead, out of the target registry, "Death Shield" while the shield
    // stands, OnDead, the kill message to the blow's aggressor and the global KillEnemy event.
    void ReportKill(const IDamage& damage);
    // A hit staggers unless in fury: the hit animation, Hit, and the fury timer for furyDuration, during
    // which no new stagger comes.
    void Stagger();
    // What Attack does on entry after the kind's own steps: isAttack, isOverrideRotation and
    // isRotateToTarget set, the attack timer started (attackDelay, repeating).
    void BeginAttack();
    // What Dead does on entry after the kind's own steps: the dead timer (DEAD_DURATION, once), rotation
    // overridden, the motor off, the navigation stopped.
    void BeginDeath();
    // The attack's reach: attackDistance + the target's radius.
    float Reach() const;
    float TargetDistanceSquared() const;
    // The override rotation looks at the target on the ground plane.
    void LookAtTarget();

    float m_stopDistance = DEFAULT_STOP_DISTANCE;
    ZombiePoliceBody m_parts;
    engine::Ref<CharacterSpawnAnimation> m_spawnAnimation;
    Timer m_furyTimer;
    Timer m_attackTimer;
    Timer m_deadTimer;

private:
    void OnFuryTimer() { this->blackboard()->isFury = false; }
    void OnAttackTimer() { this->blackboard()->AnimatorGoToAttack(); }
    void OnDeadTimer() { StartDissolver(); }
    void OnTargetDeadHandler();
    void OnHelmetBroken();
    void OnShieldDie() { OnShieldBroken(); }
};

} // namespace Vexmoor
