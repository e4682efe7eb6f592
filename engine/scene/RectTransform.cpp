/*
 * Keeps a rectangle's anchored position and its plain local position in agreement. Setters first
 * call Sync to absorb outside moves and parent changes, then store the new value and rewrite the
 * local position; a change of anchors, pivot or size also goes to listeners and child rectangles.
 * Getters work out the same answer without writing anything. The link between both sides is
 * m_writtenLocal, the last local x and y written or accepted here: a differing local position
 * means the transform was moved directly.
 */
#include "engine/scene/RectTransform.h"

#include "engine/core/FieldVisitor.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {
// Exact on purpose: the question is whether a value is still the one stored, and a tolerance would
// let small direct moves go unnoticed.
bool SameXY(const Vector2& a, const Vector2& b)
{
    return a.x == b.x && a.y == b.y;
}
} // namespace

RectTransform::RectTransform() = default;
RectTransform::~RectTransform() = default;

// The parent's rect() asks its own parent in turn, so this climbs until it meets a parent that is
// not a RectTransform.
Rect RectTransform::ParentRect() const
{
    if (const auto* parentRect = dynamic_cast<const RectTransform*>(parent())) return parentRect->rect();
    return Rect();
}

// With a parent rectangle at x -400 and width 800, anchors 0 and 1 and pivot 0.25, the anchor
// fraction is 0.25 and the reference x is -400 + 200 = -200.
Vector2 RectTransform::AnchorReference(const Rect& parentRect) const
{
    const Vector2 anchor(m_anchorMin.x + (m_anchorMax.x - m_anchorMin.x) * m_pivot.x,
                         m_anchorMin.y + (m_anchorMax.y - m_anchorMin.y) * m_pivot.y);
    return {parentRect.x + parentRect.width * anchor.x, parentRect.y + parentRect.height * anchor.y};
}

// With a parent width of 800, anchors 0.25 and 0.75 and a size delta of -20, the width is 400 - 20
// = 380; pivot 0.5 puts x at -190. The local position plays no part.
Rect RectTransform::rect() const
{
    const Rect parentRect = ParentRect();
    const Vector2 size(parentRect.width * (m_anchorMax.x - m_anchorMin.x) + m_sizeDelta.x,
                       parentRect.height * (m_anchorMax.y - m_anchorMin.y) + m_sizeDelta.y);
    return {-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y};
}

void RectTransform::Sync()
{
    const Vector2 local(localPosition().x, localPosition().y);
    const Rect parentRect = ParentRect();
    // Before the first sync m_writtenLocal holds nothing to compare with. A direct move is tested
    // before a parent change and wins when both happened.
    const bool movedDirectly = m_synced && !SameXY(local, m_writtenLocal);
    if (!m_synced || movedDirectly) {
        // First sight of this transform, or it was moved through the plain transform: the local
        // position is the truth and the anchored position follows it.
        m_anchoredPosition = local - AnchorReference(parentRect);
        m_synced = true;
        m_syncParent = parent();
        m_syncParentRect = parentRect;
        m_writtenLocal = local;
        return;
    }
    // Here the anchored position is kept and the local one rewritten. The remembered parent is
    // only compared, not dereferenced.
    if (m_syncParent != parent() || m_syncParentRect != parentRect) {
        m_syncParent = parent();
        m_syncParentRect = parentRect;
        WriteLocalPosition();
    }
}

// The descent ends at plain transforms: a rectangle below one has no parent rectangle, so changes
// above cannot shift its anchors.
void RectTransform::SyncSubtree()
{
    Sync();
    for (Transform* child : children())
        if (auto* childRect = dynamic_cast<RectTransform*>(child)) childRect->SyncSubtree();
}

// Relies on m_syncParentRect being current, so callers sync or set it first. The local z is kept.
void RectTransform::WriteLocalPosition()
{
    const Vector2 reference = AnchorReference(m_syncParentRect);
    const Vector3 current = localPosition();
    const Vector3 local(reference.x + m_anchoredPosition.x, reference.y + m_anchoredPosition.y, current.z);
    // Recorded before the transform is set, so that a Sync reached from inside that call does not
    // take the write for a direct move.
    m_writtenLocal = Vector2(local.x, local.y);
    if (!SameXY(Vector2(current.x, current.y), m_writtenLocal)) SetLocalPosition(local);
}

