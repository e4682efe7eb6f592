#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "game/core/MinMax.h"
#include "game/core/Script.h"

namespace engine {
class FieldVisitor;
struct Collision;
} // namespace engine

namespace Vexmoor {

class ParticleSettings;

// A falling bomb: armed (collider and renderer on) from its activation until its first contact, which
// queues an explosion at it (a random whole damage of m_damage and force of m_force, radius m_radius,
// the bomb as aggressor, nothing ignored), plays its particle there and its sound event at it, and
// hides its renderer and collider. The object stays active until its owner deactivates it; activated
// again it is armed again.
class DropBomb final : public Script
{
public:
    static constexpr float DEFAULT_RADIUS = 30.0f;
    static constexpr float DEFAULT_MIN = 10.0f;
    static constexpr float DEFAULT_MAX = 30.0f;

    DropBomb();
    ~DropBomb() override;

    bool IsArmed() const { return m_armed; }

    void OnContactEnter(const engine::Collision& collision) override;
    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;
    // Loads the particle.
    void OnStart() override;
    // Armed: collider and renderer on.
    void OnActivate() override;

private:
    float m_radius = DEFAULT_RADIUS;
    MinMax m_damage{DEFAULT_MIN, DEFAULT_MAX};
    MinMax m_force{DEFAULT_MIN, DEFAULT_MAX};
    engine::Ref<ParticleSettings> m_particle;
    std::string m_explosionAudio;
    engine::Ref<engine::Collider> m_collider;
    engine::Ref<engine::Renderer> m_renderer;
    bool m_armed = false;
};

} // namespace Vexmoor
