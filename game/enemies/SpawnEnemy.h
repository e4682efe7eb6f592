#pragma once

#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "game/core/IRate.h"

namespace Vexmoor {

class EnemySettings;

// One row of a wave: an enemy kind, how many (for predefined and sequential waves), the spawn's
// multipliers and the row's selection weight. Loading refuses a negative `count` and a `health`
// multiplier of 0 or less (its enemies would spawn dead), naming the field.
struct SpawnEnemy : public IRate
{
    static constexpr float DEFAULT_RATE = 50.0f;

    engine::Ref<EnemySettings> enemy;
    int count = 0;
    float health = 1.0f;
    float speed = 1.0f;
    float scale = 1.0f;
    float damage = 1.0f;
    float rate = DEFAULT_RATE;
    bool m_isEnabled = true;

    void EnableRate() override { m_isEnabled = true; }
    void DisableRate() override { m_isEnabled = false; }
    bool IsRateEnabled() const override { return m_isEnabled; }
    float GetRate() const override { return rate; }

    void VisitFields(engine::FieldVisitor& visitor);
};

} // namespace Vexmoor
