#pragma once

#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/Timer.h"
#include "game/enemies/ExplodingZombie.h"
#include "game/enemies/ZombieSpecialFatBlackboard.h"

namespace engine {
class FieldVisitor;
}

namespace Vexmoor {

class ApplyDamageParticleSystem;

// The fat zombie's states. Idle is never entered.
enum class ZombieSpecialFatState
{
    Spawn = 0,
    Idle = 1,
    Run = 2,
    Attack = 3,
};

// The fat zombie, a special enemy of the waves: it runs at its target, stops within attackRadius and
// sprays it with a damaging particle stream (renewed every 4 s), and explodes when it dies, hurting
// everything in the blast but other fat and kamikaze zombies (hits, death and blast: ExplodingZombie).
// One capsule hit volume; no limbs, ragdoll, hearing, hit reactions, drops or dissolve.
//
// The AI tick (every 0.2 s): Run enters Attack once the target is within attackRadius (squared distances
// from the body to the target's position); Attack goes back to Run once the target is beyond it and the
// attack animation has ended. The fat turns to its target (pitch included) while it sprays; the renewal
// timer advances only while the game plays. Main thread only.
class ZombieSpecialFat final : public ExplodingZombie<ZombieSpecialFatBlackboard>
{
public:
    // The spray is renewed this often while the fat attacks.
    static constexpr float ATTACK_RENEW_TIME = 4.0f;

    ZombieSpecialFat();
    ~ZombieSpecialFat() override;

    // Starts a pooled copy with the record. Throws engine::InvalidOperationException, naming the fat and
    // the record's settings, when those are not a ZombieSpecialFatSettings.
    void Spawn(const SpawnInfo& spawnInfo) override;

    // The Run entry (nothing when running): spray and renewal stopped, no turn to the target, then the run
    // animation and the chase.
    void GoToRun();
    // The Attack entry (nothing when attacking, unless forced): the attack animation, the spray with the
    // blackboard's damage (no push, the fat as aggressor), the 4 s renewal (re)started, the turn to the
    // target, the navigation stopped.
    void GoToAttack(bool forceAttack);

    ZombieSpecialFatState State() const { return m_state; }
    const Timer& attackTimer() const { return m_attackTimer; }
    engine::ParticleSystem* AttackParticle() const { return m_attackParticle.get(); }
    ApplyDamageParticleSystem* ApplyDamageController() const { return m_applyDamageController.get(); }

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;
    void OnDeactivate() override;
    void OnFrame() override;
    void ArtificialIntelligenceUpdate() override;
    // isAttackAnimation = the next state is tagged "ATTACK".
    void OnAnimatorTransitionBegin(const engine::AnimatorStateInfo& current,
                                   const engine::AnimatorStateInfo& next, int layer) override;
    float BlastDamage() const override { return blackboard()->explosionDamage; }
    // A fat blown up sprays no more.
    void OnBlast() override { StopAttack(); }
    bool IsChasing() const override { return m_state == ZombieSpecialFatState::Run; }
    // Back to Run (no spray), standing idle.
    void OnTargetLost() override;

private:
    void StopAttack();
    void OnAttackTimer() { GoToAttack(true); }

    engine::Ref<engine::ParticleSystem> m_attackParticle;
    engine::Ref<ApplyDamageParticleSystem> m_applyDamageController;
    Timer m_attackTimer{ATTACK_RENEW_TIME, true, nullptr};
    ZombieSpecialFatState m_state = ZombieSpecialFatState::Spawn;
};

} // namespace Vexmoor

template <> struct engine::EnumNames<Vexmoor::ZombieSpecialFatState>
{
    static constexpr EnumEntry entries[] = {{"Spawn", 0}, {"Idle", 1}, {"Run", 2}, {"Attack", 3}};
};
