/*
 * Sets up the one current Runtime, drives its frames and takes it down again. RunFrame wraps
 * RunFrameSteps, which moves the clocks and then calls world hooks, subsystems and routines in a
 * fixed order that later steps rely on. Quit, pause and focus changes pass through flags that are
 * set before their hooks run. Other threads may only hand in work through the mutex-guarded queue;
 * the remaining state is unlocked and belongs to the main thread.
 */
#include "engine/runtime/Runtime.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/runtime/DataFolder.h"

namespace engine {

namespace {
Runtime* s_current = nullptr;

constexpr std::int64_t TICKS_PER_MICROSECOND = TICKS_PER_SECOND / 1'000'000;
// Mixed into the clock when no seed is given, so that runs started in the same second differ in more
// than the low bits.
constexpr std::uint32_t CLOCK_SEED_MIX = 0x5bd1e995u;
// Room made up front for work posted to the main thread in one frame.
constexpr std::size_t MAIN_THREAD_QUEUE_CAPACITY = 64;
// An accumulator this close below the fixed step still takes the step (float deltas summed in double).
constexpr double PHYSICS_STEP_TOLERANCE = 1e-9;
} // namespace

std::int64_t SystemCalendar::UtcNowTicks()
{
    using namespace std::chrono;
    auto since = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    // One microsecond is 10 ticks, so one second after 1970-01-01 gives UNIX_EPOCH_TICKS +
    // 10,000,000.
    return UNIX_EPOCH_TICKS + since * TICKS_PER_MICROSECOND;
}

std::int64_t SystemCalendar::NowTicks()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_gmtoff is in seconds east of UTC with daylight saving included: at UTC+2 it is 7200,
    // which adds 72,000,000,000 ticks.
    return UtcNowTicks() + static_cast<std::int64_t>(local.tm_gmtoff) * TICKS_PER_SECOND;
}

Runtime::Runtime(RuntimeSettings settings)
    : m_settings(std::move(settings)), m_clock(std::make_unique<SteadyClock>()),
      m_calendar(std::make_unique<SystemCalendar>())
{
    if (s_current != nullptr) throw InvalidOperationException("another engine::Runtime is already current");
    s_current = this;
    World::SetCurrent(&m_world);
    m_debugBuild = m_settings.isDebugBuild;
    SetDataFolder(m_settings.dataFolder.empty() ? DataFolder::Default() : m_settings.dataFolder);
    // The optional itself is tested, so an explicit seed of 0 is used and does not fall back to
    // the clock.
    Random::InitState(m_settings.seed ? *m_settings.seed
                                      : static_cast<std::uint32_t>(std::time(nullptr) ^ CLOCK_SEED_MIX));
    m_startReal = m_lastReal = m_startRealtime = m_clock->Now();
    m_mainThreadQueue.reserve(MAIN_THREAD_QUEUE_CAPACITY);
    m_mainThreadRunning.reserve(MAIN_THREAD_QUEUE_CAPACITY);
}

Runtime::~Runtime()
{
    // The quit hooks come before anything goes, so that scripts can still write through the subsystems.
    RaiseQuit();
    for (Subsystem* subsystem : m_ordered)
        subsystem->OnShutdown();
    m_world.DestroyAll();
    // A vector's destructor promises no element order, so popping from the back is what gives
    // reverse creation order. A subsystem that fetched another with Get in its constructor was
    // registered after it, and so goes first.
    while (!m_subsystems.empty())
        m_subsystems.pop_back();
    if (m_settings.logToFiles) Debug::SetLogFolder({});
    if (World::TryCurrent() == &m_world) World::SetCurrent(nullptr);
    if (s_current == this) s_current = nullptr;
}

Runtime& Runtime::Current()
{
    if (s_current == nullptr) throw InvalidOperationException("no engine::Runtime is current");
    return *s_current;
}

Runtime* Runtime::TryCurrent()
{
    return s_current;
}

void Runtime::SetDataFolder(std::filesystem::path folder)
{
    m_dataFolder = std::move(folder);
    std::error_code error;
    // The error_code overload reports a file-system failure without throwing; the path is kept
    // either way.
    std::filesystem::create_directories(m_dataFolder, error);
    if (m_settings.logToFiles) Debug::SetLogFolder(m_dataFolder / "logs");
}

