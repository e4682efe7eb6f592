#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Subsystem.h"
#include "engine/scene/World.h"

namespace engine {

// The values behind the Time facade.
struct TimeState
{
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    float timeScale = 1.0f;
    double time = 0.0;
    double unscaledTime = 0.0;
    double fixedTime = 0.0;
    double realtimeSinceStartup = 0.0;
    std::int64_t frameCount = 0;
    bool inPhysicsStep = false;
    double physicsAccumulator = 0.0;
};

// Device information (settable: tests and the hardware probe read it).
struct DeviceInfo
{
    bool supportsInstancing = true;
    int graphicsShaderLevel = 50;
    int processorFrequency = 2400; // MHz
    bool multiThreadedRendering = true;
    int systemMemorySize = 4096;   // MB
    int graphicsMemorySize = 1024; // MB
    std::string deviceModel = "Headless";
    int processorCount = 8;
};

enum class ShadowQuality
{
    Disable,
    HardOnly,
    All,
};

// How many bones may move one vertex of a skinned mesh.
enum class SkinWeights
{
    OneBone = 1,
    TwoBones = 2,
    FourBones = 4,
    Unlimited = 255,
};

// Seconds without input before the screen dims and sleeps, or one of these.
struct SleepTimeout
{
    static constexpr int NEVER_SLEEP = -1;
    static constexpr int SYSTEM_SETTING = -2;
};

// Quality and display settings, as settable values.
struct QualityState
{
    int targetFrameRate = -1;
    int vSyncCount = 0;
    ShadowQuality shadows = ShadowQuality::All;
    int masterTextureLimit = 0; // 0 full resolution, 1 half, ...
    bool softVegetation = true;
    SkinWeights skinWeights = SkinWeights::FourBones;
    int sleepTimeout = SleepTimeout::SYSTEM_SETTING;
    int screenWidth = 1920;
    int screenHeight = 1080;
    float dpi = 326.0f;
};

struct RuntimeSettings
{
    std::optional<std::uint32_t> seed;   // the global Random's seed; unset: from the clock
    std::filesystem::path dataFolder;    // persistent data; empty: the user's data directory
    std::filesystem::path contentFolder; // the content pack
    bool isDebugBuild = false;
    std::string version = "0.1.0";
    bool logToFiles = false; // engine logs into <dataFolder>/logs
};

// Owns one of everything: the world with its scenes and objects, the clocks, the subsystems.
// One Runtime is current per process at a time; the static facades (Time, Application, ...) read it.
class Runtime
{
public:
    explicit Runtime(RuntimeSettings settings = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& Current();
    static Runtime* TryCurrent();

    World& world() { return m_world; }
    TimeState& time() { return m_time; }
    DeviceInfo& device() { return m_device; }
    QualityState& quality() { return m_quality; }
    const RuntimeSettings& settings() const { return m_settings; }
    const std::filesystem::path& dataFolder() const { return m_dataFolder; }
    void SetDataFolder(std::filesystem::path folder);

    IClock& clock() { return *m_clock; }
    void SetClock(std::unique_ptr<IClock> clock);
    ICalendar& calendar() { return *m_calendar; }
    void SetCalendar(std::unique_ptr<ICalendar> calendar) { m_calendar = std::move(calendar); }
    // The real-time clock game code reads for budgets (defaults to the frame clock's source).
    IClock& realtimeClock() { return m_realtimeClock ? *m_realtimeClock : *m_clock; }
    void SetRealtimeClock(std::unique_ptr<IClock> clock);
    // Real seconds since start-up on the real-time clock, read now.
    double RealtimeSinceStartup();

    // A subsystem, made on first use (constructed from Runtime& when it can be, else by default).
    template <class T> T& Get();
    template <class T> T* TryGet();
    template <class T> T& Add(std::unique_ptr<T> subsystem);

    // Runs one frame, in the order of the frame-loop rules. Once the quit hooks have been raised the run
    // has ended, and this does nothing.
    void RunFrame();

    // Thread-safe: work for the main thread, run at the input step of the next frame.
    void PostToMainThread(std::function<void()> work);

    // Raised once, at the first frame, after the first scene's creation hooks and before its start hooks.
    Event<> OnBeforeFirstStart;

    // Application state, as the platform reports it (the app and the tests script it).
    //
    // Quit: RequestQuit marks the quit at once (quitRequested) and raises the quit hooks once, at the
    // end of the frame under way (after its pending destruction), or inside the call when no frame
    // runs; after them the run has ended: RunFrame does nothing and the app's loop stops. An orderly
    // shutdown (the destructor) raises the quit hooks first when nothing had raised them.
    //
    // Pause and focus: the application goes to the background (paused) or comes back, loses or
    // regains the focus. A change raises its hooks inside the call, wherever it comes from; setting the
    // current value, or any value once the quit hooks have been raised, does nothing. The two are
    // independent (a platform that pauses on losing the focus reports both). The Runtime still runs
    // the frames it is asked to run while paused; the app runs none.
    bool quitRequested() const { return m_quitRequested; }
    void RequestQuit();
    bool quitRaised() const { return m_quitRaised; }
    bool paused() const { return m_paused; }
    void SetPaused(bool paused);
    bool focused() const { return m_focused; }
    void SetFocused(bool focused);
    std::vector<std::string>& openedUrls() { return m_openedUrls; }
    bool& isDebugBuild() { return m_debugBuild; }

private:
    void Register(std::type_index type, std::unique_ptr<Subsystem> subsystem);
    void SortSubsystems();
    template <class F> void ForEachSubsystem(F&& call);
    void DrainMainThread();
    void RunFrameSteps();
    void RaiseQuit();

    RuntimeSettings m_settings;
    std::filesystem::path m_dataFolder;
    World m_world;
    TimeState m_time;
    DeviceInfo m_device;
    QualityState m_quality;
    std::unique_ptr<IClock> m_clock;
    std::unique_ptr<IClock> m_realtimeClock;
    std::unique_ptr<ICalendar> m_calendar;
    double m_startReal = 0.0;
    double m_startRealtime = 0.0;
    double m_lastReal = 0.0;
    bool m_firstFrameDone = false;
    bool m_quitRequested = false;
    bool m_quitRaised = false;
    bool m_paused = false;
    bool m_focused = true;
    bool m_inFrame = false;
    bool m_debugBuild = false;
    std::vector<std::string> m_openedUrls;

    std::unordered_map<std::type_index, Subsystem*> m_byType;
    std::vector<std::unique_ptr<Subsystem>> m_subsystems; // creation order (destroyed in reverse)
    std::vector<Subsystem*> m_ordered;                    // by priority
    bool m_orderDirty = false;

    std::mutex m_mainThreadMutex;
    std::vector<std::function<void()>> m_mainThreadQueue;
    std::vector<std::function<void()>> m_mainThreadRunning;
};

template <class T> T* Runtime::TryGet()
{
    auto found = m_byType.find(std::type_index(typeid(T)));
    return found != m_byType.end() ? static_cast<T*>(found->second) : nullptr;
}

template <class T> T& Runtime::Get()
{
    if (T* existing = TryGet<T>()) return *existing;
    std::unique_ptr<T> made;
    if constexpr (std::is_constructible_v<T, Runtime&>)
        made = std::make_unique<T>(*this);
    else
        made = std::make_unique<T>();
    return Add(std::move(made));
}

template <class T> T& Runtime::Add(std::unique_ptr<T> subsystem)
{
    T& reference = *subsystem;
    Register(std::type_index(typeid(T)), std::move(subsystem));
    return reference;
}

} // namespace engine
