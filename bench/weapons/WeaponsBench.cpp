// Cost of hitscan shots: 1,000 shots into a grid of 100 attackable targets, as the pistol's resolver
// alone, as the pistol's whole real shot (resolver, noise, record, bullet, recoil, flash, shot
// sound through the audio facade), as the double-barrel shotgun's (two barrels of pellets) and as the
// rifle's held fire (two whole frames a shot, the trigger held: the shot timer's shot, the fire loop
// sound, the looping flashes and muzzle lights, the shells), each against the bare sphere casts of the
// same rays as the baseline. Reports time per shot, the ratio to the baseline and heap allocations per
// shot after a warm-up batch.

#include "AllocationCounter.h"
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/audio/AudioCatalogue.h"
#include "engine/audio/AudioRuntime.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"
#include "game/core/AudioManager.h"
#include "game/core/FPhysics.h"
#include "game/core/GameBoot.h"
#include "game/core/Hermes.h"
#include "game/core/IAttackable.h"
#include "game/core/LayersAndTags.h"
#include "game/data/GameData.h"
#include "game/level/Game.h"
#include "game/level/LevelTypes.h"
#include "game/player/CameraController.h"
#include "game/player/PlayerHandler.h"
#include "game/player/PlayerTypes.h"
#include "game/weapons/Gun.h"
#include "game/weapons/IRelodableWeapon.h"
#include "game/weapons/WeaponRaycastDamage.h"
#include "game/weapons/WeaponRaycaster.h"
#include "game/weapons/WeaponSettings.h"
#include "game/weapons/WeaponUtility.h"
#include "game/world/ParticleManager.h"
#include "game/world/WorldTypes.h"

