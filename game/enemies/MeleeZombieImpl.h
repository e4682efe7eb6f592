#pragma once

// The members of MeleeZombie<T>, included by the sources of the kinds that instantiate it.

#include "engine/core/FieldVisitor.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/Time.h"
#include "game/ai/BaseCharacterController.h"
#include "game/core/HitDamage.h"
#include "game/core/LayersAndTags.h"
#include "game/core/ObjectExtensions.h"
#include "game/enemies/MeleeZombie.h"
#include "game/weapons/TurretController.h"

namespace Vexmoor {

template <class T> MeleeZombie<T>::MeleeZombie() = default;

template <class T> void MeleeZombie<T>::VisitFields(engine::FieldVisitor& visitor)
{
    SpecialZombie<T>::VisitFields(visitor);
    engine::Field(visitor, "m_stopDistance", m_stopDistance);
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
    m_attackTimer.OnElapsed.Add(this, &MeleeZombie::OnAttackTimer);
    m_deadTimer.OnElapsed.Add(this, &MeleeZombie::OnDeadTimer);
    this->OnTargetDead.Add(this, &MeleeZombie::OnTargetDeadHandler);
}

template <class T> void MeleeZombie<T>::OnActivate()
{
    SpecialZombie<T>::OnActivate();
    m_dissolverTime = 0.0f;
    m_isDissolver = false;
    m_isDissolverCompleted = false;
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
    board.settings = &settings;
    board.spawner = spawnInfo.spawner;
    board.levelSettings = spawnInfo.levelSettings;
    board.health = spawnInfo.GetHealth(settings.health);
    board.damage = spawnInfo.GetDamage(settings.damage);
    board.spawnPointID = spawnInfo.spawnPointID;

    this->BeginSpawn(spawnInfo);
    this->SetMaterialFloat(this->SHADER_DISSOLVER_ID, 0.0f);
    if (engine::Animator* animator = this->m_animator.get()) {
        animator->SetFloat(T::AnimatorParameters::ATTACK_SPEED, spawnInfo.speed);
        animator->SetFloat(T::AnimatorParameters::WALK_SPEED, spawnInfo.speed);
    }
    this->SetTarget(SpecialZombieUtility::ZombieTarget(spawnInfo.targetManager.get()));
    // A copy back from the pool starts in Spawn with its timers stopped and its flags clear, whatever
    // state its last life ended in.
    Enter(MeleeZombieState::Spawn);
}

template <class T> bool MeleeZombie<T>::RedyToRemove() const
{
    if (m_isDissolver && m_isDissolverCompleted) return true;
    const engine::SkinnedMeshRenderer* body = this->m_bodyRenderer.get();
    return body != nullptr && !body->enabled();
}

// ---- Frame and state machine -----------------------------------------------------------------------------

template <class T> void MeleeZombie<T>::OnFrame()
{
    TurnToTarget();
    SpecialZombie<T>::OnFrame();
    const float dt = engine::Time::deltaTime();
    m_attackTimer.Update(dt);
    m_deadTimer.Update(dt);
}

template <class T> void MeleeZombie<T>::TurnToTarget()
{
    T& board = *this->blackboard();
    if (!board.isOverrideRotation || !board.isRotateToTarget) return;
    const ITarget* target = board.target.get();
    if (target == nullptr) return;
    const engine::Vector3 towards = target->transform()->position() - board.position;
    const engine::Vector3 horizontal(towards.x, 0.0f, towards.z);
    if (horizontal.sqrMagnitude() > 0.0f) board.rotation = engine::Quaternion::LookRotation(horizontal);
}

template <class T> void MeleeZombie<T>::OnLateFrame()
{
    SpecialZombie<T>::OnLateFrame();
    UpdateDissolve();
}

template <class T> void MeleeZombie<T>::UpdateDissolve()
{
    if (!m_isDissolver || m_isDissolverCompleted) return;
    const T& board = *this->blackboard();
    const float speed = board.settings ? board.settings->dissolverSpeed : 0.0f;
    m_dissolverTime += speed * board.deltaTime;
    this->SetMaterialFloat(this->SHADER_DISSOLVER_ID, m_dissolverTime);
    m_isDissolverCompleted = m_dissolverTime > 1.0f;
}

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
    const float reach = board.settings->attackDistance + board.target->GetRadius();
    switch (m_aiState) {
    case MeleeZombieState::Spawn:
    case MeleeZombieState::Attack:
        if (distance > reach * reach) WalkAfterTarget();
        break;
    case MeleeZombieState::Follow:
        if (distance < reach * reach) {
            board.AnimatorGoToAttack();
            this->PauseMove();
            GoToStateAttack();
        }
        break;
    case MeleeZombieState::Hit:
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
    board.isAttack = true;
    board.isOverrideRotation = true;
    board.isRotateToTarget = true;
    m_attackTimer.autoReset = true;
    m_attackTimer.Start(board.settings ? board.settings->attackDelay : 0.0f);
}

template <class T> void MeleeZombie<T>::GoToStateDead()
{
    if (m_aiState == MeleeZombieState::Dead) return;
    Enter(MeleeZombieState::Dead);
    m_deadTimer.autoReset = false;
    m_deadTimer.Start(DEAD_DURATION);
    this->blackboard()->isOverrideRotation = true;
    this->SetPhysicController(false);
    this->PauseMove();
}

template <class T> void MeleeZombie<T>::StartDissolver()
{
    GoToStateDissolver();
    m_dissolverTime = 0.0f;
    m_isDissolver = true;
    m_isDissolverCompleted = false;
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
    if (this->blackboard()->isDead) return;
    this->TakeNextTarget();
    GoToStateSpawn();
}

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
    // Judged from the pose the bite begins in, whatever a struck target does to the zombie meanwhile.
    const engine::Transform& body = *this->transform();
    const engine::Vector3 p = body.position();
    const engine::Vector3 f = body.forward();
    const ITarget* target = board.target.get();
    const float radius = board.settings->attackDistance + (target != nullptr ? target->GetRadius() : 0.0f);
    const float angle = board.settings->attackAngle;
    const float damage = board.damage;
    this->OverlapSphereAttack(
        p + engine::Vector3::up() + f * m_stopDistance, radius, LayersAndTags::Mask::ENEMY_RAYCAST,
        [p, f, angle](const engine::Collider& collider) {
            return !(engine::Vector3::Angle(f, collider.transform()->position() - p) > angle);
        },
        [this, damage](IAttackable& attackable, engine::Collider& collider) {
            attackable.ApplyDamage(HitDamage(damage, 0.0f, &collider, this, false));
        });
}

