#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Image.h"
#include "game/core/Script.h"

namespace Vexmoor::UI::Hud {

// The pressed look of a touch button, bound in the scene to the area's press and release events: a
// press tints the image with m_pressColor and scales the transform by m_pressScale of its rest scale;
// a release puts back the rest colour and scale recorded at start.
class HUDButtonFeedback final : public Script
{
public:
    void OnPress(engine::Vector2 point);
    void OnRelease(engine::Vector2 point);

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnStart() override;

private:
    engine::Ref<engine::Image> m_targetImage;
    engine::Ref<engine::Transform> m_targetTransform;
    float m_pressScale = 1.0f;
    engine::Color m_pressColor = engine::Color::white();
    engine::Color m_color = engine::Color::white();
    engine::Vector3 m_scale = engine::Vector3::one();
};

// Puts its rectangles back where they were on creation.
class HUDResetPosition final : public Script
{
public:
    void ResetToDefaultPosition();

    void VisitFields(engine::FieldVisitor& visitor) override;

    std::vector<engine::Vector3> positions;

protected:
    void OnCreate() override;

private:
    std::vector<engine::Ref<engine::RectTransform>> m_transforms;
};

// The stick that follows the finger, bound to the move stick's events: the press (at the point the
// stick answered, its start point) puts the centre and the stick there; a move puts the stick at the
// finger, no farther than m_maxRadius from the press point; the release puts both back at rest.
class HUDStickFeedback final : public Script
{
public:
    void OnPress(engine::Vector2 point);
    void OnMove(engine::Vector2 point);
    void OnRelease(engine::Vector2 point);

    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    float m_maxRadius = 100.0f;
    engine::Ref<engine::RectTransform> m_center;
    engine::Ref<engine::RectTransform> m_stick;
    engine::Ref<HUDResetPosition> m_positionController;
    engine::Vector2 m_position = engine::Vector2::zero();
};

} // namespace Vexmoor::UI::Hud