namespace {

constexpr int SHOTS = 1000;
constexpr int GRID = 10;
constexpr float TARGET_SPACING = 0.6f;
constexpr float TARGET_DISTANCE = 8.0f;
constexpr float RECOIL_ANGLE = 2.0f;

// A target that takes the damage and keeps a sum.
class Dummy final : public Vexmoor::Script, public Vexmoor::IAttackable
{
public:
    void ApplyDamage(const Vexmoor::IDamage& damage) override { health -= damage.GetDamage(*this); }
    bool IsCriticalDamageEnable() const override { return true; }
    bool IsCritaicalForceEnable() const override { return true; }
    bool IsPenetrable() const override { return true; }
    bool IsSolid() const override { return false; }
    bool IsDead() const override { return false; }
    void Kill() override {}
    float health = 0.0f;
};

// 100 targets of 0.5 m in a 10 x 10 grid 8 m in front of the camera, in rows of two depths so that
// one shot meets up to two of them.
void BuildTargets()
{
    for (int row = 0; row < GRID; ++row)
        for (int column = 0; column < GRID; ++column) {
            engine::GameObject* target = engine::GameObject::Create("Target");
            target->SetLayer(Vexmoor::LayersAndTags::Layers::ENEMY_COLLIDERS);
            target->transform()->SetPosition({(column - GRID / 2) * TARGET_SPACING,
                                              1.2f + (row - GRID / 2) * TARGET_SPACING,
                                              TARGET_DISTANCE + static_cast<float>(column % 2)});
            target->AddComponent<engine::BoxCollider>()->SetSize({0.5f, 0.5f, 0.2f});
            target->AddComponent<Dummy>();
        }
}

// The casts a shot makes, without anything around them, through the same directions.
int BaselineCasts(const engine::Camera& camera, const std::vector<engine::Vector3>& directions)
{
    const engine::Vector3 origin = camera.transform()->position();
    int hits = 0;
    for (const engine::Vector3& direction : directions)
        hits += Vexmoor::FPhysics::SphereCast(origin, direction, Vexmoor::Weapons::WeaponUtility::RADIUS,
                                              Vexmoor::Weapons::WeaponUtility::MAX_DISTANCE,
                                              Vexmoor::LayersAndTags::Mask::RAYCAST);
    return hits;
}

std::vector<engine::Vector3> SpreadDirections(const engine::Camera& camera)
{
    std::vector<engine::Vector3> directions;
    for (int i = 0; i < SHOTS; ++i) {
        const float yaw = engine::Random::Range(-RECOIL_ANGLE, RECOIL_ANGLE);
        const float pitch = engine::Random::Range(-RECOIL_ANGLE, RECOIL_ANGLE);
        const engine::Quaternion rotation = camera.transform()->rotation();
        directions.push_back(engine::Quaternion::AngleAxis(yaw, rotation * engine::Vector3::up()) *
                             (engine::Quaternion::AngleAxis(pitch, rotation * engine::Vector3::right()) *
                              (rotation * engine::Vector3::forward())));
    }
    return directions;
}

void Register()
{
    engine::TypeRegistry& registry = engine::TypeRegistry::Global();
    Vexmoor::RegisterGameTypes(registry);
    Vexmoor::RegisterLevelTypes(registry);
    Vexmoor::RegisterWorldTypes(registry);
    Vexmoor::RegisterPlayerTypes(registry);
    Vexmoor::Hermes::Init();
    Vexmoor::Game::Init();
    Vexmoor::Game::SetStatus(Vexmoor::GameStatus::Play);
}

struct Timings
{
    double shotSeconds = 0.0;
    double baselineSeconds = 0.0;
    int batches = 0;
    std::uint64_t allocations = 0;
};

void Report(benchmark::State& state, const Timings& timings)
{
    const double shots = static_cast<double>(SHOTS) * timings.batches;
    state.counters["shot_us"] = timings.shotSeconds * 1e6 / shots;
    state.counters["cast_us"] = timings.baselineSeconds * 1e6 / shots;
    state.counters["shot_over_cast"] = timings.shotSeconds / timings.baselineSeconds;
    state.counters["allocs_per_shot"] =
        static_cast<double>(timings.allocations) / std::max(1.0, shots - SHOTS);
}

// Runs `shoot` for every shot of a batch and the baseline casts in the same iteration; the first
// batch warms up and its allocations are not counted.
template <class Shoot> void Measure(benchmark::State& state, const engine::Camera& camera, Shoot&& shoot)
{
    const std::vector<engine::Vector3> directions = SpreadDirections(camera);
    Timings timings;
    std::uint64_t before = 0;
    for (auto _ : state) {
        if (timings.batches == 1) before = vexbench::AllocationCount();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < SHOTS; ++i)
            shoot();
        const auto middle = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(BaselineCasts(camera, directions));
        const auto end = std::chrono::steady_clock::now();
        timings.shotSeconds += std::chrono::duration<double>(middle - start).count();
        timings.baselineSeconds += std::chrono::duration<double>(end - middle).count();
        ++timings.batches;
    }
    if (timings.batches > 1) timings.allocations = vexbench::AllocationCount() - before;
    Report(state, timings);
}

void BM_ResolverShots(benchmark::State& state)
{
    engine::testing::Harness harness;
    Register();
    BuildTargets();
    auto* camera = engine::GameObject::Create("Eye")->AddComponent<engine::Camera>();
    camera->transform()->SetPosition({0.0f, 1.2f, 0.0f});
    Vexmoor::Weapons::WeaponSettings settings;
    Vexmoor::Weapons::BulletSettings bullet;
    bullet.damage = 10.0f;
    bullet.penetration = 3;
    auto packet = std::make_shared<Vexmoor::Weapons::WeaponRaycastDamage>(
        nullptr, std::vector<Vexmoor::RagdollBones>{Vexmoor::RagdollBones::None});
    Vexmoor::Weapons::WeaponRaycaster raycaster(&settings, packet);
    raycaster.SetBullet(&bullet);
    std::vector<Vexmoor::Weapons::MissedShot> misseds;
    misseds.reserve(64);
    harness.Step();
    Measure(state, *camera, [&] {
        misseds.clear();
        raycaster.Raycast(RECOIL_ANGLE, camera, misseds);
    });
}
BENCHMARK(BM_ResolverShots)->Unit(benchmark::kMillisecond);

