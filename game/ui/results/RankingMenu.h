#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "game/core/Pool.h"
#include "game/core/Script.h"
#include "game/level/LevelSettings.h"
#include "game/ui/menus/BaseMenu.h"

namespace Vexmoor {

// One level's leaderboard panel: the top three scores with their players' names (entries indexed by
// rank, 1 to 3; entry 0 is never written) and the player's own rank, score and name. A board without
// a score of the player (or a player signed out) shows the podium only: the player's line is hidden.
class RankingLevelSlot : public Script
{
public:
    struct Podium
    {
        std::vector<engine::Ref<engine::Text>> nameTexts;
        std::vector<engine::Ref<engine::Text>> scoreTexts;
        std::vector<std::string> userIDs;

        void VisitFields(engine::FieldVisitor& visitor);
    };

    static constexpr int PODIUM_ROWS = 3;

    // Fills the panel from the leaderboard (the level is not used).
    engine::Routine Initialized(std::string id, LevelSettings* settings);

    const Podium& podium() const { return m_podium; }
    engine::Text* UserRankText() const { return m_userRankText.get(); }

    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    void ShowPlayerLine(bool shown);

    Podium m_podium;
    engine::Ref<engine::Text> m_userRankText;
    engine::Ref<engine::Text> m_userScoreText;
    engine::Ref<engine::Text> m_userNameText;
};

// The leaderboards of the practice and survival levels (scene "Ranking"): one panel per level, loaded
// one after another behind the loading blocker, then shown all at once.
class RankingMenu final : public Menu<>
{
public:
    static constexpr int POOL_SIZE = 8;

    void Open() override;
    void OnClose();
    bool IsLoaded() const { return m_loaded; }
    std::vector<RankingLevelSlot*> PracticePanels() const;
    std::vector<RankingLevelSlot*> SurvivalPanels() const;

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;

private:
    engine::Routine Load();

    engine::Ref<RankingLevelSlot> m_slotTemplate;
    engine::Ref<engine::Transform> m_practiceContainer;
    engine::Ref<engine::Transform> m_survivalContainer;
    std::vector<engine::Ref<LevelSettings>> m_practiceLevels;
    std::vector<engine::Ref<LevelSettings>> m_survivalLevels;
    engine::Ref<engine::GameObject> m_content;
    engine::Ref<engine::GameObject> m_loadingBlocker;
    std::unique_ptr<Pool<RankingLevelSlot>> m_practiceCache;
    std::unique_ptr<Pool<RankingLevelSlot>> m_survivalCache;
    std::vector<engine::Ref<RankingLevelSlot>> m_practicePanels;
    std::vector<engine::Ref<RankingLevelSlot>> m_survivalPanels;
    bool m_loaded = false;
};

} // namespace Vexmoor
