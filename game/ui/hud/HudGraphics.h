#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"

namespace Vexmoor::UI::Hud {

// Small operations on the HUD's scene references, each doing nothing for a missing (null or destroyed)
// reference: a HUD whose scene lacks a widget shows nothing of it.

// The graphic's colour with another alpha.
inline void SetAlpha(engine::Graphic* graphic, float alpha)
{
    if (graphic == nullptr) return;
    engine::Color color = graphic->color();
    color.a = alpha;
    graphic->SetColor(color);
}

template <class T> void SetAlpha(const std::vector<engine::Ref<T>>& graphics, float alpha)
{
    for (const engine::Ref<T>& graphic : graphics)
        SetAlpha(graphic.get(), alpha);
}

// Activates or deactivates the component's object.
template <class T> void SetActive(const engine::Ref<T>& component, bool active)
{
    if (T* live = component.get()) live->gameObject()->SetActive(active);
}

// Enables or disables the component.
template <class T> void SetEnabled(const engine::Ref<T>& component, bool enabled)
{
    if (T* live = component.get()) live->SetEnabled(enabled);
}

} // namespace Vexmoor::UI::Hud
