#pragma once

#include <span>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/scene/Transform.h"

namespace Vexmoor::Weapons {

class Weapon;
struct AttachmentSettings;

// The run-time side of one attachment of a weapon: its settings, the parts that show it in the
// weapon's models (found by name; possibly none) and the events the weapon kinds react to. One per
// attachment id of a weapon, built with the weapon's attachments (AttachmentUtility::Create).
class AttachmentComponent final
{
public:
    // `settings` lives in the weapon definition and must outlive the component.
    AttachmentComponent(Weapon* weapon, const AttachmentSettings& settings,
                        std::span<engine::Transform* const> objects);

    const AttachmentSettings& Settings() const { return *m_settings; }
    // The parts, in the order found (the one-gun model's first).
    const std::vector<engine::Ref<engine::Transform>>& Renderers() const { return m_renderers; }
    Weapon* GetWeapon() const;

    // Appends the parts (an empty list adds nothing).
    void AddTransforms(std::span<engine::Transform* const> objects);
    // Hides every part and dresses its renderer with the first skin's material (a part without a
    // renderer, or an attachment without a skin, keeps its own material); a Laser attachment then gets
    // its beams (LoadLaserPrefab).
    void Initialize();
    // One copy of laserSettings.childPrefab under every object, among each part and its descendants
    // (inactive ones too), whose name contains laserSettings.laserOrigin (ignoring case). Nothing
    // without a prefab.
    void LoadLaserPrefab();
    // Replays the weapon's raise animation when the weapon has an animation driver (whether the
    // attachment is shown or hidden), shows or hides every part, then raises OnAttachmentEnable or
    // OnAttachmentDisable.
    void EnableAttachment(bool status);
    // The first skin's material; null without a skin.
    engine::Material* GetMaterialSkin() const;

    engine::Event<> OnAttachmentEnable;
    engine::Event<> OnAttachmentDisable;

private:
    const AttachmentSettings* m_settings;
    std::vector<engine::Ref<engine::Transform>> m_renderers;
    engine::Ref<engine::Component> m_weapon;
};

} // namespace Vexmoor::Weapons
