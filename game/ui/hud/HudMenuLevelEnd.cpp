// The HUD's level end, the player's death and the revival by rewarded video.

#include <fmt/format.h>

#include <chrono>
#include <cmath>
#include <exception>
#include <memory>
#include <utility>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "game/core/AudioManager.h"
#include "game/core/Log.h"
#include "game/data/GameData.h"
#include "game/data/GameDifficultyStats.h"
#include "game/data/PlayerSettings.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSettings.h"
#include "game/level/SceneSettings.h"
#include "game/level/Scoreboard.h"
#include "game/player/PlayerHandler.h"
#include "game/services/RemoteEconomy.h"
#include "game/services/ServicesManager.h"
#include "game/services/ads/AdsInterstitial.h"
#include "game/services/ads/AdsRewarded.h"
#include "game/ui/hud/HUDFadeImages.h"
#include "game/ui/hud/HUDLevelEndAnimation.h"
#include "game/ui/hud/HUDObjectivesController.h"
#include "game/ui/hud/HudFullscreenDialogue.h"
#include "game/ui/hud/HudGraphics.h"
#include "game/ui/hud/HudLevelRun.h"
#include "game/ui/hud/HudMenu.h"
#include "game/ui/menus/MenuManager.h"
#include "game/ui/menus/TalkController.h"
#include "game/ui/results/ScoreMenu.h"
#include "game/weapons/Weapon.h"

