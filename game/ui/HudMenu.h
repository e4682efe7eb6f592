#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "game/core/Pool.h"
#include "game/ui/ChangeWeaponDirection.h"
#include "game/ui/GameScoreResult.h"
#include "game/ui/HUDRenderElement.h"
#include "game/ui/HitMessageType.h"
#include "game/ui/HudMenuData.h"
#include "game/ui/menus/BaseMenu.h"
#include "game/ui/widgets/RadarIcon.h"
#include "game/weapons/WeaponType.h"

namespace engine {
class Sprite;
class Transform;
} // namespace engine

namespace Vexmoor {
class LanguageKey;
class PauseMenu;
class Talk;
} // namespace Vexmoor

namespace Vexmoor::UI::Hud {

// The in-game HUD, as the player and the level flow reach it: the health, ammunition, throwable and
// crosshair displays, the pick-up messages, the scope mask, the damage, buff and death feedback, the
// guide arrow, the move stick, the weapon wheel, the radar's icons, the pause menu and the reset of a
// level or scene, the enemies' hit messages; the level end, the objective list, the level clock, the scene
// fades, talks, the helper line and the forced element states. Only these members are declared here, with
// neutral bodies (nothing shown, no radar icons, a radar of width 0, fades of no length); the HUD itself (its
// widgets, clock and the level end with its rewards) comes with the HUD's own issue. It is the menu of the
// scene "Hud", which the player's game start pushes; the pause menu lives in that scene (m_pauseMenu) and
// the HUD's back key opens it. The player holds the HUD of the running level (PlayerHandler::Hud). Main
// thread only.
class HudMenu : public Menu<HudMenuData>
{
public:
    // The open data: the level the HUD shows (its currentLevel is null before the HUD is opened).
    const HudMenuData& Data() const { return m_data; }
    void Open(const HudMenuData& data) override { m_data = data; }
    // Opens the pause menu.
    void OnBackPress() override { OpenPause(); }

    // Ends the level with the result; acts only on its first call in a level (the reason goes to the
    // log only).
    virtual void OpenScore(GameScoreResult /*result*/, std::string_view /*reason*/) {}

    // Posts an objective (a counter of `maxCounter` when above 0; -1 shows none), animated or not.
    virtual void PostNewObjectiveText(std::string_view /*id*/, LanguageKey* /*text*/, int /*maxCounter*/,
                                      bool /*animated*/)
    {
    }
    // Marks every posted objective of that id complete.
    virtual void SetObjectiveComplete(std::string_view /*id*/) {}
    // Shows the counter value of the objective of that id.
    virtual void SetObjectiveCounter(std::string_view /*id*/, int /*value*/) {}
    // Makes the level clock count down from `seconds`.
    virtual void SetMaxTime(float /*seconds*/) {}
    // Raised on each clock second once a count-down has reached 0. Class-wide, so that the objects of
    // a level scene, made before the player's game start opens the HUD, can subscribe at their creation.
    static inline engine::Event<> OnTimeElsapsed;
    // A wave banner: accepted and ignored (the HUD has none).
    virtual void SetWaveText(std::string_view /*text*/, const engine::Color& /*color*/, float /*duration*/) {}

    // Start the fade out of a scene, and the fade in of the next; each answers its length in seconds.
    virtual float ExitScene() { return 0.0f; }
    virtual float EnterScene() { return 0.0f; }

    // Shows an icon for `seconds`.
    virtual void ShowPickIcon(engine::Sprite* /*icon*/, float /*seconds*/) {}
    // Plays a talk; its end is reported with GameManager::CompletedAction(ActionType::Talk).
    virtual void ShowTalk(Talk* /*talk*/) {}
    // Forces an element shown or hidden.
    virtual void ForceRenderOption(HUDRenderElement /*option*/, bool /*status*/) {}
    // Shows a helper line for `duration` seconds, on the upper or lower side; `onComplete` is called
    // once the line has been shown.
    virtual void ShowHelperDialogue(engine::Sprite* /*character*/, LanguageKey* /*text*/, float /*duration*/,
                                    bool /*isUp*/, std::function<void()> onComplete)
    {
        if (onComplete) onComplete();
    }
    virtual void HideHelperDialogue() {}

    // Resets the HUD for a level or a new scene of it, starts the level clock, sets the game status to
    // Play and the time scale to 1 and pops the loading menu.
    virtual void ClearHud(bool /*isChangeScene*/) {}