void Runtime::SetClock(std::unique_ptr<IClock> clock)
{
    m_clock = std::move(clock);
    // The new clock may count from another origin. Going from a ManualClock at 0 to a clock at
    // 5000 without resetting m_lastReal would give the next frame 5000 s of elapsed time. The
    // frame clock's real time restarts at 0, while time and unscaledTime carry on.
    m_startReal = m_lastReal = m_clock->Now();
    if (!m_realtimeClock) m_startRealtime = m_startReal;
}

void Runtime::SetRealtimeClock(std::unique_ptr<IClock> clock)
{
    m_realtimeClock = std::move(clock);
    // Read through realtimeClock(), so passing null goes back to the frame clock and takes the
    // start mark from it.
    m_startRealtime = realtimeClock().Now();
}

double Runtime::RealtimeSinceStartup()
{
    return realtimeClock().Now() - m_startRealtime;
}

void Runtime::Register(std::type_index type, std::unique_ptr<Subsystem> subsystem)
{
    if (m_byType.count(type) != 0) throw InvalidOperationException("subsystem registered twice");
    m_byType.emplace(type, subsystem.get());
    m_subsystems.push_back(std::move(subsystem));
    m_orderDirty = true;
}

void Runtime::SortSubsystems()
{
    if (!m_orderDirty) return;
    m_ordered.clear();
    for (const std::unique_ptr<Subsystem>& subsystem : m_subsystems)
        m_ordered.push_back(subsystem.get());
    // The list is rebuilt in creation order and sorted stably, so subsystems of equal priority run
    // in the order they were made. priority() is read only here: a value that changes later has no
    // effect until another registration marks the order dirty.
    std::stable_sort(m_ordered.begin(), m_ordered.end(),
                     [](Subsystem* a, Subsystem* b) { return a->priority() < b->priority(); });
    m_orderDirty = false;
}

template <class F> void Runtime::ForEachSubsystem(F&& call)
{
    SortSubsystems();
    // A subsystem made during the walk joins at the next step.
    std::size_t count = m_ordered.size();
    // Registering from inside a call changes m_subsystems and sets the dirty flag but leaves
    // m_ordered alone, so the walk stays valid.
    for (std::size_t i = 0; i < count; ++i)
        call(*m_ordered[i]);
}

void Runtime::PostToMainThread(std::function<void()> work)
{
    std::lock_guard lock(m_mainThreadMutex);
    m_mainThreadQueue.push_back(std::move(work));
}

void Runtime::DrainMainThread()
{
    {
        std::lock_guard lock(m_mainThreadMutex);
        if (m_mainThreadQueue.empty()) return;
        // Swapping under the lock lets the work run without it. Work that posts more work
        // therefore does not deadlock, and the new item waits in the queue for the next frame.
        // Both vectors keep their reserved room.
        m_mainThreadRunning.swap(m_mainThreadQueue);
    }
    for (std::function<void()>& work : m_mainThreadRunning) {
        // Caught per item, so one failure is logged and the work behind it still runs.
        try {
            work();
        } catch (const std::exception& error) {
            Debug::LogException(error, "main-thread work");
        }
    }
    m_mainThreadRunning.clear();
}

void Runtime::RequestQuit()
{
    m_quitRequested = true;
    if (!m_inFrame) RaiseQuit();
}

void Runtime::RaiseQuit()
{
    if (m_quitRaised) return;
    // Set before the hooks run, so a hook that calls RequestQuit again returns early and does not
    // recurse.
    m_quitRaised = true;
    m_world.RaiseApplicationQuit();
}

void Runtime::SetPaused(bool paused)
{
    if (m_paused == paused || m_quitRaised) return;
    // Stored before the hooks run, so they read the new state, and a hook that sets the same value
    // again does nothing. SetFocused keeps the same order.
    m_paused = paused;
    m_world.RaiseApplicationPause(paused);
}

void Runtime::SetFocused(bool focused)
{
    if (m_focused == focused || m_quitRaised) return;
    m_focused = focused;
    m_world.RaiseApplicationFocus(focused);
}

void Runtime::RunFrame()
{
    if (m_quitRaised) return;
    m_inFrame = true;
    // A quit asked for during the frame is raised at its end; the flag also drops when a subsystem's
    // error leaves the frame early.
    struct FrameScope
    {
        Runtime& runtime;
        ~FrameScope() { runtime.m_inFrame = false; }
    } scope{*this};
    RunFrameSteps();
    // The scope's destructor would run only after RaiseQuit, so the flag is dropped here to let
    // the quit hooks run outside the frame.
    m_inFrame = false;
    if (m_quitRequested) RaiseQuit();
}