// The sample gun at that path among the targets, as the player's boot and a game start make it:
// owned, with unlimited ammunition and a magazine that never empties, built, initialised, reset for
// the scene and raised. `configure` may change its definition first.
template <class Configure>
Vexmoor::Weapons::Gun& RaisedSampleGun(engine::testing::Harness& harness, const char* path,
                                       Configure&& configure)
{
    Register();
    BuildTargets();
    engine::GameObject* managers = engine::GameObject::Create("Managers");
    Vexmoor::Data::GameData* game = managers->AddComponent<Vexmoor::Data::GameData>();
    managers->AddComponent<Vexmoor::ParticleManager>();
    engine::Audio::system().LoadCatalogue(engine::AudioCatalogue::FromFile(
        std::filesystem::path(VEX_SOURCE_ROOT) / "content/audio/events.catalogue.json"));
    managers->AddComponent<Vexmoor::AudioManager>();
    auto* player = engine::GameObject::Create("Player")->AddComponent<Vexmoor::Player::PlayerHandler>();
    player->SetUnlimitedAmmo(true);
    engine::AssetDatabase::Current().SetRoot(std::filesystem::path(VEX_SOURCE_ROOT) / "content");
    auto* definition = engine::AssetDatabase::Current().Load<Vexmoor::Weapons::WeaponSettings>(path);
    definition->gunSettings.defaultMagazineCapacity = 1e9f;
    configure(*definition);
    game->GetWeapon(definition->type).Unlock();
    engine::GameObject* head = engine::GameObject::Create("Head");
    head->transform()->SetPosition({0.0f, 1.2f, 0.0f});
    auto& gun = dynamic_cast<Vexmoor::Weapons::Gun&>(
        *definition->CreateWeapon(game, head->transform(), nullptr, nullptr));
    harness.Steps(2);
    gun.Initialize();
    player->StartRoutine(gun.ResetWeapon(nullptr));
    harness.Steps(3);
    gun.Rise();
    return gun;
}

// The whole real shot of the sample gun of the definition at `path`.
void RealShots(benchmark::State& state, const char* path)
{
    engine::testing::Harness harness;
    Vexmoor::Weapons::Gun& gun = RaisedSampleGun(harness, path, [](Vexmoor::Weapons::WeaponSettings&) {});
    harness.Step();
    Measure(state, *gun.CameraController()->SceneCamera(), [&] { gun.BeginRealShoot(); });
}

void BM_PistolRealShots(benchmark::State& state)
{
    RealShots(state, "settings/weapons/1-Beretta.asset.json");
}
BENCHMARK(BM_PistolRealShots)->Unit(benchmark::kMillisecond);

// Both barrels of pellets per shot.
void BM_DoubleBarrelRealShots(benchmark::State& state)
{
    RealShots(state, "settings/weapons/6-DoubleBarrel.asset.json");
}
BENCHMARK(BM_DoubleBarrelRealShots)->Unit(benchmark::kMillisecond);

// The rifle's timer fires at most once every other update, so a rate far above the frame rate gives
// one shot every two frames.
constexpr float HELD_FIRE_RATE = 1000.0f;
constexpr int FRAMES_PER_HELD_SHOT = 2;
// Frames of the rifle's draw animation, and a little more.
constexpr int DRAW_FRAMES = 20;

void BM_RifleHeldFire(benchmark::State& state)
{
    engine::testing::Harness harness;
    Vexmoor::Weapons::Gun& gun = RaisedSampleGun(
        harness, "settings/weapons/7-M4.asset.json", [](Vexmoor::Weapons::WeaponSettings& definition) {
            definition.autoGunSettings.shotsPerSecond = HELD_FIRE_RATE;
        });
    harness.Steps(DRAW_FRAMES);
    auto& magazine = dynamic_cast<Vexmoor::Weapons::IRelodableWeapon&>(gun);
    const int loaded = magazine.MagazineBullets();
    gun.Shoot();
    Measure(state, *gun.CameraController()->SceneCamera(), [&] { harness.Steps(FRAMES_PER_HELD_SHOT); });
    // The shots the held trigger fired, against the steps' count: 1 when every two frames fired one.
    state.counters["shots_per_step"] =
        static_cast<double>(loaded - magazine.MagazineBullets()) /
        static_cast<double>(SHOTS * std::max<std::int64_t>(state.iterations(), 1));
}
BENCHMARK(BM_RifleHeldFire)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
