/*
 * Scrolls a content rectangle under a view and reports the normalised position when it changes. A
 * drag stores where the pointer and the content started, and each drag event places the content
 * relative to those starts. The late frame step measures velocity from the content's movement
 * while a drag is on, and otherwise uses that velocity to glide, or springs the content back to
 * the edge. Dragging, gliding and the normalised position share one bounds calculation in the
 * view's local space, and the result is written to the content's anchored position.
 */
#include "engine/ui/ScrollRect.h"

#include <array>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/runtime/Time.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

namespace {
// How far content pulled `overStretch` past the edge of a view `viewSize` long moves: less and less.
float RubberDelta(float overStretch, float viewSize)
{
    // A view without size would divide by zero below.
    if (viewSize <= 0.0f) return 0.0f;
    const float magnitude = std::fabs(overStretch);
    // The result approaches viewSize but never reaches it. A pull of 100 on a view of 200 gives (1
    // - 1 / 1.275) * 200, about 43.
    return (1.0f - 1.0f / (magnitude * 0.55f / viewSize + 1.0f)) * viewSize *
           (overStretch < 0.0f ? -1.0f : 1.0f);
}

// A critically damped spring from current to target (velocity carried between calls).
float Spring(float current, float target, float& velocity, float smoothTime, float dt)
{
    // The floor keeps omega finite when the elasticity is set to zero or below.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    return target + (change + temp) * decay;
}
} // namespace

RectTransform* ScrollRect::viewRect() const
{
    if (RectTransform* view = m_viewport.get()) return view;
    return rectTransform();
}

bool ScrollRect::GetBounds(Bounds2& view, Bounds2& content) const
{
    RectTransform* viewTransform = viewRect();
    RectTransform* contentTransform = m_content.get();
    if (viewTransform == nullptr || contentTransform == nullptr) return false;
    const Rect viewLocal = viewTransform->rect();
    view.min = viewLocal.min();
    view.max = viewLocal.max();
    std::array<Vector3, 4> corners;
    // All four corners are taken into view space and boxed, so a rotated content is measured by
    // its axis-aligned extent.
    contentTransform->GetWorldCorners(corners);
    content.min = Vector2(Mathf::Infinity, Mathf::Infinity);
    content.max = Vector2(Mathf::NegativeInfinity, Mathf::NegativeInfinity);
    for (const Vector3& corner : corners) {
        const Vector3 local = viewTransform->InverseTransformPoint(corner);
        content.min = Vector2::Min(content.min, Vector2(local.x, local.y));
        content.max = Vector2::Max(content.max, Vector2(local.x, local.y));
    }
    // Content smaller than the view counts as the view's size, grown about the content's pivot.
    const Vector2 pivot = contentTransform->pivot();
    for (int axis = 0; axis < 2; ++axis) {
        const float excess = (view.max[axis] - view.min[axis]) - (content.max[axis] - content.min[axis]);
        if (excess > 0.0f) {
            // A view of 0..100 with content at 40..100 and pivot 1 has an excess of 40, all added
            // below, giving 0..100. Afterwards the content is at least as long as the view on both
            // axes, which CalculateOffset and the normalised position rely on.
            content.min[axis] -= excess * pivot[axis];
            content.max[axis] += excess * (1.0f - pivot[axis]);
        }
    }
    return true;
}

Vector2 ScrollRect::CalculateOffset(const Vector2& delta) const
{
    Vector2 offset;
    if (m_movementType == MovementType::Unrestricted) return offset;
    Bounds2 view;
    Bounds2 content;
    if (!GetBounds(view, content)) return offset;
    const std::array<bool, 2> enabled = {m_horizontal, m_vertical};
    for (int axis = 0; axis < 2; ++axis) {
        if (!enabled[static_cast<std::size_t>(axis)]) continue;
        const float min = content.min[axis] + delta[axis];
        const float max = content.max[axis] + delta[axis];
        // Because the content is no shorter than the view, a gap can open at one edge only, so one
        // branch is enough. With a view of 0..100, content at -50..150 and a delta of 70, the
        // lower edge lands on 20 and the offset is -20. The tolerance keeps rounding from counting
        // as a gap.
        if (min > view.min[axis] + 0.001f)
            offset[axis] = view.min[axis] - min;
        else if (max < view.max[axis] - 0.001f)
            offset[axis] = view.max[axis] - max;
    }
    return offset;
}

