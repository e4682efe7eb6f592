#pragma once

#include <vector>

#include "engine/content/ScriptableAsset.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "game/weapons/BulletType.h"

namespace Vexmoor::Data {
class PlayerSettings;
}

namespace Vexmoor::Weapons {
class WeaponSettings;
}

namespace Vexmoor {

class LevelSettings;

// What a new game is given: coins, weapons with their ammunition, and the levels unlocked from the
// start. The operations act on the current game (GameData) through the weapon and level records and
// let their errors through.
class StartGameSettings : public engine::ScriptableAsset
{
public:
    struct Bullet
    {
        Weapons::BulletType type = Weapons::BulletType::Default;
        int count = 0;

        void VisitFields(engine::FieldVisitor& visitor);
    };

    struct Weapon
    {
        engine::Ref<Weapons::WeaponSettings> settings;
        std::vector<Bullet> bullets;

        void VisitFields(engine::FieldVisitor& visitor);
    };

    // A new game: the coins (through the player settings), the start grant of every weapon, the
    // start levels.
    virtual void Initialize();
    // Every start after a load: the start grant of every start weapon not owned, the start levels;
    // no coins again.
    virtual void Check();
    // The start grant of one entry: the weapon unlocked, then each bullet row unlocked and added.
    static void UnlockWeapon(const Weapon& entry);
    // Unlocks every start level at Normal, Hard and Extreme.
    void UnlockLevels();
    // The levels unlocked from the start.
    const std::vector<engine::Ref<LevelSettings>>& Levels() const { return m_levels; }

    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    engine::Ref<Data::PlayerSettings> m_playerSettings;
    int m_money = 0;
    std::vector<Weapon> m_weapons;
    std::vector<engine::Ref<LevelSettings>> m_levels;
};

} // namespace Vexmoor
