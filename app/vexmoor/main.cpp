// vexmoor: runs the game headless on the sample content.

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <cstdint>
#include <memory>

#include "engine/content/ContentException.h"
#include "engine/content/ContentSystem.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scene.h"
#include "game/core/GameBoot.h"

int main(int argc, char** argv)
{
    CLI::App app{"vexmoor: the game, headless"};
    int frames = 600;
    std::uint32_t seed = 1;
    std::string dataFolder;
    std::string contentFolder = "content";
    double frameRate = 60.0;
    std::string firstScene = "Boot";
    app.add_option("--frames", frames, "frames to run (0: until the game quits)");
    app.add_option("--seed", seed, "seed of the global random source");
    app.add_option("--data", dataFolder, "persistent data folder");
    app.add_option("--content", contentFolder, "content folder");
    app.add_option("--fps", frameRate, "simulated frames per second")->check(CLI::PositiveNumber);
    app.add_option("--scene", firstScene, "the first scene, by its name in the project's scene list");
    CLI11_PARSE(app, argc, argv);

    engine::RuntimeSettings settings;
    settings.seed = seed;
    settings.dataFolder = dataFolder;
    settings.contentFolder = contentFolder;
    settings.logToFiles = true;
    engine::Runtime runtime(settings);
    auto clock = std::make_unique<engine::ManualClock>();
    engine::ManualClock* manual = clock.get();
    runtime.SetClock(std::move(clock));

    // The content: project settings, then the first scene, built before the first frame.
    try {
        Vexmoor::RegisterGameTypes(engine::TypeRegistry::Global());
        engine::ContentSystem& content = runtime.Get<engine::ContentSystem>();
        Vexmoor::BootGame(runtime);
        engine::SceneManager::LoadScene(firstScene);
        engine::Scene scene = engine::SceneManager::GetActiveScene();
        fmt::print("vexmoor: content {}: {} scenes listed; loaded scene '{}' ({}) with {} objects\n",
                   content.assets().root().string(), content.project().scenes.size(), scene.name(),
                   scene.path(), runtime.world().objectCount());
    } catch (const engine::ContentException& error) {
        fmt::print(stderr, "vexmoor: {}\n", error.what());
        return 1;
    }

    int ran = 0;
    while ((frames == 0 || ran < frames) && !runtime.quitRequested()) {
        manual->Advance(1.0 / frameRate);
        runtime.RunFrame();
        ++ran;
    }

    const engine::TimeState& time = runtime.time();
    fmt::print("vexmoor: {} frames, {:.2f} s of game time, {} objects, seed {}, data {}\n", ran, time.time,
               runtime.world().objectCount(), seed, runtime.dataFolder().string());
    return 0;
}
