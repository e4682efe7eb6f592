#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/core/Script.h"
#include "game/data/PurhcaseResult.h"
#include "game/services/ads/AdsRewarded.h"
#include "game/ui/menus/BaseMenu.h"
#include "game/ui/menus/IMenuData.h"
#include "game/ui/store/StoreFeedback.h"

namespace Vexmoor {

// The open data of the coin store: what its play and back buttons do; both default to one shared
// action that pushes the home map as a single scene.
class StoreMenuData : public IMenuData
{
public:
    static const std::function<void()>& HomeAction();

    std::function<void()> onPlay = HomeAction();
    std::function<void()> onBack = HomeAction();
};

// A tab of the store. Its activation makes its own tab button non-interactive, binds the shared next
// and previous buttons to its paging and shows them; its deactivation gives the tab button back and
// unbinds them (their objects stay as they are).
class StoreSubMenu : public Script
{
public:
    virtual void OnNextButton() = 0;
    virtual void OnPrevButton() = 0;

    void HidePrevAndNextButtons();
    void ShowPrevAndNextButtons();
    void PlayPurchaseAudio(Data::PurhcaseResult result) const;

    engine::Button* TabButton() const { return m_tabButton.get(); }
    engine::Button* NextButton() const { return m_nextButton.get(); }
    engine::Button* PrevButton() const { return m_prevButton.get(); }

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnActivate() override;
    void OnDeactivate() override;

private:
    void CallNext() { OnNextButton(); }
    void CallPrev() { OnPrevButton(); }

    engine::Ref<engine::Button> m_tabButton;
    engine::Ref<engine::Button> m_nextButton;
    engine::Ref<engine::Button> m_prevButton;
    engine::Ref<StoreAudioButtonController> m_buttonAudioController;
};

// The pack tab: no content, no paging.
class StorePackMenu final : public StoreSubMenu
{
public:
    void OnNextButton() override {}
    void OnPrevButton() override {}

protected:
    void OnActivate() override;
};

// The coin store (scene "Store"): six tabs, exactly one enabled at a time, opening on the guns tab at
// every opening. The play button and the back key run the opener's actions (the store never pops
// itself). The store's rewarded ad (for the rentals) is asked to load at each opening and again each
// time one closes.
class StoreMenu final : public Menu<StoreMenuData>
{
public:
    enum class SubMenuType : std::int32_t
    {
        Customize = 0,
        Grenade = 1,
        Melee = 2,
        Pack = 3,
        Gun = 4,
        Character = 5,
    };

    void Open(const StoreMenuData& data) override;
    void OnBackPress() override;
    void Remove() override;

    // Disables every other tab, then enables this one (nothing when it is enabled already).
    void EnableMenu(SubMenuType type);
    void OnCustomizeMenu() { EnableMenu(SubMenuType::Customize); }
    void OnGrenadeMenu() { EnableMenu(SubMenuType::Grenade); }
    void OnMeleeMenu() { EnableMenu(SubMenuType::Melee); }
    void OnPackMenu() { EnableMenu(SubMenuType::Pack); }
    void OnGunMenu() { EnableMenu(SubMenuType::Gun); }
    void OnCharacterMenu() { EnableMenu(SubMenuType::Character); }
    void OnPlay();
    void ReloadVideoReward();

    const StoreMenuData& menuData() const { return m_menuData; }
    StoreSubMenu* Tab(SubMenuType type) const;
    AdsRewarded* VideoReward() const { return m_videoReward.get(); }

    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    engine::Ref<StoreSubMenu> m_customizeMenu;
    engine::Ref<StoreSubMenu> m_grenadeMenu;
    engine::Ref<StoreSubMenu> m_meleeMenu;
    engine::Ref<StoreSubMenu> m_packMenu;
    engine::Ref<StoreSubMenu> m_gunMenu;
    engine::Ref<StoreSubMenu> m_characterMenu;
    engine::Ref<AdsRewarded> m_videoReward;
    StoreMenuData m_menuData;
    std::vector<std::pair<SubMenuType, engine::Ref<StoreSubMenu>>> m_menus;
    bool m_listensToAd = false;
};

} // namespace Vexmoor

template <> struct engine::EnumNames<Vexmoor::StoreMenu::SubMenuType>
{
    static constexpr EnumEntry entries[] = {{"Customize", 0}, {"Grenade", 1}, {"Melee", 2},
                                            {"Pack", 3},      {"Gun", 4},     {"Character", 5}};
};