namespace Vexmoor::UI::Hud {

using Player::PlayerHandler;

namespace {
// Picked for any result other than Faild, whereas CreditRewards pays the result bonus for
// Completed alone.
constexpr const char* COMPLETED_LOG = "<color=teal>OpenseScore:</color> {0} --> {1}";
constexpr const char* FAILED_LOG = "<color=brown>OpenseScore:</color> {0} --> {1}";
constexpr const char* UI_SOUNDS = "UI";

void PlayButtonSound()
{
    if (AudioManager* audio = AudioManager::Instance()) audio->Play(UI_SOUNDS, "", HudMenu::BUTTON_SOUND);
}

// The result's bonus: floor(multiplier x (level multiplier x points)), in single precision, the inner
// product first.
int ResultBonus(float difficulty, float level, int points)
{
    // The floor drops the fraction: difficulty 1.5, level 1.25 and 50 points give 1.25 x 50 =
    // 62.5, then 93.75, so 93.
    return static_cast<int>(std::floor(difficulty * (level * static_cast<float>(points))));
}
} // namespace

bool HudMenu::IsInterstitial() const
{
    return LevelRun().IsInterstitial();
}

bool HudMenu::IsScoreOpened() const
{
    return LevelRun().scoreOpened;
}

// ---- The level end --------------------------------------------------------------------------------

void HudMenu::OpenScore(GameScoreResult result, std::string_view reason)
{
    HudLevelRun& run = LevelRun();
    if (run.scoreOpened) return;
    run.scoreOpened = true;
    // fmt checks literal format strings at compile time; this one is chosen while running, hence
    // fmt::runtime.
    engine::Debug::Log(
        fmt::format(fmt::runtime(result != GameScoreResult::Faild ? COMPLETED_LOG : FAILED_LOG),
                    engine::EnumName(result), reason));
    if (GameManager* manager = GameManager::Instance()) manager->KillGameManager();
    // The reason becomes an owned string because the routine outlives this call, and a view kept
    // across its waits could point at freed text.
    m_levelEndRoutine = StartRoutine(LevelEndRoutine(result, std::string(reason)));
}

// Runs the level end in order: credit, stop the play, wait, show the banner for its own length,
// then hand over to the score screen. The score data is shared so that it stays alive in the
// routine through the waits, from CreditRewards to FinishLevelEnd.
engine::Routine HudMenu::LevelEndRoutine(GameScoreResult result, std::string reason)
{
    auto score = std::make_shared<ScoreMenuData>();
    CreditRewards(result, reason, *score);
    StopPlayForLevelEnd();
    co_await engine::WaitForSeconds(LEVEL_END_WAIT);

    Hud::SetActive(m_levelEndAnimation, true);
    HUDLevelEndAnimation* banner = m_levelEndAnimation.get();
    // Without a banner the length is 0, so the routine goes on to the score screen instead of
    // waiting for an animation that does not exist.
    const float length = banner != nullptr ? banner->ShowAnimation(result) : 0.0f;
    co_await engine::WaitForSeconds(length);

    // The score screen replaces every screen: it waits for a menu scene that loads now.
    while (const MenuManager* menus = MenuManager::Instance()) {
        if (!menus->IsLoading()) break;
        co_await engine::NextFrame();
    }
    FinishLevelEnd(score);
}

// Everything before the first wait, so that a level end interrupted later (the application closed
// during the banner) has already credited and saved.
void HudMenu::CreditRewards(GameScoreResult result, std::string_view reason, ScoreMenuData& score)
{
    LevelSettings* level = CurrentLevel();
    const GameManager* manager = GameManager::Instance();
    Data::PlayerSettings* settings = PlayerSettings();
    Data::GameData* game = Data::GameData::Instance();
    const bool completed = result == GameScoreResult::Completed;
    // These fields are filled before the check below, so the score screen still has its result,
    // time and level when nothing can be credited.
    score.result = result;
    score.time = LevelRun().gameTime;
    score.currentLevel = level;
    score.returnFromStore = false;
    // Leaving here also skips the save and the OnLevelEnd event, so listeners hear nothing of such
    // a level end.
    if (level == nullptr || settings == nullptr || game == nullptr) {
        Log::Error("HudMenu: the level end credits nothing: no ",
                   level == nullptr ? "level" : (settings == nullptr ? "player settings" : "game data"));
        return;
    }

    const Data::GameDifficultyStats difficulty =
        manager != nullptr ? manager->GetDifficultyStats() : Data::GameDifficultyStats();
    const ScoreData points = RemoteEconomy::GetScoreData();
    const auto [boardMoney, boardExperience] =
        level->scoreboard ? level->scoreboard->GetMoneyAndExperience(*level) : std::pair<int, int>{0, 0};
    // The start values must be read before the rewards are earned, and the end values after: the
    // score screen gets both sides of the change.
    score.startExperience = settings->NormalizeExperience();
    score.startLevel = game->Player().Level();
    score.startMoney = game->Player().Money();

    // The result bonus is for completed levels only, while the scoreboard's share is added
    // whatever the result. With a bonus of 93 and 40 from the board, completedExperience is 93 and
    // rewardExperience is 133; a failed level would give 0 and 40.
    const int resultExperience =
        completed ? ResultBonus(difficulty.experience, level->experienceMultiplier, points.completed) : 0;
    const int resultMoney =
        completed ? ResultBonus(difficulty.money, level->moneyMultiplier, points.completed) : 0;
    score.completedExperience = resultExperience;
    score.rewardExperience = resultExperience + boardExperience;
    score.rewardMoney = resultMoney + boardMoney;
    // Earning and recording have separate handlers, so an exception in one does not prevent the
    // other, the save or the event. If EarnExperience throws, EarnMoney is skipped, and the end
    // values below show what the player really has.
    try {
        settings->EarnExperience(score.rewardExperience);
        settings->EarnMoney(score.rewardMoney);
    } catch (const std::exception& error) {
        Log::Exception(error, "HudMenu: the level end's rewards of ", level->name());
    }
    score.endEperience = settings->NormalizeExperience();
    score.endLevel = game->Player().Level();
    score.endMoney = game->Player().Money();
    try {
        if (completed) {
            // The record takes the run's time, in seconds as a double, converted to TimeSpan; the
            // score screen was given gameTime instead.
            const auto time =
                std::chrono::duration_cast<TimeSpan>(std::chrono::duration<double>(LevelRun().time));
            level->Completed(Data::GameData::Difficulty(), score.rewardExperience, time);
        } else {
            level->UnCompleted();
        }
    } catch (const std::exception& error) {
        Log::Exception(error, "HudMenu: the level end's record of ", level->name());
    }
    // Saving comes after both the rewards and the level's record, so that one save covers the two.
    if (ServicesManager* services = ServicesManager::Instance()) services->Save();
    // The event carries the result bonus and the full reward separately, money before experience
    // in each pair.
    OnLevelEnd.Invoke(
        LevelEnd{result, reason, resultMoney, resultExperience, score.rewardMoney, score.rewardExperience});
}

// Runs before the first wait of the level end, so the player is already in god mode and without
// controls while the banner plays.
void HudMenu::StopPlayForLevelEnd()
{
    PlayerHandler* player = PlayerHandler::Instance();
    if (player != nullptr) player->ConvertInGod();
    Hud::SetActive(m_helperTalk, false);
    Hud::SetActive(m_pingPongTalk, false);
    StopClock();
    if (player != nullptr) {
        player->DisableInput(ALL_PLAYER_CONTROLS, false);
        player->SetWeaponCameraEanble(true);
    }
    if (HUDObjectivesController* objectives = m_objectiveController.get()) objectives->Hide();
    m_elements.ClearForced();
    for (std::size_t i = 0; i < HudRenderElements::COUNT; ++i)
        SetHUDRenderer(static_cast<HUDRenderElement>(i), false);
    // Whatever time scale the play had left behind, the banner and the score screen start from
    // normal speed.
    engine::Time::SetTimeScale(1.0f);
}

void HudMenu::FinishLevelEnd(const std::shared_ptr<ScoreMenuData>& score)
{
    Hud::SetEnabled(m_camera, true);
    if (PlayerHandler* player = PlayerHandler::Instance()) {
        player->SetWeaponCameraEanble(true);
        if (Weapons::Weapon* weapon = player->CurrentWeapon()) weapon->ExecuteWeaponOut();
        player->GameFinish();
    }
    if (const GameManager* manager = GameManager::Instance())
        if (SceneSettings* scene = manager->GetCurrentScene()) scene->UnloadScene();
    // A player who has already watched a rewarded video to be revived is spared the interstitial.
    if (IsInterstitial() && !m_resurrect)
        if (AdsInterstitial* interstitial = m_interstitial.get()) interstitial->Show();
    // Loading in Single mode replaces the open scenes, so this comes last, after the weapon,
    // player and scene have been dealt with.
    MenuManager::Push<ScoreMenu, ScoreMenuData>(*score, engine::LoadSceneMode::Single);
}

// ---- Death and revival ----------------------------------------------------------------------------

void HudMenu::OnPlayerDied()
{
    if (HUDDeadController* dead = m_deadController.get()) {
        dead->StartDead();
        return;
    }
    // Without the death fade nothing would end the death: it ends at once.
    OnCompleteDead();
}

void HudMenu::ResetDeadFeedback()
{
    if (HUDDeadController* dead = m_deadController.get()) dead->Clear();
}

// Decides what a death leads to. After a revival the next death fails the level at once; otherwise
// the revival is offered, once per run.
void HudMenu::OnCompleteDead()
{
    if (m_resurrect) {
        OpenScore(GameScoreResult::Faild, DEAD_REASON);
        return;
    }
    HudLevelRun& run = LevelRun();
    if (run.resurrectOffered) return;
    // Set before the routine starts, since it may wait for a loading menu: a repeated call in the
    // meantime must not stack a second popup.
    run.resurrectOffered = true;
    StartRoutine(OfferRevival());
}

engine::Routine HudMenu::OfferRevival()
{
    // The popup is a menu scene of its own: it waits for one that loads now.
    while (const MenuManager* menus = MenuManager::Instance()) {
        if (!menus->IsLoading()) break;
        co_await engine::NextFrame();
    }
    if (MenuManager::Instance() == nullptr) {
        // No menu stack to ask on: the level fails rather than leave the player dead.
        OpenScore(GameScoreResult::Faild, DEAD_REASON);
        co_return;
    }
    // The popup can outlive the HUD, so its answers hold a Ref and act only if it still yields a
    // HUD.
    const engine::Ref<HudMenu> self(this);
    // Showing the popup does not close it: each answer leads to a method that pops it exactly
    // once, on all of its paths.
    ShowPopup(
        m_ressurectMessage.get(), m_ressurectYes.get(), m_ressurectNo.get(),
        [self]() {
            PlayButtonSound();
            if (HudMenu* hud = self.get()) hud->ShowVideoReward();
        },
        [self]() {
            PlayButtonSound();
            if (HudMenu* hud = self.get()) hud->OnRevivalDeclined();
        },
        true);
}

// The popup is popped first, so that the level end does not begin with the question still on the
// menu stack.
void HudMenu::OnRevivalDeclined()
{
    MenuManager::Pop();
    OpenScore(GameScoreResult::Faild, CANCEL_RESURRECT_REASON);
}

void HudMenu::ShowVideoReward()
{
    AdsRewarded* rewarded = m_rewarded.get();
    if (rewarded == nullptr || !rewarded->IsLoaded()) {
        // No video to show: the level fails rather than leave the player dead behind the popup.
        MenuManager::Pop();
        OpenScore(GameScoreResult::Faild, FAILED_VIDEO_REASON);
        return;
    }
    // Both flags are set before Show, because the ad's events may arrive from then on. An
    // m_rewardEarned left true by an earlier video would make OnAdClosed take an abandoned one for
    // a finished one.
    m_isRewarded = true;
    m_rewardEarned = false;
    rewarded->Show();
    MenuManager::Pop();
}

// m_resurrect is what OnCompleteDead and FinishLevelEnd test later; the flag in the level run
// records the revival for this run.
void HudMenu::OnCompleteRewardResurrect()
{
    m_resurrect = true;
    LevelRun().resurrected = true;
    if (PlayerHandler* player = PlayerHandler::Instance()) player->Resurrect();
}

void HudMenu::ListenToAds()
{
    // Both ad components are looked up before the early return, so the interstitial works even
    // where there is no rewarded ad.
    m_rewarded = GetComponent<AdsRewarded>();
    m_interstitial = GetComponent<AdsInterstitial>();
    AdsRewarded* rewarded = m_rewarded.get();
    if (rewarded == nullptr) return;
    // Clearing first keeps a second call from registering the handlers twice, which would run each
    // of them twice per event. It also drops listeners added by others, so those must be added
    // after this.
    rewarded->OnAdLoadedEvent.RemoveAllListeners();
    rewarded->OnUserEarnedRewardEvent.RemoveAllListeners();
    rewarded->OnAdClosedEvent.RemoveAllListeners();
    rewarded->OnAdOpeningEvent.RemoveAllListeners();
    rewarded->OnAdFailedToShowEvent.RemoveAllListeners();
    rewarded->OnAdLoadedEvent.AddListener(this, &HudMenu::OnAdLoaded);
    rewarded->OnUserEarnedRewardEvent.AddListener(this, &HudMenu::OnAdUserEarnedReward);
    rewarded->OnAdClosedEvent.AddListener(this, &HudMenu::OnAdClosed);
    rewarded->OnAdOpeningEvent.AddListener(this, &HudMenu::OnAdOpening);
    rewarded->OnAdFailedToShowEvent.AddListener(this, &HudMenu::OnAdFailedToShow);
}

// Relies on m_rewarded as found by ListenToAds. Unlike the clearing there, it removes only this
// HUD's handlers and leaves other listeners in place.
void HudMenu::ForgetAds()
{
    AdsRewarded* rewarded = m_rewarded.get();
    if (rewarded == nullptr) return;
    rewarded->OnAdLoadedEvent.RemoveListener(this, &HudMenu::OnAdLoaded);
    rewarded->OnUserEarnedRewardEvent.RemoveListener(this, &HudMenu::OnAdUserEarnedReward);
    rewarded->OnAdClosedEvent.RemoveListener(this, &HudMenu::OnAdClosed);
    rewarded->OnAdOpeningEvent.RemoveListener(this, &HudMenu::OnAdOpening);
    rewarded->OnAdFailedToShowEvent.RemoveListener(this, &HudMenu::OnAdFailedToShow);
}

void HudMenu::OnAdLoaded()
{
    m_resurrect = false;
}

void HudMenu::OnAdUserEarnedReward()
{
    // Recorded before the revival, so that OnAdClosed, which comes for watched and abandoned
    // videos alike, can tell them apart.
    m_rewardEarned = true;
    OnCompleteRewardResurrect();
}

void HudMenu::OnAdClosed()
{
    // The video is over: the back key and the focus open the pause menu again.
    const bool watching = m_isRewarded;
    m_isRewarded = false;
    if (!watching || m_rewardEarned) return;
    // Closed before its end: no revival, and the player would stay dead.
    OpenScore(GameScoreResult::Faild, CANCEL_RESURRECT_REASON);
}

void HudMenu::OnAdOpening()
{
    m_isRewarded = true;
}

// The popup is already gone by now, so ending the level here is what keeps the player from staying
// dead with nothing to choose.
void HudMenu::OnAdFailedToShow()
{
    m_isRewarded = false;
    OpenScore(GameScoreResult::Faild, FAILED_VIDEO_REASON);
}

} // namespace Vexmoor::UI::Hud
