// The player controller's core: the boot, the game start, the control mask, movement through the
// engine's character controller in the sample yard, the push, the footsteps and the services.

#include "tests/game/player/PlayerTestSupport.h"

#include <cmath>

#include "engine/physics/Rigidbody.h"
#include "game/ai/TargetManager.h"
#include "game/data/PropType.h"
#include "game/level/MasterSequenceManager.h"
#include "game/player/PlayerRadar.h"
#include "game/world/PhysicProp.h"

namespace playertest {
namespace {

using Vexmoor::ALL_PLAYER_CONTROLS;
using Vexmoor::PlayerControls;
using Vexmoor::Player::PlayerHandler;

// The harness advances this many seconds per step, so 50 steps are one second.
constexpr float FRAME = 0.02f;
// The character controller rests this far above what it stands on (its skin width and a little).
constexpr float REST = 0.06f;

// A marker transform to teleport to.
engine::Transform* Marker(const engine::Vector3& position)
{
    engine::GameObject* marker = engine::GameObject::Create("Marker");
    marker->transform()->SetPosition(position);
    return marker->transform();
}

// A prop to walk into.
class Barrel final : public Vexmoor::PhysicProp
{
};

std::int32_t Mask(const PlayerHandler& player)
{
    return static_cast<std::int32_t>(player.EnableControls());
}

// ---- Boot -----------------------------------------------------------------------------------------

int LeftOutLines(engine::testing::Harness& h)
{
    int leftOut = 0;
    for (const auto& entry : h.log().entries())
        if (entry.message.find(LEFT_OUT) != std::string::npos) ++leftOut;
    return leftOut;
}

TEST_F(PlayerTest, TheBootBuildsEverySampleDefinitionInFourFramesAfterAFirstOne)
{
    settings->weapons = sampleWeapons;
    Boot();
    // One frame first and then four per definition: three definitions would boot in 1 + 4 * 3 = 13
    // frames. A frame added to or dropped from the building of a weapon shows up here.
    EXPECT_EQ(bootFrames, 1 + 4 * static_cast<int>(settings->weapons.size()));
    for (const auto& definition : settings->weapons) {
        Vexmoor::Weapons::Weapon* weapon = player->GetWeapon(definition->type);
        ASSERT_NE(weapon, nullptr) << "every sample weapon boots: " << definition->name();
        EXPECT_FALSE(weapon->gameObject()->activeSelf());
        EXPECT_TRUE(weapon->IsInitialized());
        EXPECT_EQ(weapon->transform()->parent()->gameObject()->name(), "Camera Oscillation");
    }
    EXPECT_EQ(LeftOutLines(h), 0);
    EXPECT_EQ(player->CurrentWeapon(), nullptr) << "nothing is held before a game start";
    EXPECT_EQ(player->MainCamera(), nullptr);
}

TEST_F(PlayerTest, TheBootLeavesOutADefinitionThatCannotBeBuiltAndFilesTheOthers)
{
    // The Glock is a weapon type that no weapon class builds.
    Vexmoor::Weapons::WeaponSettings glock;
    glock.SetName("21-Glock");
    glock.type = WeaponType::Glock;
    // The definition without a class goes between the two others, so the boot has to carry on past
    // it to file the last one. The entry refers to the local object above and does not copy it.
    settings->weapons.insert(settings->weapons.begin() + 1,
                             engine::Ref<Vexmoor::Weapons::WeaponSettings>(&glock));
    ASSERT_EQ(settings->weapons.size(), 3u);

    Boot();

    EXPECT_EQ(player->GetWeapon(WeaponType::Glock), nullptr);
    EXPECT_NE(player->GetWeapon(WeaponType::Beretta), nullptr);
    EXPECT_NE(player->GetWeapon(WeaponType::Shotgun), nullptr) << "the definitions after it are filed";
    ASSERT_EQ(LeftOutLines(h), 1);
    for (const auto& entry : h.log().entries()) {
        if (entry.message.find(LEFT_OUT) != std::string::npos) {
            EXPECT_NE(entry.message.find("21-Glock"), std::string::npos) << entry.message;
        }
    }
    // The list still refers to the local glock, and the settings live longer than this function,
    // so the entry has to go before the local does.
    settings->weapons.erase(settings->weapons.begin() + 1);
}

TEST_F(PlayerTest, SettingsThatWouldLockTheViewFileAWeaponTwiceOrMeanNothingAreRefusedNamingTheField)
{
    // The first text is the inside of the settings file's "fields" object; the second is the part
    // of the error message that follows the path and a colon.
    struct Case
    {
        const char* fields;
        const char* expected;
    };
    // Where a list is at fault, the message must point at the offending entry and not at the list:
    // the repeated weapon is number 1 and names its twin at 0, and of the two ammunition entries
    // the one with -3 is number 1.
    const Case cases[] = {
        {R"("weapons": ["settings/weapons/1-Beretta.asset.json", "settings/weapons/1-Beretta.asset.json"])",
         "fields.weapons[1]: the weapon type Beretta is listed twice (also at weapons[0])"},
        {R"("rotationFlipSpeed": 0)", "fields.rotationFlipSpeed: must be above 0"},
        {R"("automaticRotationHeadSpeed": -1)", "fields.automaticRotationHeadSpeed: must be above 0"},
        // Values of the right type that mean nothing.
        {R"("health": 0)", "fields.health: must be 1 or more, or the player starts every level dead"},
        {R"("maxShield": -1)", "fields.maxShield: must be 0 or more"},
        {R"("explosionDamageRatio": -0.5)", "fields.explosionDamageRatio: must be 0 or more"},
        {R"("maxMoney": -1)", "fields.maxMoney: must be 0 or more"},
        {R"("weaponAmmoStartLevel": [{"settings": "settings/weapons/1-Beretta.asset.json", "bullets": 5},
             {"settings": "settings/weapons/1-Beretta.asset.json", "bullets": -3}])",
         "fields.weaponAmmoStartLevel[1].bullets: a start of -3 bullets: it needs to be 0 or more"},
        {R"("weaponAmmoStartLevel": [
             {"settings": "settings/weapons/1-Beretta.asset.json", "bulletType": "Grenade", "bullets": 3}])",
         "fields.weaponAmmoStartLevel[0].bulletType: the weapon Beretta has no Grenade ammunition"},
    };
    // A content folder of the test's own, with a pistol that carries Default ammunition.
    const std::filesystem::path root = h.dataFolder() / "content";
    // An ofstream does not create missing folders, so they are made first. The stream is a
    // temporary and closes with the statement, so the text is on disk when write returns.
    const auto write = [&root](const std::string& path, const std::string& text) {
        std::filesystem::create_directories((root / path).parent_path());
        std::ofstream(root / path, std::ios::binary) << text;
    };
    // Written before the loop because several cases refer to it. Its one ammunition entry does not
    // mention Grenade, which is what the last case trips over.
    write("settings/weapons/1-Beretta.asset.json",
          R"({"type": "WeaponSettings", "fields": {"type": "Beretta", "bullets": [{"maxAmmo": 20}]}})");
    Assets().SetRoot(root);
    for (const Case& c : cases) {
        // The pointer difference is the index of the case, so the second case goes to
        // "settings/player/Broken 1.asset.json" and none reads a file written for another.
        const std::string path = "settings/player/Broken " + std::to_string(&c - cases) + ".asset.json";
        write(path, std::string(R"({"type": "PlayerSettings", "fields": {)") + c.fields + "}}");
        // If the load goes through, this text stays, and the check below fails and prints it.
        std::string error = "no error";
        try {
            Assets().Load<Vexmoor::Data::PlayerSettings>(path);
        } catch (const engine::ContentException& e) {
            error = e.what();
        }
        EXPECT_NE(error.find(path + ": " + c.expected), std::string::npos) << error;
    }
}

