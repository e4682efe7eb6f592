#pragma once

// The test bed of the zombie kinds with a single body hit volume (fat, kamikaze, monk, inspector): the
// sample street scene with the world's managers, the pools of the sample level that sends those kinds in
// one wave, a player controller (with its settings, so that its buffs run) and the target the zombies
// chase and bite, a stand-in of the explosion manager's resolution, and damages made to order.

#include <memory>
#include <span>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/content/AssetDatabase.h"
#include "engine/physics/Collider.h"
#include "game/core/FPhysics.h"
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

// An explosion's blow as the world's manager hands it out: full damage, a push, the blast's source.
class TestExplosion final : public Vexmoor::IZombieDamage
{
public:
    TestExplosion(const Vexmoor::ExplosionManager::ExplosionInfo& info, engine::Collider& collider)
        : m_info(info), m_collider(&collider)
    {
    }
    bool IsRagdoll(RagdollBones) const override { return m_info.force > 1e-6f; }
    bool IsBrutality() const override { return false; }
    bool IsCritical() const override { return false; }
    Vexmoor::DamageType GetDamageType() const override { return Vexmoor::DamageType::Explosion; }
    float GetDamage(const Vexmoor::IMortal&) const override { return m_info.damage; }
    Vector3 GetPositon() const override { return m_collider->transform()->position(); }
    Vector3 GetDirection() const override { return Vector3::forward(); }
    Vexmoor::Force GetForce(const Vexmoor::IMortal&) const override { return {}; }
    Vexmoor::Script* GetAggressor() const override { return m_info.aggressor.get(); }

private:
    const Vexmoor::ExplosionManager::ExplosionInfo& m_info;
    engine::Collider* m_collider;
};

// Something a bite may strike, on the soldiers' hit layer: it counts the blows, keeps the last one's
// damage, push and aggressor, and may turn a transform round as it is struck.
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
// sample level whose wave sends one of each kind (four copies of each are made).
class SpecialZombieTest : public AITest
{
protected:
    static constexpr const char* STREET = "scenes/levels/Zombie Street.scene.json";
    static constexpr const char* LEVEL = "settings/levels/Horde Yard.asset.json";
    static constexpr const char* FAT = "settings/enemies/Zombie Fat.asset.json";
    static constexpr const char* KAMIKAZE = "settings/enemies/Zombie Kamikaze.asset.json";
    static constexpr const char* MONK = "settings/enemies/Zombie Monk.asset.json";
    static constexpr const char* INSPECTOR = "settings/enemies/Zombie Inspector.asset.json";
    static constexpr const char* PLAYER_SETTINGS = "settings/player/PlayerSettings.asset.json";
    static constexpr const char* PISTOL = "settings/weapons/1-Beretta.asset.json";
    // Frames of 0.02 s.
    static constexpr float FRAME = 0.02f;

