/*
 * Turns calls from code and pointer input into one stored number and lays two rectangles out from
 * it. The value setters pass through Set, which clamps, stores, redraws and then notifies; a press
 * or drag gets there by way of UpdateDrag and SetNormalizedValue. Changes to the range or to whole
 * numbers send the stored value through Set again. m_offset carries the grip point from
 * OnPointerDown to the OnDrag calls that follow it.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

float Slider::ClampValue(float value) const
{
    // The minimum may be larger than the maximum, but std::clamp needs its bounds in order. With a
    // minimum of 10 and a maximum of 0, an input of 12 gives 10.
    const float low = std::min(m_minValue, m_maxValue);
    const float high = std::max(m_minValue, m_maxValue);
    value = std::clamp(value, low, high);
    if (m_wholeNumbers) value = std::round(value);
    return value;
}

float Slider::value() const
{
    return m_wholeNumbers ? std::round(m_value) : m_value;
}

void Slider::SetValue(float value)
{
    Set(value, true);
}

void Slider::SetValueWithoutNotify(float value)
{
    Set(value, false);
}

void Slider::Set(float value, bool notify)
{
    const float clamped = ClampValue(value);
    // The comparison uses the clamped value, so pushing past an end raises no event: at a maximum
    // of 1 with the value already 1, a request for 5 stops here.
    if (clamped == m_value) return;
    m_value = clamped;
    UpdateVisuals();
    // Listeners run last and so find the new value stored and the rectangles already moved.
    if (notify) onValueChanged.Invoke(m_value);
}

float Slider::normalizedValue() const
{
    // An empty range has no length to divide by, so it counts as the start.
    if (m_minValue == m_maxValue) return 0.0f;
    return Mathf::InverseLerp(m_minValue, m_maxValue, value());
}

void Slider::SetNormalizedValue(float value)
{
    SetValue(Mathf::Lerp(m_minValue, m_maxValue, value));
}

void Slider::SetMinValue(float value)
{
    m_minValue = value;
    Set(m_value, true);
    UpdateVisuals();
}

void Slider::SetMaxValue(float value)
{
    m_maxValue = value;
    Set(m_value, true);
    // Set returns early when the value itself stays the same, yet its place in the range has
    // moved: 5 in 0..10 is at 0.5, and in 0..20 at 0.25. The same holds for the minimum.
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool value)
{
    m_wholeNumbers = value;
    Set(m_value, true);
    UpdateVisuals();
}

void Slider::SetDirection(SliderDirection direction)
{
    m_direction = direction;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* rect)
{
    m_fillRect = rect;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect)
{
    m_handleRect = rect;
    UpdateVisuals();
}

int Slider::axis() const
{
    return m_direction == SliderDirection::LeftToRight || m_direction == SliderDirection::RightToLeft ? 0 : 1;
}

bool Slider::reversed() const
{
    return m_direction == SliderDirection::RightToLeft || m_direction == SliderDirection::TopToBottom;
}

void Slider::UpdateVisuals()
{
    const float n = normalizedValue();
    const int a = axis();
    if (RectTransform* fill = m_fillRect.get()) {
        auto* image = fill->gameObject()->GetComponent<Image>();
        // A Filled image shows the value through its fill amount, so its anchors are left alone.
        if (image != nullptr && image->type() == ImageType::Filled) {
            image->SetFillAmount(n);
        } else {
            Vector2 anchorMin = Vector2::zero();
            Vector2 anchorMax = Vector2::one();
            // At n = 0.25 a left-to-right fill spans 0 to 0.25 along the axis, and a right-to-left
            // one 0.75 to 1. The other axis stays stretched over the whole parent.
            if (reversed())
                anchorMin[a] = 1.0f - n;
            else
                anchorMax[a] = n;
            fill->SetAnchorMin(anchorMin);
            fill->SetAnchorMax(anchorMax);
        }
    }
    if (RectTransform* handle = m_handleRect.get()) {
        Vector2 anchorMin = Vector2::zero();
        Vector2 anchorMax = Vector2::one();
        // Both anchors meet at one point along the axis, so the handle moves without being
        // stretched by the value.
        anchorMin[a] = anchorMax[a] = reversed() ? 1.0f - n : n;
        handle->SetAnchorMin(anchorMin);
        handle->SetAnchorMax(anchorMax);
    }
}

bool Slider::MayDrag() const
{
    return isActiveAndEnabled() && IsInteractable();
}

void Slider::UpdateDrag(const PointerEventData& eventData)
{
    RectTransform* area = nullptr;
    if (RectTransform* handle = m_handleRect.get()) area = dynamic_cast<RectTransform*>(handle->parent());
    // The cast gives null for a missing parent or one that is not a RectTransform, and then the
    // fill's parent is tried.
    if (area == nullptr)
        if (RectTransform* fill = m_fillRect.get()) area = dynamic_cast<RectTransform*>(fill->parent());
    if (area == nullptr) return;
    const int a = axis();
    const Rect r = area->rect();
    const float length = a == 0 ? r.width : r.height;
    if (length <= 0.0f) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, eventData.position,
                                                                  eventData.camera(), local))
        return;
    // Measures the point from the rectangle's corner instead of its local origin.
    local -= r.position();
    // With a length of 200, a pointer at 60 and a grip offset of 10, the fraction is 0.25;
    // reversed, it becomes 0.75. Clamping keeps a pointer beyond the ends at the nearest end.
    const float fraction = std::clamp((local[a] - m_offset[a]) / length, 0.0f, 1.0f);
    SetNormalizedValue(reversed() ? 1.0f - fraction : fraction);
}

void Slider::OnPointerDown(PointerEventData& eventData)
{
    if (!MayDrag()) return;
    Selectable::OnPointerDown(eventData);
    // Clears the grip of an earlier press; otherwise a press beside the handle would be shifted by
    // it.
    m_offset = Vector2::zero();
    RectTransform* handle = m_handleRect.get();
    Vector2 local;
    if (handle != nullptr &&
        RectTransformUtility::RectangleContainsScreenPoint(*handle, eventData.position, eventData.camera()) &&
        RectTransformUtility::ScreenPointToLocalPointInRectangle(*handle, eventData.position,
                                                                 eventData.camera(), local)) {
        // Pressed on the handle: keep the grip point under the pointer.
        m_offset = local;
    } else {
        // A press off the handle moves the value at once, while one on the handle changes nothing
        // until a drag comes.
        UpdateDrag(eventData);
    }
}

void Slider::OnDrag(PointerEventData& eventData)
{
    if (MayDrag()) UpdateDrag(eventData);
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData)
{
    eventData.useDragThreshold = false;
}

void Slider::VisitFields(FieldVisitor& visitor)
{
    Selectable::VisitFields(visitor);
    Field(visitor, "fillRect", m_fillRect);
    Field(visitor, "handleRect", m_handleRect);
    Field(visitor, "direction", m_direction);
    Field(visitor, "minValue", m_minValue);
    Field(visitor, "maxValue", m_maxValue);
    Field(visitor, "wholeNumbers", m_wholeNumbers);
    Field(visitor, "value", m_value);
    // Clamping waits until the range and the whole-number flag have been read. It bypasses Set, so
    // loading raises no event; OnActivate brings the rectangles up to date.
    if (visitor.IsLoading()) m_value = ClampValue(m_value);
}

void Slider::OnActivate()
{
    Selectable::OnActivate();
    UpdateVisuals();
}

} // namespace engine
