#include "game/enemies/ZombieBlackboard.h"

#include "engine/animation/Animator.h"
#include "engine/core/Random.h"
#include "engine/math/Mathf.h"
#include "game/enemies/IZombieHitCollider.h"
#include "game/enemies/ZombieCharacterJointController.h"
#include "game/enemies/ZombieSettings.h"

namespace Vexmoor {

namespace {
using Parameters = ZombieBlackboard::AnimatorParameters;
using Tags = ZombieBlackboard::AnimatorTags;

// The attack variants the controller holds, standing and crawling.
constexpr int ATTACK_VARIANTS = 7;
constexpr int CRAWL_ATTACK_VARIANTS = 3;
constexpr int IDLE_VARIANTS = 2;
constexpr int HIT_VARIANTS = 2;
} // namespace

void ZombieBlackboard::BoneBuffer::RecordAuthoredPose()
{
    const engine::Transform* bone = transform.get();
    if (bone == nullptr) return;
    authoredLocalPosition = bone->localPosition();
    authoredLocalRotation = bone->localRotation();
}

void ZombieBlackboard::BoneBuffer::RestoreAuthoredPose()
{
    engine::Transform* bone = transform.get();
    if (bone == nullptr) return;
    bone->SetLocalPositionAndRotation(authoredLocalPosition, authoredLocalRotation);
}

void ZombieBlackboard::BoneBuffer::Store()
{
    const engine::Transform* bone = transform.get();
    if (bone == nullptr) return;
    position = bone->position();
    rotation = bone->rotation();
}

void ZombieBlackboard::BoneBuffer::Lerp(float t)
{
    engine::Transform* bone = transform.get();
    if (bone == nullptr) return;
    bone->SetPosition(engine::Vector3::Lerp(position, bone->position(), engine::Mathf::Clamp01(t)));
}

void ZombieBlackboard::BoneBuffer::Slerp(float t)
{
    engine::Transform* bone = transform.get();
    if (bone == nullptr) return;
    bone->SetRotation(engine::Quaternion::Slerp(rotation, bone->rotation(), t));
}

ZombieBlackboard::ZombieBlackboard() = default;
ZombieBlackboard::~ZombieBlackboard() = default;

void ZombieBlackboard::Refresh()
{
    Blackboard::Refresh();
    damage = 0.0f;
    animatorCurrentTag = 0;
    maxHealth = 0.0f;
    health = 0.0f;
    bodyHealth.fill(0.0f);
    for (const engine::Ref<ZombieCharacterJointController>& joint : jointControllers)
        if (ZombieCharacterJointController* controller = joint.get()) controller->SetIsDead(false);
    for (const engine::Ref<IZombieHitCollider>& volume : hitColliders)
        if (IZombieHitCollider* collider = volume.get()) collider->SetEnabled(true);
    spawner = nullptr;
    player = nullptr;
    levelSettings = nullptr;
    settings = nullptr;
    travelPoints.clear();
    forceDestination = nullptr;
    mainTexture = nullptr;
    isDead = false;
    isHeadshot = false;
    isTransitionToAnimator = false;
    isForcePeaceful = false;
    isForceAggressive = false;
    isForceRagdoll = false;
    isForceDestination = false;
    isHeardSomething = false;
    hitDamage = 0.0f;
    isSpawn = false;
    isPeaceful = false;
    isCompletedPath = false;
    isCrawl = false;
    isDisableDrops = false;
    isPlasmaCompleteDead = false;
    isExplosion = false;
    isPlasmaDead = false;
    isRotateToTarget = false;
    isHitEnable = false;
    isTravel = false;
    isTraveler = false;
    scale = 1.0f;
    followAnimation = MoveAnimation::Run;
}

void ZombieBlackboard::SetGaits(bool walk, bool fastWalk, bool run, bool fastRun)
{
    engine::Animator& driven = *animator;
    driven.SetBool(Parameters::WALK, walk);
    driven.SetBool(Parameters::FAST_WALK, fastWalk);
    driven.SetBool(Parameters::RUN, run);
    driven.SetBool(Parameters::FAST_RUN, fastRun);
}

int ZombieBlackboard::AttackVariant() const
{
    return engine::Random::Range(1, (isCrawl ? CRAWL_ATTACK_VARIANTS : ATTACK_VARIANTS) + 1);
}

void ZombieBlackboard::AnimatorGoToRun()
{
    animator->SetBool(Parameters::MOVE, true);
    SetGaits(followAnimation == MoveAnimation::Walk, followAnimation == MoveAnimation::FastWalk,
             followAnimation == MoveAnimation::Run, followAnimation == MoveAnimation::FastRun);
    animator->SetBool(Parameters::HIT_BACKWARD, false);
}

void ZombieBlackboard::AnimatorGoToWalk()
{
    animator->SetBool(Parameters::MOVE, true);
    SetGaits(true, false, false, false);
    animator->SetBool(Parameters::HIT_BACKWARD, false);
}

void ZombieBlackboard::AnimatorGoToIdle()
{
    animator->SetBool(Parameters::MOVE, false);
    SetGaits(false, false, false, false);
    animator->SetBool(Parameters::HIT_BACKWARD, false);
    animator->SetInteger(Parameters::IDLE_RAMDOM, 0);
}

void ZombieBlackboard::AnimatorGoToCrawl()
{
    animator->SetBool(Parameters::MOVE, true);
    animator->SetBool(Parameters::CRAWL, true);
    SetGaits(false, false, false, false);
    animator->SetBool(Parameters::HIT_BACKWARD, false);
}

void ZombieBlackboard::AnimatorGoToLanding()
{
    animator->SetBool(Parameters::MOVE, true);
    animator->SetBool(Parameters::CRAWL, false);
    SetGaits(false, false, false, false);
    animator->SetBool(Parameters::HIT_BACKWARD, false);
    animator->SetTrigger(Parameters::LANDING);
}

void ZombieBlackboard::AnimatorResetTriggers()
{
    engine::Animator& driven = *animator;
    driven.ResetTrigger(Parameters::ATTACK);
    driven.ResetTrigger(Parameters::HIT);
    driven.ResetTrigger(Parameters::HEADSHOT);
    driven.ResetTrigger(Parameters::FALLING);
    driven.ResetTrigger(Parameters::LANDING);
    driven.ResetTrigger(Parameters::JUMP_OBSTACLE);
}

void ZombieBlackboard::AnimatorGoToAttack()
{
    animator->SetBool(Parameters::MOVE, false);
    SetGaits(false, false, false, false);
    animator->SetBool(Parameters::HIT_BACKWARD, false);
    animator->SetInteger(Parameters::ATTACK_RANDOM, AttackVariant());
    animator->SetTrigger(Parameters::ATTACK);
}

void ZombieBlackboard::AnimatorGoToCrawlAttack()
{
    animator->SetInteger(Parameters::ATTACK_RANDOM, AttackVariant());
    animator->SetTrigger(Parameters::ATTACK);
}

void ZombieBlackboard::AnimatorGoToHit(HitType type)
{
    if (isCrawl) return;
    engine::Animator& driven = *animator;
    if (driven.IsInTransition(0)) {
        const std::int32_t next = driven.GetNextAnimatorStateInfo(0).tagHash;
        if (next == Tags::HIT || next == Tags::HIT_BACKWARD) return;
    }
    const float minHitDuration = settings ? settings->minHitDuration : 0.0f;
    if (animatorCurrentTag == Tags::HIT &&
        driven.GetCurrentAnimatorStateInfo(0).normalizedTime < minHitDuration)
        return;
    if (animatorCurrentTag == Tags::HIT_BACKWARD) return;
    driven.SetInteger(Parameters::HIT_TYPE, static_cast<int>(type));
    driven.SetInteger(Parameters::HIT_RANDOM, m_hitAnimationIndex + 1);
    driven.SetTrigger(Parameters::HIT);
    m_hitAnimationIndex = (m_hitAnimationIndex + 1) % HIT_VARIANTS;
}

void ZombieBlackboard::AnimatorGoToHitBackward()
{
    animator->SetBool(Parameters::MOVE, true);
    animator->SetBool(Parameters::HIT_BACKWARD, true);
    animator->SetBool(Parameters::CRAWL, false);
    SetGaits(false, false, false, false);
}

void ZombieBlackboard::AnimatorGoToHeadshot()
{
    animator->SetTrigger(Parameters::HEADSHOT);
    animator->SetBool(Parameters::MOVE, false);
    SetGaits(false, false, false, false);
    animator->SetBool(Parameters::HIT_BACKWARD, false);
}

void ZombieBlackboard::AnimatorGoToFalling()
{
    animator->SetBool(Parameters::MOVE, true);
    animator->SetBool(Parameters::CRAWL, false);
    SetGaits(false, false, false, false);
    animator->SetBool(Parameters::HIT_BACKWARD, false);
    animator->SetTrigger(Parameters::FALLING);
}

void ZombieBlackboard::AnimatorGoToJumpObstacle()
{
    animator->SetBool(Parameters::MOVE, true);
    animator->SetBool(Parameters::CRAWL, false);
    SetGaits(false, false, false, false);
    animator->SetBool(Parameters::HIT_BACKWARD, false);
    animator->SetTrigger(Parameters::JUMP_OBSTACLE);
}

void ZombieBlackboard::AnimatorGoToRandomIdle()
{
    animator->SetInteger(Parameters::IDLE_RAMDOM, engine::Random::Range(1, IDLE_VARIANTS + 1));
}

} // namespace Vexmoor
