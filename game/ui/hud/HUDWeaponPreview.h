#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "game/core/Script.h"
#include "game/core/Timer.h"
#include "game/ui/hud/ChangeWeaponDirection.h"
#include "game/weapons/WeaponType.h"

namespace Vexmoor::Data {
class PlayerSettings;
}

namespace Vexmoor::Weapons {
class WeaponSettings;
}

namespace Vexmoor::UI::Hud {

// One slot of the weapon carousel: the weapon's preview icon and its ammunition fill.
class HUDWeaponPreviewItem final : public Script
{
public:
    float Alpha() const;
    void SetAlpha(float alpha);
    // The icon at its native size; the bar's fill = `ammo` (0..1).
    void Set(engine::Sprite* icon, float ammo);

    engine::Image* icon() const { return m_icon.get(); }
    engine::Image* bar() const { return m_bar.get(); }

    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    engine::Ref<engine::Image> m_icon;
    engine::Ref<engine::Image> m_bar;
    engine::Ref<engine::CanvasGroup> m_canvasGroup;
};

// The carousel that slides in on a weapon change: n slots show the usable weapons around the new one
// (the middle slot, n / 2, the new weapon; its neighbours the weapons before and after it in the
// usable list, wrapping round). The slots' rest places and alphas are recorded on creation; at a change
// the slot list turns by one (Left: the first slot goes to the end; otherwise the last to the front)
// so that each slot object glides from its old place to its new one, in scaled time, by the share
// clamp01(dt x m_damp) per frame. The carousel fades in during the first 0.1 s, starts fading out at
// 0.8 s and is hidden at 1.3 s; a new change restarts that. The throwables and the cat weapon
// (m_disableWeapons) are never listed, and a change to one of them only hides the carousel; with no
// usable weapon at all a change hides it too. The knife and the katana show as always full. The
// weapon definitions come from m_playerSttings, else from the player's settings.
class HUDWeaponPreview final : public Script
{
public:
    static constexpr float DISABLE_TIME = 1.3f;
    static constexpr float FADE_OUT_TIME = 0.8f;
    static constexpr float FADE_IN_TIME = 0.1f;
    static constexpr std::size_t POSITIONS_CAPACITY = 16;
    static constexpr std::size_t WEAPONS_CAPACITY = 30;

    HUDWeaponPreview();

    // The usable list: the given types in their order, without those of m_disableWeapons.
    void SetEnableWeapons(const std::vector<Weapons::WeaponType>& enableWeapons);
    void ChangeWeapon(Weapons::WeaponType weaponType, ChangeWeaponDirection direction);

    // The type's index in the usable list, -1 when absent.
    int GetWeaponIndex(Weapons::WeaponType type) const;
    // The usable list's index wrapped round (the list holds at least one weapon).
    int GetEnableWeaponIndex(int index) const;
    // 1 for the knife and the katana, else the weapon's share of its Default ammunition.
    static float GetWeaponAmmo(const Weapons::WeaponSettings& weapon);

    const std::vector<Weapons::WeaponType>& enableWeapons() const { return m_enableWeapons; }
    const std::vector<engine::Ref<HUDWeaponPreviewItem>>& slots() const { return m_slots; }
    // The slots' rest places and alphas, by place in the slot list.
    const std::vector<engine::Vector3>& positions() const { return m_positions; }
    bool IsShown() const;
    float Alpha() const;

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    void ShowCanvas(bool shown);
    void ShowSlots(Weapons::WeaponType weaponType, ChangeWeaponDirection direction);

    float m_damp = 15.0f;
    engine::Ref<Data::PlayerSettings> m_playerSttings;
    std::vector<engine::Ref<HUDWeaponPreviewItem>> m_slots;
    engine::Ref<engine::Canvas> m_canvas;
    engine::Ref<engine::CanvasGroup> m_canvasGroup;
    bool m_isFadein = false;
    bool m_isFadeout = false;
    Timer m_disableTimer;
    Timer m_fadeoutTimer;
    Timer m_fadeinTimer;
    std::vector<Weapons::WeaponType> m_disableWeapons;
    std::vector<engine::Vector3> m_positions;
    std::vector<float> m_alphas;
    std::vector<Weapons::WeaponType> m_enableWeapons;
};

} // namespace Vexmoor::UI::Hud
