/*
 * Builds a Runtime whose time, seed and data folder belong to one test, and drives it frame by
 * frame; CallLog's text and counts serve tests that check the order of calls. The constructor
 * creates the folder, then the Runtime on it, then swaps in the manual clock and calendar. Step
 * moves that clock before it runs a frame, and the destructor takes things down in reverse.
 */
#include "engine/testing/Harness.h"

#include <atomic>
#include <unistd.h>

namespace engine::testing {

namespace {
// The manual calendar's start: 2023-11-14 22:13:20 UTC.
constexpr std::int64_t CALENDAR_START_UNIX_SECONDS = 1'700'000'000;

// The process id separates test programs running at once, the counter the harnesses within one.
std::filesystem::path MakeDataFolder()
{
    static std::atomic<int> s_counter{0};
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("vexmoor-test-" + std::to_string(::getpid()) + "-" + std::to_string(s_counter.fetch_add(1)));
    std::error_code error;
    // A process id can come round again, so a folder left by an earlier run is emptied first.
    std::filesystem::remove_all(folder, error);
    std::filesystem::create_directories(folder, error);
    return folder;
}
} // namespace

Harness::Harness() : Harness(Options{}) {}

Harness::Harness(Options options) : m_options(options), m_dataFolder(MakeDataFolder())
{
    m_consoleWas = Debug::consoleEnabled();
    if (m_options.muteConsole) Debug::SetConsoleEnabled(false);
    RuntimeSettings settings;
    settings.seed = m_options.seed;
    settings.dataFolder = m_dataFolder;
    settings.isDebugBuild = true;
    if (const char* source = std::getenv("VEX_SOURCE_DIR"))
        settings.contentFolder = std::filesystem::path(source) / "content";
    m_runtime = std::make_unique<Runtime>(settings);
    auto clock = std::make_unique<ManualClock>();
    // The Runtime takes ownership in the next line; this plain pointer stays for Step and is valid
    // while that clock is in place.
    m_clock = clock.get();
    m_runtime->SetClock(std::move(clock));
    auto calendar =
        std::make_unique<ManualCalendar>(UNIX_EPOCH_TICKS + CALENDAR_START_UNIX_SECONDS * TICKS_PER_SECOND);
    m_calendar = calendar.get();
    m_runtime->SetCalendar(std::move(calendar));
}

Harness::~Harness()
{
    // The Runtime goes first: its preferences are saved at shutdown, into the folder removed
    // below.
    m_runtime.reset();
    Debug::SetConsoleEnabled(m_consoleWas);
    std::error_code error;
    std::filesystem::remove_all(m_dataFolder, error);
}

void Harness::Step(float deltaSeconds)
{
    // A delta of 0 is taken as given and runs a frame in which no time passes; a negative one
    // stands for the default.
    m_clock->Advance(deltaSeconds >= 0.0f ? deltaSeconds : m_options.frameDelta);
    m_runtime->RunFrame();
}

void Harness::Steps(int count, float deltaSeconds)
{
    for (int i = 0; i < count; ++i)
        Step(deltaSeconds);
}

std::size_t CallLog::Count(const std::string& entry) const
{
    std::size_t count = 0;
    for (const std::string& e : m_entries)
        if (e == entry) ++count;
    return count;
}

std::string CallLog::Joined(const char* separator) const
{
    std::string text;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        // The separator goes between entries, so an empty log gives an empty text.
        if (i > 0) text += separator;
        text += m_entries[i];
    }
    return text;
}

} // namespace engine::testing
