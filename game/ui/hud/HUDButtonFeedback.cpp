/*
 * Gives touch controls their visual response: a button changes tint and size, and a stick's parts
 * move with the finger. The button records its rest look in OnStart, which has to run before the
 * first press. The stick keeps the press point as the origin for later moves and leaves the way
 * back to a HUDResetPosition, which recorded its positions in OnCreate.
 */
#include "game/ui/hud/HUDButtonFeedback.h"

namespace Vexmoor::UI::Hud {

namespace {
void PlaceAt(engine::RectTransform* rect, engine::Vector2 point)
{
    if (rect == nullptr) return;
    // The depth is read back and kept, since the point carries x and y alone.
    const engine::Vector3 position = rect->position();
    rect->SetPosition(engine::Vector3(point.x, point.y, position.z));
}
} // namespace

void HUDButtonFeedback::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_targetImage", m_targetImage);
    engine::Field(visitor, "m_targetTransform", m_targetTransform);
    engine::Field(visitor, "m_pressScale", m_pressScale);
    engine::Field(visitor, "m_pressColor", m_pressColor);
}

void HUDButtonFeedback::OnStart()
{
    Script::OnStart();
    if (const engine::Image* image = m_targetImage.get()) m_color = image->color();
    if (const engine::Transform* target = m_targetTransform.get()) m_scale = target->localScale();
}

void HUDButtonFeedback::OnPress(engine::Vector2 /*point*/)
{
    if (engine::Image* image = m_targetImage.get()) image->SetColor(m_pressColor);
    // Scales the recorded rest scale, not the current one, so repeated presses don't compound:
    // rest 2 with m_pressScale 0.9 gives 1.8 each time.
    if (engine::Transform* target = m_targetTransform.get()) target->SetLocalScale(m_scale * m_pressScale);
}

void HUDButtonFeedback::OnRelease(engine::Vector2 /*point*/)
{
    if (engine::Image* image = m_targetImage.get()) image->SetColor(m_color);
    if (engine::Transform* target = m_targetTransform.get()) target->SetLocalScale(m_scale);
}

void HUDResetPosition::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_transforms", m_transforms);
}

void HUDResetPosition::OnCreate()
{
    Script::OnCreate();
    positions.clear();
    // A missing rectangle still adds an entry, so that an index means the same rectangle in both
    // vectors.
    for (const engine::Ref<engine::RectTransform>& rect : m_transforms)
        positions.push_back(rect ? rect->position() : engine::Vector3::zero());
}

void HUDResetPosition::ResetToDefaultPosition()
{
    for (std::size_t i = 0; i < m_transforms.size() && i < positions.size(); ++i)
        if (engine::RectTransform* rect = m_transforms[i].get()) rect->SetPosition(positions[i]);
}

void HUDStickFeedback::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_maxRadius", m_maxRadius);
    engine::Field(visitor, "m_center", m_center);
    engine::Field(visitor, "m_stick", m_stick);
    engine::Field(visitor, "m_positionController", m_positionController);
}

void HUDStickFeedback::OnPress(engine::Vector2 point)
{
    m_position = point;
    PlaceAt(m_center.get(), point);
    PlaceAt(m_stick.get(), point);
}

void HUDStickFeedback::OnMove(engine::Vector2 point)
{
    // Limits the offset, not the point: with a press at (200, 200), a radius of 100 and the finger
    // at (500, 600), the offset (300, 400) of length 500 shrinks to (60, 80) and the stick lands
    // at (260, 280).
    PlaceAt(m_stick.get(), m_position + engine::Vector2::ClampMagnitude(point - m_position, m_maxRadius));
}

void HUDStickFeedback::OnRelease(engine::Vector2 /*point*/)
{
    if (HUDResetPosition* reset = m_positionController.get()) reset->ResetToDefaultPosition();
}

} // namespace Vexmoor::UI::Hud
