/*
 * Gives compile-time names to layer numbers, to the bit masks built from them and to tag strings.
 * Layers holds plain indices, Mask turns them into single bits and ORs those into the sets used
 * for queries, and Tags holds text. An index and a mask can share a name and a type but not a
 * value: Layers::ENEMY is 11 while Mask::ENEMY is 2048, so mixing them up compiles and selects the
 * wrong layers. The deleted constructors leave the classes usable only as scopes.
 */
#pragma once

#include <cstdint>
#include <string_view>

namespace Vexmoor {

// The physics layers, layer masks and object tags the code relies on; the project settings name
// the same layers and tags, so the authored scenes and the code share one numbering.
class LayersAndTags
{
public:
    LayersAndTags() = delete;

    // Indices run from 0 to 25, with 3, 6 and 7 unnamed. An index has to stay within 0 to 31 to
    // have a bit in the 32-bit masks.
    class Layers
    {
    public:
        Layers() = delete;

        static constexpr std::int32_t DEFAULT = 0;
        static constexpr std::int32_t TRANSPARENT_FX = 1;
        static constexpr std::int32_t IGNORE_RAYCAST = 2;
        static constexpr std::int32_t WATER = 4;
        static constexpr std::int32_t UI = 5;
        static constexpr std::int32_t PLAYER_COLLIDERS = 8;
        static constexpr std::int32_t EFFECT_COLLIDERS = 9;
        static constexpr std::int32_t WEAPON = 10;
        static constexpr std::int32_t ENEMY = 11;
        static constexpr std::int32_t PLAYER = 12;
        static constexpr std::int32_t GRENADE = 13;
        static constexpr std::int32_t ENEMY_COLLIDERS = 14;
        static constexpr std::int32_t NO_DIRECTIONAL_LIGHT = 15;
        static constexpr std::int32_t DINAMYC_OBJECT = 16;
        static constexpr std::int32_t BLOOD_WALL = 17;
        static constexpr std::int32_t ITEM = 18;
        static constexpr std::int32_t IGNORE_PLAYER = 19;
        static constexpr std::int32_t RAGDOLL = 20;
        static constexpr std::int32_t ZOMBIE_BODY_PART = 21;
        static constexpr std::int32_t SOLDIER = 22;
        static constexpr std::int32_t SOLDIER_COLLIDER = 23;
        // This layer has no constant in Mask and belongs to none of the combined masks, so queries
        // using those pass it by.
        static constexpr std::int32_t PREVIEW = 24;
        static constexpr std::int32_t DINAMYC_OBJECT_NO_REALTIME_LIGHT = 25;
    };

    // Bit n set for layer n.
    class Mask
    {
    public:
        Mask() = delete;

        // Masks are derived from the indices, so renumbering a layer carries through to the
        // combined sets. Layer 0 gives 1 << 0 = 1, so DEFAULT selects one layer and is not an
        // empty mask.
        static constexpr std::int32_t DEFAULT = 1 << Layers::DEFAULT;
        static constexpr std::int32_t TRANSPARENT_FX = 1 << Layers::TRANSPARENT_FX;
        static constexpr std::int32_t IGNORE_RAYCAST = 1 << Layers::IGNORE_RAYCAST;
        static constexpr std::int32_t WATER = 1 << Layers::WATER;
        static constexpr std::int32_t UI = 1 << Layers::UI;
        static constexpr std::int32_t PLAYER_COLLIDERS = 1 << Layers::PLAYER_COLLIDERS;
        static constexpr std::int32_t EFFECT_COLLIDERS = 1 << Layers::EFFECT_COLLIDERS;
        static constexpr std::int32_t WEAPON = 1 << Layers::WEAPON;
        static constexpr std::int32_t ENEMY = 1 << Layers::ENEMY;
        static constexpr std::int32_t PLAYER = 1 << Layers::PLAYER;
        static constexpr std::int32_t GRENADE = 1 << Layers::GRENADE;
        // Singular here, plural in Layers. This is bit 14 (16384), apart from ENEMY at bit 11
        // (2048); a mask with one does not match objects on the other.
        static constexpr std::int32_t ENEMY_COLLIDER = 1 << Layers::ENEMY_COLLIDERS;
        static constexpr std::int32_t NO_DIRECTIONAL_LIGHT = 1 << Layers::NO_DIRECTIONAL_LIGHT;
        static constexpr std::int32_t DINAMYC_OBJECT = 1 << Layers::DINAMYC_OBJECT;
        static constexpr std::int32_t BLOOD_WALL = 1 << Layers::BLOOD_WALL;
        static constexpr std::int32_t ITEM = 1 << Layers::ITEM;
        static constexpr std::int32_t IGNORE_PLAYER = 1 << Layers::IGNORE_PLAYER;
        static constexpr std::int32_t RAGDOLL = 1 << Layers::RAGDOLL;
        static constexpr std::int32_t ZOMBIE_BODY_PART = 1 << Layers::ZOMBIE_BODY_PART;
        static constexpr std::int32_t SOLDIER = 1 << Layers::SOLDIER;
        static constexpr std::int32_t SOLDIER_COLLIDER = 1 << Layers::SOLDIER_COLLIDER;
        // Bit 25, separate from DINAMYC_OBJECT at bit 16. A set meant to hit both kinds must list
        // both, as RAYCAST does; ENEMY_RAYCAST lists only bit 16.
        static constexpr std::int32_t DINAMYC_OBJECT_NO_REALTIME_LIGHT =
            1 << Layers::DINAMYC_OBJECT_NO_REALTIME_LIGHT;

