#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Runtime.h"

namespace engine::testing {

// A fresh Runtime for one test: a manual frame clock, a manual calendar, a fixed seed, console
// logging muted (the log is captured instead), and a data folder of its own.
class Harness
{
public:
    struct Options
    {
        std::uint32_t seed = 12345;
        float frameDelta = 0.02f; // one physics step per frame at the default fixed step
        bool muteConsole = true;
    };

    Harness();
    explicit Harness(Options options);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    Runtime& runtime() { return *m_runtime; }
    World& world() { return m_runtime->world(); }
    ManualClock& clock() { return *m_clock; }
    ManualCalendar& calendar() { return *m_calendar; }
    LogCapture& log() { return m_log; }
    const std::filesystem::path& dataFolder() const { return m_dataFolder; }

    // Advances the clock by the frame delta (or the given one) and runs one frame.
    void Step(float deltaSeconds = -1.0f);
    void Steps(int count, float deltaSeconds = -1.0f);

private:
    Options m_options;
    LogCapture m_log;
    std::filesystem::path m_dataFolder;
    ManualClock* m_clock = nullptr;
    ManualCalendar* m_calendar = nullptr;
    std::unique_ptr<Runtime> m_runtime;
    bool m_consoleWas = true;
};

// Records hook calls in order, for tests of the frame loop.
class CallLog
{
public:
    void Add(std::string entry) { m_entries.push_back(std::move(entry)); }
    const std::vector<std::string>& entries() const { return m_entries; }
    void Clear() { m_entries.clear(); }
    std::size_t Count(const std::string& entry) const;
    std::string Joined(const char* separator = " ") const;

private:
    std::vector<std::string> m_entries;
};

} // namespace engine::testing
