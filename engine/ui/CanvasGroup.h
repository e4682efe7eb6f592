#pragma once

#include "engine/core/FieldVisitor.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class GameObject;

// Alpha, interactivity and pointer blocking for an object and everything below it. Groups combine
// down the hierarchy: alphas multiply, and a child is interactable (or blocks pointers) only when
// every group above it allows it, up to and including the first group that ignores its parents.
// A disabled group takes no part.
class CanvasGroup : public Behaviour
{
public:
    // What the groups above an object (and on it) allow.
    struct State
    {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };

    float alpha() const { return m_alpha; }
    // Clamped to 0..1.
    void SetAlpha(float alpha);
    bool interactable() const { return m_interactable; }
    void SetInteractable(bool value);
    bool blocksRaycasts() const { return m_blocksRaycasts; }
    void SetBlocksRaycasts(bool value);
    bool ignoreParentGroups() const { return m_ignoreParentGroups; }
    void SetIgnoreParentGroups(bool value);

    // The combination of the enabled groups on the object and its parents.
    static State Combine(const GameObject& object);

    void VisitFields(FieldVisitor& visitor) override;

protected:
    void OnActivate() override;
    void OnDeactivate() override;

private:
    void Changed();

    float m_alpha = 1.0f;
    bool m_interactable = true;
    bool m_blocksRaycasts = true;
    bool m_ignoreParentGroups = false;
};

} // namespace engine
