/*
 * Offers static access to application, device, quality, screen and clock state by forwarding to
 * the current Runtime. Nothing is stored here, so a setter and its getter agree as long as the
 * same runtime stays current. The target frame rate, QualitySettings and Screen all work on the
 * one quality() object.
 */
#include "engine/runtime/Application.h"

namespace engine {

namespace {
// Looked up again on each call instead of being cached, so calls follow whichever runtime is
// current.
Runtime& R()
{
    return Runtime::Current();
}
} // namespace

void Application::Quit()
{
    R().RequestQuit();
}
bool Application::quitRequested()
{
    return R().quitRequested();
}
bool Application::isPaused()
{
    return R().paused();
}
bool Application::isFocused()
{
    return R().focused();
}
void Application::SimulatePause(bool paused)
{
    R().SetPaused(paused);
}
void Application::SimulateFocus(bool focused)
{
    R().SetFocused(focused);
}
void Application::OpenURL(std::string_view url)
{
    // Nothing is launched: the address is appended to the runtime's list, repeats included, and
    // openedUrls() shows it.
    R().openedUrls().emplace_back(url);
}
const std::vector<std::string>& Application::openedUrls()
{
    // This is the live list, so later OpenURL calls appear in it and can move its strings.
    return R().openedUrls();
}
std::filesystem::path Application::persistentDataPath()
{
    return R().dataFolder();
}
std::filesystem::path Application::contentPath()
{
    return R().settings().contentFolder;
}
bool Application::isDebugBuild()
{
    return R().isDebugBuild();
}
void Application::SetDebugBuild(bool debug)
{
    // isDebugBuild() returns something assignable here, so this changes the runtime's own flag.
    R().isDebugBuild() = debug;
}
const std::string& Application::version()
{
    return R().settings().version;
}
int Application::targetFrameRate()
{
    return R().quality().targetFrameRate;
}
void Application::SetTargetFrameRate(int frameRate)
{
    // Stored as given, with no range check at this level.
    R().quality().targetFrameRate = frameRate;
}
void Application::PostToMainThread(std::function<void()> work)
{
    R().PostToMainThread(std::move(work));
}

bool SystemInfo::supportsInstancing()
{
    // SystemInfo only reads the runtime's device() and has no setters here.
    return R().device().supportsInstancing;
}
int SystemInfo::graphicsShaderLevel()
{
    return R().device().graphicsShaderLevel;
}
int SystemInfo::processorFrequency()
{
    return R().device().processorFrequency;
}
bool SystemInfo::multiThreadedRendering()
{
    return R().device().multiThreadedRendering;
}
int SystemInfo::systemMemorySize()
{
    return R().device().systemMemorySize;
}
int SystemInfo::graphicsMemorySize()
{
    return R().device().graphicsMemorySize;
}
const std::string& SystemInfo::deviceModel()
{
    return R().device().deviceModel;
}
int SystemInfo::processorCount()
{
    return R().device().processorCount;
}

int QualitySettings::vSyncCount()
{
    return R().quality().vSyncCount;
}
void QualitySettings::SetVSyncCount(int count)
{
    // Like the other quality setters, this writes one field without clamping it or notifying
    // anyone from here.
    R().quality().vSyncCount = count;
}
ShadowQuality QualitySettings::shadows()
{
    return R().quality().shadows;
}
void QualitySettings::SetShadows(ShadowQuality shadows)
{
    R().quality().shadows = shadows;
}
int QualitySettings::masterTextureLimit()
{
    return R().quality().masterTextureLimit;
}
void QualitySettings::SetMasterTextureLimit(int limit)
{
    R().quality().masterTextureLimit = limit;
}
bool QualitySettings::softVegetation()
{
    return R().quality().softVegetation;
}
void QualitySettings::SetSoftVegetation(bool soft)
{
    R().quality().softVegetation = soft;
}
SkinWeights QualitySettings::skinWeights()
{
    return R().quality().skinWeights;
}
void QualitySettings::SetSkinWeights(SkinWeights weights)
{
    R().quality().skinWeights = weights;
}

int Screen::width()
{
    return R().quality().screenWidth;
}
int Screen::height()
{
    return R().quality().screenHeight;
}
float Screen::dpi()
{
    return R().quality().dpi;
}
void Screen::SetResolution(int width, int height)
{
    // Width and height are stored one after the other and unchecked, so zero or negative sizes
    // pass through to the getters.
    R().quality().screenWidth = width;
    R().quality().screenHeight = height;
}
int Screen::sleepTimeout()
{
    return R().quality().sleepTimeout;
}
void Screen::SetSleepTimeout(int timeout)
{
    R().quality().sleepTimeout = timeout;
}

std::int64_t Calendar::NowTicks()
{
    // Local and UTC time both come from the runtime's calendar, so the two follow the same source.
    return R().calendar().NowTicks();
}
std::int64_t Calendar::UtcNowTicks()
{
    return R().calendar().UtcNowTicks();
}

} // namespace engine
