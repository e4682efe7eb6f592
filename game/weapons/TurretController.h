#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Transform.h"
#include "game/ai/ITarget.h"
#include "game/core/IAttackable.h"
#include "game/core/LayersAndTags.h"
#include "game/core/Timer.h"
#include "game/world/PhysicProp.h"

namespace engine {
class FieldVisitor;
}

namespace Vexmoor::Weapons {

// The sentry turret's mind: an attackable, mortal target of type Turret (zombies may attack it, and a
// zombie its shot damages takes it as target) that, while alive, every m_refreshTime decides on a target
// and every m_shootTime shoots at it (OnShoot, the kind's), aiming its head with damping and sweeping
// slowly without a target.
//
// Decision: with a target, it is kept while its attackable lives and its transform stays within
// m_radius of the turret, and dropped otherwise (the next decision searches); without one, the search:
// the ENEMY bodies (character controllers) within m_radius of the turret's position + m_offset, nearest
// body centre first, and the first whose line of sight from that centre (DEFAULT and enemy hit volumes,
// triggers ignored, at most m_radius) reaches a living attackable becomes the target; the first shot
// comes m_shootTime later. A target whose object is destroyed is dropped, never followed.
//
// Health: 0 (dead) until assembled; damage while dead is ignored; the damage that takes it to 0 or below
// kills it, once a life. Assemble starts a life: the health given, no target, idle, no recoil, the next
// decision m_refreshTime later.
// Not on the attack-target registry. Main thread only; all turrets share one overlap buffer, filled and
// read within one search.
class TurretController : public PhysicProp, public virtual IAttackable, public virtual ITarget
{
public:
    enum class State : std::int32_t
    {
        Idle = 0,
        Attack = 1,
    };

    // The target in sight.
    struct TurretTarget
    {
        engine::Ref<engine::Transform> transform;
        float distance = 0.0f;
        engine::Vector3 position;
        engine::Ref<engine::CharacterController> controller;
        engine::Ref<IAttackable> attackable;
    };

    // One body the search found (valid within one search).
    struct OverlapElement
    {
        engine::Collider* collirder = nullptr;
        engine::Transform* transform = nullptr;
        float distance = 0.0f;
        // The world centre of its character controller.
        engine::Vector3 position;
        engine::CharacterController* controller = nullptr;

        bool operator<(const OverlapElement& other) const { return distance < other.distance; }
    };

    static constexpr std::size_t BUFFER_SIZE = 128;
    static constexpr float DEFAULT_RADIUS = 10.0f;
    static constexpr float DEFAULT_IDLE_ROTATION_SPEED = 0.3f;
    static constexpr float DEFAULT_ROTATION_DAMP = 5.0f;
    static constexpr float DEFAULT_REFRESH_TIME = 0.2f;
    static constexpr float DEFAULT_SHOOT_TIME = 0.5f;
    // Each shot kicks the aim up by this many degrees; the kick loses frame time x RECOIL_RETURN of itself
    // each frame.
    static constexpr float RECOIL_KICK = -65.0f;
    static constexpr float RECOIL_RETURN = 20.0f;
    static constexpr float DEAD_HEALTH = 0.000001f;
    // The turret's radius as a target without a navigation obstacle.
    static constexpr float FALLBACK_TARGET_RADIUS = 0.5f;
    static constexpr std::int32_t SEARCH_MASK = LayersAndTags::Mask::ENEMY;
    static constexpr std::int32_t SIGHT_MASK =
        LayersAndTags::Mask::DEFAULT | LayersAndTags::Mask::ENEMY_COLLIDER;

    ~TurretController() override;

    // Clears the shared overlap buffer.
    static void Init();

    // Ignored while dead; otherwise the damage effect at the damage's position along its direction, the
    // health loses the damage's amount, and at 0 or below the turret dies (Kill).
    void ApplyDamage(const IDamage& damage) override;
    bool IsCriticalDamageEnable() const override { return false; }
    bool IsCritaicalForceEnable() const override { return false; }
    bool IsPenetrable() const override { return false; }
    bool IsSolid() const override { return true; }
    bool IsDead() const override { return m_health < DEAD_HEALTH; }
    // The death, once a life (a life starts when the health is set above 0; nothing before the first):
    // health 0, OnDead, the HUD's wave text "Turret is destroyed, repear to use." in red for 2 s, then
    // the kind's Wreck.
    void Kill() override;
    // The navigation obstacle's radius for a capsule, the largest component of its size for a box.
    float GetRadius() const override;
    TargetType GetTargetType() const override { return TargetType::Turret; }

    // One shot of the kind, along m_shotTransform.
    virtual void OnShoot() = 0;
    // The effect of a damage taken at `position` facing `normal`: nothing here.
    virtual void ExecuteDamageParticle(const engine::Vector3& position, const engine::Vector3& normal);

    // A new life with the health (the kit's assembly).
    void Assemble(float health);
    float Health() const { return m_health; }
    // A health above 0 starts a life.
    void SetHealth(float health);
    State GetState() const { return m_state; }
    const TurretTarget& Target() const { return m_target; }
    float RecoilRotation() const { return m_recoilRotation; }
    float Radius() const { return m_radius; }
    engine::Transform* ShotTransform() const { return m_shotTransform.get(); }

    // The prop's rest timer; then, while alive, the decision and shot timers and the aim (or the sweep).
    void OnFrame() override;
    // Auto-disable off, layer DINAMYC_OBJECT, tag "Turret".
    void OnEditorReset() override;
    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    TurretController();

    // The prop's creation, the navigation obstacle, the decision timer (started) and the shot timer.
    void OnCreate() override;
    // The prop's activation; the pitch and yaw parts back at rest.
    void OnActivate() override;
    // What the kind's death leaves: nothing here.
    virtual void Wreck() {}

    engine::Vector3 m_offset;
    float m_radius = DEFAULT_RADIUS;
    float m_idleRotationSpeed = DEFAULT_IDLE_ROTATION_SPEED;
    engine::Ref<engine::Transform> m_rotationY;
    engine::Ref<engine::Transform> m_rotationX;
    engine::Ref<engine::Transform> m_shotTransform;
    float m_rotationDamp = DEFAULT_ROTATION_DAMP;
    float m_refreshTime = DEFAULT_REFRESH_TIME;
    float m_shootTime = DEFAULT_SHOOT_TIME;
    Timer m_AItimer;
    Timer m_shootTimer;
    float m_recoilRotation = 0.0f;
    engine::Ref<engine::NavMeshObstacle> m_obstacle;
    TurretTarget m_target;
    State m_state = State::Idle;
    float m_health = 0.0f;

private:
    static std::array<engine::Collider*, BUFFER_SIZE>& OverlapCache();
    static std::array<OverlapElement, BUFFER_SIZE>& Elements();

    void OnDecision();
    void OnShotTimer();
    // Fills m_target and answers whether a target was found.
    bool SearchTarger();
    // Idle, no target, the shot timer stopped.
    void ChangeTarget();
    void Aim(float deltaTime);
    void Sweep(float deltaTime);

    // No life: before the first assembly and after each death.
    bool m_killed = true;
};

} // namespace Vexmoor::Weapons
