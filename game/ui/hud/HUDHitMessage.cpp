/*
 * Shows the icon of a hit and hides it once it has dissolved. Set puts the amount back to 0 and
 * restarts the animation. OnFrame then copies the amount to the material each frame and, near the
 * end, switches off image and animation together.
 */
#include "game/ui/hud/HUDHitMessage.h"

#include "engine/render/ShaderProperties.h"

namespace Vexmoor::UI::Hud {

const std::int32_t HUDHitMessage::PROPERTY_ID = engine::Shader::PropertyToID("_DissolverAmount");

void HUDHitMessage::OnCreate()
{
    Script::OnCreate();
    m_animation = GetComponent<engine::Animation>();
    if (engine::Image* image = m_target.get())
        if (const auto* source = dynamic_cast<const engine::Material*>(image->material())) {
            // Stays null when the image has no engine::Material; OnFrame then skips the property
            // write.
            m_material = std::make_unique<engine::Material>(*source);
            image->SetMaterial(m_material.get());
        }
}

void HUDHitMessage::OnActivate()
{
    Script::OnActivate();
    m_dissolverAmmount = 1.0f;
}

void HUDHitMessage::Set(engine::Sprite* icon)
{
    // At 0.49 the new icon is dropped, at 0.5 it replaces the old one.
    if (m_dissolverAmmount < BUSY_AMOUNT) return;
    if (engine::Image* image = m_target.get()) {
        image->SetSprite(icon);
        image->SetNativeSize();
        image->SetEnabled(true);
    }
    m_dissolverAmmount = 0.0f;
    if (engine::Animation* clip = m_animation.get()) {
        clip->SetEnabled(true);
        clip->Stop();
        clip->Play();
    }
}

void HUDHitMessage::OnFrame()
{
    if (engine::Material* material = m_material.get()) material->SetFloat(PROPERTY_ID, m_dissolverAmmount);
    engine::Animation* clip = m_animation.get();
    // Disabling the clip below makes this block run once per showing; an amount of exactly 0.9
    // does not hide yet.
    if (m_dissolverAmmount > HIDE_AMOUNT && clip != nullptr && clip->enabled()) {
        if (engine::Image* image = m_target.get()) image->SetEnabled(false);
        clip->SetEnabled(false);
    }
}

void HUDHitMessage::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_target", m_target);
    engine::Field(visitor, "m_dissolverAmmount", m_dissolverAmmount);
}

} // namespace Vexmoor::UI::Hud