TEST_F(PlayerTest, TheStartAmmunitionIsReadAsItsWeaponsSettingsBulletTypeAndBullets)
{
    const std::filesystem::path root = h.dataFolder() / "content";
    std::filesystem::create_directories(root / "settings/weapons");
    std::filesystem::create_directories(root / "settings/player");
    // The weapon's only ammunition is Grenade, so the player's entry below names a type that the
    // weapon has. A type it lacks would be refused, as the test above shows.
    std::ofstream(root / "settings/weapons/7-M4.asset.json", std::ios::binary)
        << R"({"type": "WeaponSettings", "fields": {"type": "M4", "bullets": [{"type": "Grenade", "maxAmmo": 10}]}})";
    std::ofstream(root / "settings/player/Grenades.asset.json", std::ios::binary)
        << R"({"type": "PlayerSettings", "fields": {"weaponAmmoStartLevel": [
               {"settings": "settings/weapons/7-M4.asset.json", "bulletType": "Grenade", "bullets": 3}]}})";
    Assets().SetRoot(root);
    const auto* grenades =
        Assets().Load<Vexmoor::Data::PlayerSettings>("settings/player/Grenades.asset.json");
    ASSERT_EQ(grenades->weaponAmmoStartLevel.size(), 1u);
    const Vexmoor::Data::PlayerSettings::WeaponAmmo& ammo = grenades->weaponAmmoStartLevel[0];
    ASSERT_NE(ammo.settings.get(), nullptr);
    EXPECT_EQ(ammo.settings->type, WeaponType::M4);
    EXPECT_EQ(ammo.bulletType, Vexmoor::Weapons::BulletType::Grenade);
    EXPECT_EQ(ammo.bullets, 3);
}

