/*
 * Gathers the model parts that show one attachment, hides and dresses them, and later switches
 * them on or off together. The constructor and AddTransforms collect parts, Initialize prepares
 * what has been collected, and EnableAttachment toggles it. AddTransforms must therefore come
 * before Initialize: a part added later keeps its own material and visibility until the next
 * toggle. Parts are held as references and tested before use.
 */
#include "game/weapons/AttachmentComponent.h"

#include "engine/content/Template.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "game/core/Utility.h"
#include "game/weapons/AttachmentSettings.h"
#include "game/weapons/AttachmentUtility.h"
#include "game/weapons/Weapon.h"
#include "game/weapons/animations/WeaponAnimation.h"

namespace Vexmoor::Weapons {

AttachmentComponent::AttachmentComponent(Weapon* weapon, const AttachmentSettings& settings,
                                         std::span<engine::Transform* const> objects)
    : m_settings(&settings), m_weapon(weapon)
{
    AddTransforms(objects);
}

// Null when the reference is empty or holds another component type, so callers must test the
// result.
Weapon* AttachmentComponent::GetWeapon() const
{
    return dynamic_cast<Weapon*>(m_weapon.get());
}

void AttachmentComponent::AddTransforms(std::span<engine::Transform* const> objects)
{
    m_renderers.reserve(m_renderers.size() + objects.size());
    for (engine::Transform* object : objects)
        m_renderers.emplace_back(object);
}

void AttachmentComponent::Initialize()
{
    engine::Material* material = GetMaterialSkin();
    for (const engine::Ref<engine::Transform>& part : m_renderers) {
        if (!part) continue;
        part->gameObject()->SetActive(false);
        engine::Renderer* renderer = part->gameObject()->GetComponent<engine::Renderer>();
        if (renderer != nullptr && material != nullptr) renderer->SetSharedMaterial(material);
    }
    // Runs after the loop, so the beams hang under parts already hidden and appear with them.
    // Nothing checks for existing beams: a second Initialize would add a second set.
    if (m_settings->type == AttachmentType::Laser) LoadLaserPrefab();
}

void AttachmentComponent::LoadLaserPrefab()
{
    const LaserSettings& laser = m_settings->laserSettings;
    if (!laser.childPrefab) return;
    std::vector<engine::Transform*> candidates;
    std::vector<engine::Transform*> origins;
    for (const engine::Ref<engine::Transform>& part : m_renderers) {
        if (!part) continue;
        // Inactive objects are included because Initialize has just hidden the parts.
        part->gameObject()->GetComponentsInChildren<engine::Transform>(true, candidates);
        AttachmentUtility::Search(AttachmentSearchConfig<engine::Transform>{
            laser.laserOrigin, AttachmentSearchMode::Contain, candidates, origins});
        for (engine::Transform* origin : origins)
            engine::Instantiate(*laser.childPrefab, origin, false);
    }
}

void AttachmentComponent::EnableAttachment(bool status)
{
    // Weapon and animation are both optional; without them the parts still switch and the event is
    // still raised.
    if (Weapon* weapon = GetWeapon())
        if (Animations::WeaponAnimation* animation = weapon->AnimatorController()) animation->Rise();
    for (const engine::Ref<engine::Transform>& part : m_renderers)
        if (part) part->gameObject()->SetActive(status);
    // Raised last, so listeners find the parts already switched.
    if (status)
        OnAttachmentEnable.Invoke();
    else
        OnAttachmentDisable.Invoke();
}

engine::Material* AttachmentComponent::GetMaterialSkin() const
{
    return m_settings->skins.empty() ? nullptr : m_settings->skins.front().material.get();
}

} // namespace Vexmoor::Weapons
