#pragma once

#include <memory>
#include <string>

#include "engine/content/PersistentEvent.h"
#include "engine/core/Event.h"
#include "engine/services/MobileAds.h"
#include "game/core/Script.h"

namespace Vexmoor {

// One rewarded video ad for the screen it sits next to (the store's rental, the HUD's revival, an
// achievement's doubled reward). Its events are raised on the main thread, during the frame after the
// SDK's event at the latest. The reward is given by the listener of OnUserEarnedRewardEvent; closing
// without earning raises only OnAdClosedEvent. A new Load destroys the previous ad first, with its
// handlers detached, so that none of its events arrive afterwards.
class AdsRewarded final : public Script
{
public:
    // The unit a debug build always loads, whatever `m_id` holds.
    static constexpr const char* TEST_UNIT_ID = "test/rewarded";

    AdsRewarded();
    ~AdsRewarded() override;

    engine::PersistentEvent<> OnAdLoadedEvent;
    engine::PersistentEvent<> OnAdFailedToLoadEvent;
    engine::PersistentEvent<> OnAdOpeningEvent;
    engine::PersistentEvent<> OnAdFailedToShowEvent;
    engine::PersistentEvent<> OnUserEarnedRewardEvent;
    engine::PersistentEvent<> OnAdClosedEvent;

    // Nothing while the ads are not ready (AdsController); otherwise replaces the current ad with a new
    // one for the unit and requests it.
    void Load();
    // Shows the ad when it has loaded; otherwise nothing.
    void Show();
    bool IsLoaded() const;
    // The current ad of the SDK, if any (diagnostics).
    const std::shared_ptr<engine::RewardedAd>& currentAd() const { return m_rewardedAd; }

    const std::string& id() const { return m_id; }
    void SetId(std::string id) { m_id = std::move(id); }

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnDestroyed() override;

private:
    void DestroyAd();

    std::string m_id;
    std::shared_ptr<engine::RewardedAd> m_rewardedAd;
    // The handlers on the current ad, detached before it is destroyed.
    struct Relays;
    std::unique_ptr<Relays> m_relays;
};

} // namespace Vexmoor