// ---- Game start -----------------------------------------------------------------------------------

TEST_F(PlayerTest, TheGameStartPlacesArmsAndRegistersThePlayerAndHandsOverToTheHud)
{
    engine::GameObject* registry = engine::GameObject::Create("Enemy Spawner");
    // The manager has to exist before Start, because the player registers with it during the game
    // start.
    auto* targets = registry->AddComponent<Vexmoor::TargetManager>();
    int broadcasts = 0;
    Vexmoor::Hermes::AddListener(Vexmoor::HermesEvent::GameStart, [&broadcasts] { ++broadcasts; });
    // Both are switched on beforehand so that the start has something to end; without them the
    // checks below could pass on a player that was never changed.
    player->SetUnlimitedAmmo(true);
    player->ConvertInGod();

    Start(level, {3.0f, 0.0f, -4.0f}, 80, 20);

    EXPECT_EQ(Vexmoor::Game::Status(), Vexmoor::GameStatus::Play);
    EXPECT_EQ(player->Hud(), hud);
    EXPECT_EQ(hud->clears, 1);
    EXPECT_FALSE(hud->clearedForSceneChange);
    EXPECT_NEAR(player->transform()->position().x, 3.0f, 1e-3f);
    EXPECT_NEAR(player->transform()->position().z, -4.0f, 1e-3f);
    EXPECT_EQ(Held(), WeaponType::Beretta) << "the level's first weapon";
    EXPECT_TRUE(player->CurrentWeapon()->gameObject()->activeSelf());
    EXPECT_EQ(game->SelectedWeapon(), WeaponType::Beretta) << "remembered";
    EXPECT_NE(player->MainCamera(), nullptr);
    EXPECT_EQ(player->Health(), 80.0f);
    EXPECT_EQ(player->Shield(), 20.0f);
    EXPECT_EQ(hud->shown.health, 80);
    EXPECT_EQ(hud->shown.shield, 20);
    EXPECT_EQ(hud->shown.maxHealth, 100);
    EXPECT_EQ(hud->shown.maxShield, 100);
    EXPECT_FALSE(player->IsGod()) << "every game start ends the invulnerability";
    EXPECT_FALSE(player->IsUnlimitedAmmo()) << "and the director's unlimited ammunition";
    EXPECT_EQ(player->WeaponSensivility(), 1.0f);
    EXPECT_TRUE(targets->Contains(player));
    EXPECT_EQ(broadcasts, 1);
    EXPECT_TRUE(hud->stickShown);
    EXPECT_EQ(Mask(*player), ALL_PLAYER_CONTROLS);
    const engine::Transform* head = player->GetHeadTransform();
    EXPECT_NEAR(head->localPosition().y, 1.2f, 1e-5f);
    EXPECT_TRUE(player->GetComponent<engine::CharacterController>()->enabled());
    EXPECT_FALSE(player->GetComponent<Vexmoor::Player::PlayerRadar>()->enabled()) << "no radar prop owned";
}

