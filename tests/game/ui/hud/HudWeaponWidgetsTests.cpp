/*
 * Checks the weapon carousel and the crosshair on the HUD scene alone, without a player or a level
 * script. The tests call the HUD menu as the game would, then read the widgets below it. The
 * usable weapons are set before a weapon is chosen, because the choice fills the slots from that
 * list. Time passes only through the harness's steps, so the glide and fade checks depend on the
 * frames counted so far.
 */
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Sprite.h"
#include "game/data/PlayerSettings.h"
#include "game/ui/hud/CrosshairController.h"
#include "game/ui/hud/HUDWeaponPreview.h"
#include "game/weapons/WeaponSettings.h"
#include "tests/game/ui/hud/HudTestSupport.h"

namespace hudtest {
namespace {

using Vexmoor::UI::Hud::ChangeWeaponDirection;
using Vexmoor::UI::Hud::HUDWeaponPreview;
using Vexmoor::Weapons::WeaponType;

// The HUD's carousel over the sample player settings, each listed weapon given a preview icon of its
// own so that the slots can be read.
class CarouselTest : public HudSceneTest
{
protected:
    // The base opens the HUD first; the icons are handed out afterwards and reach the slots when a
    // test changes the weapon.
    void SetUp() override
    {
        HudSceneTest::SetUp();
        settings = engine::AssetDatabase::Current().Load<Vexmoor::Data::PlayerSettings>(
            "settings/player/PlayerSettings.asset.json");
        for (const auto& weapon : settings->weapons) {
            // The tests compare sprite addresses, so each weapon needs a sprite of its own. The
            // fixture owns them through pointers, which keeps the addresses fixed while the vector
            // grows.
            icons.push_back(std::make_unique<engine::Sprite>());
            weapon->hudPreviewIcon = icons.back().get();
        }
    }
    HUDWeaponPreview& Carousel() { return Component<HUDWeaponPreview>("Weapon Preview"); }
    engine::Sprite* IconOf(WeaponType type)
    {
        return settings->GetWeaponSettings(type)->hudPreviewIcon.get();
    }
    // The icon each slot shows, in the slot list's order (the middle one is the chosen weapon).
    std::vector<engine::Sprite*> Slots()
    {
        std::vector<engine::Sprite*> shown;
        for (const auto& slot : Carousel().slots())
            shown.push_back(slot->icon()->sprite());
        return shown;
    }