    void SetUp() override
    {
        AITest::SetUp();
        RegisterSpecialTestTypes();
        Vexmoor::Hermes::Init();
        ZombieInspector::s_walkCounter = 0;
        world = engine::GameObject::Create("World Managers");
        world->AddComponent<Vexmoor::DontDestroy>();
        world->AddComponent<Vexmoor::ParticleManager>();
        world->AddComponent<Vexmoor::BloodSplatter>();
        world->AddComponent<Vexmoor::AudioManager>();
        world->AddComponent<Vexmoor::PhysicsManager>();
        explosions = world->AddComponent<Vexmoor::ExplosionManager>();
        gameData = world->AddComponent<Vexmoor::Data::GameData>();
        engine::AssetDatabase& assets = engine::AssetDatabase::Current();
        gunSettings = assets.Load<Vexmoor::Weapons::WeaponSettings>(PISTOL);
        gameData->GetWeapon(gunSettings->type).Unlock();
        gun = world->AddComponent<TestGun>();
        gun->weaponSettings = gunSettings;
        kills = world->AddComponent<Vexmoor::MessageListener>();
        kills->AttachListener(Vexmoor::GameEvent::AddWeaponKill, [this](Vexmoor::IMessageData* data) {
            if (auto* kill = dynamic_cast<Vexmoor::AddWeaponKillMessage*>(data))
                killMessages.push_back(kill->Aggressor());
        });
        m_playerTemplate = std::make_unique<engine::Template>(engine::Template::ParseDescription(
            std::string(
                R"({"name": "Player Controller", "components": [{"type": "DontDestroy"}, {"type": "SpecialsTestPlayer",
                "fields": {"m_settings": ")") +
                PLAYER_SETTINGS + R"("}}]})",
            "player controller"));
        player = engine::Instantiate(*m_playerTemplate)->GetComponent<BuffedPlayer>();
        LoadScene(STREET);
        h.Step();
        fat = assets.Load<Vexmoor::ZombieSpecialFatSettings>(FAT);
        kamikaze = assets.Load<Vexmoor::Enemies::SpecialKamikaze::ZombieSpecialKamikazeSettings>(KAMIKAZE);
        monk = assets.Load<Vexmoor::ZombieSpecialMonkSettings>(MONK);
        inspector = assets.Load<Vexmoor::ZombieInspectorSettings>(INSPECTOR);
        level = assets.Load<Vexmoor::LevelSettings>(LEVEL);
        level->scoreboard->Reset();
        scene = std::make_unique<Vexmoor::SceneSettings>();
        scene->SetInstance(engine::SceneManager::GetActiveScene());

        spawnerObject = engine::GameObject::Create("Enemy Spawner");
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

        spawner->StartRoutine(spawner->Initialize(level, scene.get(),
                                                  std::span<const Vexmoor::LevelAction>(level->actions), 0));
        h.Steps(15, FRAME);
        // After the first frames: the boot empties the global event table once.
        killEnemyToken = Vexmoor::Hermes::AddListener(Vexmoor::HermesEvent::KillEnemy,
                                                      Vexmoor::Callback<>([this] { ++killEnemy; }));
        ASSERT_EQ(Pool<ZombieSpecialFat>(*fat).size(), 4u) << LogText();
        ASSERT_EQ(Pool<ZombieInspector>(*inspector).size(), 4u) << LogText();
    }

    void TearDown() override
    {
        Vexmoor::Hermes::RemoveListener(Vexmoor::HermesEvent::KillEnemy, killEnemyToken);
        ZombieInspector::s_walkCounter = 0;
        AITest::TearDown();
    }

    std::string LogText()
    {
        std::string text;
        for (const engine::LogCapture::Entry& entry : h.log().entries())
            text += entry.message + "\n";
        return text;
    }

    // Every copy of a kind's pool.
    template <class Z> std::vector<Z*> Pool(const Vexmoor::EnemySettings& kind) const
    {
        std::vector<Z*> found;
        const auto* pool = spawner->GetPool()->PoolOf(kind.prefab.get());
        for (int i = 0; pool != nullptr && i < pool->Count(); ++i)
            found.push_back(dynamic_cast<Z*>(pool->At(i)));
        return found;
    }

    // The next free copy of the kind, spawned as the spawner spawns it: activated, then Spawn with a copy
    // of the spawner's record for the kind at the place.
    template <class Z>
    Z* Spawn(Vexmoor::EnemySettings& kind, const Vector3& position,
             const Quaternion& rotation = Quaternion::identity())
    {
        Vexmoor::SpawnInfo info = spawner->GetSpawnInfo();
        info.enemySettings = &kind;
        info.position = position;
        info.rotation = rotation;
        for (Z* zombie : Pool<Z>(kind)) {
            if (zombie->gameObject()->activeSelf()) continue;
            zombie->gameObject()->SetActive(true);
            zombie->Spawn(info);
            return zombie;
        }
        ADD_FAILURE() << "the pool has no free copy";
        return nullptr;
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
    TestDamage Shot(float amount) const
    {
        TestDamage damage(amount, gun);
        damage.type = Vexmoor::DamageType::Raycast;
        return damage;
    }

    // What the world's explosion manager does with the oldest queued explosion: every attackable on a
    // collider in the sphere on EXPLOSION_RAYCAST (triggers aside) whose exact class is not listed takes the
    // blow. False when none is queued. (The stand-in manager drops the oldest at each playing frame.)
    bool ResolveExplosion()
    {
        if (explosions->Queued().empty()) return false;
        const Vexmoor::ExplosionManager::ExplosionInfo info = explosions->Queued().front();
        const int count = Vexmoor::FPhysics::OverlapSphere(info.position, info.radius,
                                                           Vexmoor::LayersAndTags::Mask::EXPLOSION_RAYCAST);
        std::vector<std::pair<Vexmoor::IAttackable*, engine::Collider*>> struck;
        for (int i = 0; i < count; ++i) {
            engine::Collider* collider = Vexmoor::FPhysics::Get(i);
            if (collider == nullptr || collider->isTrigger()) continue;
            auto* attackable = collider->GetComponent<Vexmoor::IAttackable>();
            if (attackable == nullptr) continue;
            bool ignored = false;
            for (const std::type_index& type : info.blackList)
                ignored = ignored || std::type_index(typeid(*attackable)) == type;
            if (!ignored) struck.emplace_back(attackable, collider);
        }
        for (auto& [attackable, collider] : struck)
            attackable->ApplyDamage(TestExplosion(info, *collider));
        return true;
    }

    // Steps until the predicate holds; the frames it took, or -1 after `limit` frames.
    template <class P> int StepUntil(P&& predicate, int limit)
    {
        for (int i = 0; i < limit; ++i) {
            if (predicate()) return i;
            h.Step(FRAME);
        }
        return predicate() ? limit : -1;
    }

    // Every animator parameter at its controller's default, but the named ones.
    static void ExpectDefaultParameters(const engine::Animator& animator, std::span<const std::int32_t> set)
    {
        ASSERT_GT(animator.parameterCount(), 0);
        for (const engine::AnimatorControllerParameter& parameter : animator.parameters()) {
            const std::int32_t id = parameter.nameHash();
            if (std::find(set.begin(), set.end(), id) != set.end()) continue;
            switch (parameter.type) {
            case engine::AnimatorControllerParameterType::Float:
                EXPECT_FLOAT_EQ(animator.GetFloat(id), parameter.defaultFloat) << parameter.name;
                break;
            case engine::AnimatorControllerParameterType::Int:
                EXPECT_EQ(animator.GetInteger(id), parameter.defaultInt) << parameter.name;
                break;
            case engine::AnimatorControllerParameterType::Bool:
                EXPECT_EQ(animator.GetBool(id), parameter.defaultBool) << parameter.name;
                break;
            case engine::AnimatorControllerParameterType::Trigger:
                EXPECT_FALSE(animator.GetBool(id)) << parameter.name;
                break;
            }
        }
    }

    int SpecialKills() const { return level->scoreboard->stats().specialKills; }
    int NormalKills() const { return level->scoreboard->stats().kills; }

    engine::GameObject* world = nullptr;
    Vexmoor::ExplosionManager* explosions = nullptr;
    BuffedPlayer* player = nullptr;
    Vexmoor::MessageListener* kills = nullptr;
    std::vector<engine::Ref<Vexmoor::Script>> killMessages;
    int killEnemy = 0;
    engine::EventToken killEnemyToken;
    Vexmoor::ZombieSpecialFatSettings* fat = nullptr;
    Vexmoor::Enemies::SpecialKamikaze::ZombieSpecialKamikazeSettings* kamikaze = nullptr;
    Vexmoor::ZombieSpecialMonkSettings* monk = nullptr;
    Vexmoor::ZombieInspectorSettings* inspector = nullptr;
    Vexmoor::LevelSettings* level = nullptr;
    std::unique_ptr<Vexmoor::SceneSettings> scene;
    engine::GameObject* spawnerObject = nullptr;
    Vexmoor::EnemySpawner* spawner = nullptr;
    Vexmoor::TargetManager* targets = nullptr;
    TestTarget* target = nullptr;
    Vexmoor::Data::GameData* gameData = nullptr;
    Vexmoor::Weapons::WeaponSettings* gunSettings = nullptr;
    TestGun* gun = nullptr;

private:
    std::unique_ptr<engine::Template> m_playerTemplate;
};

} // namespace specialtest
