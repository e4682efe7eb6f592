/*
 * Connects names used in scene data to the C++ types and handlers of the result screens. Row and
 * panel classes are registered as components, while the menus register only their handlers here.
 * AchievementSlot does both, because its rows carry a collect button and also receive the load and
 * failure events of a rewarded video.
 */
#include "game/ui/results/ResultTypes.h"

#include "engine/content/TypeRegistry.h"
#include "game/ui/results/AchievementsMenu.h"
#include "game/ui/results/RankingMenu.h"
#include "game/ui/results/ScoreMenu.h"
#include "game/ui/results/StatsMenu.h"

namespace Vexmoor {

void RegisterResultTypes(engine::TypeRegistry& registry)
{
    registry.RegisterComponent<ScoreSlot>("ScoreSlot");
    registry.RegisterComponent<RankingLevelSlot>("RankingLevelSlot");
    registry.RegisterComponent<AchievementSlot>("AchievementSlot");
    registry.RegisterMethod<ScoreMenu>("OnReset", &ScoreMenu::OnReset);
    registry.RegisterMethod<ScoreMenu>("OnStore", &ScoreMenu::OnStore);
    registry.RegisterMethod<ScoreMenu>("OnStats", &ScoreMenu::OnStats);
    // Each string is the key for its handler and is independent of the C++ name, so renaming a
    // method must leave the string alone.
    registry.RegisterMethod<ScoreMenu>("OnConinue", &ScoreMenu::OnConinue);
    registry.RegisterMethod<ScoreMenu>("OnInfo", &ScoreMenu::OnInfo);
    registry.RegisterMethod<ScoreMenu>("OnCloseIndo", &ScoreMenu::OnCloseIndo);
    registry.RegisterMethod<StatsMenu>("OnClose", &StatsMenu::OnClose);
    registry.RegisterMethod<RankingMenu>("OnClose", &RankingMenu::OnClose);
    registry.RegisterMethod<AchievementsMenu>("OnClose", &AchievementsMenu::OnClose);
    registry.RegisterMethod<AchievementsMenu>("OnStats", &AchievementsMenu::OnStats);
    registry.RegisterMethod<AchievementSlot>("OnReward", &AchievementSlot::OnReward);
    registry.RegisterMethod<AchievementSlot>("OnLoadVideoReward", &AchievementSlot::OnLoadVideoReward);
    registry.RegisterMethod<AchievementSlot>("OnFailedVideoReward", &AchievementSlot::OnFailedVideoReward);
}

} // namespace Vexmoor
