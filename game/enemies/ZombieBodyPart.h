#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "game/world/AttackablePhysicProp.h"
#include "game/world/ParticleSettings.h"

namespace engine {
class FieldVisitor;
}

namespace Vexmoor {

// A severed limb (or head) of a standard zombie, thrown as a physics prop with health of its own. The
// zombie builds one copy per bone that has a part when it is created, keeps it inactive, and activates,
// re-skins, places and pushes it when the limb comes off. While the part lives a damage pushes it; the
// damage that takes its health below 1e-6 bursts it (m_explosionParticle along the damage direction) and
// deactivates it without a push. Health refills at each activation. On layer ZOMBIE_BODY_PART.
class ZombieBodyPart final : public AttackablePhysicProp
{
public:
    static constexpr float DEFAULT_HEALTH = 50.0f;
    static constexpr float DEAD_HEALTH = 1e-6f;

    ZombieBodyPart();
    ~ZombieBodyPart() override;

    // Loads the burst effect's pools.
    void Preload();
    // Sets the main texture of the part's own material (nothing without one).
    void SetMainTexture(engine::Texture* texture);
    // The part's own material instance (made at creation from the renderer's material and owned by the
    // part, so that putting another material on the renderer does not destroy it).
    engine::Material* GetMaterial() const { return m_material.get(); }
    // Puts the material on the part's renderer.
    void SetMaterial(engine::Material* material);
    engine::Renderer* GetRenderer() const { return m_renderer.get(); }
    float Health() const { return m_internalHealth; }

    void ApplyDamage(const IDamage& damageInfo) override;
    bool IsDead() const override { return m_internalHealth < DEAD_HEALTH; }
    void Kill() override {}

    // The base reset; the renderer of the part; the layer ZOMBIE_BODY_PART.
    void OnEditorReset();

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    // The base creation; the part's own material; the body's centre of mass at the middle of the
    // renderer's world bounds, so the part tumbles about its mesh and not its pivot.
    void OnCreate() override;
    // The base step (kinematic until pushed); health back to m_health.
    void OnActivate() override;

private:
    float m_health = DEFAULT_HEALTH;
    engine::Ref<ParticleSettings> m_explosionParticle;
    engine::Ref<engine::Renderer> m_renderer;
    std::unique_ptr<engine::Material> m_ownMaterial;
    engine::Ref<engine::Material> m_material;
    float m_internalHealth = DEFAULT_HEALTH;
};

} // namespace Vexmoor
