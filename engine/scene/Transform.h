#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {

class TransformChangeLog;

// Position, rotation and scale of a game object, and its place in the hierarchy.
// World values are computed from the parent chain on demand and cached.
class Transform : public Component
{
public:
    Transform();
    ~Transform() override;

    // A transform cannot be disabled.
    void SetEnabled(bool) override {}

    Vector3 position() const;
    void SetPosition(const Vector3& position);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& rotation);
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& euler) { SetRotation(Quaternion::Euler(euler)); }

    const Vector3& localPosition() const { return m_localPosition; }
    void SetLocalPosition(const Vector3& position);
    const Quaternion& localRotation() const { return m_localRotation; }
    void SetLocalRotation(const Quaternion& rotation);
    Vector3 localEulerAngles() const { return m_localRotation.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& euler) { SetLocalRotation(Quaternion::Euler(euler)); }
    const Vector3& localScale() const { return m_localScale; }
    void SetLocalScale(const Vector3& scale);
    void SetLocalPositionAndRotation(const Vector3& position, const Quaternion& rotation);
    // The world scale, as the product of the local scales up the chain (exact without skew).
    Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    void SetForward(const Vector3& forward) { SetRotation(Quaternion::LookRotation(forward)); }
    void SetUp(const Vector3& up) { SetRotation(Quaternion::FromToRotation(Vector3::up(), up)); }
    void SetRight(const Vector3& right) { SetRotation(Quaternion::FromToRotation(Vector3::right(), right)); }

    const Matrix4x4& localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;

    Vector3 TransformPoint(const Vector3& point) const;
    Vector3 InverseTransformPoint(const Vector3& point) const;
    Vector3 TransformDirection(const Vector3& direction) const;
    Vector3 InverseTransformDirection(const Vector3& direction) const;
    Vector3 TransformVector(const Vector3& vector) const;
    Vector3 InverseTransformVector(const Vector3& vector) const;

    void Translate(const Vector3& translation, bool worldSpace = false);
    void Rotate(const Vector3& euler, bool worldSpace = false);
    void Rotate(const Vector3& axis, float angle, bool worldSpace = false);
    void RotateAround(const Vector3& point, const Vector3& axis, float angle);
    void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::up());
    void LookAt(const Transform& target, const Vector3& worldUp = Vector3::up());

    Transform* parent() const { return m_parent; }
    // Reparents. With worldPositionStays the world pose is kept, else the local one.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root();
    const Transform* root() const;
    int childCount() const { return static_cast<int>(m_children.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return m_children; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform* ancestor) const;
    // A direct child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path);
    const Transform* Find(std::string_view path) const;
    void DetachChildren();

    // Set whenever the world pose changes; cleared by whoever watches it.
    bool hasChanged() const { return m_hasChanged; }
    void SetHasChanged(bool changed) { m_hasChanged = changed; }
    // Grows whenever the world pose changes (for engine modules that mirror transforms; a
    // TransformChangeLog tells them which changed).
    std::uint32_t changeVersion() const { return m_version; }

    void VisitFields(FieldVisitor& visitor) override;

protected:
    // Called by SetParent once the new parent and the local pose are in place.
    virtual void OnParentChanged() {}

private:
    friend class World;
    friend class GameObject;
    friend class TransformChangeLog;

    void MarkDirty();
    void UpdateWorld() const;
    // The local pose that puts the transform at a world position or rotation under its parent.
    Vector3 LocalPositionFor(const Vector3& position) const;
    Quaternion LocalRotationFor(const Quaternion& rotation) const;
    void AttachChild(Transform* child, int index);
    void DetachFromParent();

    // What a pose change writes comes first and together, then the world pose it leaves to be worked
    // out: a crowd's transforms are written and read by the thousand a frame, each line a cache miss.
    Vector3 m_localPosition = Vector3::zero();
    Quaternion m_localRotation = Quaternion::identity();
    Vector3 m_localScale = Vector3::one();

    mutable bool m_dirty = true;
    bool m_hasChanged = true;
    bool m_logged = false; // listed in its watcher's log since the watcher last took it
    std::uint32_t m_version = 1;
    TransformChangeLog* m_changeLog = nullptr; // the log watching this transform
    void* m_watchTag = nullptr;                // what the watcher listed it with

    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;

    mutable Vector3 m_worldPosition;
    mutable Quaternion m_worldRotation;
    mutable Matrix4x4 m_localToWorld;
};

} // namespace engine
