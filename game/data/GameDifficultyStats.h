#pragma once

namespace Vexmoor {

// The multipliers of the current difficulty (read-only; not saved).
struct GameDifficultyStats
{
    float health = 0.0f;
    float experience = 0.0f;
    float damage = 0.0f;
    float money = 0.0f;

    GameDifficultyStats() = default;
    GameDifficultyStats(float healthValue, float experienceValue, float damageValue, float moneyValue)
        : health(healthValue), experience(experienceValue), damage(damageValue), money(moneyValue)
    {
    }
};

} // namespace Vexmoor