// ---- Hits and death ------------------------------------------------------------------------------------

template <class T> void MeleeZombie<T>::OnHit(const IDamage& damage)
{
    T& board = *this->blackboard();
    if (board.settings.get() == nullptr) return;
    board.health -= damage.GetDamage(*this);
    const BaseCharacterController* motor = this->Controller();
    const bool melee = damage.GetDamageType() == DamageType::Hit && motor != nullptr;
    SpecialZombieUtility::SpawnBlood(board.settings->blood.get(),
                                     melee ? motor->Center() : damage.GetPositon(), damage.GetDirection(),
                                     nullptr);
    if (auto* turret = dynamic_cast<Weapons::TurretController*>(damage.GetAggressor()))
        this->SetTarget(turret);
    if (this->IsDead() && !board.isDead) CallOnDead(damage);
    if (!board.isDead) PlayHitReaction();
}

template <class T> void MeleeZombie<T>::PlayHitReaction()
{
    this->blackboard()->AnimatorGoToHit();
    GoToStateHit();
}

template <class T> void MeleeZombie<T>::CallOnDead(const IDamage& damage)
{
    T& board = *this->blackboard();
    SpecialZombieUtility::AddKill(board.levelSettings.get(), *board.settings);
    EndLife();
    this->OnDead.Invoke(*this);
    this->EndKillReport(damage.GetAggressor());
}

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
    board.isDead = true;
    board.AnimatorGoToDead();
    this->LeavePlay();
    OnLifeEnd();
    GoToStateDead();
}

// ---- The voice ------------------------------------------------------------------------------------------

template <class T> void MeleeZombie<T>::PlayEventSound(FAudioClip* clip)
{
    SpecialZombieUtility::StartVoice(m_sound, clip, this->transform()->position());
}

template <class T> void MeleeZombie<T>::StopEventSound()
{
    SpecialZombieUtility::StopVoice(m_sound);
}

} // namespace Vexmoor
