/*
 * Plays the HUD inside a full game run and checks three things: that the player's control mask
 * comes back right, that talk and helper line steps let the script go on, and when the guide
 * arrows show. A test builds a short script, starts it on the sample level, advances the run until
 * a condition holds, then reads the player, the scene objects or the objective history. The long
 * wait that ends a script keeps the level playing during the checks. Waits come before the checks
 * because loading, talks and menus need frames to take effect.
 */
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/runtime/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Sprite.h"
#include "game/core/LanguageKey.h"
#include "game/enemies/EnemySpawner.h"
#include "game/enemies/IEnemy.h"
#include "game/level/Scoreboard.h"
#include "game/player/PlayerControls.h"
#include "game/ui/hud/Dialogue.h"
#include "game/ui/hud/HUDPathfindingArrow.h"
#include "game/ui/hud/HudZombieArrowController.h"
#include "game/ui/menus/PauseMenu.h"
#include "game/ui/menus/PopupMenu.h"
#include "game/ui/menus/Talk.h"
#include "tests/game/ui/hud/HudTestSupport.h"

namespace hudtest {
namespace {

using Vexmoor::ActionType;
using Vexmoor::LevelAction;
using Vexmoor::PlayerControls;

// The control mask stays balanced through the scope, a HUD talk, a death and a revival: each takes its
// controls away with one push and gives them back with its own pop. A sentinel pushed first must be
// what the last pop brings back.
TEST_F(PlayTest, TheControlMaskAfterScopeTalkDeathAndRevivalIsTheOneBeforeThem)
{
    // The level must allow a revival and its video must be loaded before the kill, as the popup's
    // button is what brings the player back.
    StartWithRevival(TestLevel({Wait(1000.0f)}, true));
    HudMenu& hud = *Hud();
    const std::int32_t all = Mask();
    ASSERT_EQ(all, Vexmoor::ALL_PLAYER_CONTROLS);
    // Reload alone is the sentinel: it differs from every mask expected until the last pop. The
    // full mask is then set on top of it as the working value. A pop too many would bring Reload
    // up early, and a push left behind would make the last pop return something else.
    Player().SetEnableControls(PlayerControls::Reload);
    Player().PushControlls();
    Player().SetEnableControls(static_cast<PlayerControls>(all));
    // The masks add up: the scope takes its bits from the full mask, and the talk takes the top
    // HUD's bits from what the scope left.
    const std::int32_t scoped = all & ~HudMenu::SCOPE_CONTROLS;
    const std::int32_t talking = scoped & ~HudMenu::TOP_HUD_CONTROLS;

    engine::Sprite scope;
    hud.EnableScopeMask(&scope, nullptr, 0.4f);
    // Enabled twice but disabled once: if this call pushed again, the single DisableScopeMask
    // below would bring back the scoped mask instead of the full one.
    hud.EnableScopeMask(&scope, nullptr, 0.2f); // the scope's next level
    EXPECT_EQ(Mask(), scoped);
    hud.ShowTalk(MakeTalk(Vexmoor::TalkType::Hud));
    EXPECT_EQ(Mask(), talking);
    ASSERT_TRUE(
        run->Until([] { return Vexmoor::GameManager::ConsumeCompletedAction(ActionType::Talk); }, 600))
        << "the talk reports its end";
    EXPECT_EQ(Mask(), scoped) << "a talk that ends while scoped leaves the scope's controls away";
    hud.DisableScopeMask();
    EXPECT_EQ(Mask(), all);

    Player().Kill();
    EXPECT_EQ(Mask(), 0);
    // The tap needs the popup on top and the menu stack done loading, otherwise there is no button
    // ready to take it.
    ASSERT_TRUE(run->Until(
        [] { return GameRun::Top<Vexmoor::PopupMenu>() != nullptr && !GameRun::Menus().IsLoading(); }, 180));
    run->Tap("Red Button");
    ASSERT_TRUE(run->Until([] { return !Player().IsDead(); }, 120));
    EXPECT_EQ(Mask(), all) << "the revival gives back what the death took";

    // This talk starts from the full mask with no scope below it, so its end must give back all
    // controls, where the first gave back the scoped mask.
    hud.ShowTalk(MakeTalk(Vexmoor::TalkType::Hud));
    ASSERT_TRUE(
        run->Until([] { return Vexmoor::GameManager::ConsumeCompletedAction(ActionType::Talk); }, 600));
    EXPECT_EQ(Mask(), all);
    Player().PopControlls();
    EXPECT_EQ(Mask(), static_cast<std::int32_t>(PlayerControls::Reload))
        << "nothing popped a push not its own";
}

// ---- Talks and lines through the level script ----------------------------------------------------

TEST_F(PlayTest, ATalkStepEndsWhenItsTalkHasBeenShownAndTheScriptGoesOn)
{
    // Both talk types run in one test, each on a freshly started level. The talks belong to the
    // fixture, so the pointer in the script stays valid until the test ends.
    for (Vexmoor::TalkType type : {Vexmoor::TalkType::Hud, Vexmoor::TalkType::Full}) {
        SCOPED_TRACE(std::string(engine::EnumName(type)));
        LevelAction talk;
        talk.type = ActionType::Talk;
        talk.talk = MakeTalk(type);
        // The objective is a marker: it is posted only when the script has moved past the talk.
        // The history must start empty on each level start, or the second pass would find the
        // first pass's marker at once.
        ASSERT_TRUE(StartLevel(TestLevel({talk, Objective("after-talk"), Wait(1000.0f)}, false)));
        EXPECT_FALSE(Posted("after-talk"));
        ASSERT_TRUE(run->Until([] { return Posted("after-talk"); }, 600)) << "the talk ended";
        EXPECT_FALSE(GameRun::Find("Helper Talk") != nullptr) << "the talk is closed";
        EXPECT_FALSE(GameRun::Find("Fullscreen Talk") != nullptr);
        // Game time must run at its normal rate again after either type of talk.
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    }
}

TEST_F(PlayTest, AHelperLineEndsItsStepOnceShownAndGivesTheTopHudBack)
{
    LevelAction helper;
    helper.type = ActionType::ShowHudDialogue;
    helper.hudDialogueData.text = Line("language/Story Intro Soldier.asset.json");
    helper.hudDialogueData.duration = 0.3f;
    ASSERT_TRUE(StartLevel(TestLevel({helper, Objective("after-line"), Wait(1000.0f)}, false)));
    ASSERT_TRUE(run->Until([] { return GameRun::Find("Helper Left") != nullptr; }, 60)) << "the line shows";
    // One more frame after the line appears lets the top HUD's hiding take effect before it is
    // checked.
    run->Step();
    EXPECT_FALSE(GameRun::Find("Pause Button") != nullptr) << "the top HUD is hidden while the line shows";
    EXPECT_FALSE(Posted("after-line"));
    ASSERT_TRUE(run->Until([] { return Posted("after-line"); }, 600));
    run->Step(2);
    EXPECT_NE(GameRun::Find("Pause Button"), nullptr);
    EXPECT_EQ(Mask(), Vexmoor::ALL_PLAYER_CONTROLS);
}

// ---- The guide arrows -----------------------------------------------------------------------------

TEST_F(PlayTest, ThePathArrowPointsAlongThePathFromTheHead)
{
    ASSERT_TRUE(StartLevel(TestLevel({Wait(1000.0f)}, false)));
    Vexmoor::Player::PlayerHandler& player = Player();
    engine::GameObject* target = engine::GameObject::Create("Arrow Target");
    // The search includes inactive objects, since the arrow has no target yet and may not be
    // showing.
    auto& arrow = *Hud()->GetComponentInChildren<Vexmoor::UI::Hud::HUDPathfindingArrow>(true);
    const auto sprite = [](int index) {
        return engine::AssetDatabase::Current().Load<engine::Sprite>("ui/sprites/hud/Guide Arrow " +
                                                                     std::to_string(index) + ".asset.json");
    };
    struct Case
    {
        const char* name;
        engine::Vector3 offset; // in the player's frame: x right, z forward
        int sprite;
    };
    // The expected sprites fit one step per 45 degrees clockwise, counted from 1 ahead: right is
    // 90 degrees, so 1 + 2 = 3, and behind is 180 degrees, so 1 + 4 = 5.
    for (const Case& c :
         std::vector<Case>{{"ahead", {0, 0, 8}, 1}, {"behind", {0, 0, -8}, 5}, {"right", {8, 0, 0}, 3}}) {
        SCOPED_TRACE(c.name);
        const engine::Transform& body = *player.transform();
        // The offset is laid along the player's current axes, so the result does not depend on
        // where the level's start faces. Its y is not used.
        target->transform()->SetPosition(body.position() + body.right() * c.offset.x +
                                         body.forward() * c.offset.z);
        player.SetArrowTarget(target->transform());
        run->Seconds(0.2);
        EXPECT_TRUE(arrow.enabled());
        EXPECT_GT(arrow.length(), 0) << "the path is computed at once";
        EXPECT_EQ(arrow.shownSprite(), sprite(c.sprite));
    }
    player.SetArrowTarget(nullptr);
    run->Step();
    EXPECT_FALSE(arrow.enabled());
}

TEST_F(PlayTest, AnEnemyCloseBehindThePlayerGetsAnArrowAndOneInFrontOrFarGetsNone)
{
    // The sample level's first wave, of one zombie.
    LevelAction config = engine::AssetDatabase::Current()
                             .Load<Vexmoor::LevelSettings>("settings/levels/Survival.asset.json")
                             ->actions.at(1);
    // The step is a copy, so the changes below leave the asset's own script alone, and it outlives
    // TestLevel replacing that script. The index depends on the asset, hence the type check first.
    ASSERT_EQ(config.type, ActionType::ConfigSpawner);
    // With a single zombie, the position read below is unambiguous and the arrow count can only be
    // 0 or 1.
    config.spawnConfig.count = 1;
    config.spawnConfig.max = 1;
    LevelAction spawn;
    spawn.type = ActionType::StartSpawn;
    ASSERT_TRUE(StartLevel(TestLevel({config, spawn, Wait(1000.0f)}, false)));
    ASSERT_TRUE(run->Until([] { return Vexmoor::EnemySpawner::Instance()->GetActiveCount() == 1; }, 600));
    run->Seconds(0.5);
    // The position is read once and used for all the cases, so the zombie must not walk on between
    // them.
    Vexmoor::Game::SetStatus(Vexmoor::GameStatus::Pause); // the zombie stands still
    engine::Vector3 zombie;
    Vexmoor::EnemySpawner::Instance()->ForEach(
        [&zombie](Vexmoor::IEnemy& enemy) { zombie = enemy.transform()->position(); });
    const auto arrows = [] {
        return Hud()->GetComponentInChildren<Vexmoor::UI::Hud::HudZombieArrowController>(true)->ShownArrows();
    };
    // Teleport takes a transform, so a throwaway object carries the position and the facing.
    const auto place = [](const engine::Vector3& at, const engine::Vector3& facing) {
        engine::GameObject* spot = engine::GameObject::Create("Spot");
        spot->transform()->SetPositionAndRotation(at, engine::Quaternion::LookRotation(facing));
        Player().Teleport(spot->transform());
        engine::Destroy(spot);
    };
    // The player is put on this side of the zombie. Facing along it turns the back to the zombie,
    // and facing against it looks straight at the zombie.
    const engine::Vector3 away(1.0f, 0.0f, 0.0f);
    struct Case
    {
        const char* name;
        float distance;
        engine::Vector3 facing;
        int arrows;
    };
    // The cases bracket the limits: the range ends between 5 m and 7 m, and the cone behind the
    // player reaches less than 75 degrees to the side.
    for (const Case& c : std::vector<Case>{
             {"5 m behind", 5.0f, away, 1},
             {"5 m in front", 5.0f, away * -1.0f, 0},
             {"7 m behind", 7.0f, away, 0},
             {"75 degrees off the back", 5.0f, engine::Quaternion::Euler(0, 75, 0) * away, 0}}) {
        SCOPED_TRACE(c.name);
        place(zombie + away * c.distance, c.facing);
        run->Step(2);
        EXPECT_EQ(arrows(), c.arrows);
    }
}

} // namespace
} // namespace hudtest
