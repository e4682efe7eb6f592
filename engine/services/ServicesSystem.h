#pragma once

#include <filesystem>
#include <memory>

#include "engine/runtime/Subsystem.h"
#include "engine/services/AnalyticsService.h"
#include "engine/services/CrashReporter.h"
#include "engine/services/GamesService.h"
#include "engine/services/MobileAds.h"
#include "engine/services/RemoteConfigService.h"

namespace engine {

class Runtime;

// The Runtime's platform services. Each service is made on first use; answers are posted to the main
// thread queue, and every service is ticked once per frame at the frame start.
// The cloud folder defaults to "<data>/cloud" (point two devices' runtimes at one folder to share it); the
// remote-configuration server file defaults to "<content>/settings/services/remote-config.server.json".
class ServicesSystem final : public Subsystem
{
public:
    explicit ServicesSystem(Runtime& runtime);
    ~ServicesSystem() override;

    void SetCloudFolder(std::filesystem::path folder) { m_cloudFolder = std::move(folder); }
    void SetRemoteConfigServerFile(std::filesystem::path file) { m_serverFile = std::move(file); }

    GamesService& games();
    MobileAds& ads();
    RemoteConfigService& remoteConfig();
    AnalyticsService& analytics();
    CrashReporter& crashReporter();
    bool hasCrashReporter() const { return m_crash != nullptr; }

    void OnFrameStart() override;
    void OnShutdown() override;

private:
    Runtime& m_runtime;
    std::filesystem::path m_cloudFolder;
    std::filesystem::path m_serverFile;
    std::unique_ptr<GamesService> m_games;
    std::unique_ptr<MobileAds> m_ads;
    std::unique_ptr<RemoteConfigService> m_remote;
    std::unique_ptr<AnalyticsService> m_analytics;
    std::unique_ptr<CrashReporter> m_crash;
};

} // namespace engine
