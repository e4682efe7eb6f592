#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "game/ui/hud/HUDRenderElement.h"

namespace Vexmoor::UI::Hud {

// The HUD's element-state model: the state each element was last asked for (requested) and the state
// a level step forces on it, batched until the HUD applies them once per late frame.
//
// Apply walks the requested elements in the order they were first requested; each element's shown
// state is its forced value when it has one, else its requested value. A forced value outlasts every
// later request until ClearForced (or Clear); an element never requested is never applied, even when
// forced. Values outside HUDRenderElement's 17 are ignored, as applying them would change nothing.
// Storage is fixed: no call allocates.
class HudRenderElements
{
public:
    static constexpr std::size_t COUNT = 17;

    // Stores the request (replacing one for the same element) and marks the states changed.
    void Request(HUDRenderElement element, bool status);
    // Stores the forced state (replacing one) and marks the states changed.
    void Force(HUDRenderElement element, bool status);
    // Forgets every forced state (the requests stay); marks the states changed.
    void ClearForced();
    // Forgets every request and forced state.
    void Clear();

    bool IsDirty() const { return m_isDirty; }
    // The state the element shows at the next Apply: none when it was never requested.
    std::optional<bool> Shown(HUDRenderElement element) const;

    // When the states changed since the last Apply: show(element, shown) for each requested element,
    // in the order of their first request; then the states count as applied.
    template <class F> void Apply(F&& show)
    {
        if (!m_isDirty) return;
        m_isDirty = false;
        for (std::size_t i = 0; i < m_count; ++i) {
            const HUDRenderElement element = m_order[i];
            show(element, *Shown(element));
        }
    }

private:
    static std::optional<std::size_t> IndexOf(HUDRenderElement element);

    std::array<std::optional<bool>, COUNT> m_requested{};
    std::array<std::optional<bool>, COUNT> m_forced{};
    std::array<HUDRenderElement, COUNT> m_order{};
    std::size_t m_count = 0;
    bool m_isDirty = false;
};

} // namespace Vexmoor::UI::Hud
