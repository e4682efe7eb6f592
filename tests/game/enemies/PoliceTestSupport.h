#pragma once

// The police zombies' test bed: the sample street of the standard zombie's tests with the world's
// managers and the player stand-in, and a level made here whose wave holds both police kinds (so that
// their pools are built from the sample templates), counted on the sample police level's scoreboard.

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioRuntime.h"
#include "engine/audio/AudioSystem.h"
#include "game/enemies/ZombiePoliceRiot.h"
#include "game/enemies/ZombiePoliceRiotSettings.h"
#include "game/enemies/ZombiePoliceStrong.h"
#include "game/enemies/ZombiePoliceStrongSettings.h"
#include "game/enemies/ZombieShield.h"
#include "game/world/AttackablePhysicProp.h"
#include "tests/game/enemies/EnemyTestSupport.h"
#include "tests/game/enemies/ZombieTestSupport.h"

namespace policetest {

using namespace zombietest;
using Vexmoor::ZombiePoliceRiot;
using Vexmoor::ZombiePoliceRiotSettings;
using Vexmoor::ZombiePoliceRiotState;
using Vexmoor::ZombiePoliceStrong;
using Vexmoor::ZombiePoliceStrongSettings;
using Vexmoor::ZombiePoliceStrongState;
using Vexmoor::ZombieShield;

class PoliceTest : public AITest
{
protected:
    static constexpr const char* STREET = "scenes/levels/Zombie Street.scene.json";
    static constexpr const char* SCORE = "settings/levels/Police Yard Score.asset.json";
    static constexpr const char* STRONG = "settings/enemies/Zombie Police Strong.asset.json";
    static constexpr const char* RIOT = "settings/enemies/Zombie Police Riot.asset.json";
    static constexpr const char* PISTOL = "settings/weapons/1-Beretta.asset.json";
    static constexpr float FRAME = 0.02f;
    // Copies of each kind in its pool (the wave's max).
    static constexpr int POOL_SIZE = 3;

    void SetUp() override
    {
        AITest::SetUp();
        RegisterZombieTestTypes();
        Vexmoor::Hermes::Init();
        ZombiePoliceRiot::s_nextWalkType = 1;
        world = engine::GameObject::Create("World Managers");
        world->AddComponent<Vexmoor::DontDestroy>();
        particles = world->AddComponent<Vexmoor::ParticleManager>();
        world->AddComponent<Vexmoor::BloodSplatter>();
        world->AddComponent<Vexmoor::AudioManager>();
        world->AddComponent<Vexmoor::PhysicsManager>();
        player = world->AddComponent<TestPlayer>();
        hud = world->AddComponent<TestHud>();
        player->SetHud(hud);
        gameData = world->AddComponent<Vexmoor::Data::GameData>();
        engine::AssetDatabase& assets = engine::AssetDatabase::Current();
        gunSettings = assets.Load<Vexmoor::Weapons::WeaponSettings>(PISTOL);
        gun = world->AddComponent<TestGun>();
        gun->weaponSettings = gunSettings;
        kills = world->AddComponent<Vexmoor::MessageListener>();
        kills->AttachListener(Vexmoor::GameEvent::AddWeaponKill, [this](Vexmoor::IMessageData* data) {
            if (auto* kill = dynamic_cast<Vexmoor::AddWeaponKillMessage*>(data))
                killMessages.push_back(kill->Aggressor());
        });
        LoadScene(STREET);
        h.Step();
        // After the first frame, which empties the global table.
        killEnemyToken = Vexmoor::Hermes::AddListener(Vexmoor::HermesEvent::KillEnemy,
                                                      Vexmoor::Callback<>([this] { ++killEnemy; }));
        strong = assets.Load<ZombiePoliceStrongSettings>(STRONG);
        riot = assets.Load<ZombiePoliceRiotSettings>(RIOT);
        level = std::make_unique<Vexmoor::LevelSettings>();
        level->scoreboard = assets.Load<Vexmoor::Scoreboard>(SCORE);
        level->scoreboard->Reset();
        Vexmoor::Wave wave;
        wave.max = POOL_SIZE;
        wave.spawnEnemies = {enemytest::Row(*strong), enemytest::Row(*riot)};
        level->actions = {enemytest::ConfigSpawner(wave)};
        scene = std::make_unique<Vexmoor::SceneSettings>();
        scene->SetInstance(engine::SceneManager::GetActiveScene());

        engine::GameObject* spawnerObject = engine::GameObject::Create("Enemy Spawner");
        spawner = spawnerObject->AddComponent<Vexmoor::EnemySpawner>();
        targets = spawnerObject->GetComponent<Vexmoor::TargetManager>();
        engine::GameObject* body = engine::GameObject::Create("Player");
        body->SetLayer(Vexmoor::LayersAndTags::Layers::PLAYER);
        body->SetTag(std::string(Vexmoor::LayersAndTags::Tags::PLAYER));
        auto* capsule = body->AddComponent<engine::CapsuleCollider>();
        capsule->SetCenter({0, 1, 0});
        capsule->SetRadius(TestTarget::RADIUS);
        capsule->SetHeight(2.0f);
        target = body->AddComponent<TestTarget>();
        Vexmoor::TargetManager::Add(target);

        spawner->StartRoutine(spawner->Initialize(level.get(), scene.get(),
                                                  std::span<const Vexmoor::LevelAction>(level->actions), 0));
        h.Steps(12, FRAME);
        ASSERT_EQ(Pool<ZombiePoliceStrong>(*strong).size(), static_cast<std::size_t>(POOL_SIZE)) << LogText();
        ASSERT_EQ(Pool<ZombiePoliceRiot>(*riot).size(), static_cast<std::size_t>(POOL_SIZE)) << LogText();
    }

