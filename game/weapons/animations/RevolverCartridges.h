#pragma once

#include <cstdint>
#include <vector>

#include "engine/animation/AnimatorTypes.h"
#include "engine/core/Hash.h"
#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"

namespace Vexmoor::Weapons::Animations {

// The loose cartridges of a revolver model: every descendant of the model whose name contains
// "_locator" (ignoring case), shown only while a reload loads them. They count as shown when
// collected; showing or hiding touches the objects only when the wanted visibility differs from the
// current one, and an object destroyed since is skipped.
class RevolverCartridges
{
public:
    static constexpr const char* NAME_PART = "_locator";
    static constexpr std::int32_t ID_TAG_RELOAD = engine::StringToHash("RELOAD");

    void Collect(const engine::GameObject& model);
    void SetVisible(bool visible);
    // Shown when the state the animator entered is tagged "RELOAD", else hidden.
    void Follow(const engine::AnimatorStateInfo& state) { SetVisible(state.tagHash == ID_TAG_RELOAD); }

    bool IsVisible() const { return m_visible; }
    std::size_t Count() const { return m_cartridges.size(); }

private:
    std::vector<engine::Ref<engine::GameObject>> m_cartridges;
    bool m_visible = true;
};

} // namespace Vexmoor::Weapons::Animations
