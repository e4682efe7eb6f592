// Cost of the player's steady frame with the sample pistol raised: the frame work (view, buffs,
// gravity, move, HUD feed, walking rate, sway, footsteps), the head bob and the weapon sway, and the
// physics step's laser and auto-shot probe, while walking at full stick and turning with the auto-shot
// on and nothing in the sights. The baseline, in the same iteration, is the bare engine work the frame
// cannot do without: the character controller's move of the same motion and one sphere cast along the
// sight line. Reports time per frame, the ratio to the baseline and heap allocations per frame after a
// warm-up. The hooks are called directly; between batches the engine runs whole frames (outside
// the measures) so that the audio system frees finished one-shots as it does in play.

#include "AllocationCounter.h"
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "engine/audio/AudioCatalogue.h"
#include "engine/audio/AudioRuntime.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/Template.h"
#include "engine/content/TypeRegistry.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"
#include "game/core/AudioManager.h"
#include "game/core/GameBoot.h"
#include "game/core/Hermes.h"
#include "game/core/LayersAndTags.h"
#include "game/data/GameData.h"
#include "game/data/PlayerSettings.h"
#include "game/level/Game.h"
#include "game/level/LevelSettings.h"
#include "game/player/PlayerCameraAnimation.h"
#include "game/player/PlayerHandler.h"
#include "game/player/PlayerWeaponCameraAnimation.h"
#include "game/ui/hud/HudMenu.h"
#include "game/world/ParticleManager.h"

