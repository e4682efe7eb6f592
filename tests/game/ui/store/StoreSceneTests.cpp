#include <gtest/gtest.h>

#include "../SceneTestSupport.h"
#include "engine/ui/Canvas.h"
#include "game/data/PropSettings.h"
#include "game/services/local/LocalSaveGames.h"
#include "game/services/local/SecurityController.h"
#include "game/ui/menus/HomeMapMenu.h"
#include "game/ui/store/BulletsMenu.h"
#include "game/ui/store/StoreCustomizeMenu.h"
#include "game/ui/store/StoreGunMenu.h"
#include "game/ui/store/StoreMenu.h"

namespace {

using namespace uitest;
using Vexmoor::StoreMenu;
using Vexmoor::StoreMenuData;
using Vexmoor::Weapons::BulletType;
using Vexmoor::Weapons::WeaponType;

constexpr const char* BERETTA = "settings/weapons/1-Beretta.asset.json";
constexpr const char* SHOTGUN = "settings/weapons/5-Shotgun.asset.json";

// The content's "Store" scene, pushed as the home map pushes it, used by taps.
class StoreScene : public MenuSceneTest
{
protected:
    StoreMenu& OpenStore()
    {
        Vexmoor::StoreWeaponSubMenu::Init();
        return Push<StoreMenu, StoreMenuData>(StoreMenuData());
    }
    Vexmoor::StoreGunMenu& Guns() { return *Find("Guns Page").GetComponent<Vexmoor::StoreGunMenu>(); }
    // Pages the guns tab with next until it shows the weapon.
    void ShowOnGunsTab(WeaponType type)
    {
        for (int i = 0; i < 8 && Guns().CurrentSettings()->type != type; ++i)
            Tap("Next");
        ASSERT_EQ(Guns().CurrentSettings()->type, type);
    }
};

TEST_F(StoreScene, TheGunsTabSellsAWeaponByTapsWithEnoughCoinsAndTakesNothingWithTooFew)
{
    SetCoins(6000, 5);
    OpenStore();
    EXPECT_TRUE(Guns().isActiveAndEnabled()) << "the store opens on the guns tab";
    EXPECT_EQ(TextOf("Coins"), "6.000");
    ShowOnGunsTab(WeaponType::Shotgun);
    ASSERT_TRUE(Shown("Purchase"));
    EXPECT_EQ(TextOf("Price"), "6.500");
    EXPECT_EQ(TextOf("Rental Time"), "10:00");

    const int saves = Saves();
    Tap("Purchase");
    EXPECT_EQ(Coins(), 6000);
    EXPECT_TRUE(Weapon(SHOTGUN).IsLock());
    EXPECT_EQ(Saves(), saves);

    SetCoins(7000, 5);
    Tap("Purchase");
    EXPECT_EQ(Coins(), 500);
    EXPECT_TRUE(Weapon(SHOTGUN).IsUnlock());
    EXPECT_EQ(Saves(), saves + 1);
    EXPECT_FALSE(Shown("Purchase Bar"));
    ASSERT_TRUE(Shown("Bullets 1"));
    EXPECT_FALSE(Shown("Bullets 2")) << "the shotgun has one kind of ammunition";
    EXPECT_EQ(TextOf("Coins"), "500");
}

} // namespace

