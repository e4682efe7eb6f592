#pragma once

#include "engine/content/Template.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "game/core/Actor.h"
#include "game/core/IAttackable.h"

namespace engine {
class FieldVisitor;
}

namespace Vexmoor {

class AttackablePhysicProp;
class ParticleSettings;

// A breakable armour piece of the police zombies (a helmet, a riot shield): an attackable object of its
// own, with its collider, a kinematic rigidbody and a health, that takes the blows that hit it and keeps
// them off its wearer. A blow that leaves health rings the armour ("Enemies" / "Zombie Police" / "Armor
// Impact") and, unless it is a melee hit or an explosion, shows the impact effect at the hit. The blow
// that takes the last health (health below 1e-6; exactly the health left is enough) breaks the piece: its
// object goes inactive, its loose broken copy (made once, at creation, from m_deadObjectPrefab) takes its
// place, pose and world scale and is pushed by the blow, and OnDead (with the piece), then OnDie are
// raised. A broken piece takes nothing more until Initialize arms it again.
//
// The wearer arms it at every spawn (Initialize, then activates its object). A piece never armed has
// no health: any blow breaks it. Main thread only.
class ZombieShield final : public Actor, public virtual IAttackable
{
public:
    static constexpr float DEAD_HEALTH = 1e-6f;

    ZombieShield();
    ~ZombieShield() override;

    // Health = `health`; the broken copy is put away. Does not activate the piece's own object.
    void Initialize(float health);

    // The blow as described above. Critical multipliers apply (IsCriticalDamageEnable).
    void ApplyDamage(const IDamage& damage) override;
    // Breaks the piece without a sound or an impact effect: the broken copy is only released to physics
    // (a push of 0 along the world forward), and the health goes to 0. Nothing once broken.
    void Kill() override;
    bool IsDead() const override { return m_health < DEAD_HEALTH; }
    bool IsCriticalDamageEnable() const override { return true; }
    bool IsCritaicalForceEnable() const override { return false; }
    bool IsPenetrable() const override { return true; }
    bool IsSolid() const override { return true; }

    float Health() const { return m_health; }
    bool IsBroken() const { return m_isBroken; }
    engine::Renderer* GetRenderer() const { return m_renderer.get(); }
    engine::Renderer* GetPhysicPropRenderer() const { return m_physicPropRenderer.get(); }
    // The broken copy (made at creation; null before).
    AttackablePhysicProp* DeadObject() const { return m_deadObject.get(); }

    // Raised when the piece breaks, after OnDead.
    engine::Event<> OnDie;

    // Makes the own rigidbody kinematic.
    void OnEditorReset();

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    // Takes the own rigidbody (kinematic) and renderer, makes the broken copy at the root of the piece's
    // scene, put away, and starts loading the impact effect. Throws engine::InvalidOperationException,
    // naming the piece, when m_deadObjectPrefab is missing or its copy has no AttackablePhysicProp.
    void OnCreate() override;
    // The impact effect again, should the particle manager have come after the piece.
    void OnStart() override;
    // The broken copy lives outside the wearer's hierarchy and goes with the piece.
    void OnDestroyed() override;

private:
    // Swaps the piece for its broken copy and raises the events; the copy is pushed by `push`.
    void Break(const Force& push);
    void SpawnImpact(const IDamage& damage, engine::Transform* parent);

    engine::Ref<engine::Template> m_deadObjectPrefab;
    engine::Ref<ParticleSettings> m_missingShot;
    engine::Ref<engine::Renderer> m_renderer;
    engine::Ref<engine::Renderer> m_physicPropRenderer;
    engine::Ref<AttackablePhysicProp> m_deadObject;
    engine::Ref<engine::Rigidbody> m_rigidbody;
    float m_health = 0.0f;
    bool m_isBroken = false;
};

} // namespace Vexmoor
