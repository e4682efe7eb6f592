#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/scene/Routine.h"
#include "game/core/Pool.h"
#include "game/ui/hud/ChangeWeaponDirection.h"
#include "game/ui/hud/GameScoreResult.h"
#include "game/ui/hud/HUDRenderElement.h"
#include "game/ui/hud/HitMessageType.h"
#include "game/ui/hud/HudMenuData.h"
#include "game/ui/hud/HudRenderElements.h"
#include "game/ui/menus/BaseMenu.h"
#include "game/ui/widgets/RadarIcon.h"
#include "game/weapons/WeaponType.h"

namespace engine {
class Animation;
class Camera;
class Image;
class RectTransform;
class Sprite;
class Text;
class Transform;
} // namespace engine

namespace Vexmoor {
class AdsInterstitial;
class AdsRewarded;
class AnimatedBar;
class LanguageKey;
class PauseMenu;
class Scoreboard;
class ScoreMenuData;
class Talk;
class TalkController;
class UIImageAlphaAnimation;
namespace Data {
class PlayerSettings;
}
} // namespace Vexmoor

namespace Vexmoor::UI::Hud {

class CrosshairController;
class HUDDamageController;
class HUDDeadController;
class HUDDisspateImages;
class HUDHitMessage;
class HUDLevelEndAnimation;
class HUDObjectivesController;
class HUDPathfindingArrow;
class HUDSceneChangeController;
class HUDScopeController;
class HUDWeaponPreview;
class HudFullscreenDialogue;
class HudLevelRun;
class HudMessage;
class HudPickIcon;

// The in-game HUD, the menu of the scene "Hud", which the player's game start pushes additively (the
// player holds it, PlayerHandler::Hud). A passive facade: the player calls it for ammunition, health,
// crosshair, throwables, pick-up messages, buffs, damage, scope and weapon changes; the level director
// for objectives, the clock, talks, forced element states and scene fades; zombies for hit banners;
// level objects to end the level. Besides showing things it owns three pieces of behaviour:
//   - the element states: which of the 17 HUDRenderElement widgets show, requested by the HUD itself
//     and forced by level steps (a forced state outlasts every request until the level ends or the
//     HUD opens again), applied at most once per late frame (HudRenderElements);
//   - the running level's pause: the back key and a change of the application's focus open the pause
//     menu (an object of the HUD's scene, pushed in-scene) except during the level end and while a
//     rewarded video is open; another menu over the HUD pauses the game and saves the player's control
//     mask until the HUD is in front again;
//   - the end of the level (OpenScore): rewards credited, the level recorded, the game saved, the
//     banner, the interstitial when one is due and the score screen; and the death with its one offer
//     of a revival by rewarded video, where the level allows it.
// What counts per level (levels played, the clock and the seconds played, the revival offer, the once
// only level end) is kept per started level in HudLevelRun, so that a level of several scenes, which
// opens one HUD per scene, counts once and its time is the whole level's.
//
// The control mask stays balanced: the top HUD (hidden during a HUD talk) and the scope overlay each
// push the player's mask once when they take controls away and pop only their own push when they give
// them back; a talk that ends while the scope is on leaves the scope's controls away.
//
// Every scene reference may be missing: what it shows is then not shown (a configuration fault of the
// scene, not an error). The members that other subsystems call are virtual so that their tests can use
// doubles. Steady frames allocate nothing: the pick-up messages (16) and radar icons (35) are pooled,
// texts are rewritten only on a change. Main thread only.
class HudMenu : public Menu<HudMenuData>
{
public:
    // The ammunition display last shown (sprites compared by identity).
    struct BulletCountCache
    {
        engine::Sprite* icon = nullptr;
        int magazine = -1;
        int bullets = -1;
        int maxBullets = -1;
        bool operator==(const BulletCountCache&) const = default;
    };

    // What a level end did, for observers (the app prints it).
    struct LevelEnd
    {
        GameScoreResult result = GameScoreResult::Faild;
        std::string_view reason;
        // The completed level's bonus (0 for a failed level) and the whole rewards credited.
        int resultMoney = 0;
        int resultExperience = 0;
        int rewardMoney = 0;
        int rewardExperience = 0;
    };

