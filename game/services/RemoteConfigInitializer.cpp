/*
 * Brings up the remote configuration service at start in a chain of callbacks: check the
 * dependencies, set the defaults, then ask for a fetch. The outcome is kept in a shared status
 * object that the callbacks write and the two queries read. Until the chain settles, neither query
 * is true, so callers must allow for a third, undecided state. A failure before the fetch ends in
 * Unavailable.
 */
#include "game/services/RemoteConfigInitializer.h"

#include <exception>

#include "engine/core/FieldVisitor.h"
#include "engine/services/RemoteConfigService.h"
#include "game/core/Log.h"
#include "game/services/RemoteConfig.h"
#include "game/services/detail/Platform.h"

namespace Vexmoor {

RemoteConfigInitializer::RemoteConfigInitializer() : m_status(std::make_shared<Status>()) {}

bool RemoteConfigInitializer::IsReady() const
{
    return m_status->phase.load() == Phase::Ready;
}

bool RemoteConfigInitializer::IsUnavailable() const
{
    return m_status->phase.load() == Phase::Unavailable;
}

bool RemoteConfigInitializer::FirstWarning(std::string_view key)
{
    // True for the first call with a given key and false afterwards, because emplace reports
    // whether the key was new.
    return m_warned.emplace(key).second;
}

void RemoteConfigInitializer::OnStart()
{
    Script::OnStart();
    const RemoteConfig* remoteConfig = m_remoteConfig.get();
    if (remoteConfig == nullptr) {
        Log::Error("RemoteConfigInitializer ", name(), ": no remote configuration defaults are set");
        m_status->phase = Phase::Unavailable;
        return;
    }
    engine::RemoteConfigValues defaults;
    // Building the map throws on a repeated key; catching it here turns a bad asset into the
    // unavailable state.
    try {
        defaults = remoteConfig->GetRemoteConfigData();
    } catch (const std::exception& error) {
        Log::Exception(error);
        m_status->phase = Phase::Unavailable;
        return;
    }
    engine::RemoteConfigService& service = Services::detail::RemoteConfiguration();
    // The callbacks hold this shared pointer and not the component, so they can still write the
    // status after the component is gone.
    std::shared_ptr<Status> status = m_status;
    service.CheckDependencies(
        [&service, status, defaults = std::move(defaults)](engine::DependencyStatus dependencies) mutable {
            if (dependencies != engine::DependencyStatus::Available) {
                Log::Warning("Remote configuration unavailable (", engine::ToString(dependencies),
                             "): the game reads the defaults asset");
                status->phase = Phase::Unavailable;
                return;
            }
            service.SetDefaults(std::move(defaults),
                                [&service, status](const engine::RemoteConfigTaskResult& set) {
                                    if (!set.succeeded) {
                                        Log::Warning("Remote configuration defaults not set (", set.error,
                                                     "): the game reads the defaults asset");
                                        status->phase = Phase::Unavailable;
                                        return;
                                    }
                                    // Set before the fetch is asked for, so ready means that the
                                    // defaults are in place, not that fetched values have arrived.
                                    status->phase = Phase::Ready;
                                    service.FetchAndActivate({});
                                });
        });
}

void RemoteConfigInitializer::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_remoteConfig", m_remoteConfig);
}

} // namespace Vexmoor
