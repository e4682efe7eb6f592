/*
 * Turns a zombie's recorded state into animator parameters and answers questions about its target,
 * with the geometry left to ZombieKindUtility. Refresh wipes the data of the previous use and
 * TakeSpawnRecord fills in the stats and references, so a Refresh after it would lose the spawn.
 * State entries reset their flags through ResetStateFlags, and the AnimatorGoTo commands write
 * parameters, many of them through SetGaits and ClearGaitsMoving. The animator is dereferenced
 * without a test, so it must be bound before any command runs.
 */
#include "game/enemies/BaseZombieBlackboard.h"

#include "engine/animation/Animator.h"
#include "engine/core/Random.h"
#include "game/ai/SoundInfo.h"
#include "game/enemies/BaseZombieSettings.h"
#include "game/enemies/SpawnInfo.h"
#include "game/enemies/ZombieKindUtility.h"
#include "game/player/PlayerHandler.h"

namespace Vexmoor {

namespace {
using Parameters = BaseZombieBlackboard::AnimatorParameters;
using Tags = BaseZombieBlackboard::AnimatorTags;

// The attack variants the controllers hold, standing and crawling.
constexpr int ATTACK_VARIANTS = 7;
constexpr int CRAWL_ATTACK_VARIANTS = 3;
constexpr int IDLE_VARIANTS = 2;
constexpr int HIT_VARIANTS = 2;
// The modulus of the gait counters: they hold 0 or 1, while the animator is sent 1 or 2.
constexpr int GAIT_VARIANTS = 2;
} // namespace

BaseZombieBlackboard::BaseZombieBlackboard() = default;
BaseZombieBlackboard::~BaseZombieBlackboard() = default;

bool BaseZombieBlackboard::FollowAnimationOf(ZombieAttitude attitude, float r, MoveAnimation& gait)
{
    using Gait = MoveAnimation;
    // The limits are cumulative, so the first one above r wins: Normal with r = 85 fails 40 and
    // 80, passes 90 and gives Run. Its bands are thus 40, 40, 10 and 10 wide. There is no default
    // case, so an unlisted attitude drops through to the false below with gait untouched.
    switch (attitude) {
    case ZombieAttitude::Normal:
        gait = r < 40.0f ? Gait::Walk : r < 80.0f ? Gait::FastWalk : r < 90.0f ? Gait::Run : Gait::FastRun;
        return true;
    case ZombieAttitude::Easy:
        gait = r < 60.0f ? Gait::Walk : Gait::FastWalk;
        return true;
    case ZombieAttitude::Hard:
        gait = r < 10.0f ? Gait::Walk : r < 40.0f ? Gait::FastWalk : r < 80.0f ? Gait::Run : Gait::FastRun;
        return true;
    case ZombieAttitude::Extreme:
        gait = r < 60.0f ? Gait::Run : Gait::FastRun;
        return true;
    }
    return false;
}

void BaseZombieBlackboard::NextGaitVariants(GaitVariants& counters) const
{
    // The counters belong to the caller and are changed in place before they are sent: all at 0,
    // they become 1 and send 2, and the next call brings them back to 0 and sends 1.
    for (int& variant : counters)
        variant = (variant + 1) % GAIT_VARIANTS;
    engine::Animator& driven = *animator;
    // The slots follow the MOVE_..._INDEX constants, not the values of MoveAnimation: fast walk is
    // slot 3 here but value 1 in the enum, so the enum must not be used as an index.
    driven.SetInteger(Parameters::WALK_TYPE, counters[MOVE_WALK_INDEX] + 1);
    driven.SetInteger(Parameters::RUN_TYPE, counters[MOVE_RUN_INDEX] + 1);
    driven.SetInteger(Parameters::FAST_RUN_TYPE, counters[MOVE_FAST_RUN_INDEX] + 1);
    driven.SetInteger(Parameters::FAST_WALK_TYPE, counters[MOVE_FAST_WALK_INDEX] + 1);
}

void BaseZombieBlackboard::SetAnimationSpeeds(float speed) const
{
    for (std::int32_t parameter :
         {Parameters::CRAWL_SPEED, Parameters::ATTACK_SPEED, Parameters::RUN_SPEED,
          Parameters::FAST_RUN_SPEED, Parameters::WALK_SPEED, Parameters::FAST_WALK_SPEED})
        animator->SetFloat(parameter, speed);
}

void BaseZombieBlackboard::Refresh()
{
    Blackboard::Refresh();
    maxHealth = 0.0f;
    health = 0.0f;
    damage = 0.0f;
    animatorCurrentTag = 0;
    // Drops what the last spawn referred to. TakeSpawnRecord sets the spawner, player, level
    // settings and travel points again, but not forceDestination or mainTexture.
    spawner = nullptr;
    player = nullptr;
    levelSettings = nullptr;
    travelPoints.clear();
    forceDestination = nullptr;
    mainTexture = nullptr;
    scale = 1.0f;
    hitDamage = 0.0f;
    isSpawn = false;
    isPeaceful = false;
    isCompletedPath = false;
    isDead = false;
    isHeadshot = false;
    isForceRagdoll = false;
    isForceDestination = false;
    isHeardSomething = false;
    isDisableDrops = false;
    isRotateToTarget = false;
    isHitEnable = false;
    isTravel = false;
    isTraveler = false;
    isExplosion = false;
    followAnimation = MoveAnimation::Run;
}

float BaseZombieBlackboard::TargetDistanceSquared() const
{
    return ZombieKindUtility::TargetDistanceSquared(*this);
}

float BaseZombieBlackboard::ReachSquared(float attackDistance) const
{
    // Squared to be compared with TargetDistanceSquared without taking a root: a reach of 3 gives
    // 9.
    const float reach = ZombieKindUtility::Reach(*this, attackDistance);
    return reach * reach;
}

bool BaseZombieBlackboard::IsSeenOrHeard(bool forcePeaceful, float viewDistance) const
{
    // Tested before the noise flag, so a noise alone never counts without a target.
    if (target.get() == nullptr || forcePeaceful) return false;
    if (const Player::PlayerHandler* hunter = player.get(); hunter != nullptr && hunter->IsDead())
        return false;
    // The distance test is strict and a heard noise bypasses it: with a viewDistance of 5, a
    // target 6 away gives 36 < 25, false, yet the answer is true while isHeardSomething is set.
    return TargetDistanceSquared() < viewDistance * viewDistance || isHeardSomething;
}

void BaseZombieBlackboard::TurnToTarget()
{
    // ResetStateFlags clears both flags, so a state that wants to keep facing its target has to
    // raise them after that call.
    if (isOverrideRotation && isRotateToTarget) ZombieKindUtility::LookAtTarget(*this);
}

void BaseZombieBlackboard::Hear(const SoundInfo& soundInfo, bool forcePeaceful,
                                const BaseZombieSettings* settings)
{
    // Leaving here keeps the flag as the previous noise set it; it is not cleared.
    if (forcePeaceful || settings == nullptr) return;
    isHeardSomething = soundInfo.IsHeardAt(position, settings->soundListenRadio);
}

bool BaseZombieBlackboard::IsHitEnable(const BaseZombieSettings* settings) const
{
    if (settings == nullptr || !settings->hitSettings.enabled) return true;
    // The limit itself is not enough: with maxDamage 50, a sum of 50 is refused and 50.5 is
    // accepted, provided the window is open.
    return isHitEnable && hitDamage > settings->hitSettings.maxDamage;
}

void BaseZombieBlackboard::TakeSpawnRecord(const SpawnInfo& spawnInfo, const BaseZombieSettings& settings)
{
    spawner = spawnInfo.spawner;
    player = spawnInfo.player;
    levelSettings = spawnInfo.levelSettings;
    travelPoints = spawnInfo.travelPoints;
    // Both scales multiply, so a record scale of 1.5 on a settings scale of 2 gives 3.
    scale = spawnInfo.scale * settings.scale;
    health = spawnInfo.GetHealth(settings.health);
    damage = spawnInfo.GetDamage(settings.damage);
    // Must follow the health line, as it copies the value already scaled for this spawn.
    maxHealth = health;
    isDisableDrops = false;
}

void BaseZombieBlackboard::ResetStateFlags()
{
    isAttack = false;
    isOverrideRotation = false;
    isRotateToTarget = false;
    isTravel = false;
    isTraveler = false;
    isRotationEnabled = true;
    isCompletedPath = false;
}

void BaseZombieBlackboard::SetGaits(bool walk, bool fastWalk, bool run, bool fastRun)
{
    // Writes all four bools on each call, so the gait shown before cannot stay on beside the new
    // one.
    engine::Animator& driven = *animator;
    driven.SetBool(Parameters::WALK, walk);
    driven.SetBool(Parameters::FAST_WALK, fastWalk);
    driven.SetBool(Parameters::RUN, run);
    driven.SetBool(Parameters::FAST_RUN, fastRun);
}

void BaseZombieBlackboard::ClearGaitsMoving()
{
    // The common part of landing, falling and the obstacle jump; each caller then fires its own
    // trigger.
    animator->SetBool(Parameters::MOVE, true);
    animator->SetBool(Parameters::CRAWL, false);
    SetGaits(false, false, false, false);
    animator->SetBool(Parameters::HIT_BACKWARD, false);
}

void BaseZombieBlackboard::FireAttack()
{
    animator->SetInteger(
        Parameters::ATTACK_RANDOM,
        engine::Random::Range(1, (IsCrawling() ? CRAWL_ATTACK_VARIANTS : ATTACK_VARIANTS) + 1));
    animator->SetTrigger(Parameters::ATTACK);
}

void BaseZombieBlackboard::AnimatorGoToRun()
{
    animator->SetBool(Parameters::MOVE, true);
    // followAnimation holds a single gait, so at most one of the four comparisons is true.
    SetGaits(followAnimation == MoveAnimation::Walk, followAnimation == MoveAnimation::FastWalk,
             followAnimation == MoveAnimation::Run, followAnimation == MoveAnimation::FastRun);
    animator->SetBool(Parameters::HIT_BACKWARD, false);
}

void BaseZombieBlackboard::AnimatorGoToWalk()
{
    animator->SetBool(Parameters::MOVE, true);
    SetGaits(true, false, false, false);
    animator->SetBool(Parameters::HIT_BACKWARD, false);
}

void BaseZombieBlackboard::AnimatorGoToIdle()
{
    animator->SetBool(Parameters::MOVE, false);
    SetGaits(false, false, false, false);
    animator->SetBool(Parameters::HIT_BACKWARD, false);
    // 0 lies outside the 1 and 2 that AnimatorGoToRandomIdle draws, so an earlier pick does not
    // linger.
    animator->SetInteger(Parameters::IDLE_RAMDOM, 0);
}

void BaseZombieBlackboard::AnimatorGoToLanding()
{
    ClearGaitsMoving();
    animator->SetTrigger(Parameters::LANDING);
}

void BaseZombieBlackboard::AnimatorResetTriggers()
{
    // These are the six triggers that the commands of this class fire; a trigger added to a
    // command needs its own line here. Bools and ints keep their values.
    engine::Animator& driven = *animator;
    driven.ResetTrigger(Parameters::ATTACK);
    driven.ResetTrigger(Parameters::HIT);
    driven.ResetTrigger(Parameters::HEADSHOT);
    driven.ResetTrigger(Parameters::FALLING);
    driven.ResetTrigger(Parameters::LANDING);
    driven.ResetTrigger(Parameters::JUMP_OBSTACLE);
}

void BaseZombieBlackboard::AnimatorGoToAttack()
{
    animator->SetBool(Parameters::MOVE, false);
    SetGaits(false, false, false, false);
    animator->SetBool(Parameters::HIT_BACKWARD, false);
    FireAttack();
}

void BaseZombieBlackboard::AnimatorGoToHit(HitType type)
{
    if (IsCrawling()) return;
    engine::Animator& driven = *animator;
    // During a blend the current state is still the one being left, so the coming state has to be
    // asked for its tag; otherwise a second hit could restart a flinch that is just blending in.
    if (driven.IsInTransition(0)) {
        const std::int32_t next = driven.GetNextAnimatorStateInfo(0).tagHash;
        if (next == Tags::HIT || next == Tags::HIT_BACKWARD) return;
    }
    // With a minimum of 0.1, a hit at normalised time 0.05 is dropped and one at 0.1 goes through.
    if (animatorCurrentTag == Tags::HIT &&
        driven.GetCurrentAnimatorStateInfo(0).normalizedTime < MinHitDuration())
        return;
    if (animatorCurrentTag == Tags::HIT_BACKWARD) return;
    driven.SetInteger(Parameters::HIT_TYPE, static_cast<int>(type));
    driven.SetInteger(Parameters::HIT_RANDOM, m_hitAnimationIndex + 1);
    driven.SetTrigger(Parameters::HIT);
    // Stepped only once a hit has been fired, so refused hits do not disturb the alternation.
    m_hitAnimationIndex = (m_hitAnimationIndex + 1) % HIT_VARIANTS;
}

void BaseZombieBlackboard::AnimatorGoToHitBackward()
{
    animator->SetBool(Parameters::MOVE, true);
    // This is a bool, not a trigger, so it stays on until another command, such as run, idle or
    // attack, clears it.
    animator->SetBool(Parameters::HIT_BACKWARD, true);
    animator->SetBool(Parameters::CRAWL, false);
    SetGaits(false, false, false, false);
}

void BaseZombieBlackboard::AnimatorGoToHeadshot()
{
    animator->SetTrigger(Parameters::HEADSHOT);
    animator->SetBool(Parameters::MOVE, false);
    SetGaits(false, false, false, false);
    animator->SetBool(Parameters::HIT_BACKWARD, false);
}

void BaseZombieBlackboard::AnimatorGoToFalling()
{
    ClearGaitsMoving();
    animator->SetTrigger(Parameters::FALLING);
}

void BaseZombieBlackboard::AnimatorGoToJumpObstacle()
{
    ClearGaitsMoving();
    animator->SetTrigger(Parameters::JUMP_OBSTACLE);
}

void BaseZombieBlackboard::AnimatorGoToRandomIdle()
{
    animator->SetInteger(Parameters::IDLE_RAMDOM, engine::Random::Range(1, IDLE_VARIANTS + 1));
}

} // namespace Vexmoor
