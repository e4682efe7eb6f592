/*
 * Pulses one shader float with the game clock: the renderer is looked up once at creation, and
 * each frame writes a fresh value to its material.
 */
#include "game/world/AnimateProperty.h"

#include "engine/core/FieldVisitor.h"
#include "engine/math/Mathf.h"
#include "engine/render/ShaderProperties.h"
#include "engine/runtime/Time.h"

namespace Vexmoor {

const std::int32_t AnimateProperty::EMISSION_AMMOUNT_ID = engine::Shader::PropertyToID("_EmissionAmmount");

void AnimateProperty::OnCreate()
{
    Script::OnCreate();
    m_renderer = GetComponent<engine::Renderer>();
}

void AnimateProperty::OnFrame()
{
    engine::Renderer* renderer = m_renderer.get();
    if (renderer == nullptr) return;
    // With the defaults 1 and 0.4, a game time of 1.5 folds back to 0.5, so 0.9 is written.
    if (engine::Material* material = renderer->material())
        material->SetFloat(EMISSION_AMMOUNT_ID,
                           engine::Mathf::PingPong(engine::Time::time(), m_max) + m_offset);
}

void AnimateProperty::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_max", m_max);
    engine::Field(visitor, "m_offset", m_offset);
}

} // namespace Vexmoor
