#pragma once

#include <cstdint>

#include "game/ai/ITarget.h"

namespace Vexmoor {

// The target masks of the character kinds.
class TargetUtility
{
public:
    TargetUtility() = delete;

    // What zombies attack: the player, soldiers, civilians, objects, turrets and proxies (189).
    static constexpr std::int32_t ZOMBIE_TARGETS =
        static_cast<std::int32_t>(TargetType::Player) | static_cast<std::int32_t>(TargetType::Soldier) |
        static_cast<std::int32_t>(TargetType::People) | static_cast<std::int32_t>(TargetType::Object) |
        static_cast<std::int32_t>(TargetType::Turret) |
        static_cast<std::int32_t>(TargetType::NoAttackableObect);
    // What soldiers attack: zombies (2).
    static constexpr std::int32_t SOLDIER_TARGETS = static_cast<std::int32_t>(TargetType::Zombie);

    // The target's type shares a bit with the mask.
    static bool Matches(const ITarget& target, std::int32_t mask)
    {
        return (static_cast<std::int32_t>(target.GetTargetType()) & mask) != 0;
    }
};

static_assert(TargetUtility::ZOMBIE_TARGETS == 189);

} // namespace Vexmoor
