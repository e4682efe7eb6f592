// The cost of a frame of the heaviest standard-zombie case: 100 and 200 copies of the sample zombie on
// the sample crowd yard (60 x 60 m, 16 pillars) on the same five rows (the larger horde twice as dense),
// each with its eleven bone hit volumes, parked ragdoll, animator, motor, enemy navigation and
// avoidance element, chasing the player at the yard's centre and biting him, while the player shoots:
// five shots a second, each a ray into the next zombie's chest with the pistol's ray packet (a hit
// reaction, a blood effect, a blood ray) and the shot's noise, which every zombie hears. BM_Zombies
// reports the time per frame, per zombie and the heap allocations per steady frame, then the ratio
// cost(200) / cost(100) between the least CPU times per frame (goal 2.1 at most; the frame goal for
// 100 zombies is 2 ms on one core).
//
// The job scheduler runs single-threaded, so that the avoidance job's work is counted on the main
// thread: CPU times, and the least of alternating runs, are what a shared machine disturbs least.

#include "AllocationCounter.h"
#include "CrowdRatio.h"
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioRuntime.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/ContentSystem.h"
#include "engine/content/Template.h"
#include "engine/content/TypeRegistry.h"
#include "engine/jobs/JobScheduler.h"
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
#include "game/world/BloodSplatter.h"
#include "game/world/ParticleManager.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

constexpr float FRAME = 1.0f / 30.0f;
constexpr int WARM_UP_FRAMES = 300;
constexpr int MEASURED_FRAMES = 600;
constexpr int FRAMES_PER_SHOT = 6;
// Small enough that nobody dies in the measured time.
constexpr float SHOT_DAMAGE = 0.5f;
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
    int bites = 0;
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
    void Shoot() override {}
    void ReleaseShoot() override {}
};

// One horde on the yard, stepped frame by frame.
class Horde
{
public:
    explicit Horde(int count)
    {
        engine::TypeRegistry& registry = engine::TypeRegistry::Global();
        Vexmoor::RegisterGameTypes(registry);
        registry.RegisterComponent<Player>("BenchPlayer");
        registry.RegisterComponent<Pistol>("BenchPistol");
        Vexmoor::BootGame(m_h.runtime());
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
        managers->AddComponent<Vexmoor::BloodSplatter>();
        managers->AddComponent<Vexmoor::AudioManager>();
        managers->AddComponent<Vexmoor::PhysicsManager>();

        m_load = engine::ContentSystem::Current().LoadScenePathAsync(
            "scenes/levels/Crowd Yard.scene.json", engine::LoadSceneMode::Single, true, 0, false);
        for (int i = 0; i < 20 && !m_load->isDone(); ++i)
            m_h.Step(FRAME);
        engine::SceneManager::SetActiveScene(m_load->scene());

        engine::AssetDatabase& assets = engine::AssetDatabase::Current();
        auto* settings = assets.Load<Vexmoor::ZombieSettings>("settings/enemies/Zombie.asset.json");
        auto* pistol = assets.Load<Vexmoor::Weapons::WeaponSettings>("settings/weapons/1-Beretta.asset.json");
        settings->Preload();
        engine::GameObject* spawnerObject = engine::GameObject::Create("Enemy Spawner");
        auto* spawner = spawnerObject->AddComponent<Vexmoor::EnemySpawner>();

        engine::GameObject* body = engine::GameObject::Create("Player");
        body->SetLayer(Vexmoor::LayersAndTags::Layers::PLAYER);
        auto* capsule = body->AddComponent<engine::CapsuleCollider>();
        capsule->SetCenter({0, 1, 0});
        capsule->SetHeight(2.0f);
        m_player = body->AddComponent<Player>();
        Vexmoor::TargetManager::Add(m_player);
        m_gun = body->AddComponent<Pistol>();
        m_gun->weaponSettings = pistol;
        m_bullet = pistol->bullets.at(0);
        m_bullet.damage = SHOT_DAMAGE;
        m_packet = std::make_unique<Vexmoor::Weapons::WeaponRaycastDamage>(
            m_gun, std::vector<Vexmoor::RagdollBones>());
        m_packet->SetBullet(&m_bullet);
        m_h.Steps(5, FRAME);

        Vexmoor::SpawnInfo info;
        info.spawner = spawner;
        info.targetManager = spawnerObject->GetComponent<Vexmoor::TargetManager>();
        info.enemySettings = settings;
        info.difficulty = Vexmoor::Data::GameDifficultyStats(1.0f, 1.0f, 1.0f, 1.0f);
        // Both sizes stand on the same rows, the larger one twice as dense: the zombies are as far from
        // the player, so the same share of them reaches him and bites, and the larger horde is twice the
        // smaller one's work (nearer rows for the larger would have it attacking more).
        const int perRow = std::max(1, count / ROWS);
        const float spacing = ROW_LENGTH / static_cast<float>(perRow);
        for (int i = 0; i < count; ++i) {
            const int row = i / perRow;
            const float side = row % 2 == 0 ? -1.0f : 1.0f;
            info.position = {-27.0f + static_cast<float>(i % perRow) * spacing, 0.0f,
                             side * (27.0f - static_cast<float>(row / 2) * ROW_GAP)};
            engine::GameObject* copy = engine::Instantiate(*settings->prefab);
            auto* zombie = copy->GetComponent<Vexmoor::Zombie>();
            zombie->Spawn(info);
            m_zombies.push_back(zombie);
        }
        m_h.Steps(WARM_UP_FRAMES, FRAME);
    }

