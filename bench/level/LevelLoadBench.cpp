// Loading a sample level's scene as the level director does, against parsing its JSON alone, in the same
// run. For each level (the Siege, the heaviest; the story's first scene; the survival yard; the practice
// pipes, the largest template): BM_ParseLevelJson parses the texts of the level's scene file and of its
// template (the level's own objects) with nlohmann-json and drops them; BM_LoadLevelScene loads the scene
// file asynchronously by its path, as the level's scene settings do, over the frames it takes (reading,
// building, fields, integration with the scene-loaded event), then instantiates the level's template into
// it; the frames are those of the boot scene's persistent managers, as in the game. It reports its time
// without the navigation mesh's as a multiple of the parse ("x_parse"; the goal is at most 3), and with it
// ("x_parse_with_mesh").
//
// No sample scene has a baked navigation mesh, so each load also builds the scene's mesh from its
// geometry when the scene-loaded event comes; the benchmark times that handler alone ("mesh_ms": the
// navigation system's is the only one, timed from handlers added just before and just after it).
// BM_LoadBakedLevelScene loads the same scenes from a copy of the content folder (links to its files)
// to which each scene's mesh has been baked beside the scene file, as a shipped game's content has it:
// the load then reads the mesh instead of building it.

#include "CrowdRatio.h"
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/content/AssetDatabase.h"
#include "engine/content/ContentSystem.h"
#include "engine/content/Template.h"
#include "engine/content/TypeRegistry.h"
#include "engine/content/detail/JsonArchive.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/testing/Harness.h"
#include "game/core/GameBoot.h"
#include "game/level/LevelSettings.h"
#include "game/level/SceneSettings.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Level
{
    const char* name;
    const char* path;
};

constexpr Level LEVELS[] = {
    {"Siege", "settings/levels/Siege.asset.json"},
    {"Story", "settings/levels/Story.asset.json"},
    {"Survival", "settings/levels/Survival.asset.json"},
    {"Practice Pipes", "settings/levels/Practice Pipes.asset.json"},
};

constexpr int MAX_LOAD_FRAMES = 20;

std::string ReadText(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A copy of the content folder made of links to its files, whose scene folders are folders of their own
// that baked meshes can be written to; removed with it.
class LinkedContent
{
public:
    explicit LinkedContent(const std::filesystem::path& content)
        : m_root(std::filesystem::temp_directory_path() /
                 ("vexmoor-level-load-" + std::to_string(::getpid())))
    {
        namespace fs = std::filesystem;
        fs::remove_all(m_root);
        Link(content, m_root);
    }
    ~LinkedContent()
    {
        std::error_code error;
        std::filesystem::remove_all(m_root, error);
    }
    LinkedContent(const LinkedContent&) = delete;
    LinkedContent& operator=(const LinkedContent&) = delete;

    const std::filesystem::path& root() const { return m_root; }

private:
    // Links every entry of `from` into `to`, but the scene folders, which are made and linked into.
    static void Link(const std::filesystem::path& from, const std::filesystem::path& to)
    {
        namespace fs = std::filesystem;
        fs::create_directories(to);
        for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
            const fs::path name = entry.path().filename();
            const bool scenes = name == "scenes" || name == "levels";
            if (scenes && entry.is_directory())
                Link(entry.path(), to / name);
            else
                fs::create_symlink(fs::absolute(entry.path()), to / name);
        }
    }

    std::filesystem::path m_root;
};

// The game booted on its first scene, as the app does before a level; the levels' first scenes.
// `contentRoot` (empty: the source's content folder) is where the content is read.
class Game
{
public:
    struct Scene
    {
        std::string scenePath;
        engine::Template* levelObjects = nullptr;
        std::vector<std::string> texts; // the scene file's and the template's
        std::size_t bytes = 0;
    };

    explicit Game(const std::filesystem::path& contentRoot = {})
    {
        Vexmoor::RegisterGameTypes(engine::TypeRegistry::Global());
        engine::ContentSystem& content = m_harness.runtime().Get<engine::ContentSystem>();
        if (!contentRoot.empty()) content.SetContentRoot(contentRoot);
        // The navigation system's scene-loaded handler, added by the boot, between these two.
        engine::World& world = m_harness.world();
        world.sceneLoaded.Add([this](engine::Scene, engine::LoadSceneMode) { m_meshStart = Clock::now(); });
        Vexmoor::BootGame(m_harness.runtime());
        world.sceneLoaded.Add([this](engine::Scene, engine::LoadSceneMode) {
            m_meshSeconds += std::chrono::duration<double>(Clock::now() - m_meshStart).count();
        });
        engine::SceneManager::LoadScene("Boot");
        m_harness.Step();
        const std::filesystem::path root = content.assets().root();
        for (const Level& level : LEVELS) {
            auto* settings = content.assets().Load<Vexmoor::LevelSettings>(level.path);
            const Vexmoor::LevelSettingScene& entry = settings->scenes.at(0);
            Scene scene;
            scene.scenePath = entry.sceneSettings->SceneReference().path();
            scene.levelObjects = entry.templateObject.get();
            scene.texts.push_back(ReadText(root / scene.scenePath));
            if (scene.levelObjects != nullptr)
                scene.texts.push_back(ReadText(root / scene.levelObjects->assetPath()));
            for (const std::string& text : scene.texts)
                scene.bytes += text.size();
            m_scenes.push_back(std::move(scene));
        }
    }

    const Scene& scene(int index) const { return m_scenes.at(static_cast<std::size_t>(index)); }

