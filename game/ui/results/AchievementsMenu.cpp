/*
 * Opening the screen starts a routine that waits for the service's achievement records and hands
 * each to the row with the same id. A row then derives its whole look from that record and from
 * the delivery mark in GameData. IsPendingDelivered is the gate for everything about rewards: it
 * enables the button, prepares the rewarded ad and guards the payment. Every way of collecting
 * ends in DeliveredReward, which pays, marks and saves in that order.
 */
#include "game/ui/results/AchievementsMenu.h"

#include <cmath>

#include "game/core/AudioManager.h"
#include "game/core/Utility.h"
#include "game/data/GameData.h"
#include "game/services/GamesServiceIds.h"
#include "game/services/RemoteEconomy.h"
#include "game/services/gamesservice/WaitForLoadAchievements.h"
#include "game/ui/menus/MenuManager.h"
#include "game/ui/menus/PopupMenu.h"
#include "game/ui/results/StatsMenu.h"
#include "game/ui/store/StorePurchase.h"
#include "game/ui/widgets/LocalizedText.h"

namespace Vexmoor {

namespace {
void PlayBuy()
{
    if (AudioManager* audio = AudioManager::Instance()) audio->Play("UI", "", "Button Buy");
}
} // namespace

// Translates the row's own enum into the service's id, which is also the key used for GameData's
// delivery records and RemoteEconomy's rewards. A value outside the enum gives an empty view.
std::string_view AchievementSlot::AchievementToString(Achievement id)
{
    switch (id) {
    case Achievement::ZombieHunter:
        return GamesServiceIds::achievement_zombie_hunter;
    case Achievement::CityExplorer:
        return GamesServiceIds::achievement_city_explorer;
    case Achievement::TheFury:
        return GamesServiceIds::achievement_the_fury;
    case Achievement::Initiated:
        return GamesServiceIds::achievement_initiated;
    case Achievement::TheGourmet:
        return GamesServiceIds::achievement_the_gourmet;
    }
    return {};
}

bool AchievementSlot::Equals(std::string_view other) const
{
    return AchievementToString(m_id) == other;
}

// May run again for the same row each time the list is loaded. An ad is prepared only while a
// reward is waiting, so finished and locked rows load none.
void AchievementSlot::Initialize(const engine::Achievement& record)
{
    m_achievementData = record;
    m_initialized = true;
    m_isRewardLoad = false;
    if (IsPendingDelivered()) {
        m_rewarded = GetComponent<AdsRewarded>();
        if (AdsRewarded* ad = m_rewarded.get()) {
            // Old listeners go first, or a second load would make each ad event call this row
            // twice. This clears the listeners of others on the same AdsRewarded too.
            ad->OnUserEarnedRewardEvent.RemoveAllListeners();
            ad->OnAdFailedToShowEvent.RemoveAllListeners();
            ad->OnAdClosedEvent.RemoveAllListeners();
            ad->OnUserEarnedRewardEvent.AddListener(this, &AchievementSlot::OnVideoReward);
            ad->OnAdFailedToShowEvent.AddListener(this, &AchievementSlot::OnVideClose);
            ad->OnAdClosedEvent.AddListener(this, &AchievementSlot::OnVideClose);
            ad->Load();
        }
    }
    UpdateMenu();
}

// True when the record has arrived, game data exists, the achievement is unlocked and no delivery
// time is stored. A row that never got a record is therefore never pending.
bool AchievementSlot::IsPendingDelivered() const
{
    Data::GameData* game = Data::GameData::Instance();
    if (!m_initialized || game == nullptr || m_achievementData.state != engine::AchievementState::Unlocked)
        return false;
    return game->GetAchievement(AchievementToString(m_id)).deliveredTime <= 0;
}

// Gives 0 to 100. An incremental achievement at 30 of 120 steps gives 25; any other is 0 until it
// is unlocked, then 100. An incremental one without a step total is treated the same way, which
// avoids a division by zero.
float AchievementSlot::PercentComplete() const
{
    if (m_achievementData.isIncremental && m_achievementData.totalSteps > 0)
        return 100.0f * static_cast<float>(m_achievementData.currentSteps) /
               static_cast<float>(m_achievementData.totalSteps);
    return m_achievementData.state == engine::AchievementState::Unlocked ? 100.0f : 0.0f;
}

void AchievementSlot::UpdateMenu()
{
    if (engine::Text* info = m_infoText.get()) info->SetText(LocalizedText::TextOf(m_text.get()));
    // The image takes a fraction, so the percentage is scaled back: 25 becomes 0.25.
    if (engine::Image* bar = m_bar.get()) bar->SetFillAmount(PercentComplete() / 100.0f);
    if (engine::Image* led = m_led.get())
        led->SetEnabled(m_achievementData.state == engine::AchievementState::Unlocked);
    const bool pending = IsPendingDelivered();
    if (engine::Button* button = m_button.get()) button->SetEnabled(pending);
    if (engine::GameObject* light = m_light.get()) light->SetActive(pending);
    if (engine::GameObject* hand = m_hand.get()) hand->SetActive(pending);
    if (engine::Text* reward = m_rewardText.get())
        reward->SetText(
            pending ? std::string("-")
                    : Utility::MoneyToString(RemoteEconomy::GetAchievementReward(AchievementToString(m_id))));
}

// With an ad ready the player is asked first, and nothing is paid until an answer or an ad event
// arrives. Otherwise the plain reward is paid at once.
void AchievementSlot::OnReward()
{
    if (!IsPendingDelivered()) return;
    if (m_isRewardLoad) {
        // The popup's actions run later, when the row may be gone, so they hold a Ref and test it
        // instead of capturing this.
        const engine::Ref<AchievementSlot> self(this);
        BaseMenu::ShowPopup(
            m_showVideoRewardMessage.get(), m_buttonNoText.get(), m_buttonYesText.get(),
            [self] {
                if (AchievementSlot* slot = self.get()) slot->OnDelivered();
            },
            [self] {
                AchievementSlot* slot = self.get();
                if (AdsRewarded* ad = slot != nullptr ? slot->m_rewarded.get() : nullptr) ad->Show();
            },
            false);
        return;
    }
    DeliveredReward(1.0f);
    PlayBuy();
    UpdateMenu();
}

void AchievementSlot::OnDelivered()
{
    DeliveredReward(1.0f);
    PlayBuy();
    ClosePopup();
    UpdateMenu();
}

// Pays double, so a reward of 150 gives 300 coins. The popup is not closed here; that is left to
// OnVideClose when the ad closes.
void AchievementSlot::OnVideoReward()
{
    DeliveredReward(2.0f);
    UpdateMenu();
}

// Handles both a closed ad and one that failed to show, and pays nothing itself. If the ad gave no
// reward, the achievement is still pending and UpdateMenu keeps its button enabled.
void AchievementSlot::OnVideClose()
{
    ClosePopup();
    PlayBuy();
    UpdateMenu();
}

void AchievementSlot::OnFailedVideoReward()
{
    DeliveredReward(1.0f);
    ClosePopup();
    PlayBuy();
    UpdateMenu();
}

// Pop removes whatever menu is on top, so the type is checked first. Without the check, a call
// after the popup had already closed would close the achievements screen instead.
void AchievementSlot::ClosePopup()
{
    const MenuManager* menus = MenuManager::Instance();
    if (menus != nullptr && dynamic_cast<const PopupMenu*>(menus->Top()) != nullptr) MenuManager::Pop();
}

void AchievementSlot::DeliveredReward(float multiplier)
{
    // Only a reward still pending is delivered: the ad's reward may arrive after the reward was
    // collected another way (or twice), and must then pay nothing.
    if (!IsPendingDelivered()) return;
    // Not null here: IsPendingDelivered has just answered true, which it does only when the
    // instance exists.
    Data::GameData* game = Data::GameData::Instance();
    const int reward = RemoteEconomy::GetAchievementReward(AchievementToString(m_id));
    const int coins = static_cast<int>(std::floor(static_cast<float>(reward) * multiplier));
    if (Data::PlayerSettings* settings = m_playerSettings.get())
        settings->EarnMoney(coins);
    else
        game->Player().EarnCoins(coins, game->MaxMoney());
    // Marked after paying and before saving, so the coins and the mark go into the same save; with
    // only one of them stored, the reward could be lost or paid again.
    game->GetAchievement(AchievementToString(m_id)).Delivered();
    StorePurchase::Save();
}

void AchievementSlot::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_playerSettings", m_playerSettings);
    engine::Field(visitor, "m_text", m_text);
    engine::Field(visitor, "m_id", m_id);
    engine::Field(visitor, "m_showVideoRewardMessage", m_showVideoRewardMessage);
    engine::Field(visitor, "m_buttonYesText", m_buttonYesText);
    engine::Field(visitor, "m_buttonNoText", m_buttonNoText);
    engine::Field(visitor, "m_bar", m_bar);
    engine::Field(visitor, "m_led", m_led);
    engine::Field(visitor, "m_infoText", m_infoText);
    engine::Field(visitor, "m_rewardText", m_rewardText);
    engine::Field(visitor, "m_button", m_button);
    engine::Field(visitor, "m_light", m_light);
    engine::Field(visitor, "m_hand", m_hand);
}

