#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/Runtime.h"

namespace engine {

// The application as the platform sees it, for the current Runtime (see Runtime's application state).
class Application
{
public:
    // Asks the application to quit: the quit hooks (OnApplicationQuit) run at the end of the frame
    // under way, or at once when no frame runs, then the run ends (no more frames; the app's loop
    // stops). Asking again changes nothing.
    static void Quit();
    static bool quitRequested();
    // Whether the application is in the background / has the focus (not paused and focused at start).
    static bool isPaused();
    static bool isFocused();
    // What the platform reports, scripted by the app and the tests: the application goes to the
    // background (true) or comes back (false); it loses (false) or regains (true) the focus. A change
    // raises OnApplicationPause / OnApplicationFocus on every active and enabled behaviour that
    // overrides it, inside the call; the current value, or any value after the quit, does nothing.
    static void SimulatePause(bool paused);
    static void SimulateFocus(bool focused);
    // Opening an address is recorded (headless); tests read the list.
    static void OpenURL(std::string_view url);
    static const std::vector<std::string>& openedUrls();
    static std::filesystem::path persistentDataPath();
    static std::filesystem::path contentPath();
    static bool isDebugBuild();
    static void SetDebugBuild(bool debug);
    static const std::string& version();
    static int targetFrameRate();
    static void SetTargetFrameRate(int frameRate);
    // Work from another thread, run on the main thread at the input step of the next frame.
    static void PostToMainThread(std::function<void()> work);
};

class SystemInfo
{
public:
    static bool supportsInstancing();
    static int graphicsShaderLevel();
    static int processorFrequency();
    static bool multiThreadedRendering();
    static int systemMemorySize();
    static int graphicsMemorySize();
    static const std::string& deviceModel();
    static int processorCount();
};

class QualitySettings
{
public:
    static int vSyncCount();
    static void SetVSyncCount(int count);
    static ShadowQuality shadows();
    static void SetShadows(ShadowQuality shadows);
    static int masterTextureLimit();
    static void SetMasterTextureLimit(int limit);
    // Whether vegetation is drawn with soft edges.
    static bool softVegetation();
    static void SetSoftVegetation(bool soft);
    // The bones that may move one vertex of a skinned mesh.
    static SkinWeights skinWeights();
    static void SetSkinWeights(SkinWeights weights);
};

class Screen
{
public:
    static int width();
    static int height();
    static float dpi();
    static void SetResolution(int width, int height);
    // Seconds without input before the screen dims and sleeps, SleepTimeout::NEVER_SLEEP or
    // SleepTimeout::SYSTEM_SETTING (the default: the device's own setting).
    static int sleepTimeout();
    static void SetSleepTimeout(int timeout);
};

// Calendar time of the current Runtime, in ticks of 100 ns since 0001-01-01.
class Calendar
{
public:
    static std::int64_t NowTicks();
    static std::int64_t UtcNowTicks();
};

} // namespace engine
