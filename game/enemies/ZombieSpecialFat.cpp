/*
 * Drives a zombie that runs at its target and sprays it at close range. Spawn fills the blackboard
 * and enters Run; the AI tick then switches between GoToRun and GoToAttack, which keep m_state,
 * the particle stream, the renewal timer and the turn flag in step. OnFrame turns that flag into a
 * rotation and advances the timer, whose elapse re-enters Attack by force. Blast, deactivation and
 * the return to Run all end the spray through StopAttack.
 */
#include "game/enemies/ZombieSpecialFat.h"

#include "engine/core/FieldVisitor.h"
#include "engine/math/Quaternion.h"
#include "engine/runtime/Time.h"
#include "game/enemies/ZombieSpecialFatSettings.h"
#include "game/level/Game.h"
#include "game/world/ApplyDamageParticleSystem.h"

namespace Vexmoor {

namespace {
using Tags = ZombieSpecialFatBlackboard::AnimatorTags;
using Parameters = ZombieSpecialFatBlackboard::AnimatorParameters;
} // namespace

ZombieSpecialFat::ZombieSpecialFat() = default;
ZombieSpecialFat::~ZombieSpecialFat() = default;

void ZombieSpecialFat::VisitFields(engine::FieldVisitor& visitor)
{
    ExplodingZombie::VisitFields(visitor);
    engine::Field(visitor, "m_skinnedMeshRenderer", m_bodyRenderer);
    engine::Field(visitor, "m_attackParticle", m_attackParticle);
    engine::Field(visitor, "m_applyDamageController", m_applyDamageController);
}

void ZombieSpecialFat::OnCreate()
{
    ExplodingZombie::OnCreate();
    // Subscribed here and not in Spawn, which runs for every life of a pooled copy and would add
    // the handler again each time.
    m_attackTimer.OnElapsed.Add(this, &ZombieSpecialFat::OnAttackTimer);
    // The spray plays only while the fat attacks.
    StopAttack();
}

void ZombieSpecialFat::OnDeactivate()
{
    ExplodingZombie::OnDeactivate();
    StopAttack();
}

void ZombieSpecialFat::Spawn(const SpawnInfo& spawnInfo)
{
    ZombieSpecialFatBlackboard& board = *blackboard();
    // A pooled copy may come back with Run left from its last life, and GoToRun below would then
    // return at once without a chase.
    m_state = ZombieSpecialFatState::Spawn;
    ZombieSpecialFatSettings& settings =
        SettingsOf<ZombieSpecialFatSettings>(spawnInfo, "ZombieSpecialFat", "ZombieSpecialFatSettings");
    board.TakeSpawnRecord(spawnInfo, settings, settings.damage);
    board.explosionDamage = spawnInfo.GetDamage(settings.explosionDamage);

    BeginSpawn(spawnInfo);
    SetTarget(ZombieKindUtility::ZombieTarget(spawnInfo.targetManager.get()));
    if (engine::Animator* animator = m_animator.get()) animator->SetFloat(Parameters::SPEED, spawnInfo.speed);
    GoToRun();
}

void ZombieSpecialFat::OnFrame()
{
    ZombieSpecialFatBlackboard& board = *blackboard();
    if (board.isOverrideRotation)
        if (const ITarget* target = board.target.get()) {
            const engine::Vector3 towards = target->transform()->position() - transform()->position();
            // When both positions coincide there is no direction to look along, so the rotation
            // stays as it was.
            if (towards.sqrMagnitude() > 0.0f) board.rotation = engine::Quaternion::LookRotation(towards);
        }
    ExplodingZombie::OnFrame();
    if (Game::IsPlaying()) m_attackTimer.Update(engine::Time::deltaTime());
}

void ZombieSpecialFat::ArtificialIntelligenceUpdate()
{
    const ZombieSpecialFatBlackboard& board = *blackboard();
    float distance = 0.0f;
    if (board.isDead || board.settings.get() == nullptr || !TargetDistanceSquared(distance)) return;
    // With the default radius of 2, reach is 4: a target 1.5 away gives 2.25 and starts the
    // attack, one 3 away gives 9 and ends it once isAttackAnimation is false. At exactly 4 neither
    // test passes and the state holds.
    const float reach = board.settings->attackRadius * board.settings->attackRadius;
    if (m_state == ZombieSpecialFatState::Run && distance < reach)
        GoToAttack(false);
    else if (m_state == ZombieSpecialFatState::Attack && distance > reach && !board.isAttackAnimation)
        GoToRun();
}

void ZombieSpecialFat::GoToRun()
{
    if (m_state == ZombieSpecialFatState::Run) return;
    m_state = ZombieSpecialFatState::Run;
    StopAttack();
    blackboard()->isOverrideRotation = false;
    Chase();
}

void ZombieSpecialFat::GoToAttack(bool forceAttack)
{
    // The renewal timer passes true to get past this test while already in Attack, which fires the
    // trigger and plays the spray again.
    if (m_state == ZombieSpecialFatState::Attack && !forceAttack) return;
    ZombieSpecialFatBlackboard& board = *blackboard();
    m_state = ZombieSpecialFatState::Attack;
    board.AnimatorGoToAttack();
    if (ApplyDamageParticleSystem* spray = m_applyDamageController.get()) {
        spray->SetDamage(board.damage);
        spray->SetForce(0.0f);
        spray->SetAggressor(this);
    }
    if (engine::ParticleSystem* spray = m_attackParticle.get()) spray->Play();
    m_attackTimer.Start();
    board.isOverrideRotation = true;
    PauseMove();
}

void ZombieSpecialFat::OnTargetLost()
{
    // GoToRun does nothing when already in Run, so the chase is restarted directly; from another
    // state it makes the full change and stops the spray.
    if (m_state == ZombieSpecialFatState::Run)
        Chase();
    else
        GoToRun();
}

void ZombieSpecialFat::StopAttack()
{
    if (engine::ParticleSystem* spray = m_attackParticle.get()) spray->Stop();
    m_attackTimer.Stop();
}

void ZombieSpecialFat::OnAnimatorTransitionBegin(const engine::AnimatorStateInfo& /*current*/,
                                                 const engine::AnimatorStateInfo& next, int /*layer*/)
{
    // The flag follows the state being blended into, so it falls as soon as the blend out of the
    // attack begins, and the AI tick may leave Attack from then on.
    blackboard()->isAttackAnimation = next.tagHash == Tags::ATTACK;
}

} // namespace Vexmoor
