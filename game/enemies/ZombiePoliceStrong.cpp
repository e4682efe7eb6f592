#include "game/enemies/ZombiePoliceStrong.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/Exceptions.h"
#include "engine/core/FieldVisitor.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "game/ai/TargetManager.h"
#include "game/ai/TargetUtility.h"
#include "game/enemies/ZombiePoliceStrongSettings.h"

namespace Vexmoor {

namespace {
using Parameters = ZombiePoliceStrongBlackboard::AnimatorParameters;
using State = ZombiePoliceStrongState;
} // namespace

ZombiePoliceStrong::ZombiePoliceStrong() : m_furyTimer(INITIAL_FURY_TIME, false, nullptr) {}

ZombiePoliceStrong::~ZombiePoliceStrong() = default;

void ZombiePoliceStrong::VisitFields(engine::FieldVisitor& visitor)
{
    GameAIController::VisitFields(visitor);
    engine::Field(visitor, "m_stopDistance", m_stopDistance);
    m_parts.VisitFields(visitor);
}

// ---- Creation and the pooled life ------------------------------------------------------------------

void ZombiePoliceStrong::OnCreate()
{
    GameAIController::OnCreate();
    m_spawnAnimation = GetComponent<CharacterSpawnAnimation>();
    if (engine::SkinnedMeshRenderer* body = m_parts.BodyRenderer()) body->SetUpdateWhenOffscreen(true);
    if (engine::Animator* animator = m_animator.get())
        animator->SetCullingMode(engine::AnimatorCullingMode::AlwaysAnimate);
    m_parts.Helmet()->OnDie.Add(this, &ZombiePoliceStrong::OnHelmetBroken);
    m_parts.Shield()->OnDie.Add(this, &ZombiePoliceStrong::OnShieldBroken);
    m_furyTimer.OnElapsed.Add(this, &ZombiePoliceStrong::OnFuryTimer);
    OnTargetDead.Add(this, &ZombiePoliceStrong::OnTargetDeadHandler);
    m_attackTimer.OnElapsed.Add(this, &ZombiePoliceStrong::OnAttackTimer);
    m_deadTimer.OnElapsed.Add(this, &ZombiePoliceStrong::OnDeadTimer);
    m_defenseTimer.OnElapsed.Add(this, &ZombiePoliceStrong::OnDefenseTimer);
}

void ZombiePoliceStrong::OnCreateBlackboard(ZombiePoliceStrongBlackboard& blackboard)
{
    m_parts.Build(*this);
    blackboard.headCollider = m_parts.HeadVolume();
    blackboard.bodyCollider = m_parts.BodyVolume();
    blackboard.helmmet = m_parts.Helmet();
    blackboard.shield = m_parts.Shield();
}

void ZombiePoliceStrong::OnStart()
{
    GameAIController::OnStart();
    m_parts.CollectMaterials();
}

void ZombiePoliceStrong::OnActivate()
{
    GameAIController::OnActivate();
    m_parts.ClearDissolve();
    TargetManager::Add(this);
}

void ZombiePoliceStrong::OnDeactivate()
{
    GameAIController::OnDeactivate();
    m_parts.HideVolumes();
    // A copy back in its pool is no target: no soldier or turret may pick it.
    TargetManager::Remove(this);
    for (Timer* timer : Timers())
        timer->Stop();
}

void ZombiePoliceStrong::OnDestroyed()
{
    if (ZombieShield* helmet = m_parts.Helmet())
        helmet->OnDie.Remove(this, &ZombiePoliceStrong::OnHelmetBroken);
    if (ZombieShield* shield = m_parts.Shield())
        shield->OnDie.Remove(this, &ZombiePoliceStrong::OnShieldBroken);
    m_parts.Destroy();
    GameAIController::OnDestroyed();
}

void ZombiePoliceStrong::Spawn(const SpawnInfo& spawnInfo)
{
    ZombiePoliceStrongBlackboard& board = *blackboard();
    EnemySettings* kind = spawnInfo.enemySettings.get();
    auto* settings = kind != nullptr && typeid(*kind) == typeid(ZombiePoliceStrongSettings)
                         ? static_cast<ZombiePoliceStrongSettings*>(kind)
                         : nullptr;
    if (settings == nullptr)
        throw engine::InvalidOperationException(
            "ZombiePoliceStrong " + name() + ": spawned with " +
            (kind != nullptr ? "the settings " + kind->name() : "no settings") +
            ", a ZombiePoliceStrongSettings is needed");
    board.settings = settings;
    board.spawner = spawnInfo.spawner;
    board.levelSettings = spawnInfo.levelSettings;
    board.health = spawnInfo.GetHealth(settings->health);
    board.damage = spawnInfo.GetDamage(settings->damage);
    board.spawnPointID = spawnInfo.spawnPointID;

    // A pooled copy keeps what its former life left on the animator and in its timers.
    engine::Animator& animator = *m_animator;
    animator.SetEnabled(true);
    ResetAnimatorParameters();
    board.isRootMotion = true;
    for (Timer* timer : Timers())
        timer->Stop();

    if (spawnInfo.IsSpawnColorAnimation())
        if (CharacterSpawnAnimation* fade = m_spawnAnimation.get()) {
            fade->SetSpeed(spawnInfo.spawnAnimationSpeed);
            fade->StartAnimation();
        }
    m_parts.Arm(spawnInfo.GetHealth(settings->shieldHealth), spawnInfo.GetHealth(settings->helmetHealth));
    SetSpawnPosition(spawnInfo.position, spawnInfo.rotation, spawnInfo.scale);
    animator.SetFloat(Parameters::ATTACK_SPEED, spawnInfo.speed);
    animator.SetFloat(Parameters::WALK_SPEED, spawnInfo.speed);

    if (TargetManager* targets = spawnInfo.targetManager.get())
        SetTarget(targets->Get(TargetUtility::ZOMBIE_TARGETS));
    Enter(State::Spawn);
}

// ---- Answers ---------------------------------------------------------------------------------------

bool ZombiePoliceStrong::IsDead() const
{
    return blackboard()->health < DEAD_HEALTH;
}

engine::Sprite* ZombiePoliceStrong::GetRadarIcon() const
{
    const ZombiePoliceStrongSettings* settings = blackboard()->settings.get();
    return settings != nullptr ? settings->radarIcon.get() : nullptr;
}

void ZombiePoliceStrong::ReceiveAction(const LevelAction& action)
{
    ZombiePoliceBody::PointGuideArrow(action, transform());
}

void ZombiePoliceStrong::OnUpdateTargets()
{
    if (blackboard()->target) return;
    if (TargetManager* targets = TargetManager::Instance())
        SetTarget(targets->Get(TargetUtility::ZOMBIE_TARGETS));
}

void ZombiePoliceStrong::OnAnimatorStateChange(const engine::AnimatorStateInfo& state, int /*layer*/)
{
    blackboard()->animatorCurrentTag = state.tagHash;
}

int ZombiePoliceStrong::ActiveTimerCount() const
{
    return static_cast<int>(
        std::ranges::count_if(Timers(), [](const Timer* timer) { return timer->IsActive(); }));
}

std::array<const Timer*, ZombiePoliceStrong::TIMER_COUNT> ZombiePoliceStrong::Timers() const
{
    return {&m_furyTimer, &m_attackTimer, &m_deadTimer, &m_defenseTimer};
}

std::array<Timer*, ZombiePoliceStrong::TIMER_COUNT> ZombiePoliceStrong::Timers()
{
    return {&m_furyTimer, &m_attackTimer, &m_deadTimer, &m_defenseTimer};
}

void ZombiePoliceStrong::OnEditorReset()
{
    GameAIController::OnEditorReset();
    ZombiePoliceBody::SetTemplateLayers(*gameObject(), m_parts);
}

// ---- Frame -----------------------------------------------------------------------------------------

void ZombiePoliceStrong::OnFrame()
{
    TurnToTarget();
    GameAIController::OnFrame();
    const float dt = engine::Time::deltaTime();
    for (Timer* timer : Timers())
        timer->Update(dt);
}

void ZombiePoliceStrong::TurnToTarget()
{
    ZombiePoliceStrongBlackboard& board = *blackboard();
    if (board.isOverrideRotation && board.isRotateToTarget) ZombiePoliceBody::LookAtTarget(board);
}

void ZombiePoliceStrong::OnLateFrame()
{
    GameAIController::OnLateFrame();
    const ZombiePoliceStrongBlackboard& board = *blackboard();
    const ZombiePoliceStrongSettings* settings = board.settings.get();
    m_parts.UpdateDissolve(settings != nullptr ? settings->dissolverSpeed : 0.0f, board.deltaTime);
}

// ---- The state machine ---------------------------------------------------------------------------------

float ZombiePoliceStrong::TargetDistanceSquared() const
{
    return ZombiePoliceBody::TargetDistanceSquared(*blackboard());
}

float ZombiePoliceStrong::ReachSquared() const
{
    const ZombiePoliceStrongBlackboard& board = *blackboard();
    const float reach = ZombiePoliceBody::Reach(board, board.settings->attackDistance);
    return reach * reach;
}

void ZombiePoliceStrong::ArtificialIntelligenceUpdate()
{
    ZombiePoliceStrongBlackboard& board = *blackboard();
    if (board.settings.get() == nullptr) return;
    switch (m_aiState) {
    case State::Spawn:
        board.AnimatorGoToWalk();
        MoveToTarget(board.target.get());
        GoToStateFollow(0.0f);
        break;
    case State::Follow:
        TickFollow();
        break;
    case State::Attack:
        if (TargetDistanceSquared() > ReachSquared()) {
            board.AnimatorGoToWalk();
            MoveToTarget(board.target.get());
            GoToStateFollow(0.0f);
        }
        break;
    case State::Defense:
        if (TargetDistanceSquared() < ReachSquared()) {
            board.AnimatorGoToAttack();
            PauseMove();
            GoToStateAttack();
        }
        break;
    case State::Hit:
        board.AnimatorGotToWalkShield();
        MoveToTarget(board.target.get());
        GoToStateFollow(board.settings->walkShielduration);
        break;
    case State::Dead:
    case State::Dissolver:
        break;
    }
}

void ZombiePoliceStrong::TickFollow()
{
    ZombiePoliceStrongBlackboard& board = *blackboard();
    if (TargetDistanceSquared() < ReachSquared()) {
        board.AnimatorGoToAttack();
        PauseMove();
        GoToStateAttack();
    }
    if (board.shieldTime > DEAD_HEALTH) {
        board.shieldTime -= board.aiRefershTime;
        if (board.shieldTime < DEAD_HEALTH) board.AnimatorGoToWalk();
    }
}

void ZombiePoliceStrong::StopAndReset()
{
    m_attackTimer.Stop();
    m_deadTimer.Stop();
    m_defenseTimer.Stop();
    ZombiePoliceStrongBlackboard& board = *blackboard();
    board.isAttack = false;
    board.isOverrideRotation = false;
    board.isRotateToTarget = false;
    board.shieldTime = 0.0f;
}

void ZombiePoliceStrong::Enter(ZombiePoliceStrongState state)
{
    StopAndReset();
    m_aiState = state;
}

void ZombiePoliceStrong::GoToStateSpawn()
{
    if (m_aiState != State::Spawn) Enter(State::Spawn);
}

void ZombiePoliceStrong::GoToStateFollow(float shieldTime)
{
    if (m_aiState == State::Follow) return;
    Enter(State::Follow);
    blackboard()->shieldTime = shieldTime;
}

void ZombiePoliceStrong::GoToStateAttack()
{
    if (m_aiState == State::Attack) return;
    Enter(State::Attack);
    ZombiePoliceStrongBlackboard& board = *blackboard();
    board.isAttack = true;
    board.isOverrideRotation = true;
    board.isRotateToTarget = true;
    m_attackTimer.autoReset = true;
    m_attackTimer.Start(board.settings->attackDelay);
}

void ZombiePoliceStrong::GoToStateDefense()
{
    if (m_aiState == State::Defense) return;
    Enter(State::Defense);
    m_defenseTimer.autoReset = false;
    m_defenseTimer.Start(blackboard()->settings->defenseDuration);
}

void ZombiePoliceStrong::GoToStateHit()
{
    if (m_aiState != State::Hit) Enter(State::Hit);
}

void ZombiePoliceStrong::GoToStateDead()
{
    if (m_aiState == State::Dead) return;
    Enter(State::Dead);
    m_deadTimer.autoReset = false;
    m_deadTimer.Start(DEAD_DURATION);
    blackboard()->isOverrideRotation = true;
    SetPhysicController(false);
    PauseMove();
}

void ZombiePoliceStrong::GoToStateDissolver()
{
    if (m_aiState != State::Dissolver) Enter(State::Dissolver);
}

void ZombiePoliceStrong::StartDissolver()
{
    GoToStateDissolver();
    m_parts.StartDissolve();
}

// ---- Timers and events -------------------------------------------------------------------------------

void ZombiePoliceStrong::OnAttackTimer()
{
    blackboard()->AnimatorGoToAttack();
}

void ZombiePoliceStrong::OnDefenseTimer()
{
    ZombiePoliceStrongBlackboard& board = *blackboard();
    board.AnimatorGotToWalkShield();
    MoveToTarget(board.target.get());
    GoToStateFollow(board.settings->walkShielduration);
}

void ZombiePoliceStrong::OnDeadTimer()
{
    StartDissolver();
}

void ZombiePoliceStrong::OnFuryTimer()
{
    blackboard()->isFury = false;
}

void ZombiePoliceStrong::OnTargetDeadHandler()
{
    if (TargetManager* targets = TargetManager::Instance())
        SetTarget(targets->Get(TargetUtility::ZOMBIE_TARGETS));
    // A dead zombie keeps its course to the dissolve: back in Spawn it would never leave its wave.
    if (IsDead() || m_aiState == State::Dead || m_aiState == State::Dissolver) return;
    GoToStateSpawn();
}

void ZombiePoliceStrong::OnHelmetBroken()
{
    m_parts.ShowHeadVolume();
}

void ZombiePoliceStrong::OnShieldBroken()
{
    blackboard()->isShieldActive = false;
}

// ---- Damage, death and the bite ------------------------------------------------------------------------

void ZombiePoliceStrong::OnHit(const IDamage& damage)
{
    ZombiePoliceStrongBlackboard& board = *blackboard();
    const ZombiePoliceStrongSettings* settings = board.settings.get();
    if (settings == nullptr) return;
    board.health -= ZombiePoliceBody::BodyDamage(damage, *this, board.isShieldActive,
                                                 settings->shieldAbsorgExplosiveDamage);
    ZombiePoliceBody::SpawnBlood(settings->blood.get(), damage, Controller());
    ZombiePoliceBody::RetargetToTurret(*this, damage);
    if (IsDead() && !board.isDead) {
        CallOnDead(damage);
        return;
    }
    if (board.isAttack || IsDead()) return;
    React();
}

void ZombiePoliceStrong::React()
{
    ZombiePoliceStrongBlackboard& board = *blackboard();
    if (!board.isShieldActive) {
        if (board.isFury) return;
        board.AnimatorGoToHit();
        GoToStateHit();
        m_furyTimer.autoReset = false;
        m_furyTimer.Start(board.settings->furyDuration);
        board.isFury = true;
        return;
    }
    // Behind the shield, hits cause nothing.
    if (board.shieldTime < DEAD_HEALTH) {
        board.AnimatorGoToDenfese();
        GoToStateDefense();
    }
}

void ZombiePoliceStrong::CallOnDead(const IDamage& damage)
{
    ZombiePoliceStrongBlackboard& board = *blackboard();
    ZombiePoliceStrongSettings& settings = *board.settings;
    ZombiePoliceBody::AddKill(board.levelSettings.get(), settings);
    board.isDead = true;
    board.AnimatorGoToDead();
    m_parts.HideVolumes();
    ZombiePoliceBody::LeaveSpawner(board.spawner.get(), *this);
    GoToStateDead();
    TargetManager::Remove(this);
    if (board.isShieldActive) ZombiePoliceBody::PlayPoliceSound(ZombiePoliceBody::DEATH_SHIELD, transform());
    OnDead.Invoke(*this);
    AddEnemyKillInPlayerStats(damage.GetAggressor(), &settings);
    ZombiePoliceBody::BroadcastKill();
}

void ZombiePoliceStrong::Kill()
{
    if (IsDead()) return;
    ZombiePoliceStrongBlackboard& board = *blackboard();
    board.health = 0.0f;
    // No later blow makes a kill report of this death.
    board.isDead = true;
    board.AnimatorGoToDead();
    m_parts.HideVolumes();
    ZombiePoliceBody::LeaveSpawner(board.spawner.get(), *this);
    TargetManager::Remove(this);
    GoToStateDead();
}

void ZombiePoliceStrong::OnEnemyAttack()
{
    const ZombiePoliceStrongBlackboard& board = *blackboard();
    const ZombiePoliceStrongSettings* settings = board.settings.get();
    if (settings == nullptr) return;
    ZombiePoliceBody::Attack(*this, m_stopDistance, ZombiePoliceBody::Reach(board, settings->attackDistance),
                             settings->attackAngle, board.damage, settings->force);
}

void ZombiePoliceStrong::PlayEventSound(FAudioClip* clip)
{
    m_parts.PlayEventSound(clip, transform()->position());
}

void ZombiePoliceStrong::StopEventSound()
{
    m_parts.StopEventSound();
}

} // namespace Vexmoor