    // The health and shield bars; the low-health animation runs below 30 % of the maximum.
    virtual void SetPlayerHealth(int /*health*/, int /*shield*/, int /*maxHealh*/, int /*maxShield*/) {}
    // Floating pick-up messages: "+{count}" or a text beside the health, shield or coin sprite.
    virtual void AddMessageHealth(int /*count*/) {}
    virtual void AddMessageHealth(std::string_view /*text*/) {}
    virtual void AddMessageShield(int /*count*/) {}
    virtual void AddMessageShield(std::string_view /*text*/) {}
    virtual void AddMessageMoney(int /*count*/) {}
    // An ammunition message beside the weapon's sprite: the text, or "+ {count}".
    virtual void AddMessageBullet(Weapons::WeaponType /*weapon*/, std::string_view /*message*/) {}
    virtual void AddMessageBullet(Weapons::WeaponType /*weapon*/, int /*count*/) {}

    // The ammunition display: magazine and reserve; the reserve only (no magazine); no ammunition (all
    // hidden without an icon).
    virtual void SetBulletCount(engine::Sprite* /*icon*/, int /*magazine*/, int /*bullets*/,
                                int /*maxBullets*/)
    {
    }
    virtual void SetBulletCount(engine::Sprite* /*icon*/, int /*bullets*/, int /*maxBullets*/) {}
    virtual void SetBulletCount(engine::Sprite* /*icon*/) {}
    // The grenade and C4 counters ("x{count}", the button shown only for a non-zero count).
    virtual void SetGrenades(int /*count*/) {}
    virtual void SetC4(int /*count*/) {}

    // The crosshair's scale, sprites and rotation, and colour.
    virtual void SetCrosshairScale(float /*scale*/) {}
    virtual void SetCrosshair(engine::Sprite* /*crosshair*/, engine::Sprite* /*staticCrosshair*/,
                              float /*rotation*/)
    {
    }
    virtual void SetCrosshairColor(const engine::Color& /*color*/) {}
    // The secondary and tertiary fire icons (hidden for null) and the secondary count ("x{count}").
    virtual void SetSecondaryShotIcon(engine::Sprite* /*icon*/) {}
    virtual void SetTertiaryShotIcon(engine::Sprite* /*icon*/) {}
    virtual void SetSecondaryBulletCount(int /*count*/) {}
    // The throw power bar's fill, 0..1.
    virtual void SetPowerBarAmmount(float /*amount*/) {}

    // The guide arrow: shown or hidden, and its target seen from the head of the player.
    virtual void ActiveArrow(bool /*active*/) {}
    virtual void SetArrowTarget(engine::Transform* /*target*/, engine::Transform* /*head*/,
                                engine::Transform* /*player*/)
    {
    }
    // The move stick and its icon.
    virtual void StickHide() {}
    virtual void StickShow() {}
    // Pushes the pause menu of the HUD's scene (in-scene) with the running level; nothing without one.
    virtual void OpenPause();
    PauseMenu* pauseMenu() const { return m_pauseMenu.get(); }
    void SetPauseMenu(PauseMenu* menu);

    // With a scope sprite, the scope mask with these sprites and radius; without one, DisableScopeMask.
    virtual void EnableScopeMask(engine::Sprite* /*scope*/, engine::Sprite* /*background*/, float /*radius*/)
    {
    }
    virtual void DisableScopeMask() {}

    // The damage overlay, the buff overlay, the death sequence (which offers the revival or ends the
    // level failed) and its reset.
    virtual void ApplyDamageFeedback() {}
    virtual void ClearDamageFeedback() {}
    virtual void ApplyBuffEffect() {}
    virtual void RemoveBuffEffect() {}
    virtual void OnPlayerDied() {}
    virtual void ResetDeadFeedback() {}

    // The hit message of that kind (headshot, dismemberment, a kill's kind) that the enemies raise.
    virtual void SetHitMessage(HitMessageType /*type*/) {}

    // The weapon wheel's list and its turn to the chosen weapon.
    virtual void SetEnableWeapons(const std::vector<Weapons::WeaponType>& /*weapons*/) {}
    virtual void ChangeWeapon(Weapons::WeaponType /*weaponType*/, ChangeWeaponDirection /*direction*/) {}

    // The width of the radar rectangle, and the pool of radar icons (null: no radar icons).
    virtual float GetRadarSize() const { return 0.0f; }
    virtual Pool<RadarIcon>* GetRadarPool() { return nullptr; }

    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    HudMenuData m_data;
    engine::Ref<PauseMenu> m_pauseMenu;
};

} // namespace Vexmoor::UI::Hud
