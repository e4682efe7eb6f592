#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/Runtime.h"

namespace engine {

class Application
{
public:
    // Asks the application to quit; the frame loop of the app ends after this frame.
    static void Quit();
    static bool quitRequested();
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
};

class Screen
{
public:
    static int width();
    static int height();
    static float dpi();
    static void SetResolution(int width, int height);
};

// Calendar time of the current Runtime, in ticks of 100 ns since 0001-01-01.
class Calendar
{
public:
    static std::int64_t NowTicks();
    static std::int64_t UtcNowTicks();
};

} // namespace engine
