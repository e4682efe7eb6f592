/*
 * Sets a player in the middle of a yard with rows of zombies on two sides, and steps the scene so
 * that the cost of a horde can be measured. The constructor works in a fixed order: types and
 * boot, managers, the yard, settings, player and damage packet, zombies, then the warm-up. After
 * that each Step may fire one shot before it runs a harness frame, and Attacking and Bites read
 * the outcome. They share the State behind m_state, which owns the harness.
 */
#include "ZombieHorde.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/AudioRuntime.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/ContentSystem.h"
#include "engine/content/Template.h"
#include "engine/content/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/testing/Harness.h"
#include "game/ai/AvoidanceManager.h"
#include "game/ai/SoundInfo.h"
#include "game/ai/TargetManager.h"
#include "game/core/AudioManager.h"
#include "game/core/DontDestroy.h"
#include "game/core/GameBoot.h"
#include "game/core/Hermes.h"
#include "game/core/LayersAndTags.h"
#include "game/core/LogicManager.h"
#include "game/core/MessageManager.h"
#include "game/core/PhysicsManager.h"
#include "game/enemies/EnemySpawner.h"
#include "game/enemies/Zombie.h"
#include "game/enemies/ZombieCharacterJointController.h"
#include "game/enemies/ZombieSettings.h"
#include "game/level/Game.h"
#include "game/weapons/Weapon.h"
#include "game/weapons/WeaponRaycastDamage.h"
#include "game/weapons/WeaponSettings.h"
#include "game/world/ParticleManager.h"

namespace vexbench {

namespace {

using engine::Vector3;

// The horde's rows: alternately at the yard's south and north sides, each pair nearer the centre.
constexpr int ROWS = 5;
constexpr float ROW_LENGTH = 56.0f;
constexpr float ROW_GAP = 2.8f;

// The player: a target at the yard's centre that the zombies bite.
class Player final : public Vexmoor::Script,
                     public virtual Vexmoor::ITarget,
                     public virtual Vexmoor::IAttackable
{
public:
    // Counts ApplyDamage calls, warm-up included, and is never reset: take the difference of two
    // readings to measure a stretch of frames.
    int bites = 0;
    // Never dead, and Kill does nothing, so the target stays for the whole run however often it is
    // bitten.
    bool IsDead() const override { return false; }
    float GetRadius() const override { return 0.5f; }
    Vexmoor::TargetType GetTargetType() const override { return Vexmoor::TargetType::Player; }
    void ApplyDamage(const Vexmoor::IDamage&) override { ++bites; }
    bool IsCriticalDamageEnable() const override { return false; }
    bool IsCritaicalForceEnable() const override { return false; }
    bool IsPenetrable() const override { return false; }
    bool IsSolid() const override { return true; }
    void Kill() override {}
};

// The player's pistol.
class Pistol final : public Vexmoor::Weapons::Weapon
{
public:
    // The trigger does nothing: State::Shoot casts the ray itself, and this object serves as the
    // weapon behind the damage packet and the noise.
    void Shoot() override {}
    void ReleaseShoot() override {}
};

} // namespace

// Members are destroyed in reverse order, so the packet goes before the bullet it was given, and
// the harness outlives both. The zombies, player, gun and settings are plain pointers that own
// nothing.
struct ZombieHorde::State
{
    Options options;
    engine::testing::Harness h;
    std::shared_ptr<engine::SceneLoadOperation> load;
    Vexmoor::ZombieSettings* settings = nullptr;
    std::vector<Vexmoor::Zombie*> zombies;
    Player* player = nullptr;
    Pistol* gun = nullptr;
    Vexmoor::Weapons::BulletSettings bullet;
    std::unique_ptr<Vexmoor::Weapons::WeaponRaycastDamage> packet;
    std::size_t next = 0;
    int frame = 0;

