// The standard zombie's state machine: the AI tick, the state entries, the timers and events, hearing,
// the bite, jump obstacles, the parachute landing and the voice. Life cycle in Zombie.cpp, the hit side
// in ZombieWounds.cpp.

#include <limits>
#include <string>

#include "engine/scene/GameObject.h"
#include "game/ai/TargetManager.h"
#include "game/ai/TravelPoint.h"
#include "game/core/ColliderExtensions.h"
#include "game/core/FMath.h"
#include "game/core/LayersAndTags.h"
#include "game/core/Utility.h"
#include "game/enemies/IZombieHitCollider.h"
#include "game/enemies/Zombie.h"
#include "game/enemies/ZombieBite.h"
#include "game/enemies/ZombieCharacterJointController.h"
#include "game/enemies/ZombieKindUtility.h"
#include "game/enemies/ZombieSettings.h"
#include "game/player/PlayerHandler.h"

namespace Vexmoor {

namespace {
// Exclusive upper bound of the draw in GoToStateFollow, which therefore yields 0 to 99.
constexpr int TRAVELER_DRAW_RANGE = 100;
} // namespace

// ---- The AI tick -------------------------------------------------------------------------------------

void Zombie::ArtificialIntelligenceUpdate()
{
    // States that reach the default have no per-tick work and leave by a timer or an event
    // instead: WaitRagdoll by OnWaitForRagdollTimer, Parachute by OnEndFalling, JumpObstacle by
    // OnCompletedJumpObstacle.
    switch (m_aiState) {
    case ZombieState::Spawn:
        TickSpawn();
        break;
    case ZombieState::Walk:
        TickWalk();
        break;
    case ZombieState::Travel:
        // While isTravel is set the zombie ignores what it sees or hears. Once OnTravelTimer
        // clears the flag, Travel behaves like Walk and can turn into a chase or end in Idle.
        if (!blackboard()->isTravel) TickWalk();
        break;
    case ZombieState::Idle:
        TickIdle();
        break;
    case ZombieState::Follow:
        TickFollow();
        break;
    case ZombieState::Attack:
        TickAttack();
        break;
    case ZombieState::CrawlFollow:
        TickCrawlFollow();
        break;
    case ZombieState::CrawlAttack:
        TickCrawlAttack();
        break;
    case ZombieState::Hit:
        TickHit();
        break;
    case ZombieState::Ragdoll:
        TickRagdoll();
        break;
    case ZombieState::SwitchToAnimation:
        TickSwitchToAnimation();
        break;
    default:
        break;
    }
}

float Zombie::TargetDistanceSquared() const
{
    return blackboard()->TargetDistanceSquared();
}

float Zombie::ReachSquared() const
{
    // Squared, like TargetDistanceSquared, so the ticks compare the two directly without a square
    // root.
    const auto& board = *blackboard();
    return board.ReachSquared(board.settings->attackDistance);
}

bool Zombie::IsSeenOrHeard() const
{
    const auto& board = *blackboard();
    return board.IsSeenOrHeard(board.isForcePeaceful, board.settings->viewDistance);
}

void Zombie::StartChase()
{
    // Shared by TickWalk and TickIdle, the two calm states that can notice the target.
    ZombieBlackboard& board = *blackboard();
    board.isPeaceful = false;
    board.AnimatorGoToRun();
    MoveToTarget(board.target.get());
    GoToStateFollow();
}

void Zombie::MoveToTravelPoint(bool farthest)
{
    ZombieBlackboard& board = *blackboard();
    engine::Transform* point = nullptr;
    const bool found = farthest ? FMath::GetFurthestTransform(board.travelPoints, board.position, point)
                                : FMath::GetClosestTransform(board.travelPoints, board.position, point);
    // When the search finds nothing, point is not read and the zombie keeps its previous move
    // order.
    if (found) MoveToPoint(point->position(), MOVE_TO_STOP_DISTANCE);
}

void Zombie::TickSpawn()
{
    ZombieBlackboard& board = *blackboard();
    // Nothing happens until the zombie stands on the ground, so no path is requested in mid-air.
    if (!board.isGround) return;
    board.isSpawn = false;
    board.AnimatorGoToWalk();
    if (m_spawnInfo.patrol.type == ZombiePatrolType::TravelScene) {
        // A travel patrol needs a travel point in the level; without one the zombie stays put.
        if (!board.travelPoints.empty()) {
            // Range excludes its upper bound, so three points give an index of 0, 1 or 2. The list
            // must not be empty here, and an entry whose point is gone gives no move order.
            const int index = m_random->Range(0, static_cast<int>(board.travelPoints.size()));
            if (const TravelPoint* point = board.travelPoints[static_cast<std::size_t>(index)].get())
                MoveToPoint(point->transform()->position(), MOVE_TO_STOP_DISTANCE);
        }
    } else {
        MoveToTarget(board.target.get());
    }
    // Walk is entered even when no move order was given above.
    GoToStateWalk();
}

void Zombie::TickWalk()
{
    ZombieBlackboard& board = *blackboard();
    // Noticing the target is tested first, so a zombie that sees it just as its path ends gives
    // chase instead of idling.
    if (IsSeenOrHeard()) {
        StartChase();
    } else if (board.isCompletedPath) {
        board.AnimatorGoToIdle();
        GoToStateIdle();
    }
}

void Zombie::TickIdle()
{
    ZombieBlackboard& board = *blackboard();
    if (IsSeenOrHeard()) {
        // The forced destination counts only while nothing is noticed. Both the flag and the
        // transform are needed.
        StartChase();
    } else if (board.isForceDestination && board.forceDestination) {
        board.AnimatorGoToWalk();
        MoveToPoint(board.forceDestination->position(), MOVE_TO_STOP_DISTANCE);
        GoToStateWalk();
    }
}

void Zombie::TickFollow()
{
    ZombieBlackboard& board = *blackboard();
    const ITarget* target = board.target.get();
    // Without a valid target the zombie stays in Follow on its last move order.
    if (!board.isValidTarget || target == nullptr) return;
    const ZombieSettings& settings = *board.settings;
    const float d2 = TargetDistanceSquared();
    // The order of the branches matters: leaving for a travel point is tried first, then giving up
    // the chase, then attacking. Distances are squared on both sides, so a travelDistance of 20 is
    // exceeded once d2 passes 400. isForceAggressive blocks both ways of giving up.
    if (d2 > settings.travelDistance * settings.travelDistance && !board.isForceAggressive &&
        board.isTraveler && !board.travelPoints.empty()) {
        board.isPeaceful = true;
        board.isHeardSomething = false;
        board.AnimatorGoToWalk();
        // Picks the farthest travel point, which leads the zombie well away instead of to a point
        // close by.
        MoveToTravelPoint(true);
        GoToStateTravel();
    } else if (d2 > settings.stopViewDistance * settings.stopViewDistance && !board.isForceAggressive) {
        // Calm again, and the old noise is forgotten; otherwise the next TickWalk could restart
        // the chase from it.
        board.isPeaceful = true;
        board.isHeardSomething = false;
        board.AnimatorGoToWalk();
        MoveToTarget(board.target.get());
        GoToStateWalk();
    } else if ((d2 < ReachSquared() || board.isCompletedPath) &&
               (static_cast<std::int32_t>(target->GetTargetType()) &
                static_cast<std::int32_t>(TargetType::NoAttackableObect)) == 0) {
        // Reached when the target is in reach or the path has ended, and the target's type lacks
        // the NoAttackableObect bit. The first swing is requested here; later ones come from
        // OnAttackTimer.
        board.AnimatorGoToAttack();
        PauseMove();
        GoToStateAttack();
    }
}

void Zombie::TickAttack()
{
    ZombieBlackboard& board = *blackboard();
    if (board.target.get() == nullptr) return;
    // Strictly greater here and strictly less in TickFollow: at exactly the reach distance neither
    // state changes, so the zombie does not flicker between them.
    if (TargetDistanceSquared() > ReachSquared()) {
        board.AnimatorGoToRun();
        MoveToTarget(board.target.get());
        GoToStateFollow();
        return;
    }
    const Player::PlayerHandler* player = m_spawnInfo.player.get();
    // Only the death of the spawn info's player ends the attack here; while the player lives the
    // attack timer keeps the swings coming.
    if (player == nullptr || !player->IsDead()) return;
    board.isPeaceful = true;
    board.isHeardSomething = false;
    board.AnimatorGoToWalk();
    engine::Transform* point = nullptr;
    if (FMath::GetClosestTransform(board.travelPoints, board.position, point)) {
        MoveToPoint(point->position(), MOVE_TO_STOP_DISTANCE);
        GoToStateWalk();
    }
}

void Zombie::TickCrawlFollow()
{
    ZombieBlackboard& board = *blackboard();
    // The crawling counterpart of TickFollow has no giving up: a crawler keeps after its target
    // until it is in reach.
    if (board.target.get() == nullptr || TargetDistanceSquared() >= ReachSquared()) return;
    board.AnimatorGoToCrawlAttack();
    PauseMove();
    GoToStateCrawlAttack();
}

void Zombie::TickCrawlAttack()
{
    ZombieBlackboard& board = *blackboard();
    // Mirrors TickCrawlFollow, again changing nothing at exactly the reach distance.
    if (board.target.get() == nullptr || TargetDistanceSquared() <= ReachSquared()) return;
    board.AnimatorGoToCrawl();
    MoveToTarget(board.target.get());
    GoToStateCrawlFollow();
}

void Zombie::TickHit()
{
    ZombieBlackboard& board = *blackboard();
    // Hit lasts only until this tick runs. A zombie forced to be peaceful calms down, any other
    // turns on the target, whether or not it had noticed it before.
    if (board.isForcePeaceful) {
        board.isHeardSomething = false;
        board.AnimatorGoToIdle();
        GoToStateIdle();
        return;
    }
    board.isPeaceful = false;
    board.AnimatorGoToRun();
    MoveToTarget(board.target.get());
    GoToStateFollow();
}

void Zombie::TickRagdoll()
{
    const ZombieBlackboard& board = *blackboard();
    const engine::Rigidbody* hips = m_hipsRigidbody.get();
    // Stillness alone is not enough, since a body may be nearly motionless at the moment it goes
    // limp; the delay from OnRagdollTimer must have passed too. isForceRagdoll keeps the body down
    // for as long as it is set.
    if (m_isRagdollDelayCompleted && hips != nullptr && RigidbodyExtensions::IsStationary(*hips) &&
        !board.isForceRagdoll)
        GoToStateWaitRagdoll();
    // Checked even when the line above has just changed the state, so a body that fell out of the
    // level is killed either way.
    if (const engine::Transform* bone = m_hipsTransform.get();
        bone != nullptr && bone->position().y < FALL_OUT_HEIGHT)
        Kill();
}

void Zombie::TickSwitchToAnimation()
{
    ZombieBlackboard& board = *blackboard();
    // Holds the zombie here while the ragdoll pose is still being blended into the animation.
    if (board.isTransitionToAnimator) return;
    if (board.isCrawl) {
        board.AnimatorGoToCrawl();
        // There is no peaceful crawling state to go to, so a crawler forced to be peaceful is
        // killed.
        if (board.isForcePeaceful)
            Kill();
        else
            GoToStateCrawlFollow();
    } else {
        board.AnimatorGoToRun();
        if (board.isForcePeaceful) {
            board.isHeardSomething = false;
            GoToStateIdle();
        } else {
            GoToStateFollow();
        }
    }
    // Kill may have run above, and a dead zombie must not be given a new move order.
    if (!IsDead()) MoveToTarget(board.target.get());
}

// ---- State entries -----------------------------------------------------------------------------------

void Zombie::AIStopTimers()
{
    // State entries call this before starting their own timers, so a timer left from the previous
    // state cannot fire into the new one. It also means the traveler timer counts only while the
    // zombie stays in Follow.
    for (Timer* timer : {&m_attackTimer, &m_crawlAttackTimer, &m_deadTimer, &m_idleRandomTimer,
                         &m_idleNewPathTimer, &m_ragdollTimer, &m_waitForRagdollTimer, &m_headshotTimer,
                         &m_hitBackwardTimer, &m_travelTimer, &m_travelerTimer})
        timer->Stop();
}

void Zombie::AIResetFlags()
{
    blackboard()->ResetStateFlags();
    // Avoidance comes back with each reset, so states that need it off call DisableAvoidance after
    // this.
    EnableAvoidance();
}

void Zombie::GoToStateSpawn()
{
    // Has no same-state check, unlike most entries: calling it during Spawn resets the timers and
    // flags again.
    AIStopTimers();
    AIResetFlags();
    m_aiState = ZombieState::Spawn;
}

void Zombie::GoToStateWalk()
{
    // The pattern of most entries: return if already in the state, so running timers and flags
    // survive repeated calls, then stop timers, reset flags and set the state. A state's own
    // timers and flags are set after that, where the reset cannot undo them.
    if (m_aiState == ZombieState::Walk) return;
    AIStopTimers();
    AIResetFlags();
    m_aiState = ZombieState::Walk;
}

void Zombie::GoToStateCrawlFollow()
{
    if (m_aiState == ZombieState::CrawlFollow) return;
    AIStopTimers();
    AIResetFlags();
    m_aiState = ZombieState::CrawlFollow;
}

void Zombie::GoToStateFollow()
{
    if (m_aiState == ZombieState::Follow) return;
    AIStopTimers();
    AIResetFlags();
    m_aiState = ZombieState::Follow;
    // Only some chases may later break off to travel. The draw is 0 to 99 and must exceed
    // TRAVELER_DRAW; were that 70, the draws 71 to 99, 29 in 100, would start the timer.
    if (m_random->Range(0, TRAVELER_DRAW_RANGE) > TRAVELER_DRAW) m_travelerTimer.Start();
}

void Zombie::GoToStateIdle()
{
    if (m_aiState == ZombieState::Idle) return;
    AIStopTimers();
    AIResetFlags();
    m_aiState = ZombieState::Idle;
    const float idleTime = blackboard()->settings->idleTime;
    // Two one-shot timers split the pause: with an idleTime of 4 the random idle animation starts
    // after 2 seconds and the zombie walks on after 4.
    m_idleRandomTimer.autoReset = false;
    m_idleRandomTimer.Start(idleTime * 0.5f);
    m_idleNewPathTimer.autoReset = false;
    m_idleNewPathTimer.Start(idleTime);
}

void Zombie::GoToStateAttack()
{
    if (m_aiState == ZombieState::Attack) return;
    AIStopTimers();
    AIResetFlags();
    m_aiState = ZombieState::Attack;
    ZombieBlackboard& board = *blackboard();
    // Repeats every attackDelay until another state entry stops it. The caller has already
    // requested the first attack animation.
    m_attackTimer.autoReset = true;
    m_attackTimer.Start(board.settings->attackDelay);
    board.isAttack = true;
    board.isOverrideRotation = true;
    board.isRotateToTarget = true;
}

void Zombie::GoToStateCrawlAttack()
{
    if (m_aiState == ZombieState::CrawlAttack) return;
    AIStopTimers();
    AIResetFlags();
    m_aiState = ZombieState::CrawlAttack;
    ZombieBlackboard& board = *blackboard();
    // As in Attack, the timer repeats, but at a fixed delay instead of the one from the settings.
    m_attackTimer.autoReset = true;
    m_attackTimer.Start(CRAWL_ATTACK_DELAY);
    board.isAttack = true;
    board.isOverrideRotation = true;
    board.isRotateToTarget = true;
}

void Zombie::GoToStateTravel()
{
    if (m_aiState == ZombieState::Travel) return;
    AIStopTimers();
    AIResetFlags();
    m_aiState = ZombieState::Travel;
    ZombieBlackboard& board = *blackboard();
    // Clears the end of the previous path, which TickWalk would otherwise take for arrival and
    // answer by going idle.
    board.isCompletedPath = false;
    board.isTravel = true;
    m_travelTimer.Start();
}

void Zombie::GoToStateHit(RagdollBones bone)
{
    // Requested before the same-state check, so another hit during Hit still gets its own
    // animation for the bone struck.
    blackboard()->AnimatorGoToHit(GetHitType(bone));
    if (m_aiState == ZombieState::Hit) return;
    AIStopTimers();
    AIResetFlags();
    m_aiState = ZombieState::Hit;
}

void Zombie::GoToStateHitBackward()
{
    // Started before the check so that a further hit during the stagger starts the wait again. On
    // a first entry AIStopTimers stops it, which is why it is started once more at the end.
    m_hitBackwardTimer.Start();
    if (m_aiState == ZombieState::HitBackward) return;
    blackboard()->AnimatorGoToHitBackward();
    AIStopTimers();
    AIResetFlags();
    m_aiState = ZombieState::HitBackward;
    m_hitBackwardTimer.Start();
}

void Zombie::GoToStateHeadshot()
{
    if (m_aiState == ZombieState::Headshot) return;
    AIStopTimers();
    AIResetFlags();
    m_aiState = ZombieState::Headshot;
    blackboard()->AnimatorGoToHeadshot();
    m_headshotTimer.autoReset = false;
    // When this runs out, OnHeadshotTimer hands the body over to the ragdoll.
    m_headshotTimer.Start(HEADSHOT_TIME);
    DisableAvoidance();
}

void Zombie::GoToStateRagdoll()
{
    if (m_aiState == ZombieState::Ragdoll) return;
    AIStopTimers();
    AIResetFlags();
    m_aiState = ZombieState::Ragdoll;
    m_ragdollTimer.autoReset = false;
    m_ragdollTimer.Start(RAGDOLL_DELAY);
    ZombieBlackboard& board = *blackboard();
    board.isRotationEnabled = false;
    // The hips stand for the whole body when TickRagdoll tests for rest. If their controller is
    // missing the rigidbody is null, and that test does not pass.
    const ZombieCharacterJointController* hips =
        board.jointControllers[static_cast<std::size_t>(RagdollBones::Hips)].get();
    m_hipsRigidbody = hips != nullptr ? hips->GetRigidbody() : nullptr;
    DisableAvoidance();
    // Cleared for each new fall; a true left from an earlier one would let the zombie get up
    // without the delay.
    m_isRagdollDelayCompleted = false;
}

void Zombie::GoToStateWaitRagdoll()
{
    if (m_aiState == ZombieState::WaitRagdoll) return;
    AIStopTimers();
    AIResetFlags();
    m_aiState = ZombieState::WaitRagdoll;
    blackboard()->isRotationEnabled = false;
    m_waitForRagdollTimer.autoReset = false;
    // OnWaitForRagdollTimer then decides between death and getting up.
    m_waitForRagdollTimer.Start(WAIT_FOR_RAGDOLL_TIME);
    DisableAvoidance();
}

void Zombie::GoToStateSwitchToAnimation()
{
    if (m_aiState == ZombieState::SwitchToAnimation) return;
    AIStopTimers();
    AIResetFlags();
    m_aiState = ZombieState::SwitchToAnimation;
    blackboard()->isRotationEnabled = false;
}

void Zombie::GoToStateDead()
{
    // A repeated call only starts the wait before the dissolve again; the rest of the entry has
    // already been done.
    if (m_aiState == ZombieState::Dead) {
        m_deadTimer.Start();
        return;
    }
    AIStopTimers();
    AIResetFlags();
    m_aiState = ZombieState::Dead;
    ZombieBlackboard& board = *blackboard();
    // Drops animation requests still pending, and the cleared transition flag below ends a get-up
    // in progress, so neither moves the corpse.
    board.AnimatorResetTriggers();
    board.isRotationEnabled = false;
    board.isTransitionToAnimator = false;
    m_deadTimer.autoReset = false;
    m_deadTimer.Start(DEAD_TIME);
    PauseMove();
    DisableAvoidance();
}

void Zombie::GoToStateDisollver()
{
    if (m_aiState == ZombieState::Disollver) return;
    AIStopTimers();
    AIResetFlags();
    m_aiState = ZombieState::Disollver;
    ZombieBlackboard& board = *blackboard();
    board.isRotationEnabled = false;
    board.isTransitionToAnimator = false;
    PauseMove();
    DisableAvoidance();
}

void Zombie::GoToStateCrawlRagdoll()
{
    if (m_aiState == ZombieState::CrawlRagdoll) return;
    AIStopTimers();
    AIResetFlags();
    // Borrows the headshot animation but runs on its own timer and length.
    blackboard()->AnimatorGoToHeadshot();
    m_crawlRagdollTimer.autoReset = false;
    m_crawlRagdollTimer.Start(CRAWL_RAGDOLL_TIME);
    m_aiState = ZombieState::CrawlRagdoll;
}

void Zombie::GoToStateParachute()
{
    // A dead zombie may not be put back into a live state, and a second call must not start the
    // drop twice.
    if (m_aiState == ZombieState::Dead || m_aiState == ZombieState::Parachute || IsDead()) return;
    ZombieKindUtility::StartParachuteDrop(*this, m_spawnInfo);
    m_aiState = ZombieState::Parachute;
    blackboard()->AnimatorGoToFalling();
    AIResetFlags();
    AIStopTimers();
    DisableAvoidance();
}

void Zombie::GoToStateJumpObstacle()
{
    if (m_aiState == ZombieState::Dead || m_aiState == ZombieState::JumpObstacle || IsDead()) return;
    // Saved before it is overwritten: OnCompletedJumpObstacle uses it to choose between running on
    // and walking on.
    m_jumpOldState = m_aiState;
    m_aiState = ZombieState::JumpObstacle;
    ZombieBlackboard& board = *blackboard();
    board.AnimatorGoToJumpObstacle();
    AIResetFlags();
    AIStopTimers();
    // Lets the body pass through the colliders gathered by OnZoneStay, which must call Collect
    // before this entry. OnZoneExit undoes it.
    m_jumpColliders.Ignore(MotorCollider(), true);
    board.isRotationEnabled = false;
}

// ---- Timers and events ---------------------------------------------------------------------------------

void Zombie::OnAttackTimer()
{
    blackboard()->AnimatorGoToAttack();
}

void Zombie::OnCrawlAttackTimer()
{
    blackboard()->AnimatorGoToCrawlAttack();
}

void Zombie::OnDeadTimer()
{
    // Physics is switched off before the dissolve starts, so the fading body is no longer
    // simulated.
    DisableRagdoll();
    SetPhysicController(false);
    GoToStateDisollver();
    m_body.BeginDissolve();
    // The hit volumes are separate objects, so they have to be switched off one by one to stop the
    // fading body from taking hits.
    for (const engine::Ref<IZombieHitCollider>& volume : blackboard()->hitColliders)
        Utility::SetActiveIScript(volume.get(), false);
}

void Zombie::OnIdleRandomTimer()
{
    blackboard()->AnimatorGoToRandomIdle();
}

void Zombie::OnIdleNewPathTimer()
{
    // The pause is over: the zombie heads towards the target even if unnoticed, but only at a
    // walk, and TickWalk watches from then on.
    ZombieBlackboard& board = *blackboard();
    board.isSpawn = false;
    board.AnimatorGoToWalk();
    MoveToTarget(board.target.get());
    GoToStateWalk();
}

void Zombie::OnRagdollTimer()
{
    // Only opens the way; TickRagdoll still waits for the hips to come to rest.
    m_isRagdollDelayCompleted = true;
}

void Zombie::OnWaitForRagdollTimer()
{
    // The zombie may have died before or while lying down, so death is checked only now.
    if (IsDead())
        GoToStateDead();
    else
        StartTransitionRagdollToAnimator();
}

void Zombie::OnHeadshotTimer()
{
    ActiveRagdoll(engine::Vector3::zero(), engine::Vector3::zero());
}

void Zombie::OnHitEnableTimer()
{
    ZombieBlackboard& board = *blackboard();
    // Cleared together, so damage from this hit window does not carry over into the next.
    board.isHitEnable = false;
    board.hitDamage = 0.0f;
}

void Zombie::OnHitBackwardTimer()
{
    // A zombie killed during the stagger must not be sent back to the chase.
    if (IsDead()) return;
    ZombieBlackboard& board = *blackboard();
    board.AnimatorGoToRun();
    MoveToTarget(board.target.get());
    GoToStateFollow();
}

void Zombie::OnTravelTimer()
{
    blackboard()->isTravel = false;
}

void Zombie::OnTravelerTimer()
{
    // Without this flag TickFollow skips the travel branch and can only give up by
    // stopViewDistance.
    blackboard()->isTraveler = true;
}

void Zombie::OnCompletedPath()
{
    // Only records the arrival; the tick of the current state decides what follows from it.
    blackboard()->isCompletedPath = true;
}

void Zombie::OnTargetDeadHandler()
{
    SetTarget(ZombieKindUtility::ZombieTarget(TargetManager::Instance()));
    // A zombie that is dead or lies as a ragdoll keeps its course (the dissolve, the get-up): going back
    // to Spawn would leave a corpse that is never removed, or a body that never gets up.
    if (IsDead() || IsRagdoll() || m_aiState == ZombieState::Disollver) return;
    // Starting over from Spawn makes the next TickSpawn on the ground issue a move order for the
    // new target or the patrol.
    AIStopTimers();
    AIResetFlags();
    m_aiState = ZombieState::Spawn;
}

void Zombie::OnPlasmaCompleted()
{
    blackboard()->isPlasmaCompleteDead = true;
}

// ---- Hearing and the bite ------------------------------------------------------------------------------

void Zombie::OnSpawnSound(const SoundInfo& soundInfo)
{
    ZombieBlackboard& board = *blackboard();
    board.Hear(soundInfo, board.isForcePeaceful, board.settings.get());
}

void Zombie::OnEnemyAttack()
{
    const ZombieBlackboard& board = *blackboard();
    ZombieBite::Strike(*this, m_stopDistance, board, board.settings.get());
}

// ---- Jump obstacles ------------------------------------------------------------------------------------

engine::Collider* Zombie::MotorCollider() const
{
    const BaseCharacterController* motor = Controller();
    return motor != nullptr ? motor->Collider() : nullptr;
}

void Zombie::OnZoneStay(engine::Collider& other)
{
    if (!other.CompareTag(LayersAndTags::Tags::JUMP_OBSTACLE)) return;
    ZombieBlackboard& board = *blackboard();
    // A crawler cannot jump, so it simply passes through the obstacle with collisions ignored.
    if (board.isCrawl) {
        m_jumpColliders.Collect(other);
        m_jumpColliders.Ignore(MotorCollider(), true);
        return;
    }
    // An ID of -1 means no obstacle is in use. Since the ID stays set until OnZoneExit, a zombie
    // still in the zone after landing does not jump again.
    if (m_aiState == ZombieState::JumpObstacle || IsDead() || m_obstacleID != -1) return;
    // Jumps only when facing along its path. For unit vectors the product is 1 straight ahead and
    // 0 at a right angle, so a zombie that merely brushes the obstacle sideways does not jump.
    if (engine::Vector3::Dot(transform()->forward().normalized(), GetCurrentPathDirection()) <=
        JUMP_OBSTACLE_FACING)
        return;
    m_jumpColliders.Collect(other);
    GoToStateJumpObstacle();
    m_obstacleID = other.GetInstanceID();
}

void Zombie::OnZoneExit(engine::Collider& other)
{
    if (!other.CompareTag(LayersAndTags::Tags::JUMP_OBSTACLE)) return;
    if (blackboard()->isCrawl) {
        m_jumpColliders.Release(MotorCollider());
        return;
    }
    // Leaving another obstacle's zone must not restore collisions while the zombie is still inside
    // the one it jumped.
    if (other.GetInstanceID() != m_obstacleID) return;
    m_obstacleID = -1;
    m_jumpColliders.Release(MotorCollider());
}

void Zombie::OnCompletedJumpObstacle()
{
    ZombieBlackboard& board = *blackboard();
    board.AnimatorResetTriggers();
    // A chase or an attack resumes as a chase, since the target has probably moved out of reach;
    // any other earlier state continues as a walk.
    if (m_jumpOldState == ZombieState::Follow || m_jumpOldState == ZombieState::Attack) {
        board.isPeaceful = false;
        board.isTraveler = false;
        board.isSpawn = false;
        board.AnimatorGoToRun();
        MoveToTarget(board.target.get(), FOLLOW_LINK_DISTANCE);
        GoToStateFollow();
        return;
    }
    board.isSpawn = false;
    board.AnimatorGoToWalk();
    // Nothing sets the blackboard's destination: the navigation keeps its goal then.
    if (const engine::Transform* destination = board.destination.get())
        MoveToPoint(destination->position(), MOVE_TO_STOP_DISTANCE);
    GoToStateWalk();
}

// ---- The parachute ------------------------------------------------------------------------------------

void Zombie::OnEndFalling()
{
    // A landing that arrives after the zombie has left Parachute, for instance by dying in the
    // air, is ignored.
    if (m_aiState != ZombieState::Parachute) return;
    ZombieBlackboard& board = *blackboard();
    board.isSpawn = false;
    board.isPeaceful = false;
    board.isTraveler = false;
    board.AnimatorGoToLanding();
    board.AnimatorGoToRun();
    MoveToTarget(board.target.get());
    // Infinity removes the limit on falling speed, so later falls are not slowed like the drop.
    SetGravitySpeedClamp(std::numeric_limits<float>::infinity());
    GoToStateFollow();
}

// ---- Sounds ---------------------------------------------------------------------------------------------

void Zombie::PlaySound(FAudioClip* clip)
{
    ZombieSounds::Play(clip, transform());
}

void Zombie::PlayEventSound(FAudioClip* clip)
{
    // A zombie hit in the head starts no new voice line; plain PlaySound calls are not held back.
    if (blackboard()->isHeadshot) return;
    m_sound.PlayVoice(clip, transform()->position());
}

void Zombie::StopEventSound()
{
    m_sound.StopVoice();
}

} // namespace Vexmoor
