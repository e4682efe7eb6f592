#pragma once

#include <atomic>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "game/core/Script.h"

namespace Vexmoor {

class RemoteConfig;

// The remote-configuration start-up of the first scene. At OnStart it asks the service to check its
// dependencies; when they are available it hands the service the defaults of `m_remoteConfig`, and once
// they are set it starts fetch-and-activate (nothing waits for that; values read before activation are
// the defaults). The steps after the check run as continuations on the service's own thread and touch
// only the service and the defaults taken at OnStart.
//
// Until the defaults are set, and for good when the check or the setting fails (logged once), the
// service is not ready: the game's remote getters then read the asset's own values (ServicesManager).
class RemoteConfigInitializer final : public Script
{
public:
    RemoteConfigInitializer();

    // The defaults asset (authored as "m_remoteConfig"); may be unset.
    const RemoteConfig* remoteConfig() const { return m_remoteConfig.get(); }
    void SetRemoteConfig(RemoteConfig* remoteConfig) { m_remoteConfig = remoteConfig; }

    // Whether the service holds the defaults. Callable from any thread.
    bool IsReady() const;
    // Whether the start-up has ended without making the service ready (no asset, a failed check or a
    // failed setting of the defaults).
    bool IsUnavailable() const;

    // True the first time it is asked for a key, false after: the getters warn once per key.
    bool FirstWarning(std::string_view key);

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnStart() override;

private:
    enum class Phase
    {
        Starting,
        Ready,
        Unavailable,
    };
    // Shared with the continuations, which may outlive this component.
    struct Status
    {
        std::atomic<Phase> phase{Phase::Starting};
    };

    engine::Ref<RemoteConfig> m_remoteConfig;
    std::shared_ptr<Status> m_status;
    std::set<std::string, std::less<>> m_warned;
};

} // namespace Vexmoor
