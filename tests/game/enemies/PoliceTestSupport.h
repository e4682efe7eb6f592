#pragma once

// The police zombies' test bed: the sample street of the zombie tests' bed (ZombieWorldTest: the world's
// managers, the player stand-in, the spawner) with a level made here whose wave holds both police kinds
// (so that their pools are built from the sample templates), counted on the sample police level's
// scoreboard.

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

class PoliceTest : public ZombieWorldTest
{
protected:
    static constexpr const char* SCORE = "settings/levels/Police Yard Score.asset.json";
    static constexpr const char* STRONG = "settings/enemies/Zombie Police Strong.asset.json";
    static constexpr const char* RIOT = "settings/enemies/Zombie Police Riot.asset.json";
    // Copies of each kind in its pool (the wave's max).
    static constexpr int POOL_SIZE = 3;

    // A level made here: one wave of both kinds, counted on the sample police level's scoreboard.
    Vexmoor::LevelSettings* PlayedLevel() override
    {
        m_level = std::make_unique<Vexmoor::LevelSettings>();
        m_level->scoreboard = engine::AssetDatabase::Current().Load<Vexmoor::Scoreboard>(SCORE);
        Vexmoor::Wave wave;
        wave.max = POOL_SIZE;
        wave.spawnEnemies = {enemytest::Row(*strong), enemytest::Row(*riot)};
        m_level->actions = {enemytest::ConfigSpawner(wave)};
        return m_level.get();
    }

    void PrepareKinds() override
    {
        ZombiePoliceRiot::s_nextWalkType = 1;
        CountKillEnemy();
        engine::AssetDatabase& assets = engine::AssetDatabase::Current();
        strong = assets.Load<ZombiePoliceStrongSettings>(STRONG);
        riot = assets.Load<ZombiePoliceRiotSettings>(RIOT);
    }

    void SetUp() override
    {
        ZombieWorldTest::SetUp();
        ASSERT_EQ(Pool<ZombiePoliceStrong>(*strong).size(), static_cast<std::size_t>(POOL_SIZE)) << LogText();
        ASSERT_EQ(Pool<ZombiePoliceRiot>(*riot).size(), static_cast<std::size_t>(POOL_SIZE)) << LogText();
    }

    void TearDown() override
    {
        ZombieWorldTest::TearDown();
        ZombiePoliceRiot::s_nextWalkType = 1;
    }

    // Every copy of a kind's pool.
    template <class K> std::vector<K*> Pool(const Vexmoor::EnemySettings& kind) const
    {
        return PoolOf<K>(kind);
    }

    // The next free copy of the kind, spawned as the spawner spawns (activated, then Spawn with a copy of
    // the spawner's record for the kind, at the place), facing the rotation.
    template <class K>
    K* Spawn(Vexmoor::EnemySettings& kind, const Vector3& position,
             const Quaternion& rotation = Quaternion::identity())
    {
        return SpawnOf<K>(kind, position, rotation, spawner->GetSpawnInfo().flags);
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

    // A blow of the player's gun through the body volume (a melee hit unless the type says otherwise).
    static TestDamage Blow(float amount, Vexmoor::Script* by,
                           Vexmoor::DamageType type = Vexmoor::DamageType::Hit)
    {
        return TestDamage::Of(type, amount, by);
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

    ZombiePoliceStrongSettings* strong = nullptr;
    ZombiePoliceRiotSettings* riot = nullptr;

private:
    std::unique_ptr<Vexmoor::LevelSettings> m_level;
};

} // namespace policetest