    // Loads the scene as the level's scene settings do and places the level's objects in it; answers
    // the loaded scene (invalid when the load failed), and adds the time of its navigation mesh's
    // making to `meshSeconds`.
    [[gnu::noinline]] engine::Scene Load(const Scene& scene, double& meshSeconds)
    {
        m_meshSeconds = 0.0;
        auto load = engine::ContentSystem::Current().LoadScenePathAsync(
            scene.scenePath, engine::LoadSceneMode::Additive, true, 0, false);
        for (int i = 0; i < MAX_LOAD_FRAMES && !load->isDone(); ++i)
            m_harness.Step();
        meshSeconds += m_meshSeconds;
        const engine::Scene loaded = load->scene();
        if (!load->isDone() || !loaded.isLoaded()) return {};
        if (scene.levelObjects != nullptr) {
            engine::GameObject* objects = engine::Instantiate(*scene.levelObjects);
            engine::SceneManager::MoveGameObjectToScene(objects, loaded);
        }
        return loaded;
    }

    // Bakes each level scene's mesh beside its scene file: loads it (the mesh is built) and saves the
    // mesh.
    void BakeMeshes()
    {
        double meshSeconds = 0.0;
        for (const Scene& scene : m_scenes) {
            const engine::Scene loaded = Load(scene, meshSeconds);
            if (!loaded.IsValid()) continue;
            if (std::shared_ptr<engine::NavMesh> mesh = engine::NavigationSystem::Current().meshOf(loaded))
                mesh->Save(engine::NavigationSystem::BakedFileOf(loaded));
            Unload(loaded);
        }
    }

    void Unload(engine::Scene scene)
    {
        auto unload = engine::SceneManager::UnloadSceneAsync(scene);
        for (int i = 0; unload && i < MAX_LOAD_FRAMES && !unload->isDone(); ++i)
            m_harness.Step();
        m_harness.Step();
    }

private:
    engine::testing::Harness m_harness;
    std::vector<Scene> m_scenes;
    Clock::time_point m_meshStart;
    double m_meshSeconds = 0.0;
};

// One game at a time (each has its runtime): the one on the source's content, or the one on the
// linked content with the baked meshes.
Game& Shared(bool baked = false)
{
    static std::unique_ptr<LinkedContent> s_linked;
    static std::unique_ptr<Game> s_game;
    static bool s_baked = false;
    if (s_game == nullptr || s_baked != baked) {
        s_game.reset();
        if (baked) {
            s_linked =
                std::make_unique<LinkedContent>(std::filesystem::path(VEX_BENCH_SOURCE_DIR) / "content");
            s_game = std::make_unique<Game>(s_linked->root());
            s_game->BakeMeshes();
        } else {
            s_game = std::make_unique<Game>();
        }
        s_baked = baked;
    }
    return *s_game;
}

std::map<int, double> s_parseSeconds;

void BM_ParseLevelJson(benchmark::State& state)
{
    const int index = static_cast<int>(state.range(0));
    const Game::Scene& scene = Shared().scene(index);
    double total = 0.0;
    for (auto _ : state) {
        // The parsed documents are dropped inside the timing, as the load drops its own.
        const Clock::time_point start = Clock::now();
        for (const std::string& text : scene.texts) {
            engine::Json parsed = engine::Json::parse(text);
            benchmark::DoNotOptimize(parsed);
        }
        total += std::chrono::duration<double>(Clock::now() - start).count();
    }
    s_parseSeconds[index] = total / static_cast<double>(state.iterations());
    state.counters["ms"] = s_parseSeconds[index] * 1000.0;
    state.counters["bytes"] = static_cast<double>(scene.bytes);
}

void LoadLevelScene(benchmark::State& state, bool baked)
{
    const int index = static_cast<int>(state.range(0));
    Game& game = Shared(baked);
    const Game::Scene& scene = game.scene(index);
    double total = 0.0;
    double mesh = 0.0;
    std::size_t objects = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        const engine::Scene loaded = game.Load(scene, mesh);
        total += std::chrono::duration<double>(Clock::now() - start).count();
        state.PauseTiming();
        if (!loaded.IsValid()) {
            state.SkipWithError("the scene did not load");
            break;
        }
        objects = loaded.rootCount();
        game.Unload(loaded);
        state.ResumeTiming();
    }
    const double iterations = static_cast<double>(state.iterations());
    const double seconds = total / iterations;
    const double meshSeconds = mesh / iterations;
    state.counters["ms"] = seconds * 1000.0;
    state.counters["mesh_ms"] = meshSeconds * 1000.0;
    state.counters["roots"] = static_cast<double>(objects);
    const double parse = s_parseSeconds[index];
    if (parse <= 0.0) return;
    state.counters["x_parse"] = (seconds - meshSeconds) / parse;
    state.counters["x_parse_with_mesh"] = seconds / parse;
}

void BM_LoadLevelScene(benchmark::State& state)
{
    LoadLevelScene(state, false);
}

void BM_LoadBakedLevelScene(benchmark::State& state)
{
    LoadLevelScene(state, true);
}

void Levels(benchmark::internal::Benchmark* benchmark)
{
    for (int i = 0; i < static_cast<int>(std::size(LEVELS)); ++i)
        benchmark->Arg(i);
    benchmark->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_ParseLevelJson)->Apply(Levels);
BENCHMARK(BM_LoadLevelScene)->Apply(Levels);
BENCHMARK(BM_LoadBakedLevelScene)->Apply(Levels);

} // namespace

int main(int argc, char** argv)
{
    return vexbench::RunGameBenchmarks(argc, argv, VEX_BENCH_SOURCE_DIR, nullptr, [] {
        for (int i = 0; i < static_cast<int>(std::size(LEVELS)); ++i)
            std::printf("level %d: %s (%s)\n", i, LEVELS[i].name, LEVELS[i].path);
    });
}
