#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Transform.h"
#include "game/core/Script.h"
#include "game/core/Timer.h"

namespace engine {
class FieldVisitor;
}

namespace Vexmoor {
class ParticleSettings;
}

namespace Vexmoor::Weapons {

// The bow's pooled arrow. On the string it is kinematic, its collider on and its trail off. Loosed
// (Throw) it flies as a rigidbody on the GRENADE layer and, each physics step, looks ahead along its
// forward axis with a ray (|velocity| x step, kept within 0.5..10, on PHYSIC_ARROW, triggers ignored).
// What the ray hits it sticks into, sunk 0.3 into the surface, and follows for STICK_TIME seconds
// before it goes back to its pool: it shows the impact effect it was loosed with (the bow's bullet at
// the loose) just off the surface, and gives an attackable a RaycastDamage of amount 0, the arrow as
// aggressor, whose push grows with the speed (1000 x max(0.1, InverseLerp(16, 67, speed))). An arrow
// that hits nothing goes back to its pool FLIGHT_TIME_OUT seconds after the loose. A stuck arrow whose
// target is destroyed stays where it is until its time runs out.
class ArrowObject : public Script
{
public:
    static constexpr float STICK_TIME = 5.0f;
    static constexpr float FLIGHT_TIME_OUT = 10.0f;
    static constexpr float SINK_DEPTH = 0.3f;
    static constexpr float IMPACT_OFFSET = 0.03f;
    static constexpr float MIN_LOOK_AHEAD = 0.5f;
    static constexpr float MAX_LOOK_AHEAD = 10.0f;
    static constexpr float MIN_PUSH_SPEED = 16.0f;
    static constexpr float MAX_PUSH_SPEED = 67.0f;
    static constexpr float MIN_PUSH_FACTOR = 0.1f;
    static constexpr float PUSH = 1000.0f;
    static constexpr engine::Vector3 FLYING_SCALE{6.0f, 6.0f, 1.0f};

    ArrowObject();
    ~ArrowObject() override;

    // The arrow as it goes on the string, a fresh life: kinematic and at rest, collider on, trail off,
    // no time running, not flying, no target, no impact effect, unit local scale.
    void Initialize();
    // The loose with an impulse of `force` along its forward axis and the impact effect it will show
    // (none for null): out of the bow into the active scene (world placement kept, then level with the
    // player's weapon camera), scale FLYING_SCALE, dynamic from rest, flying, on the GRENADE layer.
    void Throw(float force, ParticleSettings* impact);

    bool IsFlying() const { return m_isFlying; }
    // The transform it stuck into (null while on the string, flying, or once it is destroyed).
    engine::Transform* Target() const { return m_target.get(); }
    const Timer& DisappearTimer() const { return m_timerToDisappear; }
    ParticleSettings* ImpactEffect() const;

    void OnFrame() override;
    void OnLateFrame() override;
    void OnPhysicsStep() override;
    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    // Takes the rigidbody, the box collider and the trail of its object when the content did not give them.
    void OnCreate() override;

private:
    void Stick(const engine::RaycastHit& hit, float speed);
    void ClearRigidbody();
    void Disappear();

    engine::Ref<engine::Rigidbody> m_rigidbody;
    engine::Ref<engine::BoxCollider> m_collider;
    engine::Ref<engine::TrailRenderer> m_trailRenderer;
    Timer m_timerToDisappear;
    engine::Ref<engine::Transform> m_target;
    engine::Vector3 m_position;
    engine::Quaternion m_rotation = engine::Quaternion::identity();
    bool m_isFlying = false;
    engine::Ref<ParticleSettings> m_impact;
};

} // namespace Vexmoor::Weapons
