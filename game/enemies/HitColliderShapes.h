#pragma once

#include "engine/physics/Collider.h"
#include "game/core/ColliderExtensions.h"
#include "game/enemies/HitCollider.h"

// The shape variants of the hit volumes, generic in the damage type T that the owner understands.
// Their shape properties read and write the collider directly (the volume keeps no copy). The closed
// forms for owners that take any IDamage are in HitVolumes.h; the bone-aware zombies close them with
// their own damage type.
namespace Vexmoor::Generic {

namespace detail {
// The box properties over a BoxCollider member.
template <class Base> class BoxShape : public Base, public virtual IBoxCollider
{
public:
    engine::Vector3 Center() const override { return this->m_collider->center(); }
    void SetCenter(const engine::Vector3& center) override { this->m_collider->SetCenter(center); }
    engine::Vector3 Size() const override { return this->m_collider->size(); }
    void SetSize(const engine::Vector3& size) override { this->m_collider->SetSize(size); }
};

// The capsule properties over a CapsuleCollider member.
template <class Base> class CapsuleShape : public Base, public virtual ICapsuleCollider
{
public:
    engine::Vector3 Center() const override { return this->m_collider->center(); }
    void SetCenter(const engine::Vector3& center) override { this->m_collider->SetCenter(center); }
    float Height() const override { return this->m_collider->height(); }
    void SetHeight(float height) override { this->m_collider->SetHeight(height); }
    float Radius() const override { return this->m_collider->radius(); }
    void SetRadius(float radius) override { this->m_collider->SetRadius(radius); }
    CapsuleColliderDirection Direction() const override
    {
        return ColliderExtensions::GetDirection(*this->m_collider);
    }
    void SetDirection(CapsuleColliderDirection direction) override
    {
        ColliderExtensions::SetDirection(*this->m_collider, direction);
    }
};

// The sphere properties over a SphereCollider member.
template <class Base> class SphereShape : public Base, public virtual ISphereCollider
{
public:
    engine::Vector3 Center() const override { return this->m_collider->center(); }
    void SetCenter(const engine::Vector3& center) override { this->m_collider->SetCenter(center); }
    float Radius() const override { return this->m_collider->radius(); }
    void SetRadius(float radius) override { this->m_collider->SetRadius(radius); }
};

template <class Base> class MeshShape : public Base, public virtual IMeshCollider
{
};
} // namespace detail

template <class T> class StaticHitBox : public detail::BoxShape<StaticHitCollider<T, engine::BoxCollider>>
{
};
template <class T>
class StaticHitCapsule : public detail::CapsuleShape<StaticHitCollider<T, engine::CapsuleCollider>>
{
};
template <class T>
class StaticHitSphere : public detail::SphereShape<StaticHitCollider<T, engine::SphereCollider>>
{
};
template <class T> class StaticHitMesh : public detail::MeshShape<StaticHitCollider<T, engine::MeshCollider>>
{
};
template <class T> class DynamicHitBox : public detail::BoxShape<DynamicHitCollider<T, engine::BoxCollider>>
{
};
template <class T>
class DynamicHitCapsule : public detail::CapsuleShape<DynamicHitCollider<T, engine::CapsuleCollider>>
{
};
template <class T>
class DynamicHitSphere : public detail::SphereShape<DynamicHitCollider<T, engine::SphereCollider>>
{
};

} // namespace Vexmoor::Generic
