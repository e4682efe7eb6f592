#pragma once

#include <cstdint>

#include "engine/animation/Animator.h"
#include "engine/content/PersistentEvent.h"
#include "engine/core/Hash.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/core/Script.h"

namespace engine {
class FieldVisitor;
}

namespace Vexmoor {

// A parachute, pooled: it brings a supply load down from a parachute series, and an enemy of a parachute
// wave down at its Speed. Each life starts falling and undissolved. While falling it sinks along its own
// vertical axis at m_speed (scaled time) and casts a ray 100 m straight down against the DEFAULT layer;
// ground closer than m_groundDistance lands it (animator trigger "land", m_onDrop raised). Landed, it
// dissolves at m_dissolverSpeed per second (held at 0 while layer 0 plays "Base.Land" below 0.8 of its
// length), writing "_DissolverAmount" on its renderer's own material, and goes back to its pool
// (deactivates) past 0.9. Without ground beneath it, it falls on.
class Parachute final : public Script
{
public:
    static constexpr std::int32_t DISSOLVER_AMOUNT_ID = engine::StringToHash("_DissolverAmount");
    static constexpr std::int32_t LAND_TRIGGER = engine::StringToHash("land");
    static constexpr std::int32_t LAND_STATE = engine::StringToHash("Base.Land");
    static constexpr float GROUND_RAY_LENGTH = 100.0f;
    // Dissolving waits until the landing has played this much of its state.
    static constexpr float LAND_HOLD_TIME = 0.8f;
    // Past this amount the parachute is gone.
    static constexpr float DISSOLVED_AMOUNT = 0.9f;

    Parachute();
    ~Parachute() override;

    // The falling speed under the canopy.
    float Speed() const { return m_speed; }
    bool IsFalling() const { return m_isFalling; }
    float DissolverAmmount() const { return m_dissolverAmmount; }
    // Raised when it lands (listeners bound in the content, or added by code).
    engine::PersistentEvent<>& OnDrop() { return m_onDrop; }

    void OnFrame() override;
    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    // Caches the animator and the renderer's own material.
    void OnCreate() override;
    // A fresh life: falling, undissolved, no landing trigger left set.
    void OnActivate() override;

private:
    void Fall(float dt);
    void Dissolve(float dt);
    void WriteDissolve();

    float m_speed = 3.0f;
    float m_dissolverSpeed = 0.8f;
    float m_groundDistance = 0.3f;
    engine::Ref<engine::Renderer> m_renderer;
    engine::PersistentEvent<> m_onDrop;

    engine::Ref<engine::Animator> m_animator;
    engine::Ref<engine::Material> m_material;
    bool m_isFalling = true;
    float m_dissolverAmmount = 0.0f;
};

} // namespace Vexmoor
