#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"
#include "engine/services/GamesServiceTypes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/LanguageKey.h"
#include "game/core/Script.h"
#include "game/data/PlayerSettings.h"
#include "game/services/ads/AdsRewarded.h"
#include "game/ui/menus/BaseMenu.h"

namespace Vexmoor {

// One achievement's row: its progress as the games service reports it and, once complete, its coin
// reward to collect. With a rewarded video loaded, collecting first offers to double the reward by
// watching it. A reward is delivered once: every delivery checks that it is still pending, whatever
// the order in which the ad's reward and closed events arrive; each delivery is saved at once.
class AchievementSlot final : public Script
{
public:
    using RequiredComponents = engine::Requires<AdsRewarded>;

    enum class Achievement : std::int32_t
    {
        ZombieHunter = 0,
        CityExplorer = 1,
        TheFury = 2,
        Initiated = 3,
        TheGourmet = 4,
    };

    void Initialize(const engine::Achievement& record);
    bool IsPendingDelivered() const;
    void UpdateMenu();
    void OnReward();
    void OnDelivered();
    void OnVideoReward();
    void OnVideClose();
    void OnLoadVideoReward() { m_isRewardLoad = true; }
    void OnFailedVideoReward();
    void DeliveredReward(float multiplier);
    bool Equals(std::string_view other) const;
    static std::string_view AchievementToString(Achievement id);

    Achievement Id() const { return m_id; }
    engine::Button* CollectButton() const { return m_button.get(); }

    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    // The record's completion, 0..100.
    float PercentComplete() const;
    // Pops the double-reward popup when it is the top menu.
    static void ClosePopup();

    engine::Ref<Data::PlayerSettings> m_playerSettings;
    engine::Ref<LanguageKey> m_text;
    Achievement m_id = Achievement::ZombieHunter;
    engine::Ref<LanguageKey> m_showVideoRewardMessage;
    engine::Ref<LanguageKey> m_buttonYesText;
    engine::Ref<LanguageKey> m_buttonNoText;
    engine::Ref<engine::Image> m_bar;
    engine::Ref<engine::Image> m_led;
    engine::Ref<engine::Text> m_infoText;
    engine::Ref<engine::Text> m_rewardText;
    engine::Ref<engine::Button> m_button;
    engine::Ref<engine::GameObject> m_light;
    engine::Ref<engine::GameObject> m_hand;
    engine::Ref<AdsRewarded> m_rewarded;
    engine::Achievement m_achievementData;
    bool m_initialized = false;
    bool m_isRewardLoad = false;
};

// The game's five achievements (scene "Achievements"), each an authored row filled from the games
// service behind the loading blocker.
class AchievementsMenu final : public Menu<>
{
public:
    void Open() override;
    bool TryGetSlot(std::string_view id, AchievementSlot*& slot) const;
    void OnClose();
    void OnStats();
    bool IsLoaded() const { return m_loaded; }

    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    engine::Routine Load();

    engine::Ref<engine::GameObject> m_content;
    engine::Ref<engine::GameObject> m_loadingBlocker;
    std::vector<engine::Ref<AchievementSlot>> m_slots;
    bool m_loaded = false;
};

} // namespace Vexmoor

template <> struct engine::EnumNames<Vexmoor::AchievementSlot::Achievement>
{
    static constexpr EnumEntry entries[] = {
        {"ZombieHunter", 0}, {"CityExplorer", 1}, {"TheFury", 2}, {"Initiated", 3}, {"TheGourmet", 4}};
};