namespace {

constexpr int FRAMES = 100;
constexpr int SETTLE_FRAMES = 40;
// Engine frames between batches, so that the audio system frees the footsteps' finished one-shots as
// the frame loop does.
constexpr int BETWEEN_BATCHES = 20;
constexpr float LOOK_PER_FRAME = 0.05f;
// Batches whose allocations are not counted (the buffers that first footsteps and casts grow).
constexpr int WARM_UP_BATCHES = 2;

struct Scene
{
    Vexmoor::Player::PlayerHandler* player = nullptr;
    Vexmoor::PlayerCameraAnimation* bob = nullptr;
    Vexmoor::PlayerWeaponCameraAnimation* sway = nullptr;
    engine::Transform* start = nullptr;
};

// The sample player booted and started in the sample yard's level on a wide floor, the pistol raised.
Scene Build(engine::testing::Harness& harness)
{
    Vexmoor::RegisterGameTypes(engine::TypeRegistry::Global());
    Vexmoor::Hermes::Init();
    Vexmoor::Game::Init();
    engine::AssetDatabase& assets = engine::AssetDatabase::Current();
    assets.SetRoot(std::filesystem::path(VEX_SOURCE_ROOT) / "content");
    engine::Audio::system().LoadCatalogue(engine::AudioCatalogue::FromFile(
        std::filesystem::path(VEX_SOURCE_ROOT) / "content/audio/events.catalogue.json"));
    engine::GameObject* managers = engine::GameObject::Create("Managers");
    managers->AddComponent<Vexmoor::Data::GameData>();
    managers->AddComponent<Vexmoor::AudioManager>();
    managers->AddComponent<Vexmoor::ParticleManager>();
    engine::GameObject* floor = engine::GameObject::Create("Floor");
    floor->transform()->SetPosition({0.0f, -0.5f, 0.0f});
    floor->AddComponent<engine::BoxCollider>()->SetSize({400.0f, 1.0f, 400.0f});
    engine::GameObject::Create("Hud")->AddComponent<Vexmoor::UI::Hud::HudMenu>();

    Scene scene;
    scene.player = engine::Instantiate<Vexmoor::Player::PlayerHandler>(
        *assets.Load<engine::Template>("templates/player/Player.template.json"));
    const auto run = [&](engine::Routine routine) {
        const engine::RoutineHandle handle = scene.player->StartRoutine(std::move(routine));
        for (int i = 0; i < 600 && harness.world().routines().IsRunning(handle); ++i)
            harness.Step();
    };
    run(scene.player->Initialize());
    Vexmoor::Game::SetStatus(Vexmoor::GameStatus::Pause);
    run(scene.player->GameStart(100, 0, false, {}, engine::Quaternion::identity(),
                                assets.Load<Vexmoor::LevelSettings>("settings/levels/Player Yard.asset.json"),
                                nullptr));
    Vexmoor::Game::SetStatus(Vexmoor::GameStatus::Play);
    scene.player->EnableInput(Vexmoor::ALL_PLAYER_CONTROLS, false);
    Vexmoor::Data::GameData::SetAutoShot(true);
    harness.Steps(SETTLE_FRAMES);
    scene.bob = scene.player->GetComponentInChildren<Vexmoor::PlayerCameraAnimation>(true);
    scene.sway = scene.player->GetComponentInChildren<Vexmoor::PlayerWeaponCameraAnimation>(true);
    scene.start = engine::GameObject::Create("Start")->transform();
    return scene;
}

// One frame of the bare engine work: the same move and one probe along the same sight line.
bool BaselineFrame(engine::CharacterController& controller, const engine::Camera& view, float speed)
{
    const float dt = engine::Time::deltaTime();
    const engine::Vector3 walk =
        controller.transform()->rotation() *
        engine::Vector3(0.0f, Vexmoor::Player::PlayerHandler::GROUNDED_VERTICAL_SPEED, speed);
    controller.Move(walk * dt);
    engine::RaycastHit hit;
    return engine::Physics::SphereCast(view.ViewportPointToRay({0.5f, 0.5f, 0.0f}), 0.1f, hit, 100.0f,
                                       Vexmoor::LayersAndTags::Mask::AUTO_SHOT);
}

void BM_PlayerFrame(benchmark::State& state)
{
    engine::testing::Harness harness;
    Scene scene = Build(harness);
    Vexmoor::Player::PlayerHandler& player = *scene.player;
    auto& controller = *player.GetComponent<engine::CharacterController>();
    const float speed = player.Settings()->speed;
    double frameSeconds = 0.0;
    double baselineSeconds = 0.0;
    int batches = 0;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        engine::Audio::system().ClearRecord();
        harness.Steps(BETWEEN_BATCHES);
        player.Teleport(scene.start);
        player.TouchMove({0.0f, 1.0f});
        const std::uint64_t before = vexbench::AllocationCount();
        const auto begin = std::chrono::steady_clock::now();
        for (int i = 0; i < FRAMES; ++i) {
            player.TouchLook({LOOK_PER_FRAME, 0.0f}, 1.0f);
            player.OnFrame();
            scene.sway->OnFrame();
            scene.bob->OnLateFrame();
            player.OnPhysicsStep();
        }
        const auto middle = std::chrono::steady_clock::now();
        if (batches >= WARM_UP_BATCHES) allocations += vexbench::AllocationCount() - before;
        player.Teleport(scene.start);
        const engine::Camera& view = *player.MainCamera();
        int hits = 0;
        const auto baseline = std::chrono::steady_clock::now();
        for (int i = 0; i < FRAMES; ++i)
            hits += BaselineFrame(controller, view, speed) ? 1 : 0;
        const auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(hits);
        frameSeconds += std::chrono::duration<double>(middle - begin).count();
        baselineSeconds += std::chrono::duration<double>(end - baseline).count();
        ++batches;
    }
    const double frames = static_cast<double>(FRAMES) * batches;
    state.counters["frame_us"] = frameSeconds * 1e6 / frames;
    state.counters["baseline_us"] = baselineSeconds * 1e6 / frames;
    state.counters["frame_over_baseline"] = frameSeconds / baselineSeconds;
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) /
        std::max(1.0, static_cast<double>(FRAMES) * (batches - WARM_UP_BATCHES));
}
BENCHMARK(BM_PlayerFrame)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
