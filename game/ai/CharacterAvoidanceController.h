#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "game/ai/BaseCharacterController.h"
#include "game/ai/IAvoidanceElement.h"
#include "game/core/Script.h"

namespace engine {
class FieldVisitor;
}

namespace Vexmoor {

// A character's avoidance element: its body values come from its motor, its velocity from the
// character's controller (set each frame before the move), and the push handed back by the avoidance
// manager waits here for the controller to read. It joins the manager when it starts and leaves it
// when destroyed, so a pooled character stays registered while it waits in its pool (its motor is
// disabled then, so it pushes nobody). Activation clears the push.
class CharacterAvoidanceController : public Script, public virtual IAvoidanceElement
{
public:
    ~CharacterAvoidanceController() override;

    engine::Vector3 GetVelocity() const override { return m_velocity; }
    engine::Vector3 GetCenter() const override;
    engine::Vector3 GetForward() const override;
    float GetRadius() const override;
    float GetHeight() const override;
    // The motor's enabled state (false without a motor).
    bool IsAvoidanceActive() const override;
    void SetAvoidance(const engine::Vector3& push) override { m_avoidance = push; }

    const engine::Vector3& GetAvoidance() const { return m_avoidance; }
    void SetVelocity(const engine::Vector3& velocity) { m_velocity = velocity; }
    BaseCharacterController* Controller() const { return m_controller.get(); }

    // Takes the motor of its own object.
    void OnEditorReset();

    void OnStart() override;
    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    CharacterAvoidanceController();

    void OnCreate() override;
    void OnActivate() override;
    void OnDestroyed() override;

private:
    engine::Ref<BaseCharacterController> m_controller;
    engine::Vector3 m_avoidance;
    engine::Vector3 m_velocity;
};

// The avoidance element of the game's characters, with an authored mask.
class GameCharacterAvoidanceController final : public CharacterAvoidanceController
{
public:
    static constexpr bool DISALLOW_MULTIPLE = true;

    GameCharacterAvoidanceController();
    ~GameCharacterAvoidanceController() override;

    std::int32_t GetMask() const override { return static_cast<std::int32_t>(m_mask); }
    void SetMask(AvoidanceMask mask) { m_mask = mask; }

    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    AvoidanceMask m_mask = AvoidanceMask::Character;
};

} // namespace Vexmoor
