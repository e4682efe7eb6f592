/*
 * Resets a zombie's state for a new activation and moves its bones between poses. Each BoneBuffer
 * works in pairs: RecordAuthoredPose has to run before RestoreAuthoredPose, and Store before Lerp
 * and Slerp. The two blends take the bone's current pose as their target, so that pose must be on
 * the bone before they run.
 */
#include "game/enemies/ZombieBlackboard.h"

#include "engine/animation/Animator.h"
#include "engine/math/Mathf.h"
#include "game/enemies/IZombieHitCollider.h"
#include "game/enemies/ZombieCharacterJointController.h"
#include "game/enemies/ZombieSettings.h"

namespace Vexmoor {

namespace {
using Parameters = ZombieBlackboard::AnimatorParameters;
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
    // t = 0 gives the stored position and t = 1 leaves the bone where it is. The result overwrites
    // the target: from stored 0 and current 10, t = 0.5 gives 5, and a second call without
    // restoring the pose gives 2.5.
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
    BaseZombieBlackboard::Refresh();
    bodyHealth.fill(0.0f);
    for (const engine::Ref<ZombieCharacterJointController>& joint : jointControllers)
        if (ZombieCharacterJointController* controller = joint.get()) controller->SetIsDead(false);
    for (const engine::Ref<IZombieHitCollider>& volume : hitColliders)
        if (IZombieHitCollider* collider = volume.get()) collider->SetEnabled(true);
    // Settings assigned before this call are dropped, so they have to be set after it; until then
    // MinHitDuration returns 0.
    settings = nullptr;
    isTransitionToAnimator = false;
    isForcePeaceful = false;
    isForceAggressive = false;
    isCrawl = false;
    isPlasmaCompleteDead = false;
    isPlasmaDead = false;
}

float ZombieBlackboard::MinHitDuration() const
{
    return settings ? settings->minHitDuration : 0.0f;
}

// Tells only the animator: isCrawl is not touched here, so IsCrawling keeps its answer until that
// flag is set separately.
void ZombieBlackboard::AnimatorGoToCrawl()
{
    animator->SetBool(Parameters::MOVE, true);
    animator->SetBool(Parameters::CRAWL, true);
    // Animator bools hold their value until written, so whatever was on while standing would
    // otherwise stay on beside the crawl.
    SetGaits(false, false, false, false);
    animator->SetBool(Parameters::HIT_BACKWARD, false);
}

void ZombieBlackboard::AnimatorGoToCrawlAttack()
{
    FireAttack();
}

} // namespace Vexmoor
