/*
 * Holds the life that two kinds of police zombie share, with the blackboard and settings types as
 * template parameters. Creation builds the body parts and hooks up the helmet, shield and timer
 * events; BeginLife then prepares a pooled copy for each spawn. The states use the shared steps
 * for stagger, attack, death and dissolve. A blow goes through TakeBlow, which only lowers health,
 * while ReportKill and Kill are the two ways into the dead state, with and without credit. The
 * blackboard carries the flags that connect them.
 */
#include "game/enemies/ZombiePolice.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/Exceptions.h"
#include "engine/core/FieldVisitor.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "game/ai/TargetManager.h"
#include "game/enemies/ZombieKillReport.h"
#include "game/enemies/ZombieKindUtility.h"
#include "game/enemies/ZombiePoliceRiotBlackboard.h"
#include "game/enemies/ZombiePoliceRiotSettings.h"
#include "game/enemies/ZombiePoliceStrongBlackboard.h"
#include "game/enemies/ZombiePoliceStrongSettings.h"

namespace Vexmoor {

template <class B, class S>
ZombiePolice<B, S>::ZombiePolice() : m_furyTimer(INITIAL_FURY_TIME, false, nullptr)
{
}
template <class B, class S> ZombiePolice<B, S>::~ZombiePolice() = default;

template <class B, class S> void ZombiePolice<B, S>::VisitFields(engine::FieldVisitor& visitor)
{
    GameAIController<B>::VisitFields(visitor);
    engine::Field(visitor, "m_stopDistance", m_stopDistance);
    m_parts.VisitFields(visitor);
}

// ---- Creation and the pooled life ------------------------------------------------------------------

template <class B, class S> void ZombiePolice<B, S>::OnCreate()
{
    GameAIController<B>::OnCreate();
    m_spawnAnimation = this->template GetComponent<CharacterSpawnAnimation>();
    // An unseen zombie must go on moving: BeginLife turns on root motion, which needs a running
    // animator, so neither the skin nor the animator may rest off screen.
    if (engine::SkinnedMeshRenderer* body = m_parts.BodyRenderer()) body->SetUpdateWhenOffscreen(true);
    if (engine::Animator* animator = this->m_animator.get())
        animator->SetCullingMode(engine::AnimatorCullingMode::AlwaysAnimate);
    // The helmet and shield are used without a null check, so Build must have run by now.
    m_parts.Helmet()->OnDie.Add(this, &ZombiePolice::OnHelmetBroken);
    m_parts.Shield()->OnDie.Add(this, &ZombiePolice::OnShieldDie);
    this->OnTargetDead.Add(this, &ZombiePolice::OnTargetDeadHandler);
    m_furyTimer.OnElapsed.Add(this, &ZombiePolice::OnFuryTimer);
    m_attackTimer.OnElapsed.Add(this, &ZombiePolice::OnAttackTimer);
    m_deadTimer.OnElapsed.Add(this, &ZombiePolice::OnDeadTimer);
}

template <class B, class S> void ZombiePolice<B, S>::OnCreateBlackboard(B& blackboard)
{
    // Build comes first, because the getters below hand out what it makes.
    m_parts.Build(*this);
    blackboard.headCollider = m_parts.HeadVolume();
    blackboard.bodyCollider = m_parts.BodyVolume();
    // Decided at compile time: a blackboard without a helmmet field skips this block, so one body
    // serves both kinds.
    if constexpr (requires { blackboard.helmmet; }) {
        blackboard.helmmet = m_parts.Helmet();
        blackboard.shield = m_parts.Shield();
    }
}

template <class B, class S> void ZombiePolice<B, S>::OnStart()
{
    GameAIController<B>::OnStart();
    m_parts.CollectMaterials();
}

template <class B, class S> void ZombiePolice<B, S>::OnActivate()
{
    GameAIController<B>::OnActivate();
    // Removes the dissolve of a former life before the copy is offered as a target again.
    m_parts.ClearDissolve();
    TargetManager::Add(this);
}

template <class B, class S> void ZombiePolice<B, S>::OnDeactivate()
{
    GameAIController<B>::OnDeactivate();
    m_parts.HideVolumes();
    // A copy back in its pool is no target: no soldier or turret may pick it.
    TargetManager::Remove(this);
    StopTimers();
}

template <class B, class S> void ZombiePolice<B, S>::OnDestroyed()
{
    // Unhooked before Destroy takes the parts away. Unlike in OnCreate the parts are checked for
    // null.
    if (ZombieShield* helmet = m_parts.Helmet()) helmet->OnDie.Remove(this, &ZombiePolice::OnHelmetBroken);
    if (ZombieShield* shield = m_parts.Shield()) shield->OnDie.Remove(this, &ZombiePolice::OnShieldDie);
    m_parts.Destroy();
    GameAIController<B>::OnDestroyed();
}

// Stopping, updating and counting all walk the same Timers list, so a timer missing from it would
// neither run nor be stopped on return to the pool.
template <class B, class S> void ZombiePolice<B, S>::StopTimers()
{
    for (Timer* timer : Timers())
        timer->Stop();
}

template <class B, class S> void ZombiePolice<B, S>::UpdateTimers()
{
    const float dt = engine::Time::deltaTime();
    for (Timer* timer : Timers())
        timer->Update(dt);
}

template <class B, class S> int ZombiePolice<B, S>::ActiveTimerCount() const
{
    return static_cast<int>(
        std::ranges::count_if(Timers(), [](const Timer* timer) { return timer->IsActive(); }));
}

template <class B, class S> S& ZombiePolice<B, S>::TakeSettings(const SpawnInfo& spawnInfo) const
{
    EnemySettings* kind = spawnInfo.enemySettings.get();
    // The type must match exactly, so settings derived from S are refused too. This check is what
    // makes the static_cast below valid. Null settings also throw, with their own message.
    if (kind == nullptr || typeid(*kind) != typeid(S))
        throw engine::InvalidOperationException(
            "Police zombie " + this->gameObject()->name() + ": spawned with " +
            (kind != nullptr ? "the settings " + kind->name() + ", which are not of its kind"
                             : "no settings"));
    return static_cast<S&>(*kind);
}

// Call it with the settings from TakeSettings. Old animator and timer state goes first, then
// armour and position are set, and the target is chosen last.
template <class B, class S> void ZombiePolice<B, S>::BeginLife(const SpawnInfo& spawnInfo, const S& settings)
{
    // A pooled copy keeps what its former life left on the animator and in its timers.
    engine::Animator& animator = *this->m_animator;
    animator.SetEnabled(true);
    this->ResetAnimatorParameters();
    this->blackboard()->isRootMotion = true;
    StopTimers();
    ZombieKindUtility::StartFadeIn(m_spawnAnimation.get(), spawnInfo);
    // The shield's health comes first and the helmet's second; both are passed through the spawn's
    // own GetHealth.
    m_parts.Arm(spawnInfo.GetHealth(settings.shieldHealth), spawnInfo.GetHealth(settings.helmetHealth));
    this->SetSpawnPosition(spawnInfo.position, spawnInfo.rotation, spawnInfo.scale);
    // One spawn speed drives both attack and walk, so a faster zombie also strikes faster.
    animator.SetFloat(B::AnimatorParameters::ATTACK_SPEED, spawnInfo.speed);
    animator.SetFloat(B::AnimatorParameters::WALK_SPEED, spawnInfo.speed);
    this->SetTarget(ZombieKindUtility::ZombieTarget(spawnInfo.targetManager.get()));
}

// ---- The states' shared steps ------------------------------------------------------------------------

template <class B, class S> void ZombiePolice<B, S>::StartDissolver()
{
    GoToStateDissolver();
    m_parts.StartDissolve();
}

// While isFury is set, further staggers are ignored, so a stream of blows cannot hold the zombie
// in the hit state. With furyDuration at 5, a blow at 0 seconds staggers and one at 2 seconds does
// not.
template <class B, class S> void ZombiePolice<B, S>::Stagger()
{
    B& board = *this->blackboard();
    if (board.isFury) return;
    board.AnimatorGoToHit();
    GoToStateHit();
    m_furyTimer.autoReset = false;
    m_furyTimer.Start(board.settings->furyDuration);
    // Set last, so whatever runs inside the calls above still reads isFury as false.
    board.isFury = true;
}

template <class B, class S> void ZombiePolice<B, S>::BeginAttack()
{
    B& board = *this->blackboard();
    board.isAttack = true;
    board.isOverrideRotation = true;
    board.isRotateToTarget = true;
    // Repeats, unlike the fury and death timers: with attackDelay at 1.5 it elapses at 1.5
    // seconds, at 3 and so on until it is stopped.
    m_attackTimer.autoReset = true;
    m_attackTimer.Start(board.settings->attackDelay);
}

// Death elapses once, after DEAD_DURATION. Physics and movement are switched off at the start, so
// the body no longer blocks or walks meanwhile.
template <class B, class S> void ZombiePolice<B, S>::BeginDeath()
{
    m_deadTimer.autoReset = false;
    m_deadTimer.Start(DEAD_DURATION);
    this->blackboard()->isOverrideRotation = true;
    this->SetPhysicController(false);
    this->PauseMove();
}

// ---- Answers ---------------------------------------------------------------------------------------

template <class B, class S> bool ZombiePolice<B, S>::IsDead() const
{
    // Strictly below: a zombie exactly at DEAD_HEALTH still lives.
    return this->blackboard()->health < DEAD_HEALTH;
}

template <class B, class S> engine::Sprite* ZombiePolice<B, S>::GetRadarIcon() const
{
    const S* settings = this->blackboard()->settings.get();
    // Without settings there is no icon, and callers must accept null.
    return settings != nullptr ? settings->radarIcon.get() : nullptr;
}

template <class B, class S> void ZombiePolice<B, S>::ReceiveAction(const LevelAction& action)
{
    ZombieKindUtility::PointGuideArrow(action, this->transform());
}

template <class B, class S> void ZombiePolice<B, S>::OnUpdateTargets()
{
    ZombieKindUtility::TakeTargetWhenNone(*this);
}

template <class B, class S>
void ZombiePolice<B, S>::OnAnimatorStateChange(const engine::AnimatorStateInfo& state, int /*layer*/)
{
    // The layer is ignored, so the latest change on any layer sets the tag.
    this->blackboard()->animatorCurrentTag = state.tagHash;
}

template <class B, class S> void ZombiePolice<B, S>::OnEditorReset()
{
    GameAIController<B>::OnEditorReset();
    ZombiePoliceBody::SetTemplateLayers(*this->gameObject(), m_parts);
}

template <class B, class S> void ZombiePolice<B, S>::OnLateFrame()
{
    GameAIController<B>::OnLateFrame();
    const B& board = *this->blackboard();
    const S* settings = board.settings.get();
    // Without settings the speed is 0, so a dissolve does not advance.
    m_parts.UpdateDissolve(settings != nullptr ? settings->dissolverSpeed : 0.0f, board.deltaTime);
}

// Reads the settings without a check, so it needs a zombie that has been given them.
template <class B, class S> float ZombiePolice<B, S>::Reach() const
{
    const B& board = *this->blackboard();
    return ZombieKindUtility::Reach(board, board.settings->attackDistance);
}

template <class B, class S> float ZombiePolice<B, S>::TargetDistanceSquared() const
{
    return ZombieKindUtility::TargetDistanceSquared(*this->blackboard());
}

template <class B, class S> void ZombiePolice<B, S>::LookAtTarget()
{
    ZombieKindUtility::LookAtTarget(*this->blackboard());
}

// ---- Events --------------------------------------------------------------------------------------------

template <class B, class S> void ZombiePolice<B, S>::OnTargetDeadHandler()
{
    this->SetTarget(ZombieKindUtility::ZombieTarget(TargetManager::Instance()));
    // A dead zombie keeps its course to the dissolve: back in Spawn it would never leave its wave.
    if (IsDead()) return;
    GoToStateSpawn();
}

template <class B, class S> void ZombiePolice<B, S>::OnHelmetBroken()
{
    // The head can be hit as a volume of its own only once the helmet is gone.
    m_parts.ShowHeadVolume();
}

template <class B, class S> void ZombiePolice<B, S>::OnShieldBroken()
{
    // From here on TakeBlow works out damage without the shield, and ReportKill leaves out the
    // shield's death sound.
    this->blackboard()->isShieldActive = false;
}

template <class B, class S> void ZombiePolice<B, S>::PlayEventSound(FAudioClip* clip)
{
    m_parts.PlayEventSound(clip, this->transform()->position());
}

template <class B, class S> void ZombiePolice<B, S>::StopEventSound()
{
    m_parts.StopEventSound();
}

// ---- Damage and death ----------------------------------------------------------------------------------

template <class B, class S> float ZombiePolice<B, S>::TakeBlow(const IDamage& damage)
{
    B& board = *this->blackboard();
    const S& settings = *board.settings;
    // The shield flag and the absorption setting both go into the sum, so the same blow can cost
    // different amounts before and after the shield breaks.
    const float amount = ZombiePoliceBody::BodyDamage(damage, *this, board.isShieldActive,
                                                      settings.shieldAbsorgExplosiveDamage);
    board.health -= amount;
    ZombieKindUtility::SpawnBlood(settings.blood.get(), damage, this->Controller());
    ZombieKindUtility::RetargetToTurret(*this, damage);
    // Death is not decided here: the caller has to test IsDead afterwards and call ReportKill
    // itself.
    return amount;
}

template <class B, class S> void ZombiePolice<B, S>::ReportKill(const IDamage& damage)
{
    B& board = *this->blackboard();
    S& settings = *board.settings;
    ZombieKillReport::AddKill(board.levelSettings.get(), settings, false);
    // Set before the event and the broadcast below, so their listeners already find the zombie
    // marked dead.
    board.isDead = true;
    board.AnimatorGoToDead();
    m_parts.HideVolumes();
    ZombieKillReport::LeaveSpawner(board.spawner.get(), *this);
    GoToStateDead();
    // Taken off the target list before OnDead, so a listener looking for a new target does not
    // find this one.
    TargetManager::Remove(this);
    if (board.isShieldActive)
        ZombiePoliceBody::PlayPoliceSound(ZombiePoliceBody::DEATH_SHIELD, this->transform());
    this->OnDead.Invoke(*this);
    this->AddEnemyKillInPlayerStats(damage.GetAggressor(), &settings);
    ZombieKillReport::BroadcastKill();
}

// Goes through the same closing steps as ReportKill but adds no kill, raises no OnDead and writes
// no player statistics. An already dead zombie is left alone.
template <class B, class S> void ZombiePolice<B, S>::Kill()
{
    if (IsDead()) return;
    B& board = *this->blackboard();
    board.health = 0.0f;
    // No later blow makes a kill report of this death.
    board.isDead = true;
    board.AnimatorGoToDead();
    m_parts.HideVolumes();
    ZombieKillReport::LeaveSpawner(board.spawner.get(), *this);
    TargetManager::Remove(this);
    GoToStateDead();
}

// The member bodies are defined in this source file, so each kind must be instantiated here; a new
// pair of types without such a line would fail to link.
template class ZombiePolice<ZombiePoliceStrongBlackboard, ZombiePoliceStrongSettings>;
template class ZombiePolice<ZombiePoliceRiotBlackboard, ZombiePoliceRiotSettings>;

} // namespace Vexmoor
