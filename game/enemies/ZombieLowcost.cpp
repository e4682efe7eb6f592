// The low-cost zombie's life cycle: creation and its two hit volumes, activation, deactivation and
// destruction, Spawn, the frame, physics-step and late-frame work, and its answers to the rest of the
// game. The state machine is in ZombieLowcostStates.cpp, the hit side in ZombieLowcostWounds.cpp.

#include "game/enemies/ZombieLowcost.h"

#include <typeinfo>
#include <utility>

#include "engine/core/Exceptions.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Random.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "game/ai/TargetManager.h"
#include "game/core/Hermes.h"
#include "game/core/LayersAndTags.h"
#include "game/core/Utility.h"
#include "game/enemies/IZombieHitCollider.h"
#include "game/enemies/ZombieHitAnimation.h"
#include "game/enemies/ZombieKindUtility.h"
#include "game/enemies/ZombieLowcostSettings.h"
#include "game/enemies/ZombieUtility.h"
#include "game/level/LevelAction.h"
#include "game/world/ItemThrower.h"

namespace Vexmoor {

namespace {
using Parameters = ZombieLowcostBalckboard::AnimatorParameters;
// Upper end of the draw that Spawn passes to FollowAnimationOf; the lower end is 0.
constexpr float PERCENT = 100.0f;
} // namespace

// Only these three timers get their duration at construction; the other seven are
// default-constructed.
ZombieLowcost::ZombieLowcost()
    : m_hitBackwardTimer(HIT_BACKWARD_TIME, false, nullptr), m_travelTimer(TRAVEL_TIME, false, nullptr),
      m_travelerTimer(TRAVELER_TIME, false, nullptr)
{
}

ZombieLowcost::~ZombieLowcost() = default;

// Visits the base class first, then the authored fields only. Run-time members such as timers,
// flags and the dissolve state are left out, since creation, activation and Spawn set them up.
void ZombieLowcost::VisitFields(engine::FieldVisitor& visitor)
{
    GameAIController::VisitFields(visitor);
    engine::Field(visitor, "m_stopDistance", m_stopDistance);
    engine::Field(visitor, "m_skinnedMeshRenderer", m_skinnedMeshRenderer);
    engine::Field(visitor, "m_isSpecial", m_isSpecial);
    engine::Field(visitor, "m_itemThrower", m_itemThrower);
    engine::Field(visitor, "m_headBone", m_headBone);
    engine::Field(visitor, "m_rigidbody", m_rigidbody);
    engine::Field(visitor, "m_collider", m_collider);
    engine::Field(visitor, "m_hitAnimation", m_hitAnimation);
    engine::Field(visitor, "m_attackHitAnimation", m_attackHitAnimation);
    engine::Field(visitor, "m_headColliderSettings", m_headColliderSettings);
    engine::Field(visitor, "m_bodyColliderSettings", m_bodyColliderSettings);
    engine::Field(visitor, "m_headParticle", m_headParticle);
}

// ---- Creation --------------------------------------------------------------------------------------

void ZombieLowcost::OnCreate()
{
    // An authored reference wins, and the object is searched only when the field is unset. This
    // has to come before TakeFrom below, which works on the renderer found here.
    if (m_skinnedMeshRenderer.isUnset())
        m_skinnedMeshRenderer = GetComponentInChildren<engine::SkinnedMeshRenderer>(true);
    if (m_rigidbody.isUnset()) m_rigidbody = GetComponent<engine::Rigidbody>();
    if (m_collider.isUnset()) m_collider = GetComponent<engine::CapsuleCollider>();
    m_body.TakeFrom(m_skinnedMeshRenderer.get());
    m_spawnAnimation = GetComponent<CharacterSpawnAnimation>();

    GameAIController::OnCreate();

    // Handlers are added once per copy, at creation. Adding them in OnActivate or Spawn would
    // register them again for each life of a pooled zombie.
    OnCompletedMove.Add(this, &ZombieLowcost::OnCompletedPath);
    OnTargetDead.Add(this, &ZombieLowcost::OnTargetDeadHandler);
    if (engine::SkinnedMeshRenderer* body = m_skinnedMeshRenderer.get()) body->SetUpdateWhenOffscreen(false);
    CreateTimers();
    // The rigidbody and its capsule stay inert until a knock-back flight needs them.
    ParkFlightBody();
}

// Ties each timer to its handler. A new timer needs a line here, an entry in Timers() and a higher
// TIMER_COUNT; without the entry it would be neither advanced by OnFrame nor stopped by
// OnDeactivate.
void ZombieLowcost::CreateTimers()
{
    m_attackTimer.OnElapsed.Add(this, &ZombieLowcost::OnAttackTimer);
    m_deadTimer.OnElapsed.Add(this, &ZombieLowcost::OnDeadTimer);
    m_idleRandomTimer.OnElapsed.Add(this, &ZombieLowcost::OnIdleRandomTimer);
    m_idleNewPathTimer.OnElapsed.Add(this, &ZombieLowcost::OnIdleNewPathTimer);
    m_waitForRagdollTimer.OnElapsed.Add(this, &ZombieLowcost::OnWaitForRagdollTimer);
    m_headshotTimer.OnElapsed.Add(this, &ZombieLowcost::OnHeadshotTimer);
    m_hitEnableTimer.OnElapsed.Add(this, &ZombieLowcost::OnHitEnableTimer);
    m_hitBackwardTimer.OnElapsed.Add(this, &ZombieLowcost::OnHitBackwardTimer);
    m_travelTimer.OnElapsed.Add(this, &ZombieLowcost::OnTravelTimer);
    m_travelerTimer.OnElapsed.Add(this, &ZombieLowcost::OnTravelerTimer);
}

// Makes the head and body volumes once per copy, with this zombie as their owner, and keeps them
// on the blackboard. As they are not children of the zombie, switching them on and off, moving
// them to a scene and destroying them is done by hand elsewhere in this class.
void ZombieLowcost::OnCreateBlackboard(ZombieLowcostBalckboard& blackboard)
{
    blackboard.headCollider = ZombieUtility::CreateHitCollider(
        m_headColliderSettings, this, RagdollBones::Head, LayersAndTags::Layers::ENEMY_COLLIDERS);
    blackboard.bodyCollider = ZombieUtility::CreateHitCollider(
        m_bodyColliderSettings, this, RagdollBones::Hips, LayersAndTags::Layers::ENEMY_COLLIDERS);
}

// ---- Activation ------------------------------------------------------------------------------------

void ZombieLowcost::OnActivate()
{
    GameAIController::OnActivate();
    m_isRagdoll = false;
    m_isForce = false;
    // RedyToRemove reads the dissolve state, so one finished in the last life must be cleared
    // before the spawner looks at this copy again.
    m_body.ResetDissolve();
    // Lets DropItems decide anew for this life.
    m_isDropItems = false;
    m_isExplosionDamage = false;
    // -1 stands for no jump obstacle.
    m_obstacleID = -1;
    if (ZombieHitAnimation* flinch = m_hitAnimation.get()) flinch->SetEnabled(false);
    if (ZombieHitAnimation* flinch = m_attackHitAnimation.get()) flinch->SetEnabled(false);
    // A hidden renderer means ready to remove, so a body blown apart in its last life has to be
    // shown again or the new zombie would be recycled at once.
    if (engine::SkinnedMeshRenderer* body = m_skinnedMeshRenderer.get()) body->SetEnabled(true);
    Hermes::AddListener<SoundInfo>(HermesEvent::OnSpawnSound, this, &ZombieLowcost::OnSpawnSound);
}

void ZombieLowcost::OnDeactivate()
{
    GameAIController::OnDeactivate();
    if (engine::ParticleSystem* neck = m_headParticle.get()) neck->gameObject()->SetActive(false);
    m_body.ResetDissolve();
    // Brings the head bone back to full size, so that a head lost in this life does not stay
    // missing in the next.
    if (engine::Transform* head = m_headBone.get()) head->SetLocalScale(engine::Vector3::one());
    ZombieLowcostBalckboard& board = *blackboard();
    // Deactivating the zombie does not reach its volumes, which would otherwise go on taking hits
    // for a pooled copy.
    Utility::SetActiveIScript(board.headCollider.get(), false);
    Utility::SetActiveIScript(board.bodyCollider.get(), false);
    // Undoes the registration at the end of Spawn, so that a pooled copy is no longer offered as a
    // target.
    TargetManager::Remove(this);
    Hermes::RemoveListener<SoundInfo>(HermesEvent::OnSpawnSound, this, &ZombieLowcost::OnSpawnSound);
    // A life cut short leaves nothing behind: no timer of it runs on, no collision stays ignored inside a
    // jump obstacle (an ignored pair outlives a deactivation), no flight or push is under way.
    for (Timer* timer : Timers())
        timer->Stop();
    m_jumpColliders.Release(MotorCollider());
    m_obstacleID = -1;
    m_isForce = false;
    m_isRagdoll = false;
    ParkFlightBody();
}

void ZombieLowcost::OnDestroyed()
{
    // The hit volumes live outside the zombie's hierarchy.
    if (ZombieLowcostBalckboard* board = blackboard())
        for (IZombieHitCollider* volume : {board->headCollider.get(), board->bodyCollider.get()})
            if (volume != nullptr) engine::Destroy(volume->gameObject());
    // Comes after the loop because the volumes are found through the blackboard, which belongs to
    // the base class.
    GameAIController::OnDestroyed();
}

// Puts the flight body at rest: no gravity, no leftover motion, no collisions. It runs at creation
// and again at deactivation, in case a life ends in mid-flight.
void ZombieLowcost::ParkFlightBody()
{
    if (engine::Rigidbody* body = m_rigidbody.get()) {
        body->SetUseGravity(false);
        body->SetVelocity(engine::Vector3::zero());
        body->SetAngularVelocity(engine::Vector3::zero());
        body->SetDetectCollisions(false);
        // Clears the FreezeRotationY bit alone and keeps the others: X, Y and Z frozen becomes X
        // and Z frozen. The casts are there because the flags are combined as plain integers.
        body->SetConstraints(static_cast<engine::RigidbodyConstraints>(
            static_cast<std::uint32_t>(body->constraints()) &
            ~static_cast<std::uint32_t>(engine::RigidbodyConstraints::FreezeRotationY)));
    }
    if (engine::CapsuleCollider* capsule = m_collider.get()) capsule->SetEnabled(false);
}

// ---- Spawn -----------------------------------------------------------------------------------------

void ZombieLowcost::Spawn(const SpawnInfo& spawnInfo)
{
    ZombieLowcostBalckboard& board = *blackboard();
    m_spawnInfo = spawnInfo;
    EnemySettings* kind = spawnInfo.enemySettings.get();
    // The exact class is required: settings of a class derived from ZombieLowcostSettings are
    // refused too, which a dynamic_cast would accept.
    auto* settings = kind != nullptr && typeid(*kind) == typeid(ZombieLowcostSettings)
                         ? static_cast<ZombieLowcostSettings*>(kind)
                         : nullptr;
    board.settings = settings;
    // The head record is checked here because the head's health is worked out from it below. The
    // message tells apart no settings, settings of another class and settings without a head.
    if (settings == nullptr || !settings->head)
        throw engine::InvalidOperationException(
            "ZombieLowcost " + name() + ": spawned with " +
            (kind == nullptr ? std::string("no settings")
                             : "the settings " + kind->name() +
                                   (settings == nullptr ? "" : ", which have no head record")) +
            ", a ZombieLowcostSettings with a head is needed");
    // Fills the blackboard from the record first, since the steps below read health, scale and
    // followAnimation from it.
    board.TakeSpawnRecord(spawnInfo, *settings);
    board.spawnPointID = spawnInfo.spawnPointID;

    m_animator->SetEnabled(true);
    // Has to precede the animation speeds and the move offset, which a later reset would wipe out.
    ResetAnimatorParameters();
    // The head's health is a share of the zombie's: a factor of 0.5 with 200 health gives the head
    // 100.
    board.headHealth = settings->head->health * board.health;
    board.NextGaitVariants(s_randomAnimationID);
    board.SetAnimationSpeeds(spawnInfo.speed);
    // A random offset keeps zombies spawned together from stepping in unison.
    m_animator->SetFloat(Parameters::MOVE_OFFSET, engine::Random::Range(0.0f, 1.0f));

    ZombieKindUtility::StartFadeIn(m_spawnAnimation.get(), spawnInfo);
    for (IZombieHitCollider* volume : {board.headCollider.get(), board.bodyCollider.get()}) {
        // Switching off first makes the switch on a real change even for a volume that is still
        // active, so its activation work runs for each spawn.
        Utility::SetActiveIScript(volume, false);
        Utility::SetActiveIScript(volume, true);
    }
    board.isForcePeaseful = spawnInfo.IsPeaseful();
    board.isForceAggresive = spawnInfo.IsAggresive();
    board.isForceRagdoll = false;
    SetSpawnPosition(spawnInfo.position, spawnInfo.rotation, board.scale);
    board.mainTexture = m_body.ApplySkin(settings->material);
    // The gait is passed in as a copy and written back only when FollowAnimationOf returns true;
    // otherwise the gait already on the blackboard stands.
    Gait gait = board.followAnimation;
    if (BaseZombieBlackboard::FollowAnimationOf(spawnInfo.attitude, engine::Random::Range(0.0f, PERCENT),
                                                gait))
        board.followAnimation = gait;

    board.isSpawn = true;
    // The Spawn state is set directly, so the timer stop and flag reset that a state entry would
    // do are done here by hand.
    AIStopTimers();
    AIResetFlags();
    m_aiState = ZombieLowcostState::Spawn;
    // The target must be set before GoToStateFollow, which starts following it at once.
    SetTarget(ZombieKindUtility::SpawnTarget(spawnInfo));
    if (board.isForceAggresive) GoToStateFollow();
    // Tested after the aggressive case and not as its alternative: an aggressive zombie with a
    // parachute enters Follow and then Parachute, so it ends up landing first.
    if (spawnInfo.parachute) GoToStateParachute();
    // Registered last, so a spawn that throws on its settings never puts the zombie in the
    // registry.
    TargetManager::Add(this);
}

// ---- Frame -----------------------------------------------------------------------------------------

void ZombieLowcost::OnFrame()
{
    blackboard()->TurnToTarget();
    GameAIController::OnFrame();
    // The explosion mark is wiped every frame, so it cannot affect hits in later frames.
    m_isExplosionDamage = false;
    const float dt = engine::Time::deltaTime();
    // Timers run after the base class's frame work, so a handler that changes state acts on top of
    // what that work decided.
    for (Timer* timer : Timers())
        timer->Update(dt);
    // At exactly -100 the zombie lives; at -100.5 it is killed. The test repeats each frame while
    // it falls, which is harmless as Kill does nothing to a dead zombie.
    if (blackboard()->position.y < FALL_OUT_HEIGHT) Kill();
}

// Applies a requested knock-back push once, in the physics step. The request is cleared first, so
// it is used up even without a rigidbody. An amount of 800 gives an impulse of 800 × 0.05 / 80 =
// 0.5.
void ZombieLowcost::OnPhysicsStep()
{
    if (!m_isForce) return;
    m_isForce = false;
    if (engine::Rigidbody* body = m_rigidbody.get())
        body->AddForce(m_force.direction * (m_force.amount * FLIGHT_IMPULSE_SCALE / FLIGHT_IMPULSE_DIVISOR),
                       engine::ForceMode::Impulse);
}

void ZombieLowcost::OnLateFrame()
{
    GameAIController::OnLateFrame();
    m_frameParticlesInstances.Clear();
    const ZombieLowcostBalckboard& board = *blackboard();
    // Before the first spawn there are no settings, and a speed of 0 then keeps the dissolve from
    // advancing.
    m_body.UpdateDissolve(board.settings ? board.settings->dissolverSpeed : 0.0f, board.deltaTime);
}

// The one list of all the timers; the frame update, the stop at deactivation and the count of
// running timers go through it.
std::array<const Timer*, ZombieLowcost::TIMER_COUNT> ZombieLowcost::Timers() const
{
    return {&m_attackTimer,         &m_deadTimer,     &m_idleRandomTimer, &m_idleNewPathTimer,
            &m_waitForRagdollTimer, &m_headshotTimer, &m_hitEnableTimer,  &m_hitBackwardTimer,
            &m_travelTimer,         &m_travelerTimer};
}

std::array<Timer*, ZombieLowcost::TIMER_COUNT> ZombieLowcost::Timers()
{
    std::array<Timer*, TIMER_COUNT> timers{};
    // as_const selects the const overload; without it this function would call itself endlessly.
    // Casting const away is allowed because the timers are non-const members of an object that is
    // non-const here.
    std::ranges::transform(std::as_const(*this).Timers(), timers.begin(),
                           [](const Timer* timer) { return const_cast<Timer*>(timer); });
    return timers;
}

int ZombieLowcost::ActiveTimerCount() const
{
    // Counts the hit window's timer too, so the result can be above 0 right after AIStopTimers.
    int count = 0;
    for (const Timer* timer : Timers())
        if (timer->IsActive()) ++count;
    return count;
}

// ---- Answers ---------------------------------------------------------------------------------------

bool ZombieLowcost::RedyToRemove() const
{
    // Two ways lead out: a finished dissolve, or a hidden renderer. Without a renderer only the
    // dissolve counts.
    if (m_body.isDissolving() && m_body.isDissolveCompleted()) return true;
    const engine::SkinnedMeshRenderer* body = m_skinnedMeshRenderer.get();
    return body != nullptr && !body->enabled();
}

bool ZombieLowcost::IsDead() const
{
    // The small limit, rather than 0, lets a rounding remainder count as death: health of
    // 0.0000005 left after a subtraction is dead.
    return blackboard()->health < DEAD_HEALTH;
}

engine::Sprite* ZombieLowcost::GetRadarIcon() const
{
    // Null until a spawn has set the settings, so there is no icon before then.
    const ZombieLowcostSettings* settings = blackboard()->settings.get();
    return settings != nullptr ? settings->radarIcon.get() : nullptr;
}

std::int32_t ZombieLowcost::GetSpawnPointID() const
{
    return blackboard()->spawnPointID;
}

float ZombieLowcost::MaxHealth() const
{
    return blackboard()->maxHealth;
}

float ZombieLowcost::Health() const
{
    return blackboard()->health;
}

void ZombieLowcost::ReceiveAction(const LevelAction& action)
{
    ZombieKindUtility::PointGuideArrow(action, transform());
}

void ZombieLowcost::SetMaterialFloat(std::int32_t id, float value)
{
    m_body.SetFloat(id, value);
}

void ZombieLowcost::OnUpdateTargets()
{
    ZombieKindUtility::TakeTargetWhenNone(*this);
}

void ZombieLowcost::OnAnimatorStateChange(const engine::AnimatorStateInfo& state, int /*layer*/)
{
    // The layer is ignored, so the tag is that of the latest change on whichever layer reported
    // it.
    blackboard()->animatorCurrentTag = state.tagHash;
}

void ZombieLowcost::OnMoveToScene(engine::Scene scene)
{
    // The volumes do not follow the zombie by themselves; without this they would stay behind in
    // the old scene and be lost when it unloads.
    ZombieLowcostBalckboard& board = *blackboard();
    Utility::MoveGameObjectToScene(board.headCollider.get(), scene);
    Utility::MoveGameObjectToScene(board.bodyCollider.get(), scene);
}

} // namespace Vexmoor
