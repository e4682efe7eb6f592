// Feeds content files of every kind through the content loaders: settings assets (animator controllers
// among them), templates, scenes, project.json, the input action map and the audio catalogue. The
// loader is picked from the first key of the file, so that each seed keeps to its own loader while its
// mutations are free to wander to another. A ContentException is the loaders' documented answer to bad
// content; anything else that escapes, and every crash or sanitizer report, is a finding.
//
// Each input gets a fresh Runtime over a content folder made once per process: the sample content, the
// content tests' fixture pack over it, and a project that lists the fuzzed scene.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

#include "engine/animation/AnimationTypes.h"
#include "engine/audio/AudioCatalogue.h"
#include "engine/content/ContentException.h"
#include "engine/content/ContentSystem.h"
#include "engine/content/Template.h"
#include "engine/content/detail/ContentJson.h"
#include "engine/core/Log.h"
#include "engine/input/InputActionAsset.h"
#include "engine/runtime/Runtime.h"
#include "tests/engine/content/ContentTestTypes.h"

namespace {

namespace fs = std::filesystem;

enum class Kind
{
    Asset,
    Template,
    Scene,
    Project,
    InputMap,
    AudioCatalogue,
};

constexpr const char* FUZZ_SCENE = "Fuzz";
constexpr const char* ASSET_PATH = "fuzz/Input.asset.json";
constexpr const char* TEMPLATE_PATH = "fuzz/Input.template.json";
constexpr const char* SCENE_PATH = "fuzz/Input.scene.json";
constexpr const char* INPUT_MAP_NAME = "input/Fuzz.inputactions.json";
constexpr const char* CATALOGUE_NAME = "audio/fuzz.catalogue.json";

struct Folders
{
    fs::path root;    // everything of this process
    fs::path content; // the content folder of the asset, template and scene loads
    fs::path project; // a content folder holding only the fuzzed project.json
    fs::path data;
};

Folders s_folders;

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The first key of a JSON object text, or "" when the text does not start like one.
std::string_view FirstKey(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && IsSpace(text[i]))
        ++i;
    if (i == text.size() || text[i] != '{') return {};
    ++i;
    while (i < text.size() && IsSpace(text[i]))
        ++i;
    if (i == text.size() || text[i] != '"') return {};
    std::size_t end = text.find('"', i + 1);
    return end == std::string_view::npos ? std::string_view() : text.substr(i + 1, end - i - 1);
}

Kind KindOf(std::string_view text)
{
    std::string_view key = FirstKey(text);
    if (key == "objects") return Kind::Scene;
    if (key == "type" || key == "fields") return Kind::Asset;
    if (key == "maps") return Kind::InputMap;
    if (key == "banks" || key == "buses" || key == "events") return Kind::AudioCatalogue;
    for (std::string_view projectKey :
         {"layers", "tags", "time", "physics", "quality", "scenes", "navigation"})
        if (key == projectKey) return Kind::Project;
    return Kind::Template;
}

void WriteFile(const fs::path& path, std::string_view text)
{
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

void RemoveFolders()
{
    std::error_code error;
    fs::remove_all(s_folders.root, error);
}

void MakeFolders()
{
    const fs::path source = VEX_SOURCE_DIR;
    s_folders.root = fs::temp_directory_path() / ("vexmoor-fuzz-content-" + std::to_string(::getpid()));
    s_folders.content = s_folders.root / "content";
    s_folders.project = s_folders.root / "project";
    s_folders.data = s_folders.root / "data";
    RemoveFolders();
    const fs::path fixtures = source / "tests/engine/content/fixtures";
    const auto options = fs::copy_options::recursive | fs::copy_options::overwrite_existing;
    fs::create_directories(s_folders.content);
    fs::copy(source / "content", s_folders.content, options);
    fs::copy(fixtures, s_folders.content, options);
    fs::create_directories(s_folders.project);
    fs::create_directories(s_folders.data);

    std::ifstream in(fixtures / "project.json");
    nlohmann::ordered_json project = nlohmann::ordered_json::parse(in);
    project["scenes"].push_back({{"name", FUZZ_SCENE}, {"path", SCENE_PATH}});
    WriteFile(s_folders.content / "project.json", project.dump(2));
    std::atexit(RemoveFolders);
}

void Load(Kind kind, std::string_view text)
{
    switch (kind) {
    case Kind::InputMap:
        engine::InputActionAsset::FromText(text, INPUT_MAP_NAME);
        return;
    case Kind::AudioCatalogue:
        engine::AudioCatalogue::FromText(text, CATALOGUE_NAME);
        return;
    default:
        break;
    }

    engine::RuntimeSettings settings;
    settings.seed = 1;
    settings.dataFolder = s_folders.data;
    settings.contentFolder = s_folders.content;
    engine::Runtime runtime(settings);
    engine::ContentSystem& content = runtime.Get<engine::ContentSystem>();
    switch (kind) {
    case Kind::Asset: {
        WriteFile(s_folders.content / ASSET_PATH, text);
        engine::ScriptableAsset* asset = content.assets().Load(ASSET_PATH);
        // Writing it back covers the writer with every value the reader let through.
        engine::AssetToJson(*asset).dump();
        break;
    }
    case Kind::Template: {
        WriteFile(s_folders.content / TEMPLATE_PATH, text);
        const auto* original = content.assets().Load<engine::Template>(TEMPLATE_PATH);
        engine::GameObject* copy = engine::Instantiate(*original);
        engine::WriteTemplate(*copy).dump();
        break;
    }
    case Kind::Scene:
        WriteFile(s_folders.content / SCENE_PATH, text);
        content.LoadScene(FUZZ_SCENE, engine::LoadSceneMode::Single);
        break;
    case Kind::Project:
        WriteFile(s_folders.project / engine::ProjectSettings::FILE_NAME, text);
        content.SetContentRoot(s_folders.project);
        break;
    default:
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    engine::Debug::SetConsoleEnabled(false);
    contenttest::RegisterTestTypes();
    engine::RegisterAnimationTypes(engine::TypeRegistry::Global());
    MakeFolders();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        Load(KindOf(text), text);
    } catch (const engine::ContentException&) {
        // Bad content, reported as such.
    }
    return 0;
}