    static constexpr int RADAR_POOL_SIZE = 35;
    static constexpr int MESSAGE_POOL_SIZE = 16;
    // The HUD camera's culling mask.
    static constexpr std::int32_t CAMERA_CULLING_MASK = 32;
    // The controls the top HUD and the scope take away (PlayerControls bits).
    static constexpr std::int32_t TOP_HUD_CONTROLS = 2596;
    static constexpr std::int32_t SCOPE_CONTROLS = 3196;
    // Times below this count as none (the clock's direction, its end).
    static constexpr float TIME_EPSILON = 0.000001f;
    // The low-health pulse runs while health / maximum is above 0 and at most this.
    static constexpr float LOW_HEALTH = 0.3f;
    // The inline sprites of the message font.
    static constexpr int HEALTH_SPRITE = 21;
    static constexpr int SHIELD_SPRITE = 17;
    static constexpr int MONEY_SPRITE = 12;
    // The level end's waits: before the banner (scaled seconds).
    static constexpr float LEVEL_END_WAIT = 0.5f;
    // Level-end reasons of the HUD's own.
    static constexpr const char* DEAD_REASON = "Player Is Dead.";
    static constexpr const char* CANCEL_RESURRECT_REASON = "Player is Dead. Cancel Resurrect.";
    static constexpr const char* FAILED_VIDEO_REASON = "Player Is Dead.Faild to load video reward.";
    static constexpr const char* BUTTON_SOUND = "Button Volume";

    HudMenu();
    ~HudMenu() override;

    // ---- Menu ------------------------------------------------------------------------------------
    // The open data: the level the HUD shows (its currentLevel is null before the HUD is opened).
    const HudMenuData& Data() const { return m_data; }
    LevelSettings* CurrentLevel() const { return m_data.currentLevel.get(); }
    // Stops the music, takes the level, listens to its scoreboard's kills, forgets the element states
    // and requests every element shown; a level's first scene starts the level's record (it counts
    // among the levels played); loads the rewarded video when the level allows a revival not yet
    // granted, and an interstitial when one is due.
    void Open(const HudMenuData& data) override;
    // The base front, sound effects resumed; once the HUD was cleared: status Play, music stopped,
    // time scale 1 and the control mask saved by ToTheBottom back; the level's scene made the active
    // scene; the HUD camera off.
    void ToTheFront() override;
    // Another menu covers the HUD: status Pause, the control mask saved and every control off, sound
    // effects paused. The HUD stays drawn.
    void ToTheBottom() override;
    // Stops every routine of the HUD (clock, count-down, level end) and the messages.
    void Remove() override;
    // Opens the pause menu, except during the level end and while a rewarded video is open.
    void OnBackPress() override;

    // Pushes the pause menu of the HUD's scene (in-scene) with the running level; nothing without one.
    virtual void OpenPause();
    // Pops the top menu when the pause menu's object is active; else nothing.
    void ClosePause();
    PauseMenu* pauseMenu() const { return m_pauseMenu.get(); }
    void SetPauseMenu(PauseMenu* menu);

    // ---- The level's start -----------------------------------------------------------------------
    // Resets the HUD for the level or a new scene of it (kills 0, objectives cleared, messages and
    // radar icons released, damage, buff and death feedback cleared, power bar 0, guide arrow off,
    // crosshair scale 1, scope overlay off, talks closed), shows the scene-change cover still for a
    // scene change or hides it, dims the move stick after a while, starts the clock (a level's first
    // scene: from the level's time limit when enabled, else up from 0; a scene change: on from where the
    // level's clock was), sets the game status to Play and the time scale to 1, and pops the loading
    // screen. A level's first scene lets the level end act again.
    virtual void ClearHud(bool isChangeScene);

