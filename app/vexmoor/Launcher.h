#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {
class ContentException;
class ManualClock;
class Runtime;
} // namespace engine

namespace Vexmoor {

// What the platform reports to the game during a run, scripted on the command line: after frame
// `frame` (0: before the first), the application goes to the background or comes back, loses or
// regains the focus, or is asked to quit.
struct AppEvent
{
    enum class Kind
    {
        Pause,
        Resume,
        LoseFocus,
        RegainFocus,
        Quit,
    };
    int frame = 0;
    Kind kind = Kind::Pause;
};

// The options of a run of the game, as the command line sets them.
struct LaunchOptions
{
    int frames = 0; // in all, the boot's included; 0: until the game quits (or the level ends)
    std::uint32_t seed = 1;
    std::filesystem::path dataFolder; // empty: the user's data directory (engine::DataFolder::Default)
    std::filesystem::path contentFolder = "content";
    double frameRate = 60.0; // simulated frames per second
    std::string firstScene = "Boot";
    // The level played, by its content path: by default the sample story level, the one level of the
    // story that the scripted player walks to its end.
    std::string level = "settings/levels/Story.asset.json";
    // The level the scripted player goes on to after the first one's score screen and a purchase in the
    // store: started from the home map, left by the pause menu's home, and then the game quits from the
    // home map. Empty: the run ends at the first level's end.
    std::string nextLevel = "settings/levels/Survival.asset.json";
    std::vector<AppEvent> appEvents; // in the order given
    bool checkContent = false;       // check the content folder instead of playing
    // The scripted player walks the screens and plays (--autoplay on); off, the frames run with no
    // input but the scripted application events.
    bool autoplay = true;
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
    // A run without a frame count stops at the game's quit (or, without a next level, at the level's
    // end), or after this many frames.
    static constexpr int MAX_FRAMES = 60 * 60 * 10;

    // A run that ends before it starts: the status to exit with and the text to print (on the
    // standard output for status 0, the help; else on the error output).
    struct Stop
    {
        int status = 0;
        std::string message;
    };

    // Reads the command line. --help stops with status 0 and the help text; an unknown option, a
    // value that is not a number, a frame count below 0, a frame rate that is not a positive finite
    // number, an --autoplay other than on or off, or an --app-event that is not FRAME:EVENT (see
    // AppEvent; EVENT one of pause, resume, lose-focus, regain-focus, quit) stop with EXIT_USAGE.
    static std::variant<LaunchOptions, Stop> ParseArguments(int argc, const char* const* argv);

    // Checks the folders before the engine starts: the content folder exists, is a folder and holds
    // project.json; the data folder, when given, is a folder or is made one. The error names the
    // option and the path; nothing when all is well.
    static std::optional<std::string> PrepareFolders(const LaunchOptions& options);

    // Tries a write into the data folder as the game writes its files (a small file made and removed):
    // a folder that is read-only or full answers the warning to print, naming the folder and the
    // failure; the run goes on without saving. Nothing when the write works.
    static std::optional<std::string> CheckDataFolderWrites(const std::filesystem::path& dataFolder);

    // Registers the game's types, reads the project (the runtime's content folder), boots the game
    // and loads the first scene. Throws the ContentException of broken content.
    static void Boot(engine::Runtime& runtime, const LaunchOptions& options);

    // Runs the frames of the run: each advances the clock by one frame of the frame rate and runs it,
    // except while the application is in the background, where the clock goes on but no frame runs (as
    // on a phone); the events of each frame are raised after it. Stops after `options.frames` frames
    // (0: none is the limit), once the quit was asked for, or after the frame whose events are over when
    // `finished` (when given) answers true. Answers the frames counted, run or not.
    static int RunFrames(engine::Runtime& runtime, engine::ManualClock& clock, const LaunchOptions& options,
                         const std::function<bool()>& finished = {});
    // Raises the scripted events of `frame`, in the order given.
    static void RaiseAppEvents(const LaunchOptions& options, int frame);

    // The run of --check-content: every asset, template, scene and playable level of the content folder
    // loaded and checked (Vexmoor::ContentCheck), each error printed on a line of its own on the error
    // output (its file as a path inside the content folder, then its field), then a summary line.
    // Answers 0 when there is no error, EXIT_CONTENT when there is one, EXIT_USAGE for a bad folder.
    static int CheckContent(const LaunchOptions& options);

    // The message of a content error with the file it names given as its full path inside the
    // content folder.
    static std::string Describe(const engine::ContentException& error,
                                const std::filesystem::path& contentFolder);
};

} // namespace Vexmoor
