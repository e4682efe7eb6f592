#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"
#include "game/core/Script.h"

namespace engine {
class FieldVisitor;
}

namespace Vexmoor {

// A glow that breathes: each frame the shader float "_EmissionAmmount" of the renderer's own material
// copy is PingPong(the game time, m_max) + m_offset, running from m_offset up to m_max + m_offset and
// back. Nothing without a renderer.
class AnimateProperty : public Script
{
public:
    static constexpr float DEFAULT_MAX = 1.0f;
    static constexpr float DEFAULT_OFFSET = 0.4f;
    static const std::int32_t EMISSION_AMMOUNT_ID;

    void OnFrame() override;
    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    // Caches the renderer of the object.
    void OnCreate() override;

private:
    float m_max = DEFAULT_MAX;
    float m_offset = DEFAULT_OFFSET;
    engine::Ref<engine::Renderer> m_renderer;
};

} // namespace Vexmoor
