#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace vexmoor {
class App;
class Session;
} // namespace vexmoor

namespace vexbench {

// While it lives, what the process writes to its standard output and error goes nowhere (the game's
// own lines: its log, the app's run), so that a benchmark's report reads alone. Nests.
class QuietOutput
{
public:
    QuietOutput();
    ~QuietOutput();
    QuietOutput(const QuietOutput&) = delete;
    QuietOutput& operator=(const QuietOutput&) = delete;

private:
    int m_out = -1;
    int m_err = -1;
};

// The game as the app runs it (vexmoor::App): the boot scene with its persistent managers, the services'
// start-up, the player and the scripted driver that plays it over the engine's input, the level started
// through the level director, on a data folder of its own, at a fixed frame rate. Each Step runs one
// frame of 1 / frameRate seconds. Made after the app's content loaded and before its first frame,
// `prepare` may change the loaded assets (the level among them).
class GameRun
{
public:
    struct Options
    {
        std::filesystem::path contentFolder;
        // The level played, by its content path (alone: the run walks on to no next level).
        std::string level;
        double frameRate = 30.0;
        std::function<void(vexmoor::Session&)> prepare;
        // Kept after the run when given (a second run on it continues the first); empty: a folder of
        // the run's own, removed with it.
        std::filesystem::path dataFolder;
    };

    // Throws std::runtime_error naming what stopped the app's start.
    explicit GameRun(Options options);
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    void Step();
    // Runs frames until `done` holds, at most `limit` of them; answers whether it held.
    bool StepUntil(const std::function<bool()>& done, int limit);

    vexmoor::App& app();
    vexmoor::Session& session();
    // Frames run so far.
    int frames() const { return m_frames; }

private:
    Options m_options;
    bool m_ownFolder = false;
    std::unique_ptr<vexmoor::App> m_app;
    int m_frames = 0;
};

} // namespace vexbench
