/*
 * Drives the in-game HUD: calls about the player and the level become changes of labels, images
 * and child controllers. Open requests the elements as shown and starts the level's record with
 * its first scene; ClearHud then resets the widgets, starts the clock and sets play going.
 * Requests for elements are only recorded and reach the scene in the late frame. The clock's
 * values live in HudLevelRun, so the next scene's HUD can go on from them. The bottom state, the
 * top HUD and the scope each push player controls under a flag of their own, which pairs each push
 * with its pop.
 */
#include "game/ui/hud/HudMenu.h"

#include <fmt/format.h>

#include <array>
#include <iterator>

#include "engine/animation/Animation.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/AudioManager.h"
#include "game/core/Hermes.h"
#include "game/core/MusicManager.h"
#include "game/core/Utility.h"
#include "game/data/GameData.h"
#include "game/data/PlayerSettings.h"
#include "game/data/PropType.h"
#include "game/level/Game.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSettings.h"
#include "game/level/SceneSettings.h"
#include "game/level/Scoreboard.h"
#include "game/player/PlayerHandler.h"
#include "game/services/ads/AdsInterstitial.h"
#include "game/services/ads/AdsRewarded.h"
#include "game/ui/hud/CrosshairController.h"
#include "game/ui/hud/HUDDisspateImages.h"
#include "game/ui/hud/HUDFadeImages.h"
#include "game/ui/hud/HUDHitMessage.h"
#include "game/ui/hud/HUDLevelEndAnimation.h"
#include "game/ui/hud/HUDObjectivesController.h"
#include "game/ui/hud/HUDPathfindingArrow.h"
#include "game/ui/hud/HUDScopeController.h"
#include "game/ui/hud/HUDWeaponPreview.h"
#include "game/ui/hud/HudFullscreenDialogue.h"
#include "game/ui/hud/HudGraphics.h"
#include "game/ui/hud/HudLevelRun.h"
#include "game/ui/hud/HudMessage.h"
#include "game/ui/hud/HudPickIcon.h"
#include "game/ui/menus/LoadingMenu.h"
#include "game/ui/menus/MenuManager.h"
#include "game/ui/menus/PauseMenu.h"
#include "game/ui/menus/Talk.h"
#include "game/ui/menus/TalkController.h"
#include "game/ui/widgets/AnimatedBar.h"
#include "game/ui/widgets/UIImageAlphaAnimation.h"

