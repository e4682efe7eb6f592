/*
 * Runs a shielded zombie that follows, attacks within reach and can answer hits with a defence
 * stance while its shield stands. ArtificialIntelligenceUpdate makes the distance-based moves
 * between states, OnHit leads to the stance, a stagger or the kill report, and the defence timer
 * leads back to following. Callers set the animation and navigation themselves before entering the
 * follow, attack and defence states, whose GoToState methods reset the shared flags and timers
 * through Enter.
 */
#include "game/enemies/ZombiePoliceStrong.h"
#include "game/enemies/ZombieBite.h"
#include "game/enemies/ZombieKindUtility.h"

namespace Vexmoor {

namespace {
using State = ZombiePoliceStrongState;
} // namespace

ZombiePoliceStrong::ZombiePoliceStrong()
    : m_timers{&m_furyTimer, &m_attackTimer, &m_deadTimer, &m_defenseTimer}
{
}

ZombiePoliceStrong::~ZombiePoliceStrong() = default;

void ZombiePoliceStrong::OnCreate()
{
    ZombiePolice::OnCreate();
    m_defenseTimer.OnElapsed.Add(this, &ZombiePoliceStrong::OnDefenseTimer);
}

void ZombiePoliceStrong::Spawn(const SpawnInfo& spawnInfo)
{
    ZombiePoliceStrongSettings& settings = TakeSettings(spawnInfo);
    ZombiePoliceStrongBlackboard& board = *blackboard();
    board.settings = &settings;
    board.spawner = spawnInfo.spawner;
    board.levelSettings = spawnInfo.levelSettings;
    board.health = spawnInfo.GetHealth(settings.health);
    // Scaled once here, so OnEnemyAttack can use board.damage as it is.
    board.damage = spawnInfo.GetDamage(settings.damage);
    board.spawnPointID = spawnInfo.spawnPointID;
    BeginLife(spawnInfo, settings);
    // Called directly because GoToStateSpawn does nothing, not even the reset, when the state is
    // already Spawn.
    Enter(State::Spawn);
}

// ---- Frame and the state machine ---------------------------------------------------------------------

void ZombiePoliceStrong::OnFrame()
{
    const ZombiePoliceStrongBlackboard& board = *blackboard();
    if (board.isOverrideRotation && board.isRotateToTarget) LookAtTarget();
    ZombiePolice::OnFrame();
    UpdateTimers();
}

float ZombiePoliceStrong::ReachSquared() const
{
    const float reach = Reach();
    return reach * reach;
}

void ZombiePoliceStrong::ArtificialIntelligenceUpdate()
{
    ZombiePoliceStrongBlackboard& board = *blackboard();
    if (board.settings.get() == nullptr) return;
    switch (m_aiState) {
    case State::Spawn:
        board.AnimatorGoToWalk();
        MoveToTarget(board.target.get());
        GoToStateFollow(0.0f);
        break;
    case State::Follow:
        TickFollow();
        break;
    case State::Attack:
        // Leaving the attack needs a distance above the reach and starting one needs a distance
        // below it, so at exactly the reach the state holds.
        if (TargetDistanceSquared() > ReachSquared()) {
            board.AnimatorGoToWalk();
            MoveToTarget(board.target.get());
            GoToStateFollow(0.0f);
        }
        break;
    case State::Defense:
        // The stance ends early when the target comes within reach; Enter then stops the defence
        // timer, so it cannot pull the zombie out of the attack.
        if (TargetDistanceSquared() < ReachSquared()) {
            board.AnimatorGoToAttack();
            PauseMove();
            GoToStateAttack();
        }
        break;
    case State::Hit:
        board.AnimatorGotToWalkShield();
        MoveToTarget(board.target.get());
        GoToStateFollow(board.settings->walkShielduration);
        break;
    case State::Dead:
    case State::Dissolver:
        break;
    }
}

void ZombiePoliceStrong::TickFollow()
{
    ZombiePoliceStrongBlackboard& board = *blackboard();
    if (TargetDistanceSquared() < ReachSquared()) {
        board.AnimatorGoToAttack();
        PauseMove();
        GoToStateAttack();
    }
    if (board.shieldTime > DEAD_HEALTH) {
        // A tick of following takes aiRefershTime off: with 0.5, a shieldTime of 3 is 2.5 after
        // one tick. Once it falls below the threshold, the plain walk replaces the shield walk.
        board.shieldTime -= board.aiRefershTime;
        if (board.shieldTime < DEAD_HEALTH) board.AnimatorGoToWalk();
    }
}

// Stopping m_defenseTimer also keeps a dead zombie from walking off: OnDefenseTimer would send it
// back to Follow without checking for Dead.
void ZombiePoliceStrong::Enter(ZombiePoliceStrongState state)
{
    m_attackTimer.Stop();
    m_deadTimer.Stop();
    m_defenseTimer.Stop();
    ZombiePoliceStrongBlackboard& board = *blackboard();
    board.isAttack = false;
    board.isOverrideRotation = false;
    board.isRotateToTarget = false;
    board.shieldTime = 0.0f;
    m_aiState = state;
}

void ZombiePoliceStrong::GoToStateSpawn()
{
    if (m_aiState != State::Spawn) Enter(State::Spawn);
}

void ZombiePoliceStrong::GoToStateFollow(float shieldTime)
{
    if (m_aiState == State::Follow) return;
    Enter(State::Follow);
    // Must come after Enter, which zeroes it. When the zombie is already following, the early
    // return ignores the argument.
    blackboard()->shieldTime = shieldTime;
}

void ZombiePoliceStrong::GoToStateAttack()
{
    if (m_aiState == State::Attack) return;
    Enter(State::Attack);
    BeginAttack();
}

void ZombiePoliceStrong::GoToStateDefense()
{
    if (m_aiState == State::Defense) return;
    Enter(State::Defense);
    m_defenseTimer.autoReset = false;
    // Runs once per stance; a further hit during Defense returns above and does not extend it.
    m_defenseTimer.Start(blackboard()->settings->defenseDuration);
}

void ZombiePoliceStrong::GoToStateHit()
{
    if (m_aiState != State::Hit) Enter(State::Hit);
}

void ZombiePoliceStrong::GoToStateDead()
{
    if (m_aiState == State::Dead) return;
    Enter(State::Dead);
    BeginDeath();
}

void ZombiePoliceStrong::GoToStateDissolver()
{
    if (m_aiState != State::Dissolver) Enter(State::Dissolver);
}

void ZombiePoliceStrong::OnDefenseTimer()
{
    ZombiePoliceStrongBlackboard& board = *blackboard();
    board.AnimatorGotToWalkShield();
    MoveToTarget(board.target.get());
    GoToStateFollow(board.settings->walkShielduration);
}

// ---- Damage and the bite ---------------------------------------------------------------------------------

void ZombiePoliceStrong::OnHit(const IDamage& damage)
{
    ZombiePoliceStrongBlackboard& board = *blackboard();
    if (board.settings.get() == nullptr) return;
    TakeBlow(damage);
    // Skipped once board.isDead is set, so later hits on the corpse stop at the next check.
    if (IsDead() && !board.isDead) {
        ReportKill(damage);
        return;
    }
    if (board.isAttack || IsDead()) return;
    React();
}

void ZombiePoliceStrong::React()
{
    ZombiePoliceStrongBlackboard& board = *blackboard();
    // A hit staggers only with the shield gone; while it stands, the stance is the only reaction,
    // and a shieldTime still running holds it back.
    if (!board.isShieldActive) {
        Stagger();
        return;
    }
    // Behind the shield, hits cause nothing.
    if (board.shieldTime < DEAD_HEALTH) {
        board.AnimatorGoToDenfese();
        GoToStateDefense();
    }
}

void ZombiePoliceStrong::OnEnemyAttack()
{
    const ZombiePoliceStrongBlackboard& board = *blackboard();
    const ZombiePoliceStrongSettings* settings = board.settings.get();
    if (settings == nullptr) return;
    ZombieBite::Strike(*this, m_stopDistance, Reach(), board.damage, settings->force, settings->attackAngle);
}

} // namespace Vexmoor