// Mirrors Sync: a parent change alone leaves the anchored position as stored, while a direct move
// derives it anew.
Vector2 RectTransform::CurrentAnchoredPosition() const
{
    const Vector2 local(localPosition().x, localPosition().y);
    if (!m_synced || !SameXY(local, m_writtenLocal)) return local - AnchorReference(ParentRect());
    return m_anchoredPosition;
}

// Three cases, as in Sync: a direct move keeps the local position, an unchanged parent too, and a
// changed parent rectangle gives a new x and y from the anchored position.
Vector3 RectTransform::CurrentLocalPosition() const
{
    const Vector3 local = localPosition();
    if (!m_synced || !SameXY(Vector2(local.x, local.y), m_writtenLocal)) return local;
    const Rect parentRect = ParentRect();
    if (m_syncParent == parent() && m_syncParentRect == parentRect) return local;
    const Vector2 reference = AnchorReference(parentRect);
    return {reference.x + m_anchoredPosition.x, reference.y + m_anchoredPosition.y, local.z};
}

// Recurses to the root and multiplies each parent's matrix on the left. Plain transforms in the
// chain contribute their stored local position.
Matrix4x4 RectTransform::CurrentLocalToWorld(const Transform& transform)
{
    // The same products as the transform's own cache, from the caught-up local positions.
    const auto* rect = dynamic_cast<const RectTransform*>(&transform);
    const Vector3 local = rect != nullptr ? rect->CurrentLocalPosition() : transform.localPosition();
    const Matrix4x4 own = Matrix4x4::TRS(local, transform.localRotation(), transform.localScale());
    if (transform.parent() == nullptr) return own;
    return CurrentLocalToWorld(*transform.parent()) * own;
}

Vector2 RectTransform::anchoredPosition() const
{
    return CurrentAnchoredPosition();
}

// Without the Sync, a value equal to the stale anchored position would return early and leave a
// direct move in place. No listener is told, because rect() does not depend on this field.
void RectTransform::SetAnchoredPosition(const Vector2& value)
{
    Sync();
    if (SameXY(value, m_anchoredPosition)) return;
    m_anchoredPosition = value;
    WriteLocalPosition();
}

Vector3 RectTransform::anchoredPosition3D() const
{
    const Vector2 anchored = anchoredPosition();
    return {anchored.x, anchored.y, localPosition().z};
}

void RectTransform::SetAnchoredPosition3D(const Vector3& value)
{
    SetAnchoredPosition(Vector2(value.x, value.y));
    if (localPosition().z != value.z) {
        // Read again here, because the call above may have changed x and y.
        const Vector3 local = localPosition();
        SetLocalPosition(Vector3(local.x, local.y, value.z));
    }
}

// Needs a Sync made before the field changed. The position is written first, so listeners find the
// element already in its new place.
void RectTransform::RectChanged()
{
    // The anchored position stays; the local position moves with new anchors or pivot.
    WriteLocalPosition();
    AnnounceChanges();
}

// Sync must run while the old anchors still hold; otherwise a pending direct move would be
// converted against the wrong reference point. The same order holds in the other setters that end
// in RectChanged.
void RectTransform::SetAnchorMin(const Vector2& value)
{
    Sync();
    if (SameXY(value, m_anchorMin)) return;
    m_anchorMin = value;
    RectChanged();
}

void RectTransform::SetAnchorMax(const Vector2& value)
{
    Sync();
    if (SameXY(value, m_anchorMax)) return;
    m_anchorMax = value;
    RectChanged();
}

void RectTransform::SetPivot(const Vector2& value)
{
    Sync();
    if (SameXY(value, m_pivot)) return;
    m_pivot = value;
    RectChanged();
}

void RectTransform::SetSizeDelta(const Vector2& value)
{
    Sync();
    if (SameXY(value, m_sizeDelta)) return;
    m_sizeDelta = value;
    RectChanged();
}

// An anchored x of 10, a width delta of 100 and pivot 0.5 give 10 - 50 = -40 here and 60 for
// offsetMax.
Vector2 RectTransform::offsetMin() const
{
    const Vector2 anchored = anchoredPosition();
    return {anchored.x - m_sizeDelta.x * m_pivot.x, anchored.y - m_sizeDelta.y * m_pivot.y};
}

Vector2 RectTransform::offsetMax() const
{
    const Vector2 anchored = anchoredPosition();
    return {anchored.x + m_sizeDelta.x * (1.0f - m_pivot.x), anchored.y + m_sizeDelta.y * (1.0f - m_pivot.y)};
}

