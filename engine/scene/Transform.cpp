/*
 * Stores a transform's local pose as the truth and works out its world pose from the parent chain
 * when it is read. World-space setters first convert their input to a local pose; each pose change
 * then ends in MarkDirty, which flags the whole subtree, and the next read goes through
 * UpdateWorld, which refreshes the ancestors it needs. Code that writes the local fields directly
 * must call MarkDirty afterwards, or readers get the old cached world pose. The parent's child
 * list gives the order of siblings, while the order of root objects is kept by World.
 */
#include "engine/scene/Transform.h"

#include <algorithm>

#include "engine/core/Exceptions.h"
#include "engine/core/FieldVisitor.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TransformChangeLog.h"
#include "engine/scene/World.h"

namespace engine {

Transform::Transform() = default;

Transform::~Transform()
{
    // The watching log is told before the transform's memory goes, as it may still list it.
    if (m_changeLog != nullptr) m_changeLog->Unwatch(*this);
}

// Walks the whole subtree even where it is already dirty: the flag only concerns the cache, while
// the version and the changed mark must record each change. Moving a parent twice without a read
// in between raises each descendant's version by two.
void Transform::MarkDirty()
{
    // Children keep their local pose: their world pose follows.
    m_dirty = true;
    m_hasChanged = true;
    ++m_version;
    // m_logged keeps a transform that changes repeatedly from being listed more than once before
    // the watcher takes the log.
    if (m_changeLog != nullptr && !m_logged) m_changeLog->Add(*this);
    for (Transform* child : m_children)
        child->MarkDirty();
}

// Const to callers, but it writes the mutable cache here and in dirty ancestors, so two threads
// must not make the first read after a change at the same time.
void Transform::UpdateWorld() const
{
    if (!m_dirty) return;
    if (m_parent != nullptr) {
        // Asking the parent for its matrix refreshes it first, so the climb stops at the nearest
        // clean ancestor. With an unrotated parent at x = 10 and scale 2, a local x of 1 gives a
        // world x of 10 + 2 * 1 = 12.
        m_localToWorld =
            m_parent->localToWorldMatrix() * Matrix4x4::TRS(m_localPosition, m_localRotation, m_localScale);
        m_worldPosition = m_parent->localToWorldMatrix().MultiplyPoint3x4(m_localPosition);
        // Rotation is composed apart from the matrix, which also contains scale. Normalizing keeps
        // rounding errors from building up along a deep chain.
        m_worldRotation = (m_parent->rotation() * m_localRotation).normalized();
    } else {
        m_localToWorld = Matrix4x4::TRS(m_localPosition, m_localRotation, m_localScale);
        m_worldPosition = m_localPosition;
        m_worldRotation = m_localRotation;
    }
    m_dirty = false;
}

const Matrix4x4& Transform::localToWorldMatrix() const
{
    UpdateWorld();
    return m_localToWorld;
}

// The inverse is worked out anew on each call; keep the result when converting many points.
Matrix4x4 Transform::worldToLocalMatrix() const
{
    return localToWorldMatrix().inverse();
}

Vector3 Transform::position() const
{
    UpdateWorld();
    return m_worldPosition;
}

// Undoes the parent's scale as well as its position and rotation: under an unrotated parent at x =
// 10 with scale 2, a world x of 14 becomes a local x of 2.
Vector3 Transform::LocalPositionFor(const Vector3& position) const
{
    return m_parent != nullptr ? m_parent->InverseTransformPoint(position) : position;
}

Quaternion Transform::LocalRotationFor(const Quaternion& rotation) const
{
    // World rotation is parent * local, so the parent's inverse has to stand on the left to leave
    // the local part.
    return m_parent != nullptr ? (Quaternion::Inverse(m_parent->rotation()) * rotation).normalized()
                               : rotation;
}

void Transform::SetPosition(const Vector3& position)
{
    m_localPosition = LocalPositionFor(position);
    MarkDirty();
}

Quaternion Transform::rotation() const
{
    UpdateWorld();
    return m_worldRotation;
}

void Transform::SetRotation(const Quaternion& rotation)
{
    m_localRotation = LocalRotationFor(rotation);
    MarkDirty();
}

// Both conversions depend on the parent alone, so their order does not matter, and the subtree is
// walked once instead of twice.
void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation)
{
    m_localPosition = LocalPositionFor(position);
    m_localRotation = LocalRotationFor(rotation);
    MarkDirty();
}

void Transform::SetLocalPosition(const Vector3& position)
{
    m_localPosition = position;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& rotation)
{
    m_localRotation = rotation;
    MarkDirty();
}

void Transform::SetLocalScale(const Vector3& scale)
{
    m_localScale = scale;
    MarkDirty();
}