void ScrollRect::SetContentPosition(Vector2 position)
{
    RectTransform* content = m_content.get();
    if (content == nullptr) return;
    const Vector2 current = content->anchoredPosition();
    // An axis that is switched off keeps its present coordinate, whatever the drag or glide worked
    // out for it.
    if (!m_horizontal) position.x = current.x;
    if (!m_vertical) position.y = current.y;
    content->SetAnchoredPosition(position);
}

float ScrollRect::NormalizedOnAxis(int axis) const
{
    Bounds2 view;
    Bounds2 content;
    if (!GetBounds(view, content)) return 0.0f;
    const float hidden = (content.max[axis] - content.min[axis]) - (view.max[axis] - view.min[axis]);
    // With nothing hidden there is no range to divide by, so the answer is just one end or the
    // other.
    if (hidden <= 0.001f) return view.min[axis] > content.min[axis] ? 1.0f : 0.0f;
    // A view of 0..100 over content at -50..150 hides 100, giving 50 / 100 = 0.5.
    return (view.min[axis] - content.min[axis]) / hidden;
}

void ScrollRect::SetNormalizedOnAxis(float value, int axis)
{
    Bounds2 view;
    Bounds2 content;
    RectTransform* contentTransform = m_content.get();
    if (!GetBounds(view, content) || contentTransform == nullptr) return;
    const float hidden = (content.max[axis] - content.min[axis]) - (view.max[axis] - view.min[axis]);
    // The inverse of NormalizedOnAxis. In that example a value of 0.25 wants the lower edge at
    // -25, a move of +25. The value is not clamped, so one outside 0..1 places the content past an
    // edge.
    const float wantedMin = view.min[axis] - value * hidden;
    Vector2 position = contentTransform->anchoredPosition();
    const float move = wantedMin - content.min[axis];
    if (std::fabs(move) > 0.01f) {
        // The move is measured in the view's space but added to the anchored position, which
        // matches only while the content is an unscaled direct child of the view.
        position[axis] += move;
        contentTransform->SetAnchoredPosition(position);
        // Stops a glide on this axis from carrying the content away from the position just set.
        m_velocity[axis] = 0.0f;
    }
}

Vector2 ScrollRect::normalizedPosition() const
{
    return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
}

void ScrollRect::SetNormalizedPosition(const Vector2& value)
{
    SetNormalizedOnAxis(value.x, 0);
    SetNormalizedOnAxis(value.y, 1);
}

float ScrollRect::horizontalNormalizedPosition() const
{
    return NormalizedOnAxis(0);
}

void ScrollRect::SetHorizontalNormalizedPosition(float value)
{
    SetNormalizedOnAxis(value, 0);
}

float ScrollRect::verticalNormalizedPosition() const
{
    return NormalizedOnAxis(1);
}

void ScrollRect::SetVerticalNormalizedPosition(float value)
{
    SetNormalizedOnAxis(value, 1);
}

bool ScrollRect::MayDrag(const PointerEventData& /*eventData*/) const
{
    return isActiveAndEnabled() && m_content;
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData)
{
    // Pressing on gliding content stops it at once, before any drag begins.
    if (MayDrag(eventData)) m_velocity = Vector2::zero();
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData)
{
    if (!MayDrag(eventData)) return;
    // From the press, so that the content follows the finger from where it went down.
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*viewRect(), eventData.pressPosition,
                                                                  eventData.camera(), local))
        return;
    m_pointerStart = local;
    m_contentStart = m_content->anchoredPosition();
    m_dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData)
{
    if (!m_dragging || !MayDrag(eventData)) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*viewRect(), eventData.position,
                                                                  eventData.camera(), local))
        return;
    // Always computed from the stored starts rather than added to the last position, so neither
    // rounding nor an earlier edge correction builds up over the drag.
    Vector2 position = m_contentStart + (local - m_pointerStart);
    // The bounds describe the content where it is now, so the delta passed is the distance from
    // there to the wanted position.
    const Vector2 offset = CalculateOffset(position - m_content->anchoredPosition());
    if (m_movementType == MovementType::Clamped) {
        position += offset;
    } else if (m_movementType == MovementType::Elastic) {
        Bounds2 view;
        Bounds2 content;
        GetBounds(view, content);
        for (int axis = 0; axis < 2; ++axis)
            if (offset[axis] != 0.0f)
                position[axis] = position[axis] + offset[axis] -
                                 RubberDelta(offset[axis], view.max[axis] - view.min[axis]);
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& /*eventData*/)
{
    // The velocity is kept, so the late frame step can glide on from it.
    m_dragging = false;
}

