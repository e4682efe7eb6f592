#pragma once

// The standard zombie's test bed: the sample street level of the content pack with its scoreboard and
// wave, the world's managers, a player stand-in that the zombies chase and bite, doubles of the HUD,
// the player controller and the item thrower, and damages made to order.

#include <algorithm>
#include <fstream>
#include <memory>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "engine/content/AssetDatabase.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/ai/SoundInfo.h"
#include "game/ai/TargetManager.h"
#include "game/core/AudioManager.h"
#include "game/core/DontDestroy.h"
#include "game/core/Hermes.h"
#include "game/core/HitDamage.h"
#include "game/core/LayersAndTags.h"
#include "game/core/MessageListener.h"
#include "game/core/PhysicsManager.h"
#include "game/data/AddWeaponKillMessage.h"
#include "game/data/GameData.h"
#include "game/enemies/EnemySpawner.h"
#include "game/enemies/IZombieHitCollider.h"
#include "game/enemies/Zombie.h"
#include "game/enemies/ZombieBodyPart.h"
#include "game/enemies/ZombieCharacterJointController.h"
#include "game/enemies/ZombieHitAnimation.h"
#include "game/enemies/ZombieSettings.h"
#include "game/level/LevelSettings.h"
#include "game/level/SceneSettings.h"
#include "game/level/Scoreboard.h"
#include "game/player/PlayerHandler.h"
#include "game/ui/hud/HudMenu.h"
#include "game/weapons/Weapon.h"
#include "game/weapons/WeaponRaycastDamage.h"
#include "game/weapons/WeaponSettings.h"
#include "game/world/BloodSplatter.h"
#include "game/world/ItemThrower.h"
#include "game/world/ParticleManager.h"
#include "game/world/WorldTypes.h"
#include "tests/game/ai/AITestSupport.h"

namespace zombietest {

using namespace aitest;
using Vexmoor::RagdollBones;
using Vexmoor::Zombie;
using Vexmoor::ZombieBlackboard;
using Vexmoor::ZombieSettings;
using Vexmoor::ZombieState;

// What the zombies chase and bite: a Player target on the PLAYER layer that counts the damage it takes.
class TestTarget final : public Vexmoor::Script,
                         public virtual Vexmoor::ITarget,
                         public virtual Vexmoor::IAttackable
{
public:
    static constexpr float RADIUS = 0.5f;
    bool dead = false;
    Vexmoor::TargetType type = Vexmoor::TargetType::Player;
    float taken = 0.0f;
    int bites = 0;

    bool IsDead() const override { return dead; }
    float GetRadius() const override { return RADIUS; }
    Vexmoor::TargetType GetTargetType() const override { return type; }
    void ApplyDamage(const Vexmoor::IDamage& damage) override
    {
        taken += damage.GetDamage(*this);
        ++bites;
    }
    bool IsCriticalDamageEnable() const override { return false; }
    bool IsCritaicalForceEnable() const override { return false; }
    bool IsPenetrable() const override { return false; }
    bool IsSolid() const override { return true; }
    void Kill() override { dead = true; }
};

// The HUD: the hit messages shown.
class TestHud final : public Vexmoor::UI::Hud::HudMenu
{
public:
    std::vector<Vexmoor::UI::Hud::HitMessageType> messages;
    void SetHitMessage(Vexmoor::UI::Hud::HitMessageType type) override { messages.push_back(type); }
};

// The player controller: alive or dead as the test says, the arrow's last target, the HUD.
class TestPlayer final : public Vexmoor::Player::PlayerHandler
{
public:
    bool dead = false;
    engine::Ref<engine::Transform> arrowTarget;
    int arrowCalls = 0;
    bool IsDead() const override { return dead; }
    void SetArrowTarget(engine::Transform* target) override
    {
        arrowTarget = target;
        ++arrowCalls;
    }
    using Vexmoor::Player::PlayerHandler::SetHud;
};

// The item thrower: counts its drops, and those made while its zombie was still in play.
class TestItemThrower final : public Vexmoor::ItemThrower
{
public:
    int drops = 0;
    int dropsInPlay = 0;
    void Drop() override
    {
        ++drops;
        if (gameObject()->activeInHierarchy()) ++dropsInPlay;
    }
};

// A damage made to order.
class TestDamage : public Vexmoor::IZombieDamage
{
public:
    Vexmoor::DamageType type = Vexmoor::DamageType::Hit;
    float amount = 10.0f;
    Vexmoor::Force force;
    Vector3 position;
    Vector3 direction = Vector3::forward();
    engine::Ref<Vexmoor::Script> aggressor;
    bool ragdoll = false;
    bool brutality = false;
    bool critical = false;

