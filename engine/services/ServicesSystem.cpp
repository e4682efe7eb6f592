/*
 * Owns the local services and creates each one on its first request, so a service nobody asks for
 * is never built. OnFrameStart ticks the games, ads and remote-configuration services, and
 * OnShutdown destroys those three; the analytics and crash services have neither step and stay
 * until this object goes.
 */
#include "engine/services/ServicesSystem.h"

#include "engine/runtime/Runtime.h"

namespace engine {

ServicesSystem::ServicesSystem(Runtime& runtime)
    : m_runtime(runtime), m_cloudFolder(runtime.dataFolder() / "cloud"),
      m_serverFile(runtime.settings().contentFolder / "settings" / "services" / "remote-config.server.json")
{
}

ServicesSystem::~ServicesSystem() = default;

GamesService& ServicesSystem::games()
{
    if (!m_games) {
        // The callback holds this pointer by value, so the runtime must outlive the games service.
        Runtime* runtime = &m_runtime;
        m_games = std::make_unique<GamesService>(
            m_runtime.dataFolder(), m_cloudFolder,
            [runtime](std::function<void()> work) { runtime->PostToMainThread(std::move(work)); });
    }
    return *m_games;
}

MobileAds& ServicesSystem::ads()
{
    if (!m_ads) m_ads = std::make_unique<MobileAds>();
    return *m_ads;
}

RemoteConfigService& ServicesSystem::remoteConfig()
{
    if (!m_remote) m_remote = std::make_unique<RemoteConfigService>(m_runtime.dataFolder(), m_serverFile);
    return *m_remote;
}

AnalyticsService& ServicesSystem::analytics()
{
    if (!m_analytics) m_analytics = std::make_unique<AnalyticsService>(m_runtime.dataFolder());
    return *m_analytics;
}

CrashReporter& ServicesSystem::crashReporter()
{
    if (!m_crash) m_crash = std::make_unique<CrashReporter>(m_runtime.dataFolder());
    return *m_crash;
}

void ServicesSystem::OnFrameStart()
{
    // Null means not yet asked for; ticking does not create a service.
    if (m_games) m_games->Tick();
    if (m_ads) m_ads->Tick();
    if (m_remote) m_remote->Tick();
}

void ServicesSystem::OnShutdown()
{
    // Workers stop before the world goes, so that no answer reaches a destroyed object.
    m_games.reset();
    m_ads.reset();
    m_remote.reset();
}

} // namespace engine
