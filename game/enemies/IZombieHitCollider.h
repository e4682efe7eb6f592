#pragma once

#include "game/core/RagdollBones.h"
#include "game/enemies/IHitCollider.h"
#include "game/enemies/ZombieDamage.h"

namespace Vexmoor {

// The hit volume of one bone of a bone-aware zombie: it follows the bone and tags every damage it takes
// with that bone before handing it to the zombie.
class IZombieHitCollider : public virtual IDynamicHitCollider<ZombieDamage>
{
public:
    // Stores the bone this volume stands for.
    virtual void SetBone(RagdollBones bone) = 0;
    virtual RagdollBones Bone() const = 0;
};

} // namespace Vexmoor