void Transform::SetLocalPositionAndRotation(const Vector3& position, const Quaternion& rotation)
{
    m_localPosition = position;
    m_localRotation = rotation;
    MarkDirty();
}

// Multiplies axis by axis and ignores rotations: a local x scale of 3 under a parent's 2 gives 6,
// even if the child is turned so that its x axis lies along another axis of the parent.
Vector3 Transform::lossyScale() const
{
    Vector3 scale = m_localScale;
    for (const Transform* t = m_parent; t != nullptr; t = t->m_parent)
        scale = Vector3::Scale(scale, t->m_localScale);
    return scale;
}

Vector3 Transform::TransformPoint(const Vector3& point) const
{
    return localToWorldMatrix().MultiplyPoint3x4(point);
}

Vector3 Transform::InverseTransformPoint(const Vector3& point) const
{
    return worldToLocalMatrix().MultiplyPoint3x4(point);
}

// Uses the rotation alone, so scale does not change the vector's length.
Vector3 Transform::TransformDirection(const Vector3& direction) const
{
    return rotation() * direction;
}

Vector3 Transform::InverseTransformDirection(const Vector3& direction) const
{
    return Quaternion::Inverse(rotation()) * direction;
}

// Goes through the matrix, so the scales of the chain apply, unlike in TransformDirection.
Vector3 Transform::TransformVector(const Vector3& vector) const
{
    return localToWorldMatrix().MultiplyVector(vector);
}

Vector3 Transform::InverseTransformVector(const Vector3& vector) const
{
    return worldToLocalMatrix().MultiplyVector(vector);
}

// A local translation is turned by the rotation but not scaled: moving by 1 along x covers one
// world unit even at scale 5.
void Transform::Translate(const Vector3& translation, bool worldSpace)
{
    SetPosition(position() + (worldSpace ? translation : TransformDirection(translation)));
}

// A delta on the left turns about the world axes, one on the right about the transform's own axes.
// The own-axes case needs no parent, since (parent * local) * delta equals parent * (local *
// delta).
void Transform::Rotate(const Vector3& euler, bool worldSpace)
{
    Quaternion delta = Quaternion::Euler(euler);
    if (worldSpace)
        SetRotation(delta * rotation());
    else
        SetLocalRotation(m_localRotation * delta);
}

void Transform::Rotate(const Vector3& axis, float angle, bool worldSpace)
{
    Quaternion delta = Quaternion::AngleAxis(angle, axis);
    if (worldSpace)
        SetRotation(delta * rotation());
    else
        SetLocalRotation(m_localRotation * delta);
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle)
{
    Quaternion delta = Quaternion::AngleAxis(angle, axis);
    // Turns the offset from the pivot and adds it back: a half turn about y around x = 1 takes an
    // object at x = 3 to 1 - 2 = -1. The rotation set next turns the object by the same amount, so
    // it keeps the same side towards the pivot.
    SetPosition(point + delta * (position() - point));
    SetRotation(delta * rotation());
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp)
{
    Vector3 direction = worldPosition - position();
    // A target at the transform's own position gives no direction to face, so the rotation stays
    // as it is.
    if (direction.sqrMagnitude() > 0.0f) SetRotation(Quaternion::LookRotation(direction, worldUp));
}

void Transform::LookAt(const Transform& target, const Vector3& worldUp)
{
    LookAt(target.position(), worldUp);
}

namespace {
// The walks behind the const and non-const forms of root() and Find(): `Self` is Transform or
// const Transform.
template <class Self> Self* RootOf(Self* transform)
{
    while (transform->parent() != nullptr)
        transform = transform->parent();
    return transform;
}

// Follows the path one name at a time and returns the start itself for an empty path. It takes the
// first child with a matching name and does not go back: if two children are called "arm" and only
// the second has a "hand", "arm/hand" gives null.
template <class Self> Self* FindBelow(Self* current, std::string_view path)
{
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Skips empty parts, so "arm//hand/" finds the same child as "arm/hand".
        if (part.empty()) continue;
        Self* next = nullptr;
        for (Transform* child : current->children())
            if (child->gameObject()->name() == part) {
                next = child;
                break;
            }
        if (next == nullptr) return nullptr;
        current = next;
    }
    return current;
}
} // namespace

Transform* Transform::root()
{
    return RootOf(this);
}

const Transform* Transform::root() const
{
    return RootOf(this);
}

Transform* Transform::GetChild(int index) const
{
    if (index < 0 || index >= childCount())
        throw ArgumentOutOfRangeException("Transform child out of bounds");
    return m_children[static_cast<std::size_t>(index)];
}

