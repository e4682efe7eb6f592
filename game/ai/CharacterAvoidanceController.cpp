/*
 * Answers the avoidance manager's questions about a character by forwarding to its motor, except
 * for the facing, which is the transform's. The motor reference comes from the visited fields or
 * is looked up on creation, before OnStart registers the element. OnStart hands `this` to the
 * manager and OnDestroyed takes it out again, so the two calls must stay paired.
 */
#include "game/ai/CharacterAvoidanceController.h"

#include "engine/core/FieldVisitor.h"
#include "engine/scene/Transform.h"
#include "game/ai/AvoidanceManager.h"

namespace Vexmoor {

CharacterAvoidanceController::CharacterAvoidanceController() = default;
CharacterAvoidanceController::~CharacterAvoidanceController() = default;

void CharacterAvoidanceController::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_controller", m_controller);
}

void CharacterAvoidanceController::OnEditorReset()
{
    m_controller = GetComponent<BaseCharacterController>();
}

void CharacterAvoidanceController::OnCreate()
{
    Script::OnCreate();
    // A reference that is already set wins; the lookup only fills a gap.
    if (m_controller.isUnset()) OnEditorReset();
}

void CharacterAvoidanceController::OnStart()
{
    AvoidanceManager::Add(this);
}

void CharacterAvoidanceController::OnActivate()
{
    Script::OnActivate();
    // m_velocity is not reset here: it keeps its last value until SetVelocity is called.
    m_avoidance = engine::Vector3::zero();
}

void CharacterAvoidanceController::OnDestroyed()
{
    AvoidanceManager::Remove(this);
    Script::OnDestroyed();
}

engine::Vector3 CharacterAvoidanceController::GetCenter() const
{
    // Needs a motor, as GetRadius and GetHeight do; of the queries that read it, IsAvoidanceActive
    // alone copes without one.
    return m_controller->Center();
}

engine::Vector3 CharacterAvoidanceController::GetForward() const
{
    return transform()->forward();
}

float CharacterAvoidanceController::GetRadius() const
{
    return m_controller->Radius();
}

float CharacterAvoidanceController::GetHeight() const
{
    return m_controller->Height();
}

bool CharacterAvoidanceController::IsAvoidanceActive() const
{
    const BaseCharacterController* controller = m_controller.get();
    return controller != nullptr && controller->enabled();
}

GameCharacterAvoidanceController::GameCharacterAvoidanceController() = default;
GameCharacterAvoidanceController::~GameCharacterAvoidanceController() = default;

void GameCharacterAvoidanceController::VisitFields(engine::FieldVisitor& visitor)
{
    CharacterAvoidanceController::VisitFields(visitor);
    engine::Field(visitor, "m_mask", m_mask);
}

} // namespace Vexmoor