        // Hitscan shots of the player and the turret, the player's aiming checks.
        static constexpr std::int32_t RAYCAST = ENEMY_COLLIDER | DINAMYC_OBJECT | BLOOD_WALL |
                                                ZOMBIE_BODY_PART | SOLDIER_COLLIDER |
                                                DINAMYC_OBJECT_NO_REALTIME_LIGHT;
        // Melee hit boxes and close attacks.
        static constexpr std::int32_t MEELE_WEAPON = ENEMY_COLLIDER;
        // Zombies' attack checks.
        static constexpr std::int32_t ENEMY_RAYCAST =
            PLAYER | DINAMYC_OBJECT | ZOMBIE_BODY_PART | SOLDIER_COLLIDER;
        // Compared with RAYCAST, this adds DEFAULT and PLAYER and leaves out BLOOD_WALL.
        static constexpr std::int32_t EXPLOSION_RAYCAST = DEFAULT | PLAYER | ENEMY_COLLIDER | DINAMYC_OBJECT |
                                                          ZOMBIE_BODY_PART | SOLDIER_COLLIDER |
                                                          DINAMYC_OBJECT_NO_REALTIME_LIGHT;
        // PLAYER, BLOOD_WALL and both soldier layers are absent, so a query with this mask ignores
        // them.
        static constexpr std::int32_t PHYSIC_ARROW =
            DEFAULT | ENEMY_COLLIDER | DINAMYC_OBJECT | ZOMBIE_BODY_PART;
        // Bits 14 and 21: 16384 + 2097152 = 2113536. Since DINAMYC_OBJECT and BLOOD_WALL are
        // absent, a cast with this mask alone cannot tell that one of them stands in the way.
        static constexpr std::int32_t AUTO_SHOT = ENEMY_COLLIDER | ZOMBIE_BODY_PART;
        // Line-of-fire check of the soldiers and the companion.
        static constexpr std::int32_t SOLDIER_CHECK_RAYCAST =
            PLAYER | DINAMYC_OBJECT | BLOOD_WALL | SOLDIER_COLLIDER;
        // Differs from SOLDIER_CHECK_RAYCAST: DEFAULT and ENEMY_COLLIDER are added and
        // SOLDIER_COLLIDER is dropped, so the two masks can report different first hits along the
        // same line.
        static constexpr std::int32_t SOLDIER_RAYCAST =
            DEFAULT | PLAYER | ENEMY_COLLIDER | DINAMYC_OBJECT | BLOOD_WALL;
        // Uses the ENEMY layer, bit 11, whereas SOLDIER_MEELE below uses the enemy collider layer,
        // bit 14.
        static constexpr std::int32_t SOLDIER_CAST = ENEMY;
        static constexpr std::int32_t SOLDIER_MEELE = ENEMY_COLLIDER;
        // 16384 + 65536 = 81920; DEFAULT is not included, unlike in PHYSIC_ARROW.
        static constexpr std::int32_t PHYSICS_M4_GRENADE = ENEMY_COLLIDER | DINAMYC_OBJECT;
    };

    // Compared exactly with an object's tag.
    class Tags
    {
    public:
        Tags() = delete;

        static constexpr std::string_view UNTAGGED = "Untagged";
        static constexpr std::string_view RESPAWN = "Respawn";
        static constexpr std::string_view FINISH = "Finish";
        static constexpr std::string_view EDITOR_ONLY = "EditorOnly";
        static constexpr std::string_view MAIN_CAMERA = "MainCamera";
        static constexpr std::string_view PLAYER = "Player";
        static constexpr std::string_view GAME_CONTROLLER = "GameController";
        static constexpr std::string_view ITEM = "Item";
        // The space is part of the value, as in "Jump Obstacle"; "BloodWall" would not match. A
        // tag is also independent of the layer with the same constant name, so setting one does
        // not set the other.
        static constexpr std::string_view BLOOD_WALL = "Blood Wall";
        static constexpr std::string_view ZOMBIE = "Zombie";
        static constexpr std::string_view GLASS = "Glass";
        static constexpr std::string_view CIVIL = "Civil";
        static constexpr std::string_view SOLDIER = "Soldier";
        static constexpr std::string_view CAT = "Cat";
        static constexpr std::string_view JUMP_OBSTACLE = "Jump Obstacle";
        static constexpr std::string_view EXPLOSIVE = "Explosive";
        static constexpr std::string_view TURRET = "Turret";
    };
};

} // namespace Vexmoor
