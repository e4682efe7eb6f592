/*
 * Tests the launcher from command line to exit status: parsing into options or a Stop, preparing
 * folders, booting, checking content and running frames with scripted events. The fixtures build
 * on each other: LauncherFolders writes a small project to disk, and LauncherBoot silences the
 * console and boots a runtime over it. Tests change m_options or rewrite files, then compare the
 * launcher's messages, so a change of wording there must be matched here. The tests of the sample
 * content also need VEX_SOURCE_DIR in the environment.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <variant>
#include <vector>

#include "app/vexmoor/App.h"
#include "app/vexmoor/Launcher.h"
#include "engine/content/ContentException.h"
#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"

using Vexmoor::Launcher;
using Vexmoor::LaunchOptions;
namespace fs = std::filesystem;

namespace {

// Puts a program name in front, since a real argv starts with one, and so lets the tests list just
// the arguments that matter. The vector is taken by value, so the insertion leaves the caller's
// list alone.
std::variant<LaunchOptions, Launcher::Stop> Parse(std::vector<const char*> arguments)
{
    arguments.insert(arguments.begin(), "vexmoor");
    return Launcher::ParseArguments(static_cast<int>(arguments.size()), arguments.data());
}

TEST(LauncherArguments, ReadEveryOption)
{
    auto parsed =
        Parse({"--frames", "0", "--seed", "7", "--data", "/tmp/vx-data", "--content", "pack", "--fps", "30",
               "--scene", "Home Map", "--level", "settings/levels/A.asset.json", "--next-level", ""});
    ASSERT_TRUE(std::holds_alternative<LaunchOptions>(parsed));
    // Refers into parsed, which lives to the end of the test; the checks of the defaults further
    // down still use it.
    const LaunchOptions& options = std::get<LaunchOptions>(parsed);
    EXPECT_EQ(options.frames, 0);
    EXPECT_EQ(options.seed, 7u);
    EXPECT_EQ(options.dataFolder, fs::path("/tmp/vx-data"));
    EXPECT_EQ(options.contentFolder, fs::path("pack"));
    EXPECT_EQ(options.frameRate, 30.0);
    EXPECT_EQ(options.firstScene, "Home Map");
    EXPECT_EQ(options.level, "settings/levels/A.asset.json");
    EXPECT_EQ(options.nextLevel, "") << "no level after the first";
    // Compared with a default-made LaunchOptions instead of a literal, so the default level can
    // change without touching this test.
    EXPECT_EQ(std::get<LaunchOptions>(Parse({})).nextLevel, LaunchOptions().nextLevel);

    auto help = Parse({"--help"});
    ASSERT_TRUE(std::holds_alternative<Launcher::Stop>(help));
    // Asking for help ends the run without being an error, hence a Stop with status 0.
    EXPECT_EQ(std::get<Launcher::Stop>(help).status, 0);
    // Looks for option names and not whole sentences, which leaves the help text free to change.
    EXPECT_NE(std::get<Launcher::Stop>(help).message.find("--content"), std::string::npos);
    EXPECT_NE(std::get<Launcher::Stop>(help).message.find("--check-content"), std::string::npos);
    EXPECT_NE(std::get<Launcher::Stop>(help).message.find("--autoplay"), std::string::npos);
    EXPECT_NE(std::get<Launcher::Stop>(help).message.find("--next-level"), std::string::npos);
    // The first command line gave neither --autoplay nor --check-content, so this and the check of
    // checkContent below pin the defaults: on and off.
    EXPECT_TRUE(options.autoplay);
    auto manual = Parse({"--autoplay", "off"});
    ASSERT_TRUE(std::holds_alternative<LaunchOptions>(manual));
    EXPECT_FALSE(std::get<LaunchOptions>(manual).autoplay);
    EXPECT_FALSE(options.checkContent);
    auto check = Parse({"--check-content", "--content", "pack"});
    ASSERT_TRUE(std::holds_alternative<LaunchOptions>(check));
    EXPECT_TRUE(std::get<LaunchOptions>(check).checkContent);
}

TEST(LauncherArguments, ABadValueStopsTheRunNamingIt)
{
    struct Case
    {
        std::vector<const char*> arguments;
        const char* message; // the start of the message
    };
    // The cases cover values out of range, text that does not convert and an unknown option. The
    // messages show that nan and inf do convert to numbers and are refused by the range check,
    // while "many" already stops at the conversion.
    const Case cases[] = {
        {{"--frames", "-1"}, "--frames -1: the number of frames to run is 0 (until the game quits) or more"},
        {{"--fps", "nan"}, "--fps nan: the frame rate is a positive finite number of frames per second"},
        {{"--fps", "inf"}, "--fps inf: the frame rate is a positive finite number of frames per second"},
        {{"--fps", "0"}, "--fps 0: the frame rate is a positive finite number of frames per second"},
        {{"--fps", "-60"}, "--fps -60: the frame rate is a positive finite number of frames per second"},
        {{"--frames", "many"}, "Could not convert: --frames = many"},
        {{"--autoplay", "maybe"}, "--autoplay maybe: autoplay is on or off"},
        {{"--speed", "2"}, "The following arguments were not expected: 2 --speed"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.message);
        auto parsed = Parse(test.arguments);
        // ASSERT leaves the test here on a mismatch; going on would make std::get throw for the
        // wrong alternative.
        ASSERT_TRUE(std::holds_alternative<Launcher::Stop>(parsed));
        const Launcher::Stop& stop = std::get<Launcher::Stop>(parsed);
        EXPECT_EQ(stop.status, Launcher::EXIT_USAGE);
        // Compares as many characters as the expected text has, so the message may go on after it;
        // the whole message is printed on a failure.
        EXPECT_EQ(stop.message.substr(0, std::string(test.message).size()), test.message) << stop.message;
    }
}

// A folder of its own for each test, with a content folder holding a project.
class LauncherFolders : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps parallel runs apart, and the test name keeps tests of one process
        // apart.
        m_root = fs::temp_directory_path() /
                 ("vexmoor-launcher-" + std::to_string(::getpid()) + "-" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted run may have left under the same name.
        fs::remove_all(m_root);
        fs::create_directories(m_root / "content");
        // A project of one listed scene, Boot, whose single object has no components; tests
        // overwrite these files to bring about errors.
        Write("content/project.json", R"({"scenes": [{"name": "Boot", "path": "scenes/Boot.scene.json"}]})");
        Write("content/scenes/Boot.scene.json", R"({"objects": [{"name": "Keeper"}]})");
        // Stands in the cases below where a folder is expected.
        Write("file.txt", "not a folder");
        m_options.contentFolder = m_root / "content";
        // Named but not created: the tests below depend on its absence at the start.
        m_options.dataFolder = m_root / "data";
    }
    void TearDown() override { fs::remove_all(m_root); }

    // Takes a path relative to the test's folder and replaces a file that is already there.
    void Write(const std::string& path, const std::string& text)
    {
        fs::create_directories((m_root / path).parent_path());
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the next step reads it.
        std::ofstream(m_root / path, std::ios::binary | std::ios::trunc) << text;
    }
    std::string Full(const std::string& path) const { return (m_root / path).string(); }

    fs::path m_root;
    LaunchOptions m_options;
};

TEST_F(LauncherFolders, ABadFolderNamesTheOptionAndThePath)
{
    struct Case
    {
        const char* content;
        const char* data;
        std::string message;
    };
    // The third case names one absent folder for both options. It can still be reported as absent
    // content because the two runs before it stopped at their content folder without making the
    // data folder.
    const Case cases[] = {
        {"nowhere", "data",
         "--content " + Full("nowhere") + ": the content folder does not exist (looked for " +
             Full("nowhere") + ")"},
        {"file.txt", "data", "--content " + Full("file.txt") + ": " + Full("file.txt") + " is not a folder"},
        {"data", "data",
         "--content " + Full("data") + ": the content folder does not exist (looked for " + Full("data") +
             ")"},
        {"content/scenes", "data",
         "--content " + Full("content/scenes") + ": the content folder has no project.json (looked for " +
             Full("content/scenes/project.json") + ")"},
        {"content", "file.txt", "--data " + Full("file.txt") + ": " + Full("file.txt") + " is not a folder"},
        {"content", "file.txt/saves",
         "--data " + Full("file.txt/saves") + ": the folder " + Full("file.txt/saves") + " cannot be made: "},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.message);
        m_options.contentFolder = m_root / test.content;
        m_options.dataFolder = m_root / test.data;
        std::optional<std::string> problem = Launcher::PrepareFolders(m_options);
        ASSERT_TRUE(problem.has_value());
        // In the last case the folder cannot be made because its parent is a regular file; the
        // reason after the final colon is left open, so just the start is compared.
        EXPECT_EQ(problem->substr(0, test.message.size()), test.message) << *problem;
    }
}

TEST_F(LauncherFolders, GoodFoldersPassAndAMissingDataFolderIsMade)
{
    EXPECT_EQ(Launcher::PrepareFolders(m_options), std::nullopt);
    EXPECT_TRUE(fs::is_directory(m_root / "data"));
    // An empty path is accepted too, and then there is no folder of the test's to look for.
    m_options.dataFolder.clear();
    EXPECT_EQ(Launcher::PrepareFolders(m_options), std::nullopt) << "no data folder: the user's";
}

// The boot of the content, on a runtime over the test's folders as the app makes it.
class LauncherBoot : public LauncherFolders
{
protected:
    void SetUp() override
    {
        LauncherFolders::SetUp();
        // The console switch belongs to the whole process, so its old value is kept and put back
        // in TearDown, or later tests would run with the console off.
        m_console = engine::Debug::consoleEnabled();
        engine::Debug::SetConsoleEnabled(false);
    }
    void TearDown() override
    {
        engine::Debug::SetConsoleEnabled(m_console);
        LauncherFolders::TearDown();
    }

    // The message the app prints for the content error of its boot ("" when it boots).
    std::string BootError()
    {
        engine::RuntimeSettings settings;
        settings.seed = 1;
        settings.contentFolder = m_options.contentFolder;
        settings.dataFolder = m_options.dataFolder;
        // Each call makes its own runtime and destroys it on return, so a test can rewrite the
        // files and boot again from the start.
        engine::Runtime runtime(settings);
        try {
            Launcher::Boot(runtime, m_options);
        } catch (const engine::ContentException& error) {
            // Other exception types are not caught here and fail the test.
            return Launcher::Describe(error, m_options.contentFolder);
        }
        return {};
    }

    bool m_console = true;
};

TEST_F(LauncherBoot, ContentErrorsNameTheFullPathOfTheFile)
{
    EXPECT_EQ(BootError(), "");

    // The files are still good at this point; the error comes from the name asked for, and it is
    // reported against the scene list in project.json.
    m_options.firstScene = "Missing";
    EXPECT_EQ(BootError(),
              Full("content/project.json") + ": scenes: no scene named 'Missing' in the scene list");

    // Back to a listed scene, so that the next error comes from the scene's own contents.
    m_options.firstScene = "Boot";
    Write("content/scenes/Boot.scene.json", R"({"objects": [{"name": "Keeper", "tag": "Boss"}]})");
    EXPECT_EQ(BootError(), Full("content/scenes/Boot.scene.json") +
                               ": objects[0].tag: unknown tag 'Boss' (not among the tags of project.json)");

    // 2e400 lies beyond the largest double, about 1.8e308; counted from 1, the number starts at
    // column 28 of the line.
    Write("content/project.json", R"({"time": {"fixedTimestep": 2e400}})");
    EXPECT_EQ(BootError(), Full("content/project.json") +
                               ": invalid JSON: line 1, column 28: the number 2e400 is too large");

    // A relative content folder is named from the working folder.
    m_options.contentFolder = fs::relative(m_root / "content");
    // The broken project.json is still in place, so this boot fails as before; just the path at
    // the start of the message is of interest.
    EXPECT_EQ(BootError().substr(0, Full("content/project.json").size()), Full("content/project.json"));
}

TEST_F(LauncherBoot, AFirstSceneWithoutThePersistentManagersStopsTheRunNamingItsFile)
{
    vexmoor::App app(m_options);
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    // The Boot scene parses without error but holds just the object Keeper, so the start fails on
    // the managers and not on the content's form.
    EXPECT_EQ(app.Start(), Launcher::EXIT_CONTENT);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "vexmoor: " + Full("content/scenes/Boot.scene.json") +
                  ": objects: no GameManager among the persistent managers\n");
    ::testing::internal::GetCapturedStdout();
}

// The run of --check-content as main makes it: its exit status, and what it printed on the error
// output.
std::pair<int, std::string> CheckRun(const LaunchOptions& options)
{
    vexmoor::App app(options);
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const int status = app.Run();
    std::string errors = ::testing::internal::GetCapturedStderr();
    const std::string summary = ::testing::internal::GetCapturedStdout();
    // A usage stop comes before any content is checked and prints no summary; other outcomes must
    // print the line that ends in the error count's word.
    if (status != Launcher::EXIT_USAGE) {
        EXPECT_NE(summary.find(" errors\n"), std::string::npos) << summary;
    }
    return {status, std::move(errors)};
}

TEST_F(LauncherBoot, TheContentCheckPrintsEachErrorOnALineNamingItsFileAndFieldAndExitsWith1)
{
    m_options.checkContent = true;
    Write("content/settings/Score.asset.json", R"({"type": "Scoreboard", "fields": {"m_slots": 5}})");
    // This scene is not in the scene list of project.json, yet its error is expected below: the
    // check covers files in the content folder whether listed or not.
    Write("content/scenes/levels/Yard.scene.json", R"({"objects": [{"name": "Keeper", "tag": "Boss"}]})");
    const auto [status, errors] = CheckRun(m_options);
    EXPECT_EQ(status, Launcher::EXIT_CONTENT);
    // Both errors come from one run, so the first does not end the check. The paths are relative
    // to the content folder, unlike the full paths of the boot errors.
    EXPECT_EQ(errors, "vexmoor: settings/Score.asset.json: fields.m_slots: expected an array, found an "
                      "integer\n"
                      "vexmoor: scenes/levels/Yard.scene.json: objects[0].tag: unknown tag 'Boss' (not among "
                      "the tags of project.json)\n");

    // A content folder that does not exist counts as wrong usage and not as a content error, so
    // the status differs from the one above.
    m_options.contentFolder = m_root / "nowhere";
    EXPECT_EQ(CheckRun(m_options).first, Launcher::EXIT_USAGE);
}

TEST_F(LauncherBoot, TheContentCheckOfTheSampleContentFindsNoErrorAndExitsWith0)
{
    const char* source = std::getenv("VEX_SOURCE_DIR");
    // Without the variable the test fails instead of being skipped, so a wrongly set up run is
    // noticed.
    ASSERT_NE(source, nullptr);
    m_options.contentFolder = fs::path(source) / "content";
    m_options.checkContent = true;
    const auto [status, errors] = CheckRun(m_options);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(errors, "");
}

TEST_F(LauncherBoot, TheSampleContentBootsItsFirstScene)
{
    const char* source = std::getenv("VEX_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    m_options.contentFolder = fs::path(source) / "content";
    // The data folder still lies in the test's own temporary folder, and firstScene keeps its
    // default, so the sample content must be able to boot that scene.
    EXPECT_EQ(Launcher::PrepareFolders(m_options), std::nullopt);
    EXPECT_EQ(BootError(), "");
}

} // namespace

namespace {

TEST(LauncherArguments, AppEventsAreReadInTheOrderGivenAndABadOneStopsTheRun)
{
    auto parsed = Parse({"--app-event", "0:lose-focus", "--app-event", "120:pause", "--app-event",
                         "180:resume", "--app-event", "180:regain-focus", "--app-event", "240:quit"});
    ASSERT_TRUE(std::holds_alternative<LaunchOptions>(parsed));
    using Kind = Vexmoor::AppEvent::Kind;
    std::vector<std::pair<int, Kind>> events;
    // Reduced to pairs of frame and kind, which can be compared as one list, order included.
    for (const Vexmoor::AppEvent& event : std::get<LaunchOptions>(parsed).appEvents)
        events.emplace_back(event.frame, event.kind);
    // The two events of frame 180 must stay in the order given: resume, then regain-focus.
    EXPECT_EQ(events, (std::vector<std::pair<int, Kind>>{{0, Kind::LoseFocus},
                                                         {120, Kind::Pause},
                                                         {180, Kind::Resume},
                                                         {180, Kind::RegainFocus},
                                                         {240, Kind::Quit}}));

    // In turn: no frame, no event, a frame that is no number, a negative one, a fraction, an
    // unknown event, an empty event and an empty frame.
    for (const char* bad : {"pause", "10", "x:pause", "-1:pause", "2.5:pause", "10:sleep", "10:", ":quit"}) {
        SCOPED_TRACE(bad);
        auto stopped = Parse({"--app-event", bad});
        ASSERT_TRUE(std::holds_alternative<Launcher::Stop>(stopped));
        const Launcher::Stop& stop = std::get<Launcher::Stop>(stopped);
        EXPECT_EQ(stop.status, Launcher::EXIT_USAGE);
        // All these inputs share one message that differs just in the text quoted, and here it is
        // compared in full.
        EXPECT_EQ(stop.message, std::string("--app-event ") + bad +
                                    ": an application event is FRAME:EVENT, FRAME 0 or more and EVENT one of "
                                    "pause, resume, lose-focus, regain-focus, quit");
    }
}

// Records what the game hears of the platform, and its frames.
class PlatformWatcher final : public engine::Behaviour
{
public:
    // One list for frames and platform calls alike, so a test can check how they interleave.
    std::vector<std::string> heard;
    void OnFrame() override { heard.push_back("frame"); }
    void OnApplicationPause(bool paused) override { heard.push_back(paused ? "pause" : "resume"); }
    void OnApplicationFocus(bool focused) override { heard.push_back(focused ? "focus" : "focus lost"); }
    void OnApplicationQuit() override { heard.push_back("quit"); }
};

TEST(LauncherRun, TheScriptedEventsReachTheGameAndNoFrameRunsInTheBackground)
{
    engine::testing::Harness h;
    auto* watcher = engine::GameObject::Create("Watcher")->AddComponent<PlatformWatcher>();
    // The limit of 20 frames lies well beyond the quit at 7, so a result of 7 cannot come from the
    // limit.
    auto parsed =
        Parse({"--frames", "20", "--fps", "50", "--app-event", "2:lose-focus", "--app-event", "2:pause",
               "--app-event", "5:resume", "--app-event", "5:regain-focus", "--app-event", "7:quit"});
    ASSERT_TRUE(std::holds_alternative<LaunchOptions>(parsed));
    EXPECT_EQ(Launcher::RunFrames(h.runtime(), h.clock(), std::get<LaunchOptions>(parsed)), 7)
        << "the quit ends the run";
    // Frames 0 and 1 run; at 2 the focus goes and the pause begins, so 2, 3 and 4 pass without a
    // frame. At 5 the game resumes and hears of its focus before that frame runs, 6 runs too, and
    // at 7 the quit comes before a frame could.
    EXPECT_EQ(watcher->heard, (std::vector<std::string>{"frame", "frame", "focus lost", "pause", "resume",
                                                        "focus", "frame", "frame", "quit"}));
    // Counts the frames that really ran, 0, 1, 5 and 6, whereas RunFrames also counts the three
    // spent paused.
    EXPECT_EQ(h.runtime().time().frameCount, 4);
    // At 50 frames per second a step lasts 0.02 s, so seven steps make 0.14 s; the four frames
    // that ran would give 0.08 s.
    EXPECT_NEAR(h.runtime().time().realtimeSinceStartup, 7 * 0.02, 1e-9)
        << "the clock went on in the background";
}

} // namespace
