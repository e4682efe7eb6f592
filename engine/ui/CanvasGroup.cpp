/*
 * Keeps one group's settings and, in Combine, folds the groups of a whole parent chain into one
 * result on demand, so no combined value is stored. Activation, deactivation and changes to the
 * interactable or ignoreParentGroups flags are passed to the current UI system through Changed.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/UISystem.h"

namespace engine {

void CanvasGroup::SetAlpha(float alpha)
{
    m_alpha = std::clamp(alpha, 0.0f, 1.0f);
}

void CanvasGroup::SetInteractable(bool value)
{
    // Setting the value it already has sends no notification.
    if (m_interactable == value) return;
    m_interactable = value;
    Changed();
}

void CanvasGroup::SetBlocksRaycasts(bool value)
{
    m_blocksRaycasts = value;
}

void CanvasGroup::SetIgnoreParentGroups(bool value)
{
    if (m_ignoreParentGroups == value) return;
    m_ignoreParentGroups = value;
    Changed();
}

CanvasGroup::State CanvasGroup::Combine(const GameObject& object)
{
    State state;
    for (const Transform* t = object.transform(); t != nullptr; t = t->parent()) {
        bool stop = false;
        for (const std::unique_ptr<Component>& component : t->gameObject()->components()) {
            const auto* group = dynamic_cast<const CanvasGroup*>(component.get());
            if (group == nullptr || !group->enabled()) continue;
            state.alpha *= group->m_alpha;
            state.interactable = state.interactable && group->m_interactable;
            state.blocksRaycasts = state.blocksRaycasts && group->m_blocksRaycasts;
            // The flag is acted on only after the loop over components, so other groups on the
            // same object still count. With alpha 0.5 here and 0.5 on the parent the result is
            // 0.25, or 0.5 when this group ignores its parents.
            stop = stop || group->m_ignoreParentGroups;
        }
        if (stop) break;
    }
    return state;
}

void CanvasGroup::VisitFields(FieldVisitor& visitor)
{
    Behaviour::VisitFields(visitor);
    Field(visitor, "alpha", m_alpha);
    Field(visitor, "interactable", m_interactable);
    Field(visitor, "blocksRaycasts", m_blocksRaycasts);
    Field(visitor, "ignoreParentGroups", m_ignoreParentGroups);
}

void CanvasGroup::OnActivate()
{
    Behaviour::OnActivate();
    Changed();
}

void CanvasGroup::OnDeactivate()
{
    Changed();
    Behaviour::OnDeactivate();
}

void CanvasGroup::Changed()
{
    // Without a current UI system there is nobody to tell, and the new value is simply kept.
    if (UISystem* ui = UISystem::Current()) ui->CanvasGroupChanged();
}

} // namespace engine
