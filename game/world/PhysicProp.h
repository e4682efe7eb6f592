#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/Actor.h"
#include "game/core/Force.h"
#include "game/core/Timer.h"

namespace engine {
class FieldVisitor;
}

namespace Vexmoor {

// A loose rigidbody prop (crates, debris) that rests (kinematic) until pushed and, with auto-disable,
// deactivates its object m_disableTime seconds after the latest push: also the base of the barrels, of
// severed zombie parts, zombie accessories and the turret. The object carries a rigidbody and a collider.
// Each activation is a fresh life: kinematic, at rest, no rest countdown running (a pooled prop that was
// put away mid-countdown does not vanish early in its next life). Main thread only.
class PhysicProp : public Actor
{
public:
    static constexpr float DEFAULT_DISABLE_TIME = 5.0f;
    // The factor of an immediate push (AddForce without a position).
    static constexpr float FORCE_SCALE = 0.05f;

    PhysicProp();
    ~PhysicProp() override;

    bool AutoDisable() const { return m_autoDisable; }
    void SetAutoDisable(bool autoDisable) { m_autoDisable = autoDisable; }
    // Read once, at creation.
    float DisableTime() const { return m_disableTime; }
    engine::Rigidbody* GetRigidbody() const { return m_rigidbody.get(); }
    engine::Collider* GetCollider() const { return m_collider.get(); }

    // Makes the body dynamic and adds at once an impulse of direction × force × 0.05 / mass; then, with
    // auto-disable, (re)starts the rest timer.
    void AddForce(float force, const engine::Vector3& direction);
    // The same with the push's amount and direction (its kind, position, mode and clear flag unused).
    void AddForce(const Force& force);
    // Makes the body dynamic and queues (PhysicsManager, next physics step) an impulse of direction ×
    // force / mass at the position; then, with auto-disable, (re)starts the rest timer. Without a physics
    // manager the impulse is applied at once.
    void AddForce(float force, const engine::Vector3& position, const engine::Vector3& direction);
    // Zero linear and angular velocity.
    void ClearRigidbody();

    // Nothing in the base; overrides call it first.
    virtual void OnEditorReset() {}

    void OnFrame() override;
    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    // Takes the rigidbody and the collider and builds the one-shot rest timer.
    void OnCreate() override;
    // Kinematic, at rest, the rest countdown stopped.
    void OnActivate() override;
    // Kinematic.
    void OnDeactivate() override;

    bool m_autoDisable = true;
    float m_disableTime = DEFAULT_DISABLE_TIME;
    engine::Ref<engine::Rigidbody> m_rigidbody;
    engine::Ref<engine::Collider> m_collider;
    Timer m_timer;

private:
    void MakeDynamic();
    void RestartRestTimer();
    void OnRestTimerElapsed();
};

} // namespace Vexmoor