    // ---- Element states --------------------------------------------------------------------------
    // Requests the element shown or hidden (applied at the next late frame; the last request of a
    // frame wins).
    void SetHUDRenderer(HUDRenderElement element, bool status);
    void EnableHUDRender(HUDRenderElement element) { SetHUDRenderer(element, true); }
    void EnableHUDRender(std::span<const HUDRenderElement> elements);
    void DisableHUDRender(std::span<const HUDRenderElement> elements);
    // Forces the element shown or hidden over every request, until the level ends.
    virtual void ForceRenderOption(HUDRenderElement option, bool status);
    const HudRenderElements& elements() const { return m_elements; }
    // The top HUD (throwables, flip, kills, pause, health, clock): hidden with its controls taken away
    // (the mask pushed) and the messages hidden; shown again with the mask popped, when this hid it.
    void DisableTopHud();
    void EnabledTopHud();

    // ---- Player: ammunition, throwables, crosshair -----------------------------------------------
    // The ammunition display: background icon, reserve and magazine; the reserve only (magazine -1);
    // the icon only (-10 for all three; no icon hides it all). Texts change only when a value does;
    // the reserve shows no number on an unlimited-ammunition level.
    virtual void SetBulletCount(engine::Sprite* icon, int magazine, int bullets, int maxBullets);
    virtual void SetBulletCount(engine::Sprite* icon, int bullets, int maxBullets);
    virtual void SetBulletCount(engine::Sprite* icon);
    // The grenade and C4 counters ("x{count}", the button and text shown only for a non-zero count);
    // an unchanged count is ignored.
    virtual void SetGrenades(int count);
    virtual void SetC4(int count);
    virtual void SetCrosshairScale(float scale);
    virtual void SetCrosshair(engine::Sprite* crosshair, engine::Sprite* staticCrosshair, float rotation);
    virtual void SetCrosshairColor(const engine::Color& color);
    // The secondary and tertiary fire icons (shown for a sprite, hidden for null); the secondary count
    // ("x{count}") shows with the icon while the M4 or the knife is held.
    virtual void SetSecondaryShotIcon(engine::Sprite* icon);
    engine::Sprite* SecondaryShotIcon() const;
    virtual void SetTertiaryShotIcon(engine::Sprite* icon);
    engine::Sprite* TertiaryShotIcon() const;
    virtual void SetSecondaryBulletCount(int count);
    engine::Sprite* ReloadIcon() const;
    void SetReloadIcon(engine::Sprite* icon);
    // The throw power bar's fill, 0..1 (the turret kit's assembly too).
    virtual void SetPowerBarAmmount(float amount);

    // ---- Player: health, messages, feedback ------------------------------------------------------
    // One bar shows the value: the shield's while there is shield (the health bar empty), else the
    // health's; the low-health pulse runs while 0 < health / maximum <= LOW_HEALTH (30 of 100 pulses).
    virtual void SetPlayerHealth(int health, int shield, int maxHealh, int maxShield);
    // The shield bar's animation has ended: the shield icon shows while the bar holds shield, else the
    // health icon (bound in the scene to the bar's completion).
    void OnCompletedShielAnimation();
    // Floating pick-up messages: "<sprite=N> +{count}" or "<sprite=N> {text}" with the health (21),
    // shield (17) or coin (12) sprite; an ammunition message with the weapon's sprites, "+ {count}" for
    // a count ("None" for a weapon without sprites). Each lasts the player settings' hudMessageDuration
    // and fades by hudMessageSpeed per second.
    virtual void AddMessageHealth(int count);
    virtual void AddMessageHealth(std::string_view text);
    virtual void AddMessageShield(int count);
    virtual void AddMessageShield(std::string_view text);
    virtual void AddMessageMoney(int count);
    virtual void AddMessageMoney(std::string_view text);
    virtual void AddMessageBullet(Weapons::WeaponType weapon, std::string_view message);
    virtual void AddMessageBullet(Weapons::WeaponType weapon, int count);
    // An icon for `seconds` (ignored for no icon or exactly 0 s).
    virtual void ShowPickIcon(engine::Sprite* icon, float seconds);
    // The hit banner of that kind; other values nothing.
    virtual void SetHitMessage(HitMessageType type);
    // The damage splash and its clearing; the buff overlay played and stopped.
    virtual void ApplyDamageFeedback();
    virtual void ClearDamageFeedback();
    virtual void ApplyBuffEffect();
    virtual void RemoveBuffEffect();
    // The kill counter ("{count}"); OnKill is the scoreboard's kill handler.
    void SetKills(int count);
    void OnKill(int count);

