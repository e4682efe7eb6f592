#pragma once

// Small characters, kinds and scenes of our own for the tests of the AI and enemy code: a character
// over GameAIController that records what its base tells it, an enemy kind whose template is built in
// code, and the sample crowd yard of the content pack.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/AssetReference.h"
#include "engine/content/ContentSystem.h"
#include "engine/content/Template.h"
#include "engine/content/TypeRegistry.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/testing/Harness.h"
#include "game/ai/AITypes.h"
#include "game/ai/AvoidanceManager.h"
#include "game/ai/CharacterAvoidanceController.h"
#include "game/ai/EngineCharacterController.h"
#include "game/ai/GameAIController.h"
#include "game/ai/NavigationController.h"
#include "game/ai/TargetManager.h"
#include "game/core/CoreTypes.h"
#include "game/core/GameBoot.h"
#include "game/core/LogicManager.h"
#include "game/core/MessageManager.h"
#include "game/enemies/EnemySettings.h"
#include "game/enemies/EnemyTypes.h"
#include "game/enemies/ICharacterRenderer.h"
#include "game/enemies/IEnemy.h"
#include "game/enemies/SpawnPointManager.h"
#include "game/level/Game.h"
#include "game/level/LevelTypes.h"
#include "game/player/PlayerHandler.h"
#include "game/world/Parachute.h"

namespace aitest {

using engine::Quaternion;
using engine::Vector3;

inline void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

inline float HorizontalDistance(const Vector3& a, const Vector3& b)
{
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

// How many frames of `dt` a float accumulator takes to exceed `interval` (strictly), as the timers
// of the AI code count.
inline int FramesToExceed(float interval, float dt)
{
    float time = 0.0f;
    int frames = 0;
    while (!(time > interval)) {
        time += dt;
        ++frames;
    }
    return frames;
}

// The blackboard of the test character, counting its refreshes.
class TestBlackboard : public Vexmoor::Blackboard
{
public:
    int refreshes = 0;
    bool released = false;
    void Refresh() override
    {
        Blackboard::Refresh();
        ++refreshes;
    }
    void Release() override { released = true; }
};

// A character that records what its controller base tells it and does what the test asks: an enemy
// (spawned from a pool), a target (of a settable type) and a renderer of shader values.
class TestCharacter : public Vexmoor::GameAIController<TestBlackboard>,
                      public virtual Vexmoor::IEnemy,
                      public virtual Vexmoor::ICharacterRenderer
{
public:
    // What happened, in order.
    int ticks = 0;
    int targetUpdates = 0;
    int blackboardsCreated = 0;
    int stateChanges = 0;
    int transitionBegins = 0;
    int transitionEnds = 0;
    int falls = 0;
    int landings = 0;
    int linkEnds = 0;
    float lastFallHeight = 0.0f;
    std::vector<engine::Scene> scenesMovedTo;
    std::vector<Vexmoor::SpawnInfo> spawns;
    float lastMaterialFloat = 0.0f;
    int materialWrites = 0;

    // What the test sets.
    Vexmoor::TargetType type = Vexmoor::TargetType::Zombie;
    bool dead = false;
    bool readyToRemove = false;
    bool throwOnSpawn = false;
    std::function<void(TestCharacter&)> onTick;

    // IEnemy.
    void Spawn(const Vexmoor::SpawnInfo& spawnInfo) override
    {
        if (throwOnSpawn) throw std::runtime_error("test spawn failure");
        spawns.push_back(spawnInfo);
        dead = false;
        readyToRemove = false;
        SetSpawnPosition(spawnInfo.position, spawnInfo.rotation, spawnInfo.scale);
    }
    bool RedyToRemove() const override { return readyToRemove; }
    bool IsDead() const override { return dead; }
    void Kill() override { dead = true; }
    engine::Sprite* GetRadarIcon() const override { return nullptr; }
    std::int32_t GetSpawnPointID() const override { return spawns.empty() ? -1 : spawns.back().spawnPointID; }

    // ITarget.
    Vexmoor::TargetType GetTargetType() const override { return type; }

    // ICharacterRenderer.
    void SetMaterialFloat(std::int32_t, float value) override
    {
        lastMaterialFloat = value;
        ++materialWrites;
    }

    // ICharacter (both bases name it).
    void MoveToScene(engine::Scene scene) override { GameAIController::MoveToScene(scene); }

    using GameAIController::IsHitGrounded;

protected:
    void ArtificialIntelligenceUpdate() override
    {
        ++ticks;
        if (onTick) onTick(*this);
    }
    void OnUpdateTargets() override { ++targetUpdates; }
    void OnAnimatorStateChange(const engine::AnimatorStateInfo&, int) override { ++stateChanges; }
    void OnAnimatorTransitionBegin(const engine::AnimatorStateInfo&, const engine::AnimatorStateInfo&,
                                   int) override
    {
        ++transitionBegins;
    }
    void OnAnimatorTransitionEnd(const engine::AnimatorStateInfo&, int) override { ++transitionEnds; }
    void OnAgentEndLink() override { ++linkEnds; }
    void OnStartFalling(float height) override
    {
        ++falls;
        lastFallHeight = height;
    }
    void OnEndFalling() override { ++landings; }
    void OnMoveToScene(engine::Scene scene) override { scenesMovedTo.push_back(scene); }
    void OnCreateBlackboard(TestBlackboard& blackboard) override
    {
        ++blackboardsCreated;
        // No animator: the speed the test writes into the blackboard is the speed the body moves at.
        blackboard.isRootMotion = false;
    }
};

// An enemy kind whose Preload is counted.
class TestEnemySettings final : public Vexmoor::EnemySettings
{
public:
    int preloads = 0;
    void Preload() override { ++preloads; }
};

// Registers every type the tests name, once per process (the registry is global).
inline void RegisterTestTypes()
{
    engine::TypeRegistry& registry = engine::TypeRegistry::Global();
    Vexmoor::RegisterGameTypes(registry);
    Vexmoor::RegisterAITypes(registry);
    Vexmoor::RegisterEnemyTypes(registry);
    Vexmoor::RegisterLevelTypes(registry);
    registry.RegisterComponent<TestCharacter>("TestCharacter");
    registry.RegisterComponent<Vexmoor::Parachute>("Parachute");
    registry.RegisterComponent<Vexmoor::Player::PlayerHandler>("PlayerHandler");
    registry.RegisterAsset<TestEnemySettings>("TestEnemySettings");
}

// The description of a test character: a character controller (radius 0.4, height 2, centre (0, 1, 0)),
// its motor, the navigation, the avoidance element, an animator with the sample walker's controller and
// the character, in the order the engine should create them.
inline std::shared_ptr<const engine::JsonDocument>
CharacterDescription(const std::string& name = "Walker", const char* navigation = "NavigationController")
{
    return engine::Template::ParseDescription(R"({"name": ")" + name + R"(", "layer": "ENEMY", "components": [
        {"type": "CharacterController", "fields": {"center": [0, 1, 0], "radius": 0.4, "height": 2,
                                                   "stepOffset": 0.25, "slopeLimit": 35, "minMoveDistance": 0}},
        {"type": "EngineCharacterController"},
        {"type": ")" + navigation +
                                                  R"("},
        {"type": "GameCharacterAvoidanceController"},
        {"type": "Animator", "fields": {"controller": "animators/SampleWalker.asset.json"}},
        {"type": "TestCharacter"}]})",
                                              "test character");
}