    explicit TestDamage(float value = 10.0f, Vexmoor::Script* by = nullptr) : amount(value), aggressor(by) {}
    // A damage of the kind, the amount and the aggressor.
    static TestDamage Of(Vexmoor::DamageType kind, float value, Vexmoor::Script* by = nullptr)
    {
        TestDamage damage(value, by);
        damage.type = kind;
        return damage;
    }

    bool IsRagdoll(RagdollBones) const override { return ragdoll; }
    bool IsBrutality() const override { return brutality; }
    bool IsCritical() const override { return critical; }
    Vexmoor::DamageType GetDamageType() const override { return type; }
    float GetDamage(const Vexmoor::IMortal&) const override { return amount; }
    Vector3 GetPositon() const override { return position; }
    Vector3 GetDirection() const override { return direction; }
    Vexmoor::Force GetForce(const Vexmoor::IMortal&) const override { return force; }
    Vexmoor::Script* GetAggressor() const override { return aggressor.get(); }
};

// A player's gun: the aggressor of the test's shots, whose definition counts its headshots.
class TestGun final : public Vexmoor::Weapons::Weapon
{
public:
    void Shoot() override {}
    void ReleaseShoot() override {}
};

// Every parameter of the animator is at its controller's default (a trigger reset) but those named.
inline void ExpectAnimatorAtDefaults(const engine::Animator& animator, std::span<const std::int32_t> except)
{
    ASSERT_GT(animator.parameterCount(), 0);
    for (const engine::AnimatorControllerParameter& parameter : animator.parameters()) {
        const std::int32_t id = parameter.nameHash();
        if (std::find(except.begin(), except.end(), id) != except.end()) continue;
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

// Every parameter of the animator is at its controller's default but those a zombie's spawn sets: the gait
// variants, the animation speeds and the cycle offset.
inline void ExpectAnimatorAtDefaultsButTheSpawnsOwn(const engine::Animator& animator)
{
    using Parameters = Vexmoor::BaseZombieBlackboard::AnimatorParameters;
    const std::int32_t spawnSets[] = {
        Parameters::WALK_TYPE,       Parameters::RUN_TYPE,       Parameters::FAST_RUN_TYPE,
        Parameters::FAST_WALK_TYPE,  Parameters::CRAWL_SPEED,    Parameters::ATTACK_SPEED,
        Parameters::RUN_SPEED,       Parameters::FAST_RUN_SPEED, Parameters::WALK_SPEED,
        Parameters::FAST_WALK_SPEED, Parameters::MOVE_OFFSET};
    ASSERT_GT(animator.parameterCount(), 20);
    ExpectAnimatorAtDefaults(animator, spawnSets);
}

// Registers the test types once per process.
inline void RegisterZombieTestTypes()
{
    engine::TypeRegistry& registry = engine::TypeRegistry::Global();
    Vexmoor::RegisterWorldTypes(registry);
    registry.RegisterComponent<TestTarget>("ZombieTestTarget");
    registry.RegisterComponent<TestPlayer>("ZombieTestPlayer");
    registry.RegisterComponent<TestHud>("ZombieTestHud");
    registry.RegisterComponent<TestItemThrower>("ZombieTestItemThrower");
    registry.RegisterComponent<TestGun>("ZombieTestGun");
}

// A test on the sample street: the level scene loaded, the world's managers alive, the player stand-in at
// its place and registered, the level's scoreboard reset, the wave's pools built from the level's script.
// Each kind's fixture names its level and prepares its kinds (their settings, a counting item thrower in
// their templates) before the pools are built; enemies come from the pools as the spawner gives them out.
class ZombieWorldTest : public AITest
{
protected:
    static constexpr const char* STREET = "scenes/levels/Zombie Street.scene.json";
    static constexpr const char* PISTOL = "settings/weapons/1-Beretta.asset.json";
    // Frames of 0.02 s.
    static constexpr float FRAME = 0.02f;

    // The scene played on, and the level whose scoreboard and waves the test plays (one of the content's,
    // ContentLevel, or one made by the fixture and kept as long as the test).
    virtual const char* ScenePath() const { return STREET; }
    virtual Vexmoor::LevelSettings* PlayedLevel() = 0;
    // Loads the kinds' settings and gives them test templates; runs before the pools are built.
    virtual void PrepareKinds() = 0;

    void SetUp() override
    {
        AITest::SetUp();
        RegisterZombieTestTypes();
        Vexmoor::Hermes::Init();
        world = engine::GameObject::Create("World Managers");
        world->AddComponent<Vexmoor::DontDestroy>();
        particles = world->AddComponent<Vexmoor::ParticleManager>();
        blood = world->AddComponent<Vexmoor::BloodSplatter>();
        world->AddComponent<Vexmoor::AudioManager>();
        world->AddComponent<Vexmoor::PhysicsManager>();
        player = world->AddComponent<TestPlayer>();
        hud = world->AddComponent<TestHud>();
        player->SetHud(hud);
        gameData = world->AddComponent<Vexmoor::Data::GameData>();
        gunSettings = engine::AssetDatabase::Current().Load<Vexmoor::Weapons::WeaponSettings>(PISTOL);
        gameData->GetWeapon(gunSettings->type).Unlock();
        gun = world->AddComponent<TestGun>();
        gun->weaponSettings = gunSettings;
        kills = world->AddComponent<Vexmoor::MessageListener>();
        kills->AttachListener(Vexmoor::GameEvent::AddWeaponKill, [this](Vexmoor::IMessageData* data) {
            if (auto* kill = dynamic_cast<Vexmoor::AddWeaponKillMessage*>(data))
                killMessages.push_back(kill->Aggressor());
        });

        LoadScene(ScenePath());
        h.Step();
        PrepareKinds();
        level = PlayedLevel();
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
        body->transform()->SetPosition({0, 0, 0});
        Vexmoor::TargetManager::Add(target);

        spawner->StartRoutine(spawner->Initialize(level, scene.get(),
                                                  std::span<const Vexmoor::LevelAction>(level->actions), 0));
        // The pools and the particle effects take a few frames.
        h.Steps(12, FRAME);
    }

    void TearDown() override
    {
        if (m_countsKillEnemy)
            Vexmoor::Hermes::RemoveListener(Vexmoor::HermesEvent::KillEnemy, m_killEnemyToken);
        AITest::TearDown();
    }

    // The content's level at the path.
    static Vexmoor::LevelSettings* ContentLevel(const char* path)
    {
        return engine::AssetDatabase::Current().Load<Vexmoor::LevelSettings>(path);
    }

    // From now on killEnemy counts the global KillEnemy events (the boot's first frame, which empties the
    // global table, must be over).
    void CountKillEnemy()
    {
        m_killEnemyToken = Vexmoor::Hermes::AddListener(Vexmoor::HermesEvent::KillEnemy,
                                                        Vexmoor::Callback<>([this] { ++killEnemy; }));
        m_countsKillEnemy = true;
    }

    // Everything logged so far, one entry a line.
    std::string LogText()
    {
        std::string text;
        for (const engine::LogCapture::Entry& entry : h.log().entries())
            text += entry.message + "\n";
        return text;
    }

    // Every enemy of the kind's pool.
    template <class T> std::vector<T*> PoolOf(const Vexmoor::EnemySettings& kind) const
    {
        std::vector<T*> found;
        const auto* pool = spawner->GetPool()->PoolOf(kind.prefab.get());
        for (int i = 0; pool != nullptr && i < pool->Count(); ++i)
            found.push_back(dynamic_cast<T*>(pool->At(i)));
        return found;
    }

    // The next enemy of the kind's pool, spawned as the spawner spawns: activated, then Spawn with a copy
    // of the spawner's record for this kind at the place.
    template <class T>
    T* SpawnOf(Vexmoor::EnemySettings& kind, const Vector3& position, const Quaternion& rotation, int flags)
    {
        Vexmoor::SpawnInfo info = spawner->GetSpawnInfo();
        info.enemySettings = &kind;
        info.position = position;
        info.rotation = rotation;
        info.flags = flags;
        for (T* enemy : PoolOf<T>(kind)) {
            if (enemy->gameObject()->activeSelf()) continue;
            enemy->gameObject()->SetActive(true);
            enemy->Spawn(info);
            return enemy;
        }
        ADD_FAILURE() << "the pool has no free enemy";
        return nullptr;
    }

    // A shot as a hitscan gun makes it, from `from` towards `at` on the shot layers: the first hit with an
    // attackable takes the gun's ray packet with the pistol's bullet dealing `damage`. Answers what it
    // struck (null when the ray met no attackable).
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
    // The player's shot: from the player's eyes towards the point. False when it met no attackable.
    bool Shoot(const Vector3& at, float damage)
    {
        return Shoot(target->transform()->position() + Vector3(0, 1.6f, 0), at, damage) != nullptr;
    }

    // A blast of the amount, from no one.
    static TestDamage Explosion(float amount)
    {
        return TestDamage::Of(Vexmoor::DamageType::Explosion, amount);
    }

    // The player's noise, as every hitscan shot broadcasts it.
    void MakeNoise()
    {
        Vexmoor::Hermes::Broadcast(Vexmoor::HermesEvent::OnSpawnSound,
                                   Vexmoor::SoundInfo(0.5f, 1.0f, target->transform()->position(), gun));
    }

    int HeadshotsOfTheGun() { return gameData->GetWeapon(gunSettings->type).Stats().Headshots(); }

    // Steps until the predicate holds; the frames it took, or -1 after `limit` frames.
    template <class P> int StepUntil(P&& predicate, int limit)
    {
        for (int i = 0; i < limit; ++i) {
            if (predicate()) return i;
            h.Step(FRAME);
        }
        return predicate() ? limit : -1;
    }

    // The content's template of a kind, with a counting item thrower in place of the plain one (and `to` in
    // place of `from` when given); kept as long as the test.
    engine::Template* CountingDropsTemplate(const char* path, const char* name, const std::string& from = {},
                                            const std::string& to = {})
    {
        engine::AssetDatabase& assets = engine::AssetDatabase::Current();
        std::ifstream file(assets.FullPath(path), std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        std::string description = text.str();
        const std::string plain = R"("type": "ItemThrower")";
        const std::size_t at = description.find(plain);
        EXPECT_NE(at, std::string::npos);
        if (at != std::string::npos)
            description.replace(at, plain.size(), R"("type": "ZombieTestItemThrower")");
        if (!from.empty()) {
            const std::size_t changed = description.find(from);
            EXPECT_NE(changed, std::string::npos) << from;
            if (changed != std::string::npos) description.replace(changed, from.size(), to);
        }
        m_templates.push_back(
            std::make_unique<engine::Template>(engine::Template::ParseDescription(description, path)));
        m_templates.back()->SetName(name);
        return m_templates.back().get();
    }

    engine::GameObject* world = nullptr;
    Vexmoor::ParticleManager* particles = nullptr;
    Vexmoor::BloodSplatter* blood = nullptr;
    TestPlayer* player = nullptr;
    TestHud* hud = nullptr;
    Vexmoor::MessageListener* kills = nullptr;
    std::vector<engine::Ref<Vexmoor::Script>> killMessages;
    Vexmoor::LevelSettings* level = nullptr;
    std::unique_ptr<Vexmoor::SceneSettings> scene;
    engine::GameObject* spawnerObject = nullptr;
    Vexmoor::EnemySpawner* spawner = nullptr;
    Vexmoor::TargetManager* targets = nullptr;
    TestTarget* target = nullptr;
    Vexmoor::Data::GameData* gameData = nullptr;
    Vexmoor::Weapons::WeaponSettings* gunSettings = nullptr;
    TestGun* gun = nullptr;
    // The global KillEnemy events since CountKillEnemy.
    int killEnemy = 0;

private:
    std::vector<std::unique_ptr<engine::Template>> m_templates;
    engine::EventToken m_killEnemyToken;
    bool m_countsKillEnemy = false;
};

// The standard zombie's tests: the sample street's level and its wave of standard zombies.
class ZombieTest : public ZombieWorldTest
{
protected:
    static constexpr const char* LEVEL = "settings/levels/Zombie Street.asset.json";
    static constexpr const char* SETTINGS = "settings/enemies/Zombie.asset.json";
    static constexpr const char* TEMPLATE = "templates/enemies/Zombie.template.json";

    Vexmoor::LevelSettings* PlayedLevel() override { return ContentLevel(LEVEL); }
    void PrepareKinds() override
    {
        Zombie::s_randomAnimationID = {0, 0, 0, 0};
        settings = engine::AssetDatabase::Current().Load<ZombieSettings>(SETTINGS);
        settings->prefab = CountingDropsTemplate(TEMPLATE, "Zombie");
    }

    void SetUp() override
    {
        ZombieWorldTest::SetUp();
        ASSERT_FALSE(Pool().empty()) << LogText();
    }

    void TearDown() override
    {
        AITest::TearDown();
        Zombie::s_randomAnimationID = {0, 0, 0, 0};
    }

    // Every zombie of the pool.
    std::vector<Zombie*> Pool() const { return PoolOf<Zombie>(*settings); }

    // The next zombie of the pool, spawned as the spawner spawns.
    Zombie* SpawnZombie(const Vector3& position, const Quaternion& rotation = Quaternion::identity(),
                        int flags = 0)
    {
        return SpawnOf<Zombie>(*settings, position, rotation, flags);
    }

    // The hit volume of a bone.
    static Vexmoor::IZombieHitCollider& Volume(Zombie& zombie, RagdollBones bone)
    {
        return *zombie.blackboard()->hitColliders[static_cast<std::size_t>(bone)];
    }

    // The world position of a bone of the zombie.
    static Vector3 BonePosition(Zombie& zombie, RagdollBones bone)
    {
        return zombie.blackboard()->jointControllers[static_cast<std::size_t>(bone)]->transform()->position();
    }

    // The zombie's item thrower (the counting one the test template puts in place of the content's).
    static TestItemThrower& Drops(Zombie& zombie) { return *zombie.GetComponent<TestItemThrower>(); }

    ZombieSettings* settings = nullptr;
};

} // namespace zombietest