    // A ray from the player's eyes into the next zombie's chest, as the pistol casts it, and its noise.
    void Shoot()
    {
        // Takes the zombies in turn and starts over after the last: with 100 of them, the first
        // and the 101st shot aim at the same one. The list must not be empty here.
        Vexmoor::Zombie& zombie = *zombies[next++ % zombies.size()];
        const Vector3 eyes(0.0f, 1.6f, 0.0f);
        const Vector3 chest = zombie.blackboard()->jointControllers[2]->transform()->position();
        engine::RaycastHit hit;
        if (engine::Physics::Raycast(eyes, (chest - eyes).normalized(), hit, 100.0f,
                                     Vexmoor::LayersAndTags::Mask::RAYCAST))
            if (auto* attackable = hit.collider->GetComponent<Vexmoor::IAttackable>()) {
                // Another body may stand in the way, so the damage goes to what the ray hit, not
                // necessarily to the zombie aimed at.
                packet->SetHit(hit);
                attackable->ApplyDamage(*packet);
            }
        // Sent for every shot, even when the ray hits nothing.
        Vexmoor::Hermes::Broadcast(Vexmoor::HermesEvent::OnSpawnSound,
                                   Vexmoor::SoundInfo(0.5f, 1.0f, eyes, gun));
        if (options.afterShot) options.afterShot(zombie);
    }
};

ZombieHorde::ZombieHorde(Options options) : m_state(std::make_unique<State>())
{
    State& s = *m_state;
    s.options = std::move(options);
    engine::TypeRegistry& registry = engine::TypeRegistry::Global();
    Vexmoor::RegisterGameTypes(registry);
    // These two classes are local to this file, so RegisterGameTypes cannot cover them.
    registry.RegisterComponent<Player>("BenchPlayer");
    registry.RegisterComponent<Pistol>("BenchPistol");
    Vexmoor::BootGame(s.h.runtime());
    // The game has its audio up from the boot scene on; here it would come up at the first sound.
    engine::Audio::system();
    Vexmoor::Hermes::Init();
    Vexmoor::Game::SetStatus(Vexmoor::GameStatus::Play);
    engine::GameObject* managers = engine::GameObject::Create("Managers");
    managers->AddComponent<Vexmoor::DontDestroy>();
    managers->AddComponent<Vexmoor::LogicManager>();
    managers->AddComponent<Vexmoor::MessageManager>();
    managers->AddComponent<Vexmoor::AvoidanceManager>();
    managers->AddComponent<Vexmoor::ParticleManager>();
    managers->AddComponent<Vexmoor::AudioManager>();
    managers->AddComponent<Vexmoor::PhysicsManager>();

    s.load = engine::ContentSystem::Current().LoadScenePathAsync(
        "scenes/levels/Crowd Yard.scene.json", engine::LoadSceneMode::Single, true, 0, false);
    // The load gets at most 20 frames; its scene is used right after, so it must be done by then.
    for (int i = 0; i < 20 && !s.load->isDone(); ++i)
        s.h.Step(FRAME);
    engine::SceneManager::SetActiveScene(s.load->scene());
    // The yard is active, but the zombie settings are not yet fetched here and no player or horde
    // is made, so `prepare` can still influence what follows.
    if (s.options.prepare) s.options.prepare();

    engine::AssetDatabase& assets = engine::AssetDatabase::Current();
    s.settings = assets.Load<Vexmoor::ZombieSettings>("settings/enemies/Zombie.asset.json");
    auto* pistol = assets.Load<Vexmoor::Weapons::WeaponSettings>("settings/weapons/1-Beretta.asset.json");
    s.settings->Preload();
    engine::GameObject* spawnerObject = engine::GameObject::Create("Enemy Spawner");
    auto* spawner = spawnerObject->AddComponent<Vexmoor::EnemySpawner>();

    engine::GameObject* body = engine::GameObject::Create("Player");
    body->SetLayer(Vexmoor::LayersAndTags::Layers::PLAYER);
    auto* capsule = body->AddComponent<engine::CapsuleCollider>();
    capsule->SetCenter({0, 1, 0});
    capsule->SetHeight(2.0f);
    s.player = body->AddComponent<Player>();
    Vexmoor::TargetManager::Add(s.player);
    s.gun = body->AddComponent<Pistol>();
    s.gun->weaponSettings = pistol;
    // A copy, so the shot damage set next leaves the weapon asset unchanged.
    s.bullet = pistol->bullets.at(0);
    s.bullet.damage = s.options.shotDamage;
    s.packet =
        std::make_unique<Vexmoor::Weapons::WeaponRaycastDamage>(s.gun, std::vector<Vexmoor::RagdollBones>());
    // The address stays good because State sits on the heap behind m_state.
    s.packet->SetBullet(&s.bullet);
    // These frames go straight to the harness, not through ZombieHorde::Step: no shot may fall
    // while there are no zombies to aim at.
    s.h.Steps(5, FRAME);

    Vexmoor::SpawnInfo info;
    info.spawner = spawner;
    info.targetManager = spawnerObject->GetComponent<Vexmoor::TargetManager>();
    info.enemySettings = s.settings;
    info.difficulty = Vexmoor::Data::GameDifficultyStats(1.0f, 1.0f, 1.0f, 1.0f);
    // Every size stands on the same rows, a larger one denser: the zombies are as far from the player,
    // so the same share of them reaches him and bites, and a horde twice as large is twice the work.
    const int perRow = std::max(1, s.options.count / ROWS);
    // For 100 zombies a row takes 20 at 2.8 apart, for 200 it takes 40 at 1.4. A count below 5
    // still gives one per row, which keeps this division and the row index valid.
    const float spacing = ROW_LENGTH / static_cast<float>(perRow);
    for (int i = 0; i < s.options.count; ++i) {
        // With 20 to a row, zombie 45 falls in row 2, place 5: x = -27 + 5 * 2.8 = -13 and z =
        // -(27 - 2.8) = -24.2. A count that is no multiple of 5 runs on into further rows.
        const int row = i / perRow;
        const float side = row % 2 == 0 ? -1.0f : 1.0f;
        info.position = {-27.0f + static_cast<float>(i % perRow) * spacing, 0.0f,
                         side * (27.0f - static_cast<float>(row / 2) * ROW_GAP)};
        engine::GameObject* copy = engine::Instantiate(*s.settings->prefab);
        auto* zombie = copy->GetComponent<Vexmoor::Zombie>();
        zombie->Spawn(info);
        s.zombies.push_back(zombie);
    }
    // Goes through ZombieHorde::Step, so shots are fired in the warm-up too, and the frame count
    // that times them runs on afterwards.
    for (int i = 0; i < s.options.warmUpFrames; ++i)
        Step();
}

ZombieHorde::~ZombieHorde()
{
    // The body runs before m_state is destroyed, so this happens while the harness still exists.
    Vexmoor::Game::Init();
}

void ZombieHorde::Step()
{
    State& s = *m_state;
    // Counts first: with framesPerShot at 10 the shots fall on frames 10, 20 and 30, each ahead of
    // the harness frame. framesPerShot must not be 0.
    if (++s.frame % s.options.framesPerShot == 0) s.Shoot();
    s.h.Step(FRAME);
}

int ZombieHorde::Attacking() const
{
    // A reading of this moment, not a running total. The list never shrinks, so its pointers have
    // to stay good for killed zombies too.
    int attacking = 0;
    for (const Vexmoor::Zombie* zombie : m_state->zombies)
        if (zombie->State() == Vexmoor::ZombieState::Attack) ++attacking;
    return attacking;
}

int ZombieHorde::Bites() const
{
    return m_state->player->bites;
}

const Vexmoor::ZombieSettings& ZombieHorde::Settings() const
{
    // The loaded asset itself, whose prefab the zombies were instantiated from.
    return *m_state->settings;
}

} // namespace vexbench
