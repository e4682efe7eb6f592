/*
 * Builds the world that a weapon test runs in and records what a weapon does to it. The fixture's
 * SetUp registers the types, loads the sample content, then creates the managers and after them
 * the player rig. A test calls OwnedDefinition to get an unlocked weapon with ammunition, passes
 * the result to BuildAndRaise, and places targets or walls for the shots. The doubles for the
 * player, the target and the noises store what reaches them in public fields, which the test reads
 * afterwards. Time moves only when the harness is stepped, so helpers that need frames to pass
 * step it themselves.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioCatalogue.h"
#include "engine/audio/AudioRuntime.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/testing/Harness.h"
#include "game/ai/SoundInfo.h"
#include "game/core/AudioManager.h"
#include "game/core/GameBoot.h"
#include "game/core/Hermes.h"
#include "game/core/IAttackable.h"
#include "game/core/IZombieDamage.h"
#include "game/core/LayersAndTags.h"
#include "game/data/GameData.h"
#include "game/data/WeaponData.h"
#include "game/level/Game.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSettings.h"
#include "game/level/LevelTypes.h"
#include "game/level/Scoreboard.h"
#include "game/player/PlayerCameraAnimation.h"
#include "game/player/PlayerHandler.h"
#include "game/player/PlayerTypes.h"
#include "game/player/PlayerWeaponCameraAnimation.h"
#include "game/weapons/Weapon.h"
#include "game/weapons/WeaponSettings.h"
#include "game/world/ParticleManager.h"
#include "game/world/WorldTypes.h"

namespace weapontest {

inline constexpr const char* BERETTA = "settings/weapons/1-Beretta.asset.json";
inline constexpr const char* SHOTGUN = "settings/weapons/5-Shotgun.asset.json";
inline constexpr const char* RANGE_LEVEL = "settings/levels/Weapon Range.asset.json";

// A file of the source tree, by its path from the source root.
inline std::string ReadSourceFile(const std::string& path)
{
    // Without the variable the path is taken from the working directory, so the tests then have to
    // be started from the source root.
    const char* root = std::getenv("VEX_SOURCE_DIR");
    std::ifstream file(std::filesystem::path(root != nullptr ? root : ".") / path, std::ios::binary);
    // The function returns a value, so a fatal ASSERT, which returns void, cannot be used here. A
    // missing file marks the test as failed and the caller still goes on, with an empty string.
    EXPECT_TRUE(file.good()) << "missing " << path;
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The level director as the weapons see it: the running level; every price is "no key".
class FakeDirector final : public Vexmoor::GameManager
{
public:
    int GetWeaponPrice(Vexmoor::Weapons::WeaponType) const override { return -1; }
    int GetAttachmentPrice(Vexmoor::Weapons::AttachmentId) const override { return -1; }
    // Skins cost 1000 and ammunition costs 0, while weapons, attachments and props answer -1. A
    // test that buys something has to reckon with these differences.
    int GetSkinPrice(Vexmoor::Data::SkinID) const override { return 1000; }
    int GetPropPrice(Vexmoor::Data::PropType) const override { return -1; }
    int GetBulletPrice(Vexmoor::Weapons::WeaponType, Vexmoor::Weapons::BulletType) const override
    {
        return 0;
    }
    float GetWeaponRentalTime(Vexmoor::Weapons::WeaponType) const override { return 0.0f; }
    int GetWeaponRentalAmmo(Vexmoor::Weapons::WeaponType) const override { return 0; }
    Vexmoor::Data::GameDifficultyStats GetDifficultyStats() const override { return {}; }
};

// The player controller as the weapons reach it, recording what they ask of it.
class TestPlayer final : public Vexmoor::Player::PlayerHandler
{
public:
    // Records the value and then passes it on, so the real crosshair handling still runs. The
    // three overrides below only record: a weapon that asks for a change, a restore or a scope
    // reset gets no further reaction from the player.
    void SetCrosshairNormalizedTime(float value) override
    {
        crosshair.push_back(value);
        Vexmoor::Player::PlayerHandler::SetCrosshairNormalizedTime(value);
    }
    void ChangeWeapon(bool enableSwapSound) override
    {
        ++weaponChanges;
        // Holds the argument of the latest call only, so read it together with weaponChanges to
        // know that a call happened at all.
        swapSound = enableSwapSound;
    }
    void RestorePrevWeapon() override { ++restores; }
    void DisableScopeMask() override { ++scopeResets; }
    using Vexmoor::Player::PlayerHandler::SetHud;

    std::vector<float> crosshair;
    int weaponChanges = 0;
    bool swapSound = false;
    int restores = 0;
    int scopeResets = 0;
};

// Something a shot can damage: it records every packet it receives.
class TestTarget final : public Vexmoor::Script, public Vexmoor::IAttackable
{
public:
    // The values of one packet, copied out while ApplyDamage runs. The packet itself arrives by
    // reference and is not kept, so a test can read these long after the shot.
    struct Received
    {
        float damage = 0.0f;
        Vexmoor::Force force;
        engine::Vector3 point;
        Vexmoor::Script* aggressor = nullptr;
        bool critical = false;
        bool ragdollSpine = false;
    };

    void ApplyDamage(const Vexmoor::IDamage& damage) override
    {
        Received hit;
        // The damage and the force are asked for with this target as the argument, so the packet
        // can make them depend on the answers the target gives, such as IsCriticalDamageEnable.
        hit.damage = damage.GetDamage(*this);
        hit.force = damage.GetForce(*this);
        hit.point = damage.GetPositon();
        hit.aggressor = damage.GetAggressor();
        // A pointer cast gives null for a packet that is not zombie damage. Both flags then stay
        // false, so false means either "not critical" or "not that kind of packet".
        if (const auto* zombie = dynamic_cast<const Vexmoor::IZombieDamage*>(&damage)) {
            hit.critical = zombie->IsCritical();
            hit.ragdollSpine = zombie->IsRagdoll(Vexmoor::RagdollBones::Spine);
        }
        received.push_back(hit);
    }
    // The answers below come from public fields, so a test can change them before it shoots.
    // IsPenetrable is the exception and is fixed to true.
    bool IsCriticalDamageEnable() const override { return criticalDamage; }
    bool IsCritaicalForceEnable() const override { return criticalForce; }
    bool IsPenetrable() const override { return true; }
    bool IsSolid() const override { return solid; }
    bool IsDead() const override { return dead; }
    // Nothing else in this class sets the flag. ApplyDamage leaves it alone, so a target goes on
    // recording hits whatever the total damage, until Kill is called or the test sets dead.
    void Kill() override { dead = true; }

    // Adds up the hits in the order they came: packets of 10 and 15 give 25, and a target that was
    // never hit gives 0.
    float TotalDamage() const
    {
        float total = 0.0f;
        for (const Received& hit : received)
            total += hit.damage;
        return total;
    }

    std::vector<Received> received;
    bool criticalDamage = true;
    bool criticalForce = true;
    bool solid = false;
    bool dead = false;
};

// The least weapon kind: it counts its fire-control calls.
class TestWeapon final : public Vexmoor::Weapons::Weapon
{
public:
    // Counts the call and does nothing else, so no shot leaves the weapon and no ammunition is
    // spent here.
    void Shoot() override { ++shots; }
    void ReleaseShoot() override { ++releases; }

    int shots = 0;
    int releases = 0;
};

// Records the noises of shots.
struct NoiseLog
{
    void OnNoise(Vexmoor::SoundInfo info) { noises.push_back(info); }
    std::vector<Vexmoor::SoundInfo> noises;
};

// A fresh runtime with the sample content, the persistent managers a level has (game data, the level
// director with the sample range level, audio with the sample catalogue, particles) and the player with
// its camera-oscillation transform 1.2 above the origin, looking along +z.
class WeaponsTest : public ::testing::Test
{
protected:
    // Frames of the sample weapons' draw animation (0.3 s) and a little more.
    static constexpr int DRAW_FRAMES = 20;

    // The order matters: the types come before the assets and components that use them, the audio
    // catalogue before the AudioManager, and the level before the director that is given it.
    void SetUp() override
    {
        engine::TypeRegistry& registry = engine::TypeRegistry::Global();
        Vexmoor::RegisterGameTypes(registry);
        Vexmoor::RegisterLevelTypes(registry);
        Vexmoor::RegisterWorldTypes(registry);
        Vexmoor::RegisterPlayerTypes(registry);
        Vexmoor::Hermes::Init();
        Vexmoor::Game::Init();
        // Set after Game::Init, so that the initialisation cannot overwrite the Play status.
        Vexmoor::Game::SetStatus(Vexmoor::GameStatus::Play);
        engine::Audio::system().LoadCatalogue(engine::AudioCatalogue::FromText(
            ReadSourceFile("content/audio/events.catalogue.json"), "content/audio/events.catalogue.json"));

        managers = engine::GameObject::Create("Managers");
        game = managers->AddComponent<Vexmoor::Data::GameData>();
        director = managers->AddComponent<FakeDirector>();
        audio = managers->AddComponent<Vexmoor::AudioManager>();
        particles = managers->AddComponent<Vexmoor::ParticleManager>();
        level = Assets().Load<Vexmoor::LevelSettings>(RANGE_LEVEL);
        // The level is a loaded asset and its scoreboard hangs on it, so the scoreboard is reset
        // before the director hands the level to anyone.
        level->scoreboard->Reset();
        director->SetCurrentLevel(level);

        playerObject = engine::GameObject::Create("Player");
        player = playerObject->AddComponent<TestPlayer>();
        // The rig is a chain of player, head and oscillation. Only the head has an offset, so
        // moving or turning the player carries the 1.2 height and everything mounted below it
        // along.
        engine::GameObject* head = engine::GameObject::Create("Head");
        head->transform()->SetParent(playerObject->transform(), false);
        head->transform()->SetLocalPosition({0.0f, 1.2f, 0.0f});
        oscillation = engine::GameObject::Create("Camera Oscillation");
        oscillation->transform()->SetParent(head->transform(), false);
        // Both camera animations sit on the object that also serves as the weapon's parent.
        // BuildAndRaise passes all three to CreateWeapon.
        headBob = oscillation->AddComponent<Vexmoor::PlayerCameraAnimation>();
        sway = oscillation->AddComponent<Vexmoor::PlayerWeaponCameraAnimation>();
    }

    void TearDown() override
    {
        // Turns each logged error or exception into a test failure, even when all of the test's
        // own checks passed. A test that provokes an error on purpose therefore fails here too.
        for (const auto& entry : h.log().entries())
            if (entry.type == engine::LogType::Error || entry.type == engine::LogType::Exception)
                ADD_FAILURE() << "logged: " << entry.message;
        // Game and Hermes are reached through static calls and do not belong to the fixture, so
        // both are initialised again instead of leaving this test's state to the next one.
        Vexmoor::Game::Init();
        Vexmoor::Hermes::Init();
    }

    engine::AssetDatabase& Assets() { return engine::AssetDatabase::Current(); }
    engine::AudioSystem& Sound() { return engine::Audio::system(); }

    // The definition at that path, owned, with `bullets` carried of its first ammunition kind.
    Vexmoor::Weapons::WeaponSettings& OwnedDefinition(const char* path, int bullets)
    {
        // The caller gets the loaded object itself and not a copy, so a change made through the
        // returned reference reaches the same settings that Load handed out.
        auto* settings = Assets().Load<Vexmoor::Weapons::WeaponSettings>(path);
        game->GetWeapon(settings->type).Unlock();
        // The definition must list at least one ammunition kind, because front() on an empty list
        // is undefined.
        const Vexmoor::Weapons::BulletSettings& bullet = settings->bullets.front();
        game->GetWeapon(settings->type).AddBullets(bullet.type, bullets, bullet.maxAmmo);
        return *settings;
    }

    // The weapon as the player's start-up builds it: created, two frames, initialised, two frames; then
    // reset for the scene and raised as the player does at a game start, and held until its draw
    // animation has ended.
    Vexmoor::Weapons::Weapon& BuildAndRaise(Vexmoor::Weapons::WeaponSettings& settings)
    {
        // The settings should come from OwnedDefinition, so that the weapon is unlocked and has
        // bullets in the game data by the time it is built.
        Vexmoor::Weapons::Weapon* weapon =
            settings.CreateWeapon(game, oscillation->transform(), headBob, sway);
        h.Steps(2);
        weapon->Initialize();
        // Switched off and on again around two frames, so the weapon goes through a deactivation
        // before it is raised, as a holstered one does.
        weapon->gameObject()->SetActive(false);
        h.Steps(2);
        weapon->gameObject()->SetActive(true);
        // ResetWeapon yields a routine that the player runs. The three steps that follow give it
        // frames to work in before Rise is called.
        player->StartRoutine(weapon->ResetWeapon(nullptr));
        h.Steps(3);
        weapon->Rise();
        // Waits a fixed number of frames and does not ask the weapon whether it is ready. A
        // definition with a draw longer than DRAW_FRAMES would still be drawing when it is
        // returned.
        h.Steps(DRAW_FRAMES);
        return *weapon;
    }

    // A target on the enemy hit-volume layer: a box of `size` at `position`.
    TestTarget& PlaceTarget(const engine::Vector3& position, const engine::Vector3& size = {1.0f, 1.0f, 0.2f})
    {
        engine::GameObject* object = engine::GameObject::Create("Target");
        object->SetLayer(Vexmoor::LayersAndTags::Layers::ENEMY_COLLIDERS);
        object->transform()->SetPosition(position);
        object->AddComponent<engine::BoxCollider>()->SetSize(size);
        // The target script shares its object with the collider, so whoever finds the collider can
        // reach the IAttackable from the same object.
        return *object->AddComponent<TestTarget>();
    }

    // A wall that shots strike without damaging anything.
    engine::GameObject& PlaceWall(const engine::Vector3& position,
                                  const engine::Vector3& size = {20.0f, 20.0f, 0.2f})
    {
        // Built like a target but without a TestTarget, so a hit on it leaves no Received entry
        // anywhere.
        engine::GameObject* object = engine::GameObject::Create("Wall");
        object->SetLayer(Vexmoor::LayersAndTags::Layers::BLOOD_WALL);
        object->transform()->SetPosition(position);
        object->AddComponent<engine::BoxCollider>()->SetSize(size);
        return *object;
    }

    // A member, so the runtime exists before SetUp uses it and its log can still be read in
    // TearDown. The raw pointers below do not own what they point to.
    engine::testing::Harness h;
    engine::GameObject* managers = nullptr;
    Vexmoor::Data::GameData* game = nullptr;
    FakeDirector* director = nullptr;
    Vexmoor::AudioManager* audio = nullptr;
    Vexmoor::ParticleManager* particles = nullptr;
    Vexmoor::LevelSettings* level = nullptr;
    engine::GameObject* playerObject = nullptr;
    TestPlayer* player = nullptr;
    engine::GameObject* oscillation = nullptr;
    Vexmoor::PlayerCameraAnimation* headBob = nullptr;
    Vexmoor::PlayerWeaponCameraAnimation* sway = nullptr;
};

} // namespace weapontest
