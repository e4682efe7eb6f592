/*
 * Runs the store screen as a set of tabs of which one at a time is switched on. Open builds the
 * tab table, resets the tabs, starts on the guns tab and begins loading the rewarded ad;
 * EnableMenu does later switches. A tab's own activation locks its tab button and hooks up the
 * shared paging behaviour, and its deactivation undoes this. Play and back are forwarded to
 * callbacks supplied with the menu data.
 */
#include "game/ui/store/StoreMenu.h"

#include "engine/scene/GameObject.h"
#include "game/ui/menus/HomeMapMenu.h"
#include "game/ui/menus/MenuManager.h"

namespace Vexmoor {

namespace {
void SetObjectActive(engine::Component* component, bool active)
{
    if (component != nullptr) component->gameObject()->SetActive(active);
}
} // namespace

const std::function<void()>& StoreMenuData::HomeAction()
{
    // A function-local static, so the returned reference stays valid for later callers. Single
    // mode replaces the loaded scenes with the home map.
    static const std::function<void()> home = [] {
        MenuManager::Push<HomeMapMenu>(engine::LoadSceneMode::Single);
    };
    return home;
}

void StoreSubMenu::OnActivate()
{
    // The open tab's button is disabled so that it cannot be chosen again; OnDeactivate enables it
    // once more.
    if (engine::Button* tab = m_tabButton.get()) tab->SetInteractable(false);
    if (engine::Button* next = m_nextButton.get()) next->onClick.AddListener(this, &StoreSubMenu::CallNext);
    if (engine::Button* prev = m_prevButton.get()) prev->onClick.AddListener(this, &StoreSubMenu::CallPrev);
    // Paging is visible by default. Tabs without paging must hide the buttons after calling this
    // base method, or they would reappear.
    ShowPrevAndNextButtons();
}

void StoreSubMenu::OnDeactivate()
{
    if (engine::Button* tab = m_tabButton.get()) tab->SetInteractable(true);
    if (engine::Button* next = m_nextButton.get())
        next->onClick.RemoveListener(this, &StoreSubMenu::CallNext);
    if (engine::Button* prev = m_prevButton.get())
        prev->onClick.RemoveListener(this, &StoreSubMenu::CallPrev);
}

void StoreSubMenu::HidePrevAndNextButtons()
{
    SetObjectActive(m_nextButton.get(), false);
    SetObjectActive(m_prevButton.get(), false);
}

void StoreSubMenu::ShowPrevAndNextButtons()
{
    SetObjectActive(m_nextButton.get(), true);
    SetObjectActive(m_prevButton.get(), true);
}

void StoreSubMenu::PlayPurchaseAudio(Data::PurhcaseResult result) const
{
    // Without an audio controller the purchase simply stays silent.
    if (const StoreAudioButtonController* audio = m_buttonAudioController.get()) audio->PlayPurchase(result);
}

void StoreSubMenu::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_tabButton", m_tabButton);
    engine::Field(visitor, "m_nextButton", m_nextButton);
    engine::Field(visitor, "m_prevButton", m_prevButton);
    engine::Field(visitor, "m_buttonAudioController", m_buttonAudioController);
}

void StorePackMenu::OnActivate()
{
    StoreSubMenu::OnActivate();
    HidePrevAndNextButtons();
}

void StoreMenu::Open(const StoreMenuData& data)
{
    // The table is built from the tab references on the first Open only and reused afterwards.
    if (m_menus.empty()) {
        m_menus = {{SubMenuType::Customize, m_customizeMenu},
                   {SubMenuType::Grenade, m_grenadeMenu},
                   {SubMenuType::Melee, m_meleeMenu},
                   {SubMenuType::Pack, m_packMenu},
                   {SubMenuType::Gun, m_gunMenu},
                   {SubMenuType::Character, m_characterMenu}};
    }
    m_menuData = data;
    // Guns is switched off here along with the others, so EnableMenu below takes it from off to on
    // even when the store is reopened with that tab showing.
    for (auto& [type, tab] : m_menus)
        if (StoreSubMenu* menu = tab.get()) menu->SetEnabled(false);
    EnableMenu(SubMenuType::Gun);
    if (AdsRewarded* ad = m_videoReward.get()) {
        // The flag keeps repeated calls to Open from registering a second listener, which would
        // load twice for each closed ad.
        if (!m_listensToAd) ad->OnAdClosedEvent.AddListener(this, &StoreMenu::ReloadVideoReward);
        m_listensToAd = true;
        ad->Load();
    }
}

// Enables the chosen tab only after the loop has switched off the others, whatever their order in
// the table. Enabling it inside the loop could let a tab disabled later undo its setup.
void StoreMenu::EnableMenu(SubMenuType type)
{
    StoreSubMenu* chosen = nullptr;
    for (auto& [tabType, tab] : m_menus) {
        StoreSubMenu* menu = tab.get();
        if (menu == nullptr) continue;
        if (tabType == type)
            chosen = menu;
        else
            menu->SetEnabled(false);
    }
    if (chosen != nullptr) chosen->SetEnabled(true);
}

// Answers null for a type that is not in the table, for a tab with no reference, and before the
// first Open has filled the table.
StoreSubMenu* StoreMenu::Tab(SubMenuType type) const
{
    for (const auto& [tabType, tab] : m_menus)
        if (tabType == type) return tab.get();
    return nullptr;
}

void StoreMenu::OnPlay()
{
    // The callbacks are optional; calling an empty std::function would throw.
    if (m_menuData.onPlay) m_menuData.onPlay();
}

void StoreMenu::OnBackPress()
{
    if (m_menuData.onBack) m_menuData.onBack();
}

void StoreMenu::Remove()
{
    BaseMenu::Remove();
    if (AdsRewarded* ad = m_videoReward.get(); ad != nullptr && m_listensToAd)
        ad->OnAdClosedEvent.RemoveListener(this, &StoreMenu::ReloadVideoReward);
    // Cleared even if the ad is gone, so the next Open registers its listener again.
    m_listensToAd = false;
}

void StoreMenu::ReloadVideoReward()
{
    // Requests the next ad as soon as one closes, so a further reward can be offered.
    if (AdsRewarded* ad = m_videoReward.get()) ad->Load();
}

void StoreMenu::VisitFields(engine::FieldVisitor& visitor)
{
    // The tab table and the listening flag are not visited; Open rebuilds or sets them at run
    // time.
    Menu<StoreMenuData>::VisitFields(visitor);
    engine::Field(visitor, "m_customizeMenu", m_customizeMenu);
    engine::Field(visitor, "m_grenadeMenu", m_grenadeMenu);
    engine::Field(visitor, "m_meleeMenu", m_meleeMenu);
    engine::Field(visitor, "m_packMenu", m_packMenu);
    engine::Field(visitor, "m_gunMenu", m_gunMenu);
    engine::Field(visitor, "m_characterMenu", m_characterMenu);
    engine::Field(visitor, "m_videoReward", m_videoReward);
}

} // namespace Vexmoor