namespace {

using namespace uitest;
using Vexmoor::Weapons::AttachmentId;
using Vexmoor::Weapons::WeaponType;

class StoreSceneRental : public StoreScene
{
protected:
    // Runs frames until the store's rewarded video has loaded.
    void WaitForTheVideo()
    {
        Vexmoor::AdsRewarded* ad = Guns().VideoReward();
        for (int i = 0; i < 200 && !ad->IsLoaded(); ++i)
            h.Step();
        ASSERT_TRUE(ad->IsLoaded()) << "the store's rewarded video did not load";
    }
    void Watch()
    {
        Tap("Rental");
        h.Steps(20);
    }
    void ExpireRentals() { h.calendar().AdvanceTicks(601LL * 10'000'000); }
};

// A video closed before its reward rents nothing; the next one's reward rents the weapon shown then,
// once, and saves once. When the rental ends while the tab is open, the next refresh offers the weapon
// for sale again.
TEST_F(StoreSceneRental, ARentalByVideoLastsItsTimeAndTheNextRefreshAfterItEndsShowsThePurchaseBar)
{
    OpenStore();
    ShowOnGunsTab(WeaponType::Shotgun);
    WaitForTheVideo();
    Platform().ads().SetRewardEarned(false);
    const int saves = Saves();
    Watch();
    EXPECT_TRUE(Weapon(SHOTGUN).IsLock()) << "closed without the reward";
    EXPECT_EQ(Saves(), saves);

    WaitForTheVideo();
    Platform().ads().SetRewardEarned(true);
    Watch();
    EXPECT_TRUE(Weapon(SHOTGUN).IsUnlock());
    EXPECT_EQ(Saves(), saves + 1);
    EXPECT_EQ(Coins(), 500) << "a rental costs nothing";
    EXPECT_FALSE(Shown("Purchase Bar"));
    ASSERT_TRUE(Shown("Bullets 1"));
    EXPECT_EQ(TextOf("Carried"), std::to_string(Weapon(SHOTGUN).GetBullets(BulletType::Default)));

    ExpireRentals();
    EXPECT_TRUE(Weapon(SHOTGUN).IsLock());
    Tap("Next");
    Tap("Prev");
    ASSERT_EQ(Guns().CurrentSettings()->type, WeaponType::Shotgun);
    EXPECT_TRUE(Shown("Purchase Bar"));
    EXPECT_FALSE(Shown("Ammunition"));
}

} // namespace

