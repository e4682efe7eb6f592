#pragma once

#include <type_traits>
#include <typeinfo>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "game/core/IDamage.h"
#include "game/core/Script.h"
#include "game/enemies/IHitCollider.h"

namespace Vexmoor {

// A hit volume on the collider U of its object, bound to an owner IHittable<T>. It has no health of
// its own: ApplyDamage hands the damage to the owner's OnHit (as T: with T = IDamage every damage
// passes, otherwise a damage of another kind throws std::bad_cast to the attacker and the owner is not
// touched), and every death query answers the owner's value. The volume's OnDead is raised with the
// owner when the owner dies. The owner must be set before the first hit.
template <class T, class U> class HitCollider : public Script, public virtual IHitCollider<T>
{
    static_assert(std::is_base_of_v<engine::Collider, U>, "HitCollider<T, U>: U must be a collider");

public:
    ~HitCollider() override { Unbind(); }

    void SetHittable(IHittable<T>* hittable) override
    {
        Unbind();
        m_hittable = hittable;
        if (IHittable<T>* owner = m_hittable.get())
            m_deadToken = owner->OnDead.Add([this](IMortal& mortal) { this->OnDead.Invoke(mortal); });
    }
    IHittable<T>* Hittable() const { return m_hittable.get(); }
    U* Collider() const { return m_collider.get(); }

    void ApplyDamage(const IDamage& damageInfo) override
    {
        if constexpr (std::is_same_v<T, IDamage>)
            m_hittable->OnHit(damageInfo);
        else
            m_hittable->OnHit(dynamic_cast<const T&>(damageInfo));
    }

    bool IsCriticalDamageEnable() const override { return m_hittable->IsCriticalDamageEnable(); }
    bool IsCritaicalForceEnable() const override { return m_hittable->IsCritaicalForceEnable(); }
    bool IsPenetrable() const override { return m_hittable->IsPenetrable(); }
    bool IsSolid() const override { return m_hittable->IsSolid(); }
    bool IsDead() const override { return m_hittable->IsDead(); }
    void Kill() override { m_hittable->Kill(); }

    bool IsTrigger() const override { return m_collider->isTrigger(); }
    void SetIsTrigger(bool trigger) override { m_collider->SetIsTrigger(trigger); }

protected:
    HitCollider() = default;

    void OnCreate() override
    {
        Script::OnCreate();
        m_collider = this->template GetComponent<U>();
    }

    engine::Ref<U> m_collider;
    engine::Ref<IHittable<T>> m_hittable;

private:
    void Unbind()
    {
        if (IHittable<T>* owner = m_hittable.get()) owner->OnDead.Remove(m_deadToken);
        m_deadToken = {};
    }

    engine::EventToken m_deadToken;
};

// A hit volume placed in a template next to its collider: at creation it binds to the first
// IHittable<T> on its object or its ancestors; without one it disables itself and its collider, so
// nothing can hit it.
template <class T, class U> class StaticHitCollider : public HitCollider<T, U>
{
protected:
    StaticHitCollider() = default;

    void OnCreate() override
    {
        HitCollider<T, U>::OnCreate();
        IHittable<T>* owner = this->template GetComponentInParent<IHittable<T>>(true);
        if (owner != nullptr) {
            this->SetHittable(owner);
            return;
        }
        this->SetEnabled(false);
        if (U* collider = this->m_collider.get()) collider->SetEnabled(false);
    }
};

// A hit volume on its own object (named "Hit Collider", at a scene's root) with a kinematic rigidbody,
// following a target transform: in each physics step, when it has a target, the body moves to the
// target's world position and rotation, and when the target's world scale changed since the last step
// the volume takes it as its own local scale.
template <class T, class U>
class DynamicHitCollider : public HitCollider<T, U>, public virtual IDynamicHitCollider<T>
{
public:
    // Scales closer than this (squared difference) count as unchanged.
    static constexpr float SCALE_EPSILON = 1e-10f;

    void SetTarget(engine::Transform* target) override
    {
        m_target = target;
        m_scale = this->transform()->localScale();
    }
    engine::Transform* Target() const { return m_target.get(); }
    engine::Rigidbody* Body() const { return m_rigidbody.get(); }

    // The step's move reads the target's world pose and the rigidbody, each behind its life block.
    void PrefetchHookData(engine::HookFlags /*hook*/) const override
    {
        engine::PrefetchReferent(m_target);
        engine::PrefetchReferent(m_rigidbody);
    }

    void OnPhysicsStep() override
    {
        const engine::Transform* target = m_target.get();
        if (target == nullptr) return;
        engine::Rigidbody& body = *m_rigidbody;
        body.MovePosition(target->position());
        body.MoveRotation(target->rotation());
        const engine::Vector3 scale = target->lossyScale();
        if ((scale - m_scale).sqrMagnitude() >= SCALE_EPSILON) this->transform()->SetLocalScale(scale);
        m_scale = scale;
    }

protected:
    DynamicHitCollider() = default;

    void OnCreate() override
    {
        HitCollider<T, U>::OnCreate();
        m_rigidbody = this->template GetComponent<engine::Rigidbody>();
    }

private:
    engine::Ref<engine::Rigidbody> m_rigidbody;
    engine::Ref<engine::Transform> m_target;
    engine::Vector3 m_scale = engine::Vector3::one();
};

} // namespace Vexmoor
