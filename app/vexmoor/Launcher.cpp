#include "app/vexmoor/Launcher.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <array>
#include <charconv>
#include <cmath>
#include <system_error>
#include <utility>

#include "engine/content/ContentException.h"
#include "engine/content/ContentSystem.h"
#include "engine/content/ProjectSettings.h"
#include "engine/content/TypeRegistry.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Files.h"
#include "game/core/GameBoot.h"
#include "game/level/ContentCheck.h"

namespace Vexmoor {

namespace fs = std::filesystem;

namespace {

std::string Absolute(const fs::path& path)
{
    std::error_code error;
    fs::path full = fs::absolute(path, error);
    return (error ? path : full.lexically_normal()).string();
}

constexpr std::array<std::pair<std::string_view, AppEvent::Kind>, 5> APP_EVENT_NAMES = {{
    {"pause", AppEvent::Kind::Pause},
    {"resume", AppEvent::Kind::Resume},
    {"lose-focus", AppEvent::Kind::LoseFocus},
    {"regain-focus", AppEvent::Kind::RegainFocus},
    {"quit", AppEvent::Kind::Quit},
}};

// "FRAME:EVENT"; nothing when the text is not one.
std::optional<AppEvent> ParseAppEvent(std::string_view text)
{
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    AppEvent event;
    const char* first = text.data();
    const char* last = text.data() + colon;
    const auto [end, error] = std::from_chars(first, last, event.frame);
    if (error != std::errc() || end != last || event.frame < 0) return std::nullopt;
    const std::string_view name = text.substr(colon + 1);
    for (const auto& [known, kind] : APP_EVENT_NAMES)
        if (name == known) {
            event.kind = kind;
            return event;
        }
    return std::nullopt;
}

// The file the data folder's write check makes and removes.
constexpr const char* WRITE_CHECK_FILE = "vexmoor-write-check.tmp";

} // namespace

std::variant<LaunchOptions, Launcher::Stop> Launcher::ParseArguments(int argc, const char* const* argv)
{
    LaunchOptions options;
    std::string dataFolder;
    std::string contentFolder = options.contentFolder.string();
    CLI::App app{"vexmoor: the game, headless", "vexmoor"};
    app.add_option("--frames", options.frames,
                   "frames to run in all, the boot's included (0: until the game quits and its save is "
                   "written; without a next level, until the level has ended and its save is written)");
    app.add_option("--seed", options.seed, "seed of the global random source");
    app.add_option(
        "--data", dataFolder,
        "persistent data folder: the saved game, preferences, logs (default: $XDG_DATA_HOME/vexmoor "
        "when XDG_DATA_HOME is an absolute path, else ~/.local/share/vexmoor); a second run on "
        "the same folder continues the saved game");
    app.add_option("--content", contentFolder, "content folder");
    app.add_option("--fps", options.frameRate, "simulated frames per second");
    app.add_option("--scene", options.firstScene, "the first scene, by its name in the project's scene list");
    app.add_option("--level", options.level, "the level to play to its end, by its content path")
        ->capture_default_str();
    app.add_option("--next-level", options.nextLevel,
                   "the level played after the first one's score screen and the store, by its content "
                   "path: started from the home map and left by the pause menu's home, then the game quits "
                   "(\"\": the run ends at the first level's end)")
        ->capture_default_str();
    app.add_flag("--check-content", options.checkContent,
                 "check the content folder instead of playing: load every asset, template, scene and "
                 "playable level, print each content error on a line of its own (its file and field), "
                 "exit 0 when there is none and 1 otherwise");
    std::string autoplay = "on";
    app.add_option("--autoplay", autoplay,
                   fmt::format("on: a scripted player taps through the screens and plays the level; off: the "
                               "frames run with no input but the --app-event ones (the boot screen boots and "
                               "waits on its privacy policy); with --frames 0 such a run ends when the game "
                               "quits, or after {} frames",
                               MAX_FRAMES))
        ->capture_default_str();
    std::vector<std::string> appEvents;
    app.add_option("--app-event", appEvents,
                   "FRAME:EVENT, repeatable: after frame FRAME (0: before the first) the platform reports "
                   "EVENT (pause, resume, lose-focus, regain-focus, quit)");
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
    if (autoplay != "on" && autoplay != "off")
        return Stop{EXIT_USAGE, fmt::format("--autoplay {}: autoplay is on or off", autoplay)};
    options.autoplay = autoplay == "on";
    for (const std::string& text : appEvents) {
        std::optional<AppEvent> event = ParseAppEvent(text);
        if (!event)
            return Stop{EXIT_USAGE,
                        fmt::format("--app-event {}: an application event is FRAME:EVENT, FRAME 0 or "
                                    "more and EVENT one of pause, resume, lose-focus, "
                                    "regain-focus, quit",
                                    text)};
        options.appEvents.push_back(*event);
    }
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

std::optional<std::string> Launcher::CheckDataFolderWrites(const fs::path& dataFolder)
{
    const fs::path probe = dataFolder / WRITE_CHECK_FILE;
    try {
        engine::Files::WriteAllText(probe, "vexmoor");
        engine::Files::Delete(probe);
    } catch (const std::exception& error) {
        return fmt::format(
            "the data folder {} cannot be written ({}): the game goes on, but nothing it saves "
            "in this run is kept",
            Absolute(dataFolder), error.what());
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

int Launcher::RunFrames(engine::Runtime& runtime, engine::ManualClock& clock, const LaunchOptions& options,
                        const std::function<bool()>& finished)
{
    RaiseAppEvents(options, 0);
    int counted = 0;
    while ((options.frames == 0 || counted < options.frames) && !runtime.quitRequested()) {
        clock.Advance(1.0 / options.frameRate);
        if (!runtime.paused()) runtime.RunFrame();
        ++counted;
        RaiseAppEvents(options, counted);
        if (finished && finished()) break;
    }
    return counted;
}

void Launcher::RaiseAppEvents(const LaunchOptions& options, int frame)
{
    for (const AppEvent& event : options.appEvents) {
        if (event.frame != frame) continue;
        switch (event.kind) {
        case AppEvent::Kind::Pause:
            engine::Application::SimulatePause(true);
            break;
        case AppEvent::Kind::Resume:
            engine::Application::SimulatePause(false);
            break;
        case AppEvent::Kind::LoseFocus:
            engine::Application::SimulateFocus(false);
            break;
        case AppEvent::Kind::RegainFocus:
            engine::Application::SimulateFocus(true);
            break;
        case AppEvent::Kind::Quit:
            engine::Application::Quit();
            break;
        }
    }
}

int Launcher::CheckContent(const LaunchOptions& options)
{
    if (std::optional<std::string> problem = PrepareFolders(options)) {
        fmt::print(stderr, "vexmoor: {}\n", *problem);
        return EXIT_USAGE;
    }
    engine::RuntimeSettings settings;
    settings.seed = options.seed;
    settings.dataFolder = options.dataFolder;
    engine::Runtime runtime(settings);
    RegisterGameTypes(engine::TypeRegistry::Global());
    const ContentCheck::Report report =
        ContentCheck::Run(runtime.Get<engine::ContentSystem>(), options.contentFolder);
    for (const std::string& error : report.errors)
        fmt::print(stderr, "vexmoor: {}\n", error);
    fmt::print("vexmoor: content {}: {} assets, {} templates, {} scenes and {} levels checked, {} errors\n",
               Absolute(options.contentFolder), report.assets, report.templates, report.scenes, report.levels,
               report.errors.size());
    return report.errors.empty() ? 0 : EXIT_CONTENT;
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
