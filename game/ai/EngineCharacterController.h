#pragma once

#include "engine/core/Ref.h"
#include "engine/physics/CharacterController.h"
#include "game/ai/BaseCharacterController.h"

namespace engine {
class FieldVisitor;
}

namespace Vexmoor {

// The motor over the engine's kinematic character controller on the same object: Move is its
// collide-and-slide move, Rotate sets the transform's rotation, the body values are the controller's.
// Enabling and disabling the motor enables and disables the controller.
class EngineCharacterController final : public BaseCharacterController
{
public:
    static constexpr bool DISALLOW_MULTIPLE = true;

    EngineCharacterController();
    ~EngineCharacterController() override;

    void Move(const engine::Vector3& motion) override;
    void Rotate(const engine::Quaternion& rotation) override;
    bool IsGrounded() const override;
    float Radius() const override;
    engine::Vector3 Center() const override;
    engine::Vector3 LocalCenter() const override;
    float Height() const override;
    engine::Vector3 Velocity() const override;
    engine::Collider* Collider() const override;

    engine::CharacterController* controller() const { return m_controller.get(); }

    // Takes the character controller of its own object.
    void OnEditorReset();

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;

private:
    engine::Ref<engine::CharacterController> m_controller;
};

} // namespace Vexmoor