    // ---- Player: weapons, scope, arrow, stick ----------------------------------------------------
    // With a scope sprite: the scope overlay with these sprites and radius, the elements a scope hides
    // hidden and their controls taken away (the mask pushed once, however often the scope changes);
    // without one, DisableScopeMask.
    virtual void EnableScopeMask(engine::Sprite* scope, engine::Sprite* background, float radius);
    // The overlay off, the scope's elements shown again (the radar only when the radar gadget is
    // enabled) and the mask popped when the scope had pushed it.
    virtual void DisableScopeMask();
    bool IsScope() const { return m_isScope; }
    // The weapon carousel's list, and its turn to the chosen weapon.
    virtual void SetEnableWeapons(const std::vector<Weapons::WeaponType>& weapons);
    virtual void ChangeWeapon(Weapons::WeaponType weaponType, ChangeWeaponDirection direction);
    // The guide arrow: shown or hidden, and its target seen from the player's head.
    virtual void ActiveArrow(bool active);
    virtual void SetArrowTarget(engine::Transform* target, engine::Transform* head,
                                engine::Transform* player);
    // The move stick and its icon.
    virtual void StickHide();
    virtual void StickShow();
    // The width of the radar rectangle, and the pool of radar icons (null without a radar).
    virtual float GetRadarSize() const;
    virtual Pool<RadarIcon>* GetRadarPool();

    // ---- Level: objectives, clock, fades, talks --------------------------------------------------
    // Posts an objective line (a counter of `maxCounter` when above 0), animated or not; throws
    // HUDObjectiveControllerOutoffMemory when the scene's list has no free line.
    virtual void PostNewObjectiveText(std::string_view id, LanguageKey* text, int maxCounter, bool animated);
    // The line's counter; an empty id is ignored.
    virtual void SetObjectiveCounter(std::string_view id, int value);
    virtual void SetObjectiveComplete(std::string_view id);
    // Restarts the clock from `seconds`: counting down from it, or up from 0 for 0.
    virtual void SetMaxTime(float seconds);
    // Shows `number` in `color`, then one less each second of game time; at 0 the text hides and the
    // global event CountdownFinish is broadcast.
    void StartCountDown(int number, const engine::Color& color);
    // Accepted and ignored: the HUD has no wave banner.
    virtual void SetWaveText(std::string_view /*text*/, const engine::Color& /*color*/, float /*duration*/) {}
    // The fade to / from the scene-change cover; each answers its length in seconds (0 without the
    // cover).
    virtual float ExitScene();
    virtual float EnterScene();
    // Plays a talk: a full-screen one on the full-screen dialogue, a HUD one on the helper talk with
    // the top HUD hidden; its end reports the level action Talk complete.
    virtual void ShowTalk(Talk* talk);
    // One helper line on the helper talk (the top HUD hidden meanwhile): `onComplete` is called when
    // it has been shown; it does not report a Talk.
    virtual void ShowHelperDialogue(engine::Sprite* character, LanguageKey* text, float duration, bool isUp,
                                    std::function<void()> onComplete);
    virtual void HideHelperDialogue();
    // Both talks closed; the level action Talk reported complete.
    void OnColpletedTalk();

    // ---- The level's end, death and revival ------------------------------------------------------
    // Ends the level with the result; acts only on its first call in a level (the reason goes to the
    // log only): stops the level director, credits the rewards, records the level, saves, then the
    // banner, the interstitial when due and the score screen.
    virtual void OpenScore(GameScoreResult result, std::string_view reason);
    // The death fade; at its end the revival is offered (once per level, on a level that allows it,
    // when the rewarded video has loaded) or the level fails.
    virtual void OnPlayerDied();
    virtual void ResetDeadFeedback();
    // An odd-numbered level since the application loaded.
    bool IsInterstitial() const;
    // A revival is on offer: the rewarded video has loaded and no revival was granted.
    bool IsRessurect() const { return !m_resurrect; }
    // The revival popup's red button: the rewarded video (when none has loaded the level fails).
    void ShowVideoReward();
    // The reward was earned: the player revives.
    void OnCompleteRewardResurrect();
    bool IsScoreOpened() const;
    bool IsRewarded() const { return m_isRewarded; }

