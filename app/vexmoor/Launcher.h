#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>

namespace engine {
class ContentException;
class Runtime;
} // namespace engine

namespace Vexmoor {

// The options of a run of the game, as the command line sets them.
struct LaunchOptions
{
    int frames = 0; // 0: until the level ends or the game quits
    std::uint32_t seed = 1;
    std::filesystem::path dataFolder; // empty: the user's data directory
    std::filesystem::path contentFolder = "content";
    double frameRate = 60.0; // simulated frames per second
    std::string firstScene = "Boot";
    // The level played, by its content path.
    std::string level = "settings/levels/Survival.asset.json";
};

// The start of the app, step by step: the command line, the folders it names, then the content.
// Each step that finds the run cannot go on answers with a message that names the argument, the
// value or the path at fault.
class Launcher
{
public:
    // Exit statuses of the app.
    static constexpr int EXIT_CONTENT = 1; // the content does not load
    static constexpr int EXIT_USAGE = 2;   // a bad argument or folder

    // A run that ends before it starts: the status to exit with and the text to print (on the
    // standard output for status 0, the help; else on the error output).
    struct Stop
    {
        int status = 0;
        std::string message;
    };

    // Reads the command line. --help stops with status 0 and the help text; an unknown option, a
    // value that is not a number, a frame count below 0 or a frame rate that is not a positive finite
    // number stop with EXIT_USAGE.
    static std::variant<LaunchOptions, Stop> ParseArguments(int argc, const char* const* argv);

    // Checks the folders before the engine starts: the content folder exists, is a folder and holds
    // project.json; the data folder, when given, is a folder or is made one. The error names the
    // option and the path; nothing when all is well.
    static std::optional<std::string> PrepareFolders(const LaunchOptions& options);

    // Registers the game's types, reads the project (the runtime's content folder), boots the game
    // and loads the first scene. Throws the ContentException of broken content.
    static void Boot(engine::Runtime& runtime, const LaunchOptions& options);

    // The message of a content error with the file it names given as its full path inside the
    // content folder.
    static std::string Describe(const engine::ContentException& error,
                                const std::filesystem::path& contentFolder);
};

} // namespace Vexmoor