void Runtime::RunFrameSteps()
{
    // 1. Clocks.
    double now = m_clock->Now();
    // A clock set back, as ManualClock::Set allows, counts as no elapsed time.
    double elapsed = std::max(0.0, now - m_lastReal);
    m_lastReal = now;
    TimeState& t = m_time;
    // After a 2 s stall with the default maximum, unscaledDeltaTime is 0.333, and a time scale of
    // 0.5 makes deltaTime 0.167. realtimeSinceStartup is not capped and moves the full 2 s.
    t.unscaledDeltaTime = static_cast<float>(std::min<double>(elapsed, t.maximumDeltaTime));
    t.deltaTime = t.unscaledDeltaTime * t.timeScale;
    t.time += t.deltaTime;
    t.unscaledTime += t.unscaledDeltaTime;
    t.realtimeSinceStartup = now - m_startReal;
    ++t.frameCount;
    m_world.routines().SetClock(t.frameCount, t.time, t.realtimeSinceStartup);
    ForEachSubsystem([](Subsystem& s) { s.OnFrameStart(); });
    if (!m_firstFrameDone) {
        m_firstFrameDone = true;
        OnBeforeFirstStart.Invoke();
    }

    // 2. Start pass.
    m_world.RunStartPass();

    // 3. Physics steps at the fixed step; none while the time scale is 0.
    if (t.timeScale > 0.0f && t.fixedDeltaTime > 0.0f) {
        t.physicsAccumulator += t.deltaTime;
        // With the defaults, 0.333 / 0.02 rounds to 17 steps at most. The lower bound of 1 still
        // allows a step when the fixed step is much longer than the maximum delta.
        int maxSteps = std::max(1, static_cast<int>(std::lround(t.maximumDeltaTime / t.fixedDeltaTime)));
        int steps = 0;
        while (t.physicsAccumulator + PHYSICS_STEP_TOLERANCE >= t.fixedDeltaTime && steps < maxSteps) {
            t.physicsAccumulator -= t.fixedDeltaTime;
            t.fixedTime += t.fixedDeltaTime;
            // While this is set, the Time facade answers with fixed-step values to the hooks,
            // subsystems and routines of this step.
            t.inPhysicsStep = true;
            m_world.RunPhysicsStepHooks();
            float fixed = t.fixedDeltaTime;
            ForEachSubsystem([fixed](Subsystem& s) { s.OnPhysicsStep(fixed); });
            m_world.routines().ResumePhysicsStep();
            t.inPhysicsStep = false;
            ++steps;
        }
        // Drops a backlog the step limit could not clear, so it does not pile up over frames. At
        // time scale 2 a capped frame adds 0.667 s, 17 steps use 0.34 s, and the remaining 0.327 s
        // is discarded.
        if (steps == maxSteps && t.physicsAccumulator >= t.fixedDeltaTime) t.physicsAccumulator = 0.0;
    }

    // 4. Input and main-thread work.
    ForEachSubsystem([](Subsystem& s) { s.OnInput(); });
    // Runs before the frame hooks, so they see the effects of posted work in the same frame.
    DrainMainThread();

    // 5. Frame hooks. 6. Routines whose wait is over.
    m_world.RunFrameHooks();
    m_world.routines().ResumeFrameWaits();

    // 7. Scene loading. 8. Animation and particles.
    ForEachSubsystem([](Subsystem& s) { s.OnSceneLoading(); });
    float delta = t.deltaTime;
    ForEachSubsystem([delta](Subsystem& s) { s.OnAnimate(delta); });

    // 9. Late-frame hooks. 10. Layout.
    m_world.RunLateFrameHooks();
    ForEachSubsystem([](Subsystem& s) { s.OnLayout(); });

    // 11. End of frame. 12. Pending destruction.
    m_world.routines().ResumeEndOfFrame();
    ForEachSubsystem([](Subsystem& s) { s.OnEndOfFrame(); });
    // Comes last and is given scaled time, which stands still while the time scale is 0.
    m_world.ProcessDestroyQueue(t.time);
}

} // namespace engine
