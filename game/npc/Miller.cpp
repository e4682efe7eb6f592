/*
 * Drives the companion as a state machine. Game start takes it from Spawn to Idle; after that the
 * AI tick looks for targets, the timers and finished moves switch it between idling and walking,
 * and animation events fire its shots and strikes. Every state entry begins with a guard on the
 * current state, so a call at a bad moment is ignored. Damage arrives at OnHit, which asks for a
 * flight or ends in Kill. Health sits on the blackboard but the state sits here, so a death has to
 * change both.
 */
#include "game/npc/Miller.h"

#include "engine/animation/Animator.h"
#include "engine/core/FieldVisitor.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Instantiate.h"
#include "game/ai/TargetManager.h"
#include "game/ai/TravelPoint.h"
#include "game/core/AudioManager.h"
#include "game/core/Hermes.h"
#include "game/core/LayersAndTags.h"
#include "game/core/Utility.h"
#include "game/npc/NpcCombat.h"
#include "game/npc/detail/ArmedRules.h"
#include "game/player/PlayerHandler.h"
#include "game/world/ParticleManager.h"
#include "game/world/ParticleSettings.h"

namespace Vexmoor {

namespace {
using Parameters = MillerBlackboard::AnimatorParameters;
using Tags = MillerBlackboard::AnimatorTags;

constexpr std::string_view ENEMIES_FOLDER = "Enemies";
constexpr std::string_view MILLER_TYPE = "Civil Miller";

// The companion's shots pass through the player: a player stepping into its line of fire is never hit.
constexpr std::int32_t SHOT_MASK = LayersAndTags::Mask::SOLDIER_RAYCAST & ~LayersAndTags::Mask::PLAYER;

void PlaySound(std::string_view sound, const engine::Transform* at)
{
    if (AudioManager* audio = AudioManager::Instance()) audio->Play(ENEMIES_FOLDER, MILLER_TYPE, sound, at);
}
} // namespace

// Both callbacks start empty; OnCreate attaches the handlers. The true makes the travel timer
// repeat, so a walk that could not start is tried again a second later.
Miller::Miller() : m_travelTimer(TRAVEL_TIME, true, nullptr), m_aggresiveTimer(AGGRESIVE_TIME, false, nullptr)
{
}

Miller::~Miller() = default;

void Miller::VisitFields(engine::FieldVisitor& visitor)
{
    GameAIController::VisitFields(visitor);
    engine::Field(visitor, "m_maxHealth", m_maxHealth);
    engine::Field(visitor, "m_shotRadius", m_shotRadius);
    engine::Field(visitor, "m_attackRadius", m_attackRadius);
    engine::Field(visitor, "m_damage", m_damage);
    engine::Field(visitor, "m_targetType", m_targetType);
    engine::Field(visitor, "m_muzzleParticle", m_muzzleParticle);
    engine::Field(visitor, "m_magazineCapacity", m_magazineCapacity);
    engine::Field(visitor, "m_bloodParticle", m_bloodParticle);
}

// ---- Life cycle ------------------------------------------------------------------------------------

void Miller::OnCreate()
{
    GameAIController::OnCreate();
    m_rotationDamp = ROTATION_DAMP;
    for (TravelPoint* point : engine::FindObjectsOfType<TravelPoint>())
        m_travelPoints.emplace_back(point);
    m_travelTimer.OnElapsed.Add(this, &Miller::GoToTravel);
    m_aggresiveTimer.OnElapsed.Add(this, &Miller::OnAggresiveTimer);
    OnCompletedMove.Add(this, &Miller::OnCompletedMoveHandler);
    Hermes::AddListener(HermesEvent::GameStart, this, &Miller::OnGameStart);
}

void Miller::OnCreateBlackboard(MillerBlackboard& blackboard)
{
    blackboard.health = m_maxHealth;
    // The volume is an object of its own, so this class has to deactivate, move and destroy it
    // explicitly. It is null when the character has no motor.
    blackboard.bodyCollider =
        NpcCombat::CreateBodyCollider(*this, *this, LayersAndTags::Layers::SOLDIER_COLLIDER);
}

void Miller::OnStart()
{
    GameAIController::OnStart();
    // SpawnHitEffect plays only effects that are already loaded, so without this load a wound
    // could show no blood.
    ParticleManager::Load(m_bloodParticle.get());
}

void Miller::OnActivate()
{
    GameAIController::OnActivate();
    m_isMoveEnabled = true;
    m_magazine = m_magazineCapacity;
    if (!IsDead()) NpcCombat::SetBodyColliderActive(blackboard()->bodyCollider.get(), true);
}

void Miller::OnDeactivate()
{
    GameAIController::OnDeactivate();
    TargetManager::Remove(this);
    // Put away with the companion, the volume can be hit no more.
    NpcCombat::SetBodyColliderActive(blackboard()->bodyCollider.get(), false);
}

void Miller::OnDestroyed()
{
    Hermes::RemoveListener(HermesEvent::GameStart, this, &Miller::OnGameStart);
    if (MillerBlackboard* board = blackboard())
        if (IHitCollider<IDamage>* volume = board->bodyCollider.get()) engine::Destroy(volume->gameObject());
    GameAIController::OnDestroyed();
}

void Miller::OnGameStart()
{
    GoToIdle();
    TargetManager::Add(this);
}

void Miller::OnMoveToScene(engine::Scene scene)
{
    Utility::MoveGameObjectToScene(blackboard()->bodyCollider.get(), scene);
}

// ---- Frame and AI tick -------------------------------------------------------------------------------

void Miller::OnFrame()
{
    detail::FaceTarget(*this);
    GameAIController::OnFrame();
    const float dt = engine::Time::deltaTime();
    m_travelTimer.Update(dt);
    m_aggresiveTimer.Update(dt);
}

void Miller::ArtificialIntelligenceUpdate()
{
    // Spawn, Hit, Reload and Dead have no tick of their own. Spawn ends at game start, Hit when
    // the flight's move completes and Reload when the animator reports the RELOAD tag.
    switch (m_state) {
    case MillerState::Idle:
    case MillerState::Travel:
        detail::LookForTarget(*this, ATTACK_RADIUS);
        break;
    case MillerState::Shot:
        detail::KeepShooting(*this);
        break;
    case MillerState::Attack:
        detail::EndAttackWithTarget(*this);
        break;
    default:
        break;
    }
}

// When the player is the only target type, its layer has to leave the mask, or the sweep towards
// the player would end on the player and report it as hidden. With the default Zombie type the
// mask is used whole.
std::int32_t Miller::SightMask() const
{
    constexpr std::int32_t PLAYER_ONLY = static_cast<std::int32_t>(TargetType::Player);
    return TargetMask() == PLAYER_ONLY
               ? LayersAndTags::Mask::SOLDIER_CHECK_RAYCAST & ~LayersAndTags::Mask::PLAYER
               : LayersAndTags::Mask::SOLDIER_CHECK_RAYCAST;
}

engine::Vector3 Miller::BodyCenter() const
{
    const BaseCharacterController* motor = Controller();
    return motor != nullptr ? motor->Center() : transform()->position();
}

ITarget* Miller::GetBetweenTarget() const
{
    // Only the nearest target is tried: if that one is hidden the answer is null, even with a
    // visible one farther off. The range is measured from the transform, the sight line from the
    // body centre.
    ITarget* target = NpcCombat::NearestTarget(TargetMask(), transform()->position(), m_shotRadius);
    if (target == nullptr) return nullptr;
    const engine::Vector3 origin = BodyCenter();
    return NpcCombat::IsClear(origin, target->transform()->position() - origin, SightMask()) ? target
                                                                                             : nullptr;
}

void Miller::OnCompletedMoveHandler()
{
    if (m_state == MillerState::Hit || m_state == MillerState::Travel) GoToIdle();
}

void Miller::OnAggresiveTimer()
{
    if (engine::Animator* animator = m_animator.get()) animator->SetBool(Parameters::AGGRESSIVE, false);
}

// ---- State entries -------------------------------------------------------------------------------------

void Miller::GoToIdle(bool force)
{
    if (!force &&
        (m_state == MillerState::Idle || m_state == MillerState::Dead || m_state == MillerState::Reload))
        return;
    m_state = MillerState::Idle;
    detail::EnterIdle(*this);
    // It looks at the player, at its own centre's height.
    MillerBlackboard& board = *blackboard();
    const Player::PlayerHandler* player = Player::PlayerHandler::Instance();
    board.headTarget = player != nullptr ? player->transform() : nullptr;
    // Half the height above the motor's centre is the top of its capsule: a centre at 0.9 with a
    // height of 1.8 gives an offset of 1.8.
    if (const BaseCharacterController* motor = Controller())
        board.headTargetOffset = motor->LocalCenter() + engine::Vector3::up() * (motor->Height() * 0.5f);
    m_travelTimer.Start();
    detail::StartUnlessRunning(m_aggresiveTimer);
}

void Miller::GoToTravel()
{
    if (m_state == MillerState::Travel || m_state == MillerState::Dead || m_state == MillerState::Reload ||
        !m_isMoveEnabled)
        return;
    // The point is drawn before anything changes, so with none to go to the companion stays as it
    // is and the repeating timer asks again.
    const TravelPoint* point = detail::DrawTravelPoint(m_travelPoints, *m_random);
    if (point == nullptr) return;
    m_state = MillerState::Travel;
    detail::EnterTravel(*this, *point, MOVE_STOP_DISTANCE);
    m_travelTimer.Stop();
    detail::StartUnlessRunning(m_aggresiveTimer);
}

void Miller::GoToShot()
{
    if (m_state == MillerState::Shot || m_state == MillerState::Dead || m_state == MillerState::Reload)
        return;
    if (m_magazine <= 0) GoToReload();
    m_state = MillerState::Shot;
    detail::EnterFight(*this, false);
    // GoToTravel does not refuse Shot, Attack or Hit, so each of these entries stops the travel
    // timer; left running, it could walk the companion out of the fight.
    m_travelTimer.Stop();
    m_aggresiveTimer.Stop();
}

void Miller::GoToAttack()
{
    if (m_state == MillerState::Attack || m_state == MillerState::Dead) return;
    m_state = MillerState::Attack;
    detail::EnterFight(*this, true);
    m_travelTimer.Stop();
    m_aggresiveTimer.Stop();
}

void Miller::GoToStateHit()
{
    // OnHit has already taken the health by now, so a refusal only skips the flight: a hit while
    // reloading hurts without breaking the reload, and a second hit does not restart a flight.
    if (m_state == MillerState::Dead || m_state == MillerState::Hit || m_state == MillerState::Reload) return;
    m_state = MillerState::Hit;
    detail::EnterHit(*this, HIT_WALK_SPEED, HIT_FLEE_MIN, HIT_FLEE_MAX, MOVE_STOP_DISTANCE);
    m_travelTimer.Stop();
    m_aggresiveTimer.Stop();
}

void Miller::GoToReload()
{
    if (m_state == MillerState::Dead || m_state == MillerState::Reload) return;
    m_state = MillerState::Reload;
    blackboard()->headTarget = nullptr;
    if (engine::Animator* animator = m_animator.get()) {
        animator->SetBool(Parameters::AGGRESSIVE, true);
        animator->SetTrigger(Parameters::RELOAD);
    }
    PlaySound("Reload", transform());
    m_travelTimer.Stop();
    // Left running, this timer could clear the AGGRESSIVE flag set above in the middle of the
    // reload; the idle that follows starts it again.
    m_aggresiveTimer.Stop();
}

void Miller::GoToDead()
{
    if (m_state == MillerState::Dead) return;
    m_state = MillerState::Dead;
    detail::EnterDead(*this);
    NpcCombat::SetBodyColliderActive(blackboard()->bodyCollider.get(), false);
    m_travelTimer.Stop();
}

// ---- Animator callbacks and fire --------------------------------------------------------------------------

void Miller::OnAnimatorStateChange(const engine::AnimatorStateInfo& state, int /*layer*/)
{
    // The refill needs both the Reload state and the tag. The entry is forced because GoToIdle
    // otherwise refuses to leave Reload.
    if (m_state == MillerState::Reload && state.tagHash == Tags::RELOAD) {
        m_magazine = m_magazineCapacity;
        GoToIdle(true);
    }
}

void Miller::OnShot()
{
    if (const engine::Animator* animator = m_animator.get();
        animator != nullptr && animator->IsInTransition(0))
        return;
    engine::RaycastHit hit;
    if (NpcCombat::Cast(BodyCenter(), transform()->forward(), SHOT_DISTANCE, SHOT_MASK, hit))
        NpcCombat::DamageHit(hit, m_damage, 0.0f, this);
    // A shot costs a bullet, hit or miss. With a capacity of 10 the tenth leaves 0 and starts the
    // reload, and its flash is still emitted.
    --m_magazine;
    PlaySound("Shoot", transform());
    if (m_magazine <= 0) GoToReload();
    if (engine::ParticleSystem* flash = m_muzzleParticle.get()) flash->Emit(1);
}

void Miller::OnAttack()
{
    NpcCombat::Strike(*this, BodyCenter(), m_attackRadius, m_damage);
}

// ---- Damage, death and the level script ----------------------------------------------------------------

bool Miller::IsDead() const
{
    // The small limit above zero absorbs float rounding: four hits of 25 take 100 down to 0, and a
    // leftover of 0.0000001 would count as dead too.
    return blackboard()->health < DEAD_HEALTH;
}

void Miller::OnHit(const IDamage& damageInfo)
{
    if (m_state == MillerState::Dead) return;
    MillerBlackboard& board = *blackboard();
    board.health -= damageInfo.GetDamage(*this);
    if (IsDead()) {
        Kill();
        return;
    }
    NpcCombat::SpawnHitEffect(m_bloodParticle.get(), damageInfo.GetPositon());
    GoToStateHit();
}

void Miller::Kill()
{
    if (m_state == MillerState::Dead) return;
    MillerBlackboard& board = *blackboard();
    // Zero health makes IsDead agree with the state even when the kill did not come from damage.
    // The state turns Dead before OnDead is invoked, so a listener that calls Kill or OnHit again
    // returns at the guard.
    board.health = 0.0f;
    GoToDead();
    OnDead.Invoke(*this);
    NpcCombat::SetBodyColliderActive(board.bodyCollider.get(), false);
    TargetManager::Remove(this);
}

void Miller::ReceiveAction(const LevelAction& action)
{
    // GoToTravel reads m_isMoveEnabled and refuses while it is false. OnActivate sets it back to
    // true, so a ban on moving does not outlast the current activation.
    detail::ReceiveMoveStep(*this, action, m_state == MillerState::Travel, m_isMoveEnabled);
}

} // namespace Vexmoor
