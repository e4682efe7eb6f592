#pragma once

#include <deque>
#include <string_view>
#include <vector>

#include "game/data/AchievementData.h"
#include "game/data/LevelData.h"
#include "game/data/PlayerData.h"
#include "game/data/PropData.h"
#include "game/data/PropType.h"
#include "game/data/WeaponData.h"
#include "game/weapons/WeaponType.h"

namespace Vexmoor::Data {

// The root record of the saved game, and the document's root object (keys in field order).
//
// Records are found by id, the first match in list order, and made and appended the first time they are
// asked for; they are removed only by a new game. A record handed out stays where it is while the
// lists grow (they never move their records), until the root record's lists are replaced by a load or
// a new game.
class InternalGameData
{
public:
    std::deque<WeaponData> weapons;
    std::deque<LevelData> levels;
    std::deque<PropData> props;
    std::vector<PropType> enablesProps;
    std::deque<AchievementData> achievements;
    PlayerData player;
    Weapons::WeaponType selectedWeapon = Weapons::WeaponType::Beretta;
    double playedTime = 0.0; // seconds

    WeaponData& GetWeapon(Weapons::WeaponType weapon);
    // Ids compared ignoring letter case.
    LevelData& GetLevel(std::string_view level);
    // Ids compared exactly.
    AchievementData& GetAchievement(std::string_view achievementID);
    PropData& GetProp(PropType prop);

    // Selects the weapon only when its record (made when missing) is unlocked.
    void ChangeWeapon(Weapons::WeaponType weapon);

    // The prop's record is unlocked and the prop is switched on.
    bool IsEnableProp(PropType prop);
    // The prop is not switched on (whether or not it is owned).
    bool IsDisableProp(PropType prop) const;
    // Switches an unlocked prop on / off.
    void EnableProp(PropType prop);
    void DisableProp(PropType prop);

    // A new game: empty lists, a new player record (its handlers stay), Beretta selected, no played time.
    void Clear();

    void VisitFields(engine::FieldVisitor& visitor);
};

} // namespace Vexmoor::Data
