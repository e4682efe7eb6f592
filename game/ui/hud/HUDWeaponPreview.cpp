/*
 * Runs a weapon carousel that appears on a weapon change and fades away again. ChangeWeapon fills
 * the slots and then rotates their order in m_slots; the slots are not moved at that moment.
 * OnFrame eases each one towards the position and alpha that OnCreate recorded for its new place
 * in the list. Three timers end the fade-in, begin the fade-out and hide the canvas.
 * SetEnableWeapons must have supplied at least one weapon, or the carousel stays hidden.
 */
#include "game/ui/hud/HUDWeaponPreview.h"

#include <algorithm>

#include "engine/math/Mathf.h"
#include "engine/runtime/Time.h"
#include "game/core/CollectionExtensions.h"
#include "game/data/PlayerSettings.h"
#include "game/player/PlayerHandler.h"
#include "game/weapons/BulletType.h"
#include "game/weapons/WeaponSettings.h"

namespace Vexmoor::UI::Hud {

using Weapons::WeaponType;

// ---- HUDWeaponPreviewItem -------------------------------------------------------------------------

float HUDWeaponPreviewItem::Alpha() const
{
    const engine::CanvasGroup* group = m_canvasGroup.get();
    // An item without a group counts as fully opaque, because nothing dims it.
    return group != nullptr ? group->alpha() : 1.0f;
}

void HUDWeaponPreviewItem::SetAlpha(float alpha)
{
    if (engine::CanvasGroup* group = m_canvasGroup.get()) group->SetAlpha(alpha);
}

void HUDWeaponPreviewItem::Set(engine::Sprite* icon, float ammo)
{
    if (engine::Image* image = m_icon.get()) {
        image->SetSprite(icon);
        // Comes after SetSprite because the native size is taken from the sprite now set.
        image->SetNativeSize();
    }
    if (engine::Image* bar = m_bar.get()) bar->SetFillAmount(ammo);
}

void HUDWeaponPreviewItem::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_icon", m_icon);
    engine::Field(visitor, "m_bar", m_bar);
    engine::Field(visitor, "m_canvasGroup", m_canvasGroup);
}

// ---- HUDWeaponPreview -----------------------------------------------------------------------------

HUDWeaponPreview::HUDWeaponPreview()
    : m_disableTimer(DISABLE_TIME, false, [this]() { ShowCanvas(false); }),
      m_fadeoutTimer(FADE_OUT_TIME, false, [this]() { m_isFadeout = true; }),
      m_fadeinTimer(FADE_IN_TIME, false, [this]() { m_isFadein = false; }),
      m_disableWeapons{WeaponType::FragmentationGrenade, WeaponType::Rambow, WeaponType::GrenadePractice,
                       WeaponType::C4, WeaponType::CatWeapon}
{
    // Reserving only sets capacity aside; the lists stay empty until OnCreate and SetEnableWeapons
    // fill them.
    m_positions.reserve(POSITIONS_CAPACITY);
    m_alphas.reserve(POSITIONS_CAPACITY);
    m_enableWeapons.reserve(WEAPONS_CAPACITY);
}

void HUDWeaponPreview::OnCreate()
{
    Script::OnCreate();
    // Components on the same object serve only as a fallback for unassigned fields. This has to
    // precede ShowCanvas(false), which does nothing without a canvas.
    if (!m_canvas) m_canvas = GetComponent<engine::Canvas>();
    if (!m_canvasGroup) m_canvasGroup = GetComponent<engine::CanvasGroup>();
    ShowCanvas(false);
    m_positions.clear();
    m_alphas.clear();
    for (const engine::Ref<HUDWeaponPreviewItem>& entry : m_slots) {
        const HUDWeaponPreviewItem* slot = entry.get();
        // These values belong to the place in the list, not to the item standing there now. An
        // empty slot still adds an entry, so that index i means the same place in m_slots,
        // m_positions and m_alphas.
        m_positions.push_back(slot != nullptr ? slot->transform()->localPosition() : engine::Vector3::zero());
        m_alphas.push_back(slot != nullptr ? slot->Alpha() : 0.0f);
    }
}

void HUDWeaponPreview::ShowCanvas(bool shown)
{
    if (engine::Canvas* canvas = m_canvas.get()) canvas->SetEnabled(shown);
}

bool HUDWeaponPreview::IsShown() const
{
    const engine::Canvas* canvas = m_canvas.get();
    return canvas != nullptr && canvas->enabled();
}

float HUDWeaponPreview::Alpha() const
{
    const engine::CanvasGroup* group = m_canvasGroup.get();
    return group != nullptr ? group->alpha() : 1.0f;
}

void HUDWeaponPreview::SetEnableWeapons(const std::vector<WeaponType>& enableWeapons)
{
    // The list is replaced, not extended; the order given is kept, and it is the order the
    // carousel turns through.
    m_enableWeapons.clear();
    for (WeaponType type : enableWeapons)
        if (std::find(m_disableWeapons.begin(), m_disableWeapons.end(), type) == m_disableWeapons.end())
            m_enableWeapons.push_back(type);
}

int HUDWeaponPreview::GetWeaponIndex(WeaponType type) const
{
    const auto found = std::find(m_enableWeapons.begin(), m_enableWeapons.end(), type);
    // The -1 for a weapon not in the list is not tested by ShowSlots, which uses it in its
    // arithmetic and leaves the wrapping to GetEnableWeaponIndex.
    return found == m_enableWeapons.end() ? -1 : static_cast<int>(found - m_enableWeapons.begin());
}

int HUDWeaponPreview::GetEnableWeaponIndex(int index) const
{
    return CollectionsExtensions::GetCircularIndex(m_enableWeapons, index);
}

