#pragma once

#include "engine/core/Event.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/EventData.h"

namespace engine {

enum class MovementType
{
    Unrestricted = 0,
    Elastic = 1,
    Clamped = 2,
};

template <> struct EnumNames<MovementType>
{
    static constexpr EnumEntry entries[] = {{"Unrestricted", 0}, {"Elastic", 1}, {"Clamped", 2}};
};

// A view (the viewport, or the scroll view's own rectangle) onto a larger content rectangle, moved by
// dragging. The normalised position is 0 with the content's left (bottom) edge at the view's left
// (bottom) edge and 1 with its right (top) edge at the view's; content smaller than the view counts as
// the view's size. Clamped keeps the content covering the view; Elastic lets it be pulled past the
// edge while dragged and springs it back afterwards; with inertia the content glides on after a drag.
// The content is expected to be a direct child of the view, unscaled.
class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler
{
public:
    using RequiredComponents = Requires<RectTransform>;

    Event<Vector2> onValueChanged;

    RectTransform* content() const { return m_content.get(); }
    void SetContent(RectTransform* content) { m_content = content; }
    RectTransform* viewport() const { return m_viewport.get(); }
    void SetViewport(RectTransform* viewport) { m_viewport = viewport; }
    bool horizontal() const { return m_horizontal; }
    void SetHorizontal(bool value) { m_horizontal = value; }
    bool vertical() const { return m_vertical; }
    void SetVertical(bool value) { m_vertical = value; }
    MovementType movementType() const { return m_movementType; }
    void SetMovementType(MovementType type) { m_movementType = type; }
    float elasticity() const { return m_elasticity; }
    void SetElasticity(float value) { m_elasticity = value; }
    bool inertia() const { return m_inertia; }
    void SetInertia(bool value) { m_inertia = value; }
    float decelerationRate() const { return m_decelerationRate; }
    void SetDecelerationRate(float value) { m_decelerationRate = value; }

    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(const Vector2& value);
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float value);
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value);

    const Vector2& velocity() const { return m_velocity; }
    void SetVelocity(const Vector2& velocity) { m_velocity = velocity; }
    void StopMovement() { m_velocity = Vector2::zero(); }
    bool isDragging() const { return m_dragging; }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

    void OnLateFrame() override;
    void VisitFields(FieldVisitor& visitor) override;

protected:
    void OnDeactivate() override;

private:
    struct Bounds2
    {
        Vector2 min;
        Vector2 max;
        Vector2 size() const { return max - min; }
    };

    RectTransform* viewRect() const;
    // The view's rectangle and the content's bounds, both in the view's local space.
    bool GetBounds(Bounds2& view, Bounds2& content) const;
    // How far the content must move (after moving it by delta) to cover the view.
    Vector2 CalculateOffset(const Vector2& delta) const;
    void SetContentPosition(Vector2 position);
    float NormalizedOnAxis(int axis) const;
    void SetNormalizedOnAxis(float value, int axis);
    bool MayDrag(const PointerEventData& eventData) const;

    Ref<RectTransform> m_content;
    Ref<RectTransform> m_viewport;
    bool m_horizontal = true;
    bool m_vertical = true;
    MovementType m_movementType = MovementType::Elastic;
    float m_elasticity = 0.1f;
    bool m_inertia = true;
    float m_decelerationRate = 0.135f;

    Vector2 m_velocity;
    bool m_dragging = false;
    Vector2 m_pointerStart;
    Vector2 m_contentStart;
    Vector2 m_previousPosition;
    bool m_hasPrevious = false;
    Vector2 m_lastNormalized;
};

} // namespace engine