TEST_F(PlayerTest, ALevelWithoutWeaponsEquipsTheSavedChoiceAndOneWithMoveDisabledHidesTheStick)
{
    game->GetWeapon(WeaponType::Shotgun).Unlock();
    game->ChangeWeapon(WeaponType::Shotgun);
    game->GetProp(Vexmoor::Data::PropType::Radar).Unlock();
    game->EnableProp(Vexmoor::Data::PropType::Radar);
    // This level names no weapon, so the start falls back on the choice saved above. The two
    // controls are joined as integers and cast back to form one mask.
    Vexmoor::LevelSettings bare;
    bare.disableControlls = static_cast<PlayerControls>(static_cast<std::int32_t>(PlayerControls::Move) |
                                                        static_cast<std::int32_t>(PlayerControls::C4));

    Start(&bare);

    EXPECT_EQ(Held(), WeaponType::Shotgun);
    EXPECT_FALSE(hud->stickShown);
    EXPECT_EQ(Mask(*player), ~(static_cast<std::int32_t>(PlayerControls::Move) |
                               static_cast<std::int32_t>(PlayerControls::C4)));
    EXPECT_TRUE(player->GetComponent<Vexmoor::Player::PlayerRadar>()->enabled());
    const engine::Vector3 before = player->transform()->position();
    player->TouchMove({0.0f, 1.0f});
    // Ten frames at full stick would carry a walking player about 0.8 m with the shotgun, against
    // the 1 mm allowed below.
    h.Steps(10);
    EXPECT_NEAR((player->transform()->position() - before).magnitude(), 0.0f, 1e-3f)
        << "the stick is ignored";
}

TEST_F(PlayerTest, APracticeCourseGetsTheGuideArrowAtTheGameStart)
{
    engine::GameObject* course = engine::GameObject::Create("Course");
    auto* master = course->AddComponent<Vexmoor::MasterSequenceManager>();
    auto* range = course->AddComponent<Vexmoor::TargetSequenceManager>();
    engine::GameObject* trigger = engine::GameObject::Create("Trigger");
    range->sequencerTrigger = trigger->AddComponent<Vexmoor::SequencerTrigger>();
    // The arrow's target is found along this chain: the master's current range, then that range's
    // trigger. All of it is in place before Start, which is when the arrow is set.
    master->SetCurrentTargetSequenceManager(range);

    Start(level);

    EXPECT_TRUE(hud->arrowActive);
    EXPECT_EQ(hud->arrowTarget, trigger->transform());
    EXPECT_EQ(hud->arrowHead, player->GetHeadTransform());
    EXPECT_EQ(hud->arrowPlayer, player->transform());
    player->SetArrowTarget(nullptr);
    EXPECT_FALSE(hud->arrowActive);
}

// ---- Control mask ---------------------------------------------------------------------------------

TEST_F(PlayingTest, TheMaskDisablesEnablesOverridesAndRestoresFromItsStack)
{
    // These give the disabling below something to clear: a held stick, a look movement and a
    // running power timer. Disabling drops them at once, without waiting for a frame.
    player->TouchMove({0.5f, 0.5f});
    player->TouchLook({3.0f, 1.0f}, 1.0f);
    player->StartPowerTimer(2.0f);

    player->DisableInput(ALL_PLAYER_CONTROLS, false);
    EXPECT_EQ(Mask(*player), 0);
    EXPECT_EQ(player->StickAmount(), engine::Vector2::zero());
    EXPECT_EQ(player->LookAmount(), engine::Vector2::zero());
    EXPECT_FALSE(player->PowerTimer().IsActive());
    player->EnableInput(ALL_PLAYER_CONTROLS, false);
    EXPECT_EQ(Mask(*player), ALL_PLAYER_CONTROLS);

    player->DisableInput(PlayerControls::C4, true);
    EXPECT_EQ(Mask(*player), ~static_cast<std::int32_t>(PlayerControls::C4));
    EXPECT_TRUE(player->IsControllEnable(PlayerControls::Move));
    EXPECT_TRUE(player->IsControllDisable(PlayerControls::C4));

    // With true the call replaces the mask and leaves Reload alone; with false, below, it adds
    // Move to what is there. The stack then holds Reload and, on top, Reload with Move. The mask
    // goes to 0, and the pops bring the two back in reverse order.
    player->EnableInput(PlayerControls::Reload, true);
    player->PushControlls();
    player->EnableInput(PlayerControls::Move, false);
    player->PushControlls();
    player->DisableInput(ALL_PLAYER_CONTROLS, false);
    player->PopControlls();
    EXPECT_EQ(Mask(*player), static_cast<std::int32_t>(PlayerControls::Reload) |
                                 static_cast<std::int32_t>(PlayerControls::Move));
    player->PopControlls();
    EXPECT_EQ(Mask(*player), static_cast<std::int32_t>(PlayerControls::Reload));
    player->PopControlls();
    EXPECT_EQ(Mask(*player), static_cast<std::int32_t>(PlayerControls::Reload))
        << "an empty stack changes nothing";
}

