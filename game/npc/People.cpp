/*
 * Drives a civilian through waiting for the player, following, resting and walking a path. The AI
 * tick measures the distance to the player to start a follow, while the completed-move event ends
 * a follow in Idle or sends a traveller on to its next point. Health and the hit volume live on
 * the blackboard, which also plays the animation for each change. The target registry is shared
 * with the other characters: following or travelling adds the civilian, and death or deactivation
 * removes it.
 */
#include "game/npc/People.h"

#include <algorithm>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/FieldVisitor.h"
#include "engine/scene/Instantiate.h"
#include "game/ai/TargetManager.h"
#include "game/core/Hermes.h"
#include "game/core/LayersAndTags.h"
#include "game/core/Utility.h"
#include "game/level/GameManager.h"
#include "game/level/LevelAction.h"
#include "game/npc/NpcCombat.h"
#include "game/player/PlayerHandler.h"
#include "game/weapons/Weapon.h"
#include "game/world/ParticleManager.h"
#include "game/world/ParticleSettings.h"

namespace Vexmoor {

namespace {
using Parameters = PeopleBlackboard::AnimatorParameters;

Player::PlayerHandler* ThePlayer()
{
    return Player::PlayerHandler::Instance();
}
} // namespace

People::People() = default;
People::~People() = default;

// Only authored values are visited; m_state and m_actionType are run-time state and stay out.
void People::VisitFields(engine::FieldVisitor& visitor)
{
    GameAIController::VisitFields(visitor);
    engine::Field(visitor, "m_maxHealth", m_maxHealth);
    engine::Field(visitor, "m_disablePlayerDamage", m_disablePlayerDamage);
    engine::Field(visitor, "m_god", m_god);
    engine::Field(visitor, "m_autoFollowPlayer", m_autoFollowPlayer);
    engine::Field(visitor, "m_hitParticle", m_hitParticle);
    engine::Field(visitor, "m_path", m_path);
    engine::Field(visitor, "m_pickParticle", m_pickParticle);
}

// ---- Life cycle ------------------------------------------------------------------------------------

void People::OnCreate()
{
    GameAIController::OnCreate();
    OnCompletedMove.Add(this, &People::OnCompletedMoveHandler);
    Hermes::AddListener(HermesEvent::GameStart, this, &People::OnGameStart);
}

void People::OnCreateBlackboard(PeopleBlackboard& blackboard)
{
    if (engine::Animator* animator = m_animator.get())
        animator->SetInteger(Parameters::WALK_ID, s_walkCounter);
    // The counter moves on even without an animator. With 2 variants, the civilians created first,
    // second and third get walk styles 0, 1 and 0.
    s_walkCounter = (s_walkCounter + 1) % PeopleBlackboard::ANIMATION_VARIANTS;
    blackboard.health = m_maxHealth;
    blackboard.bodyCollider =
        NpcCombat::CreateBodyCollider(*this, *this, LayersAndTags::Layers::SOLDIER_COLLIDER);
}

void People::OnStart()
{
    GameAIController::OnStart();
    ParticleManager::Load(m_hitParticle.get());
}

void People::OnActivate()
{
    GameAIController::OnActivate();
    // A civilian that died before being hidden keeps its hit volume off when shown again.
    if (!IsDead()) NpcCombat::SetBodyColliderActive(blackboard()->bodyCollider.get(), true);
    // An automatic follower skips WaitPlayer, so it completes no level step: CompletedAction is
    // called only when that state ends.
    if (!m_autoFollowPlayer) return;
    m_state = PeopleState::FollowPlayer;
    ShowMarker(false);
    blackboard()->AnimatorGoToWalk();
    FollowPlayer();
}

void People::OnDeactivate()
{
    GameAIController::OnDeactivate();
    NpcCombat::SetBodyColliderActive(blackboard()->bodyCollider.get(), false);
    TargetManager::Remove(this);
}

void People::OnDestroyed()
{
    Hermes::RemoveListener(HermesEvent::GameStart, this, &People::OnGameStart);
    // The hit volume is a game object of its own, so destroying the civilian would leave it
    // behind.
    if (PeopleBlackboard* board = blackboard())
        if (IHitCollider<IDamage>* volume = board->bodyCollider.get()) engine::Destroy(volume->gameObject());
    GameAIController::OnDestroyed();
}

void People::OnMoveToScene(engine::Scene scene)
{
    Utility::MoveGameObjectToScene(blackboard()->bodyCollider.get(), scene);
}

void People::ShowMarker(bool visible)
{
    if (engine::ParticleSystem* marker = m_pickParticle.get()) marker->gameObject()->SetActive(visible);
}

// ---- Following and walking -------------------------------------------------------------------------

void People::OnGameStart()
{
    if (!m_path.empty()) {
        GoToTravel();
        ShowMarker(false);
    } else {
        ShowMarker(true);
    }
}

void People::GoToTravel()
{
    // Both this check and the one for a null first point come before any change, so a refused
    // start leaves the player in the target registry.
    if (m_state == PeopleState::Travel || m_path.empty()) return;
    const engine::Transform* first = m_path.front().get();
    if (first == nullptr) return;
    m_state = PeopleState::Travel;
    // Zombies go after the civilian until the next game start puts the player back.
    TargetManager::Add(this);
    TargetManager::Remove(ThePlayer());
    blackboard()->AnimatorGoToWalk();
    MoveToPoint(first->position(), PATH_FIRST_STOP_DISTANCE);
}

void People::FollowPlayer()
{
    TargetManager::Add(this);
    MoveToTarget(ThePlayer(), FOLLOW_DISTANCE);
}

void People::OnCompletedMoveHandler()
{
    PeopleBlackboard& board = *blackboard();
    if (m_state == PeopleState::Travel && !m_path.empty()) {
        // The point just reached goes to the back, which keeps the next one in front. With A, B, C
        // the civilian arrives at A, the list becomes B, C, A and it walks to B; after C it is A's
        // turn again.
        std::rotate(m_path.begin(), m_path.begin() + 1, m_path.end());
        board.AnimatorGoToWalk();
        if (const engine::Transform* next = m_path.front().get())
            MoveToPoint(next->position(), PATH_STOP_DISTANCE);
        return;
    }
    // Outside Travel a finished move means the civilian has caught up with the player; the Idle
    // tick then decides when to set off again.
    board.AnimatorGoToIdle();
    m_state = PeopleState::Idle;
}

void People::ArtificialIntelligenceUpdate()
{
    const Player::PlayerHandler* player = ThePlayer();
    if (player == nullptr || IsDead()) return;
    // Squared metres, to match the squared limits. A waiting civilian reacts at 2.9 m (8.41 is
    // below 9), and an idle one sets off at 2.1 m (4.41 is above 4).
    const float distance = (player->transform()->position() - transform()->position()).sqrMagnitude();
    switch (m_state) {
    case PeopleState::WaitPlayer:
        if (distance >= WAIT_PLAYER_DISTANCE_SQUARED) return;
        // Leaving WaitPlayer here is what makes the step below complete once and not again on each
        // later tick.
        m_state = PeopleState::FollowPlayer;
        ShowMarker(false);
        blackboard()->AnimatorGoToWalk();
        GameManager::CompletedAction(m_actionType);
        FollowPlayer();
        break;
    case PeopleState::Idle:
        if (distance <= IDLE_PLAYER_DISTANCE_SQUARED) return;
        m_state = PeopleState::FollowPlayer;
        blackboard()->AnimatorGoToWalk();
        FollowPlayer();
        break;
    // FollowPlayer and Travel need no tick, because their moves end in OnCompletedMoveHandler.
    default:
        break;
    }
}

// ---- Damage and the level script ------------------------------------------------------------------------

bool People::IsDead() const
{
    // The small limit counts a rounding remainder as dead: with 0.0000005 health left the civilian
    // is dead.
    return blackboard()->health < DEAD_HEALTH;
}

float People::Health() const
{
    return blackboard()->health;
}

void People::Kill()
{
    // Listeners run while the civilian is still in the target registry.
    OnDead.Invoke(*this);
    TargetManager::Remove(this);
}

void People::OnHit(const IDamage& damageInfo)
{
    if (m_god || IsDead()) return;
    // The cast gives null for a null aggressor and for one that is no player weapon, so such
    // damage still counts.
    if (m_disablePlayerDamage && dynamic_cast<const Weapons::Weapon*>(damageInfo.GetAggressor()) != nullptr)
        return;
    PeopleBlackboard& board = *blackboard();
    board.health -= damageInfo.GetDamage(*this);
    if (IsDead()) {
        board.AnimatorGoToDead(*m_random);
        // The level ends before Kill, so OnDead listeners run after the failure has been reported.
        NpcCombat::EndLevelForDeath(*this);
        Kill();
        return;
    }
    NpcCombat::SpawnHitEffect(m_hitParticle.get(), damageInfo.GetPositon());
    board.AnimatorGoToHit(*m_random);
}

void People::ReceiveAction(const LevelAction& action)
{
    // Stored before the player check, so the step's kind is kept even when there is no player to
    // show an arrow.
    m_actionType = action.type;
    Player::PlayerHandler* player = ThePlayer();
    if (player == nullptr) return;
    player->SetArrowTarget(action.enabledArrow && action.type != ActionType::MultiPick ? transform()
                                                                                       : nullptr);
}

} // namespace Vexmoor
