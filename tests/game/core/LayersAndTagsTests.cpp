/*
 * Guards the layer, mask and tag constants against accidental change. The first test compares the
 * masks with fixed numbers; the second loads the content's project settings and checks that names,
 * indexes and single-layer masks agree with the code. Renaming or moving a layer or tag on one
 * side only therefore fails here.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "game/core/LayersAndTags.h"

namespace {

using Vexmoor::LayersAndTags;

TEST(LayersAndTags, CompositeMasksHoldTheirLayers)
{
    using M = LayersAndTags::Mask;
    // Each value is a sum of powers of two, one bit per layer. For example 81920 is 65536 + 16384,
    // so bits 16 and 14, and 2179073 is 2097152 + 65536 + 16384 + 1, so bits 21, 16, 14 and 0.
    const struct
    {
        const char* name;
        std::int32_t mask;
        std::int32_t value;
    } cases[] = {
        {"RAYCAST", M::RAYCAST, 44253184},
        {"MEELE_WEAPON", M::MEELE_WEAPON, 16384},
        {"ENEMY_RAYCAST", M::ENEMY_RAYCAST, 10555392},
        {"EXPLOSION_RAYCAST", M::EXPLOSION_RAYCAST, 44126209},
        {"PHYSIC_ARROW", M::PHYSIC_ARROW, 2179073},
        {"AUTO_SHOT", M::AUTO_SHOT, 2113536},
        {"SOLDIER_CHECK_RAYCAST", M::SOLDIER_CHECK_RAYCAST, 8589312},
        {"SOLDIER_RAYCAST", M::SOLDIER_RAYCAST, 217089},
        {"SOLDIER_CAST", M::SOLDIER_CAST, 2048},
        {"SOLDIER_MEELE", M::SOLDIER_MEELE, 16384},
        {"PHYSICS_M4_GRENADE", M::PHYSICS_M4_GRENADE, 81920},
        {"ENEMY_COLLIDER", M::ENEMY_COLLIDER, 16384},
        {"DINAMYC_OBJECT_NO_REALTIME_LIGHT", M::DINAMYC_OBJECT_NO_REALTIME_LIGHT, 33554432},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.mask, c.value) << c.name;
}

// The project settings of the content pack name the layers and tags the code uses.
TEST(LayersAndTags, MatchTheProjectSettingsOfTheContent)
{
    const char* root = std::getenv("VEX_SOURCE_DIR");
    // Must stop the test when the variable is unset, because building a std::string from a null
    // pointer is undefined behaviour.
    ASSERT_NE(root, nullptr);
    std::ifstream file(std::string(root) + "/content/project.json");
    ASSERT_TRUE(file.good());
    // Malformed JSON throws here, and a missing "layers" or "tags" key throws from at(), so either
    // fails the test rather than being skipped.
    const nlohmann::json project = nlohmann::json::parse(file);
    const nlohmann::json& layers = project.at("layers");

    using L = LayersAndTags::Layers;
    using M = LayersAndTags::Mask;
    const struct
    {
        const char* name;
        std::int32_t layer;
        std::int32_t mask; // 0: the layer has no single-layer mask
    } named[] = {
        {"DEFAULT", L::DEFAULT, M::DEFAULT},
        {"TRANSPARENT_FX", L::TRANSPARENT_FX, M::TRANSPARENT_FX},
        {"IGNORE_RAYCAST", L::IGNORE_RAYCAST, M::IGNORE_RAYCAST},
        {"WATER", L::WATER, M::WATER},
        {"UI", L::UI, M::UI},
        {"PLAYER_COLLIDERS", L::PLAYER_COLLIDERS, M::PLAYER_COLLIDERS},
        {"EFFECT_COLLIDERS", L::EFFECT_COLLIDERS, M::EFFECT_COLLIDERS},
        {"WEAPON", L::WEAPON, M::WEAPON},
        {"ENEMY", L::ENEMY, M::ENEMY},
        {"PLAYER", L::PLAYER, M::PLAYER},
        {"GRENADE", L::GRENADE, M::GRENADE},
        {"ENEMY_COLLIDERS", L::ENEMY_COLLIDERS, M::ENEMY_COLLIDER},
        {"NO_DIRECTIONAL_LIGHT", L::NO_DIRECTIONAL_LIGHT, M::NO_DIRECTIONAL_LIGHT},
        {"DINAMYC_OBJECT", L::DINAMYC_OBJECT, M::DINAMYC_OBJECT},
        {"BLOOD_WALL", L::BLOOD_WALL, M::BLOOD_WALL},
        {"ITEM", L::ITEM, M::ITEM},
        {"IGNORE_PLAYER", L::IGNORE_PLAYER, M::IGNORE_PLAYER},
        {"RAGDOLL", L::RAGDOLL, M::RAGDOLL},
        {"ZOMBIE_BODY_PART", L::ZOMBIE_BODY_PART, M::ZOMBIE_BODY_PART},
        {"SOLDIER", L::SOLDIER, M::SOLDIER},
        {"SOLDIER_COLLIDER", L::SOLDIER_COLLIDER, M::SOLDIER_COLLIDER},
        {"PREVIEW", L::PREVIEW, 0},
        {"DINAMYC_OBJECT_NO_REALTIME_LIGHT", L::DINAMYC_OBJECT_NO_REALTIME_LIGHT,
         M::DINAMYC_OBJECT_NO_REALTIME_LIGHT},
    };
    // Unused layer slots have empty names and are not counted. Matching the count with the table
    // catches a layer that was named in the project but not added here, which the loop over the
    // table alone would miss.
    int namedInProject = 0;
    for (const nlohmann::json& layer : layers)
        if (!layer.get<std::string>().empty()) ++namedInProject;
    EXPECT_EQ(namedInProject, static_cast<int>(std::size(named)));
    for (const auto& n : named) {
        // Looks the name up by the constant's index, so a right name in the wrong slot fails; an
        // index past the end throws.
        EXPECT_EQ(layers.at(static_cast<std::size_t>(n.layer)).get<std::string>(), n.name);
        if (n.mask != 0) {
            // ENEMY_COLLIDERS, for instance, must be layer 14, since its mask is 16384 and 1 << 14
            // is 16384.
            EXPECT_EQ(n.mask, 1 << n.layer) << n.name;
        }
    }

    using T = LayersAndTags::Tags;
    // Listed in the project's order, because the comparison goes position by position; a new tag
    // has to be inserted at the same place in both.
    const std::string_view tags[] = {
        T::UNTAGGED,        T::RESPAWN, T::FINISH,        T::EDITOR_ONLY, T::MAIN_CAMERA, T::PLAYER,
        T::GAME_CONTROLLER, T::ITEM,    T::BLOOD_WALL,    T::ZOMBIE,      T::GLASS,       T::CIVIL,
        T::SOLDIER,         T::CAT,     T::JUMP_OBSTACLE, T::EXPLOSIVE,   T::TURRET};
    const nlohmann::json& projectTags = project.at("tags");
    // Equal sizes are required first, so the loop covers every tag on both sides and does not run
    // past the project's list.
    ASSERT_EQ(projectTags.size(), std::size(tags));
    for (std::size_t i = 0; i < std::size(tags); ++i)
        EXPECT_EQ(projectTags.at(i).get<std::string>(), tags[i]);
}

} // namespace