TEST_F(PlayingTest, DisablingEveryChannelReleasesTheThreeFireControls)
{
    auto& gun = AddWeapon<TestWeapon>(WeaponType::Uzi, 30);
    player->ChangeWeapon(gun, false, false);
    // No fire control was pressed beforehand: the releases go out because the channels close, once
    // for each of the three.
    player->DisableInput(ALL_PLAYER_CONTROLS, false);
    EXPECT_EQ(gun.releases, 1);
    EXPECT_EQ(gun.secondaryReleases, 1);
    EXPECT_EQ(gun.tertiaryReleases, 1);
}

// ---- Movement -------------------------------------------------------------------------------------

TEST_F(PlayingTest, FullStickWalksTheSettingsSpeedTimesTheWeaponsMultiplier)
{
    struct Case
    {
        WeaponType weapon;
        float multiplier;
    };
    // At 4.5 m/s the 50 frames, one second, give 4.5 m with the pistol and 4.5 * 0.9 = 4.05 m with
    // the shotgun. The tolerance of 0.05 is far smaller than the 0.45 between them, so a
    // multiplier that is not applied is caught.
    for (const Case c : {Case{WeaponType::Beretta, 1.0f}, Case{WeaponType::Shotgun, 0.9f}}) {
        player->ChangeWeapon(c.weapon, false, false);
        player->Teleport(Marker({0.0f, 0.0f, 0.0f}));
        h.Steps(5);
        const engine::Vector3 start = player->transform()->position();
        player->TouchMove({0.0f, 1.0f});
        h.Steps(50);
        player->TouchMove({0.0f, 0.0f});
        const engine::Vector3 walked = player->transform()->position() - start;
        EXPECT_NEAR(walked.z, 4.5f * c.multiplier, 0.05f) << engine::EnumName(c.weapon);
        EXPECT_NEAR(walked.x, 0.0f, 0.01f);
        EXPECT_NEAR(walked.y, 0.0f, REST) << "on the ground all the way";
    }
}

// Walks forward off a 3 m ledge and answers the frames of the fall.
int FallOffLedge(engine::testing::Harness& h, PlayerHandler& player, const engine::Vector3& top)
{
    player.Teleport(Marker(top));
    const auto* controller = player.GetComponent<engine::CharacterController>();
    // The loops are capped, so a player that never lands or never reaches the edge fails the test
    // instead of hanging it.
    for (int frame = 0; frame < 10 && !controller->isGrounded(); ++frame)
        h.Step();
    EXPECT_TRUE(controller->isGrounded()) << "standing on the ledge";
    player.TouchMove({0.0f, 1.0f});
    int frames = 0;
    while (controller->isGrounded() && frames < 200) {
        h.Step();
        ++frames;
    }
    int falling = 0;
    while (!controller->isGrounded() && falling < 200) {
        h.Step();
        ++falling;
    }
    player.TouchMove({0.0f, 0.0f});
    h.Steps(25);
    EXPECT_NEAR(player.transform()->position().y, 0.0f, REST) << "down on the floor";
    return falling;
}

