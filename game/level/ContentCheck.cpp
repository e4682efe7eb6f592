/*
 * Loads a content folder file by file and gathers the failures into one report instead of stopping
 * at the first. Run sorts the files by kind with FindFiles, then passes each load through
 * ErrorList::Guard, which turns exceptions into lines of report.errors. The order matters:
 * settings assets come first, since PlayableLevels later looks them up in the same database to
 * choose the levels for LevelContentCheck. Templates are built in a scratch scene that is unloaded
 * before the scene files are checked.
 */
#include "game/level/ContentCheck.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string_view>
#include <unordered_set>

#include "engine/audio/AudioCatalogue.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/ContentException.h"
#include "engine/content/ContentSystem.h"
#include "engine/content/ProjectSettings.h"
#include "engine/content/Template.h"
#include "engine/input/InputActionAsset.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/level/LevelContentCheck.h"
#include "game/level/LevelDatabase.h"
#include "game/level/LevelSettings.h"
#include "game/level/StartGameSettings.h"

namespace Vexmoor {

namespace {

namespace fs = std::filesystem;

// The whole double suffix is compared, so a JSON file with another ending, such as project.json,
// falls into none of the lists.
constexpr std::string_view ASSET_SUFFIX = ".asset.json";
constexpr std::string_view TEMPLATE_SUFFIX = ".template.json";
constexpr std::string_view SCENE_SUFFIX = ".scene.json";
constexpr std::string_view INPUT_SUFFIX = ".inputactions.json";
constexpr std::string_view CATALOGUE_SUFFIX = ".catalogue.json";

// The content files of each kind, as content paths in path order.
struct ContentFiles
{
    std::vector<std::string> assets;
    std::vector<std::string> templates;
    std::vector<std::string> scenes;
    std::vector<std::string> inputs;
    std::vector<std::string> catalogues;
};

// The text of a content file; a file that cannot be read is a content error.
std::string ReadText(const fs::path& root, const std::string& path)
{
    // Binary mode keeps the bytes as stored, without line ending translation. An empty file gives
    // an empty string, which is left to the parser to judge.
    std::ifstream stream(root / path, std::ios::binary);
    if (!stream) throw engine::ContentException(path, "", "cannot be read");
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

// The errors in the order met, each once, on one line.
class ErrorList
{
public:
    // Keeps a reference, so the vector must outlive this object; Run declares its report before
    // the list for that reason.
    explicit ErrorList(std::vector<std::string>& errors) : m_errors(errors) {}

    void Add(std::string line)
    {
        // Line breaks are replaced before the duplicate test, so messages that differ only in a
        // break against a space count as the same error.
        std::replace(line.begin(), line.end(), '\n', ' ');
        // insert copies the line into m_seen, so the line can still be moved into m_errors
        // afterwards.
        if (m_seen.insert(line).second) m_errors.push_back(std::move(line));
    }

    // Runs the load of one file: its content error as the error names it, any other failure
    // prefixed with the file.
    void Guard(const std::string& path, const std::function<void()>& load)
    {
        try {
            load();
        } catch (const engine::ContentException& error) {
            // An exception that names its own file keeps its message, because that file may be
            // another one than path, for instance an asset that the loaded file refers to.
            Add(error.file().empty() ? fmt::format("{}: {}", path, error.what()) : error.what());
        } catch (const std::exception& error) {
            const std::string_view message = error.what();
            // Avoids naming the file twice: for path a.scene.json, "bad value" becomes
            // "a.scene.json: bad value", while a message that already starts with a.scene.json
            // stays as it is.
            Add(message.starts_with(path) ? std::string(message) : fmt::format("{}: {}", path, message));
        }
    }

private:
    std::vector<std::string>& m_errors;
    std::unordered_set<std::string> m_seen;
};

ContentFiles FindFiles(const fs::path& root, ErrorList& errors)
{
    ContentFiles files;
    std::error_code error;
    // With the error code overload a missing or unreadable root does not throw; it becomes one
    // reported error and empty lists, so the loops over files in Run do nothing.
    fs::recursive_directory_iterator it(root, error);
    if (error) {
        errors.Add(fmt::format("{}: the content folder cannot be read: {}", root.string(), error.message()));
        return files;
    }
    for (fs::recursive_directory_iterator end; !error && it != end; it.increment(error)) {
        if (!it->is_regular_file(error)) continue;
        // Relative to the root and with forward slashes on every platform, the form in which the
        // paths go to the asset database and into the report.
        const std::string path = it->path().lexically_relative(root).generic_string();
        if (path.ends_with(ASSET_SUFFIX))
            files.assets.push_back(path);
        else if (path.ends_with(TEMPLATE_SUFFIX))
            files.templates.push_back(path);
        else if (path.ends_with(SCENE_SUFFIX))
            files.scenes.push_back(path);
        else if (path.ends_with(INPUT_SUFFIX))
            files.inputs.push_back(path);
        else if (path.ends_with(CATALOGUE_SUFFIX))
            files.catalogues.push_back(path);
    }
    // The directory iterator gives no fixed order. Sorting makes the report repeatable and settles
    // which file is the first to meet a shared error.
    for (std::vector<std::string>* list :
         {&files.assets, &files.templates, &files.scenes, &files.inputs, &files.catalogues})
        std::sort(list->begin(), list->end());
    return files;
}

// The levels that can be played: those with a scene, and those that a list of levels names.
std::vector<LevelSettings*> PlayableLevels(engine::AssetDatabase& assets,
                                           const std::vector<std::string>& paths)
{
    std::vector<LevelSettings*> levels;
    std::set<const LevelSettings*> taken;
    // The set answers whether a level was already taken, and the vector keeps the order of taking.
    // Null references are dropped here, so callers can pass them on unchecked.
    const auto take = [&](LevelSettings* level) {
        if (level != nullptr && taken.insert(level).second) levels.push_back(level);
    };
    std::vector<LevelSettings*> all;
    for (const std::string& path : paths) {
        // A null result fails all three casts and is passed over.
        engine::ScriptableAsset* asset = assets.Find(path);
        if (auto* level = dynamic_cast<LevelSettings*>(asset)) {
            all.push_back(level);
            if (!level->scenes.empty()) take(level);
        } else if (auto* database = dynamic_cast<LevelDatabase*>(asset)) {
            for (const engine::Ref<LevelSettings>& listed : database->GetElements())
                take(listed.get());
        } else if (auto* start = dynamic_cast<StartGameSettings*>(asset)) {
            for (const engine::Ref<LevelSettings>& granted : start->Levels())
                take(granted.get());
        }
    }
    // Runs over every level found, including those not taken themselves, so one pass is enough
    // without following chains. If A has a scene and unlocks B, and B without a scene requires C,
    // the first loop takes A and this one adds B and C.
    for (const LevelSettings* level : all)
        for (const auto* list : {&level->unlockLevels, &level->requiredLevels})
            for (const engine::Ref<LevelSettings>& named : *list)
                take(named.get());
    return levels;
}

} // namespace

ContentCheck::Report ContentCheck::Run(engine::ContentSystem& content)
{
    Report report;
    ErrorList errors(report.errors);
    engine::AssetDatabase& assets = content.assets();
    const fs::path root = assets.root();

    errors.Guard(engine::ProjectSettings::FILE_NAME, [&] { content.ReloadProject(); });
    const ContentFiles files = FindFiles(root, errors);

    for (const std::string& path : files.assets)
        errors.Guard(path, [&] { assets.Load<engine::ScriptableAsset>(path); });
    // Counts the files found, including those that failed to load; the other file counts work the
    // same way.
    report.assets = files.assets.size();

    engine::Scene scratch = engine::SceneManager::CreateScene("Content Check");
    engine::GameObject* holder = engine::GameObject::Create("Content Check Templates");
    engine::SceneManager::MoveGameObjectToScene(holder, scratch);
    // Must come before the first Instantiate: the copies are created under this holder, and its
    // inactive state is what keeps their hooks from running.
    holder->SetActive(false);
    for (const std::string& path : files.templates)
        errors.Guard(path, [&] {
            engine::GameObject* copy =
                engine::Instantiate(*assets.Load<engine::Template>(path), holder->transform());
            engine::DestroyImmediate(copy);
        });
    // The holder was moved into the scratch scene, so it goes away with it.
    engine::SceneManager::UnloadScene(scratch);
    report.templates = files.templates.size();

    for (const std::string& path : files.scenes)
        errors.Guard(path, [&] { content.CheckScenePath(path); });
    report.scenes = files.scenes.size();

    // The parsed result is dropped here and for the catalogues below; what counts is whether
    // parsing throws.
    for (const std::string& path : files.inputs)
        errors.Guard(path, [&] { engine::InputActionAsset::FromText(ReadText(root, path), path); });
    for (const std::string& path : files.catalogues)
        errors.Guard(path, [&] { engine::AudioCatalogue::FromText(ReadText(root, path), path); });

    for (LevelSettings* level : PlayableLevels(assets, files.assets)) {
        // Counts the level whether or not its check finds errors.
        ++report.levels;
        for (std::string& error : LevelContentCheck::Check(*level))
            errors.Add(std::move(error));
    }
    return report;
}

ContentCheck::Report ContentCheck::Run(engine::ContentSystem& content, const std::filesystem::path& folder)
{
    try {
        content.SetContentRoot(folder);
    } catch (const engine::ContentException&) {
        // The root is set; the check reads the project again and reports what is wrong with it.
    }
    return Run(content);
}

} // namespace Vexmoor
