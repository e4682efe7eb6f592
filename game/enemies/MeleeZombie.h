#pragma once

#include "engine/audio/EventInstance.h"
#include "game/core/FAudioClip.h"
#include "game/core/Timer.h"
#include "game/enemies/SpecialZombie.h"
#include "game/enemies/ZombieSounds.h"

namespace engine {
class FieldVisitor;
}

namespace Vexmoor {

// The states of the walking melee zombies (each kind names them: ZombieSpecialMonkState,
// ZombieInspectorState). Idle is never entered.
enum class MeleeZombieState
{
    Spawn = 0,
    Idle = 1,
    Attack = 2,
    Hit = 3,
    Follow = 4,
    Dead = 5,
    Dissolver = 6,
};

// What the walking melee zombies with a single body hit volume share (the monk and the inspector
// zombies): their state machine, bite, hits, death and dissolve. T is the kind's blackboard (a
// MeleeZombieBlackboard with AnimatorGoToAttack and AnimatorGoToHit).
//
// The AI tick (every 0.2 s), with reach = attackDistance + the target's radius against the squared
// distance from the body to the target's position: Spawn and Attack walk after the target once it is
// beyond reach (so one spawned with its target already in reach waits until the target moves); Follow
// attacks once it is within reach (the bite animation repeats every attackDelay while attacking, and the
// bite lands at the clip's OnEnemyAttack event); Hit walks after the target again; Dead and Dissolver do
// nothing. While attacking the zombie turns to its target on the ground plane. When its target dies it
// takes the registry's next one and starts over in Spawn; without any (none at the spawn, or none left) it
// stands in Spawn until the registry offers one. Both timers advance every frame whatever the game status.
//
// Each state entry does nothing when the zombie is in its state already; otherwise it stops both timers
// and clears isAttack, isOverrideRotation and isRotateToTarget first. A hit takes its amount from the
// health, shows blood (at the motor's centre for a melee blow, else at the hit point), makes a turret that
// dealt it the target, runs the death when it kills and otherwise plays the kind's hit reaction. The death
// (the one kill report of a life: scoreboard, kill message, OnDead, KillEnemy; no achievement, drop or
// voice) and Kill() (health 0, no report) both end the life alike: the dead animation, out of the wave,
// the registry and the hit volume, the kind's own end, and Dead, whose 5 s lead to the dissolve; the
// spawner takes the zombie back once it has dissolved. Main thread only.
template <class T> class MeleeZombie : public SpecialZombie<T>
{
public:
    // Seconds from the death to the dissolve.
    static constexpr float DEAD_DURATION = 5.0f;
    // The default forward offset of the bite's sphere.
    static constexpr float DEFAULT_STOP_DISTANCE = 0.5f;

    // Starts a pooled copy with the record. Throws engine::InvalidOperationException, naming the kind and
    // the record's settings, when those are not the kind's settings class.
    void Spawn(const SpawnInfo& spawnInfo) override;
    // The dissolve has finished, or the body renderer is off.
    bool RedyToRemove() const override;
    // Ends the life without a kill report (the kill volume, a fall out of the world): health 0, then as a
    // death. Nothing once the death has run.
    void Kill() override;
    // Shots go on through the body.
    bool IsSolid() const override { return false; }
    void OnHit(const IDamage& damage) override;

    // Animation event, the bite: every attackable on ENEMY_RAYCAST in the sphere at the body position +
    // up + forward × m_stopDistance of radius reach, within attackAngle of the forward seen from the
    // position (both taken as the bite begins), takes a HitDamage of the blackboard's damage, without push
    // or ragdoll, the zombie as the aggressor.
    void OnEnemyAttack();
    // Animation events, the voice: the held voice stops, and the clip's event (with its type) starts at
    // the body and plays to its end; StopEventSound cuts it at once.
    void PlayEventSound(FAudioClip* clip);
    void StopEventSound();
    // Enters Dissolver and starts the dissolve from 0 (the dead timer's end).
    void StartDissolver();

    void GoToStateSpawn() { GoToState(MeleeZombieState::Spawn); }
    void GoToStateFollow() { GoToState(MeleeZombieState::Follow); }
    void GoToStateHit() { GoToState(MeleeZombieState::Hit); }
    void GoToStateDissolver() { GoToState(MeleeZombieState::Dissolver); }
    // Also: isAttack, isOverrideRotation and isRotateToTarget on, the bite animation every attackDelay.
    void GoToStateAttack();
    // Also: the 5 s dead timer, the body keeping its heading, motor and navigation stopped.
    void GoToStateDead();

    MeleeZombieState State() const { return m_aiState; }
    bool IsDissolving() const { return this->m_body.isDissolving(); }
    bool IsDissolveCompleted() const { return this->m_body.isDissolveCompleted(); }
    float DissolverTime() const { return this->m_body.dissolverTime(); }
    const Timer& attackTimer() const { return m_attackTimer; }
    const Timer& deadTimer() const { return m_deadTimer; }
    const engine::EventInstance& Voice() const { return m_sounds.voice(); }

    // Template set-up: the controller's, then the ENEMY layer on the whole tree.
    void OnEditorReset();

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    MeleeZombie();

    // The kind's class name and its settings' class name, for errors.
    virtual const char* KindName() const = 0;
    virtual const char* SettingsName() const = 0;
    // The reaction to a hit that does not kill: the hit animation and Hit.
    virtual void PlayHitReaction();
    // The kind's own part of the end of a life (death or Kill), before Dead is entered.
    virtual void OnLifeEnd() {}

    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnFrame() override;
    void OnLateFrame() override;
    void ArtificialIntelligenceUpdate() override;
    // The tag of the state entered last.
    void OnAnimatorStateChange(const engine::AnimatorStateInfo& state, int layer) override;

private:
    void GoToState(MeleeZombieState state);
    void Enter(MeleeZombieState state);
    void CallOnDead(const IDamage& damage);
    void EndLife();
    void WalkAfterTarget();
    void OnAttackTimer();
    void OnDeadTimer();
    void OnTargetDeadHandler();

    float m_stopDistance = DEFAULT_STOP_DISTANCE;
    Timer m_attackTimer;
    Timer m_deadTimer;
    MeleeZombieState m_aiState = MeleeZombieState::Spawn;
    ZombieSounds m_sounds;
};

} // namespace Vexmoor

template <> struct engine::EnumNames<Vexmoor::MeleeZombieState>
{
    static constexpr EnumEntry entries[] = {{"Spawn", 0},  {"Idle", 1}, {"Attack", 2},   {"Hit", 3},
                                            {"Follow", 4}, {"Dead", 5}, {"Dissolver", 6}};
};