TEST_F(PlayingTest, TheSecondFallOffALedgeIsNoFasterThanTheFirst)
{
    const int first = FallOffLedge(h, *player, {0.0f, 3.0f, 18.0f});
    // Downward speed is negative, so not being below the grounded speed means that nothing of the
    // fall is left over.
    EXPECT_GE(player->VerticalSpeed(), PlayerHandler::GROUNDED_VERTICAL_SPEED)
        << "landing ends the fall's speed";
    const int second = FallOffLedge(h, *player, {12.0f, 3.0f, 18.0f});
    // With a gravity of 9.81 m/s2 a fall of 3 m takes sqrt(6 / 9.81) = 0.78 s, or 39 frames. Speed
    // kept from an earlier fall would cut that down, which is why the second count has to equal
    // the first exactly.
    EXPECT_GT(first, 20) << "a 3 m fall from rest takes most of a second";
    EXPECT_EQ(second, first);
}

TEST_F(PlayingTest, TheControllerClimbsTheRampAndTheLowStepButNotTheHighStep)
{
    // The ramp, the low step and the high step stand in lanes at x -12, 12 and 20, each walked
    // towards +z after a fresh teleport. A rise of 1.5 m on 20 degrees needs 1.5 / tan 20 = 4.1 m
    // of ground, and 100 frames at 4.5 m/s allow for about twice that.
    player->Teleport(Marker({-12.0f, 0.0f, -2.0f}));
    h.Steps(5);
    player->TouchMove({0.0f, 1.0f});
    h.Steps(100);
    player->TouchMove({0.0f, 0.0f});
    EXPECT_GT(player->transform()->position().y, 1.5f) << "up the 20 degree ramp";

    player->Teleport(Marker({12.0f, 0.0f, 0.0f}));
    h.Steps(5);
    player->TouchMove({0.0f, 1.0f});
    h.Steps(25);
    player->TouchMove({0.0f, 0.0f});
    h.Steps(5);
    EXPECT_NEAR(player->transform()->position().y, 0.2f, REST) << "on the 0.2 m step";

    player->Teleport(Marker({20.0f, 0.0f, 0.0f}));
    h.Steps(5);
    player->TouchMove({0.0f, 1.0f});
    h.Steps(50);
    player->TouchMove({0.0f, 0.0f});
    EXPECT_NEAR(player->transform()->position().y, 0.0f, REST) << "the 0.8 m step blocks";
    // The height alone would not show that the step was in the way. Unhindered, 50 frames would
    // carry the player 4.5 m, so staying short of 2 means that it was stopped.
    EXPECT_LT(player->transform()->position().z, 2.0f);
}

TEST_F(PlayingTest, APushMovesTheBodyAndDecaysByFiveTimesTheFrameTimePerFrame)
{
    h.Steps(5);
    // A force of 80 gives a push of 1 m/s, so the force is divided by 80.
    player->AddForce({80.0f, 0.0f, 0.0f});
    EXPECT_NEAR(player->PushVelocity().x, 1.0f, 1e-6f);
    const float x0 = player->transform()->position().x;
    h.Step();
    const float first = player->transform()->position().x - x0;
    h.Step();
    const float second = player->transform()->position().x - x0 - first;
    // The player moves first and the push decays afterwards: frame one covers 0.02 * 1 = 0.02 m,
    // frame two 0.02 * 0.9 = 0.018 m, and 0.9 * 0.9 = 0.81 is left. With the decay first, frame
    // one would give 0.018 m already.
    EXPECT_NEAR(first, FRAME * 1.0f, 1e-4f);
    EXPECT_NEAR(second, FRAME * (1.0f - 5.0f * FRAME), 1e-4f);
    EXPECT_NEAR(player->PushVelocity().x, (1.0f - 5.0f * FRAME) * (1.0f - 5.0f * FRAME), 1e-5f);
}

