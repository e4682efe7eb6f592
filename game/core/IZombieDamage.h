#pragma once

#include "game/core/IDamage.h"
#include "game/core/RagdollBones.h"

namespace Vexmoor {

// A blow with the questions a character with ragdoll and limbs asks.
class IZombieDamage : public virtual IDamage
{
public:
    // Whether a hit on this bone may throw the character into its ragdoll.
    virtual bool IsRagdoll(RagdollBones bone) const = 0;
    // Whether the blow may tear off limbs.
    virtual bool IsBrutality() const = 0;
    // Whether the blow counts as a critical hit.
    virtual bool IsCritical() const = 0;
};

} // namespace Vexmoor
