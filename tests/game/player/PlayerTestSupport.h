/*
 * Gives player tests a running game around one real player and replaces its surroundings with
 * doubles that record calls or answer fixed values. PlayerTest::SetUp resets the static game
 * state, loads content and the yard scene, creates the managers and TestHud, then boots the player
 * from its template; Start carries it on into play, which PlayingTest does before its tests.
 * AddWeapon files a Counting double with the booted player, so a test can drive the player and
 * read what reached the weapon and the HUD. Time moves by stepping the harness h, and TearDown
 * turns unexpected logged errors into failures.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/AudioCatalogue.h"
#include "engine/audio/AudioRuntime.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/ContentSystem.h"
#include "engine/content/Template.h"
#include "engine/content/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputDriver.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Image.h"
#include "game/core/AudioManager.h"
#include "game/core/GameBoot.h"
#include "game/core/Hermes.h"
#include "game/core/Pool.h"
#include "game/data/GameData.h"
#include "game/data/PlayerSettings.h"
#include "game/data/WeaponData.h"
#include "game/level/Game.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSettings.h"
#include "game/level/Scoreboard.h"
#include "game/player/CameraController.h"
#include "game/player/PlayerHandler.h"
#include "game/ui/hud/HudMenu.h"
#include "game/ui/widgets/RadarIcon.h"
#include "game/weapons/AutoGun.h"
#include "game/weapons/Knife.h"
#include "game/weapons/MeleeWeapon.h"
#include "game/weapons/TurretWeapon.h"
#include "game/weapons/Weapon.h"
#include "game/weapons/WeaponSettings.h"
#include "game/world/ParticleManager.h"

namespace playertest {

using Vexmoor::Weapons::BulletType;
using Vexmoor::Weapons::WeaponType;

// This path and the two below it go to the asset database or the content system as they stand, so
// they carry no "content/" prefix.
inline constexpr const char* PLAYER_TEMPLATE = "templates/player/Player.template.json";
inline constexpr const char* YARD_SCENE = "scenes/levels/Player Yard.scene.json";
inline constexpr const char* YARD_LEVEL = "settings/levels/Player Yard.asset.json";
// Unlike the paths above, this one is opened through SourcePath, so it starts at the source root
// and includes "content/".
inline constexpr const char* CONTROLS = "content/input/Controls.inputactions.json";
// The sample settings list two weapon definitions whose kinds are not built yet; the boot leaves them
// out and says so.
inline constexpr const char* LEFT_OUT = "is left out";

// A file of the source tree, by its path from the source root.
inline std::filesystem::path SourcePath(const std::string& path)
{
    // Without VEX_SOURCE_DIR the path is taken from the working directory, so the tests then have
    // to be run from the source root.
    const char* root = std::getenv("VEX_SOURCE_DIR");
    return std::filesystem::path(root != nullptr ? root : ".") / path;
}

inline std::string ReadSourceFile(const std::string& path)
{
    // Binary mode hands over the bytes as stored, with no newline translation on platforms that do
    // it.
    std::ifstream file(SourcePath(path), std::ios::binary);
    // EXPECT rather than ASSERT, because ASSERT needs a function that returns void. A missing file
    // therefore records a failure and the caller goes on with an empty string.
    EXPECT_TRUE(file.good()) << "missing " << path;
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The HUD as the player reaches it, recording what it is told. ClearHud sets the game status to Play,
// as the HUD does.
class TestHud final : public Vexmoor::UI::Hud::HudMenu
{
public:
    // The fields start at -1, so a test can tell "never told" from a real zero such as an empty
    // shield. Their order matches the arguments of SetPlayerHealth, which fills them by position.
    struct Health
    {
        int health = -1;
        int shield = -1;
        int maxHealth = -1;
        int maxShield = -1;
    };
    struct Bullets
    {
        engine::Sprite* icon = nullptr;
        int magazine = -1;
        int bullets = -1;
        int maxBullets = -1;
        // Counts the calls of the three SetBulletCount overloads together, so a repeated update
        // with equal numbers still shows.
        int calls = 0;
    };

    void ClearHud(bool isChangeScene) override
    {
        ++clears;
        clearedForSceneChange = isChangeScene;
        Vexmoor::Game::SetStatus(Vexmoor::GameStatus::Play);
    }
    void SetPlayerHealth(int health, int shield, int maxHealh, int maxShield) override
    {
        shown = {health, shield, maxHealh, maxShield};
        ++healthUpdates;
    }
    // The AddMessage calls share one list and differ by their prefix, so a test can check the
    // order across kinds too: a count of 25 is kept as "health 25".
    void AddMessageHealth(int count) override { messages.push_back("health " + std::to_string(count)); }
    void AddMessageHealth(std::string_view text) override
    {
        messages.push_back("health " + std::string(text));
    }
    void AddMessageShield(int count) override { messages.push_back("shield " + std::to_string(count)); }
    void AddMessageShield(std::string_view text) override
    {
        messages.push_back("shield " + std::string(text));
    }
    void AddMessageMoney(int count) override { messages.push_back("money " + std::to_string(count)); }
    void AddMessageBullet(WeaponType weapon, std::string_view message) override
    {
        messages.push_back("bullet " + std::string(engine::EnumName(weapon)) + " " + std::string(message));
    }
    void AddMessageBullet(WeaponType weapon, int count) override
    {
        messages.push_back("bullet " + std::string(engine::EnumName(weapon)) + " " + std::to_string(count));
    }
    void SetBulletCount(engine::Sprite* icon, int magazine, int bullets, int maxBullets) override
    {
        // The whole struct is replaced, so the running call count has to be carried over by hand;
        // leaving it out would reset it to 0.
        ammunition = {icon, magazine, bullets, maxBullets, ammunition.calls + 1};
    }
    void SetBulletCount(engine::Sprite* icon, int bullets, int maxBullets) override
    {
        // A weapon shown without a magazine leaves -1 there, while the bullet numbers are real.
        ammunition = {icon, -1, bullets, maxBullets, ammunition.calls + 1};
    }
    void SetBulletCount(engine::Sprite* icon) override
    {
        // The icon-only form writes -10, which keeps it apart from both the untouched -1 and the
        // missing magazine of the overload above.
        ammunition = {icon, -10, -10, -10, ammunition.calls + 1};
    }
    void SetGrenades(int count) override { grenades = count; }
    void SetC4(int count) override { c4 = count; }
    void SetCrosshairScale(float scale) override { crosshairScale = scale; }
    void SetCrosshair(engine::Sprite* crosshair, engine::Sprite* staticCrosshair, float rotation) override
    {
        crosshairSprite = crosshair;
        staticCrosshairSprite = staticCrosshair;
        crosshairRotation = rotation;
        ++crosshairChanges;
    }
    void SetCrosshairColor(const engine::Color& color) override { crosshairColor = color; }
    void SetSecondaryShotIcon(engine::Sprite* icon) override { secondaryIcon = icon; }
    void SetTertiaryShotIcon(engine::Sprite* icon) override { tertiaryIcon = icon; }
    void SetSecondaryBulletCount(int count) override { secondaryCount = count; }
    void SetPowerBarAmmount(float amount) override { power = amount; }
    void ActiveArrow(bool active) override { arrowActive = active; }
    void SetArrowTarget(engine::Transform* target, engine::Transform* head,
                        engine::Transform* player) override
    {
        arrowTarget = target;
        arrowHead = head;
        arrowPlayer = player;
    }
    void StickHide() override { stickShown = false; }
    void StickShow() override { stickShown = true; }
    void OpenPause() override { ++pauses; }
    void EnableScopeMask(engine::Sprite* scope, engine::Sprite*, float) override
    {
        // A null scope sprite counts as no scope, so scopeShown follows the sprite and not merely
        // the call.
        scopeShown = scope != nullptr;
    }
    void DisableScopeMask() override { scopeShown = false; }
    void ApplyDamageFeedback() override { ++damageFeedback; }
    void ClearDamageFeedback() override { ++damageCleared; }
    void ApplyBuffEffect() override { ++buffEffects; }
    void RemoveBuffEffect() override { ++buffRemovals; }
    void OnPlayerDied() override { ++deaths; }
    void ResetDeadFeedback() override { ++deadResets; }
    void SetEnableWeapons(const std::vector<WeaponType>& weapons) override { wheelWeapons = weapons; }
    void ChangeWeapon(WeaponType weaponType, Vexmoor::UI::Hud::ChangeWeaponDirection direction) override
    {
        // Turns of the wheel are appended and never cleared here, so a test sees the full sequence
        // with directions.
        wheel.emplace_back(weaponType, direction);
    }
    float GetRadarSize() const override { return radarSize; }
    // Null until MakeRadar has run. The HUD keeps ownership, so the caller must not delete the
    // pool.
    Vexmoor::Pool<Vexmoor::RadarIcon>* GetRadarPool() override { return radar.get(); }

    // Makes the radar's icon pool: `count` icons under a radar rectangle of `size`.
    void MakeRadar(int count, float size)
    {
        // The size is stored as well, because GetRadarSize answers it separately from the pool.
        radarSize = size;
        engine::GameObject* rect = engine::GameObject::Create("Radar");
        rect->transform()->SetParent(transform(), false);
        engine::GameObject* icon = engine::GameObject::Create("Radar Icon");
        icon->AddComponent<engine::Image>();
        iconTemplate = icon->AddComponent<Vexmoor::RadarIcon>();
        // The template is switched off once its components are on, so it does not itself count as
        // a shown icon; the pool is built from it afterwards.
        icon->SetActive(false);
        // A second MakeRadar call replaces this pool, so pointers taken from GetRadarPool before
        // it must not be kept.
        radar = std::make_unique<Vexmoor::Pool<Vexmoor::RadarIcon>>(*iconTemplate, count, rect->transform());
    }

    int clears = 0;
    bool clearedForSceneChange = false;
    Health shown;
    int healthUpdates = 0;
    std::vector<std::string> messages;
    Bullets ammunition;
    int grenades = -1;
    int c4 = -1;
    float crosshairScale = -1.0f;
    engine::Sprite* crosshairSprite = nullptr;
    engine::Sprite* staticCrosshairSprite = nullptr;
    float crosshairRotation = 0.0f;
    int crosshairChanges = 0;
    engine::Color crosshairColor = engine::Color::clear();
    engine::Sprite* secondaryIcon = nullptr;
    engine::Sprite* tertiaryIcon = nullptr;
    int secondaryCount = -1;
    float power = -1.0f;
    bool arrowActive = false;
    engine::Transform* arrowTarget = nullptr;
    engine::Transform* arrowHead = nullptr;
    engine::Transform* arrowPlayer = nullptr;
    bool stickShown = true;
    int pauses = 0;
    bool scopeShown = false;
    int damageFeedback = 0;
    int damageCleared = 0;
    int buffEffects = 0;
    int buffRemovals = 0;
    int deaths = 0;
    int deadResets = 0;
    std::vector<WeaponType> wheelWeapons;
    std::vector<std::pair<WeaponType, Vexmoor::UI::Hud::ChangeWeaponDirection>> wheel;
    float radarSize = 0.0f;
    Vexmoor::RadarIcon* iconTemplate = nullptr;
    std::unique_ptr<Vexmoor::Pool<Vexmoor::RadarIcon>> radar;
};

// The level director as the player reads it: every price is "no key".
class FakeDirector final : public Vexmoor::GameManager
{
public:
    int GetWeaponPrice(WeaponType) const override { return -1; }
    int GetAttachmentPrice(Vexmoor::Weapons::AttachmentId) const override { return -1; }
    // Skins have a real price here, unlike weapons, attachments and props, which answer -1.
    // Bullets cost 0.
    int GetSkinPrice(Vexmoor::Data::SkinID) const override { return 1000; }
    int GetPropPrice(Vexmoor::Data::PropType) const override { return -1; }
    int GetBulletPrice(WeaponType, BulletType) const override { return 0; }
    float GetWeaponRentalTime(WeaponType) const override { return 0.0f; }
    int GetWeaponRentalAmmo(WeaponType) const override { return 0; }
    // Value-initialised stats: the difficulty is whatever the struct's own defaults give.
    Vexmoor::Data::GameDifficultyStats GetDifficultyStats() const override { return {}; }
};

// A weapon kind that counts the calls the player makes on it.
template <class Base> class Counting : public Base
{
public:
    // The trigger calls stop here and do not reach Base, so a double fires nothing and spends no
    // ammunition. A test that needs an empty weapon has to take the bullets from the saved record
    // itself.
    void Shoot() override { ++shots; }
    void ReleaseShoot() override { ++releases; }
    void SecondaryShoot() override { ++secondaryShots; }
    void ReleaseSecondaryShoot() override { ++secondaryReleases; }
    void ReleaseTertiaryShoot() override { ++tertiaryReleases; }
    void ExecuteWeaponOut() override { ++weaponOuts; }
    void Rise() override
    {
        // Rise and Lower are counted and then passed on to Base, because a swap still needs the
        // real weapon to come up and go down.
        ++rises;
        Base::Rise();
    }
    void Lower() override
    {
        ++lowers;
        Base::Lower();
    }
    bool EnableChangeToNext() const override { return cycles; }
    // Null unless the test sets cameras. Tests that depend on a sight line, such as those for the
    // laser and the auto-shot, assign it before equipping the double.
    Vexmoor::CameraController* CameraController() const override { return cameras; }

    void ResetCounts()
    {
        // Clears the counters but leaves cycles and cameras, which are set-up and not results.
        shots = releases = secondaryShots = secondaryReleases = tertiaryReleases = weaponOuts = rises =
            lowers = 0;
    }

    int shots = 0;
    int releases = 0;
    int secondaryShots = 0;
    int secondaryReleases = 0;
    int tertiaryReleases = 0;
    int weaponOuts = 0;
    int rises = 0;
    int lowers = 0;
    // Set to false to make the weapon refuse a place in next and previous cycling; equipping it
    // directly is not affected.
    bool cycles = true;
    Vexmoor::CameraController* cameras = nullptr;
};

using TestWeapon = Counting<Vexmoor::Weapons::Weapon>;
using TestMelee = Counting<Vexmoor::Weapons::MeleeWeapon>;
using TestTurret = Counting<Vexmoor::Weapons::TurretWeapon>;

class TestKnife final : public Counting<Vexmoor::Weapons::Knife>
{
public:
    // Writes the inherited field directly, so a test can put the knife at an exact count without
    // going through the saved record.
    void SetAmmo(int ammo) { m_ammo = ammo; }
    bool IsSecondaryShootEnable() const override { return true; }
};

// An automatic gun whose trigger is only counted.
class TestAutoGun final : public Counting<Vexmoor::Weapons::AutoGun>
{
public:
    // Answers yes whatever the saved record holds, so a missing bullet cannot be the reason for a
    // press not arriving.
    bool BulletsAreAvailableToShoot() override { return true; }
    // This and the two overrides below are empty, so the AutoGun versions of these steps do not
    // run and the counters of Counting remain what a test reads.
    void LastBulletFired() override {}
    void UpdateWeaponBulletsCountHud() override {}
    void BeginRealShoot() override {}
};

// Something to walk into or aim at: an attackable-free box on a layer.
inline engine::GameObject& PlaceBox(const engine::Vector3& position, const engine::Vector3& size, int layer,
                                    std::string_view tag = "Untagged")
{
    engine::GameObject* object = engine::GameObject::Create("Box");
    object->SetLayer(layer);
    object->SetTag(std::string(tag));
    // The position is the centre of the box: at z = 7 with a depth of 0.1 the near face lies at
    // 6.95, which is the distance a sight line meets.
    object->transform()->SetPosition(position);
    object->AddComponent<engine::BoxCollider>()->SetSize(size);
    return *object;
}

// A fresh runtime with the sample content: the persistent managers (game data with a new game, the level
// director, audio with the sample catalogue), the input action map, the player yard scene, a HUD double,
// and the player made from its template and booted (its weapons built from the sample settings).
class PlayerTest : public ::testing::Test
{
protected:
    // Frames of the sample weapons' draw animation (0.3 s) and a little more.
    static constexpr int DRAW_FRAMES = 20;

    void SetUp() override
    {
        // Types are registered before the scene, the level settings and the player template are
        // loaded, since loading has to find the game's types by then.
        Vexmoor::RegisterGameTypes(engine::TypeRegistry::Global());
        // Hermes and Game hold state that is not tied to this fixture object, so it is reset here
        // and again in TearDown; otherwise one test could see what another left.
        Vexmoor::Hermes::Init();
        Vexmoor::Game::Init();
        engine::Audio::system().LoadCatalogue(engine::AudioCatalogue::FromText(
            ReadSourceFile("content/audio/events.catalogue.json"), "content/audio/events.catalogue.json"));
        h.runtime().Get<engine::InputSystem>().AddActions(
            engine::InputActionAsset::FromFile(SourcePath(CONTROLS)));

        managers = engine::GameObject::Create("Managers");
        game = managers->AddComponent<Vexmoor::Data::GameData>();
        director = managers->AddComponent<FakeDirector>();
        audio = managers->AddComponent<Vexmoor::AudioManager>();
        level = Assets().Load<Vexmoor::LevelSettings>(YARD_LEVEL);
        // The scoreboard hangs on the loaded level asset, so it is cleared before the director
        // takes the level.
        level->scoreboard->Reset();
        director->SetCurrentLevel(level);
        LoadYard();

        // The HUD is in the world before the player is made and booted, so it is there for
        // anything the boot tells it.
        hud = engine::GameObject::Create("Hud")->AddComponent<TestHud>();
        playerTemplate = Assets().Load<engine::Template>(PLAYER_TEMPLATE);
        player = engine::Instantiate<Vexmoor::Player::PlayerHandler>(*playerTemplate);
        // A pointer to the player's own settings: the trimming below changes what the boot reads,
        // not a private copy.
        settings = player->Settings();
        // The tests hold the sample's pistol and shotgun, and doubles of other kinds that they file
        // under those kinds' types.
        sampleWeapons = settings->weapons;
        // Has to come after the copy into sampleWeapons and before Boot, which builds weapons from
        // this list. Afterwards the pistol and the shotgun are the sample weapons with an object,
        // and looking up another kind throws until AddWeapon files a double.
        std::erase_if(settings->weapons, [](const engine::Ref<Vexmoor::Weapons::WeaponSettings>& definition) {
            return definition->type != WeaponType::Beretta && definition->type != WeaponType::Shotgun;
        });
        Boot();
    }

    void TearDown() override
    {
        // An error or exception entry fails the test even when its own checks passed. Entries
        // containing LEFT_OUT are let through, because the boot writes them for the definitions it
        // skips.
        for (const auto& entry : h.log().entries())
            if ((entry.type == engine::LogType::Error || entry.type == engine::LogType::Exception) &&
                entry.message.find(LEFT_OUT) == std::string::npos)
                ADD_FAILURE() << "logged: " << entry.message;
        Vexmoor::Game::Init();
        Vexmoor::Hermes::Init();
    }

    engine::AssetDatabase& Assets() { return engine::AssetDatabase::Current(); }

    void LoadYard()
    {
        auto load = engine::ContentSystem::Current().LoadScenePathAsync(
            YARD_SCENE, engine::LoadSceneMode::Additive, true, 0, false);
        // Loading goes on while frames run, so the world is stepped until it is done. The bound of
        // 10 frames turns a stuck load into a failure and not a hang.
        for (int frame = 0; frame < 10 && !load->isDone(); ++frame)
            h.Step();
        ASSERT_TRUE(load->isDone());
    }

    // Runs a routine of the player to its end; answers the frames it took.
    int RunToEnd(engine::Routine routine, int limit = 600)
    {
        // The routine is moved into the player's scheduler and runs as the harness steps, so the
        // caller cannot use it again.
        const engine::RoutineHandle handle = player->StartRoutine(std::move(routine));
        int frames = 0;
        // A routine that is finished at once gives 0 frames. The default limit of 600 frames is 12
        // s at 0.02 s a step.
        while (h.runtime().world().routines().IsRunning(handle) && frames < limit) {
            h.Step();
            ++frames;
        }
        // Strictly less, so a routine that needs exactly the limit is reported as well.
        EXPECT_LT(frames, limit) << "the routine did not end";
        return frames;
    }

    // Keeps the frame count in bootFrames too, because SetUp calls this and drops the answer.
    int Boot() { return bootFrames = RunToEnd(player->Initialize()); }

    // The game start of a level at a place, as the level director runs it (status Pause, the HUD's
    // clear sets it to Play), then the draw animation of the equipped weapon.
    void Start(Vexmoor::LevelSettings* startLevel, engine::Vector3 position = {0.0f, 0.0f, 0.0f},
               int health = 100, int shield = 0)
    {
        // The order matters: the game is paused and the controls are cleared and disabled before
        // GameStart runs, so the start begins from the same input state whatever the test did
        // earlier.
        Vexmoor::Game::SetStatus(Vexmoor::GameStatus::Pause);
        player->ClearControlls();
        player->EnableInput(Vexmoor::ALL_PLAYER_CONTROLS, false);
        RunToEnd(player->GameStart(health, shield, false, position, engine::Quaternion::identity(),
                                   startLevel, nullptr));
        // 20 frames of 0.02 s make 0.4 s, past the 0.3 s draw, so the weapon is ready when the
        // test body begins.
        h.Steps(DRAW_FRAMES);
    }

    // A weapon double of kind T filed under the type, with its own definition (a Default ammunition of
    // `maxAmmo`) and `ammo` Default bullets in the saved record (which makes it owned).
    template <class T> T& AddWeapon(WeaponType type, int ammo = 0, int maxAmmo = 100)
    {
        // Held by pointer so that its address stays the same when the definitions vector grows.
        // The weapon keeps plain pointers to this object and to its bullet list.
        auto definition = std::make_unique<Vexmoor::Weapons::WeaponSettings>();
        definition->type = type;
        definition->velocityMultiplier = 1.0f;
        Vexmoor::Weapons::BulletSettings bullet;
        bullet.type = BulletType::Default;
        bullet.maxAmmo = maxAmmo;
        definition->bullets.push_back(bullet);
        engine::GameObject* object =
            engine::GameObject::Create("Test " + std::string(engine::EnumName(type)));
        object->transform()->SetParent(player->GetHeadTransform(), false);
        T* weapon = object->AddComponent<T>();
        // The definition and the bullets are attached before FileWeapon, so the player never
        // receives a double without them.
        weapon->weaponSettings = definition.get();
        weapon->SetBullets(&definition->bullets);
        // A filed weapon starts hidden, and the swap that equips it switches it on.
        object->SetActive(false);
        player->FileWeapon(type, *weapon);
        // With ammo 0 the saved record is left alone: the weapon is neither unlocked nor given
        // bullets, although its object exists and can be equipped.
        if (ammo > 0) {
            game->GetWeapon(type).Unlock();
            game->GetWeapon(type).AddBullets(BulletType::Default, ammo, maxAmmo);
        }
        // Moving the pointer does not move the definition, so the addresses given to the weapon
        // above remain valid.
        definitions.push_back(std::move(definition));
        return *weapon;
    }

    // Sets the usable list to exactly these types, in order.
    void Usable(std::initializer_list<WeaponType> types)
    {
        // Without the clear, the types would be added to whatever the game start left in the list.
        player->ClearEnableWeapons();
        for (WeaponType type : types)
            player->AddEnableWeapon(DefinitionOf(type), false);
    }

    Vexmoor::Weapons::WeaponSettings* DefinitionOf(WeaponType type)
    {
        // Doubles are searched first, so a double filed under a sample type hides the sample's
        // definition. The pistol and the shotgun are normally found by the fallback to the
        // player's settings.
        for (const auto& definition : definitions)
            if (definition->type == type) return definition.get();
        return settings->GetWeaponSettings(type);
    }

    WeaponType Held() const
    {
        const Vexmoor::Weapons::Weapon* weapon = player->CurrentWeapon();
        // None stands for empty hands, so tests can compare the result without checking for null.
        return weapon != nullptr ? weapon->weaponSettings->type : WeaponType::None;
    }

    // The runtime that the rest of the fixture lives in. The raw pointers below refer to objects
    // and assets in it, and the fixture deletes none of them itself.
    engine::testing::Harness h;
    engine::GameObject* managers = nullptr;
    Vexmoor::Data::GameData* game = nullptr;
    FakeDirector* director = nullptr;
    Vexmoor::AudioManager* audio = nullptr;
    Vexmoor::LevelSettings* level = nullptr;
    TestHud* hud = nullptr;
    engine::Template* playerTemplate = nullptr;
    Vexmoor::Player::PlayerHandler* player = nullptr;
    Vexmoor::Data::PlayerSettings* settings = nullptr;
    // Every weapon definition of the sample's player settings, in order.
    std::vector<engine::Ref<Vexmoor::Weapons::WeaponSettings>> sampleWeapons;
    int bootFrames = 0;
    // Owns the definitions of the doubles made by AddWeapon; the weapons and the usable list refer
    // to them without owning them.
    std::vector<std::unique_ptr<Vexmoor::Weapons::WeaponSettings>> definitions;
};

// The player of PlayerTest, started in the yard with the yard level (the pistol held).
class PlayingTest : public PlayerTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, because Start needs the loaded level and the booted player.
        PlayerTest::SetUp();
        Start(level);
    }
};

} // namespace playertest
