/*
 * Runs a door from intact to broken. OnCreate fills its health, the DestroyDoor step sets
 * m_isActive, ApplyDamage then subtracts hits, and Kill switches off the visible and blocking
 * parts and reports the result. m_broken guards both ApplyDamage and Kill, so the reports go out
 * once.
 */
#include "game/level/DestructibleDoor.h"

#include "engine/navigation/NavMeshObstacle.h"
#include "engine/render/Renderer.h"
#include "game/core/IDamage.h"
#include "game/level/GameManager.h"
#include "game/level/LevelAction.h"
#include "game/player/PlayerHandler.h"
#include "game/world/ParticleManager.h"
#include "game/world/ParticleSettings.h"

namespace Vexmoor {

using Player::PlayerHandler;

void DestructibleDoor::OnCreate()
{
    BaseActionTrigger::OnCreate();
    m_obstacle = GetComponent<engine::NavMeshObstacle>();
    // m_health is 0 until this line, so IsDead would answer true for a door not yet created.
    m_health = m_maxHealth;
}

void DestructibleDoor::OnStart()
{
    BaseActionTrigger::OnStart();
    if (ParticleSettings* particle = m_damageParticle.get()) ParticleManager::Load(particle);
}

void DestructibleDoor::ReceiveAction(const LevelAction& action)
{
    BaseActionTrigger::ReceiveAction(action);
    if (action.type == ActionType::DestroyDoor) m_isActive = true;
}

void DestructibleDoor::ApplyDamage(const IDamage& damage)
{
    // Spawned before the checks below, so a hit that does no damage still shows.
    if (ParticleSettings* particle = m_damageParticle.get())
        ParticleManager::Spawn(particle, damage.GetPositon(),
                               engine::Quaternion::LookRotation(damage.GetDirection()));
    if (!m_isActive || m_broken) return;
    if (dynamic_cast<const PlayerHandler*>(damage.GetAggressor()) != nullptr && !m_isAttackbleByPlayer)
        return;
    // From 100, hits of 40 leave 60, 20 and then -20, which is below DEAD_HEALTH; Kill sets the
    // value to 0, so Health does not stay negative.
    m_health -= damage.GetDamage(*this);
    if (m_health < DEAD_HEALTH) Kill();
}

void DestructibleDoor::Kill()
{
    if (m_broken) return;
    // Set before the events are raised, so a listener that calls Kill or ApplyDamage again cannot
    // start a second break.
    m_broken = true;
    m_health = 0.0f;
    if (engine::MeshRenderer* renderer = m_renderer.get()) renderer->SetEnabled(false);
    if (engine::BoxCollider* box = m_collider.get()) box->SetEnabled(false);
    if (engine::NavMeshObstacle* obstacle = m_obstacle.get()) obstacle->SetEnabled(false);
    m_onDead.Invoke();
    OnDead.Invoke(*this);
    // Sent after both events, so their listeners run before the step is reported complete.
    GameManager::CompletedAction(m_actionType);
}

void DestructibleDoor::VisitFields(engine::FieldVisitor& visitor)
{
    BaseActionTrigger::VisitFields(visitor);
    engine::Field(visitor, "m_renderer", m_renderer);
    engine::Field(visitor, "m_maxHealth", m_maxHealth);
    engine::Field(visitor, "m_isAttackbleByPlayer", m_isAttackbleByPlayer);
    engine::Field(visitor, "m_damageParticle", m_damageParticle);
    engine::Field(visitor, "m_onDead", m_onDead);
}

} // namespace Vexmoor