TEST_F(PlayingTest, FootstepsFollowTheWalkingRateAndStopWithIt)
{
    const auto steps = [] {
        return engine::Audio::system().RecordCount(engine::AudioRecordKind::OneShot,
                                                   "event:/Sounds/Player/Footstep");
    };
    player->TouchMove({0.0f, 1.0f});
    h.Steps(150);
    const std::size_t full = steps();
    player->Teleport(Marker({0.0f, 0.0f, 0.0f}));
    player->TouchMove({0.0f, 0.5f});
    h.Steps(10);
    const std::size_t beforeHalf = steps();
    h.Steps(150);
    const std::size_t half = steps() - beforeHalf;
    player->TouchMove({0.0f, 0.0f});
    // Half a second for the player to come to a stand, so that a last step does not fall into the
    // 100 frames that follow. In those a walker at full stick would take about four.
    h.Steps(25);
    const std::size_t stopped = steps();
    h.Steps(100);

    // stepsTime 0.5 at a multiplier of 1: one step about every 0.5 s at full stick, every 1 s at half.
    EXPECT_NEAR(static_cast<double>(full), 6.0, 1.0);
    EXPECT_NEAR(static_cast<double>(half), 3.0, 1.0);
    EXPECT_EQ(steps(), stopped) << "standing still plays no step";
}

TEST_F(PlayingTest, TheCrosshairFollowsTheRecoilBetweenTheWeaponsSizesAndIsHiddenWhenASizeIs0)
{
    // The pistol's sizes are 1 and 1.6.
    player->SetCrosshairNormalizedTime(0.5f);
    // Half way between 1 and 1.6 is 1.3. The recoil may already ease off within this frame, so the
    // scale only has to lie above 1 and not beyond 1.3.
    h.Step();
    EXPECT_GT(hud->crosshairScale, 1.0f);
    EXPECT_LT(hud->crosshairScale, 1.3f + 1e-3f);
    auto& sizeless = AddWeapon<TestWeapon>(WeaponType::Uzi, 10);
    player->ChangeWeapon(sizeless, false, false);
    h.Step();
    EXPECT_EQ(hud->crosshairScale, 0.0f);
}

// ---- Services -------------------------------------------------------------------------------------

TEST_F(PlayingTest, CoinsAndAmmunitionGoToTheScoreboardAndTheSavedRecordWithHudMessages)
{
    player->AddMoney(25);
    player->AddMoney(0);
    // Amounts of 0 and below are ignored: they change neither the coins nor the HUD, which shows
    // the single message "money 25".
    player->AddMoney(-5);
    EXPECT_EQ(level->scoreboard->stats().coins, 25);

    Vexmoor::Weapons::WeaponSettings& pistol = *settings->GetWeaponSettings(WeaponType::Beretta);
    pistol.Unlock();
    const int before = pistol.GetBullets(BulletType::Default);
    player->AddBullet(pistol, BulletType::Default, 10);
    EXPECT_EQ(pistol.GetBullets(BulletType::Default), before + 10);
    // 500 goes beyond maxAmmo, so the record stops at 120 and the message says FULL instead of a
    // number.
    player->AddBullet(pistol, BulletType::Default, 500);
    EXPECT_EQ(pistol.GetBullets(BulletType::Default), 120) << "capped at maxAmmo";
    // The empty box counts but sends no message, so three boxes leave two bullet messages.
    player->AddBullet(pistol, BulletType::Default, 0);
    EXPECT_EQ(level->scoreboard->stats().ammoBox, 3) << "every pick-up counts a box, also an empty one";
    EXPECT_EQ(hud->messages,
              (std::vector<std::string>{"money 25", "bullet Beretta 10", "bullet Beretta FULL"}));
}

TEST_F(PlayingTest, WalkingIntoAnExplosivePropPushesItAway)
{
    engine::GameObject& barrel = PlaceBox({0.0f, 0.5f, 2.0f}, {1.0f, 1.0f, 1.0f}, 0, "Explosive");
    auto* body = barrel.AddComponent<engine::Rigidbody>();
    // Forces do not move a kinematic body, so the barrel stays put until the player touches it.
    // The walk has to make it dynamic as well as give it speed, and both are checked.
    body->SetIsKinematic(true);
    barrel.AddComponent<Barrel>();
    player->TouchMove({0.0f, 1.0f});
    h.Steps(40);
    player->TouchMove({0.0f, 0.0f});
    EXPECT_FALSE(body->isKinematic());
    EXPECT_GT(body->velocity().z, 0.0f);
}

} // namespace
} // namespace playertest
