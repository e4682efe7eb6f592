/*
 * Drives a melee zombie from spawn to removal through a small state machine whose shared data
 * lives on the blackboard. Spawn fills the blackboard and enters the first state; from then on the
 * AI update, hits and target deaths choose the next one. Enter wipes the timers and rotation
 * flags, so a state sets its own only after calling it. Death runs one way: EndLife, the Dead
 * state, its timer, the dissolve, and then RedyToRemove answers true. OnFrame advances both
 * timers, so attack repeats and the end of the dead state depend on it.
 */
#pragma once

// The members of MeleeZombie<T>, included by the sources of the kinds that instantiate it.

#include "engine/core/FieldVisitor.h"
#include "engine/runtime/Time.h"
#include "game/ai/BaseCharacterController.h"
#include "game/core/LayersAndTags.h"
#include "game/core/ObjectExtensions.h"
#include "game/enemies/MeleeZombie.h"
#include "game/enemies/ZombieBite.h"

namespace Vexmoor {

template <class T> MeleeZombie<T>::MeleeZombie() = default;

template <class T> void MeleeZombie<T>::VisitFields(engine::FieldVisitor& visitor)
{
    SpecialZombie<T>::VisitFields(visitor);
    engine::Field(visitor, "m_stopDistance", m_stopDistance);
    // The name given to the visitor differs from the member's, so data keyed by this string does
    // not follow a rename of the member.
    engine::Field(visitor, "m_meshRenderer", this->m_bodyRenderer);
}

template <class T> void MeleeZombie<T>::OnEditorReset()
{
    SpecialZombie<T>::OnEditorReset();
    ObjectExtension::SetLayerRecursivily(*this->gameObject(), LayersAndTags::Layers::ENEMY);
}

// ---- Life cycle ----------------------------------------------------------------------------------------

template <class T> void MeleeZombie<T>::OnCreate()
{
    SpecialZombie<T>::OnCreate();
    // Handlers are added here and not in Spawn, which runs again for a pooled copy and would add
    // them a second time.
    m_attackTimer.OnElapsed.Add(this, &MeleeZombie::OnAttackTimer);
    m_deadTimer.OnElapsed.Add(this, &MeleeZombie::OnDeadTimer);
    this->OnTargetDead.Add(this, &MeleeZombie::OnTargetDeadHandler);
}

template <class T> void MeleeZombie<T>::OnActivate()
{
    SpecialZombie<T>::OnActivate();
    this->m_body.ResetDissolve();
}

template <class T> void MeleeZombie<T>::OnDeactivate()
{
    SpecialZombie<T>::OnDeactivate();
    m_attackTimer.Stop();
    m_deadTimer.Stop();
}

template <class T> void MeleeZombie<T>::Spawn(const SpawnInfo& spawnInfo)
{
    T& board = *this->blackboard();
    auto& settings = this->template SettingsOf<typename T::Settings>(spawnInfo, KindName(), SettingsName());
    // The blackboard takes its settings and damage before anything below runs; the AI update,
    // OnHit and OnEnemyAttack return early while the settings are null.
    board.TakeSpawnRecord(spawnInfo, settings, settings.damage);

    this->BeginSpawn(spawnInfo);
    // Clears the dissolve value that the material may still carry from an earlier life.
    this->SetMaterialFloat(this->SHADER_DISSOLVER_ID, 0.0f);
    if (engine::Animator* animator = this->m_animator.get()) {
        animator->SetFloat(T::AnimatorParameters::ATTACK_SPEED, spawnInfo.speed);
        animator->SetFloat(T::AnimatorParameters::WALK_SPEED, spawnInfo.speed);
    }
    this->SetTarget(ZombieKindUtility::ZombieTarget(spawnInfo.targetManager.get()));
    // A copy back from the pool starts in Spawn with its timers stopped and its flags clear, whatever
    // state its last life ended in.
    Enter(MeleeZombieState::Spawn);
}

// Two endings count: a dissolve that has run to completion, or a body renderer that has been
// disabled. A missing renderer does not count as the second, so the zombie then waits for its
// dissolve.
template <class T> bool MeleeZombie<T>::RedyToRemove() const
{
    if (this->m_body.isDissolving() && this->m_body.isDissolveCompleted()) return true;
    const engine::SkinnedMeshRenderer* body = this->m_bodyRenderer.get();
    return body != nullptr && !body->enabled();
}

// ---- Frame and state machine -----------------------------------------------------------------------------

template <class T> void MeleeZombie<T>::OnFrame()
{
    T& board = *this->blackboard();
    // Both flags are needed to turn. Attack sets both, while Dead sets only the override, so a
    // corpse does not keep facing its target.
    if (board.isOverrideRotation && board.isRotateToTarget) ZombieKindUtility::LookAtTarget(board);
    SpecialZombie<T>::OnFrame();
    const float dt = engine::Time::deltaTime();
    m_attackTimer.Update(dt);
    m_deadTimer.Update(dt);
}

template <class T> void MeleeZombie<T>::OnLateFrame()
{
    SpecialZombie<T>::OnLateFrame();
    const T& board = *this->blackboard();
    this->m_body.UpdateDissolve(board.settings ? board.settings->dissolverSpeed : 0.0f, board.deltaTime);
}

// Chooses the next state from the squared distance to the target. Dead and Dissolver are left
// alone because only the dead timer may move a zombie on from there.
template <class T> void MeleeZombie<T>::ArtificialIntelligenceUpdate()
{
    T& board = *this->blackboard();
    if (board.settings.get() == nullptr || m_aiState == MeleeZombieState::Dead ||
        m_aiState == MeleeZombieState::Dissolver)
        return;
    float distance = 0.0f;
    if (!this->TargetDistanceSquared(distance)) {
        // Nothing to go for: standing in Spawn until the registry offers a target.
        board.AnimatorGoToIdle();
        this->PauseMove();
        GoToStateSpawn();
        return;
    }
    // The distance is squared, so the reach is squared in the tests below. With an attack distance
    // of 1 and a target radius of 0.5 the reach is 1.5, and the limit is 2.25. At exactly the
    // limit neither strict test passes and the state is kept.
    const float reach = board.settings->attackDistance + board.target->GetRadius();
    switch (m_aiState) {
    case MeleeZombieState::Spawn:
    case MeleeZombieState::Attack:
        if (distance > reach * reach) WalkAfterTarget();
        break;
    case MeleeZombieState::Follow:
        if (distance < reach * reach) {
            // Starts the first bite animation at once; the attack timer brings the next one only
            // after a full delay.
            board.AnimatorGoToAttack();
            this->PauseMove();
            GoToStateAttack();
        }
        break;
    case MeleeZombieState::Hit:
        // A hit interrupts the zombie only until the next AI update, which resumes the walk
        // whatever the distance; Follow then decides whether to attack.
        WalkAfterTarget();
        break;
    default:
        break;
    }
}

template <class T> void MeleeZombie<T>::WalkAfterTarget()
{
    T& board = *this->blackboard();
    board.AnimatorGoToWalk();
    this->MoveToTarget(board.target.get());
    GoToStateFollow();
}

template <class T> void MeleeZombie<T>::GoToState(MeleeZombieState state)
{
    // Re-entering the current state would stop its timers and clear its flags. Spawn calls Enter
    // directly because it needs that reset even when the last life ended in the same state.
    if (m_aiState == state) return;
    Enter(state);
}

template <class T> void MeleeZombie<T>::Enter(MeleeZombieState state)
{
    m_attackTimer.Stop();
    m_deadTimer.Stop();
    T& board = *this->blackboard();
    board.isAttack = false;
    board.isOverrideRotation = false;
    board.isRotateToTarget = false;
    m_aiState = state;
}

template <class T> void MeleeZombie<T>::GoToStateAttack()
{
    if (m_aiState == MeleeZombieState::Attack) return;
    Enter(MeleeZombieState::Attack);
    T& board = *this->blackboard();
    // These flags must follow Enter, which has just cleared them.
    board.isAttack = true;
    board.isOverrideRotation = true;
    board.isRotateToTarget = true;
    // The timer repeats for as long as the state lasts. With a delay of 2 seconds, animations
    // start at 0, 2, 4 and so on, until Enter stops the timer.
    m_attackTimer.autoReset = true;
    m_attackTimer.Start(board.settings ? board.settings->attackDelay : 0.0f);
}

template <class T> void MeleeZombie<T>::GoToStateDead()
{
    if (m_aiState == MeleeZombieState::Dead) return;
    Enter(MeleeZombieState::Dead);
    // Runs once, because OnDeadTimer starts the dissolve and a repeat would begin it again.
    m_deadTimer.autoReset = false;
    m_deadTimer.Start(DEAD_DURATION);
    this->blackboard()->isOverrideRotation = true;
    this->SetPhysicController(false);
    this->PauseMove();
}

template <class T> void MeleeZombie<T>::StartDissolver()
{
    GoToStateDissolver();
    this->m_body.BeginDissolve();
}

template <class T> void MeleeZombie<T>::OnAttackTimer()
{
    this->blackboard()->AnimatorGoToAttack();
}

template <class T> void MeleeZombie<T>::OnDeadTimer()
{
    StartDissolver();
}

template <class T> void MeleeZombie<T>::OnTargetDeadHandler()
{
    // A dead zombie must not be pulled back into Spawn, which would stop the timer that leads to
    // its dissolve.
    if (this->blackboard()->isDead) return;
    this->TakeNextTarget();
    GoToStateSpawn();
}

// The layer is ignored, so the tag kept is that of the latest change on whichever layer reported
// it.
template <class T>
void MeleeZombie<T>::OnAnimatorStateChange(const engine::AnimatorStateInfo& state, int /*layer*/)
{
    this->blackboard()->animatorCurrentTag = state.tagHash;
}

// ---- The bite ------------------------------------------------------------------------------------------

template <class T> void MeleeZombie<T>::OnEnemyAttack()
{
    const T& board = *this->blackboard();
    if (board.settings.get() == nullptr) return;
    // The damage is the blackboard's value, recorded at spawn, and not the base value in the
    // settings.
    ZombieBite::Strike(*this, m_stopDistance, ZombieKindUtility::Reach(board, board.settings->attackDistance),
                       board.damage, 0.0f, board.settings->attackAngle);
}

// ---- Hits and death ------------------------------------------------------------------------------------

template <class T> void MeleeZombie<T>::OnHit(const IDamage& damage)
{
    T& board = *this->blackboard();
    if (board.settings.get() == nullptr) return;
    board.health -= damage.GetDamage(*this);
    ZombieKindUtility::SpawnBlood(board.settings->blood.get(), damage, this->Controller());
    ZombieKindUtility::RetargetToTurret(*this, damage);
    if (this->IsDead() && !board.isDead) CallOnDead(damage);
    // CallOnDead sets isDead through EndLife, so a killing hit skips the reaction and its change
    // of state.
    if (!board.isDead) PlayHitReaction();
}

template <class T> void MeleeZombie<T>::PlayHitReaction()
{
    this->blackboard()->AnimatorGoToHit();
    GoToStateHit();
}

// Needs settings, which OnHit has already checked. EndLife runs before OnDead is invoked, so
// listeners find the zombie already marked dead and in its Dead state.
template <class T> void MeleeZombie<T>::CallOnDead(const IDamage& damage)
{
    T& board = *this->blackboard();
    ZombieKillReport::AddKill(board.levelSettings.get(), *board.settings, false);
    EndLife();
    this->OnDead.Invoke(*this);
    this->EndKillReport(damage.GetAggressor());
}

// Ends the life without the kill record, OnDead call or kill report that CallOnDead makes. Without
// settings it only sets health to 0.
template <class T> void MeleeZombie<T>::Kill()
{
    T& board = *this->blackboard();
    if (board.isDead) return;
    board.health = 0.0f;
    if (board.settings.get() != nullptr) EndLife();
}

template <class T> void MeleeZombie<T>::EndLife()
{
    T& board = *this->blackboard();
    // Set first, so that a target-death or hit callback raised by the steps below sees the zombie
    // as dead.
    board.isDead = true;
    board.AnimatorGoToDead();
    this->LeavePlay();
    OnLifeEnd();
    GoToStateDead();
}

// ---- The voice ------------------------------------------------------------------------------------------

template <class T> void MeleeZombie<T>::PlayEventSound(FAudioClip* clip)
{
    m_sounds.PlayVoice(clip, this->transform()->position());
}

template <class T> void MeleeZombie<T>::StopEventSound()
{
    m_sounds.StopVoice();
}

} // namespace Vexmoor
