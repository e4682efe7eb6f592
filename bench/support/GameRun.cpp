/*
 * Plays one level of the game frame by frame for a benchmark, and can mute the process's output
 * meanwhile. GameRun starts the app in its constructor, on a data folder given or temporary; Step
 * then moves the clock and runs a frame. QuietOutput swaps the file descriptors themselves, so it
 * also catches writes that bypass stdio.
 */
#include "GameRun.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "app/vexmoor/App.h"
#include "app/vexmoor/Launcher.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Runtime.h"

namespace vexbench {

namespace {

// Points `fd` at /dev/null and answers a copy of what it was, or -1.
int Silence(int fd)
{
    // Copied before the swap, since dup2 closes what fd referred to. If /dev/null cannot be
    // opened, fd goes on writing where it did.
    const int saved = ::dup(fd);
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) {
        ::dup2(null, fd);
        ::close(null);
    }
    return saved;
}

void Restore(int fd, int saved)
{
    if (saved < 0) return;
    ::dup2(saved, fd);
    ::close(saved);
}

std::filesystem::path MakeDataFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "vexmoor-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::system_error(errno, std::generic_category(), "no data folder for the run");
    return pattern;
}

} // namespace

QuietOutput::QuietOutput()
{
    // Text still buffered belongs to the real output; unflushed, it could end up in /dev/null.
    std::fflush(stdout);
    std::fflush(stderr);
    m_out = Silence(STDOUT_FILENO);
    m_err = Silence(STDERR_FILENO);
}

QuietOutput::~QuietOutput()
{
    // Pushes out the muted text first, or it would appear once the descriptors are back.
    std::fflush(stdout);
    std::fflush(stderr);
    Restore(STDOUT_FILENO, m_out);
    Restore(STDERR_FILENO, m_err);
}

GameRun::GameRun(Options options) : m_options(std::move(options))
{
    if (m_options.dataFolder.empty()) {
        m_options.dataFolder = MakeDataFolder();
        m_ownFolder = true;
    }
    Vexmoor::LaunchOptions launch;
    launch.contentFolder = m_options.contentFolder;
    launch.dataFolder = m_options.dataFolder;
    launch.level = m_options.level;
    // The level alone: no walk on to a next level.
    launch.nextLevel.clear();
    launch.frameRate = m_options.frameRate;
    m_app = std::make_unique<vexmoor::App>(launch);
    if (std::optional<int> stopped = m_app->Start())
        throw std::runtime_error("the game did not start (status " + std::to_string(*stopped) +
                                 "): see its error output");
    if (m_options.prepare) m_options.prepare(m_app->session());
}

GameRun::~GameRun()
{
    // Members die only after this body, so the app is released by hand while its folder still
    // exists.
    m_app.reset();
    if (m_ownFolder) {
        std::error_code error;
        std::filesystem::remove_all(m_options.dataFolder, error);
    }
}

void GameRun::Step()
{
    m_app->clock().Advance(1.0 / m_options.frameRate);
    m_app->runtime().RunFrame();
    ++m_frames;
}

// With a limit of 3 it runs at most 3 frames and asks `done` up to 4 times; a limit of 0 only
// asks.
bool GameRun::StepUntil(const std::function<bool()>& done, int limit)
{
    for (int i = 0; i < limit; ++i) {
        if (done()) return true;
        Step();
    }
    return done();
}

vexmoor::App& GameRun::app()
{
    return *m_app;
}

vexmoor::Session& GameRun::session()
{
    return m_app->session();
}

} // namespace vexbench
