/*
 * Holds the identifiers passed to the games service as compile-time constants, with the
 * achievements and the leaderboards gathered into arrays as well, so that code can either name one
 * id or go through a whole group. The views point at string literals, so they stay valid for the
 * whole run.
 */
#pragma once

#include <array>
#include <string_view>

namespace Vexmoor {

// The games-service ids of the game's achievements, leaderboards and event, as registered for this
// build. All share the registration's prefix; the values are configuration of the build, and the games
// service's registration (settings/services/GamesServiceRegistration.asset.json) must list the same ids.
struct GamesServiceIds
{
    static constexpr std::string_view achievement_zombie_hunter = "vexmoor.achievement_zombie_hunter";
    static constexpr std::string_view achievement_city_explorer = "vexmoor.achievement_city_explorer";
    static constexpr std::string_view achievement_the_fury = "vexmoor.achievement_the_fury";
    static constexpr std::string_view achievement_initiated = "vexmoor.achievement_initiated";
    static constexpr std::string_view achievement_the_gourmet = "vexmoor.achievement_the_gourmet";

    static constexpr std::string_view leaderboard_city = "vexmoor.leaderboard_city";
    static constexpr std::string_view leaderboard_subway = "vexmoor.leaderboard_subway";
    static constexpr std::string_view leaderboard_port = "vexmoor.leaderboard_port";
    static constexpr std::string_view leaderboard_sniper = "vexmoor.leaderboard_sniper";
    static constexpr std::string_view leaderboard_fastfood = "vexmoor.leaderboard_fastfood";
    static constexpr std::string_view leaderboard_cemetery = "vexmoor.leaderboard_cemetery";
    static constexpr std::string_view leaderboard_fly_zombie = "vexmoor.leaderboard_fly_zombie";
    static constexpr std::string_view leaderboard_grenade = "vexmoor.leaderboard_grenade";
    static constexpr std::string_view leaderboard_bow = "vexmoor.leaderboard_bow";
    static constexpr std::string_view leaderboard_tactical = "vexmoor.leaderboard_tactical";

    // Belongs to neither array, so code that walks the two arrays does not meet it.
    static constexpr std::string_view event_kill_zombie = "vexmoor.event_kill_zombie";

    // Each achievement constant above has to be repeated here by hand. The size is part of the
    // type: one name too many does not compile, while one too few compiles and leaves an empty
    // view at the end.
    static constexpr std::array<std::string_view, 5> ACHIEVEMENTS = {
        achievement_zombie_hunter, achievement_city_explorer, achievement_the_fury, achievement_initiated,
        achievement_the_gourmet};
    // The same rule holds here: a new leaderboard needs its constant, its entry and a size raised
    // from 10 to 11.
    static constexpr std::array<std::string_view, 10> LEADERBOARDS = {
        leaderboard_city,     leaderboard_subway,   leaderboard_port,       leaderboard_sniper,
        leaderboard_fastfood, leaderboard_cemetery, leaderboard_fly_zombie, leaderboard_grenade,
        leaderboard_bow,      leaderboard_tactical};
};

} // namespace Vexmoor