void ScrollRect::OnLateFrame()
{
    RectTransform* content = m_content.get();
    if (content == nullptr) return;
    const float dt = Time::unscaledDeltaTime();
    Vector2 position = content->anchoredPosition();
    if (!m_dragging && dt > 0.0f) {
        const Vector2 offset = CalculateOffset(Vector2::zero());
        if (offset != Vector2::zero() || m_velocity != Vector2::zero()) {
            for (int axis = 0; axis < 2; ++axis) {
                // The spring takes precedence over the glide outside the edges and also works with
                // inertia off. Each axis chooses separately, so one can spring while the other
                // glides.
                if (m_movementType == MovementType::Elastic && offset[axis] != 0.0f) {
                    float speed = m_velocity[axis];
                    position[axis] =
                        Spring(position[axis], position[axis] + offset[axis], speed, m_elasticity, dt);
                    if (std::fabs(speed) < 1.0f) speed = 0.0f;
                    m_velocity[axis] = speed;
                } else if (m_inertia) {
                    // The rate is the share of speed left after one second, independent of frame
                    // rate: at 0.135, a speed of 1000 falls to 135.
                    m_velocity[axis] *= std::pow(m_decelerationRate, dt);
                    // Decay alone would only approach zero, so a slow glide is cut off here.
                    if (std::fabs(m_velocity[axis]) < 1.0f) m_velocity[axis] = 0.0f;
                    position[axis] += m_velocity[axis] * dt;
                } else {
                    m_velocity[axis] = 0.0f;
                }
            }
            if (m_movementType == MovementType::Clamped)
                position += CalculateOffset(position - content->anchoredPosition());
            SetContentPosition(position);
        }
    }
    if (m_dragging && m_inertia && dt > 0.0f && m_hasPrevious) {
        const Vector2 moved = (content->anchoredPosition() - m_previousPosition) / dt;
        // Blends towards the measured speed instead of taking it outright, so one uneven frame
        // does not decide the throw. At dt 0.02 the measurement counts for a fifth.
        m_velocity = Vector2::Lerp(m_velocity, moved, dt * 10.0f);
    }
    // Recorded on frames without a drag too, so a drag's first measurement spans one frame only.
    m_previousPosition = content->anchoredPosition();
    m_hasPrevious = true;
    const Vector2 normalized = normalizedPosition();
    // Compares the outcome rather than tracking causes, so drags, glides, setters and size changes
    // all raise the event, at most once per call.
    if (normalized != m_lastNormalized) {
        m_lastNormalized = normalized;
        onValueChanged.Invoke(normalized);
    }
}

void ScrollRect::OnDeactivate()
{
    m_dragging = false;
    m_velocity = Vector2::zero();
    // Without this, the first drag frame after reactivation could measure movement from a stale
    // position.
    m_hasPrevious = false;
    Behaviour::OnDeactivate();
}

void ScrollRect::VisitFields(FieldVisitor& visitor)
{
    Behaviour::VisitFields(visitor);
    // Only the settings are visited; velocity and drag state belong to the running session.
    Field(visitor, "content", m_content);
    Field(visitor, "viewport", m_viewport);
    Field(visitor, "horizontal", m_horizontal);
    Field(visitor, "vertical", m_vertical);
    Field(visitor, "movementType", m_movementType);
    Field(visitor, "elasticity", m_elasticity);
    Field(visitor, "inertia", m_inertia);
    Field(visitor, "decelerationRate", m_decelerationRate);
}

} // namespace engine
