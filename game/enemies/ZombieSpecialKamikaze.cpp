/*
 * Drives a zombie that runs at its target and blows itself up on reaching it. Spawn takes the
 * settings, a run style from the shared manager and the target, then enters Run, the one state in
 * which the AI tick measures the distance and calls Exploit. OnHitTaken and BlastDamage plug the
 * flinch and the damage into the base class's hits and blast. When a move completes,
 * OnCompletedPath sends the zombie toward the blackboard's current target again.
 */
#include "game/enemies/ZombieSpecialKamikaze.h"

#include "engine/core/Exceptions.h"
#include "engine/core/FieldVisitor.h"
#include "game/enemies/ZombieHitAnimation.h"
#include "game/enemies/ZombieSpecialFatBlackboard.h"
#include "game/enemies/ZombieSpecialKamikazeSettings.h"

namespace Vexmoor::Enemies::SpecialKamikaze {

ZombieSpecialKamikaze::ZombieSpecialKamikaze() = default;
ZombieSpecialKamikaze::~ZombieSpecialKamikaze() = default;

void ZombieSpecialKamikaze::VisitFields(engine::FieldVisitor& visitor)
{
    ExplodingZombie::VisitFields(visitor);
    engine::Field(visitor, "m_skinnedMeshRenderer", m_bodyRenderer);
    engine::Field(visitor, "m_hitAnimation", m_hitAnimation);
    engine::Field(visitor, "m_animationManager", m_animationManager);
}

void ZombieSpecialKamikaze::OnCreate()
{
    ExplodingZombie::OnCreate();
    // Added once at creation, so later activations of a pooled copy do not stack a second handler.
    OnCompletedMove.Add(this, &ZombieSpecialKamikaze::OnCompletedPath);
}

void ZombieSpecialKamikaze::OnActivate()
{
    ExplodingZombie::OnActivate();
    // A pooled copy may return with the flinch of its last life still enabled, so it is switched
    // off before the new one.
    if (ZombieHitAnimation* flinch = m_hitAnimation.get()) flinch->SetEnabled(false);
}

void ZombieSpecialKamikaze::Spawn(const SpawnInfo& spawnInfo)
{
    ZombieSpecialKamikazeBlackboard& board = *blackboard();
    m_state = ZombieSpecialKamikazeState::Spawn;
    ZombieSpecialKamikazeSettings& settings = SettingsOf<ZombieSpecialKamikazeSettings>(
        spawnInfo, "ZombieSpecialKamikaze", "ZombieSpecialKamikazeSettings");
    ZombieSpecialKamikazeAnimationManager* styles = m_animationManager.get();
    if (styles == nullptr)
        throw engine::InvalidOperationException("ZombieSpecialKamikaze " + name() +
                                                ": no run styles (m_animationManager)");
    // The blast's damage is stored as the board's ordinary damage, which is where BlastDamage
    // reads it.
    board.TakeSpawnRecord(spawnInfo, settings, settings.explosionDamage);
    // The style must be on the board before GoToRun starts the run animation. Each spawn moves the
    // turn shared by all users of the manager on by one.
    board.runMode = styles->GetNextAnimation();
    board.aiRefershTime = AI_REFRESH_TIME;

    BeginSpawn(spawnInfo);
    SetTarget(ZombieKindUtility::ZombieTarget(spawnInfo.targetManager.get()));
    // The fat's holder hashes the same "speed".
    if (engine::Animator* animator = m_animator.get())
        animator->SetFloat(ZombieSpecialFatBlackboard::AnimatorParameters::SPEED, spawnInfo.speed);
    GoToRun();
}

void ZombieSpecialKamikaze::ArtificialIntelligenceUpdate()
{
    const ZombieSpecialKamikazeBlackboard& board = *blackboard();
    float distance = 0.0f;
    if (board.isDead || board.settings.get() == nullptr || m_state != ZombieSpecialKamikazeState::Run ||
        !TargetDistanceSquared(distance))
        return;
    // The distance is already squared, so the radius is squared too: with the default of 1, a
    // target 0.9 away gives 0.81 and sets off the blast, while one exactly 1 away does not.
    const float reach = board.settings->attackRadius;
    if (distance < reach * reach) Exploit();
}

void ZombieSpecialKamikaze::GoToRun()
{
    if (m_state == ZombieSpecialKamikazeState::Run) return;
    m_state = ZombieSpecialKamikazeState::Run;
    blackboard()->isOverrideRotation = false;
    Chase();
}

void ZombieSpecialKamikaze::OnHitTaken()
{
    if (ZombieHitAnimation* flinch = m_hitAnimation.get()) flinch->Play();
}

void ZombieSpecialKamikaze::OnCompletedPath()
{
    MoveToTarget(blackboard()->target.get());
}

} // namespace Vexmoor::Enemies::SpecialKamikaze
