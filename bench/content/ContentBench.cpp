// Loading a scene of 5,000 objects with three components each, against parsing the same JSON text
// alone with nlohmann-json, in the same run. The load benchmark reports its time as a multiple of
// the parse time ("x_parse"; the goal is at most 3), and so does the content module's own parse (the
// one every loader uses, with its checks and positions; the goal is at most 1.2).

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/content/ContentSystem.h"
#include "engine/content/TypeRegistry.h"
#include "engine/content/detail/JsonArchive.h"
#include "engine/content/detail/JsonText.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"

namespace {

// The enumerators take the values 0 and 1, and EnumNames<Team> below repeats those numbers beside
// the names, so a change to one has to be made in the other.
enum class Team
{
    Player,
    Zombies,
};

} // namespace

// An explicit specialization has to stand in a namespace that encloses the engine template, hence
// the unnamed namespace is closed before it and opened again after it. It also has to come before
// the code that uses Team as a field.
template <> struct engine::EnumNames<Team>
{
    // The scene text writes the team by name: "Zombies" in the JSON stands for the value 1,
    // Team::Zombies.
    static constexpr EnumEntry entries[] = {{"Player", 0}, {"Zombies", 1}};
};

namespace {

// The field names given in VisitFields are the keys that Object() writes, so the two must change
// together. The text gives 80, 0.25 and "Zombies", none of them the default here, so a field that
// was not loaded could be told from one that was.
class Health : public engine::Behaviour
{
public:
    int health = 100;
    float armour = 0.0f;
    Team team = Team::Player;
    void VisitFields(engine::FieldVisitor& visitor) override
    {
        // The base class visits its own fields first, then the component adds its own; Mover and
        // Link do the same.
        Behaviour::VisitFields(visitor);
        engine::Field(visitor, "health", health);
        engine::Field(visitor, "armour", armour);
        engine::Field(visitor, "team", team);
    }
};

class Mover : public engine::Behaviour
{
public:
    engine::Vector3 velocity;
    float speed = 1.0f;
    std::string path;
    void VisitFields(engine::FieldVisitor& visitor) override
    {
        Behaviour::VisitFields(visitor);
        engine::Field(visitor, "velocity", velocity);
        engine::Field(visitor, "speed", speed);
        engine::Field(visitor, "path", path);
    }
};

// The component that makes the load resolve references: each Link in the scene points to a Health
// component by its id.
class Link : public engine::Behaviour
{
public:
    engine::Ref<Health> target;
    std::vector<int> weights;
    void VisitFields(engine::FieldVisitor& visitor) override
    {
        Behaviour::VisitFields(visitor);
        engine::Field(visitor, "target", target);
        engine::Field(visitor, "weights", weights);
    }
};

constexpr int ROOTS = 1250;
constexpr int CHILDREN = 3; // 1,250 x (1 + 3) = 5,000 objects

// Writes one object with its three components but leaves its closing brace out, so that
// SceneText() can add children before closing it. The Health component takes the object's id plus
// one, and targetId is an object's id, from which the reference to that object's Health is made
// the same way: object 1 has Health 2, and a Link with targetId 1 refers to 2.
std::string Object(int id, const std::string& name, int targetId)
{
    return "{\"id\": " + std::to_string(id) + ", \"name\": \"" + name +
           "\", \"transform\": {\"localPosition\": [" + std::to_string(id % 17) + ", 0.5, " +
           std::to_string(id % 5) +
           "]}, \"components\": [{\"type\": \"Health\", \"id\": " + std::to_string(id + 1) +
           ", \"fields\": {\"health\": 80, \"armour\": 0.25, \"team\": \"Zombies\"}}, {\"type\": \"Mover\", "
           "\"fields\": {\"velocity\": [0, 0, 1.5], \"speed\": 2.5, \"path\": \"patrol-a\"}}, {\"type\": "
           "\"Link\", "
           "\"fields\": {\"target\": {\"ref\": " +
           std::to_string(targetId + 1) + "}, \"weights\": [1, 2, 3]}}]";
}

// Ids go up by ten per object, which leaves room for the Health id beside each. The first root is
// 1 with children 11, 21 and 31, the second root is 41, and the last object is 49991. A root and
// its children all link to the root's Health, so for the first four objects the reference is 2.
std::string SceneText()
{
    std::string text = "{\"objects\": [\n";
    int id = 1;
    for (int root = 0; root < ROOTS; ++root) {
        int rootId = id;
        id += 10;
        // The separator goes before every entry but the first, since JSON allows no trailing
        // comma.
        text += root > 0 ? ",\n" : "";
        text += Object(rootId, "Zombie " + std::to_string(root), rootId) + ", \"children\": [";
        for (int child = 0; child < CHILDREN; ++child) {
            text += child > 0 ? ", " : "";
            text += Object(id, "Part " + std::to_string(child), rootId) + "}";
            id += 10;
        }
        text += "]}";
    }
    return text + "\n]}\n";
}

// Owns the scene text and the folder on disk that holds it. The text is kept so that the parse
// benchmarks read from memory exactly what the load benchmark reads from the file.
struct Fixture
{
    std::string text = SceneText();
    // The process id in the folder's name keeps two runs at the same time out of each other's
    // files.
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("vexmoor-content-bench-" + std::to_string(::getpid()));
    Fixture()
    {
        std::filesystem::create_directories(root / "scenes");
        // The project file gives the scenes the names by which BM_LoadScene5000Objects loads them.
        std::ofstream(root / "project.json")
            << R"({"scenes": [{"name": "Bench", "path": "scenes/Bench.scene.json"},
                                                               {"name": "Empty", "path": "scenes/Empty.scene.json"}]})";
        // The stream is a temporary, destroyed at the end of the statement, so the file is flushed
        // and closed before a benchmark loads it.
        std::ofstream(root / "scenes/Bench.scene.json") << text;
        std::ofstream(root / "scenes/Empty.scene.json") << R"({"objects": []})";
        engine::TypeRegistry& registry = engine::TypeRegistry::Global();
        registry.RegisterComponent<Health>();
        registry.RegisterComponent<Mover>();
        registry.RegisterComponent<Link>();
    }
    ~Fixture()
    {
        // With an error code, a failed removal is ignored instead of throwing out of a destructor.
        std::error_code error;
        std::filesystem::remove_all(root, error);
    }
};