// Searches the parent's list, so the cost grows with the number of siblings; a root's index comes
// from the world.
int Transform::GetSiblingIndex() const
{
    const std::vector<Transform*>* siblings = nullptr;
    std::vector<Transform*> roots;
    if (m_parent != nullptr) {
        siblings = &m_parent->m_children;
    } else {
        World& world = World::Current();
        return world.RootIndexOf(gameObject());
    }
    auto found = std::find(siblings->begin(), siblings->end(), this);
    return static_cast<int>(found - siblings->begin());
}

void Transform::SetSiblingIndex(int index)
{
    if (m_parent == nullptr) {
        World::Current().SetRootIndex(gameObject(), index);
        return;
    }
    std::vector<Transform*>& siblings = m_parent->m_children;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    // The index counts positions after this transform has been taken out: in A, B, C, moving A to
    // 1 gives B, A, C. Values outside the range go to the nearest end. Order does not affect the
    // pose, so nothing is marked dirty.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling()
{
    // The count still includes this transform, so among three children it passes 3, which
    // SetSiblingIndex clamps to 2, the end of the shortened list.
    SetSiblingIndex(m_parent != nullptr ? m_parent->childCount()
                                        : World::Current().RootCountOf(gameObject()));
}

// A transform counts as a child of itself, which SetParent relies on to refuse being its own
// parent. A null ancestor gives false.
bool Transform::IsChildOf(const Transform* ancestor) const
{
    for (const Transform* t = this; t != nullptr; t = t->m_parent)
        if (t == ancestor) return true;
    return false;
}

Transform* Transform::Find(std::string_view path)
{
    return FindBelow(this, path);
}

const Transform* Transform::Find(std::string_view path) const
{
    return FindBelow(this, path);
}

// An index out of range, such as -1, appends. This only sets the links: the child must already be
// out of its former parent's list, and the caller must mark it dirty.
void Transform::AttachChild(Transform* child, int index)
{
    if (index < 0 || index > childCount())
        m_children.push_back(child);
    else
        m_children.insert(m_children.begin() + index, child);
    child->m_parent = this;
}

// Leaves the local pose and the cached world pose untouched; the caller must update them.
void Transform::DetachFromParent()
{
    if (m_parent == nullptr) return;
    std::vector<Transform*>& siblings = m_parent->m_children;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    m_parent = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays)
{
    if (parent == m_parent) return;
    if (parent != nullptr && parent->IsChildOf(this))
        throw InvalidOperationException("Transform::SetParent: '" + gameObject()->name() +
                                        "' cannot be parented to its own descendant");
    // Read before the move, while the old parent chain still defines the world pose.
    Vector3 worldPosition = position();
    Quaternion worldRotation = rotation();
    Vector3 worldScale = lossyScale();
    // Reparenting can run activation or deactivation hooks, which may destroy this object (or the new
    // parent) at once: look at them again only through their life blocks.
    const std::shared_ptr<detail::ObjectLife> life = lifeBlock();
    const std::shared_ptr<detail::ObjectLife> parentLife = parent != nullptr ? parent->lifeBlock() : nullptr;
    World::Current().Reparent(this, parent);
    // A null object in a life block means that the object was destroyed during the move, so no
    // member may be touched and OnParentChanged is not called.
    if (life->object == nullptr || (parentLife != nullptr && parentLife->object == nullptr)) return;
    if (worldPositionStays) {
        if (parent != nullptr) {
            m_localPosition = parent->InverseTransformPoint(worldPosition);
            m_localRotation = (Quaternion::Inverse(parent->rotation()) * worldRotation).normalized();
            Vector3 parentScale = parent->lossyScale();
            // Divides out the new parent's scale: a world scale of 6 under a parent's 2 becomes 3.
            // Where the parent's scale is 0, no local value could restore the world scale, so 0 is
            // used instead of dividing.
            auto divide = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
            m_localScale = Vector3(divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                                   divide(worldScale.z, parentScale.z));
        } else {
            m_localPosition = worldPosition;
            m_localRotation = worldRotation;
            m_localScale = worldScale;
        }
    }
    // Needed even when the local pose was kept, since the new parent gives it another world pose.
    MarkDirty();
    OnParentChanged();
}

void Transform::DetachChildren()
{
    // SetParent takes the child out of m_children, so the loop looks at the back again each time
    // instead of holding an iterator that the removal would invalidate.
    while (!m_children.empty())
        m_children.back()->SetParent(nullptr, true);
}

void Transform::VisitFields(FieldVisitor& visitor)
{
    Component::VisitFields(visitor);
    Field(visitor, "localPosition", m_localPosition);
    Field(visitor, "localRotation", m_localRotation);
    Field(visitor, "localScale", m_localScale);
    // Loading writes the fields without going through the setters, so the cached world poses of
    // this transform and its descendants must be marked stale here.
    if (visitor.IsLoading()) MarkDirty();
}

} // namespace engine
