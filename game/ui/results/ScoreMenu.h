#pragma once

#include <string>
#include <vector>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/core/LanguageKey.h"
#include "game/core/Script.h"
#include "game/level/LevelSettings.h"
#include "game/level/Scoreboard.h"
#include "game/ui/hud/GameScoreResult.h"
#include "game/ui/menus/BaseMenu.h"
#include "game/ui/menus/IMenuData.h"
#include "game/ui/widgets/Bar.h"
#include "game/ui/widgets/LocalizedText.h"

namespace Vexmoor {

// What the score screen shows of a level's end (the level end has credited and saved it already).
class ScoreMenuData : public IMenuData
{
public:
    float startExperience = 0.0f;
    int startMoney = 0;
    int startLevel = 1;
    int endLevel = 1;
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

// One score row of the screen: icon, points and experience (each image shown only with its text).
class ScoreSlot final : public Script
{
public:
    void Set(const Scoreboard::Score& score);

    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    engine::Ref<engine::Image> m_icon;
    engine::Ref<engine::Image> m_pointsImage;
    engine::Ref<engine::Image> m_experienceImage;
    engine::Ref<engine::Text> m_pointsText;
    engine::Ref<engine::Text> m_experienceText;
};

// A score row's data as the older screens built it (used by no screen).
struct ScoreSlotData
{
    engine::Ref<engine::Sprite> icon;
    std::string info;
    int score = 0;
    int money = 0;
    int experience = 0;
    std::string text;

    ScoreSlotData(engine::Sprite* iconSprite, std::string infoText, int scoreValue, int moneyValue,
                  int experienceValue)
        : icon(iconSprite), info(std::move(infoText)), score(scoreValue), money(moneyValue),
          experience(experienceValue)
    {
    }
    ScoreSlotData(engine::Sprite* iconSprite, std::string infoText, int scoreValue, int moneyValue,
                  int experienceValue, std::string textValue)
        : ScoreSlotData(iconSprite, std::move(infoText), scoreValue, moneyValue, experienceValue)
    {
        text = std::move(textValue);
    }
};

// The end-of-level screen (scene "Score"): the result banner, the level's score rows one by one, the
// experience and coin rewards counting up, then the player's level, experience bar and coins moving from
// their old to their new values (a level-up fills the bar, raises the level and starts the next bar at
// 0, as many times as levels were gained). Reopened after the store, it shows the final state at once.
// Retry reports the restart and, for a run whose end was not reported yet, the failed level end, then
// starts the level again; the screen changes no saved data.
class ScoreMenu final : public Menu<ScoreMenuData>
{
public:
    static constexpr float WAIT_TIME = 0.2f;
    static constexpr const char* COUNTER_REWARDS_LOOP = "event:/Sounds/UI/Counter Rewards";
    static constexpr const char* COUNTER_RISER_LOOP = "event:/Sounds/UI/Counter Riser";
    static constexpr const char* RESTART_EVENT = "restart_level";

    void Open(const ScoreMenuData& data) override;
    void ToTheFront() override;
    void ToTheBottom() override;
    void OnBackPress() override { OnConinue(); }

    void OnReset();
    void OnStore();
    void OnStats();
    void OnConinue();
    void OnInfo();
    void OnCloseIndo();

    const ScoreMenuData& data() const { return m_data; }
    // The roll-up has run to its end (or the screen was opened after the store).
    bool IsRolledUp() const { return m_rolledUp; }

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnFrame() override;
    void OnDestroyed() override;

private:
    engine::Routine RollUp();
    void ShowStatus();
    void ShowRows(bool animated);
    void ShowRewards(bool shown);
    void SetLevel(int level);
    void SetMoney(int money);
    void SetExperience(float fill);
    static void PlaySound(const char* sound);
    static void StopLoops();

    engine::Ref<engine::GameObject> m_infoPanel;
    engine::Ref<engine::GameObject> m_infoNewItem;
    engine::Ref<engine::Text> m_coinText;
    engine::Ref<engine::Text> m_levelText;
    engine::Ref<Bar> m_experienceBar;
    engine::Ref<engine::Text> m_rewardExperienceText;
    engine::Ref<engine::Text> m_rewardMoneyText;
    engine::Ref<engine::Image> m_equalsImage;
    engine::Ref<engine::Image> m_rewardExperienceImage;
    engine::Ref<engine::Image> m_rewardMoneyImage;
    engine::Ref<engine::Text> m_statusText;
    engine::Ref<engine::Text> m_statusTimeText;
    engine::Ref<engine::Text> m_statusExperienceText;
    engine::Ref<engine::Image> m_statusBackground;
    engine::Ref<engine::Image> m_statusPointsImage;
    engine::Color m_statusCompletedMessageTextColor{0.0f, 1.0f, 0.0f, 1.0f};
    engine::Color m_statusFailMessageTextColor{1.0f, 0.0f, 0.0f, 1.0f};
    engine::Ref<engine::Sprite> m_statusCompletedBackground;
    engine::Ref<engine::Sprite> m_statusFaildBackground;
    std::vector<engine::Ref<ScoreSlot>> m_slots;
    std::vector<engine::Ref<engine::GameObject>> m_infoSlots;
    std::vector<engine::Ref<LocalizedText>> m_localizedTextInfoSlots;
    engine::Ref<LanguageKey> m_completedText;
    engine::Ref<LanguageKey> m_faildText;
    ScoreMenuData m_data;
    bool m_rolledUp = false;
};

} // namespace Vexmoor
