#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/vexmoor/Launcher.h"
#include "app/vexmoor/Session.h"

namespace engine {
class ManualClock;
class Runtime;
} // namespace engine

namespace vexmoor {

// One run of `vexmoor` once its command line is read, step by step as main runs it: the folders are
// checked, a runtime is made over them on a manual clock, the content is booted and the session made
// (Start); the frames run (Play); the end of the run is printed and the exit status answered (End). It
// prints what it does, one line per event; errors go to the error output. The runtime goes with the
// App, raising the game's quit first (the save queue writes what it still holds).
class App final
{
public:
    explicit App(Vexmoor::LaunchOptions options);
    ~App();

    // Start, then Play and End when it started; answers the exit status. With --check-content, the
    // content check instead (Launcher::CheckContent).
    int Run();
    // Answers the exit status of a run that cannot start, its error printed: EXIT_USAGE for a bad
    // folder, EXIT_CONTENT for content that does not load (its file named in full); nothing when the
    // run can go on.
    std::optional<int> Start();
    // Runs the frames: `--frames` of them in all, the boot's included, or without a count until the
    // session has finished (the driver's walk over and the saves written; without autoplay, until the
    // game quits), at most Launcher::MAX_FRAMES. A content error of the boot or the level ends it once the
    // session has finished, and so does the game's quit. Answers the frames counted.
    int Play();
    // Prints the end of the run (the player's health, the score, the frames) and answers the exit
    // status: EXIT_CONTENT, its error printed, when the boot or the level stopped on a content error;
    // else 0.
    int End();

    engine::Runtime& runtime() { return *m_runtime; }
    engine::ManualClock& clock() { return *m_clock; }
    Session& session() { return m_session; }

private:
    // The summary of the run: the level and its result, its best score; the store's purchase, the next
    // level left by the pause menu and the quit, when they happened; the coins and the rank.
    std::string Summary() const;

    Vexmoor::LaunchOptions m_options;
    std::unique_ptr<engine::Runtime> m_runtime;
    engine::ManualClock* m_clock = nullptr;
    Session m_session;
    int m_counted = 0;
};

} // namespace vexmoor
