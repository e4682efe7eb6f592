#pragma once

namespace Vexmoor::Data {

// The reward and damage multipliers of the current difficulty, carried from the economy values to the
// level end. Not saved.
struct GameDifficultyStats
{
    float health = 0.0f;
    float experience = 0.0f;
    float damage = 0.0f;
    float money = 0.0f;

    constexpr GameDifficultyStats() = default;
    constexpr GameDifficultyStats(float healthValue, float experienceValue, float damageValue,
                                  float moneyValue)
        : health(healthValue), experience(experienceValue), damage(damageValue), money(moneyValue)
    {
    }
};

} // namespace Vexmoor::Data