    // ---- Observers -------------------------------------------------------------------------------
    // What the HUD is told, for observers such as the app's console: an objective posted (id,
    // maximum counter, animated), its counter and completion; the clock started from a time; the end
    // of a level with what it credited.
    engine::Event<std::string_view, int, bool> OnObjectivePosted;
    engine::Event<std::string_view, int> OnObjectiveCounter;
    engine::Event<std::string_view> OnObjectiveCompleted;
    engine::Event<float> OnClockStarted;
    engine::Event<const LevelEnd&> OnLevelEnd;
    // Raised on the clock's tick that reaches 0 when counting down, and on every later tick. Class-wide,
    // so that the objects of a level scene, made before the player's game start opens the HUD, can
    // subscribe at their creation.
    static inline engine::Event<> OnTimeElsapsed;

    // The clock's shown seconds and the seconds played in the level.
    float Time() const;
    float GameTime() const;

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;
    void OnDestroyed() override;
    void OnLateFrame() override;
    void OnApplicationFocus(bool focused) override;

private:
    // Element states.
    void ApplyElement(HUDRenderElement element, bool shown);
    void ShowScopeElements(bool shown);
    // Messages.
    void AddMessage(std::string_view text);
    void AddSpriteMessage(int sprite, int count);
    void AddSpriteMessage(int sprite, std::string_view text);
    // Clock and count-down.
    void StartClock(float seconds, bool countingDown, bool tickAtOnce);
    void StopClock();
    engine::Routine Clock(bool tickAtOnce);
    void Tick();
    engine::Routine CountDown(int number);
    // Talks.
    void OnHelperTalkCompleted();
    // The level end (HudMenuLevelEnd.cpp).
    engine::Routine LevelEndRoutine(GameScoreResult result, std::string reason);
    void CreditRewards(GameScoreResult result, std::string_view reason, ScoreMenuData& score);
    void StopPlayForLevelEnd();
    void FinishLevelEnd(const std::shared_ptr<ScoreMenuData>& score);
    void OnCompleteDead();
    engine::Routine OfferRevival();
    void OnRevivalDeclined();
    void OnAdLoaded();
    void OnAdUserEarnedReward();
    void OnAdClosed();
    void OnAdOpening();
    void OnAdFailedToShow();
    void ListenToAds();
    void ForgetAds();
    void ListenToScoreboard(Scoreboard* scoreboard);
    HudLevelRun& LevelRun() const;
    Data::PlayerSettings* PlayerSettings() const;

