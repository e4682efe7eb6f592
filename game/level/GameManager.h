#pragma once

#include <set>

#include "engine/core/Ref.h"
#include "game/core/Singleton.h"
#include "game/data/GameDifficultyStats.h"
#include "game/data/PropType.h"
#include "game/data/SkinID.h"
#include "game/level/LevelSettings.h"
#include "game/level/TutorialAction.h"
#include "game/weapons/AttachmentId.h"
#include "game/weapons/BulletType.h"
#include "game/weapons/WeaponType.h"

namespace Vexmoor {

class SceneSettings;

// The level director, as the saved game's coin economy, the weapons and the player reach it: the
// economy values read from remote configuration, the running level and its current scene, and the
// tutorial actions the player's input reports. Only these members are declared here; the director
// itself comes with the level flow. The getters are pure reads.
class GameManager : public Singleton<GameManager>
{
public:
    // The running (or selected) level; null when none is set.
    LevelSettings* CurrentLevel() const { return m_currentLevel.get(); }
    void SetCurrentLevel(LevelSettings* level) { m_currentLevel = level; }

    // The settings of the scene now playing; null when no level runs (always null until the level
    // flow plays levels).
    SceneSettings* GetCurrentScene() const { return nullptr; }

    // Tutorial actions reached since the script started (not consumed).
    void CompletedTutorialAction(TutorialAction action) { m_tutorialActions.insert(action); }
    bool HasTutorialAction(TutorialAction action) const { return m_tutorialActions.contains(action); }

    // The weapon's price; -1 for a weapon without a key.
    virtual int GetWeaponPrice(Weapons::WeaponType weapon) const = 0;
    // The attachment's price; -1 for an id without a key.
    virtual int GetAttachmentPrice(Weapons::AttachmentId attachment) const = 0;
    // 1000 for every skin.
    virtual int GetSkinPrice(Data::SkinID skin) const = 0;
    // The radar's price; -1 for any other prop.
    virtual int GetPropPrice(Data::PropType prop) const = 0;
    // The price of one purchase of that ammunition; 0 without a key.
    virtual int GetBulletPrice(Weapons::WeaponType weapon, Weapons::BulletType bullet) const = 0;
    // The length of a rental in seconds; 0 without a key.
    virtual float GetWeaponRentalTime(Weapons::WeaponType weapon) const = 0;
    // The ammunition granted with a rental; 0 without a key.
    virtual int GetWeaponRentalAmmo(Weapons::WeaponType weapon) const = 0;
    // The multipliers of the current difficulty; all 0 outside Normal, Hard and Extreme.
    virtual Data::GameDifficultyStats GetDifficultyStats() const = 0;

private:
    std::set<TutorialAction> m_tutorialActions;
    engine::Ref<LevelSettings> m_currentLevel;
};

} // namespace Vexmoor
