/*
 * Gathers the cartridge objects and switches them as a group, with m_visible letting repeated
 * requests return early.
 */
#include "game/weapons/animations/RevolverCartridges.h"

#include "game/core/ObjectExtensions.h"

namespace Vexmoor::Weapons::Animations {

void RevolverCartridges::Collect(const engine::GameObject& model)
{
    m_cartridges.clear();
    for (engine::Transform* found :
         ObjectExtensions::GetTransformsContainsName(model, NAME_PART, StringComparison::OrdinalIgnoreCase))
        m_cartridges.emplace_back(found->gameObject());
    // Only the flag is set: a following SetVisible(false) hides the objects, while
    // SetVisible(true) would leave them untouched.
    m_visible = true;
}

void RevolverCartridges::SetVisible(bool visible)
{
    if (visible == m_visible) return;
    m_visible = visible;
    for (const engine::Ref<engine::GameObject>& cartridge : m_cartridges)
        if (engine::GameObject* object = cartridge.get()) object->SetActive(visible);
}

} // namespace Vexmoor::Weapons::Animations
