#pragma once

#include "game/core/Buff.h"
#include "game/core/IScript.h"

namespace Vexmoor {

// A target whose speed a buff changes.
class IBuffSpeed : public virtual IScript
{
public:
    virtual void ApplySpeedEffect(BuffType type, float speed) = 0;
    virtual void RemoveSpeedEffect(BuffType type) = 0;
};

// A target that a buff hurts over time.
class IBuffDamagePerScond : public virtual IScript
{
public:
    virtual void ApplyDamageEffect(BuffType type, float damage, float time) = 0;
    virtual void RemoveDamageEffect(BuffType type) = 0;
};

// A target that keeps buffs.
class IBuffable : public virtual IBuffSpeed, public virtual IBuffDamagePerScond
{
public:
    virtual void AddBuff(IBuff& buff) = 0;
    virtual void ClearBuffs() = 0;
};

} // namespace Vexmoor