void AchievementsMenu::Open()
{
    StartRoutine(Load());
}

// Runs as a coroutine, so Open returns while the records are still on their way. The blocker
// stands in for the content until every matching row is filled, which keeps half-initialized rows
// from being seen or pressed.
engine::Routine AchievementsMenu::Load()
{
    m_loaded = false;
    if (engine::GameObject* blocker = m_loadingBlocker.get()) blocker->SetActive(true);
    if (engine::GameObject* content = m_content.get()) content->SetActive(false);
    WaitForLoadAchievements wait;
    co_await wait;
    for (const engine::Achievement& achievement : wait.GetAchievements()) {
        AchievementSlot* slot = nullptr;
        // Records with no row on this screen are skipped, and rows with no record keep their
        // previous state.
        if (TryGetSlot(achievement.id, slot)) slot->Initialize(achievement);
    }
    if (engine::GameObject* content = m_content.get()) content->SetActive(true);
    if (engine::GameObject* blocker = m_loadingBlocker.get()) blocker->SetActive(false);
    m_loaded = true;
}

// Answers the first row whose id matches, passing over empty references. The out parameter is set
// to null on failure, so it never keeps a stale row.
bool AchievementsMenu::TryGetSlot(std::string_view id, AchievementSlot*& slot) const
{
    for (const engine::Ref<AchievementSlot>& entry : m_slots)
        if (AchievementSlot* row = entry.get(); row != nullptr && row->Equals(id)) {
            slot = row;
            return true;
        }
    slot = nullptr;
    return false;
}

void AchievementsMenu::OnClose()
{
    MenuManager::Pop();
}

void AchievementsMenu::OnStats()
{
    MenuManager::Push<StatsMenu>(engine::LoadSceneMode::Additive);
}

void AchievementsMenu::VisitFields(engine::FieldVisitor& visitor)
{
    Menu<>::VisitFields(visitor);
    engine::Field(visitor, "m_content", m_content);
    engine::Field(visitor, "m_loadingBlocker", m_loadingBlocker);
    engine::Field(visitor, "m_slots", m_slots);
}

} // namespace Vexmoor
