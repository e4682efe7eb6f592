/*
 * Drives a shielded zombie that walks to its target, strikes within reach and charges after taking
 * enough damage. ArtificialIntelligenceUpdate chooses between follow, attack and dash by distance,
 * while contacts and timers end a dash. The GoToState methods share one pattern: refuse re-entry,
 * call StopAndReset, then set up the new state; the reset has to come first because it would clear
 * what follows. The blackboard carries dashDamage and the flags between them, and ticks and hits
 * do nothing until Spawn has given it settings.
 */
#include "game/enemies/ZombiePoliceRiot.h"

#include <cmath>

#include "engine/core/FieldVisitor.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/GameObject.h"
#include "game/core/LayersAndTags.h"
#include "game/enemies/ZombieBite.h"
#include "game/enemies/ZombieHitAnimation.h"
#include "game/enemies/ZombieKindUtility.h"

namespace Vexmoor {

namespace {
using State = ZombiePoliceRiotState;

// Drops the height so that contact and facing are compared on the ground plane: a floor normal of
// (0, 1, 0) becomes the zero vector.
engine::Vector3 Flat(const engine::Vector3& v)
{
    return {v.x, 0.0f, v.z};
}
} // namespace

// m_timers stores addresses of this object's own timers, so a copied or moved object would still
// point at the old one's. TIMER_COUNT must match the list, since a larger count would leave null
// entries at the end.
ZombiePoliceRiot::ZombiePoliceRiot()
    : m_dashTimer(INITIAL_DASH_RELOAD_TIME, true, nullptr), m_dashIdleTimer(DASH_IDLE_TIME, false, nullptr),
      m_dashAttackTimer(DASH_ATTACK_TIME, false, nullptr), m_timers{&m_furyTimer,      &m_attackTimer,
                                                                    &m_deadTimer,      &m_dashTimer,
                                                                    &m_dashIdleTimer,  &m_dashMaxTimer,
                                                                    &m_dashAttackTimer}
{
}

ZombiePoliceRiot::~ZombiePoliceRiot() = default;

void ZombiePoliceRiot::VisitFields(engine::FieldVisitor& visitor)
{
    ZombiePolice::VisitFields(visitor);
    engine::Field(visitor, "m_dashMinDistance", m_dashMinDistance);
    engine::Field(visitor, "m_hitAnimation", m_hitAnimation);
}

void ZombiePoliceRiot::OnCreate()
{
    ZombiePolice::OnCreate();
    // Subscribed once at creation; Spawn runs again for a reused zombie and would add the handlers
    // again.
    m_dashTimer.OnElapsed.Add(this, &ZombiePoliceRiot::OnDashTimer);
    m_dashIdleTimer.OnElapsed.Add(this, &ZombiePoliceRiot::OnDashIdleTimer);
    m_dashMaxTimer.OnElapsed.Add(this, &ZombiePoliceRiot::OnDashMaxTimer);
}

void ZombiePoliceRiot::OnActivate()
{
    ZombiePolice::OnActivate();
    blackboard()->AnimatorSetShield(true);
}

void ZombiePoliceRiot::OnShieldBroken()
{
    ZombiePolice::OnShieldBroken();
    blackboard()->AnimatorSetShield(false);
}

void ZombiePoliceRiot::Spawn(const SpawnInfo& spawnInfo)
{
    ZombiePoliceRiotSettings& settings = TakeSettings(spawnInfo);
    ZombiePoliceRiotBlackboard& board = *blackboard();
    board.spawnInfo = spawnInfo;
    board.settings = &settings;
    board.spawner = spawnInfo.spawner;
    board.levelSettings = spawnInfo.levelSettings;
    board.health = std::floor(spawnInfo.GetHealth(settings.health));
    board.walkType = static_cast<ZombiePoliceRiotBlackboard::WalkType>(s_nextWalkType);
    s_nextWalkType = (s_nextWalkType + 1) % 2;
    BeginLife(spawnInfo, settings);
    // The parameters went back to their defaults: the shield stands again.
    board.AnimatorSetShield(true);
    // The state is set directly because GoToStateSpawn returns early when it is already Spawn, as
    // on a first spawn, and would skip this reset.
    StopAndReset();
    m_aiState = State::Spawn;
    m_dashMaxTimer.autoReset = false;
    m_dashMaxTimer.duration = settings.dashMaxDurationTime;
    m_dashTimer.autoReset = true;
    m_dashTimer.Start(settings.dashReloadTime);
}

// ---- Frame and the state machine ---------------------------------------------------------------------

void ZombiePoliceRiot::OnFrame()
{
    const ZombiePoliceRiotBlackboard& board = *blackboard();
    if (board.isOverrideRotation && board.isRotateToTarget && !board.isDash) LookAtTarget();
    ZombiePolice::OnFrame();
    UpdateTimers();
}

void ZombiePoliceRiot::ArtificialIntelligenceUpdate()
{
    if (blackboard()->settings.get() == nullptr) return;
    const float reach = Reach();
    switch (m_aiState) {
    case State::Attack:
        // Squares are compared to avoid a root: with a reach of 1.5 the attack holds up to a
        // squared distance of 2.25.
        if (TargetDistanceSquared() > reach * reach) GoToStateFollow();
        break;
    case State::Follow:
        TickFollow();
        break;
    case State::Hit:
    case State::Spawn:
        GoToStateFollow();
        break;
    case State::Dead:
    case State::Dissolver:
    case State::Dash:
    case State::DashAttack:
    case State::DashHit:
        break;
    }
}

// With the default settings, a target 8 away (64 < 100) and 45 damage taken since the last dash
// start a dash once it is reloaded; exactly 40 damage does not. An attack entered just before does
// not block it, because GoToStateDash refuses only Dead and Dash.
void ZombiePoliceRiot::TickFollow()
{
    const ZombiePoliceRiotBlackboard& board = *blackboard();
    const ZombiePoliceRiotSettings& settings = *board.settings;
    const float d2 = TargetDistanceSquared();
    const float reach = Reach();
    if (d2 < reach * reach) GoToStateAttack();
    // A dash may replace the attack begun in the same tick.
    if (d2 < settings.dashMaxDistance * settings.dashMaxDistance && board.isDashAviable &&
        board.dashDamage > settings.dashMinDamage)
        GoToStateDash();
}

// Leaves m_dashTimer and m_dashMaxTimer running, so the reload goes on through attacks and
// staggers. Stopping m_dashIdleTimer matters on death: its handler calls GoToStateFollow, which
// has no check for Dead.
void ZombiePoliceRiot::StopAndReset()
{
    m_attackTimer.Stop();
    m_deadTimer.Stop();
    m_dashIdleTimer.Stop();
    ZombiePoliceRiotBlackboard& board = *blackboard();
    board.isAttack = false;
    board.isOverrideRotation = false;
    board.isRotateToTarget = false;
    board.isDash = false;
}

void ZombiePoliceRiot::GoToStateSpawn()
{
    if (m_aiState == State::Spawn) return;
    StopAndReset();
    m_aiState = State::Spawn;
}

void ZombiePoliceRiot::GoToStateHit()
{
    if (m_aiState == State::Hit) return;
    StopAndReset();
    m_aiState = State::Hit;
}

void ZombiePoliceRiot::GoToStateDissolver()
{
    if (m_aiState == State::Dissolver) return;
    StopAndReset();
    m_aiState = State::Dissolver;
}

void ZombiePoliceRiot::GoToStateFollow()
{
    if (m_aiState == State::Follow) return;
    StopAndReset();
    m_aiState = State::Follow;
    ZombiePoliceRiotBlackboard& board = *blackboard();
    board.AnimatorGoToWalk();
    MoveToTarget(board.target.get());
}

void ZombiePoliceRiot::GoToStateAttack()
{
    if (m_aiState == State::Attack) return;
    StopAndReset();
    PauseMove();
    ZombiePoliceRiotBlackboard& board = *blackboard();
    board.AnimatorGoToAttack();
    m_aiState = State::Attack;
    BeginAttack();
}

void ZombiePoliceRiot::GoToStateDead()
{
    if (m_aiState == State::Dead) return;
    StopAndReset();
    m_aiState = State::Dead;
    BeginDeath();
}

void ZombiePoliceRiot::GoToStateDash()
{
    if (m_aiState == State::Dead || m_aiState == State::Dash) return;
    StopAndReset();
    m_aiState = State::Dash;
    ZombiePoliceRiotBlackboard& board = *blackboard();
    board.isDash = true;
    board.isDashDamageApply = false;
    // Damage taken from here on, even during the dash, counts towards the next one.
    board.dashDamage = 0.0f;
    MoveToTarget(board.target.get());
    board.AnimatorGoToDash();
    // The reload stays stopped until GoToStateDashHit starts it, so its period counts from the end
    // of the dash.
    m_dashTimer.Stop();
    m_dashMaxTimer.Start();
    board.isDashAviable = false;
}

void ZombiePoliceRiot::GoToStateDashHit(bool isHitPlayer)
{
    // The timeout can still fire after death, and contacts can repeat while isDash stays set; both
    // stop here.
    if (m_aiState == State::Dead || m_aiState == State::DashHit) return;
    StopAndReset();
    m_aiState = State::DashHit;
    ZombiePoliceRiotBlackboard& board = *blackboard();
    // Set again after the reset so that hits cause no reaction during the idle second.
    board.isDash = true;
    if (isHitPlayer)
        board.AnimatorGoToDashPlayerHit();
    else
        board.AnimatorGoToDashHit();
    m_dashMaxTimer.Stop();
    m_dashTimer.Start();
    m_dashIdleTimer.Start();
}

// ---- The dash ------------------------------------------------------------------------------------------

void ZombiePoliceRiot::OnControllerHit(const engine::ControllerColliderHit& hit)
{
    if (hit.gameObject != nullptr) OnMotorContact(*hit.gameObject, hit.point, hit.normal);
}

void ZombiePoliceRiot::OnMotorContact(engine::GameObject& touched, const engine::Vector3& point,
                                      const engine::Vector3& normal)
{
    ZombiePoliceRiotBlackboard& board = *blackboard();
    if (!board.isDash) return;
    if (touched.CompareTag(LayersAndTags::Tags::PLAYER)) {
        // isDash stays true in DashHit, so this flag limits one dash to a single blow however
        // often the motor touches the player.
        if (!board.isDashDamageApply) {
            ApplyAttack(DamageType::Dash);
            board.isDashDamageApply = true;
        }
        GoToStateDashHit(true);
        return;
    }
    const engine::Vector3 n = Flat(normal);
    const engine::Vector3 f = Flat(transform()->forward());
    if (n.sqrMagnitude() < MIN_DIRECTION_SQUARED || f.sqrMagnitude() < MIN_DIRECTION_SQUARED) return;
    const engine::Vector3 position = transform()->position();
    // The vectors need no normalising because only the sign counts: facing (0, 0, 1) against a
    // wall normal of (0, 0, -1) gives 1, while a normal pointing the way the zombie faces gives a
    // negative value. A sideways normal gives 0 and still counts.
    if (engine::Vector3::Dot(n, -f) >= 0.0f && engine::Vector3::Distance(point, position) > m_dashMinDistance)
        GoToStateDashHit(false);
}

void ZombiePoliceRiot::ApplyAttack(DamageType type)
{
    const ZombiePoliceRiotBlackboard& board = *blackboard();
    const ZombiePoliceRiotSettings* settings = board.settings.get();
    if (settings == nullptr) return;
    ZombieBite::Strike(*this, m_stopDistance, Reach(), board.spawnInfo.GetDamage(settings->GetDamage(type)),
                       settings->GetForce(type), settings->attackAngle);
}

void ZombiePoliceRiot::OnEnemyAttack()
{
    ApplyAttack(DamageType::Default);
}

// ---- Damage --------------------------------------------------------------------------------------------

void ZombiePoliceRiot::OnHit(const IDamage& damage)
{
    ZombiePoliceRiotBlackboard& board = *blackboard();
    if (board.settings.get() == nullptr) return;
    board.dashDamage += TakeBlow(damage);
    // Reports only until board.isDead is set; later hits on the corpse fall through to the next
    // check and get no reaction.
    if (IsDead() && !board.isDead) {
        ReportKill(damage);
        return;
    }
    if (board.isAttack || IsDead() || board.isDash) return;
    React();
}

void ZombiePoliceRiot::React()
{
    if (ZombieHitAnimation* flinch = m_hitAnimation.get()) {
        flinch->Play();
        return;
    }
    Stagger();
}

} // namespace Vexmoor