// Moving offsetMin x from -40 to -20 in that example makes the width delta 80 and the anchored x
// 10 + 20 * 0.5 = 20. The upper corner stays at 20 + 40 = 60.
void RectTransform::SetOffsetMin(const Vector2& value)
{
    const Vector2 offset = value - offsetMin();
    const Vector2 anchored = anchoredPosition();
    SetSizeDelta(m_sizeDelta - offset);
    SetAnchoredPosition(
        Vector2(anchored.x + offset.x * (1.0f - m_pivot.x), anchored.y + offset.y * (1.0f - m_pivot.y)));
}

// Moving offsetMax x from 60 to 80 makes the width delta 120 and the anchored x 20, so offsetMin
// stays at 20 - 60 = -40.
void RectTransform::SetOffsetMax(const Vector2& value)
{
    const Vector2 offset = value - offsetMax();
    const Vector2 anchored = anchoredPosition();
    SetSizeDelta(m_sizeDelta + offset);
    SetAnchoredPosition(Vector2(anchored.x + offset.x * m_pivot.x, anchored.y + offset.y * m_pivot.y));
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size)
{
    const int i = static_cast<int>(axis);
    const Rect parentRect = ParentRect();
    const float parentSize = i == 0 ? parentRect.width : parentRect.height;
    Vector2 delta = m_sizeDelta;
    // For a size of 300 in a parent 800 wide with anchors 0.25 and 0.75, the delta is 300 - 400 =
    // -100. The axis value doubles as the vector index.
    delta[i] = size - parentSize * (m_anchorMax[i] - m_anchorMin[i]);
    SetSizeDelta(delta);
}

void RectTransform::GetLocalCorners(std::array<Vector3, 4>& corners) const
{
    const Rect r = rect();
    corners[0] = Vector3(r.xMin(), r.yMin(), 0.0f);
    corners[1] = Vector3(r.xMin(), r.yMax(), 0.0f);
    corners[2] = Vector3(r.xMax(), r.yMax(), 0.0f);
    corners[3] = Vector3(r.xMax(), r.yMin(), 0.0f);
}

void RectTransform::GetWorldCorners(std::array<Vector3, 4>& corners) const
{
    GetLocalCorners(corners);
    const Matrix4x4 matrix = CurrentLocalToWorld(*this);
    for (Vector3& corner : corners)
        corner = matrix.MultiplyPoint3x4(corner);
}

void RectTransform::AnnounceChanges()
{
    const Rect now = rect();
    if (!m_announced || now != m_announcedRect) {
        // Stored before the listeners run, so a listener that changes the rectangle again is
        // compared with the one it was just told about.
        m_announced = true;
        m_announcedRect = now;
        if (GameObject* object = gameObject()) {
            for (const std::unique_ptr<Component>& component : object->components())
                if (auto* listener = dynamic_cast<IRectTransformListener*>(component.get()))
                    listener->OnRectTransformDimensionsChange();
        }
    }
    // Children place themselves against this rectangle: bring them along.
    for (Transform* child : children())
        if (auto* childRect = dynamic_cast<RectTransform*>(child)) {
            // Children are visited even when this rectangle did not change, since one of them may
            // have a change of its own still to announce.
            childRect->Sync();
            childRect->AnnounceChanges();
        }
}

void RectTransform::OnActivate()
{
    Transform::OnActivate();
    Sync();
}

void RectTransform::OnParentChanged()
{
    Transform::OnParentChanged();
    SyncSubtree();
}

void RectTransform::Refresh()
{
    Sync();
    AnnounceChanges();
}

void RectTransform::VisitFields(FieldVisitor& visitor)
{
    // A save must include direct moves not yet absorbed. While loading this is skipped, because
    // the fields are about to be overwritten.
    if (!visitor.IsLoading()) Sync();
    Transform::VisitFields(visitor);
    Field(visitor, "anchorMin", m_anchorMin);
    Field(visitor, "anchorMax", m_anchorMax);
    Field(visitor, "anchoredPosition", m_anchoredPosition);
    Field(visitor, "sizeDelta", m_sizeDelta);
    Field(visitor, "pivot", m_pivot);
    if (visitor.IsLoading()) {
        // The anchored position wins over the loaded local position.
        m_synced = true;
        m_syncParent = parent();
        // Must be set before WriteLocalPosition, which computes from it.
        m_syncParentRect = ParentRect();
        m_writtenLocal = Vector2(localPosition().x, localPosition().y);
        WriteLocalPosition();
    }
}

} // namespace engine
