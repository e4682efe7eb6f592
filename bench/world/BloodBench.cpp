// What blood costs a fight: 100 sample zombies on the crowd yard chase the player at its centre while he
// shoots one every third frame in the chest (a hit reaction and two blood rays) and every tenth shot
// sprays a head shot's hundred rays; the blood splatter casts them as batched jobs against the yard's
// walls, pillars and floor, and the blood decals (the sample's, a 4 x 2 atlas) are placed, aged and drawn
// in one instanced draw a frame, measured once they have reached their limit of a thousand. BM_BloodFight
// runs the same fight without the blood (0) and with it (1), five times each in turn, and reports the time
// per frame, the heap allocations per steady frame, the decals alive and how many objects the scene gained
// over the measured frames (0: decals are no objects); then the least CPU time per frame of each and their
// ratio, the share blood adds.
//
// The job scheduler runs on the calling thread, so that the jobs' work is counted on the main thread. For
// the instructions: VEX_BENCH_PAIRS=1 valgrind --tool=callgrind --collect-atstart=no
// --toggle-collect='*MeasuredFrames*' bench_world, then the two runs' totals over 600 frames each.

#include "AllocationCounter.h"
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#include "engine/audio/AudioRuntime.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/ContentSystem.h"
#include "engine/content/Template.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/HeapPages.h"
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
#include "game/world/BloodParticleController.h"
#include "game/world/BloodSplatter.h"
#include "game/world/ParticleManager.h"

namespace {

using engine::Vector3;

constexpr float FRAME = 1.0f / 30.0f;
constexpr int ZOMBIES = 100;
constexpr int WARM_UP_FRAMES = 300;
constexpr int MEASURED_FRAMES = 600;
constexpr int MAX_FILL_FRAMES = 3000;
constexpr int FRAMES_PER_SHOT = 3;
constexpr int SHOTS_PER_SPRAY = 10;
constexpr int HEAD_SHOT_RESOLUTION = 100;
// Small enough that nobody dies in the measured time.
constexpr float SHOT_DAMAGE = 0.1f;

class Player final : public Vexmoor::Script,
                     public virtual Vexmoor::ITarget,
                     public virtual Vexmoor::IAttackable
{
public:
    bool IsDead() const override { return false; }
    float GetRadius() const override { return 0.5f; }
    Vexmoor::TargetType GetTargetType() const override { return Vexmoor::TargetType::Player; }
    void ApplyDamage(const Vexmoor::IDamage&) override {}
    bool IsCriticalDamageEnable() const override { return false; }
    bool IsCritaicalForceEnable() const override { return false; }
    bool IsPenetrable() const override { return false; }
    bool IsSolid() const override { return true; }
    void Kill() override {}
};

class Pistol final : public Vexmoor::Weapons::Weapon
{
public:
    void Shoot() override {}
    void ReleaseShoot() override {}
};

// The fight, with or without blood, stepped frame by frame.
class Fight
{
public:
    explicit Fight(bool blood)
    {
        engine::TypeRegistry& registry = engine::TypeRegistry::Global();
        Vexmoor::RegisterGameTypes(registry);
        registry.RegisterComponent<Player>("BloodBenchPlayer");
        registry.RegisterComponent<Pistol>("BloodBenchPistol");
        Vexmoor::BootGame(m_h.runtime());
        engine::Audio::system();
        Vexmoor::Hermes::Init();
        Vexmoor::Game::SetStatus(Vexmoor::GameStatus::Play);
        engine::GameObject* managers = engine::GameObject::Create("Managers");
        managers->AddComponent<Vexmoor::LogicManager>();
        managers->AddComponent<Vexmoor::MessageManager>();
        managers->AddComponent<Vexmoor::AvoidanceManager>();
        managers->AddComponent<Vexmoor::ParticleManager>();
        managers->AddComponent<Vexmoor::AudioManager>();
        managers->AddComponent<Vexmoor::PhysicsManager>();

        m_load = engine::ContentSystem::Current().LoadScenePathAsync(
            "scenes/levels/Crowd Yard.scene.json", engine::LoadSceneMode::Single, true, 0, false);
        for (int i = 0; i < 20 && !m_load->isDone(); ++i)
            m_h.Step(FRAME);
        engine::SceneManager::SetActiveScene(m_load->scene());

        engine::AssetDatabase& assets = engine::AssetDatabase::Current();
        if (blood) {
            auto* splatter = assets.Load<engine::Template>("templates/effects/Blood Splatter.template.json");
            m_decals =
                engine::Instantiate(*splatter)->GetComponentInChildren<Vexmoor::BloodParticleController>();
            // The yard's floor takes blood too: an invisible blood wall whose top is the floor's.
            engine::GameObject* floor = engine::GameObject::Create("Blood Floor");
            floor->SetLayer(Vexmoor::LayersAndTags::Layers::BLOOD_WALL);
            floor->transform()->SetPosition({0.0f, -0.05f, 0.0f});
            floor->AddComponent<engine::BoxCollider>()->SetSize({60.0f, 0.1f, 60.0f});
        }
        m_settings = assets.Load<Vexmoor::ZombieSettings>("settings/enemies/Zombie.asset.json");
        auto* pistol = assets.Load<Vexmoor::Weapons::WeaponSettings>("settings/weapons/1-Beretta.asset.json");
        m_settings->Preload();
        engine::GameObject* spawnerObject = engine::GameObject::Create("Enemy Spawner");
        auto* spawner = spawnerObject->AddComponent<Vexmoor::EnemySpawner>();

        engine::GameObject* body = engine::GameObject::Create("Player");
        body->SetLayer(Vexmoor::LayersAndTags::Layers::PLAYER);
        auto* capsule = body->AddComponent<engine::CapsuleCollider>();
        capsule->SetCenter({0, 1, 0});
        capsule->SetHeight(2.0f);
        Vexmoor::TargetManager::Add(body->AddComponent<Player>());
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
        info.enemySettings = m_settings;
        info.difficulty = Vexmoor::Data::GameDifficultyStats(1.0f, 1.0f, 1.0f, 1.0f);
        // Five rows along the yard's sides, alternately south and north, each pair nearer the centre.
        constexpr int ROWS = 5;
        constexpr int PER_ROW = ZOMBIES / ROWS;
        for (int i = 0; i < ZOMBIES; ++i) {
            const int row = i / PER_ROW;
            const float side = row % 2 == 0 ? -1.0f : 1.0f;
            info.position = {-27.0f + static_cast<float>(i % PER_ROW) * (56.0f / PER_ROW), 0.0f,
                             side * (27.0f - static_cast<float>(row / 2) * 2.8f)};
            auto* zombie = engine::Instantiate(*m_settings->prefab)->GetComponent<Vexmoor::Zombie>();
            zombie->Spawn(info);
            m_zombies.push_back(zombie);
        }
        for (int i = 0; i < WARM_UP_FRAMES; ++i)
            Step();
        // Blood lasts a minute: the fight is measured once the decals have reached their limit, where
        // every later frame casts, ages and draws as many.
        for (int i = 0; m_decals != nullptr && i < MAX_FILL_FRAMES &&
                        m_decals->InstanceCount() < m_decals->MaxParticles();
             ++i)
            Step();
        // The frame after: the first draw of them all.
        Step();
    }

