#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/core/Singleton.h"

namespace engine {
class Camera;
class RectTransform;
class Transform;
} // namespace engine

namespace Vexmoor {

class FloatingDialogue;
class LanguageKey;
namespace Weapons {
class Weapon;
}

// The speech bubbles of the level: a fixed set of FloatingDialogue bubbles placed in the canvas
// rectangle m_mainTransform, projected through the scene camera of the player's held weapon (taken at
// start and again at each weapon change). Every bubble starts inactive (free). Add is virtual so that
// the level's tests can use a double. Main thread only.
class FloatingDialogueManager : public Singleton<FloatingDialogueManager>
{
public:
    // Floats the line over the target for `duration` real seconds in the first free bubble; with every
    // bubble in use the line is dropped. `animated` is accepted and not used.
    virtual void Add(engine::Transform* target, LanguageKey* line, float duration, bool animated,
                     engine::TextAlignment alignment);

    engine::Camera* sceneCamera() const { return m_sceneCamera.get(); }
    const std::vector<engine::Ref<FloatingDialogue>>& dialogues() const { return m_dialogues; }

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroyed() override;

private:
    void OnChangeWeapon(Weapons::Weapon* weapon);

    engine::Ref<engine::RectTransform> m_mainTransform;
    std::vector<engine::Ref<FloatingDialogue>> m_dialogues;
    engine::Ref<engine::Camera> m_sceneCamera;
    bool m_listening = false;
};

} // namespace Vexmoor