namespace Vexmoor::UI::Hud {

using Player::PlayerHandler;
using Weapons::WeaponType;

namespace {

// Hidden for a HUD talk. Grenade, C4, Flip and Kills are also in the scope's list, so when a talk
// or the scope ends, the code has to check whether the other still wants them hidden.
constexpr std::array<HUDRenderElement, 7> TOP_HUD = {
    HUDRenderElement::Grenade, HUDRenderElement::C4,     HUDRenderElement::Flip, HUDRenderElement::Kills,
    HUDRenderElement::Pause,   HUDRenderElement::Health, HUDRenderElement::Time};
constexpr std::array<HUDRenderElement, 8> SCOPE_HIDES = {HUDRenderElement::Grenade,
                                                         HUDRenderElement::C4,
                                                         HUDRenderElement::Flip,
                                                         HUDRenderElement::Attachments,
                                                         HUDRenderElement::ChangeWeaponButtons,
                                                         HUDRenderElement::Radar,
                                                         HUDRenderElement::Kills,
                                                         HUDRenderElement::Bullets};
// What the scope restores: what it hides but the radar, which follows the radar gadget.
constexpr std::array<HUDRenderElement, 7> SCOPE_RESTORES = {HUDRenderElement::Grenade,
                                                            HUDRenderElement::C4,
                                                            HUDRenderElement::Flip,
                                                            HUDRenderElement::Attachments,
                                                            HUDRenderElement::ChangeWeaponButtons,
                                                            HUDRenderElement::Kills,
                                                            HUDRenderElement::Bullets};

// The inline sprites of an ammunition message: the weapon's and the ammunition's (-1: none).
struct BulletSprites
{
    WeaponType weapon;
    int icon;
    int bullet;
};
constexpr std::array<BulletSprites, 14> BULLET_SPRITES = {{{WeaponType::Chainsaw, 25, 8},
                                                           {WeaponType::Minigun, 26, 15},
                                                           {WeaponType::Ak47, 3, 9},
                                                           {WeaponType::Aa12, 1, 7},
                                                           {WeaponType::M4, 24, 11},
                                                           {WeaponType::Beretta, 4, 5},
                                                           {WeaponType::DesertEagle, 18, 6},
                                                           {WeaponType::DoubleBarrel, 27, 20},
                                                           {WeaponType::Magnum357, 22, 19},
                                                           {WeaponType::Uzi, 29, 10},
                                                           {WeaponType::Shotgun, 28, 20},
                                                           {WeaponType::RPG, 2, 16},
                                                           {WeaponType::C4, 13, -1},
                                                           {WeaponType::FragmentationGrenade, 14, -1}}};
// Shown for a weapon without a row in the table; the caller's own message is then dropped.
constexpr const char* NO_BULLET_SPRITES = "None";

// The result points into the constant table, so it stays valid and needs no owner. Null means that
// the weapon has no row.
const BulletSprites* SpritesOf(WeaponType weapon)
{
    for (const BulletSprites& entry : BULLET_SPRITES)
        if (entry.weapon == weapon) return &entry;
    return nullptr;
}

// A tick of the clock or the count-down is due: the scaled game time has reached `second` (within a
// tolerance far below a frame). The ticks keep to whole seconds from their start, where waits of 1 s
// each would slip by up to a frame every second.
constexpr double TICK_TOLERANCE = 1e-6;
bool Reached(double second)
{
    // With a target of 12.0 a time of 11.9999995 already counts, as it is past 11.999999. Without
    // the tolerance such a rounding difference would put the tick off by a whole frame.
    return engine::Time::timeAsDouble() >= second - TICK_TOLERANCE;
}

void SetText(const engine::Ref<engine::Text>& text, std::string_view value)
{
    if (engine::Text* label = text.get()) label->SetText(value);
}

} // namespace

HudMenu::HudMenu() = default;
HudMenu::~HudMenu() = default;

// Const, yet it hands out a record that can be changed: the record belongs to the Runtime and not
// to this menu.
HudLevelRun& HudMenu::LevelRun() const
{
    return HudLevelRun::Current();
}

// Tries three sources in order: the HUD's own field, the live player's settings, then the game
// manager's. The result can still be null, so a caller needs fallback values, as AddMessage has.
Data::PlayerSettings* HudMenu::PlayerSettings() const
{
    if (Data::PlayerSettings* settings = m_playerSettings.get()) return settings;
    if (const PlayerHandler* player = PlayerHandler::Instance())
        if (Data::PlayerSettings* settings = player->Settings()) return settings;
    const GameManager* manager = GameManager::Instance();
    return manager != nullptr ? manager->PlayerSettings() : nullptr;
}

// ---- Life cycle -----------------------------------------------------------------------------------

void HudMenu::OnCreate()
{
    Menu<HudMenuData>::OnCreate();
    // A pool is made only when the scene has its prototype. Otherwise the pointer stays null,
    // which is why the pools are tested before use elsewhere.
    if (RadarIcon* icon = m_radarIcon.get())
        m_radarPool = std::make_unique<Pool<RadarIcon>>(*icon, RADAR_POOL_SIZE, m_radarRecTrasnfrom.get());
    if (HudMessage* message = m_hudMessage.get())
        m_messagePool =
            std::make_unique<Pool<HudMessage>>(*message, MESSAGE_POOL_SIZE, m_messageSystemTransform.get());

    engine::Camera* camera = gameObject()->AddComponent<engine::Camera>();
    camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
    camera->SetBackgroundColor(engine::Color::black());
    camera->SetCullingMask(CAMERA_CULLING_MASK);
    camera->SetUseOcclusionCulling(false);
    camera->SetAllowHDR(false);
    camera->SetEnabled(false);
    m_camera = camera;

    // The subscription keeps its own copy of the reference, so that OnDestroyed unsubscribes from
    // the very object used here, even if m_helperTalk has come to point to another one. The
    // full-screen talk and the dead controller are handled in the same way.
    m_subscribedHelper = m_helperTalk;
    if (TalkController* helper = m_subscribedHelper.get())
        helper->OnCompleted.Add(this, &HudMenu::OnHelperTalkCompleted);
    m_subscribedPingPong = m_pingPongTalk;
    if (HudFullscreenDialogue* pingPong = m_subscribedPingPong.get())
        pingPong->OnCompleted.Add(this, &HudMenu::OnColpletedTalk);
    ListenToAds();
    m_resurrect = true;
    m_subscribedDead = m_deadController;
    if (HUDDeadController* dead = m_subscribedDead.get()) dead->OnDead().Add(this, &HudMenu::OnCompleteDead);
    // The pause menu starts inactive; ClosePause reads an inactive pause menu as nothing to close.
    if (PauseMenu* pause = m_pauseMenu.get()) pause->gameObject()->SetActive(false);
}

// Gives the subscriptions back before the base class ends, because the objects that raise these
// events may live longer than this menu.
void HudMenu::OnDestroyed()
{
    ListenToScoreboard(nullptr);
    if (TalkController* helper = m_subscribedHelper.get())
        helper->OnCompleted.Remove(this, &HudMenu::OnHelperTalkCompleted);
    if (HudFullscreenDialogue* pingPong = m_subscribedPingPong.get())
        pingPong->OnCompleted.Remove(this, &HudMenu::OnColpletedTalk);
    if (HUDDeadController* dead = m_subscribedDead.get())
        dead->OnDead().Remove(this, &HudMenu::OnCompleteDead);
    ForgetAds();
    Menu<HudMenuData>::OnDestroyed();
}

// The old scoreboard is released before the new one is taken. Opening again with the same
// scoreboard therefore leaves one handler on it, not two, and null simply ends the listening.
void HudMenu::ListenToScoreboard(Scoreboard* scoreboard)
{
    if (Scoreboard* listened = m_scoreboard.get()) listened->OnKill.Remove(this, &HudMenu::OnKill);
    m_scoreboard = scoreboard;
    if (scoreboard != nullptr) scoreboard->OnKill.Add(this, &HudMenu::OnKill);
}

void HudMenu::Open(const HudMenuData& data)
{
    if (MusicManager* music = MusicManager::Instance()) music->Stop();
    m_data = data;
    LevelSettings* level = m_data.currentLevel.get();
    ListenToScoreboard(level != nullptr ? level->scoreboard.get() : nullptr);
    // Until ClearHud raises this flag, ToTheFront must not set the game to Play, since the widgets
    // and the clock are not ready.
    m_isClear = false;
    // -1 stands for a count not shown yet. The first SetGrenades or SetC4 after opening then
    // differs from it and writes the label and the visibility, even when the count is 0.
    m_grenadeCount = -1;
    m_c4Count = -1;
    m_elements.Clear();
    Hud::SetActive(m_levelEndAnimation, false);
    // Casting each index below COUNT reaches all the elements only as long as the enum's values
    // run from 0 without gaps.
    for (std::size_t i = 0; i < HudRenderElements::COUNT; ++i)
        SetHUDRenderer(static_cast<HUDRenderElement>(i), true);

    // Each scene of a level opens a HUD of its own: the level's record starts with its first scene.
    const GameManager* manager = GameManager::Instance();
    HudLevelRun& run = LevelRun();
    // Without a manager the scene counts as the first. BeginLevel has to come before the test
    // below, which reads the revival flags that it resets; in the old order a revival used in the
    // previous level would block the loading in this one.
    if (manager == nullptr || manager->CurrentSceneIndex() == 0) run.BeginLevel();
    if (level != nullptr && level->resurrect && !run.resurrected && !run.resurrectOffered)
        if (AdsRewarded* rewarded = m_rewarded.get()) rewarded->Load();
    if (IsInterstitial())
        if (AdsInterstitial* interstitial = m_interstitial.get()) interstitial->Load();
}

void HudMenu::ToTheFront()
{
    Menu<HudMenuData>::ToTheFront();
    if (AudioManager* audio = AudioManager::Instance()) audio->PauseSfx(false);
    // Before the first ClearHud, coming to the front starts nothing. Afterwards it means that play
    // resumes, so the status and the time scale are set back whatever the menu above had made of
    // them.
    if (m_isClear) {
        Game::SetStatus(GameStatus::Play);
        if (MusicManager* music = MusicManager::Instance()) music->Stop();
        engine::Time::SetTimeScale(1.0f);
    }
    // Only the push made by ToTheBottom is popped here. Without the flag, a second arrival at the
    // front would pop controls pushed for the scope or the top HUD.
    if (m_bottomPushed) {
        m_bottomPushed = false;
        if (PlayerHandler* player = PlayerHandler::Instance()) player->PopControlls();
    }
    if (const GameManager* manager = GameManager::Instance())
        if (SceneSettings* scene = manager->GetCurrentScene()) scene->ActivateAsync();
    Hud::SetEnabled(m_camera, false);
}

void HudMenu::ToTheBottom()
{
    Game::SetStatus(GameStatus::Pause);
    if (PlayerHandler* player = PlayerHandler::Instance()) {
        // One push per stay at the bottom: a repeated call disables the input again but adds no
        // second push, which the single pop in ToTheFront would leave behind.
        if (!m_bottomPushed) player->PushControlls();
        m_bottomPushed = true;
        player->DisableInput(ALL_PLAYER_CONTROLS, false);
    }
    if (AudioManager* audio = AudioManager::Instance()) audio->PauseSfx(true);
}

void HudMenu::Remove()
{
    StopAllRoutines();
    // The handles are emptied because their routines have just been stopped; StopClock and
    // StartCountDown would otherwise try to stop them once more.
    m_clockRoutine = {};
    m_countDownRoutine = {};
    m_levelEndRoutine = {};
    if (m_messagePool) m_messagePool->ForEach([](HudMessage& message) { message.Stop(); });
}

// A change of focus comes through here as well, so the two refusals below hold for both ways of
// pausing.
void HudMenu::OnBackPress()
{
    if (IsScoreOpened() || m_isRewarded) return;
    OpenPause();
}

// The parameter is unused: gaining the focus asks for the pause menu just as losing it does.
void HudMenu::OnApplicationFocus(bool /*focused*/)
{
    // Only a HUD in play answers: one opened and not popped.
    if (!m_data.currentLevel) return;
    OnBackPress();
}

void HudMenu::OpenPause()
{
    PauseMenu* pause = m_pauseMenu.get();
    if (pause == nullptr) return;
    MenuManager::Push<PauseMenu, PauseMenuData>(pause, PauseMenuData(m_data.currentLevel.get()));
}

void HudMenu::ClosePause()
{
    const PauseMenu* pause = m_pauseMenu.get();
    // The Pop below names no menu, so it may only be called when the pause menu is known to be
    // showing.
    if (pause == nullptr || !pause->gameObject()->activeInHierarchy()) return;
    MenuManager::Pop();
}

void HudMenu::SetPauseMenu(PauseMenu* menu)
{
    m_pauseMenu = menu;
}

void HudMenu::OnLateFrame()
{
    // SetHUDRenderer and ForceRenderOption only record what is wanted. The scene objects are
    // switched here, so a request has no visible effect before the late frame.
    m_elements.Apply([this](HUDRenderElement element, bool shown) { ApplyElement(element, shown); });
}

// ---- The level's start ----------------------------------------------------------------------------

void HudMenu::ClearHud(bool isChangeScene)
{
    // The widgets are reset first, then the clock, then the game's state, and the loading menu is
    // popped last, when the HUD behind it is ready. With isChangeScene the level goes on in a new
    // scene; without it the level starts afresh.
    SetKills(0);
    if (HUDObjectivesController* objectives = m_objectiveController.get()) objectives->Clear();
    Hud::SetEnabled(m_countDownText, false);
    if (m_radarPool) m_radarPool->ReleaseAll();
    if (m_messagePool) m_messagePool->ReleaseAll();
    SetReloadIcon(nullptr);
    Hud::SetAlpha(m_stick.get(), 1.0f);
    Hud::SetAlpha(m_stickIcon.get(), 1.0f);
    ClearDamageFeedback();
    if (HUDSceneChangeController* cover = m_sceneChangeController.get()) {
        if (isChangeScene)
            cover->ChangeToWaitScene();
        else
            cover->Clear();
    }
    // The animation is stopped before the alpha is set to 0, since a running one could write over
    // that value.
    if (UIImageAlphaAnimation* buff = m_buffAlphaAnimation.get()) buff->Stop();
    Hud::SetAlpha(m_buffFeedback.get(), 0.0f);
    Hud::SetActive(m_helperTalk, false);
    Hud::SetActive(m_pingPongTalk, false);
    SetPowerBarAmmount(0.0f);
    // BeginLevel lowers this flag too, but it runs only from Open. A fresh start that comes only
    // through ClearHud needs it lowered here, while a scene change keeps it along with the rest of
    // the level's record.
    if (!isChangeScene) LevelRun().scoreOpened = false;
    Hud::SetEnabled(m_pathfindingArrow, false);
    SetText(m_timeText, Utility::TimeToString(0.0f));
    if (HUDDisspateImages* stick = m_stickDissipate.get()) stick->Disspate();
    if (isChangeScene) {
        // The clock goes on from the recorded value and direction. A count-down left at 42 reaches
        // 41 after a full second; a tick at once would take that second for the change of scene
        // itself.
        const HudLevelRun& run = LevelRun();
        StartClock(run.time, run.countingDown, false);
    } else {
        const LevelSettings* level = CurrentLevel();
        // A limit of 0 means none, and the clock counts up. With a limit of 90 it counts down, and
        // because the first tick comes at once, the first value it writes is 89.
        const float limit = level != nullptr && level->maxTime.enable ? level->maxTime.time : 0.0f;
        StartClock(limit, limit > TIME_EPSILON, true);
    }
    SetCrosshairScale(1.0f);
    // Also covers a scope that was still on when the level was cleared: its elements come back and
    // its control push is popped.
    DisableScopeMask();
    if (HUDDeadController* dead = m_deadController.get()) dead->Clear();
    Game::SetStatus(GameStatus::Play);
    if (MusicManager* music = MusicManager::Instance()) music->Stop();
    engine::Time::SetTimeScale(1.0f);
    // Raised before the loading menu is popped: if that brings this HUD to the front, ToTheFront
    // must already find it ready for play.
    m_isClear = true;
    MenuManager::Pop<LoadingMenu>();
}

// ---- Element states -------------------------------------------------------------------------------

void HudMenu::SetHUDRenderer(HUDRenderElement element, bool status)
{
    m_elements.Request(element, status);
}

void HudMenu::EnableHUDRender(std::span<const HUDRenderElement> elements)
{
    for (HUDRenderElement element : elements)
        SetHUDRenderer(element, true);
}

void HudMenu::DisableHUDRender(std::span<const HUDRenderElement> elements)
{
    for (HUDRenderElement element : elements)
        SetHUDRenderer(element, false);
}

void HudMenu::ForceRenderOption(HUDRenderElement option, bool status)
{
    m_elements.Force(option, status);
}

// Switches whole objects, while methods such as SetGrenades, SetBulletCount and SetPlayerHealth
// enable or disable the components on them. A widget is visible only when both agree, so neither
// side has to know what the other wants.
void HudMenu::ApplyElement(HUDRenderElement element, bool shown)
{
    switch (element) {
    case HUDRenderElement::Pause:
        Hud::SetActive(m_pauseButtonImage, shown);
        break;
    case HUDRenderElement::Move:
        Hud::SetActive(m_stick, shown);
        Hud::SetActive(m_stickIcon, shown);
        break;
    case HUDRenderElement::PrimaryShot:
        Hud::SetActive(m_primaryShotIcon, shown);
        Hud::SetActive(m_alternativePrimaryShoot, shown);
        break;
    case HUDRenderElement::SecondaryShot:
        Hud::SetActive(m_secondaryShotIcon, shown);
        Hud::SetActive(m_secondaryBulletText, shown);
        break;
    case HUDRenderElement::TertiaryShot:
        Hud::SetActive(m_tertiaryShotIcon, shown);
        break;
    case HUDRenderElement::Reload:
        Hud::SetActive(m_reloadIcon, shown);
        break;
    case HUDRenderElement::Grenade:
        Hud::SetActive(m_grenadeButtonImage, shown);
        Hud::SetActive(m_grenadeText, shown);
        break;
    case HUDRenderElement::C4:
        Hud::SetActive(m_c4ButtonImage, shown);
        Hud::SetActive(m_c4Text, shown);
        break;
    case HUDRenderElement::Bullets:
        Hud::SetActive(m_bulletsBackground, shown);
        Hud::SetActive(m_bulletsText, shown);
        Hud::SetActive(m_magazineText, shown);
        break;
    // Nothing to switch: the preview shows itself on a weapon change and hides itself by its own
    // timers.
    case HUDRenderElement::ChangeWeaponPreview:
        break;
    case HUDRenderElement::Health:
        Hud::SetActive(m_healthBackground, shown);
        Hud::SetActive(m_healthBar, shown);
        Hud::SetActive(m_healthIcon, shown);
        Hud::SetActive(m_shieldBar, shown);
        Hud::SetActive(m_shieldIcon, shown);
        Hud::SetActive(m_shieldBackground, shown);
        break;
    case HUDRenderElement::Radar:
        // The radar's parent is switched and not the rectangle alone, so whatever else hangs under
        // that parent appears and vanishes with it.
        if (const engine::RectTransform* radar = m_radarRecTrasnfrom.get())
            if (engine::Transform* parent = radar->parent()) parent->gameObject()->SetActive(shown);
        break;
    case HUDRenderElement::Flip:
        Hud::SetActive(m_flipRightButtonImage, shown);
        break;
    case HUDRenderElement::Attachments:
        Hud::SetActive(m_weaponSelectorButtonImage, shown);
        break;
    case HUDRenderElement::Time:
        Hud::SetActive(m_timeBackgroundImage, shown);
        Hud::SetActive(m_timeText, shown);
        break;
    case HUDRenderElement::Kills:
        Hud::SetActive(m_killsAndCoinsBackgroundTransform, shown);
        Hud::SetActive(m_killText, shown);
        break;
    case HUDRenderElement::ChangeWeaponButtons:
        Hud::SetActive(m_nextWeaponButtonImage, shown);
        Hud::SetActive(m_prevWeaponButtonImage, shown);
        break;
    }
}

void HudMenu::DisableTopHud()
{
    DisableHUDRender(TOP_HUD);
    // A second talk can begin before the first has given the top HUD back; the flag keeps that to
    // one push. It is raised only when a player was there to take the push, so that no pop follows
    // without one.
    if (!m_topHudPushed)
        if (PlayerHandler* player = PlayerHandler::Instance()) {
            player->PushControlls();
            m_topHudPushed = true;
        }
    if (PlayerHandler* player = PlayerHandler::Instance()) player->DisableInput(TOP_HUD_CONTROLS, false);
    // The message area is not a render element, so it changes at once and does not wait for the
    // late frame.
    Hud::SetActive(m_messageSystemTransform, false);
}

void HudMenu::EnabledTopHud()
{
    // This also asks for the four elements shared with the scope. If the scope is on, they are
    // taken back at the end of this method, before the late frame applies anything.
    EnableHUDRender(TOP_HUD);
    if (m_topHudPushed) {
        m_topHudPushed = false;
        if (PlayerHandler* player = PlayerHandler::Instance()) player->PopControlls();
    }
    Hud::SetActive(m_messageSystemTransform, true);
    // The scope is still on: what it hides stays hidden, its controls stay away (its own push is for
    // its own end to pop).
    if (m_isScope) ShowScopeElements(false);
}

// The scope's elements hidden (with the messages and the crosshair) or shown again; the control mask
// is the callers'.
void HudMenu::ShowScopeElements(bool shown)
{
    if (!shown) {
        DisableHUDRender(SCOPE_HIDES);
    } else {
        EnableHUDRender(SCOPE_RESTORES);
        // Without game data the radar gadget counts as missing, and the radar stays hidden.
        Data::GameData* game = Data::GameData::Instance();
        SetHUDRenderer(HUDRenderElement::Radar, game != nullptr && game->IsEnableProp(Data::PropType::Radar));
    }
    Hud::SetActive(m_messageSystemTransform, shown);
    Hud::SetActive(m_crosshair, shown);
}

// ---- Player: ammunition, throwables, crosshair ----------------------------------------------------

void HudMenu::SetBulletCount(engine::Sprite* icon, int magazine, int bullets, int maxBullets)
{
    // The four values together describe what is on show. An equal call ends here, which spares the
    // formatting and the label writes when the same ammunition is reported again and again.
    const BulletCountCache shown{icon, magazine, bullets, maxBullets};
    if (shown == m_bulletCacheData) return;
    if (icon == nullptr) {
        Hud::SetEnabled(m_bulletsText, false);
        Hud::SetEnabled(m_magazineText, false);
        Hud::SetEnabled(m_bulletsBackground, false);
    } else {
        // A negative number hides its label. The shorter overloads rely on this: -1 stands for a
        // weapon without a magazine, and -10 in each place for an icon with no numbers at all.
        Hud::SetEnabled(m_bulletsText, bullets >= 0);
        Hud::SetEnabled(m_magazineText, magazine >= 0);
        Hud::SetEnabled(m_bulletsBackground, true);
        // The sprite and its size are set only for a new icon. A call with a null icon leaves null
        // in the cache, so the same weapon's icon is set again when it returns.
        if (icon != m_bulletCacheData.icon)
            if (engine::Image* background = m_bulletsBackground.get()) {
                background->SetSprite(icon);
                background->SetNativeSize();
            }
        // Each label is compared on its own: going from 30 and 90 to 29 and 90 rewrites the
        // magazine and, with limited ammunition, leaves the other text alone.
        if (magazine >= 0 && magazine != m_bulletCacheData.magazine) {
            m_format.clear();
            fmt::format_to(std::back_inserter(m_format), "{0}", magazine);
            SetText(m_magazineText, m_format);
        }
        const LevelSettings* level = CurrentLevel();
        const bool unlimited = level != nullptr && level->unlimitedAmmo;
        // Unlimited ammunition is shown as an empty text, since the buffer is cleared and not
        // filled. That depends on the level and not on the count, so the text is written even when
        // the count has not changed; otherwise old digits could remain.
        if (bullets >= 0 && (bullets != m_bulletCacheData.bullets || unlimited)) {
            m_format.clear();
            if (!unlimited) fmt::format_to(std::back_inserter(m_format), "{0}", bullets);
            SetText(m_bulletsText, m_format);
        }
    }
    m_bulletCacheData = shown;
}

void HudMenu::SetBulletCount(engine::Sprite* icon, int bullets, int maxBullets)
{
    SetBulletCount(icon, -1, bullets, maxBullets);
}

void HudMenu::SetBulletCount(engine::Sprite* icon)
{
    SetBulletCount(icon, -10, -10, -10);
}

void HudMenu::SetGrenades(int count)
{
    if (count == m_grenadeCount) return;
    m_grenadeCount = count;
    m_format.clear();
    fmt::format_to(std::back_inserter(m_format), "x{0}", count);
    SetText(m_grenadeText, m_format);
    // At 0 the components are disabled, which is separate from the object switch in ApplyElement.
    // Used-up grenades therefore stay invisible when the talk or the scope ends and the element is
    // shown again.
    Hud::SetEnabled(m_grenadeButtonImage, count != 0);
    Hud::SetEnabled(m_grenadeText, count != 0);
}

// Works as SetGrenades does, with a cached count of its own. Both write through the shared
// m_format, which has to be cleared before each use because formatting appends to it.
void HudMenu::SetC4(int count)
{
    if (count == m_c4Count) return;
    m_c4Count = count;
    m_format.clear();
    fmt::format_to(std::back_inserter(m_format), "x{0}", count);
    SetText(m_c4Text, m_format);
    Hud::SetEnabled(m_c4ButtonImage, count != 0);
    Hud::SetEnabled(m_c4Text, count != 0);
}

void HudMenu::SetCrosshairScale(float scale)
{
    if (CrosshairController* crosshair = m_crosshair.get()) crosshair->SetScale(scale);
}

void HudMenu::SetCrosshair(engine::Sprite* crosshair, engine::Sprite* staticCrosshair, float rotation)
{
    CrosshairController* shown = m_crosshair.get();
    if (shown == nullptr) return;
    shown->ChangeCrosshair(crosshair, staticCrosshair);
    shown->SetRotation(rotation);
}

void HudMenu::SetCrosshairColor(const engine::Color& color)
{
    if (CrosshairController* crosshair = m_crosshair.get()) crosshair->SetColor(color);
}

void HudMenu::SetSecondaryShotIcon(engine::Sprite* icon)
{
    engine::Image* image = m_secondaryShotIcon.get();
    if (image != nullptr) image->SetEnabled(icon != nullptr);
    const PlayerHandler* player = PlayerHandler::Instance();
    // Only the M4 and the knife show a count beside the secondary icon. The current weapon is read
    // at this moment, so the player must already hold the new weapon when its icon is set.
    const bool counted = player != nullptr && player->CurrentWeaponIs({WeaponType::M4, WeaponType::Knife});
    Hud::SetEnabled(m_secondaryBulletText, icon != nullptr && counted);
    if (image != nullptr) image->SetOverrideSprite(icon);
}

// The icon is kept nowhere but in the image's override sprite. Null can thus mean that no icon is
// set or that the scene has no such image.
engine::Sprite* HudMenu::SecondaryShotIcon() const
{
    const engine::Image* image = m_secondaryShotIcon.get();
    return image != nullptr ? image->overrideSprite() : nullptr;
}

void HudMenu::SetTertiaryShotIcon(engine::Sprite* icon)
{
    if (engine::Image* image = m_tertiaryShotIcon.get()) {
        image->SetEnabled(icon != nullptr);
        image->SetOverrideSprite(icon);
    }
}

engine::Sprite* HudMenu::TertiaryShotIcon() const
{
    const engine::Image* image = m_tertiaryShotIcon.get();
    return image != nullptr ? image->overrideSprite() : nullptr;
}

void HudMenu::SetSecondaryBulletCount(int count)
{
    // Unlike the grenade and C4 counts this one has no cache, so the label is written on each
    // call.
    m_format.clear();
    fmt::format_to(std::back_inserter(m_format), "x{0}", count);
    SetText(m_secondaryBulletText, m_format);
}

engine::Sprite* HudMenu::ReloadIcon() const
{
    const engine::Image* image = m_reloadIcon.get();
    return image != nullptr ? image->overrideSprite() : nullptr;
}

// Null only takes the override away; the image itself stays enabled, unlike those of the secondary
// and tertiary shots.
void HudMenu::SetReloadIcon(engine::Sprite* icon)
{
    if (engine::Image* image = m_reloadIcon.get()) image->SetOverrideSprite(icon);
}

void HudMenu::SetPowerBarAmmount(float amount)
{
    if (engine::Image* bar = m_powerBar.get()) bar->SetFillAmount(amount);
}

// ---- Player: health, messages, feedback -----------------------------------------------------------

void HudMenu::SetPlayerHealth(int health, int shield, int maxHealh, int maxShield)
{
    // Health 20 of 100 gives a share of 0.2. The warning runs for shares above 0 up to and
    // including LOW_HEALTH, so it ends at 0 health. It follows the health even while a shield is
    // up.
    const float share =
        engine::Mathf::InverseLerp(0.0f, static_cast<float>(maxHealh), static_cast<float>(health));
    Hud::SetEnabled(m_lowHealthAnimation, share > 0.0f && share <= LOW_HEALTH);
    const auto fill = [](int value, int maximum) {
        return engine::Mathf::Clamp01(
            engine::Mathf::InverseLerp(0.0f, static_cast<float>(maximum), static_cast<float>(value)));
    };
    AnimatedBar* healthBar = m_healthBar.get();
    AnimatedBar* shieldBar = m_shieldBar.get();
    // One bar holds a value at a time. With a shield of 50 out of 100 and health 80, the shield
    // bar goes to 0.5 and the health bar to 0; the health bar fills again once the shield is below
    // 1.
    if (shield >= 1) {
        Hud::SetEnabled(m_shieldIcon, true);
        Hud::SetEnabled(m_healthIcon, false);
        if (healthBar != nullptr) healthBar->Set(0.0f);
        if (shieldBar != nullptr) shieldBar->Set(fill(shield, maxShield));
    } else {
        Hud::SetEnabled(m_shieldIcon, false);
        Hud::SetEnabled(m_healthIcon, true);
        if (shieldBar != nullptr) shieldBar->Set(0.0f);
        if (healthBar != nullptr) healthBar->Set(fill(health, maxHealh));
    }
}

// Picks the icon by the value of the shield bar and not by the last shield count received, so that
// the icon agrees with the bar. A missing bar counts as no shield.
void HudMenu::OnCompletedShielAnimation()
{
    const AnimatedBar* shieldBar = m_shieldBar.get();
    const bool shielded = shieldBar != nullptr && shieldBar->Value() > 0.0f;
    Hud::SetEnabled(m_shieldIcon, shielded);
    Hud::SetEnabled(m_healthIcon, !shielded);
}

void HudMenu::AddMessage(std::string_view text)
{
    if (!m_messagePool) return;
    const Data::PlayerSettings* settings = PlayerSettings();
    const float duration = settings != nullptr ? settings->hudMessageDuration : 1.0f;
    const float speed = settings != nullptr ? settings->hudMessageSpeed : 5.0f;
    HudMessage* message = m_messagePool->Get();
    // A message from the pool may have been used before and still hold its old place among its
    // siblings. Moving it to the end keeps the messages in the order in which they were added.
    message->transform()->SetAsLastSibling();
    message->Show(text, duration, speed);
}

// The plus sign is fixed text: a count of 25 reads +25 after the sprite. AddMessage receives a
// view of m_format, so it must not write to that buffer before the text has been shown.
void HudMenu::AddSpriteMessage(int sprite, int count)
{
    m_format.clear();
    fmt::format_to(std::back_inserter(m_format), "<sprite={0}> +{1}", sprite, count);
    AddMessage(m_format);
}

// The text must not be a view of m_format, which is cleared before the text is read.
void HudMenu::AddSpriteMessage(int sprite, std::string_view text)
{
    m_format.clear();
    fmt::format_to(std::back_inserter(m_format), "<sprite={0}> {1}", sprite, text);
    AddMessage(m_format);
}

void HudMenu::AddMessageHealth(int count)
{
    AddSpriteMessage(HEALTH_SPRITE, count);
}

void HudMenu::AddMessageHealth(std::string_view text)
{
    AddSpriteMessage(HEALTH_SPRITE, text);
}

void HudMenu::AddMessageShield(int count)
{
    AddSpriteMessage(SHIELD_SPRITE, count);
}

void HudMenu::AddMessageShield(std::string_view text)
{
    AddSpriteMessage(SHIELD_SPRITE, text);
}

void HudMenu::AddMessageMoney(int count)
{
    AddSpriteMessage(MONEY_SPRITE, count);
}

void HudMenu::AddMessageMoney(std::string_view text)
{
    AddSpriteMessage(MONEY_SPRITE, text);
}

void HudMenu::AddMessageBullet(WeaponType weapon, std::string_view message)
{
    const BulletSprites* sprites = SpritesOf(weapon);
    if (sprites == nullptr) {
        AddMessage(NO_BULLET_SPRITES);
        return;
    }
    m_format.clear();
    // C4 and the fragmentation grenade have -1 as their ammunition sprite, so their message ends
    // with the text. For the Ak47 and the text "+ 30" the message is sprite 3, then "+ 30", then
    // sprite 9.
    if (sprites->bullet < 0)
        fmt::format_to(std::back_inserter(m_format), "<sprite={0}> {1}", sprites->icon, message);
    else
        fmt::format_to(std::back_inserter(m_format), "<sprite={0}> {1} <sprite={2}>", sprites->icon, message,
                       sprites->bullet);
    AddMessage(m_format);
}

void HudMenu::AddMessageBullet(WeaponType weapon, int count)
{
    // The count is formatted on the stack and not in m_format, because the other overload clears
    // m_format before it reads the message. The 24 characters are enough: two for the plus and the
    // space, and at most 11 for a 32-bit number with its sign. The view carries its length, so no
    // terminator is needed.
    std::array<char, 24> text{};
    const auto end = fmt::format_to_n(text.data(), text.size(), "+ {0}", count).out;
    AddMessageBullet(weapon, std::string_view(text.data(), static_cast<std::size_t>(end - text.data())));
}

void HudMenu::ShowPickIcon(engine::Sprite* icon, float seconds)
{
    if (HudPickIcon* pick = m_pickIcon.get()) pick->SetIcon(icon, seconds);
}

void HudMenu::SetHitMessage(HitMessageType type)
{
    HUDHitMessage* banner = m_hitMessage.get();
    if (banner == nullptr) return;
    if (type == HitMessageType::Critical)
        banner->Set(m_criticalMessage.get());
    else if (type == HitMessageType::Brutality)
        banner->Set(m_brutalityMessage.get());
}

void HudMenu::ApplyDamageFeedback()
{
    if (HUDDamageController* damage = m_damageController.get()) damage->ApplyDamage();
}

void HudMenu::ClearDamageFeedback()
{
    if (HUDDamageController* damage = m_damageController.get()) damage->Clear();
}

void HudMenu::ApplyBuffEffect()
{
    if (UIImageAlphaAnimation* buff = m_buffAlphaAnimation.get()) buff->Play();
}

void HudMenu::RemoveBuffEffect()
{
    if (UIImageAlphaAnimation* buff = m_buffAlphaAnimation.get()) buff->Stop();
}

// The HUD keeps no count of its own: it shows the number that the scoreboard's event brings
// through OnKill, or the 0 from ClearHud.
void HudMenu::SetKills(int count)
{
    m_format.clear();
    fmt::format_to(std::back_inserter(m_format), "{0}", count);
    SetText(m_killText, m_format);
}

void HudMenu::OnKill(int count)
{
    SetKills(count);
}

// ---- Player: weapons, scope, arrow, stick ---------------------------------------------------------

void HudMenu::EnableScopeMask(engine::Sprite* scope, engine::Sprite* background, float radius)
{
    // A null scope means that the mask is to go, so a caller can pass on a weapon's scope sprite
    // without first asking whether there is one.
    if (scope == nullptr) {
        DisableScopeMask();
        return;
    }
    if (HUDScopeController* overlay = m_scopeController.get()) {
        overlay->SetEnabled(true);
        overlay->SetIcon(scope);
        overlay->SetBackground(background);
        overlay->SetRadius(radius);
    }
    ShowScopeElements(false);
    // One push for the whole time the scope is on, however often its level changes.
    if (!m_isScope)
        if (PlayerHandler* player = PlayerHandler::Instance()) player->PushControlls();
    if (PlayerHandler* player = PlayerHandler::Instance()) player->DisableInput(SCOPE_CONTROLS, false);
    // Raised last, because the test before the push must still see whether the scope was on before
    // this call.
    m_isScope = true;
}

void HudMenu::DisableScopeMask()
{
    Hud::SetEnabled(m_scopeController, false);
    // Runs whether or not a scope is on, since ClearHud calls this method in either case. Only the
    // pop depends on m_isScope, as it needs a push to match.
    ShowScopeElements(true);
    if (m_isScope)
        if (PlayerHandler* player = PlayerHandler::Instance()) player->PopControlls();
    m_isScope = false;
    // The top HUD is hidden (a HUD talk): its elements stay hidden until the talk ends.
    if (m_topHudPushed) {
        DisableHUDRender(TOP_HUD);
        Hud::SetActive(m_messageSystemTransform, false);
    }
}

void HudMenu::SetEnableWeapons(const std::vector<WeaponType>& weapons)
{
    if (HUDWeaponPreview* preview = m_weaponPreview.get()) preview->SetEnableWeapons(weapons);
}

void HudMenu::ChangeWeapon(WeaponType weaponType, ChangeWeaponDirection direction)
{
    if (HUDWeaponPreview* preview = m_weaponPreview.get()) preview->ChangeWeapon(weaponType, direction);
}

void HudMenu::ActiveArrow(bool active)
{
    Hud::SetEnabled(m_pathfindingArrow, active);
}

void HudMenu::SetArrowTarget(engine::Transform* target, engine::Transform* head, engine::Transform* player)
{
    if (HUDPathfindingArrow* arrow = m_pathfindingArrow.get()) arrow->SetTarget(target, head, player);
}

// Switches the stick's objects directly, past the recorded element states. The Move element acts
// on the same two objects, so applying it later can override what is set here.
void HudMenu::StickHide()
{
    Hud::SetActive(m_stick, false);
    Hud::SetActive(m_stickIcon, false);
}

void HudMenu::StickShow()
{
    Hud::SetActive(m_stick, true);
    Hud::SetActive(m_stickIcon, true);
}

// The result is 0 when the scene has no radar, so a caller that divides by it has to test it
// first.
float HudMenu::GetRadarSize() const
{
    const engine::RectTransform* radar = m_radarRecTrasnfrom.get();
    return radar != nullptr ? radar->rect().width : 0.0f;
}

// The HUD goes on owning the pool, and the result is null when there was no radar icon at
// creation. ClearHud releases all of the pool's icons, so an icon must not be held on to across
// it.
Pool<RadarIcon>* HudMenu::GetRadarPool()
{
    return m_radarPool.get();
}

// ---- Level: objectives, clock, fades, talks -------------------------------------------------------

void HudMenu::PostNewObjectiveText(std::string_view id, LanguageKey* text, int maxCounter, bool animated)
{
    if (HUDObjectivesController* objectives = m_objectiveController.get())
        objectives->PostNewObjective(id, text, maxCounter, animated);
    // The event goes out even when the scene has no objectives controller, so its listeners do not
    // depend on the widget. The counter and completion events work in the same way.
    OnObjectivePosted.Invoke(id, maxCounter, animated);
}

void HudMenu::SetObjectiveCounter(std::string_view id, int value)
{
    // Without an id there is no objective to address, so neither the widget nor the listeners hear
    // of the counter.
    if (id.empty()) return;
    if (HUDObjectivesController* objectives = m_objectiveController.get()) objectives->SetCounter(id, value);
    OnObjectiveCounter.Invoke(id, value);
}

void HudMenu::SetObjectiveComplete(std::string_view id)
{
    if (HUDObjectivesController* objectives = m_objectiveController.get()) objectives->CompleteObjective(id);
    OnObjectiveCompleted.Invoke(id);
}

float HudMenu::Time() const
{
    return LevelRun().time;
}

float HudMenu::GameTime() const
{
    return LevelRun().gameTime;
}

void HudMenu::SetMaxTime(float seconds)
{
    // A value not above TIME_EPSILON, such as 0, starts a clock that counts up. Otherwise it
    // counts down, and the first tick takes one second off at once.
    StartClock(seconds, seconds > TIME_EPSILON, true);
}

void HudMenu::StartClock(float seconds, bool countingDown, bool tickAtOnce)
{
    // The running clock has to end first. Two routines would both tick the same record, and each
    // second would count twice.
    StopClock();
    HudLevelRun& run = LevelRun();
    run.time = seconds;
    run.countingDown = countingDown;
    const LevelSettings* level = CurrentLevel();
    // A level that hides its time only loses the display: the clock still runs and can still
    // elapse.
    const bool shown = level == nullptr || !level->hideTime;
    Hud::SetEnabled(m_timeText, shown);
    Hud::SetEnabled(m_timeBackgroundImage, shown);
    m_clockRoutine = StartRoutine(Clock(tickAtOnce));
    OnClockStarted.Invoke(seconds);
}

void HudMenu::StopClock()
{
    if (m_clockRoutine) StopRoutine(m_clockRoutine);
    m_clockRoutine = {};
}

engine::Routine HudMenu::Clock(bool tickAtOnce)
{
    if (tickAtOnce) Tick();
    double next = engine::Time::timeAsDouble();
    while (true) {
        // The target moves on by exactly 1 and is not read anew from the time. A clock started at
        // 10.0 aims at 11, 12 and 13, even if the frame that handles 11 comes at 11.02. After a
        // long frame the seconds passed over are still ticked, one by one.
        next += 1.0;
        co_await engine::WaitUntil([next]() { return Reached(next); });
        Tick();
    }
}

void HudMenu::Tick()
{
    HudLevelRun& run = LevelRun();
    run.time += run.countingDown ? -1.0f : 1.0f;
    // The seconds played grow with each tick in either direction, and StartClock leaves them
    // alone, so they add up over several limits within one level.
    run.gameTime += 1.0f;
    // Clamped before the text and the test use it: a count-down at 0.5 would go to -0.5, but shows
    // 0 and elapses.
    run.time = std::max(run.time, 0.0f);
    SetText(m_timeText, Utility::TimeToString(run.time));
    // Reaching 0 does not stop the clock. Further ticks raise the event again until the clock is
    // stopped or restarted, so a listener has to expect repeats.
    if (run.countingDown && run.time < TIME_EPSILON) OnTimeElsapsed.Invoke();
}

void HudMenu::StartCountDown(int number, const engine::Color& color)
{
    if (engine::Text* text = m_countDownText.get()) {
        text->SetColor(color);
        text->SetEnabled(true);
    }
    // A new count-down replaces a running one; side by side the two would write different numbers
    // to the same label.
    if (m_countDownRoutine) StopRoutine(m_countDownRoutine);
    m_countDownRoutine = StartRoutine(CountDown(number));
}

engine::Routine HudMenu::CountDown(int number)
{
    double next = engine::Time::timeAsDouble();
    // Starting from 3, the label shows 3, 2 and 1 for a second each. A number of 0 or less skips
    // the loop and finishes at once.
    while (number > 0) {
        m_format.clear();
        fmt::format_to(std::back_inserter(m_format), "{0}", number);
        SetText(m_countDownText, m_format);
        next += 1.0;
        co_await engine::WaitUntil([next]() { return Reached(next); });
        --number;
    }
    Hud::SetEnabled(m_countDownText, false);
    // Emptied before the broadcast, so that a listener may start another count-down:
    // StartCountDown then does not try to stop the routine that is calling it, and the new handle
    // is not wiped afterwards.
    m_countDownRoutine = {};
    Hermes::Broadcast(HermesEvent::CountdownFinish);
}

// Passes on what the cover returns; without a cover the result is 0. EnterScene does the same.
float HudMenu::ExitScene()
{
    HUDSceneChangeController* cover = m_sceneChangeController.get();
    return cover != nullptr ? cover->ExitScene() : 0.0f;
}

float HudMenu::EnterScene()
{
    HUDSceneChangeController* cover = m_sceneChangeController.get();
    return cover != nullptr ? cover->EnterScene() : 0.0f;
}

void HudMenu::ShowTalk(Talk* talk)
{
    // A null talk is taken as the Home type, for which neither branch below shows anything.
    const TalkType type = talk != nullptr ? talk->type : TalkType::Home;
    if (type == TalkType::Full) {
        if (HudFullscreenDialogue* pingPong = m_pingPongTalk.get()) {
            // Activated before the start, because a talk without lines completes inside StartTalk,
            // and that hides the object. In the other order it would be switched on after its end
            // and stay visible.
            pingPong->gameObject()->SetActive(true);
            pingPong->StartTalk(talk);
        }
    } else if (type == TalkType::Hud) {
        DisableTopHud();
        if (TalkController* helper = m_helperTalk.get()) {
            helper->gameObject()->SetActive(true);
            helper->StartTalk(talk);
        }
    }
    // Tells OnHelperTalkCompleted that the end of the helper talk also completes the level's Talk
    // action. A line from ShowHelperDialogue uses the same controller but must not complete it.
    m_isTalkActive = true;
}

void HudMenu::ShowHelperDialogue(engine::Sprite* character, LanguageKey* text, float duration, bool isUp,
                                 std::function<void()> onComplete)
{
    m_isTalkActive = false;
    DisableTopHud();
    TalkController* helper = m_helperTalk.get();
    if (helper == nullptr) {
        // No helper talk in the scene: nothing is shown, and the line is over at once.
        EnabledTopHud();
        if (onComplete) onComplete();
        return;
    }
    helper->gameObject()->SetActive(true);
    // The callback is moved into the helper and must not be used after this call.
    helper->ForceShowDialogue(TalkType::Hud, character, text, 30.0f, duration, isUp, std::move(onComplete));
}

void HudMenu::HideHelperDialogue()
{
    // Lowered before hiding, so that a completion arriving later no longer completes the Talk
    // action.
    m_isTalkActive = false;
    Hud::SetActive(m_helperTalk, false);
}

// Serves both talks and single helper lines. The top HUD comes back for either, before the action
// is completed, so what follows finds the elements and controls restored.
void HudMenu::OnHelperTalkCompleted()
{
    EnabledTopHud();
    if (m_isTalkActive) OnColpletedTalk();
}

// Ends either kind of talk, so both objects are hidden without asking which one ran. The action is
// completed last: if that starts the next talk, nothing here hides it or lowers its flag
// afterwards.
void HudMenu::OnColpletedTalk()
{
    Hud::SetActive(m_helperTalk, false);
    Hud::SetActive(m_pingPongTalk, false);
    m_isTalkActive = false;
    GameManager::CompletedAction(ActionType::Talk);
}

// Hands the scene references to the visitor under string names. Those names, odd spellings
// included, are what a visitor can match on, so changing one affects whatever reads them. State
// made while running, such as the pools, the caches and the subscription copies, is not visited.
void HudMenu::VisitFields(engine::FieldVisitor& visitor)
{
    Menu<HudMenuData>::VisitFields(visitor);
    engine::Field(visitor, "m_playerSettings", m_playerSettings);
    engine::Field(visitor, "m_timeBackgroundImage", m_timeBackgroundImage);
    engine::Field(visitor, "m_grenadeButtonImage", m_grenadeButtonImage);
    engine::Field(visitor, "m_c4ButtonImage", m_c4ButtonImage);
    engine::Field(visitor, "m_flipRightButtonImage", m_flipRightButtonImage);
    engine::Field(visitor, "m_weaponSelectorButtonImage", m_weaponSelectorButtonImage);
    engine::Field(visitor, "m_nextWeaponButtonImage", m_nextWeaponButtonImage);
    engine::Field(visitor, "m_prevWeaponButtonImage", m_prevWeaponButtonImage);
    engine::Field(visitor, "m_pauseButtonImage", m_pauseButtonImage);
    engine::Field(visitor, "m_timeText", m_timeText);
    engine::Field(visitor, "m_grenadeText", m_grenadeText);
    engine::Field(visitor, "m_c4Text", m_c4Text);
    engine::Field(visitor, "m_killText", m_killText);
    engine::Field(visitor, "m_secondaryBulletText", m_secondaryBulletText);
    engine::Field(visitor, "m_countDownText", m_countDownText);
    engine::Field(visitor, "m_objectiveController", m_objectiveController);
    engine::Field(visitor, "m_bulletsBackground", m_bulletsBackground);
    engine::Field(visitor, "m_bulletsText", m_bulletsText);
    engine::Field(visitor, "m_magazineText", m_magazineText);
    engine::Field(visitor, "m_stickDissipate", m_stickDissipate);
    engine::Field(visitor, "m_stick", m_stick);
    engine::Field(visitor, "m_stickIcon", m_stickIcon);
    engine::Field(visitor, "m_primaryShotIcon", m_primaryShotIcon);
    engine::Field(visitor, "m_secondaryShotIcon", m_secondaryShotIcon);
    engine::Field(visitor, "m_tertiaryShotIcon", m_tertiaryShotIcon);
    engine::Field(visitor, "m_reloadIcon", m_reloadIcon);
    engine::Field(visitor, "m_alternativePrimaryShoot", m_alternativePrimaryShoot);
    engine::Field(visitor, "m_crosshair", m_crosshair);
    engine::Field(visitor, "m_scopeController", m_scopeController);
    engine::Field(visitor, "m_lowHealthAnimation", m_lowHealthAnimation);
    engine::Field(visitor, "m_healthBackground", m_healthBackground);
    engine::Field(visitor, "m_shieldBackground", m_shieldBackground);
    engine::Field(visitor, "m_healthBar", m_healthBar);
    engine::Field(visitor, "m_shieldBar", m_shieldBar);
    engine::Field(visitor, "m_healthIcon", m_healthIcon);
    engine::Field(visitor, "m_shieldIcon", m_shieldIcon);
    engine::Field(visitor, "m_powerBar", m_powerBar);
    engine::Field(visitor, "m_pathfindingArrow", m_pathfindingArrow);
    engine::Field(visitor, "m_messageSystemTransform", m_messageSystemTransform);
    engine::Field(visitor, "m_hudMessage", m_hudMessage);
    engine::Field(visitor, "m_radarRecTrasnfrom", m_radarRecTrasnfrom);
    engine::Field(visitor, "m_radarIcon", m_radarIcon);
    engine::Field(visitor, "m_killsAndCoinsBackgroundTransform", m_killsAndCoinsBackgroundTransform);
    engine::Field(visitor, "m_buffAlphaAnimation", m_buffAlphaAnimation);
    engine::Field(visitor, "m_buffFeedback", m_buffFeedback);
    engine::Field(visitor, "m_damageController", m_damageController);
    engine::Field(visitor, "m_sceneChangeController", m_sceneChangeController);
    engine::Field(visitor, "m_deadController", m_deadController);
    engine::Field(visitor, "m_helperTalk", m_helperTalk);
    engine::Field(visitor, "m_pingPongTalk", m_pingPongTalk);
    engine::Field(visitor, "m_pickIcon", m_pickIcon);
    engine::Field(visitor, "m_weaponPreview", m_weaponPreview);
    engine::Field(visitor, "m_hitMessage", m_hitMessage);
    engine::Field(visitor, "m_criticalMessage", m_criticalMessage);
    engine::Field(visitor, "m_brutalityMessage", m_brutalityMessage);
    engine::Field(visitor, "m_ressurectMessage", m_ressurectMessage);
    engine::Field(visitor, "m_ressurectYes", m_ressurectYes);
    engine::Field(visitor, "m_ressurectNo", m_ressurectNo);
    engine::Field(visitor, "m_levelEndAnimation", m_levelEndAnimation);
    engine::Field(visitor, "m_pauseMenu", m_pauseMenu);
}

} // namespace Vexmoor::UI::Hud
