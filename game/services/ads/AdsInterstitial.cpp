/*
 * Keeps at most one interstitial ad at a time and turns its SDK events into this component's own
 * events. Load builds the ad, attaches four relays and then requests it; Show uses it only once
 * loaded; DestroyAd takes the relays off and releases it, both for a new Load and when the
 * component goes. The ready flag of AdsController gates Load alone.
 */
#include "game/services/ads/AdsInterstitial.h"

#include "engine/core/FieldVisitor.h"
#include "engine/runtime/Runtime.h"
#include "game/core/Script.h"
#include "game/services/ads/AdsController.h"
#include "game/services/detail/AdRelay.h"
#include "game/services/detail/Platform.h"

namespace Vexmoor {

// One token per handler added in Load; DestroyAd needs them to remove exactly those handlers.
struct AdsInterstitial::Relays
{
    engine::EventToken loaded;
    engine::EventToken failedToLoad;
    engine::EventToken opening;
    engine::EventToken closed;
};

// Constructor and destructor are defined here because the unique_ptr needs the complete Relays
// type, which the header only declares.
AdsInterstitial::AdsInterstitial() = default;
AdsInterstitial::~AdsInterstitial() = default;

void AdsInterstitial::Load()
{
    const AdsController* controller = AdsController::Instance();
    if (controller == nullptr || controller->IsUninitialized()) return;
    // Comes after the ready check, so a Load refused there leaves the current ad as it was.
    DestroyAd();
    const std::string unit = Script::IsDebugBuild() ? std::string(TEST_UNIT_ID) : m_id;
    m_interstitialAd = Services::detail::Ads().CreateInterstitialAd(unit);
    engine::Runtime* runtime = &engine::Runtime::Current();
    const engine::Ref<AdsInterstitial> self(this);
    using Services::detail::RelayErrorToMainThread;
    using Services::detail::RelayToMainThread;
    m_relays = std::make_unique<Relays>();
    m_relays->loaded =
        m_interstitialAd->OnAdLoaded.Add(RelayToMainThread(runtime, self, &AdsInterstitial::OnAdLoadedEvent));
    m_relays->failedToLoad = m_interstitialAd->OnAdFailedToLoad.Add(RelayErrorToMainThread(
        runtime, self, &AdsInterstitial::OnAdFailedToLoadEvent, "OnAdFailedToLoad ==> "));
    m_relays->opening = m_interstitialAd->OnAdOpening.Add(
        RelayToMainThread(runtime, self, &AdsInterstitial::OnAdOpeningEvent));
    m_relays->closed =
        m_interstitialAd->OnAdClosed.Add(RelayToMainThread(runtime, self, &AdsInterstitial::OnAdClosedEvent));
    // Requested last, so that even a quick answer finds its handlers attached.
    m_interstitialAd->LoadAd(AdsController::CreateRequest());
}

void AdsInterstitial::Show()
{
    if (m_interstitialAd && m_interstitialAd->IsLoaded()) m_interstitialAd->Show();
}

bool AdsInterstitial::IsLoaded() const
{
    return m_interstitialAd && m_interstitialAd->IsLoaded();
}

void AdsInterstitial::DestroyAd()
{
    if (!m_interstitialAd) return;
    if (m_relays) {
        // Detached before Destroy, so that an event raised during the teardown finds no relay.
        m_interstitialAd->OnAdLoaded.Remove(m_relays->loaded);
        m_interstitialAd->OnAdFailedToLoad.Remove(m_relays->failedToLoad);
        m_interstitialAd->OnAdOpening.Remove(m_relays->opening);
        m_interstitialAd->OnAdClosed.Remove(m_relays->closed);
        m_relays.reset();
    }
    m_interstitialAd->Destroy();
    m_interstitialAd.reset();
}

void AdsInterstitial::OnDestroyed()
{
    DestroyAd();
    Script::OnDestroyed();
}

void AdsInterstitial::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    // The string is the authored name, and for the events it differs from the member:
    // OnAdLoadedEvent is visited as "m_onAdLoadedEvent".
    engine::Field(visitor, "m_id", m_id);
    engine::Field(visitor, "m_onAdLoadedEvent", OnAdLoadedEvent);
    engine::Field(visitor, "m_onAdFailedToLoadEvent", OnAdFailedToLoadEvent);
    engine::Field(visitor, "m_onAdOpeningEvent", OnAdOpeningEvent);
    engine::Field(visitor, "m_onAdClosedEvent", OnAdClosedEvent);
    engine::Field(visitor, "m_onAdLeavingApplicationEvent", OnAdLeavingApplicationEvent);
}

} // namespace Vexmoor
