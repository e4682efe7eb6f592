/*
 * Turns one buff into a speed effect and a periodic damage effect, both keyed by BuffType::Monk,
 * so Remove needs no record of the values applied.
 */
#include "game/enemies/MonkBuff.h"

#include "game/core/IBuffable.h"

namespace Vexmoor {

MonkBuff::MonkBuff(float duration, float speed, float damage)
    : Buff(BuffType::Monk, duration), m_speed(speed), m_damage(damage)
{
}

void MonkBuff::Apply(IBuffable& target)
{
    target.ApplySpeedEffect(BuffType::Monk, m_speed);
    target.ApplyDamageEffect(BuffType::Monk, m_damage, DAMAGE_PERIOD);
}

void MonkBuff::Remove(IBuffable& target)
{
    target.RemoveSpeedEffect(BuffType::Monk);
    target.RemoveDamageEffect(BuffType::Monk);
}

} // namespace Vexmoor