    ~Fight() { Vexmoor::Game::Init(); }

    void Step()
    {
        if (++m_frame % FRAMES_PER_SHOT == 0) Shoot();
        m_h.Step(FRAME);
    }

    int Decals() const { return m_decals != nullptr ? m_decals->InstanceCount() : 0; }
    std::size_t Objects() const { return engine::FindObjectsOfType<engine::Transform>(true).size(); }

private:
    // A ray from the player's eyes into the next zombie's chest, as the pistol casts it, and its noise;
    // every tenth shot a head shot's spray at the zombie's head.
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
        if (m_next % SHOTS_PER_SPRAY == 0)
            Vexmoor::BloodSplatter::AddSphere(
                zombie.blackboard()->jointControllers[0]->transform()->position(), m_settings->bloodSplatter,
                HEAD_SHOT_RESOLUTION);
        Vexmoor::Hermes::Broadcast(Vexmoor::HermesEvent::OnSpawnSound,
                                   Vexmoor::SoundInfo(0.5f, 1.0f, eyes, m_gun));
    }

    engine::testing::Harness m_h;
    std::shared_ptr<engine::SceneLoadOperation> m_load;
    Vexmoor::ZombieSettings* m_settings = nullptr;
    Vexmoor::BloodParticleController* m_decals = nullptr;
    std::vector<Vexmoor::Zombie*> m_zombies;
    Pistol* m_gun = nullptr;
    Vexmoor::Weapons::BulletSettings m_bullet;
    std::unique_ptr<Vexmoor::Weapons::WeaponRaycastDamage> m_packet;
    std::size_t m_next = 0;
    int m_frame = 0;
};

// The measured frames (a function of their own, so that callgrind can count them alone:
// --toggle-collect='*MeasuredFrames*').
[[gnu::noinline]] std::int64_t MeasuredFrames(benchmark::State& state, Fight& fight)
{
    std::int64_t frames = 0;
    for (auto _ : state) {
        fight.Step();
        ++frames;
    }
    return frames;
}

void BM_BloodFight(benchmark::State& state)
{
    Fight fight(state.range(0) != 0);
    const std::size_t objects = fight.Objects();
    const std::uint64_t before = vexbench::AllocationCount();
    const std::int64_t frames = MeasuredFrames(state, fight);
    const std::uint64_t allocations = vexbench::AllocationCount() - before;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["decals"] = fight.Decals();
    state.counters["objects_gained"] = static_cast<double>(fight.Objects()) - static_cast<double>(objects);
}

// Five pairs of runs, or VEX_BENCH_PAIRS (one under callgrind).
void Runs(benchmark::internal::Benchmark* benchmark)
{
    const char* pairs = std::getenv("VEX_BENCH_PAIRS");
    const int count = pairs != nullptr ? std::max(1, std::atoi(pairs)) : 5;
    for (int i = 0; i < count; ++i)
        benchmark->Arg(0)->Arg(1);
    benchmark->Unit(benchmark::kMillisecond)->Iterations(MEASURED_FRAMES);
}
BENCHMARK(BM_BloodFight)->Apply(Runs);

// Reports as the console does, then the least CPU time per frame without and with blood and their ratio.
class BloodRatioReporter final : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration) {
                double& least = m_least[run.run_name.args];
                const double time = run.GetAdjustedCPUTime();
                least = least == 0.0 ? time : std::min(least, time);
            }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const double without = m_least["0"];
        const double with = m_least["1"];
        if (without <= 0.0 || with <= 0.0) return;
        std::printf(
            "BM_BloodFight: least CPU per frame of %d zombies: without blood %.3f ms, with blood %.3f ms; "
            "with / without = %.3f (blood adds %.3f ms)\n",
            ZOMBIES, without, with, with / without, with - without);
    }

private:
    std::map<std::string, double> m_least;
};

} // namespace

int main(int argc, char** argv)
{
    engine::UseLargeHeapPages();
    setenv("VEX_SOURCE_DIR", VEX_BENCH_SOURCE_DIR, 0);
    engine::JobScheduler::Instance().SetSingleThreaded(true);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    BloodRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