    ~Horde() { Vexmoor::Game::Init(); }

    void Step()
    {
        if (++m_frame % FRAMES_PER_SHOT == 0) Shoot();
        m_h.Step(FRAME);
    }

    int Attacking() const
    {
        int attacking = 0;
        for (const Vexmoor::Zombie* zombie : m_zombies)
            if (zombie->State() == Vexmoor::ZombieState::Attack) ++attacking;
        return attacking;
    }
    int Bites() const { return m_player->bites; }

private:
    // A ray from the player's eyes into the next zombie's chest, as the pistol casts it, and its noise.
    void Shoot()
    {
        Vexmoor::Zombie& zombie = *m_zombies[m_next++ % m_zombies.size()];
        const Vector3 eyes(0.0f, 1.6f, 0.0f);
        const Vector3 chest = zombie.blackboard()->jointControllers[2]->transform()->position();
        engine::RaycastHit hit;
        if (engine::Physics::Raycast(eyes, (chest - eyes).normalized(), hit, 100.0f,
                                     Vexmoor::LayersAndTags::Mask::RAYCAST))
            if (auto* attackable = hit.collider->GetComponent<Vexmoor::IAttackable>()) {
                m_packet->SetHit(hit);
                attackable->ApplyDamage(*m_packet);
            }
        Vexmoor::Hermes::Broadcast(Vexmoor::HermesEvent::OnSpawnSound,
                                   Vexmoor::SoundInfo(0.5f, 1.0f, eyes, m_gun));
    }

    engine::testing::Harness m_h;
    std::shared_ptr<engine::SceneLoadOperation> m_load;
    std::vector<Vexmoor::Zombie*> m_zombies;
    Player* m_player = nullptr;
    Pistol* m_gun = nullptr;
    Vexmoor::Weapons::BulletSettings m_bullet;
    std::unique_ptr<Vexmoor::Weapons::WeaponRaycastDamage> m_packet;
    std::size_t m_next = 0;
    int m_frame = 0;
};

void BM_Zombies(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    Horde horde(count);
    const int bitesBefore = horde.Bites();
    const std::uint64_t before = vexbench::AllocationCount();
    std::int64_t frames = 0;
    for (auto _ : state) {
        horde.Step();
        ++frames;
    }
    const std::uint64_t allocations = vexbench::AllocationCount() - before;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["per_zombie"] = benchmark::Counter(
        static_cast<double>(frames) * count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["attacking"] = horde.Attacking();
    state.counters["bites"] = horde.Bites() - bitesBefore;
}

// The two sizes alternate, five times each, so that a busy machine weighs on both alike.
void Sizes(benchmark::internal::Benchmark* benchmark)
{
    for (int i = 0; i < 5; ++i)
        benchmark->Arg(100)->Arg(200);
    benchmark->Unit(benchmark::kMillisecond)->Iterations(MEASURED_FRAMES);
}
BENCHMARK(BM_Zombies)->Apply(Sizes);

} // namespace

int main(int argc, char** argv)
{
    vexbench::CrowdRatioReporter reporter("zombies", 2.0);
    return vexbench::RunCrowdBenchmarks(argc, argv, VEX_BENCH_SOURCE_DIR, reporter);
}
