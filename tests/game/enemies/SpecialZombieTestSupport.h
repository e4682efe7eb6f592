#pragma once

// The test bed of the zombie kinds with a single body hit volume (fat, kamikaze, monk, inspector): the
// sample street scene with the world's managers (the explosion manager among them), the pools of the
// sample level that sends those kinds in one wave, a player controller (with its settings, so that its
// buffs run), the target the zombies chase and bite, probes that blows strike, and damages made to order.

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/content/AssetDatabase.h"
#include "engine/physics/Collider.h"
#include "game/enemies/ZombieInspector.h"
#include "game/enemies/ZombieInspectorSettings.h"
#include "game/enemies/ZombieSpecialFat.h"
#include "game/enemies/ZombieSpecialFatSettings.h"
#include "game/enemies/ZombieSpecialKamikaze.h"
#include "game/enemies/ZombieSpecialKamikazeSettings.h"
#include "game/enemies/ZombieSpecialMonk.h"
#include "game/enemies/ZombieSpecialMonkSettings.h"
#include "game/world/ApplyDamageParticleSystem.h"
#include "game/world/ExplosionManager.h"
#include "tests/game/enemies/ZombieTestSupport.h"

namespace specialtest {

using namespace zombietest;
using Vexmoor::ZombieInspector;
using Vexmoor::ZombieSpecialFat;
using Vexmoor::ZombieSpecialMonk;
using Vexmoor::Enemies::SpecialKamikaze::ZombieSpecialKamikaze;

// The player controller as the aura reaches it: its own settings (so that its frame runs its buffs),
// and a record of the buffs given and of the effects applied and lifted.
class BuffedPlayer final : public Vexmoor::Player::PlayerHandler
{
public:
    int buffsGiven = 0;
    std::vector<float> speedsApplied;
    std::vector<float> damagesApplied;
    int speedsRemoved = 0;
    int damagesRemoved = 0;
    engine::Ref<engine::Transform> arrowTarget;

    void AddBuff(std::shared_ptr<Vexmoor::IBuff> buff) override
    {
        ++buffsGiven;
        PlayerHandler::AddBuff(std::move(buff));
    }
    void ApplySpeedEffect(Vexmoor::BuffType type, float speed) override
    {
        speedsApplied.push_back(speed);
        PlayerHandler::ApplySpeedEffect(type, speed);
    }
    void RemoveSpeedEffect(Vexmoor::BuffType type) override
    {
        ++speedsRemoved;
        PlayerHandler::RemoveSpeedEffect(type);
    }
    void ApplyDamageEffect(Vexmoor::BuffType type, float damage, float time) override
    {
        damagesApplied.push_back(damage);
        PlayerHandler::ApplyDamageEffect(type, damage, time);
    }
    void RemoveDamageEffect(Vexmoor::BuffType type) override
    {
        ++damagesRemoved;
        PlayerHandler::RemoveDamageEffect(type);
    }
    void SetArrowTarget(engine::Transform* target) override { arrowTarget = target; }
};

// Something a bite or a blast may strike, on the soldiers' hit layer: it counts the blows, keeps the last
// one's damage, push and aggressor, and may turn a transform round as it is struck.
class BiteProbe final : public Vexmoor::Script, public virtual Vexmoor::IAttackable
{
public:
    int bites = 0;
    float damage = 0.0f;
    float push = 0.0f;
    Vexmoor::Script* aggressor = nullptr;
    engine::Ref<engine::Transform> turns;

    // A probe with a sphere collider of radius 0.2 at the place.
    static BiteProbe& At(const char* name, const Vector3& at)
    {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->SetLayer(Vexmoor::LayersAndTags::Layers::SOLDIER_COLLIDER);
        object->transform()->SetPosition(at);
        object->AddComponent<engine::SphereCollider>()->SetRadius(0.2f);
        return *object->AddComponent<BiteProbe>();
    }

