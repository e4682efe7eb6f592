#pragma once

#include "engine/math/Vector3.h"
#include "game/core/ColliderExtensions.h"
#include "game/core/IScript.h"

namespace Vexmoor {

// A script that stands for a collider on its object.
class ICollider : public virtual IScript
{
public:
    virtual bool IsTrigger() const = 0;
    virtual void SetIsTrigger(bool trigger) = 0;
};

// A box: centre (local) and size.
class IBoxCollider : public virtual ICollider
{
public:
    virtual engine::Vector3 Center() const = 0;
    virtual void SetCenter(const engine::Vector3& center) = 0;
    virtual engine::Vector3 Size() const = 0;
    virtual void SetSize(const engine::Vector3& size) = 0;
};

// A capsule: centre (local), whole height, radius and long axis.
class ICapsuleCollider : public virtual ICollider
{
public:
    virtual engine::Vector3 Center() const = 0;
    virtual void SetCenter(const engine::Vector3& center) = 0;
    virtual float Height() const = 0;
    virtual void SetHeight(float height) = 0;
    virtual float Radius() const = 0;
    virtual void SetRadius(float radius) = 0;
    virtual CapsuleColliderDirection Direction() const = 0;
    virtual void SetDirection(CapsuleColliderDirection direction) = 0;
};

// A sphere: centre (local) and radius.
class ISphereCollider : public virtual ICollider
{
public:
    virtual engine::Vector3 Center() const = 0;
    virtual void SetCenter(const engine::Vector3& center) = 0;
    virtual float Radius() const = 0;
    virtual void SetRadius(float radius) = 0;
};

// A triangle mesh.
class IMeshCollider : public virtual ICollider
{
};

} // namespace Vexmoor
