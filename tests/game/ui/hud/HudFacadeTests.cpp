/*
 * Drives the HUD through its public calls and reads the outcome back from the scene: visibility,
 * texts, sprites and bar targets. Requests to show or hide an element are gathered and applied at
 * the late frame, so those tests run a frame before they check. Counters, ammunition and bars are
 * checked straight after the call. Messages, the pick icon and the hit banner live for a time, so
 * their tests let seconds pass. Where a repeated value must be ignored, the test first overwrites
 * the text by hand, so that a second write would show.
 */
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Sprite.h"
#include "game/ui/hud/HUDHitMessage.h"
#include "game/ui/hud/HudMessage.h"
#include "game/ui/hud/HudPickIcon.h"
#include "game/ui/widgets/AnimatedBar.h"
#include "tests/game/ui/hud/HudTestSupport.h"

namespace hudtest {
namespace {

using Vexmoor::UI::Hud::HUDRenderElement;
using Vexmoor::Weapons::WeaponType;

// ---- Element states -------------------------------------------------------------------------------

TEST_F(HudSceneTest, AForcedStateOutlastsLaterRequestsAndShowsAtTheNextLateFrame)
{
    ASSERT_TRUE(Shown("Time Text")) << "every element is requested shown when the HUD opens";
    // The request and the forced state fall into the same frame. The check before the step only
    // shows that nothing has been hidden yet, and the one after it shows that the forced state
    // wins.
    hud->SetHUDRenderer(HUDRenderElement::Time, false);
    hud->ForceRenderOption(HUDRenderElement::Time, true);
    EXPECT_TRUE(Shown("Time Text"));
    h.Step();
    EXPECT_TRUE(Shown("Time Text")) << "forced shown over the request";
    hud->SetHUDRenderer(HUDRenderElement::Time, false);
    h.Step();
    EXPECT_TRUE(Shown("Time Text")) << "a later request keeps the forced state";
    // One element can cover several objects: Time governs the text and its background alike.
    EXPECT_TRUE(Shown("Time Background"));

    // Two requests in a frame: only the last applies.
    hud->SetHUDRenderer(HUDRenderElement::Kills, false);
    hud->SetHUDRenderer(HUDRenderElement::Kills, true);
    // Kills ends on shown and Health on hidden, so the last request is seen to win in both
    // directions.
    hud->SetHUDRenderer(HUDRenderElement::Health, true);
    hud->SetHUDRenderer(HUDRenderElement::Health, false);
    EXPECT_TRUE(Shown("Health Bar")) << "nothing changes before the late frame";
    h.Step();
    EXPECT_TRUE(Shown("Kill Text"));
    EXPECT_FALSE(Shown("Health Bar"));
    // The shield icon belongs to the Health element and goes with the bar.
    EXPECT_FALSE(Shown("Shield Icon"));

    // Opening again forgets the forced states.
    Open();
    hud->SetHUDRenderer(HUDRenderElement::Time, false);
    h.Step();
    EXPECT_FALSE(Shown("Time Text"));
}

// ---- Counters and the ammunition display ----------------------------------------------------------

TEST_F(HudSceneTest, TheThrowableCountersShowOnlyNonZeroCountsAndIgnoreAnUnchangedOne)
{
    engine::Text& text = Component<engine::Text>("Grenade Count");
    engine::Image& button = Component<engine::Image>("Grenade Button");
    // Opening leaves the stored count at -1, so even this first 0 is a change, and the text is
    // written although it is hidden.
    hud->SetGrenades(0);
    EXPECT_EQ(text.text(), "x0");
    EXPECT_FALSE(text.enabled()) << "0 after the open's -1 hides the button and its text";
    EXPECT_FALSE(button.enabled());
    hud->SetGrenades(3);
    EXPECT_EQ(text.text(), "x3");
    EXPECT_TRUE(button.enabled());
    text.SetText("changed elsewhere");
    hud->SetGrenades(3);
    EXPECT_EQ(text.text(), "changed elsewhere") << "an unchanged count is ignored";
    hud->SetC4(2);
    EXPECT_EQ(TextOf("C4 Count"), "x2");
    EXPECT_TRUE(Component<engine::Image>("C4 Button").enabled());
}

TEST_F(HudSceneTest, TheAmmunitionDisplayRewritesItsTextsOnlyOnAChangeOfItsFourValues)
{
    // The sprites stay empty, since the test only compares their addresses.
    engine::Sprite pistol;
    engine::Sprite shotgun;
    engine::Text& bullets = Component<engine::Text>("Bullets Text");
    engine::Text& magazine = Component<engine::Text>("Magazine Text");
    engine::Image& background = Component<engine::Image>("Bullets Background");

    // With all four values given, the 7 goes to the magazine text and the 60 to the bullets text.
    // The maximum of 120 is not displayed.
    hud->SetBulletCount(&pistol, 7, 60, 120);
    EXPECT_EQ(magazine.text(), "7");
    EXPECT_EQ(bullets.text(), "60");
    EXPECT_EQ(background.sprite(), &pistol);
    EXPECT_TRUE(bullets.enabled() && magazine.enabled() && background.enabled());

    // The same four values: nothing is written, even over a changed text.
    bullets.SetText("kept");
    hud->SetBulletCount(&pistol, 7, 60, 120);
    EXPECT_EQ(bullets.text(), "kept");
    // The maximum alone takes part in the test: a new value, but no text changes.
    hud->SetBulletCount(&pistol, 7, 60, 90);
    EXPECT_EQ(bullets.text(), "kept");

    // With a single count and a maximum, the count takes the bullets text, where the reserve stood
    // before, and the magazine text is switched off.
    hud->SetBulletCount(&shotgun, 30, 90);
    EXPECT_EQ(bullets.text(), "30");
    EXPECT_FALSE(magazine.enabled()) << "no magazine";
    EXPECT_EQ(background.sprite(), &shotgun);

    hud->SetBulletCount(&shotgun);
    EXPECT_FALSE(bullets.enabled()) << "the icon only";
    EXPECT_FALSE(magazine.enabled());
    EXPECT_TRUE(background.enabled());
    hud->SetBulletCount(nullptr);
    EXPECT_FALSE(background.enabled()) << "no icon hides it all";

    // An unlimited-ammunition level shows no reserve number, whenever the reserve is known.
    level->unlimitedAmmo = true;
    // The level's flag has to be set before this call. The reserve text is emptied but stays
    // enabled, unlike the icon-only form, which disables it.
    hud->SetBulletCount(&pistol, 5, 60, 120);
    EXPECT_EQ(bullets.text(), "");
    EXPECT_TRUE(bullets.enabled());
    level->unlimitedAmmo = false;
}

TEST_F(HudSceneTest, OneBarShowsTheValueTheShieldsWhileThereIsShieldAndTheLowHealthPulseRunsBelowAThird)
{
    // The bars are read by their end value, because no frame runs in this test to move them there.
    auto& healthBar = Component<Vexmoor::AnimatedBar>("Health Bar");
    auto& shieldBar = Component<Vexmoor::AnimatedBar>("Shield Bar");
    auto& pulse = Component<engine::Animation>("Low Health Pulse");
    struct Case
    {
        int health, shield;
        float healthFill, shieldFill;
        bool pulse, shieldIcon;
    };
    // Maximums are 100 health and 50 shield, so 20 shield gives 20 / 50 = 0.4 while the health bar
    // goes to 0. The pulse follows health even behind a shield: it runs at 30 and at 1, but not at
    // 31, and not at 0. The cases run one after another on the same HUD, so each also has to undo
    // the one before, as when the shield icon gives way again.
    const std::vector<Case> cases = {
        {30, 0, 0.3f, 0.0f, true, false},   {0, 0, 0.0f, 0.0f, false, false},
        {30, 20, 0.0f, 0.4f, true, true},   {100, 50, 0.0f, 1.0f, false, true},
        {31, 0, 0.31f, 0.0f, false, false}, {1, 0, 0.01f, 0.0f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.health) + " health, " + std::to_string(c.shield) + " shield");
        hud->SetPlayerHealth(c.health, c.shield, 100, 50);
        EXPECT_NEAR(healthBar.EndValue(), c.healthFill, 1e-5f);
        EXPECT_NEAR(shieldBar.EndValue(), c.shieldFill, 1e-5f);
        EXPECT_EQ(pulse.enabled(), c.pulse);
        EXPECT_EQ(Component<engine::Image>("Shield Icon").enabled(), c.shieldIcon);
        // Exactly one of the two icons is enabled at a time.
        EXPECT_EQ(Component<engine::Image>("Health Icon").enabled(), !c.shieldIcon);
    }
}

// ---- Messages, the pick icon and the hit banner ---------------------------------------------------

// The texts of the pick-up messages on screen, oldest first.
std::vector<std::string> MessagesShown(engine::GameObject& rect)
{
    // Passing false leaves out inactive copies, which are the ones waiting in the pool. The order
    // is that of the hierarchy, so it is oldest first only as long as a new message is placed
    // last.
    std::vector<std::string> texts;
    for (Vexmoor::UI::Hud::HudMessage* message :
         rect.GetComponentsInChildren<Vexmoor::UI::Hud::HudMessage>(false))
        texts.push_back(message->GetComponent<engine::Text>()->text());
    return texts;
}

TEST_F(HudSceneTest, PickUpMessagesShowTheirInlineSpritesAndGoAfterTheirDuration)
{
    engine::GameObject& rect = Object("Messages");
    // An amount is written with a plus sign, while a text such as FULL is shown as given.
    hud->AddMessageHealth(25);
    hud->AddMessageShield(std::string_view("FULL"));
    hud->AddMessageMoney(100);
    hud->AddMessageBullet(WeaponType::Beretta, 12);
    hud->AddMessageBullet(WeaponType::FragmentationGrenade, std::string_view("FULL"));
    // This weapon type gets the plain text None, and its count of 3 does not appear.
    hud->AddMessageBullet(WeaponType::Plasma, 3);
    EXPECT_EQ(MessagesShown(rect),
              (std::vector<std::string>{"<sprite=21> +25", "<sprite=17> FULL", "<sprite=12> +100",
                                        "<sprite=4> + 12 <sprite=5>", "<sprite=14> FULL", "None"}));

    auto* first = rect.GetComponentsInChildren<Vexmoor::UI::Hud::HudMessage>(false).front();
    h.Steps(5);
    // At 5 alpha per second, a loss of 0.1 per frame means frames of 0.02 s, so five of them leave
    // an alpha of 0.5.
    EXPECT_NEAR(first->Alpha(), 1.0f - 5.0f * 0.1f, 1e-4f) << "5 alpha per second of the player settings";
    Seconds(1.0f);
    EXPECT_TRUE(MessagesShown(rect).empty()) << "1 s each";

    // The pool's copies come back as new ones: opaque, with the new text.
    hud->AddMessageMoney(5);
    // The copy used here had faded before it went back to the pool, so its alpha must be reset
    // along with its text.
    ASSERT_EQ(MessagesShown(rect), std::vector<std::string>{"<sprite=12> +5"});
    EXPECT_FLOAT_EQ(rect.GetComponentsInChildren<Vexmoor::UI::Hud::HudMessage>(false).front()->Alpha(), 1.0f);
    // More at once than the pool's 16: it grows, and the new ones show too.
    for (int i = 0; i < 20; ++i)
        hud->AddMessageMoney(i);
    // The 20 new messages join the one from before, which is still there because no frame has run
    // since: 21 in all.
    EXPECT_EQ(MessagesShown(rect).size(), 21u);
}

TEST_F(HudSceneTest, ThePickIconIgnoresNoTimeAndCountsOnlyWhileTheGamePlays)
{
    auto& icon = Component<Vexmoor::UI::Hud::HudPickIcon>("Pick Icon");
    engine::Sprite sprite;
    // A time of 0 and a missing sprite are each enough to refuse the icon, even when the other
    // value is good.
    hud->ShowPickIcon(&sprite, 0.0f);
    hud->ShowPickIcon(nullptr, 3.0f);
    EXPECT_FALSE(icon.IsShown());
    hud->ShowPickIcon(&sprite, 1.0f);
    EXPECT_TRUE(icon.IsShown());
    Vexmoor::Game::SetStatus(Vexmoor::GameStatus::Pause);
    // Twice the icon's duration passes while paused, so the icon could not still be shown if the
    // pause were counted.
    Seconds(2.0f);
    EXPECT_TRUE(icon.IsShown()) << "paused";
    Vexmoor::Game::SetStatus(Vexmoor::GameStatus::Play);
    // The full second is still left after the pause, and 1.1 s goes just past it.
    Seconds(1.1f);
    EXPECT_FALSE(icon.IsShown());
}

TEST_F(HudSceneTest, AHitBannerThatIsStillMostlyVisibleIgnoresTheNextAndHidesPastItsClip)
{
    auto& banner = Component<Vexmoor::UI::Hud::HUDHitMessage>("Hit Message");
    engine::Image& image = *banner.target();
    hud->SetHitMessage(Vexmoor::UI::Hud::HitMessageType::Critical);
    ASSERT_TRUE(image.enabled());
    engine::Sprite* critical = image.sprite();
    // If this were null, the comparisons below would say nothing about which banner is shown.
    ASSERT_NE(critical, nullptr);
    hud->SetHitMessage(Vexmoor::UI::Hud::HitMessageType::Brutality);
    EXPECT_EQ(image.sprite(), critical) << "ignored while the banner is mostly visible";
    // The ignored request must not restart the banner, so these 0.8 s count from the first one and
    // bring it far enough into its dissolve to be replaced.
    Seconds(0.8f);
    hud->SetHitMessage(Vexmoor::UI::Hud::HitMessageType::Brutality);
    EXPECT_NE(image.sprite(), critical) << "half dissolved, the next one shows";
    // The replacement starts its own run, and the image is switched off once the dissolve amount
    // has passed 0.9.
    Seconds(1.3f);
    EXPECT_FALSE(image.enabled()) << "hidden past 0.9";
    EXPECT_GT(banner.dissolverAmmount(), 0.9f);
}

// ---- The scope ------------------------------------------------------------------------------------

TEST_F(HudSceneTest, TheScopeHidesItsElementsAndGivesTheRadarBackOnlyWithTheRadarGadget)
{
    engine::Sprite scope;
    // Both passes use the same HUD, so the second one also shows that opening and closing the
    // scope once leaves nothing behind.
    for (bool radar : {false, true}) {
        SCOPED_TRACE(radar ? "with the radar" : "without the radar");
        if (radar) {
            game->GetProp(Vexmoor::Data::PropType::Radar).Unlock();
            game->EnableProp(Vexmoor::Data::PropType::Radar);
        } else
            game->DisableProp(Vexmoor::Data::PropType::Radar);
        hud->EnableScopeMask(&scope, nullptr, 0.4f);
        // The scope hides its elements through the late frame, so a step is needed here and again
        // after it is disabled.
        h.Step();
        EXPECT_TRUE(hud->IsScope());
        for (const char* name :
             {"Grenade Button", "C4 Count", "Flip Button", "Weapon Selector", "Next Weapon Button", "Radar",
              "Kill Text", "Bullets Text", "Messages", "Crosshair"})
            EXPECT_FALSE(Shown(name)) << name;
        // Time is the one element checked here that the scope leaves alone.
        EXPECT_TRUE(Shown("Time Text")) << "the clock stays";
        EXPECT_TRUE(Component<engine::Canvas>("Scope").enabled());

        hud->DisableScopeMask();
        h.Step();
        EXPECT_FALSE(hud->IsScope()) << "the scope state goes with the overlay";
        for (const char* name :
             {"Grenade Button", "Flip Button", "Kill Text", "Bullets Text", "Messages", "Crosshair"})
            EXPECT_TRUE(Shown(name)) << name;
        // Closing the scope does not simply show everything again: without the gadget the radar
        // stays hidden, and with it the radar returns.
        EXPECT_EQ(Shown("Radar"), radar);
        EXPECT_FALSE(Component<engine::Canvas>("Scope").enabled());
    }
}

} // namespace
} // namespace hudtest