    void ApplyDamage(const Vexmoor::IDamage& blow) override
    {
        ++bites;
        damage = blow.GetDamage(*this);
        push = blow.GetForce(*this).amount;
        aggressor = blow.GetAggressor();
        if (engine::Transform* turned = turns.get())
            turned->SetRotation(turned->rotation() * Quaternion::Euler(0, 180, 0));
    }
    bool IsCriticalDamageEnable() const override { return false; }
    bool IsCritaicalForceEnable() const override { return false; }
    bool IsPenetrable() const override { return false; }
    bool IsSolid() const override { return true; }
    bool IsDead() const override { return false; }
    void Kill() override {}
};

inline void RegisterSpecialTestTypes()
{
    RegisterZombieTestTypes();
    engine::TypeRegistry::Global().RegisterComponent<BuffedPlayer>("SpecialsTestPlayer");
    engine::TypeRegistry::Global().RegisterComponent<BiteProbe>("SpecialsBiteProbe");
}

// A test on the sample street (south of its crate, which these kinds do not climb) with the pools of the
// sample level whose wave sends one of each kind (four copies of each are made), the explosion manager and
// a player controller with its settings (so that its frame runs its buffs), which the monk's aura and the
// SpawnBoss arrow reach.
class SpecialZombieTest : public ZombieWorldTest
{
protected:
    static constexpr const char* LEVEL = "settings/levels/Horde Yard.asset.json";
    static constexpr const char* FAT = "settings/enemies/Zombie Fat.asset.json";
    static constexpr const char* KAMIKAZE = "settings/enemies/Zombie Kamikaze.asset.json";
    static constexpr const char* MONK = "settings/enemies/Zombie Monk.asset.json";
    static constexpr const char* INSPECTOR = "settings/enemies/Zombie Inspector.asset.json";
    static constexpr const char* PLAYER_SETTINGS = "settings/player/PlayerSettings.asset.json";

    Vexmoor::LevelSettings* PlayedLevel() override { return ContentLevel(LEVEL); }

    void PrepareKinds() override
    {
        RegisterSpecialTestTypes();
        ZombieInspector::s_walkCounter = 0;
        explosions = world->AddComponent<Vexmoor::ExplosionManager>();
        m_playerTemplate = std::make_unique<engine::Template>(engine::Template::ParseDescription(
            std::string(R"({"name": "Player Controller", "components": [{"type": "SpecialsTestPlayer",
                "fields": {"m_settings": ")") +
                PLAYER_SETTINGS + R"("}}]})",
            "player controller"));
        controller = engine::Instantiate(*m_playerTemplate)->GetComponent<BuffedPlayer>();
        engine::AssetDatabase& assets = engine::AssetDatabase::Current();
        fat = assets.Load<Vexmoor::ZombieSpecialFatSettings>(FAT);
        kamikaze = assets.Load<Vexmoor::Enemies::SpecialKamikaze::ZombieSpecialKamikazeSettings>(KAMIKAZE);
        monk = assets.Load<Vexmoor::ZombieSpecialMonkSettings>(MONK);
        inspector = assets.Load<Vexmoor::ZombieInspectorSettings>(INSPECTOR);
    }

    void SetUp() override
    {
        ZombieWorldTest::SetUp();
        h.Steps(3, FRAME);
        CountKillEnemy();
        ASSERT_EQ(PoolOf<ZombieSpecialFat>(*fat).size(), 4u) << LogText();
        ASSERT_EQ(PoolOf<ZombieInspector>(*inspector).size(), 4u) << LogText();
    }

    void TearDown() override
    {
        ZombieInspector::s_walkCounter = 0;
        ZombieWorldTest::TearDown();
    }

    // The next free copy of the kind, spawned as the spawner spawns it.
    template <class Z>
    Z* Spawn(Vexmoor::EnemySettings& kind, const Vector3& position,
             const Quaternion& rotation = Quaternion::identity())
    {
        return SpawnOf<Z>(kind, position, rotation, 0);
    }
    ZombieSpecialFat* SpawnFat(const Vector3& at) { return Spawn<ZombieSpecialFat>(*fat, at); }
    ZombieSpecialKamikaze* SpawnKamikaze(const Vector3& at)
    {
        return Spawn<ZombieSpecialKamikaze>(*kamikaze, at);
    }
    ZombieSpecialMonk* SpawnMonk(const Vector3& at) { return Spawn<ZombieSpecialMonk>(*monk, at); }
    ZombieInspector* SpawnInspector(const Vector3& at) { return Spawn<ZombieInspector>(*inspector, at); }

    // A blow dealt through the zombie's body hit volume, as a weapon deals it.
    template <class Z> static void Hit(Z& zombie, const Vexmoor::IDamage& damage)
    {
        zombie.BodyCollider()->ApplyDamage(damage);
    }
    // A blow of the gun: an amount, a hit point on the body, along +z.
    TestDamage Shot(float amount) const { return TestDamage::Of(Vexmoor::DamageType::Raycast, amount, gun); }

    int SpecialKills() const { return level->scoreboard->stats().specialKills; }
    int NormalKills() const { return level->scoreboard->stats().kills; }

    Vexmoor::ExplosionManager* explosions = nullptr;
    BuffedPlayer* controller = nullptr;
    Vexmoor::ZombieSpecialFatSettings* fat = nullptr;
    Vexmoor::Enemies::SpecialKamikaze::ZombieSpecialKamikazeSettings* kamikaze = nullptr;
    Vexmoor::ZombieSpecialMonkSettings* monk = nullptr;
    Vexmoor::ZombieInspectorSettings* inspector = nullptr;

private:
    std::unique_ptr<engine::Template> m_playerTemplate;
};

} // namespace specialtest
