#pragma once

#include <memory>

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

// A target that keeps buffs. It shares a buff it applies for as long as it holds it, so the giver may
// drop its own handle at once (BuffHolder keeps them).
class IBuffable : public virtual IBuffSpeed, public virtual IBuffDamagePerScond
{
public:
    virtual void AddBuff(std::shared_ptr<IBuff> buff) = 0;
    virtual void ClearBuffs() = 0;
};

} // namespace Vexmoor
