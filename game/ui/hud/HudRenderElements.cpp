/*
 * Keeps a requested and a forced state per HUD element, each optional so that unset differs from
 * false. Request, Force and ClearForced set the dirty flag, which lets Apply skip frames without
 * changes.
 */
#include "game/ui/hud/HudRenderElements.h"

namespace Vexmoor::UI::Hud {

std::optional<std::size_t> HudRenderElements::IndexOf(HUDRenderElement element)
{
    const auto value = static_cast<std::int32_t>(element);
    if (value < 0 || value >= static_cast<std::int32_t>(COUNT)) return std::nullopt;
    return static_cast<std::size_t>(value);
}

void HudRenderElements::Request(HUDRenderElement element, bool status)
{
    const std::optional<std::size_t> index = IndexOf(element);
    if (!index) return;
    // Only the first request since Clear adds to the order; a repeat finds a value, even a false
    // one, and keeps its place. So m_count cannot pass COUNT.
    if (!m_requested[*index]) m_order[m_count++] = element;
    m_requested[*index] = status;
    m_isDirty = true;
}

void HudRenderElements::Force(HUDRenderElement element, bool status)
{
    const std::optional<std::size_t> index = IndexOf(element);
    if (!index) return;
    m_forced[*index] = status;
    m_isDirty = true;
}

void HudRenderElements::ClearForced()
{
    m_forced.fill(std::nullopt);
    m_isDirty = true;
}

void HudRenderElements::Clear()
{
    m_requested.fill(std::nullopt);
    m_forced.fill(std::nullopt);
    m_count = 0;
    m_isDirty = false;
}

std::optional<bool> HudRenderElements::Shown(HUDRenderElement element) const
{
    const std::optional<std::size_t> index = IndexOf(element);
    if (!index || !m_requested[*index]) return std::nullopt;
    // Tests whether a forced value exists, not whether it is true: forced false beats requested
    // true.
    return m_forced[*index] ? m_forced[*index] : m_requested[*index];
}

} // namespace Vexmoor::UI::Hud