// The fixture is built on the first call and destroyed at exit. Benchmarks call this before their
// loop, so building the text and writing the files is not timed.
Fixture& Shared()
{
    static Fixture s_fixture;
    return s_fixture;
}

// Seconds per parse, set by BM_ParseSceneJson and read by the two benchmarks after it. It stays
// zero when a filter leaves that benchmark out, and then no "x_parse" is reported.
double s_parseSeconds = 0.0;

using Clock = std::chrono::steady_clock;

void BM_ParseSceneJson(benchmark::State& state)
{
    const std::string& text = Shared().text;
    double total = 0.0;
    for (auto _ : state) {
        // The parsed document is dropped inside the timing, as the load drops its own.
        Clock::time_point start = Clock::now();
        {
            engine::Json parsed = engine::Json::parse(text);
            // Keeps the compiler from treating the parsed value as unused and removing work.
            benchmark::DoNotOptimize(parsed);
        }
        total += std::chrono::duration<double>(Clock::now() - start).count();
    }
    // The library may call the function several times while it looks for an iteration count; each
    // call overwrites this, so the last one's mean stays.
    s_parseSeconds = total / static_cast<double>(state.iterations());
    state.counters["ms"] = s_parseSeconds * 1000.0;
    state.counters["bytes"] = static_cast<double>(text.size());
}
// Benchmarks run in the order they are registered by default, so this one has to stay ahead of
// those that divide by its time.
BENCHMARK(BM_ParseSceneJson)->Unit(benchmark::kMillisecond);

// Differs from BM_ParseSceneJson only in the parse function: the same text, with the document
// again dropped inside the timing, so the ratio compares the parsers alone.
void BM_ParseContentJson(benchmark::State& state)
{
    const std::string& text = Shared().text;
    double total = 0.0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        {
            engine::Json parsed = engine::ParseJsonText<engine::Json>(text, "scenes/Bench.scene.json");
            benchmark::DoNotOptimize(parsed);
        }
        total += std::chrono::duration<double>(Clock::now() - start).count();
    }
    double seconds = total / static_cast<double>(state.iterations());
    state.counters["ms"] = seconds * 1000.0;
    if (s_parseSeconds > 0.0) state.counters["x_parse"] = seconds / s_parseSeconds;
}
BENCHMARK(BM_ParseContentJson)->Unit(benchmark::kMillisecond);

void BM_LoadScene5000Objects(benchmark::State& state)
{
    // Taken before the harness is made, so the component types are registered and the files
    // written before any scene is loaded.
    Fixture& fixture = Shared();
    engine::testing::Harness harness;
    engine::ContentSystem& content = harness.runtime().Get<engine::ContentSystem>();
    content.SetContentRoot(fixture.root);
    // The empty scene stays loaded while "Bench" is added beside it and unloaded again in each
    // iteration.
    engine::SceneManager::LoadScene("Empty");
    double total = 0.0;
    std::size_t objects = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        engine::SceneManager::LoadScene("Bench", engine::LoadSceneMode::Additive);
        total += std::chrono::duration<double>(Clock::now() - start).count();
        // The clock above has already stopped; pausing keeps the count and the unload out of the
        // library's own time too.
        state.PauseTiming();
        // Read while "Bench" is still loaded, as the unload on the next line takes its objects
        // away. The counter shows the last iteration's number.
        objects = harness.world().objectCount();
        engine::SceneManager::UnloadScene(engine::SceneManager::GetSceneByName("Bench"));
        state.ResumeTiming();
    }
    double seconds = total / static_cast<double>(state.iterations());
    state.counters["ms"] = seconds * 1000.0;
    state.counters["objects"] = static_cast<double>(objects);
    // A load of 50 ms against a parse of 20 ms gives 2.5.
    if (s_parseSeconds > 0.0) state.counters["x_parse"] = seconds / s_parseSeconds;
}
BENCHMARK(BM_LoadScene5000Objects)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
