#pragma once

// The test beds of the soldier, the companion, the civilians and the cat: fights on the sample street
// with the real standard zombie (its test bed, whose player target counts the damage it takes), and
// levels played through the level director with the player and HUD doubles of the level flow's tests.

#include <gtest/gtest.h>

#include <string>

#include "engine/content/AssetDatabase.h"
#include "engine/content/Template.h"
#include "engine/scene/Instantiate.h"
#include "game/core/Hermes.h"
#include "game/npc/Cat.h"
#include "game/npc/Miller.h"
#include "game/npc/People.h"
#include "game/npc/Soldier.h"
#include "tests/game/enemies/ZombieTestSupport.h"
#include "tests/game/level/LevelTestSupport.h"

namespace npctest {

using engine::Quaternion;
using engine::Vector3;
using leveltest::ActionType;
using leveltest::GameManager;
using leveltest::GameScoreResult;
using leveltest::LevelAction;
using leveltest::LevelSettings;

inline constexpr const char* SOLDIER_TEMPLATE = "templates/npc/Soldier.template.json";
inline constexpr const char* MILLER_TEMPLATE = "templates/npc/Miller.template.json";
inline constexpr const char* CIVILIAN_TEMPLATE = "templates/npc/Civilian.template.json";
inline constexpr const char* CAT_TEMPLATE = "templates/npc/Cat.template.json";
inline constexpr const char* SOLDIER_SETTINGS = "settings/enemies/Soldier.asset.json";

// A character placed from its content template, created and active.
template <class T>
T* Place(const char* path, const Vector3& position, const Quaternion& rotation = Quaternion::identity())
{
    const engine::Template* original = engine::AssetDatabase::Current().Load<engine::Template>(path);
    engine::GameObject* object = engine::Instantiate(*original, position, rotation);
    return object != nullptr ? object->GetComponent<T>() : nullptr;
}

// A blow of a set amount and type from an aggressor, as any weapon or zombie deals it.
class Blow final : public Vexmoor::IDamage
{
public:
    explicit Blow(float value, Vexmoor::Script* by = nullptr,
                  Vexmoor::DamageType kind = Vexmoor::DamageType::Hit)
        : amount(value), type(kind), aggressor(by)
    {
    }
    float amount;
    Vexmoor::DamageType type;
    engine::Ref<Vexmoor::Script> aggressor;
    Vexmoor::DamageType GetDamageType() const override { return type; }
    float GetDamage(const Vexmoor::IMortal&) const override { return amount; }
    Vector3 GetPositon() const override { return {}; }
    Vector3 GetDirection() const override { return Vector3::forward(); }
    Vexmoor::Force GetForce(const Vexmoor::IMortal&) const override { return {}; }
    Vexmoor::Script* GetAggressor() const override { return aggressor.get(); }
};

// A fight on the sample street: the standard zombie's bed, its player target out of the zombies' way
// unless a test puts it back, and the characters' game start broadcast as the player's game start does.
class FightTest : public zombietest::ZombieTest
{
protected:
    void SetUp() override
    {
        ZombieTest::SetUp();
        Vexmoor::TargetManager::Remove(target);
        target->transform()->SetPosition({0, 0, -18});
    }

    void GameStart() { Vexmoor::Hermes::Broadcast(Vexmoor::HermesEvent::GameStart); }

    // A zombie of the pool spawned at the place with the health and damage multipliers, running at its
    // target at once.
    Vexmoor::Zombie* Charger(const Vector3& position, float health, float damage)
    {
        for (Vexmoor::Zombie* zombie : Pool()) {
            if (zombie->gameObject()->activeSelf()) continue;
            Vexmoor::SpawnInfo info = spawner->GetSpawnInfo();
            info.enemySettings = settings;
            info.position = position;
            info.health = health;
            info.damage = damage;
            info.flags = Vexmoor::SpawnInfo::FORCE_AGGRESIVE;
            zombie->gameObject()->SetActive(true);
            zombie->Spawn(info);
            return zombie;
        }
        ADD_FAILURE() << "the pool has no free zombie";
        return nullptr;
    }

    // A still stand-in of a zombie: a Zombie target whose capsule lies on the zombies' hit layer and
    // counts what hits it.
    zombietest::TestTarget& Dummy(const Vector3& position)
    {
        engine::GameObject* body = engine::GameObject::Create("Dummy Zombie");
        body->SetLayer(Vexmoor::LayersAndTags::Layers::ENEMY_COLLIDERS);
        auto* capsule = body->AddComponent<engine::CapsuleCollider>();
        capsule->SetCenter({0, 1, 0});
        capsule->SetRadius(zombietest::TestTarget::RADIUS);
        capsule->SetHeight(2.0f);
        auto* dummy = body->AddComponent<zombietest::TestTarget>();
        dummy->type = Vexmoor::TargetType::Zombie;
        body->transform()->SetPosition(position);
        Vexmoor::TargetManager::Add(dummy);
        return *dummy;
    }

    // The body hit volume of a character.
    template <class C> static Vexmoor::IHitCollider<Vexmoor::IDamage>& Body(C& character)
    {
        return *character.blackboard()->bodyCollider;
    }
};

// A level played through the level director: the level flow's bed with the persistent managers the
// characters and the standard zombie reach, and enemies born with the health of the normal difficulty.
class NpcLevelTest : public leveltest::LevelTest
{
protected:
    void SetUp() override
    {
        LevelTest::SetUp();
        UseZombieManagers(true);
    }

    // The named object of the current scene as T.
    template <class T> T* Object(const std::string& name)
    {
        return dynamic_cast<T*>(manager->FindActionObject(name));
    }
};

} // namespace npctest