float HUDWeaponPreview::GetWeaponAmmo(const Weapons::WeaponSettings& weapon)
{
    // Knife and katana show a full bar without their bullet count being consulted.
    if (weapon.type == WeaponType::Knife || weapon.type == WeaponType::Katana) return 1.0f;
    return weapon.GetNormalizeBullets(Weapons::BulletType::Default);
}

void HUDWeaponPreview::ChangeWeapon(WeaponType weaponType, ChangeWeaponDirection direction)
{
    const bool listed =
        std::find(m_disableWeapons.begin(), m_disableWeapons.end(), weaponType) == m_disableWeapons.end();
    // Nothing to turn through: the carousel stays hidden rather than wrap an index round no weapon.
    if (!listed || m_enableWeapons.empty()) {
        ShowCanvas(false);
        return;
    }
    ShowCanvas(true);
    m_isFadein = true;
    // Cleared so that a change during the fade-out turns it round; with both flags set, OnFrame
    // would pull the alpha towards 0 and 1 in the same frame.
    m_isFadeout = false;
    m_disableTimer.Start();
    m_fadeoutTimer.Start();
    m_fadeinTimer.Start();
    // Must run before the rotation: ShowSlots fills the slots in their old order and shifts the
    // weapons by the direction to allow for the turn that follows.
    ShowSlots(weaponType, direction);
    // Taking begin() + 1 of an empty list would be undefined behaviour.
    if (m_slots.empty()) return;
    // Left turns A B C into B C A, any other direction into C A B. The item that wraps round keeps
    // its screen position for now and then glides to the opposite end.
    if (direction == ChangeWeaponDirection::Left)
        std::rotate(m_slots.begin(), m_slots.begin() + 1, m_slots.end());
    else
        std::rotate(m_slots.rbegin(), m_slots.rbegin() + 1, m_slots.rend());
}

void HUDWeaponPreview::ShowSlots(WeaponType weaponType, ChangeWeaponDirection direction)
{
    const int current = GetWeaponIndex(weaponType);
    const int count = static_cast<int>(m_slots.size());
    // With 5 slots, the current weapon at index 3 and a direction value of -1, first is 3 - 2 - 1
    // = 0, so place 3 receives weapon 3. The left rotation then brings that slot to place 2, the
    // middle.
    const int first = current - count / 2 + static_cast<int>(direction);
    // The assigned settings win over the player's. With neither, the slots keep the icons and bars
    // they already had, though they are still rotated.
    const Data::PlayerSettings* settings = m_playerSttings.get();
    if (settings == nullptr)
        if (const Player::PlayerHandler* player = Player::PlayerHandler::Instance())
            settings = player->Settings();
    for (int i = 0; i < count; ++i) {
        HUDWeaponPreviewItem* slot = m_slots[static_cast<std::size_t>(i)].get();
        if (slot == nullptr) continue;
        // Indexes wrap round the list, so with fewer weapons than slots the same weapon appears
        // more than once.
        const WeaponType shown = m_enableWeapons[static_cast<std::size_t>(GetEnableWeaponIndex(first + i))];
        const Weapons::WeaponSettings* weapon =
            settings != nullptr ? settings->GetWeaponSettings(shown) : nullptr;
        if (weapon == nullptr) continue;
        slot->Set(weapon->hudPreviewIcon.get(), GetWeaponAmmo(*weapon));
    }
}

void HUDWeaponPreview::OnFrame()
{
    const float deltaTime = engine::Time::deltaTime();
    // The share of the remaining way covered this frame: with m_damp at 5, a 0.02 s frame covers
    // 0.1 of it. A frame of 1 s would give 5, and the clamp makes that 1, which lands exactly on
    // the goal.
    const float share = engine::Mathf::Clamp01(deltaTime * m_damp);
    // Before OnCreate has recorded the places m_positions is empty, and the smaller size keeps the
    // loop inside both lists. m_alphas is filled together with m_positions and has the same
    // length.
    const std::size_t count = std::min(m_slots.size(), m_positions.size());
    for (std::size_t i = 0; i < count; ++i) {
        HUDWeaponPreviewItem* slot = m_slots[i].get();
        if (slot == nullptr) continue;
        engine::Transform* place = slot->transform();
        place->SetLocalPosition(engine::Vector3::Lerp(place->localPosition(), m_positions[i], share));
        slot->SetAlpha(engine::Mathf::Lerp(slot->Alpha(), m_alphas[i], share));
    }
    if (engine::CanvasGroup* group = m_canvasGroup.get()) {
        if (m_isFadeout) group->SetAlpha(engine::Mathf::Lerp(group->alpha(), 0.0f, share));
        if (m_isFadein) group->SetAlpha(engine::Mathf::Lerp(group->alpha(), 1.0f, share));
    }
    // Updated after the fades, so a fade flag changed by a timer callback takes effect on the next
    // frame.
    m_disableTimer.Update(deltaTime);
    m_fadeoutTimer.Update(deltaTime);
    m_fadeinTimer.Update(deltaTime);
}

void HUDWeaponPreview::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_damp", m_damp);
    engine::Field(visitor, "m_playerSttings", m_playerSttings);
    engine::Field(visitor, "m_slots", m_slots);
    engine::Field(visitor, "m_canvas", m_canvas);
    engine::Field(visitor, "m_canvasGroup", m_canvasGroup);
    // The constructor's list is therefore only a default that visited data can replace.
    // m_enableWeapons is not visited and comes from SetEnableWeapons alone.
    engine::Field(visitor, "m_disableWeapons", m_disableWeapons);
}

} // namespace Vexmoor::UI::Hud
