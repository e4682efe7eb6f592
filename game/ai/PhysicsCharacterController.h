#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/ai/BaseCharacterController.h"
#include "game/core/IQuorvelUpdates.h"
#include "game/core/LayersAndTags.h"

namespace engine {
class FieldVisitor;
}

namespace Vexmoor {

// The motor over a rigidbody with a capsule. Move and Rotate only accumulate: the body moves and
// turns by what was accumulated at the next physics step of the update loop (LogicManager's main
// physics-step pass), so several frames' moves may add up in one step and a frame without a step
// leaves its move pending. Each step also casts the ground ray: from the capsule centre straight
// down, height × 0.5 + 0.3 long, against the ground mask.
//
// Registered with the update loop from creation to destruction (a LogicManager must live for the
// body to move). A disabled motor keeps what it accumulated until it is enabled again, which clears it.
class PhysicsCharacterController final : public BaseCharacterController, public IQuorvelFixedUpdate
{
public:
    static constexpr bool DISALLOW_MULTIPLE = true;
    // Length of the ground ray beyond half the capsule's height.
    static constexpr float GROUND_RAY_EXTRA = 0.3f;

    PhysicsCharacterController();
    ~PhysicsCharacterController() override;

    void Move(const engine::Vector3& motion) override;
    void Rotate(const engine::Quaternion& rotation) override;
    bool IsGrounded() const override { return m_isGrounded; }
    float Radius() const override;
    engine::Vector3 Center() const override;
    engine::Vector3 LocalCenter() const override;
    float Height() const override;
    engine::Vector3 Velocity() const override { return m_velocity; }
    engine::Collider* Collider() const override { return m_collider.get(); }

    // The accumulated displacement and turn, not yet applied.
    const engine::Vector3& PendingMotion() const { return m_motion; }
    const engine::Quaternion& PendingRotation() const { return m_rotation; }

    void ProcessFixedUpdate() override;

    // Takes the capsule (made solid) and the rigidbody (made dynamic, without gravity, with its
    // rotation about X and Z frozen) of its own object.
    void OnEditorReset();

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnDestroyed() override;

private:
    engine::Ref<engine::CapsuleCollider> m_collider;
    engine::Ref<engine::Rigidbody> m_rigidbody;
    std::int32_t m_groundLayerMask = LayersAndTags::Mask::DEFAULT;
    engine::Vector3 m_motion;
    engine::Quaternion m_rotation = engine::Quaternion::identity();
    engine::Vector3 m_velocity;
    bool m_isGrounded = false;
    bool m_isActive = false;
};

} // namespace Vexmoor
