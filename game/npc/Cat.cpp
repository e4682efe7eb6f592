/*
 * Drives the cat through a small state machine: the AI tick moves it out of Spawn and Idle, the
 * movement's completion event brings it from Walk back to Idle, and a fatal hit leads to Death.
 * Level actions set follow or take mode, which decides whether an arrival completes a step or the
 * cat waits to be picked up. A path point is erased as the run to it starts, so an empty path
 * means there is nowhere further to go. The hit volume is reached through the blackboard, and the
 * life-cycle methods switch, move and destroy it.
 */
#include "game/npc/Cat.h"

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/core/FieldVisitor.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Instantiate.h"
#include "game/ai/TargetManager.h"
#include "game/core/FAudioClip.h"
#include "game/core/LayersAndTags.h"
#include "game/core/Utility.h"
#include "game/level/GameManager.h"
#include "game/level/LevelAction.h"
#include "game/npc/NpcCombat.h"
#include "game/player/PlayerHandler.h"

namespace Vexmoor {

namespace {
using Parameters = CatBlackboard::AnimatorParameters;
using Tags = CatBlackboard::AnimatorTags;

// The yaw part of a rotation: its (0, y, 0, w) components, normalised.
engine::Quaternion YawOf(const engine::Quaternion& rotation)
{
    const float length = std::sqrt(rotation.y * rotation.y + rotation.w * rotation.w);
    // Both parts are 0 for a half turn about a horizontal axis, where dividing would fail, so
    // identity stands in. Otherwise y 0.3 and w 0.4 have length 0.5 and give (0, 0.6, 0, 0.8).
    if (length <= 0.0f) return engine::Quaternion::identity();
    return {0.0f, rotation.y / length, 0.0f, rotation.w / length};
}
} // namespace

Cat::Cat() = default;
Cat::~Cat() = default;

void Cat::VisitFields(engine::FieldVisitor& visitor)
{
    GameAIController::VisitFields(visitor);
    engine::Field(visitor, "m_maxHealth", m_maxHealth);
    engine::Field(visitor, "m_path", m_path);
    engine::Field(visitor, "m_speedCurve", m_speedCurve);
    engine::Field(visitor, "m_god", m_god);
    engine::Field(visitor, "m_startPathInAwake", m_startPathInAwake);
    engine::Field(visitor, "m_runDistance", m_runDistance);
    engine::Field(visitor, "m_takeDistance", m_takeDistance);
}

// ---- Life cycle ------------------------------------------------------------------------------------

void Cat::OnCreate()
{
    GameAIController::OnCreate();
    OnCompletedMove.Add(this, &Cat::OnCompletedMoveHandler);
    // Multiplies the inherited rate in place, so running this twice would compound it: 4 would
    // become 6, then 9.
    m_pathRotationDamp *= PATH_ROTATION_FACTOR;
    // The player walks through the cat.
    const Player::PlayerHandler* player = Player::PlayerHandler::Instance();
    engine::CharacterController* body =
        player != nullptr ? player->GetComponent<engine::CharacterController>() : nullptr;
    const BaseCharacterController* motor = Controller();
    engine::Collider* own = motor != nullptr ? motor->Collider() : nullptr;
    if (body != nullptr && own != nullptr) engine::Physics::IgnoreCollision(*body, *own);
}

void Cat::OnCreateBlackboard(CatBlackboard& blackboard)
{
    blackboard.maxHealth = m_maxHealth;
    blackboard.health = m_maxHealth;
    blackboard.bodyCollider =
        NpcCombat::CreateBodyCollider(*this, *this, LayersAndTags::Layers::ENEMY_COLLIDERS);
}

void Cat::OnActivate()
{
    GameAIController::OnActivate();
    // A cat that has taken its hit keeps its volume off even when it is activated again.
    if (!m_isHit) NpcCombat::SetBodyColliderActive(blackboard()->bodyCollider.get(), true);
}

void Cat::OnDeactivate()
{
    GameAIController::OnDeactivate();
    // A cat that has run its path or was taken can be hit no more.
    NpcCombat::SetBodyColliderActive(blackboard()->bodyCollider.get(), false);
}

void Cat::OnDestroyed()
{
    StopEventSound();
    if (CatBlackboard* board = blackboard())
        if (IHitCollider<IDamage>* volume = board->bodyCollider.get()) engine::Destroy(volume->gameObject());
    GameAIController::OnDestroyed();
}

void Cat::OnMoveToScene(engine::Scene scene)
{
    Utility::MoveGameObjectToScene(blackboard()->bodyCollider.get(), scene);
}

// ---- Frame and AI tick -------------------------------------------------------------------------------

void Cat::OnFrame()
{
    if (m_state == CatState::Idle) {
        // Set on each idle frame ahead of the base update, so that the update finds both values in
        // place.
        m_rotationDamp = IDLE_ROTATION_DAMP;
        blackboard()->rotation = m_pointRotation;
    }
    GameAIController::OnFrame();
    m_time += engine::Time::deltaTime();
    if (engine::Animator* animator = m_animator.get())
        animator->SetFloat(Parameters::WALK_SPEED, m_speedCurve.Evaluate(m_time));
}

void Cat::OnAnimatorStateChange(const engine::AnimatorStateInfo& state, int /*layer*/)
{
    if (state.tagHash != Tags::WALK) m_time = 0.0f;
}

void Cat::ArtificialIntelligenceUpdate()
{
    // Walk and Death have no work here: a walk ends through OnCompletedMove, not through the tick.
    switch (m_state) {
    case CatState::Spawn:
        if (m_startPathInAwake)
            GoToWalk(false);
        else
            GoToIdle(true);
        break;
    case CatState::Idle:
        TickIdle();
        break;
    default:
        break;
    }
}

void Cat::TickIdle()
{
    const Player::PlayerHandler* player = Player::PlayerHandler::Instance();
    if (player == nullptr) return;
    // The radius, not its square, comes off the squared distance.
    const float reach =
        (player->transform()->position() - transform()->position()).sqrMagnitude() - player->GetRadius();
    // With the default distance of 2 the limit is 4, so for a player radius of 0.5 a squared
    // distance below 4.5 passes, about 2.12 units. Taking also needs an empty path, so the cat
    // runs through its remaining points first.
    if (m_isTakeMode && m_path.empty() && reach < m_takeDistance * m_takeDistance) {
        CompletedTakeCatAction();
        return;
    }
    if (!m_path.empty() && reach < m_runDistance * m_runDistance) GoToWalk(false);
}

void Cat::OnCompletedMoveHandler()
{
    blackboard()->isControlerMoveEnable = false;
    // A cat that died on the way stays dead, because GoToIdle does nothing in Death.
    GoToIdle(false);
}

// ---- State changes and step completions ---------------------------------------------------------------

void Cat::GoToWalk(bool force)
{
    if (!force && (m_state == CatState::Walk || m_state == CatState::Death)) return;
    // A cat authored without a point to run to waits where it is.
    if (m_path.empty() || !m_path.front()) return;
    // This refers to the Transform itself and not to the list element, so the erase below does not
    // invalidate it.
    const engine::Transform& point = *m_path.front();
    m_state = CatState::Walk;
    m_pointRotation = YawOf(point.rotation());
    CatBlackboard& board = *blackboard();
    board.isControlerMoveEnable = true;
    board.isOverrideRotation = false;
    MoveToPoint(point.position(), PATH_STOP_DISTANCE);
    m_path.erase(m_path.begin());
    board.AnimatorGoToWalk();
}

void Cat::GoToIdle(bool isSpawn)
{
    if (m_state == CatState::Idle || m_state == CatState::Death) return;
    m_state = CatState::Idle;
    CatBlackboard& board = *blackboard();
    board.AnimatorGoToIdle();
    board.isOverrideRotation = true;
    // Comes last because, at the end of a follow path, it deactivates the cat's own object.
    CompletedFollowCatAction(isSpawn);
}

void Cat::GoToDeath()
{
    if (m_state == CatState::Death) return;
    CatBlackboard& board = *blackboard();
    board.isOverrideRotation = false;
    board.isRotationEnabled = false;
    m_state = CatState::Death;
    board.AnimatorGoToDeath();
}

void Cat::HideArrow()
{
    if (Player::PlayerHandler* player = Player::PlayerHandler::Instance()) player->SetArrowTarget(nullptr);
}

void Cat::CompletedFollowCatAction(bool isSpawn)
{
    // In take mode an arrival leaves the arrow up and completes nothing, since TickIdle finishes
    // that step. Going idle at spawn is not an arrival.
    if (m_isTakeMode || isSpawn) return;
    HideArrow();
    GameManager::CompletedAction(ActionType::FollowCat);
    // On a follow path of three points the step is signalled three times, and the third arrival
    // finds the path empty and hides the cat.
    if (m_path.empty()) gameObject()->SetActive(false);
}

void Cat::CompletedTakeCatAction()
{
    HideArrow();
    GameManager::CompletedAction(ActionType::TakeCat);
    gameObject()->SetActive(false);
}

// ---- Damage and the level script ------------------------------------------------------------------------

bool Cat::IsDead() const
{
    // The threshold lies just above zero, so a tiny rounding remainder left by the subtraction in
    // OnHit still counts as dead.
    return blackboard()->health < DEAD_HEALTH;
}

void Cat::Kill()
{
    OnDead.Invoke(*this);
}

void Cat::OnHit(const IDamage& damageInfo)
{
    // Returning here leaves the hit volume on, so an ignored hit does not use up the one the cat
    // can take.
    if (m_god || damageInfo.GetDamageType() == DamageType::Explosion) return;
    CatBlackboard& board = *blackboard();
    board.health -= damageInfo.GetDamage(*this);
    if (IsDead()) {
        GoToDeath();
        NpcCombat::EndLevelForDeath(*this);
        Kill();
    }
    // Reached by a survivor too: a hit of 30 on 100 health leaves 70, and the volume still goes
    // off. The flag stops OnActivate from switching it back on.
    m_isHit = true;
    NpcCombat::SetBodyColliderActive(board.bodyCollider.get(), false);
    TargetManager::Remove(this);
}

void Cat::ReceiveAction(const LevelAction& action)
{
    // Each action sets the mode afresh, so one of any type other than TakeCat ends take mode.
    m_isTakeMode = action.type == ActionType::TakeCat;
    if ((action.type == ActionType::TakeCat || action.type == ActionType::FollowCat) && action.enabledArrow)
        if (Player::PlayerHandler* player = Player::PlayerHandler::Instance())
            player->SetArrowTarget(transform());
}

// ---- Sounds
// ------------------------------------------------------------------------------------------------

void Cat::PlaySound(FAudioClip* clip)
{
    ZombieSounds::Play(clip, transform());
}

void Cat::PlayEventSound(FAudioClip* clip)
{
    // The held sound stops even when no clip follows.
    m_sound.StopVoice();
    m_sound.PlayVoice(clip, transform()->position());
}

// OnDestroyed calls this as well, so a held sound does not outlast the cat.
void Cat::StopEventSound()
{
    m_sound.StopVoice();
}

} // namespace Vexmoor
