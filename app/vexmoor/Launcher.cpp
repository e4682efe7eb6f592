#include "app/vexmoor/Launcher.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <cmath>
#include <system_error>

#include "engine/content/ContentException.h"
#include "engine/content/ContentSystem.h"
#include "engine/content/ProjectSettings.h"
#include "engine/content/TypeRegistry.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scene.h"
#include "game/core/GameBoot.h"

namespace Vexmoor {

namespace fs = std::filesystem;

namespace {

std::string Absolute(const fs::path& path)
{
    std::error_code error;
    fs::path full = fs::absolute(path, error);
    return (error ? path : full.lexically_normal()).string();
}

} // namespace

std::variant<LaunchOptions, Launcher::Stop> Launcher::ParseArguments(int argc, const char* const* argv)
{
    LaunchOptions options;
    std::string dataFolder;
    std::string contentFolder = options.contentFolder.string();
    CLI::App app{"vexmoor: the game, headless", "vexmoor"};
    app.add_option("--frames", options.frames, "frames to run (0: until the level ends or the game quits)");
    app.add_option("--seed", options.seed, "seed of the global random source");
    app.add_option("--data", dataFolder, "persistent data folder");
    app.add_option("--content", contentFolder, "content folder");
    app.add_option("--fps", options.frameRate, "simulated frames per second");
    app.add_option("--scene", options.firstScene, "the first scene, by its name in the project's scene list");
    app.add_option("--level", options.level, "the level to play, by its content path");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        return Stop{0, app.help()};
    } catch (const CLI::ParseError& error) {
        return Stop{EXIT_USAGE, std::string(error.what()) + " (--help lists the options)"};
    }
    if (options.frames < 0)
        return Stop{EXIT_USAGE, fmt::format("--frames {}: the number of frames to run is 0 (until the game "
                                            "quits) or more",
                                            options.frames)};
    if (!std::isfinite(options.frameRate) || options.frameRate <= 0.0)
        return Stop{EXIT_USAGE, fmt::format("--fps {}: the frame rate is a positive finite number of frames "
                                            "per second",
                                            options.frameRate)};
    options.dataFolder = dataFolder;
    options.contentFolder = contentFolder;
    return options;
}

std::optional<std::string> Launcher::PrepareFolders(const LaunchOptions& options)
{
    std::error_code error;
    const fs::path& content = options.contentFolder;
    const fs::file_status contentStatus = fs::status(content, error);
    if (!fs::exists(contentStatus))
        return fmt::format("--content {}: the content folder does not exist (looked for {})",
                           content.string(), Absolute(content));
    if (!fs::is_directory(contentStatus))
        return fmt::format("--content {}: {} is not a folder", content.string(), Absolute(content));
    const fs::path project = content / engine::ProjectSettings::FILE_NAME;
    if (!fs::is_regular_file(project, error))
        return fmt::format("--content {}: the content folder has no {} (looked for {})", content.string(),
                           engine::ProjectSettings::FILE_NAME, Absolute(project));

    const fs::path& data = options.dataFolder;
    if (data.empty()) return std::nullopt;
    const fs::file_status dataStatus = fs::status(data, error);
    if (fs::exists(dataStatus) && !fs::is_directory(dataStatus))
        return fmt::format("--data {}: {} is not a folder", data.string(), Absolute(data));
    if (!fs::exists(dataStatus)) {
        fs::create_directories(data, error);
        if (error)
            return fmt::format("--data {}: the folder {} cannot be made: {}", data.string(), Absolute(data),
                               error.message());
    }
    return std::nullopt;
}

void Launcher::Boot(engine::Runtime& runtime, const LaunchOptions& options)
{
    RegisterGameTypes(engine::TypeRegistry::Global());
    runtime.Get<engine::ContentSystem>();
    BootGame(runtime);
    engine::SceneManager::LoadScene(options.firstScene);
}

std::string Launcher::Describe(const engine::ContentException& error, const fs::path& contentFolder)
{
    if (error.file().empty()) return error.what();
    fs::path file = error.file();
    std::string text = file.is_relative() ? Absolute(contentFolder / file) : file.string();
    if (!error.field().empty()) text += ": " + error.field();
    return text + ": " + error.problem();
}

} // namespace Vexmoor
