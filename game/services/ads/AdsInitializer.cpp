/*
 * Configures the ads SDK and starts it from OnStart, then logs the state of each adapter it
 * reports. The completion callback crosses from the SDK's thread to the main thread through the
 * runtime.
 */
#include "game/services/ads/AdsInitializer.h"

#include "engine/core/FieldVisitor.h"
#include "engine/runtime/Runtime.h"
#include "engine/services/MobileAds.h"
#include "game/core/Log.h"
#include "game/services/detail/Platform.h"

namespace Vexmoor::Services::Ads {

void AdsInitializer::OnStart()
{
    Script::OnStart();
    engine::MobileAds& ads = detail::Ads();
    ads.SetAppPauseOnBackground(true);
    engine::RequestConfiguration configuration;
    configuration.tagForChildDirectedTreatment = engine::TagForChildDirectedTreatment::Unspecified;
    configuration.testDeviceIds.push_back(SIMULATOR);
    configuration.testDeviceIds.insert(configuration.testDeviceIds.end(), m_testDevices.begin(),
                                       m_testDevices.end());
    ads.SetRequestConfiguration(std::move(configuration));
    // The runtime is looked up here and captured as a pointer, so the callback need not ask for
    // the current runtime on the SDK's thread.
    engine::Runtime* runtime = &engine::Runtime::Current();
    // The posted task keeps its own copy of the adapters, since the status is only a reference
    // that may end with this callback.
    ads.Initialize([runtime](const engine::InitializationStatus& status) {
        // The SDK answers on its own thread: the lines are written on the main thread.
        runtime->PostToMainThread([adapters = status.adapters] {
            for (const engine::AdapterStatus& adapter : adapters)
                Log::Info(adapter.name, "-->", engine::ToString(adapter.state));
        });
    });
}

void AdsInitializer::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_testDevices", m_testDevices);
}

} // namespace Vexmoor::Services::Ads