// A test of the AI code: a fresh runtime on the content pack, the game's types, the status at Play,
// the persistent managers (update loop, message pump, avoidance, spawn points) in the surviving scene.
class AITest : public ::testing::Test
{
protected:
    static constexpr const char* YARD = "scenes/levels/Crowd Yard.scene.json";

    void SetUp() override
    {
        RegisterTestTypes();
        Vexmoor::BootGame(h.runtime());
        Vexmoor::Game::Init();
        Vexmoor::Game::SetStatus(Vexmoor::GameStatus::Play);
        managers = engine::GameObject::Create("Managers");
        managers->AddComponent<Vexmoor::LogicManager>();
        managers->AddComponent<Vexmoor::MessageManager>();
        avoidance = managers->AddComponent<Vexmoor::AvoidanceManager>();
        spawnPoints = managers->AddComponent<Vexmoor::SpawnPointManager>();
    }

    void TearDown() override { Vexmoor::Game::Init(); }

    // Loads a scene of the content pack by path, as a level loads, and makes it the active scene.
    engine::Scene LoadScene(const std::string& path)
    {
        m_load = engine::ContentSystem::Current().LoadScenePathAsync(path, engine::LoadSceneMode::Single,
                                                                     true, 0, false);
        for (int i = 0; i < 20 && !m_load->isDone(); ++i)
            h.Step();
        EXPECT_TRUE(m_load->isDone()) << path;
        engine::SceneManager::SetActiveScene(m_load->scene());
        return m_load->scene();
    }

    // A character built from its description at a place, created and active.
    TestCharacter* MakeCharacter(const Vector3& position, const std::string& name = "Walker",
                                 const char* navigation = "NavigationController")
    {
        m_templates.push_back(std::make_unique<engine::Template>(CharacterDescription(name, navigation)));
        engine::GameObject* object =
            engine::Instantiate(*m_templates.back(), position, Quaternion::identity());
        return object->GetComponent<TestCharacter>();
    }

    // A static floor whose top is at `top` (the navigation system builds the scene's mesh over it at the
    // next frame).
    engine::GameObject* MakeFloor(float top = 0.0f, float size = 40.0f)
    {
        engine::GameObject* floor = engine::GameObject::Create("Floor");
        floor->transform()->SetPosition({0, top - 0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->SetSize({size, 1, size});
        return floor;
    }

    // A template of the test character, kept as long as the test (enemy kinds point at it).
    engine::Template& CharacterTemplate(const std::string& name = "Walker")
    {
        m_templates.push_back(std::make_unique<engine::Template>(CharacterDescription(name)));
        return *m_templates.back();
    }

    engine::testing::Harness h;
    engine::GameObject* managers = nullptr;
    Vexmoor::AvoidanceManager* avoidance = nullptr;
    Vexmoor::SpawnPointManager* spawnPoints = nullptr;

private:
    std::shared_ptr<engine::SceneLoadOperation> m_load;
    std::vector<std::unique_ptr<engine::Template>> m_templates;
};

} // namespace aitest
