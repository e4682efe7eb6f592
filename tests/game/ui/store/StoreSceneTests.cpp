#include <gtest/gtest.h>

#include "../SceneTestSupport.h"
#include "game/ui/menus/HomeMapMenu.h"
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