    // Scene references.
    engine::Ref<Data::PlayerSettings> m_playerSettings;
    engine::Ref<engine::Image> m_timeBackgroundImage;
    engine::Ref<engine::Image> m_grenadeButtonImage;
    engine::Ref<engine::Image> m_c4ButtonImage;
    engine::Ref<engine::Image> m_flipRightButtonImage;
    engine::Ref<engine::Image> m_weaponSelectorButtonImage;
    engine::Ref<engine::Image> m_nextWeaponButtonImage;
    engine::Ref<engine::Image> m_prevWeaponButtonImage;
    engine::Ref<engine::Image> m_pauseButtonImage;
    engine::Ref<engine::Text> m_timeText;
    engine::Ref<engine::Text> m_grenadeText;
    engine::Ref<engine::Text> m_c4Text;
    engine::Ref<engine::Text> m_killText;
    engine::Ref<engine::Text> m_secondaryBulletText;
    engine::Ref<engine::Text> m_countDownText;
    engine::Ref<HUDObjectivesController> m_objectiveController;
    engine::Ref<engine::Image> m_bulletsBackground;
    engine::Ref<engine::Text> m_bulletsText;
    engine::Ref<engine::Text> m_magazineText;
    engine::Ref<HUDDisspateImages> m_stickDissipate;
    engine::Ref<engine::Image> m_stick;
    engine::Ref<engine::Image> m_stickIcon;
    engine::Ref<engine::Image> m_primaryShotIcon;
    engine::Ref<engine::Image> m_secondaryShotIcon;
    engine::Ref<engine::Image> m_tertiaryShotIcon;
    engine::Ref<engine::Image> m_reloadIcon;
    engine::Ref<engine::Image> m_alternativePrimaryShoot;
    engine::Ref<CrosshairController> m_crosshair;
    engine::Ref<HUDScopeController> m_scopeController;
    engine::Ref<engine::Animation> m_lowHealthAnimation;
    engine::Ref<engine::Image> m_healthBackground;
    engine::Ref<engine::Image> m_shieldBackground;
    engine::Ref<AnimatedBar> m_healthBar;
    engine::Ref<AnimatedBar> m_shieldBar;
    engine::Ref<engine::Image> m_healthIcon;
    engine::Ref<engine::Image> m_shieldIcon;
    engine::Ref<engine::Image> m_powerBar;
    engine::Ref<HUDPathfindingArrow> m_pathfindingArrow;
    engine::Ref<engine::RectTransform> m_messageSystemTransform;
    engine::Ref<HudMessage> m_hudMessage;
    engine::Ref<engine::RectTransform> m_radarRecTrasnfrom;
    engine::Ref<RadarIcon> m_radarIcon;
    engine::Ref<engine::RectTransform> m_killsAndCoinsBackgroundTransform;
    engine::Ref<UIImageAlphaAnimation> m_buffAlphaAnimation;
    engine::Ref<engine::Image> m_buffFeedback;
    engine::Ref<HUDDamageController> m_damageController;
    engine::Ref<HUDSceneChangeController> m_sceneChangeController;
    engine::Ref<HUDDeadController> m_deadController;
    engine::Ref<TalkController> m_helperTalk;
    engine::Ref<HudFullscreenDialogue> m_pingPongTalk;
    engine::Ref<HudPickIcon> m_pickIcon;
    engine::Ref<HUDWeaponPreview> m_weaponPreview;
    engine::Ref<HUDHitMessage> m_hitMessage;
    engine::Ref<engine::Sprite> m_criticalMessage;
    engine::Ref<engine::Sprite> m_brutalityMessage;
    engine::Ref<LanguageKey> m_ressurectMessage;
    engine::Ref<LanguageKey> m_ressurectYes;
    engine::Ref<LanguageKey> m_ressurectNo;
    engine::Ref<HUDLevelEndAnimation> m_levelEndAnimation;
    engine::Ref<PauseMenu> m_pauseMenu;

    // Run-time state.
    HudMenuData m_data;
    int m_grenadeCount = -1;
    int m_c4Count = -1;
    std::unique_ptr<Pool<RadarIcon>> m_radarPool;
    std::unique_ptr<Pool<HudMessage>> m_messagePool;
    engine::RoutineHandle m_clockRoutine;
    engine::RoutineHandle m_countDownRoutine;
    engine::RoutineHandle m_levelEndRoutine;
    bool m_isClear = false;
    bool m_isScope = false;
    // The top HUD and ToTheBottom pushed the control mask (and have not popped it yet).
    bool m_topHudPushed = false;
    bool m_bottomPushed = false;
    engine::Ref<engine::Camera> m_camera;
    bool m_resurrect = true;
    bool m_isRewarded = false;
    bool m_rewardEarned = false;
    bool m_isTalkActive = false;
    BulletCountCache m_bulletCacheData;
    HudRenderElements m_elements;
    engine::Ref<Scoreboard> m_scoreboard;
    engine::Ref<AdsRewarded> m_rewarded;
    engine::Ref<AdsInterstitial> m_interstitial;
    engine::Ref<TalkController> m_subscribedHelper;
    engine::Ref<HudFullscreenDialogue> m_subscribedPingPong;
    engine::Ref<HUDDeadController> m_subscribedDead;
    // Scratch text of the messages and counters, reused.
    std::string m_format;
};

} // namespace Vexmoor::UI::Hud
