/*
 * Keeps the registry of attack targets in step with an objective under siege and turns its
 * destruction into a failed level. ReceiveAction swaps the player for the objective or its
 * ActionTarget children, whose enable and disable events then add and remove them. ApplyDamage
 * lowers the health and calls Kill, which runs once per activation.
 */
#include "game/level/ActionAttackObjective.h"

#include <algorithm>

#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "game/ai/ActionTarget.h"
#include "game/ai/TargetManager.h"
#include "game/core/IDamage.h"
#include "game/level/GameManager.h"
#include "game/level/LevelAction.h"
#include "game/player/PlayerHandler.h"
#include "game/weapons/Weapon.h"

namespace Vexmoor {

using Player::PlayerHandler;

void ActionAttackObjective::OnCreate()
{
    Actor::OnCreate();
    for (engine::MeshRenderer* renderer : GetComponentsInChildren<engine::MeshRenderer>(true))
        m_renderers.emplace_back(renderer);
    for (engine::Canvas* canvas : GetComponentsInChildren<engine::Canvas>(true))
        m_canvas.emplace_back(canvas);
}

void ActionAttackObjective::OnActivate()
{
    Actor::OnActivate();
    m_health = static_cast<float>(m_maxHealth);
    // Cleared with the health refill, so a reactivated objective can be destroyed again.
    m_killed = false;
}

void ActionAttackObjective::OnDestroyed()
{
    for (const engine::Ref<ActionTarget>& target : m_targets) {
        // A child may be gone before its parent, so each reference is resolved before its handlers
        // are removed.
        if (ActionTarget* live = target.get()) {
            live->OnEnableEvent.Remove(this, &ActionAttackObjective::OnTargetEnabled);
            live->OnDisableEvent.Remove(this, &ActionAttackObjective::OnTargetDisabled);
        }
    }
    TargetManager::Remove(this);
    Actor::OnDestroyed();
}

void ActionAttackObjective::ReceiveAction(const LevelAction& action)
{
    if (action.type != ActionType::AttackObjective) return;
    PlayerHandler* player = PlayerHandler::Instance();
    TargetManager::Remove(dynamic_cast<ITarget*>(player));
    std::vector<ActionTarget*> children;
    GetComponentsInChildren<ActionTarget>(true, children);
    for (ActionTarget* target : children) {
        target->Initialize(this);
        TargetManager::Add(target);
        // The same step can arrive more than once. Children already known are registered again but
        // not subscribed twice, which would run each handler twice per event.
        if (std::find(m_targets.begin(), m_targets.end(), target) == m_targets.end()) {
            m_targets.emplace_back(target);
            target->OnEnableEvent.Add(this, &ActionAttackObjective::OnTargetEnabled);
            target->OnDisableEvent.Add(this, &ActionAttackObjective::OnTargetDisabled);
        }
    }
    // The objective itself is a target only when it has no children to stand in for it.
    if (children.empty()) TargetManager::Add(this);
    if (player != nullptr) player->SetArrowTarget(action.enabledArrow ? transform() : nullptr);
}

void ActionAttackObjective::OnTargetEnabled(ActionTarget& target)
{
    TargetManager::Add(&target);
}

void ActionAttackObjective::OnTargetDisabled(ActionTarget& target)
{
    TargetManager::Remove(&target);
}

void ActionAttackObjective::ApplyDamage(const IDamage& damage)
{
    // The cast also matches classes derived from Weapon. Damage without an aggressor gives null
    // and does count.
    if (IsDead() || dynamic_cast<const Weapons::Weapon*>(damage.GetAggressor()) != nullptr) return;
    m_health -= damage.GetDamage(*this);
    // Health of 10 hit for 10 leaves 0, which is below DEAD_HEALTH and kills.
    if (m_health < DEAD_HEALTH) Kill();
}

void ActionAttackObjective::Kill()
{
    // A destroyed objective ends the level once.
    if (m_killed) return;
    // Set before the events fire, so a listener that calls Kill again returns at once.
    m_killed = true;
    // Kill can be called directly with health left; zero makes IsDead true in that case too.
    m_health = 0.0f;
    if (m_disableRenderersOnDie)
        for (const engine::Ref<engine::MeshRenderer>& renderer : m_renderers)
            if (engine::MeshRenderer* live = renderer.get()) live->SetEnabled(false);
    if (m_disableCanvasOnDie)
        for (const engine::Ref<engine::Canvas>& canvas : m_canvas)
            if (engine::Canvas* live = canvas.get()) live->SetEnabled(false);
    m_onDie.Invoke();
    OnDead.Invoke(*this);
    GameManager::EndLevel(UI::Hud::GameScoreResult::Faild, DEAD_REASON);
}

void ActionAttackObjective::VisitFields(engine::FieldVisitor& visitor)
{
    Actor::VisitFields(visitor);
    engine::Field(visitor, "m_maxHealth", m_maxHealth);
    engine::Field(visitor, "m_radius", m_radius);
    engine::Field(visitor, "m_disableRenderersOnDie", m_disableRenderersOnDie);
    engine::Field(visitor, "m_disableCanvasOnDie", m_disableCanvasOnDie);
    engine::Field(visitor, "m_onDie", m_onDie);
}

} // namespace Vexmoor
