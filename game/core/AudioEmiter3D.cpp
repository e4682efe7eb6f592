/*
 * Ties one sound instance to the active time of its object and feeds it the object's position.
 */
#include "game/core/AudioEmiter3D.h"

#include "engine/audio/AudioRuntime.h"
#include "engine/core/FieldVisitor.h"
#include "engine/scene/Transform.h"

namespace Vexmoor {

void AudioEmiter3D::OnActivate()
{
    Script::OnActivate();
    m_sound = engine::Audio::system().CreateInstance(m_event);
    // Placed before Start, so that the sound begins at the object.
    m_sound.Set3DAttributes(engine::Attributes3D(transform()->position()));
    m_sound.Start();
}

void AudioEmiter3D::OnFrame()
{
    m_sound.Set3DAttributes(engine::Attributes3D(transform()->position()));
}

void AudioEmiter3D::OnDeactivate()
{
    m_sound.Stop(engine::StopMode::Immediate);
    // Each activation creates a new instance, so the old one has to be given back here.
    m_sound.Release();
    Script::OnDeactivate();
}

void AudioEmiter3D::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_event", m_event);
}

} // namespace Vexmoor
