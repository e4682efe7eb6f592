#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Routine.h"
#include "engine/ui/Text.h"
#include "game/core/Script.h"

namespace engine {
class Camera;
class Canvas;
class CanvasGroup;
class RectTransform;
class Transform;
} // namespace engine

namespace Vexmoor {

class LanguageKey;

// One speech bubble over a character of the level, on a screen-space canvas: it shows a localized line
// for a while of real time (it keeps counting while the game is paused), follows its target's projected
// position every frame, and hides its own canvas while the target is behind the player. A free bubble is
// an inactive one; its object deactivates itself when its time is over. Main thread only.
class FloatingDialogue final : public Script
{
public:
    // Shows `text` (aligned so) over `target` for `duration` real seconds, placed in `canvas` through
    // `camera`; the bubble stays transparent until the frame in which its text was laid out has ended.
    void SetText(engine::RectTransform* canvas, engine::Camera* camera, engine::Transform* target,
                 LanguageKey* text, float duration, engine::Transform* playerTransform,
                 engine::TextAlignment alignment);
    void SetCamera(engine::Camera* camera);
    // Places the bubble over the world position: its canvas on exactly when the position is not behind
    // the player, its local position the position's viewport point scaled to the canvas rectangle,
    // measured from the rectangle's centre.
    void SetPosition(engine::RectTransform* canvas, engine::Camera* camera,
                     const engine::Vector3& worldPosition);

    engine::Transform* target() const { return m_target.get(); }

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnFrame() override;

private:
    engine::Routine HideAfter(float duration);
    engine::Routine Reveal();

    engine::Ref<engine::Canvas> m_canvas;
    engine::Ref<engine::Text> m_dialogue;
    engine::Ref<engine::CanvasGroup> m_canvasGroup;
    engine::Ref<engine::Transform> m_target;
    engine::Ref<engine::Camera> m_camera;
    engine::Ref<engine::RectTransform> m_parentCanvas;
    engine::Ref<engine::Transform> m_playerTransform;
    engine::RoutineHandle m_hideRoutine;
    engine::RoutineHandle m_revealRoutine;
};

} // namespace Vexmoor
