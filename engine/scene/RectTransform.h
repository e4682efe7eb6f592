#pragma once

#include <array>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Transform.h"

namespace engine {

// Implemented by components that want to hear when the rectangle of their object changes size or
// pivot (its own fields, or its parent's rectangle when it is stretched).
class IRectTransformListener
{
public:
    virtual ~IRectTransformListener() = default;
    virtual void OnRectTransformDimensionsChange() = 0;
};

// The transform of a UI element: a rectangle placed relative to its parent's rectangle.
//
// The anchors are fractions of the parent's rectangle; the pivot is the fraction of this rectangle
// that sits at the local position. The anchored position is the pivot's offset from the anchor
// reference point (the point between the anchors, chosen by the pivot); the size delta is what the
// rectangle adds to the distance between its anchors. Without a parent rectangle the anchors refer
// to the parent's origin, so the anchored position is the local position and the size is the size delta.
//
// The anchored position is what the rectangle keeps: when the parent's rectangle changes, or the
// element is reparented keeping its local pose, the local position follows it. Moving the transform
// directly (SetPosition, SetLocalPosition, Translate) moves the anchored position with it.
//
// The local position follows the anchored position when the element is reparented (at once), when
// the parent's rectangle changes through its own API (at once), and otherwise at activation, at the
// next change through the rectangle's API and at the UI's passes (input and layout steps of every
// frame). Reads through the rectangle's API (anchored position, offsets, world corners) always
// answer as if it had caught up, and change nothing.
class RectTransform : public Transform
{
public:
    enum class Axis
    {
        Horizontal = 0,
        Vertical = 1,
    };

    RectTransform();
    ~RectTransform() override;

    const Vector2& anchorMin() const { return m_anchorMin; }
    void SetAnchorMin(const Vector2& value);
    const Vector2& anchorMax() const { return m_anchorMax; }
    void SetAnchorMax(const Vector2& value);
    const Vector2& pivot() const { return m_pivot; }
    void SetPivot(const Vector2& value);
    const Vector2& sizeDelta() const { return m_sizeDelta; }
    void SetSizeDelta(const Vector2& value);

    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(const Vector2& value);
    // The anchored position with the local z.
    Vector3 anchoredPosition3D() const;
    void SetAnchoredPosition3D(const Vector3& value);

    // The lower-left corner's offset from the lower-left anchor, and the upper-right corner's from the
    // upper-right anchor. Setting one moves that corner only.
    Vector2 offsetMin() const;
    void SetOffsetMin(const Vector2& value);
    Vector2 offsetMax() const;
    void SetOffsetMax(const Vector2& value);

    // Makes the rectangle `size` long on the axis with the current anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The rectangle in local space: its position is minus pivot times size.
    Rect rect() const;

    // Corners in local and in world space, in the order bottom-left, top-left, top-right, bottom-right.
    void GetLocalCorners(std::array<Vector3, 4>& corners) const;
    void GetWorldCorners(std::array<Vector3, 4>& corners) const;

    // Brings the local position up to date with a changed parent and tells the listeners of this
    // object and of its descendants when their rectangles changed. The UI calls it once per frame.
    void Refresh();

    void VisitFields(FieldVisitor& visitor) override;

protected:
    // Catches up with a parent set while the object was inactive (a copy made under a parent).
    void OnActivate() override;
    // Catches up with the new parent, with its rectangle descendants.
    void OnParentChanged() override;

private:
    // The parent's rectangle, or an empty one when the parent is not a RectTransform (or absent).
    Rect ParentRect() const;
    Vector2 AnchorReference(const Rect& parentRect) const;
    // Reconciles the anchored and the local position (see the class comment).
    void Sync();
    void SyncSubtree();
    void WriteLocalPosition();
    // What Sync would make of the anchored and the local position, and the world matrix built from
    // the caught-up local positions up the chain; computed without changing anything.
    Vector2 CurrentAnchoredPosition() const;
    Vector3 CurrentLocalPosition() const;
    static Matrix4x4 CurrentLocalToWorld(const Transform& transform);
    // Notifies listeners when the rectangle differs from the one last announced; then the children.
    void AnnounceChanges();
    // After a change of anchors, pivot or size delta.
    void RectChanged();

    Vector2 m_anchorMin{0.5f, 0.5f};
    Vector2 m_anchorMax{0.5f, 0.5f};
    Vector2 m_pivot{0.5f, 0.5f};
    Vector2 m_sizeDelta{100.0f, 100.0f};
    Vector2 m_anchoredPosition;

    // What the local position was computed against.
    bool m_synced = false;
    const Transform* m_syncParent = nullptr;
    Rect m_syncParentRect;
    Vector2 m_writtenLocal;

    bool m_announced = false;
    Rect m_announcedRect;
};

} // namespace engine
