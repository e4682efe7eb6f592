#pragma once

#include "game/core/Buff.h"

namespace Vexmoor {

// The monk zombie's aura on the player: while it lasts the target moves at `speed` times its speed and
// takes `damage` every second. A target holds one monk buff at a time (BuffType::Monk), whichever monk
// gave it; lifting it removes both effects of that type.
class MonkBuff final : public Buff
{
public:
    MonkBuff(float duration, float speed, float damage);

    // ApplySpeedEffect(Monk, speed) and ApplyDamageEffect(Monk, damage, 1 s) on the target.
    void Apply(IBuffable& target) override;
    // RemoveSpeedEffect(Monk) and RemoveDamageEffect(Monk) on the target.
    void Remove(IBuffable& target) override;

    float Speed() const { return m_speed; }
    float Damage() const { return m_damage; }

private:
    // The damage effect's period, seconds.
    static constexpr float DAMAGE_PERIOD = 1.0f;

    float m_speed;
    float m_damage;
};

} // namespace Vexmoor