    Vexmoor::Data::PlayerSettings* settings = nullptr;
    std::vector<std::unique_ptr<engine::Sprite>> icons;
};

TEST_F(CarouselTest, TheSlotsShowTheWeaponsAroundTheChosenOneWithOneTwoOrNoWeapons)
{
    const WeaponType pistol = WeaponType::Beretta;
    const WeaponType shotgun = WeaponType::Shotgun;
    struct Case
    {
        const char* name;
        std::vector<WeaponType> usable;
        WeaponType chosen;
        std::vector<WeaponType> slots; // empty: hidden
    };
    // A right turn fills the slots with the weapons at +3, -1, 0, +1 and +2 from the chosen one,
    // wrapping round the list. With pistol 0 and shotgun 1 chosen, that gives 4, 0, 1, 2, 3 modulo
    // 2: pistol, pistol, shotgun, pistol, shotgun. This is why the first two slots repeat.
    const std::vector<Case> cases = {
        {"no weapon", {}, pistol, {}},
        {"one weapon", {pistol}, pistol, {pistol, pistol, pistol, pistol, pistol}},
        {"two weapons", {pistol, shotgun}, shotgun, {pistol, pistol, shotgun, pistol, shotgun}},
        {"two weapons, the other", {pistol, shotgun}, pistol, {shotgun, shotgun, pistol, shotgun, pistol}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hud->SetEnableWeapons(c.usable);
        hud->ChangeWeapon(c.chosen, ChangeWeaponDirection::Right);
        EXPECT_EQ(Carousel().IsShown(), !c.slots.empty());
        // With no weapons only the hiding matters; what the slots hold is left open.
        if (c.slots.empty()) continue;
        std::vector<engine::Sprite*> expected;
        for (WeaponType type : c.slots)
            expected.push_back(IconOf(type));
        EXPECT_EQ(Slots(), expected);
    }
}

TEST_F(CarouselTest, ATurnGlidesTheSlotsFromTheirOldPlacesAndTheCarouselHidesAfterItsTime)
{
    // Six weapons, five slots: to the fourth (D) to the right, the slots before their turn show C, D,
    // E, F, A; the turn moves the slot with A to the front, D comes to the middle: A, C, D, E, F.
    const std::vector<WeaponType> six = {WeaponType::Beretta,      WeaponType::Shotgun,
                                         WeaponType::DesertEagle,  WeaponType::Magnum357,
                                         WeaponType::DoubleBarrel, WeaponType::AWM};
    hud->SetEnableWeapons(six);
    // Taken before the turn to follow the slot object itself, not its icon: the turn reorders the
    // slots, so this one goes from index 0 to 1.
    auto* before = Carousel().slots().front().get();
    hud->ChangeWeapon(WeaponType::Magnum357, ChangeWeaponDirection::Right);
    EXPECT_EQ(Slots(),
              (std::vector<engine::Sprite*>{IconOf(WeaponType::Beretta), IconOf(WeaponType::DesertEagle),
                                            IconOf(WeaponType::Magnum357), IconOf(WeaponType::DoubleBarrel),
                                            IconOf(WeaponType::AWM)}));
    EXPECT_EQ(Carousel().slots()[1].get(), before) << "every slot moved one place on";
    // Read before any frame has passed, so it is where the glide starts.
    const engine::Vector3 from = before->transform()->localPosition();
    h.Step();
    const engine::Vector3 gliding = before->transform()->localPosition();
    EXPECT_NE(gliding.x, from.x);
    Seconds(0.5f);
    // 0.52 s have passed since the change (one step and 25 more), enough for the glide to end at
    // the place of index 1.
    EXPECT_NEAR(before->transform()->localPosition().x, Carousel().positions()[1].x, 0.5f);

    EXPECT_GT(Carousel().Alpha(), 0.9f) << "faded in";
    // This brings the time to 0.92 s, inside the fade: the alpha is already low, but the carousel
    // still counts as shown.
    Seconds(0.4f);
    EXPECT_LT(Carousel().Alpha(), 0.5f) << "fading out from 0.8 s";
    EXPECT_TRUE(Carousel().IsShown());
    // At 1.42 s the hiding time is past.
    Seconds(0.5f);
    EXPECT_FALSE(Carousel().IsShown()) << "hidden at 1.3 s";

    // A throwable only hides it; the slots keep their icons.
    hud->ChangeWeapon(WeaponType::Beretta, ChangeWeaponDirection::Left);
    // Taken after the change to Beretta, which refills the slots, so the comparison below sees
    // only what the throwable does.
    const std::vector<engine::Sprite*> kept = Slots();
    hud->ChangeWeapon(WeaponType::C4, ChangeWeaponDirection::Right);
    EXPECT_FALSE(Carousel().IsShown());
    EXPECT_EQ(Slots(), kept);
}

TEST_F(CarouselTest, TheThrowablesAreNeverListedAndTheBladesShowAsFull)
{
    hud->SetEnableWeapons(
        {WeaponType::Knife, WeaponType::FragmentationGrenade, WeaponType::M4, WeaponType::C4});
    // The grenade and the C4 drop out, and the two that stay keep the order they were given in.
    EXPECT_EQ(Carousel().enableWeapons(), (std::vector<WeaponType>{WeaponType::Knife, WeaponType::M4}));
    // Only the type is set on these two, as it is the type that makes a blade read as full.
    Vexmoor::Weapons::WeaponSettings knife;
    knife.type = WeaponType::Knife;
    Vexmoor::Weapons::WeaponSettings katana;
    katana.type = WeaponType::Katana;
    EXPECT_FLOAT_EQ(HUDWeaponPreview::GetWeaponAmmo(knife), 1.0f);
    EXPECT_FLOAT_EQ(HUDWeaponPreview::GetWeaponAmmo(katana), 1.0f);
}

// Uses the plain scene fixture, as the crosshair needs no weapon icons.
TEST_F(HudSceneTest, TheCrosshairScalesItsOwnSizeAndTurnsWhileItsStaticImageKeepsItsOrientation)
{
    auto& crosshair = Component<Vexmoor::UI::Hud::CrosshairController>("Crosshair");
    engine::Sprite dynamic(engine::Rect(0, 0, 40, 20), engine::Vector2(256, 256));
    engine::Sprite fixed(engine::Rect(0, 0, 8, 8), engine::Vector2(256, 256));
    hud->SetCrosshair(&dynamic, &fixed, 30.0f);
    EXPECT_TRUE(crosshair.image()->enabled());
    EXPECT_EQ(crosshair.size(), engine::Vector2(40, 20)) << "the sprite's native size";
    hud->SetCrosshairScale(1.5f);
    const auto* rect = dynamic_cast<const engine::RectTransform*>(crosshair.transform());
    // The scale applies to the native size, 40 x 1.5 = 60 and 20 x 1.5 = 30, and the 30 degree
    // turn below must survive it.
    EXPECT_EQ(rect->sizeDelta(), engine::Vector2(60, 30));
    EXPECT_NEAR(crosshair.transform()->localEulerAngles().z, 30.0f, 1e-3f);
    // Read in world space, so a turn passed down from a parent would show up here; the local angle
    // could hide it.
    EXPECT_NEAR(crosshair.staticImage()->transform()->rotation().eulerAngles().z, 0.0f, 1e-3f);
    hud->SetCrosshair(nullptr, &fixed, 0.0f);
    EXPECT_FALSE(crosshair.image()->enabled()) << "no sprite, no image";
    // The colour is taken over even while the image is disabled.
    hud->SetCrosshairColor(engine::Color::red());
    EXPECT_EQ(crosshair.image()->color(), engine::Color::red());
}

} // namespace
} // namespace hudtest