namespace {

using namespace uitest;
using Vexmoor::Weapons::AttachmentId;
using Vexmoor::Weapons::WeaponType;

class CustomizeScene : public StoreSceneRental
{
protected:
    void OpenCustomize()
    {
        OpenStore();
        Tap("Customize Tab");
    }
    // Chooses the slot group and lets its bar fade in.
    void ChooseSlot(const std::string& slotButton)
    {
        Tap(slotButton);
        h.Steps(30);
    }
    Vexmoor::StoreWeaponSubMenu& Page()
    {
        return *Find("Customize Page").GetComponent<Vexmoor::StoreCustomizeMenu>();
    }
    bool Active(const std::string& name) { return Find(name).activeSelf(); }
    bool Enabled(const std::string& name) { return Find(name).GetComponent<engine::Image>()->enabled(); }
    // The saved game as the local file holds it once the save queue has written everything.
    std::string StoredGame()
    {
        WriteAll();
        auto& file = Component<Vexmoor::Services::Local::LocalSaveGames>();
        return Component<Vexmoor::Services::Local::SecurityController>().Decrypt(
            file.GetSave(Vexmoor::ServicesManager::CURRENT_SAVE_FILE));
    }
};

// An attachment tapped is equipped in the saved game and shown alone in its slot; the tab stores it
// with its next save (here: the tab shown again).
TEST_F(CustomizeScene, AnAttachmentTappedIsEquippedShownAndStoredByTheNextSave)
{
    Vexmoor::Weapons::WeaponSettings& pistol = Weapon(BERETTA);
    pistol.Unlock();
    pistol.UnlockAttachment(AttachmentId::BerettaSupressor);
    pistol.DisableAttachment(AttachmentId::BerettaSupressor);
    OpenCustomize();
    ASSERT_EQ(Page().CurrentSettings(), &pistol);
    EXPECT_TRUE(Active("beretta_barrel_tip"));
    ChooseSlot("Beretta Slot 1");
    ASSERT_TRUE(Shown("Attachment 1"));
    EXPECT_FALSE(Shown("Attachment 1 Price")) << "the suppressor is owned";
    EXPECT_TRUE(Enabled("Nothing Equipped"));

    Tap("Attachment 1");
    EXPECT_TRUE(pistol.IsEnableAttachment(AttachmentId::BerettaSupressor));
    EXPECT_TRUE(Active("beretta_suppressor"));
    EXPECT_FALSE(Active("beretta_barrel_tip")) << "the slot's default part gives way";
    EXPECT_TRUE(Enabled("Attachment 1 Equipped"));
    EXPECT_FALSE(Enabled("Nothing Equipped"));

    Tap("Guns Tab");
    Tap("Customize Tab");
    const std::string stored = StoredGame();
    pistol.DisableAttachment(AttachmentId::BerettaSupressor);
    Game().LoadSaveData(stored);
    EXPECT_TRUE(Weapon(BERETTA).IsEnableAttachment(AttachmentId::BerettaSupressor)) << "stored equipped";

    // Clear takes it off again and brings the default part back.
    ChooseSlot("Beretta Slot 1");
    Tap("Clear");
    EXPECT_FALSE(Weapon(BERETTA).IsEnableAttachment(AttachmentId::BerettaSupressor));
    EXPECT_TRUE(Active("beretta_barrel_tip"));
    EXPECT_TRUE(Enabled("Nothing Equipped"));
}

// Buying an attachment by taps: too few coins start the warning and take nothing; enough coins open the
// confirmation, and confirming buys it, equips it, shows it and saves.
TEST_F(CustomizeScene, AnAttachmentIsBoughtThroughItsConfirmationWithEnoughCoinsAndNotWithTooFew)
{
    Vexmoor::Weapons::WeaponSettings& pistol = Weapon(BERETTA);
    pistol.Unlock();
    SetCoins(500);
    OpenCustomize();
    ChooseSlot("Beretta Slot 2");
    ASSERT_TRUE(Shown("Attachment 1 Price"));
    EXPECT_EQ(TextOf("Attachment 1 Price Text"), "600");
    const int saves = Saves();
    Tap("Attachment 1 Price");
    EXPECT_FALSE(Shown("Attachment 1 Confirm Popup")) << "too few coins: no confirmation";
    EXPECT_TRUE(Find("Coins").GetComponent<Vexmoor::StoreTotalMoneyAnimation>()->enabled()) << "the warning";
    EXPECT_EQ(Coins(), 500);
    EXPECT_FALSE(pistol.IsUnlockAttachment(AttachmentId::BerettaLaserSight));

    SetCoins(700);
    Tap("Attachment 1 Price");
    ASSERT_TRUE(Shown("Attachment 1 Confirm Popup"));
    Tap("Attachment 1 Confirm");
    EXPECT_EQ(Coins(), 100);
    EXPECT_TRUE(pistol.IsUnlockAttachment(AttachmentId::BerettaLaserSight));
    EXPECT_TRUE(pistol.IsEnableAttachment(AttachmentId::BerettaLaserSight));
    EXPECT_TRUE(Active("beretta_laser"));
    EXPECT_FALSE(Shown("Attachment 1 Price"));
    EXPECT_EQ(Saves(), saves + 2) << "the purchase, then the bar's rebuild";
}

// A rental can end while the tab is open: the next equip or clear finds the weapon locked, changes
// nothing and rebuilds the page, which then has no weapon to customize.
TEST_F(CustomizeScene, ARentalEndingWhileTheTabIsOpenRebuildsThePageAtTheNextEquipOrClear)
{
    for (const char* tap : {"Attachment 1", "Clear"}) {
        SCOPED_TRACE(tap);
        Game().Delete();
        Vexmoor::Weapons::WeaponSettings& shotgun = Weapon(SHOTGUN);
        player->RentalWeapon(shotgun);
        shotgun.UnlockAttachment(AttachmentId::ShotgunSuppressor);
        shotgun.DisableAttachment(AttachmentId::ShotgunSuppressor);
        const std::size_t errors = h.log().Count(engine::LogType::Exception);
        OpenCustomize();
        ASSERT_EQ(Page().CurrentSettings(), &shotgun);
        ChooseSlot("Shotgun Slot 0");
        ExpireRentals();
        Tap(tap);
        EXPECT_EQ(h.log().Count(engine::LogType::Exception), errors) << "no refusal escapes the tap";
        EXPECT_TRUE(Shown("No Weapon To Customize"));
        EXPECT_FALSE(Shown("Customize Bar"));
        EXPECT_FALSE(Shown("Weapon Renderer"));
        Vexmoor::MenuManager::Pop();
        h.Steps(3);
    }
}

// A player without a weapon that takes attachments gets the empty page: no model, no bar, and paging
// does nothing.
TEST_F(CustomizeScene, WithoutAWeaponThatTakesAttachmentsThePageShowsItsEmptyState)
{
    const int saves = Saves();
    OpenCustomize();
    EXPECT_TRUE(Shown("No Weapon To Customize"));
    EXPECT_FALSE(Shown("Weapon Renderer"));
    EXPECT_FALSE(Shown("Weapon Stats"));
    EXPECT_FALSE(Shown("Customize Bar"));
    EXPECT_FALSE(Shown("Weapon Slots"));
    EXPECT_EQ(Saves(), saves + 1) << "the tab saves at its activation";
    Tap("Next");
    Tap("Prev");
    EXPECT_EQ(Page().CurrentSettings(), nullptr);
    EXPECT_TRUE(Shown("No Weapon To Customize"));
    Tap("Guns Tab");
    EXPECT_FALSE(Shown("No Weapon To Customize"));
    EXPECT_TRUE(Shown("Weapon Renderer"));
}

} // namespace

