#pragma once

#include <typeinfo>

#include "game/core/IZombieDamage.h"
#include "game/core/RagdollBones.h"
#include "game/enemies/HitColliderShapes.h"
#include "game/enemies/IZombieHitCollider.h"
#include "game/enemies/ZombieDamage.h"

namespace Vexmoor {

namespace detail {
// The bone tag over a dynamic hit volume of ZombieDamage: ApplyDamage converts the damage to an
// IZombieDamage (a damage that is not one throws std::bad_cast to the attacker, and the zombie receives
// nothing), wraps it with the volume's bone and calls the owner's OnHit. Nothing else happens in the
// volume. The bone is Head until SetBone.
template <class Base> class ZombieHitShape : public Base, public virtual IZombieHitCollider
{
public:
    void SetBone(RagdollBones bone) override { m_bone = bone; }
    RagdollBones Bone() const override { return m_bone; }

    void ApplyDamage(const IDamage& damageInfo) override
    {
        const auto& converted = dynamic_cast<const IZombieDamage&>(damageInfo);
        this->m_hittable->OnHit(ZombieDamage(m_bone, &converted));
    }

private:
    RagdollBones m_bone = RagdollBones::Head;
};
} // namespace detail

// The hit volumes of the bone-aware zombies, one per bone, made by ZombieUtility.
class ZombieHitBox final : public detail::ZombieHitShape<Generic::DynamicHitBox<ZombieDamage>>
{
};
class ZombieHitCapsule final : public detail::ZombieHitShape<Generic::DynamicHitCapsule<ZombieDamage>>
{
};
class ZombieHitSphere final : public detail::ZombieHitShape<Generic::DynamicHitSphere<ZombieDamage>>
{
};

} // namespace Vexmoor
