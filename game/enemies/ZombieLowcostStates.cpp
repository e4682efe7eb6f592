// The low-cost zombie's state machine: the AI tick, the state entries, the timers and events, hearing,
// the bite, jump obstacles, the parachute landing and the voice. Life cycle in ZombieLowcost.cpp, the hit
// side in ZombieLowcostWounds.cpp.

#include <limits>

#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "game/ai/NavigationController.h"
#include "game/ai/TargetManager.h"
#include "game/ai/TargetUtility.h"
#include "game/ai/TravelPoint.h"
#include "game/core/FMath.h"
#include "game/core/LayersAndTags.h"
#include "game/core/Utility.h"
#include "game/enemies/IZombieHitCollider.h"
#include "game/enemies/ZombieBite.h"
#include "game/enemies/ZombieKindUtility.h"
#include "game/enemies/ZombieLowcost.h"
#include "game/enemies/ZombieLowcostSettings.h"
#include "game/player/PlayerHandler.h"

namespace Vexmoor {

namespace {
using State = ZombieLowcostState;
using FlyType = ZombieLowcostBalckboard::FlyType;

// The integer draw over this range gives 0 to 99; GoToStateFollow compares it with TRAVELER_DRAW.
constexpr int TRAVELER_DRAW_RANGE = 100;
// The sides of a plain hit: Left, Center, Right.
constexpr int HIT_SIDES = 3;
} // namespace

// ---- The AI tick -------------------------------------------------------------------------------------

void ZombieLowcost::ArtificialIntelligenceUpdate()
{
    // One tick runs per update. A tick that changes m_aiState does not run the new state's tick as
    // well; that waits for the next update.
    switch (m_aiState) {
    case State::Spawn:
        TickSpawn();
        break;
    case State::Walk:
        TickWalk();
        break;
    case State::Idle:
        TickIdle();
        break;
    case State::Follow:
        TickFollow();
        break;
    case State::Attack:
        TickAttack();
        break;
    case State::Travel:
        TickTravel();
        break;
    case State::Hit:
        TickHit();
        break;
    case State::Ragdoll:
        TickRagdoll();
        break;
    case State::SwitchToAnimation:
        TickSwitchToAnimation();
        break;
    default:
        // Dead, Disollver, WaitRagdoll, Headshot, HitBackward, Parachute and JumpObstacle: timers, events
        // and the landing end them.
        break;
    }
}

float ZombieLowcost::TargetDistanceSquared() const
{
    return blackboard()->TargetDistanceSquared();
}

float ZombieLowcost::ReachSquared() const
{
    // Squared like TargetDistanceSquared, so the two compare directly without a square root.
    const auto& board = *blackboard();
    return board.ReachSquared(board.settings->attackDistance);
}

bool ZombieLowcost::IsSeenOrHeard() const
{
    const auto& board = *blackboard();
    return board.IsSeenOrHeard(board.isForcePeaseful, board.settings->viewDistance);
}

void ZombieLowcost::TickSpawn()
{
    ZombieLowcostBalckboard& board = *blackboard();
    // The zombie stays in Spawn, without a walk animation or a path, until it stands on the
    // ground.
    if (!board.isGround) return;
    board.isSpawn = false;
    board.AnimatorGoToWalk();
    if (m_spawnInfo.patrol.type == ZombiePatrolType::TravelScene) {
        // A travel patrol needs a travel point in the level; without one the zombie stays put.
        if (!board.travelPoints.empty()) {
            // The upper bound is left out: with 3 points the draw gives 0, 1 or 2, so the index
            // stays inside the list. The empty list is ruled out above.
            const int index = engine::Random::Range(0, static_cast<int>(board.travelPoints.size()));
            if (const TravelPoint* point = board.travelPoints[static_cast<std::size_t>(index)].get())
                MoveToPoint(point->transform()->position(), MOVE_TO_STOP_DISTANCE);
        }
    } else {
        MoveToTarget(board.target.get());
    }
    GoToStateWalk();
}

void ZombieLowcost::TickWalk()
{
    ZombieLowcostBalckboard& board = *blackboard();
    // Noticing the target is tested before arrival, so a zombie that does both in one tick gives
    // chase instead of idling.
    if (IsSeenOrHeard()) {
        board.isPeaceful = false;
        GoToStateFollow();
    } else if (board.isCompletedPath) {
        board.AnimatorGoToIdle();
        GoToStateIdle();
    }
}

void ZombieLowcost::TickIdle()
{
    ZombieLowcostBalckboard& board = *blackboard();
    if (IsSeenOrHeard()) {
        // GoToStateFollow orders the run and the move itself, so unlike the walk below nothing has
        // to be prepared here.
        GoToStateFollow();
    } else if (board.isForceDestination && board.forceDestination) {
        board.AnimatorGoToWalk();
        MoveToPoint(board.forceDestination->position(), MOVE_TO_STOP_DISTANCE);
        GoToStateWalk();
    }
}

void ZombieLowcost::TickFollow()
{
    ZombieLowcostBalckboard& board = *blackboard();
    const ITarget* target = board.target.get();
    if (!board.isValidTarget || target == nullptr) return;
    const ZombieLowcostSettings& settings = *board.settings;
    const float d2 = TargetDistanceSquared();
    engine::Transform* farthest = nullptr;
    // The distances are squared: a travelDistance of 30 is passed once d2 exceeds 900. The search
    // for the farthest point comes last in the condition, so it runs only for a far-off traveler,
    // and when it finds nothing the weaker stop-view test below still gets its turn. A forced
    // aggressive zombie skips both ways of giving up the chase.
    if (d2 > settings.travelDistance * settings.travelDistance && !board.isForceAggresive &&
        board.isTraveler && FMath::GetFurthestTransform(board.travelPoints, board.position, farthest)) {
        board.isPeaceful = true;
        board.isHeardSomething = false;
        board.AnimatorGoToWalk();
        MoveToPoint(farthest->position(), TRAVEL_STOP_DISTANCE);
        GoToStateTravel();
    } else if (d2 > settings.stopViewDistance * settings.stopViewDistance && !board.isForceAggresive) {
        board.isPeaceful = true;
        board.isHeardSomething = false;
        board.AnimatorGoToWalk();
        // Giving up the chase still walks towards the target, only peacefully; TickWalk takes up
        // the chase again once the target is seen or heard.
        MoveToTarget(board.target.get());
        GoToStateWalk();
    } else if ((d2 < ReachSquared() || board.isCompletedPath) &&
               !TargetUtility::Matches(*target, static_cast<std::int32_t>(TargetType::NoAttackableObect))) {
        // The first attack animation plays here, at once; m_attackTimer, started by the state
        // entry, brings the later ones. A finished path counts as arrival even when the target is
        // not within reach.
        board.AnimatorGoToAttack();
        PauseMove();
        GoToStateAttack();
    }
}

void ZombieLowcost::TickAttack()
{
    ZombieLowcostBalckboard& board = *blackboard();
    if (board.target.get() == nullptr) return;
    // Losing reach is checked before the player's death, so a target that moved away is always
    // chased first. TickFollow attacks below this same distance, which keeps the two states from
    // overlapping.
    if (TargetDistanceSquared() > ReachSquared()) {
        GoToStateFollow();
        return;
    }
    const Player::PlayerHandler* player = board.player.get();
    if (player == nullptr || !player->IsDead()) return;
    board.isPeaceful = true;
    board.isHeardSomething = false;
    board.AnimatorGoToWalk();
    engine::Transform* point = nullptr;
    // With the player dead the zombie walks off to the nearest travel point, if there is one.
    if (FMath::GetClosestTransform(board.travelPoints, board.position, point)) {
        MoveToPoint(point->position(), MOVE_TO_STOP_DISTANCE);
        GoToStateWalk();
    }
}

void ZombieLowcost::TickTravel()
{
    ZombieLowcostBalckboard& board = *blackboard();
    // While m_travelTimer runs, the zombie ignores what it sees and hears and even the end of its
    // path. Without this it would turn back to the target it has just left.
    if (board.isTravel) return;
    if (IsSeenOrHeard()) {
        GoToStateFollow();
    } else if (board.isCompletedPath) {
        board.AnimatorGoToIdle();
        GoToStateIdle();
    }
}

void ZombieLowcost::TickHit()
{
    ZombieLowcostBalckboard& board = *blackboard();
    // Hit has no timer: it lasts until the next tick. A forced peaceful zombie calms down to Idle
    // instead of chasing whoever hit it.
    if (!board.isForcePeaseful) {
        GoToStateFollow();
        return;
    }
    board.isHeardSomething = false;
    board.AnimatorGoToIdle();
    GoToStateIdle();
}

void ZombieLowcost::TickRagdoll()
{
    const engine::Rigidbody* body = m_rigidbody.get();
    // A missing body counts as one at rest; otherwise the zombie would stay in Ragdoll for good.
    if (body == nullptr || body->velocity().magnitude() < FLIGHT_REST_SPEED) GoToStateWaitRagdoll();
}

void ZombieLowcost::TickSwitchToAnimation()
{
    ZombieLowcostBalckboard& board = *blackboard();
    board.AnimatorGoToRun();
    board.isHeardSomething = false;
    // This state lasts one tick after the get-up, then the mood picks where the zombie resumes.
    if (board.isForcePeaseful)
        GoToStateIdle();
    else
        GoToStateFollow();
    SetPhysicController(true);
    MoveToTarget(board.target.get());
}

// ---- State entries -----------------------------------------------------------------------------------

void ZombieLowcost::AIStopTimers()
{
    // Stopping them keeps a timer of the state being left from firing into the next one, such as
    // an attack animation during a flight.
    for (Timer* timer :
         {&m_attackTimer, &m_deadTimer, &m_idleRandomTimer, &m_idleNewPathTimer, &m_waitForRagdollTimer,
          &m_headshotTimer, &m_hitBackwardTimer, &m_travelTimer, &m_travelerTimer})
        timer->Stop();
}

void ZombieLowcost::AIResetFlags()
{
    // Avoidance comes back on with each reset, so a state that needs it off must switch it off
    // afterwards.
    blackboard()->ResetStateFlags();
    EnableAvoidance();
}

void ZombieLowcost::EnterState(ZombieLowcostState state)
{
    // The common way into a state. It stops the timers and clears the state flags, so callers
    // start their own timers and set their own flags after this call; anything set earlier may be
    // lost.
    AIStopTimers();
    AIResetFlags();
    m_aiState = state;
}

void ZombieLowcost::GoToStateWalk()
{
    if (m_aiState == State::Walk) return;
    EnterState(State::Walk);
}

void ZombieLowcost::GoToStateIdle()
{
    if (m_aiState == State::Idle) return;
    EnterState(State::Idle);
    // Two one-shot timers split the idle time: with an idleTime of 4, the random idle animation
    // comes at 2 and the walk to the target at 4.
    const float idleTime = blackboard()->settings->idleTime;
    m_idleRandomTimer.autoReset = false;
    m_idleRandomTimer.Start(idleTime * 0.5f);
    m_idleNewPathTimer.autoReset = false;
    m_idleNewPathTimer.Start(idleTime);
}

void ZombieLowcost::GoToStateFollow()
{
    ZombieLowcostBalckboard& board = *blackboard();
    // The run and the move are ordered even when already following, which refreshes the path to
    // the target; only the rest of the entry is skipped.
    board.AnimatorGoToRun();
    MoveToTarget(board.target.get());
    if (m_aiState == State::Follow) return;
    board.isSpawn = false;
    board.isPeaceful = false;
    board.isTraveler = false;
    EnterState(State::Follow);
    // Traveling is switched off on entry and can only come back through this timer. Draws up to
    // and including TRAVELER_DRAW leave it stopped, so those zombies do not travel during this
    // chase. It must start after EnterState, which stops it.
    if (engine::Random::Range(0, TRAVELER_DRAW_RANGE) > TRAVELER_DRAW) m_travelerTimer.Start();
}

void ZombieLowcost::GoToStateAttack()
{
    if (m_aiState == State::Attack && !IsDead()) return;
    EnterState(State::Attack);
    ZombieLowcostBalckboard& board = *blackboard();
    // Repeats, so the attack animation returns each attackDelay until another state stops the
    // timer.
    m_attackTimer.autoReset = true;
    m_attackTimer.Start(board.settings->attackDelay);
    board.isAttack = true;
    board.isOverrideRotation = true;
    board.isRotateToTarget = true;
}

void ZombieLowcost::GoToStateTravel()
{
    if (m_aiState == State::Travel && !IsDead()) return;
    EnterState(State::Travel);
    ZombieLowcostBalckboard& board = *blackboard();
    // Clears an arrival left from the previous path; otherwise TickTravel would go to Idle as soon
    // as the travel timer ends.
    board.isCompletedPath = false;
    board.isTravel = true;
    m_travelTimer.Start();
}

void ZombieLowcost::GoToStateHit()
{
    // Range(1, 4) gives 1, 2 or 3, one of the three sides. It is drawn before the state check, so
    // a second hit in the same state still shows its own reaction.
    blackboard()->AnimatorGoToHit(
        static_cast<ZombieLowcostBalckboard::HitType>(engine::Random::Range(1, HIT_SIDES + 1)));
    if (m_aiState == State::Hit) return;
    EnterState(State::Hit);
}

void ZombieLowcost::GoToStateHitBackward()
{
    // Starts the timer for a repeated blow, where the function returns just below without
    // replaying the animation. On a first blow EnterState stops this timer again, which is why it
    // is started once more at the end.
    m_hitBackwardTimer.Start();
    if (m_aiState == State::HitBackward) return;
    blackboard()->AnimatorGoToHitBackward();
    EnterState(State::HitBackward);
    m_hitBackwardTimer.Start();
}

void ZombieLowcost::GoToStateRagdoll(const Force& force)
{
    if (m_aiState == State::Ragdoll) return;
    m_force = force;
    m_isForce = true;
    // Stays true through Ragdoll and WaitRagdoll until the zombie gets up; OnTargetDeadHandler
    // reads it to leave a body that is down alone.
    m_isRagdoll = true;
    // The character controller lets go before the rigid body takes over the movement further down.
    SetPhysicController(false);

    // A push the way the zombie faces turns it along the push and throws it backwards; any other turns it
    // against the push and throws it forwards.
    engine::Transform& body = *transform();
    // The height is dropped so that the turn stays level and the body is not tilted. Facing (0, 0,
    // 1) with a force direction of (0, 5, -3), the push is (0, 0, -3) and the dot product -3: the
    // zombie turns to (0, 0, 3) and flies Forward.
    const engine::Vector3 push(force.direction.x, 0.0f, force.direction.z);
    FlyType fly = FlyType::Forward;
    if (push.sqrMagnitude() > 0.0f) {
        const bool along = engine::Vector3::Dot(push, body.forward()) >= 0.0f;
        body.SetRotation(engine::Quaternion::LookRotation(along ? push : push * -1.0f));
        fly = along ? FlyType::Backward : FlyType::Forward;
    } else {
        // A purely vertical push gives no heading to turn to, so the zombie keeps its rotation.
        fly = FlyType::Backward;
    }
    if (engine::Rigidbody* rigidbody = m_rigidbody.get()) {
        rigidbody->SetUseGravity(true);
        rigidbody->SetDetectCollisions(true);
        // Adds to the constraints already set instead of replacing them, so the body cannot spin
        // around the upright axis and away from the heading chosen above.
        rigidbody->SetConstraints(rigidbody->constraints() | engine::RigidbodyConstraints::FreezeRotationY);
    }
    if (engine::CapsuleCollider* capsule = m_collider.get()) capsule->SetEnabled(true);

    EnterState(State::Ragdoll);
    ZombieLowcostBalckboard& board = *blackboard();
    // Set after EnterState, whose flag reset could undo it; the same goes for avoidance, which
    // that call switches on.
    board.isRotationEnabled = false;
    board.AnimatorBeginFly(fly);
    DisableAvoidance();
}

void ZombieLowcost::GoToStateWaitRagdoll()
{
    if (m_aiState == State::WaitRagdoll) return;
    EnterState(State::WaitRagdoll);
    ZombieLowcostBalckboard& board = *blackboard();
    board.isRotationEnabled = false;
    m_waitForRagdollTimer.autoReset = false;
    // A single wait on the ground; OnWaitForRagdollTimer then chooses between the get-up and the
    // dissolve.
    m_waitForRagdollTimer.Start(WAIT_FOR_RAGDOLL_TIME);
    board.AnimatorEndFly();
    DisableAvoidance();
}

void ZombieLowcost::GoToStateSwitchToAnimation()
{
    if (m_aiState == State::SwitchToAnimation) return;
    EnterState(State::SwitchToAnimation);
    m_isRagdoll = false;
    // The flight body is parked before the controller is switched on, so the two do not both move
    // the zombie.
    ParkFlightBody();
    SetPhysicController(true);
    blackboard()->isRotationEnabled = false;
}

void ZombieLowcost::GoToStateHeadshot()
{
    if (m_aiState == State::Headshot) return;
    EnterState(State::Headshot);
    blackboard()->AnimatorGoToHeadshot();
    m_headshotTimer.autoReset = false;
    // The zombie enters Dead only when this runs out, which leaves the headshot animation its
    // time.
    m_headshotTimer.Start(HEADSHOT_TIME);
    DisableAvoidance();
}

void ZombieLowcost::GoToStateDead()
{
    // A second call only starts the timer again; the death animation is not drawn anew.
    if (m_aiState == State::Dead) {
        m_deadTimer.Start();
        return;
    }
    EnterState(State::Dead);
    ZombieLowcostBalckboard& board = *blackboard();
    // Triggers still waiting from a hit or an attack are dropped first, or they could play over
    // the death.
    board.AnimatorResetTriggers();
    board.AnimatorGoToDead();
    board.isRotationEnabled = false;
    m_deadTimer.autoReset = false;
    m_deadTimer.Start(DEAD_TIME);
    PauseMove();
    SetPhysicController(false);
    DisableAvoidance();
}

void ZombieLowcost::GoToStateDisollver()
{
    if (m_aiState == State::Disollver) return;
    EnterState(State::Disollver);
    blackboard()->isRotationEnabled = false;
    SetPhysicController(false);
    PauseMove();
    DisableAvoidance();
}

void ZombieLowcost::GoToStateParachute()
{
    if (m_aiState == State::Dead || m_aiState == State::Parachute) return;
    // This entry does its steps itself instead of calling EnterState. Avoidance has to go off
    // last, because AIResetFlags switches it on.
    ZombieKindUtility::StartParachuteDrop(*this, m_spawnInfo);
    m_aiState = State::Parachute;
    blackboard()->AnimatorGoToFalling();
    AIResetFlags();
    AIStopTimers();
    DisableAvoidance();
}

void ZombieLowcost::GoToStateJumpObstacle()
{
    if (m_aiState == State::Dead || m_aiState == State::JumpObstacle) return;
    // Saved before the state is overwritten; OnCompletedJumpObstacle decides from it how to go on.
    m_jumpOldState = m_aiState;
    m_aiState = State::JumpObstacle;
    ZombieLowcostBalckboard& board = *blackboard();
    board.AnimatorGoToJumpObstacle();
    AIResetFlags();
    AIStopTimers();
    m_jumpColliders.Ignore(MotorCollider(), true);
    // Rotation is locked after the flag reset, so the zombie keeps its heading through the jump.
    board.isRotationEnabled = false;
}

void ZombieLowcost::StartDissolver()
{
    // The state change stops the zombie and its timers before the body begins to dissolve.
    GoToStateDisollver();
    m_body.BeginDissolve();
}

// ---- Timers and events ---------------------------------------------------------------------------------

void ZombieLowcost::OnAttackTimer()
{
    // Plays the animation only; the bite itself is struck in OnEnemyAttack.
    blackboard()->AnimatorGoToAttack();
}

void ZombieLowcost::OnDeadTimer()
{
    SetPhysicController(false);
    StartDissolver();
    ZombieLowcostBalckboard& board = *blackboard();
    // The hit volumes go inactive here and not at the death itself, so they stay as they were
    // while the corpse lies there.
    Utility::SetActiveIScript(board.headCollider.get(), false);
    Utility::SetActiveIScript(board.bodyCollider.get(), false);
}

void ZombieLowcost::OnIdleRandomTimer()
{
    blackboard()->AnimatorGoToRandomIdle();
}

void ZombieLowcost::OnIdleNewPathTimer()
{
    ZombieLowcostBalckboard& board = *blackboard();
    // The walk goes towards the target without any alarm: the zombie is still in Walk and chases
    // only once TickWalk notices the target.
    board.isSpawn = false;
    board.AnimatorGoToWalk();
    MoveToTarget(board.target.get());
    GoToStateWalk();
}

void ZombieLowcost::OnWaitForRagdollTimer()
{
    // A zombie can die in the flight or while lying down, so life is checked only now: the dead
    // dissolve where they lie, the living get up.
    if (IsDead())
        StartDissolver();
    else
        GoToStateSwitchToAnimation();
}

void ZombieLowcost::OnHeadshotTimer()
{
    GoToStateDead();
}

void ZombieLowcost::OnHitEnableTimer()
{
    ZombieLowcostBalckboard& board = *blackboard();
    // Flag and damage are cleared together, so no damage is carried over into the next time hits
    // are enabled.
    board.isHitEnable = false;
    board.hitDamage = 0.0f;
}

void ZombieLowcost::OnHitBackwardTimer()
{
    GoToStateFollow();
}

void ZombieLowcost::OnTravelTimer()
{
    // From now on TickTravel reacts again to the target and to the end of the path.
    blackboard()->isTravel = false;
}

void ZombieLowcost::OnTravelerTimer()
{
    blackboard()->isTraveler = true;
}

void ZombieLowcost::OnCompletedPath()
{
    // Only records the arrival. The ticks read the flag and decide by state: Walk and Travel go to
    // Idle, Follow may attack.
    blackboard()->isCompletedPath = true;
}

void ZombieLowcost::OnTargetDeadHandler()
{
    // The target is replaced before the check below, so a zombie that gets up later already has
    // the new one.
    SetTarget(ZombieKindUtility::ZombieTarget(TargetManager::Instance()));
    // A zombie that is dead or down keeps its course (the dissolve, the get-up): going back to Spawn would
    // leave a corpse that is never removed, or a body that never lands.
    if (IsDead() || m_isRagdoll || m_aiState == State::Disollver) return;
    // Spawn picks the path afresh on the next tick that finds the zombie on the ground.
    EnterState(State::Spawn);
}

// ---- Hearing and the bite ------------------------------------------------------------------------------

void ZombieLowcost::OnSpawnSound(const SoundInfo& soundInfo)
{
    ZombieLowcostBalckboard& board = *blackboard();
    board.Hear(soundInfo, board.isForcePeaseful, board.settings.get());
}

void ZombieLowcost::OnEnemyAttack()
{
    const ZombieLowcostBalckboard& board = *blackboard();
    ZombieBite::Strike(*this, m_stopDistance, board, board.settings.get());
}

// ---- Jump obstacles ------------------------------------------------------------------------------------

engine::Collider* ZombieLowcost::MotorCollider() const
{
    const BaseCharacterController* motor = Controller();
    // Null while the zombie has no controller.
    return motor != nullptr ? motor->Collider() : nullptr;
}

void ZombieLowcost::OnZoneStay(engine::Collider& other)
{
    if (!other.CompareTag(LayersAndTags::Tags::JUMP_OBSTACLE)) return;
    // Inside the volume the zombie never collides with the obstacle itself, jumping or not.
    m_jumpColliders.Collect(other);
    // Repeated on each stay, because Collect may just have added a collider that is not yet
    // ignored.
    m_jumpColliders.Ignore(MotorCollider(), true);
    // An ID other than -1 means the zombie already jumped for a volume it has not left; without
    // this test it would jump again right after landing inside.
    if (m_aiState == State::JumpObstacle || IsDead() || m_obstacleID != -1) return;
    // Jumps only when the zombie faces along its path closely enough: moving straight ahead gives
    // a large dot product, a path at a right angle gives 0. One that merely brushes the volume
    // while turning walks on.
    if (engine::Vector3::Dot(transform()->forward().normalized(), GetCurrentPathDirection()) <=
        JUMP_OBSTACLE_FACING)
        return;
    GoToStateJumpObstacle();
    m_obstacleID = other.GetInstanceID();
}

void ZombieLowcost::OnZoneExit(engine::Collider& other)
{
    if (!other.CompareTag(LayersAndTags::Tags::JUMP_OBSTACLE)) return;
    // Leaving some other volume does not release the remembered obstacle.
    if (other.GetInstanceID() == m_obstacleID) m_obstacleID = -1;
    m_jumpColliders.Ignore(MotorCollider(), false);
}

void ZombieLowcost::OnCompletedJumpObstacle()
{
    ZombieLowcostBalckboard& board = *blackboard();
    // Triggers that piled up during the jump are dropped before the next animation is ordered.
    board.AnimatorResetTriggers();
    // An interrupted attack resumes as a chase, since the jump has changed the distance;
    // TickFollow attacks again when the target is in reach. The other states, Idle and Travel
    // among them, resume as Walk.
    if (m_jumpOldState == State::Follow || m_jumpOldState == State::Attack) {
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

void ZombieLowcost::OnEndFalling()
{
    // Ignores a landing reported in another state, so a zombie that died on the way down is not
    // sent running.
    if (m_aiState != State::Parachute) return;
    blackboard()->AnimatorGoToLanding();
    // Infinity means no limit on the falling speed from here on.
    SetGravitySpeedClamp(std::numeric_limits<float>::infinity());
    GoToStateFollow();
}

// ---- Sounds ---------------------------------------------------------------------------------------------

void ZombieLowcost::PlaySound(FAudioClip* clip)
{
    ZombieSounds::Play(clip, transform());
}

void ZombieLowcost::PlayEventSound(FAudioClip* clip)
{
    // After a headshot no new voice starts; PlaySound has no such check.
    if (blackboard()->isHeadshot) return;
    m_sound.PlayVoice(clip, transform()->position());
}

void ZombieLowcost::StopEventSound()
{
    m_sound.StopVoice();
}

} // namespace Vexmoor
