#pragma once

#include <string_view>

namespace Vexmoor::Services {

// The games-service ids of the achievements the game reports. They are configuration of the game's
// registration with the games service; only those reported so far are declared here.
class GamesServiceIds
{
public:
    GamesServiceIds() = delete;

    static constexpr std::string_view achievement_initiated = "vexmoor_achievement_initiated";
    static constexpr std::string_view achievement_zombie_hunter = "vexmoor_achievement_zombie_hunter";
};

} // namespace Vexmoor::Services
