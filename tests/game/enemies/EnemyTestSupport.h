#pragma once

// The wave spawner's test bed: a floor, spawn points, an "Enemy Spawner" object, test enemy kinds
// whose template is the test character, and level settings made in code.

#include <memory>
#include <span>
#include <vector>

#include "game/enemies/EnemySpawner.h"
#include "game/enemies/SpawnPoint.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSettings.h"
#include "game/level/SceneSettings.h"
#include "tests/game/ai/AITestSupport.h"

namespace enemytest {

using namespace aitest;
using Vexmoor::EnemySpawner;
using Vexmoor::LevelAction;
using Vexmoor::SpawnEnemy;
using Vexmoor::Wave;

// A level director that answers the difficulty; the economy getters answer "no key".
class TestGameManager final : public Vexmoor::GameManager
{
public:
    Vexmoor::Data::GameDifficultyStats stats{1.0f, 1.0f, 1.0f, 1.0f};
    Vexmoor::Data::GameDifficultyStats GetDifficultyStats() const override { return stats; }
    int GetWeaponPrice(Vexmoor::Weapons::WeaponType) const override { return -1; }
    int GetAttachmentPrice(Vexmoor::Weapons::AttachmentId) const override { return -1; }
    int GetSkinPrice(Vexmoor::Data::SkinID) const override { return 1000; }
    int GetPropPrice(Vexmoor::Data::PropType) const override { return -1; }
    int GetBulletPrice(Vexmoor::Weapons::WeaponType, Vexmoor::Weapons::BulletType) const override
    {
        return 0;
    }
    float GetWeaponRentalTime(Vexmoor::Weapons::WeaponType) const override { return 0.0f; }
    int GetWeaponRentalAmmo(Vexmoor::Weapons::WeaponType) const override { return 0; }
};

inline SpawnEnemy Row(Vexmoor::EnemySettings& kind, int count = 0, float rate = SpawnEnemy::DEFAULT_RATE)
{
    SpawnEnemy row;
    row.enemy = &kind;
    row.count = count;
    row.rate = rate;
    return row;
}

inline LevelAction ConfigSpawner(const Wave& wave)
{
    LevelAction action;
    action.type = Vexmoor::ActionType::ConfigSpawner;
    action.spawnConfig = wave;
    return action;
}

class EnemyTest : public AITest
{
protected:
    void SetUp() override
    {
        AITest::SetUp();
        MakeFloor(0.0f, 80.0f);
        scene = std::make_unique<Vexmoor::SceneSettings>();
        scene->SetInstance(engine::SceneManager::GetActiveScene());
        level = std::make_unique<Vexmoor::LevelSettings>();
        spawner = engine::GameObject::Create("Enemy Spawner")->AddComponent<EnemySpawner>();
    }

    // A spawn point of the given type at a place.
    Vexmoor::SpawnPoint* Point(const Vector3& position,
                               Vexmoor::SpawnPointType type = Vexmoor::SpawnPointType::Default)
    {
        engine::GameObject* object = engine::GameObject::Create("Spawn Point");
        object->transform()->SetPosition(position);
        auto* point = object->AddComponent<Vexmoor::SpawnPoint>();
        // The registry reads the type at every choice.
        point->SetType(type);
        return point;
    }

    // An enemy kind whose template is a test character.
    TestEnemySettings& Kind(const std::string& name)
    {
        kinds.push_back(std::make_unique<TestEnemySettings>());
        TestEnemySettings& kind = *kinds.back();
        kind.SetName(name);
        kind.id = name;
        kind.prefab = &CharacterTemplate(name);
        return kind;
    }

    // Runs the spawner's set-up routine over the level's actions to its end; the frames it took.
    int Initialize(int startIndex = 0)
    {
        spawner->StartRoutine(spawner->Initialize(level.get(), scene.get(),
                                                  std::span<const LevelAction>(level->actions), startIndex));
        int frames = 0;
        while (spawner->GetPool() != nullptr && frames < 100 &&
               spawner->GetPool()->PoolCount() <
                   static_cast<int>(spawner->GetPool()->Counter().GetCounters().size())) {
            h.Step();
            ++frames;
        }
        h.Step();
        return frames + 1;
    }

    // Applies a wave that the level's script also holds (so that its pools exist) and switches
    // spawning on at once.
    void Start(const Wave& wave)
    {
        spawner->SetWaveConfig(wave);
        spawner->UnPause(0.0f);
    }

    // Every instance of a kind's pool.
    std::vector<TestCharacter*> Instances(const TestEnemySettings& kind)
    {
        std::vector<TestCharacter*> found;
        auto* pool = spawner->GetPool()->PoolOf(kind.prefab.get());
        for (int i = 0; pool != nullptr && i < pool->Count(); ++i)
            found.push_back(dynamic_cast<TestCharacter*>(pool->At(i)));
        return found;
    }

    // The active instances of a kind.
    std::vector<TestCharacter*> Alive(const TestEnemySettings& kind)
    {
        std::vector<TestCharacter*> alive;
        for (TestCharacter* instance : Instances(kind))
            if (instance->gameObject()->activeSelf()) alive.push_back(instance);
        return alive;
    }

    // Kills an enemy as a dying enemy does: dead, handed to the spawner, ready to go at once.
    void KillOne(TestCharacter& enemy)
    {
        enemy.dead = true;
        enemy.readyToRemove = true;
        spawner->Remove(&enemy, false);
    }

    std::unique_ptr<Vexmoor::SceneSettings> scene;
    std::unique_ptr<Vexmoor::LevelSettings> level;
    EnemySpawner* spawner = nullptr;
    std::vector<std::unique_ptr<TestEnemySettings>> kinds;
};

} // namespace enemytest
