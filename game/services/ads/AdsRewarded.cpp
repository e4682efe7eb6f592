/*
 * Drives one rewarded ad through its life: Load replaces and requests it, Show presents it once
 * loaded, DestroyAd detaches and releases it. Six relays carry the SDK's events to the main
 * thread, where the matching PersistentEvent is invoked. Earning the reward and closing are
 * separate events, so this class grants nothing itself and only passes both on. Without an
 * AdsController, or before its ready flag is set, Load does nothing and a previous ad stays in
 * place.
 */
#include "game/services/ads/AdsRewarded.h"

#include "engine/core/FieldVisitor.h"
#include "engine/runtime/Runtime.h"
#include "game/core/Script.h"
#include "game/services/ads/AdsController.h"
#include "game/services/detail/AdRelay.h"
#include "game/services/detail/Platform.h"

namespace Vexmoor {

struct AdsRewarded::Relays
{
    engine::EventToken loaded;
    engine::EventToken failedToLoad;
    engine::EventToken opening;
    engine::EventToken failedToShow;
    engine::EventToken earnedReward;
    engine::EventToken closed;
};

// Defined where Relays is complete, as destroying the unique_ptr to it requires.
AdsRewarded::AdsRewarded() = default;
AdsRewarded::~AdsRewarded() = default;

void AdsRewarded::Load()
{
    const AdsController* controller = AdsController::Instance();
    if (controller == nullptr || controller->IsUninitialized()) return;
    // The ad this one replaces goes first, so that none of its events reach this component later.
    DestroyAd();
    const std::string unit = Script::IsDebugBuild() ? std::string(TEST_UNIT_ID) : m_id;
    m_rewardedAd = Services::detail::Ads().CreateRewardedAd(unit);
    engine::Runtime* runtime = &engine::Runtime::Current();
    // The relays capture this Ref rather than the raw pointer, because a posted event runs later
    // and the component may be gone by then.
    const engine::Ref<AdsRewarded> self(this);
    using Services::detail::RelayErrorToMainThread;
    using Services::detail::RelayToMainThread;
    m_relays = std::make_unique<Relays>();
    m_relays->loaded =
        m_rewardedAd->OnAdLoaded.Add(RelayToMainThread(runtime, self, &AdsRewarded::OnAdLoadedEvent));
    m_relays->failedToLoad = m_rewardedAd->OnAdFailedToLoad.Add(
        RelayErrorToMainThread(runtime, self, &AdsRewarded::OnAdFailedToLoadEvent, "OnAdFailedToLoad ==> "));
    m_relays->opening =
        m_rewardedAd->OnAdOpening.Add(RelayToMainThread(runtime, self, &AdsRewarded::OnAdOpeningEvent));
    // A failed show is relayed with its own prefix, so that the debug log lines tell it from a
    // failed load.
    m_relays->failedToShow = m_rewardedAd->OnAdFailedToShow.Add(
        RelayErrorToMainThread(runtime, self, &AdsRewarded::OnAdFailedToShowEvent, "OnAdFailedToShow ==> "));
    m_relays->earnedReward = m_rewardedAd->OnUserEarnedReward.Add(
        RelayToMainThread(runtime, self, &AdsRewarded::OnUserEarnedRewardEvent));
    m_relays->closed =
        m_rewardedAd->OnAdClosed.Add(RelayToMainThread(runtime, self, &AdsRewarded::OnAdClosedEvent));
    m_rewardedAd->LoadAd(AdsController::CreateRequest());
}

void AdsRewarded::Show()
{
    // The ad stays held after it is shown, until the next Load or OnDestroyed, so its reward and
    // close events can still be relayed.
    if (m_rewardedAd && m_rewardedAd->IsLoaded()) m_rewardedAd->Show();
}

bool AdsRewarded::IsLoaded() const
{
    return m_rewardedAd && m_rewardedAd->IsLoaded();
}

void AdsRewarded::DestroyAd()
{
    // Covers the first Load, when there is no ad yet, and a repeated call, as the pointer is reset
    // at the end.
    if (!m_rewardedAd) return;
    if (m_relays) {
        m_rewardedAd->OnAdLoaded.Remove(m_relays->loaded);
        m_rewardedAd->OnAdFailedToLoad.Remove(m_relays->failedToLoad);
        m_rewardedAd->OnAdOpening.Remove(m_relays->opening);
        m_rewardedAd->OnAdFailedToShow.Remove(m_relays->failedToShow);
        m_rewardedAd->OnUserEarnedReward.Remove(m_relays->earnedReward);
        m_rewardedAd->OnAdClosed.Remove(m_relays->closed);
        m_relays.reset();
    }
    m_rewardedAd->Destroy();
    m_rewardedAd.reset();
}

void AdsRewarded::OnDestroyed()
{
    // The ad is released before the base class clean-up, while the component is still whole.
    DestroyAd();
    Script::OnDestroyed();
}

void AdsRewarded::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_id", m_id);
    engine::Field(visitor, "m_onAdLoadedEvent", OnAdLoadedEvent);
    engine::Field(visitor, "m_onAdFailedToLoadEvent", OnAdFailedToLoadEvent);
    engine::Field(visitor, "m_onAdOpeningEvent", OnAdOpeningEvent);
    engine::Field(visitor, "m_onAdFailedToShowEvent", OnAdFailedToShowEvent);
    engine::Field(visitor, "m_onUserEarnedRewardEvent", OnUserEarnedRewardEvent);
    engine::Field(visitor, "m_onAdClosedEvent", OnAdClosedEvent);
}

} // namespace Vexmoor
