#pragma once

#include "engine/core/Ref.h"
#include "game/level/LevelSettings.h"
#include "game/ui/hud/GameScoreResult.h"
#include "game/ui/menus/BaseMenu.h"
#include "game/ui/menus/IMenuData.h"

namespace Vexmoor {

// What the score screen shows of a level's end, as the HUD's level end filled it: the player's
// experience bar fill (0..1 within the rank), coins and rank before and after the rewards, the
// result, the seconds played, the completed level's experience bonus and the rewards credited, the
// level played, and whether the screen comes back from the store.
class ScoreMenuData : public IMenuData
{
public:
    float startExperience = 0.0f;
    int startMoney = 0;
    int startLevel = 0;
    int endLevel = 0;
    int endMoney = 0;
    float endEperience = 0.0f;
    UI::Hud::GameScoreResult result = UI::Hud::GameScoreResult::Faild;
    float time = 0.0f;
    int completedExperience = 0;
    int rewardExperience = 0;
    int rewardMoney = 0;
    engine::Ref<LevelSettings> currentLevel;
    bool returnFromStore = false;
};

// The end-of-level screen (scene "Score"). Only what the menu stack needs is declared here: a screen
// opened with its data, closed by the back key; the screen itself comes with the result screens' issue.
class ScoreMenu : public Menu<ScoreMenuData>
{
public:
    void Open(const ScoreMenuData& /*data*/) override {}
};

} // namespace Vexmoor