    void TearDown() override
    {
        Vexmoor::Hermes::RemoveListener(Vexmoor::HermesEvent::KillEnemy, killEnemyToken);
        AITest::TearDown();
        ZombiePoliceRiot::s_nextWalkType = 1;
    }

    std::string LogText()
    {
        std::string text;
        for (const engine::LogCapture::Entry& entry : h.log().entries())
            text += entry.message + "\n";
        return text;
    }

    // Every copy of a kind's pool.
    template <class K> std::vector<K*> Pool(const Vexmoor::EnemySettings& kind) const
    {
        std::vector<K*> found;
        const auto* pool = spawner->GetPool()->PoolOf(kind.prefab.get());
        for (int i = 0; pool != nullptr && i < pool->Count(); ++i)
            found.push_back(dynamic_cast<K*>(pool->At(i)));
        return found;
    }

    // The next free copy of the kind, spawned as the spawner spawns (activated, then Spawn with a copy of
    // the spawner's record for the kind, at the place), facing the rotation.
    template <class K>
    K* Spawn(Vexmoor::EnemySettings& kind, const Vector3& position,
             const Quaternion& rotation = Quaternion::identity())
    {
        Vexmoor::SpawnInfo info = spawner->GetSpawnInfo();
        info.enemySettings = &kind;
        info.position = position;
        info.rotation = rotation;
        for (K* zombie : Pool<K>(kind)) {
            if (zombie->gameObject()->activeSelf()) continue;
            zombie->gameObject()->SetActive(true);
            zombie->Spawn(info);
            return zombie;
        }
        ADD_FAILURE() << "the pool has no free copy";
        return nullptr;
    }
    ZombiePoliceStrong* SpawnStrong(const Vector3& position,
                                    const Quaternion& rotation = Quaternion::identity())
    {
        return Spawn<ZombiePoliceStrong>(*strong, position, rotation);
    }
    ZombiePoliceRiot* SpawnRiot(const Vector3& position, const Quaternion& rotation = Quaternion::identity())
    {
        return Spawn<ZombiePoliceRiot>(*riot, position, rotation);
    }

    // A shot as a hitscan gun makes it, from `from` towards `at` on the shot layers: the nearest attackable
    // takes the gun's ray packet with the pistol's bullet dealing `damage`. Answers what it struck (null
    // when the ray met no attackable).
    Vexmoor::IAttackable* Shoot(const Vector3& from, const Vector3& at, float damage)
    {
        engine::RaycastHit hit;
        if (!engine::Physics::Raycast(from, (at - from).normalized(), hit, 100.0f,
                                      Vexmoor::LayersAndTags::Mask::RAYCAST))
            return nullptr;
        auto* attackable = hit.collider->GetComponent<Vexmoor::IAttackable>();
        if (attackable == nullptr) return nullptr;
        Vexmoor::Weapons::BulletSettings bullet = gunSettings->bullets.at(0);
        bullet.damage = damage;
        Vexmoor::Weapons::WeaponRaycastDamage packet(gun, {});
        packet.SetBullet(&bullet);
        packet.SetHit(hit);
        attackable->ApplyDamage(packet);
        return attackable;
    }

    // A blow of the player's gun through the body volume (a melee hit unless the type says otherwise).
    static TestDamage Blow(float amount, Vexmoor::Script* by,
                           Vexmoor::DamageType type = Vexmoor::DamageType::Hit)
    {
        TestDamage blow(amount, by);
        blow.type = type;
        return blow;
    }

    template <class P> int StepUntil(P&& predicate, int limit)
    {
        for (int i = 0; i < limit; ++i) {
            if (predicate()) return i;
            h.Step(FRAME);
        }
        return predicate() ? limit : -1;
    }

    // How many times the path has been played since the test began.
    static int Played(std::string_view path)
    {
        int count = 0;
        for (const engine::AudioRecordEntry& entry : engine::Audio::system().record())
            if ((entry.kind == engine::AudioRecordKind::OneShot ||
                 entry.kind == engine::AudioRecordKind::Started) &&
                entry.path() == path)
                ++count;
        return count;
    }

    // Every animator parameter is at its controller's default, but those named.
    static void ExpectDefaultParameters(engine::Animator& animator, std::span<const std::int32_t> except)
    {
        ASSERT_GT(animator.parameterCount(), 5);
        ExpectAnimatorAtDefaults(animator, except);
    }

    engine::GameObject* world = nullptr;
    Vexmoor::ParticleManager* particles = nullptr;
    TestPlayer* player = nullptr;
    TestHud* hud = nullptr;
    Vexmoor::Data::GameData* gameData = nullptr;
    Vexmoor::Weapons::WeaponSettings* gunSettings = nullptr;
    TestGun* gun = nullptr;
    Vexmoor::MessageListener* kills = nullptr;
    std::vector<engine::Ref<Vexmoor::Script>> killMessages;
    int killEnemy = 0;
    engine::EventToken killEnemyToken;
    ZombiePoliceStrongSettings* strong = nullptr;
    ZombiePoliceRiotSettings* riot = nullptr;
    std::unique_ptr<Vexmoor::LevelSettings> level;
    std::unique_ptr<Vexmoor::SceneSettings> scene;
    Vexmoor::EnemySpawner* spawner = nullptr;
    Vexmoor::TargetManager* targets = nullptr;
    TestTarget* target = nullptr;
};

} // namespace policetest