namespace {

using namespace uitest;

class CharacterScene : public CustomizeScene
{
protected:
    Vexmoor::Data::PropSettings& Radar()
    {
        return *engine::AssetDatabase::Current().Load<Vexmoor::Data::PropSettings>(
            "settings/store/Radar.asset.json");
    }
};

// The character tab's gadget by taps: too few coins start the warning and neither buy nor save; enough
// coins buy it through its confirmation (unlocked, enabled, saved); clear switches it off.
TEST_F(CharacterScene, TheGadgetIsBoughtWithEnoughCoinsNotWithTooFewAndClearSwitchesItOff)
{
    SetCoins(4999);
    OpenStore();
    Tap("Character Tab");
    EXPECT_TRUE(Shown("Character"));
    EXPECT_TRUE(Find("Prop Bar").GetComponent<engine::Canvas>()->enabled())
        << "the bar shows its gadget parts";
    EXPECT_FALSE(Find("Attachment Bar").GetComponent<engine::Canvas>()->enabled());
    ChooseSlot("Gadget Slot");
    ASSERT_TRUE(Shown("Gadget Price"));
    EXPECT_EQ(TextOf("Gadget Price Text"), "5.000");
    EXPECT_TRUE(Enabled("Nothing Enabled"));
    const int saves = Saves();
    Tap("Gadget Price");
    EXPECT_FALSE(Shown("Gadget Confirm Popup"));
    EXPECT_TRUE(Find("Coins").GetComponent<Vexmoor::StoreTotalMoneyAnimation>()->enabled()) << "the warning";
    EXPECT_EQ(Coins(), 4999);
    EXPECT_TRUE(Radar().IsLock());
    EXPECT_EQ(Saves(), saves);

    SetCoins(5200);
    Tap("Gadget Price");
    ASSERT_TRUE(Shown("Gadget Confirm Popup"));
    Tap("Gadget Confirm");
    EXPECT_EQ(Coins(), 200);
    EXPECT_TRUE(Radar().IsUnlock());
    EXPECT_TRUE(Radar().IsEnable());
    EXPECT_EQ(Saves(), saves + 1);
    EXPECT_FALSE(Shown("Gadget Price"));
    EXPECT_TRUE(Enabled("Gadget Equipped"));
    EXPECT_FALSE(Enabled("Nothing Enabled"));

    Tap("Clear Gadget");
    EXPECT_FALSE(Radar().IsEnable());
    EXPECT_TRUE(Enabled("Nothing Enabled"));
    Tap("Gadget");
    EXPECT_TRUE(Radar().IsEnable()) << "a tap on the owned gadget switches it on";
}

} // namespace

namespace {

using namespace uitest;

// The store opened from the home map (its default data) goes back to the home map, replacing the stack.
TEST_F(StoreScene, BackFromTheStoreOpenedWithItsDefaultDataLoadsTheHomeMapAlone)
{
    OpenStore();
    Tap("Back");
    Open();
    EXPECT_NE(dynamic_cast<Vexmoor::HomeMapMenu*>(Vexmoor::MenuManager::Instance()->Top()), nullptr);
    EXPECT_EQ(Vexmoor::MenuManager::Instance()->actives().size(), 1u);
}

// The bullets window opens with its data and its close button pops it.
TEST_F(StoreScene, TheBulletsWindowOpensAndItsCloseButtonPopsIt)
{
    Vexmoor::BulletsMenuData data;
    data.settings = &Weapon(BERETTA);
    Push<Vexmoor::BulletsMenu, Vexmoor::BulletsMenuData>(data);
    Tap("Close");
    h.Steps(3);
    EXPECT_EQ(Vexmoor::MenuManager::Instance()->Top(), nullptr);
}

} // namespace
