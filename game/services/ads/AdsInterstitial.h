#pragma once

#include <memory>
#include <string>

#include "engine/content/PersistentEvent.h"
#include "engine/core/Event.h"
#include "engine/services/MobileAds.h"
#include "game/core/Script.h"

namespace Vexmoor {

// One interstitial ad for the screen it sits next to (the HUD loads it when it opens and shows it at a
// level end when one is due). Its events are raised on the main thread, during the frame after the
// SDK's event at the latest; OnAdLeavingApplicationEvent is never raised. A new Load destroys the
// previous ad first, with its handlers detached, so that none of its events arrive afterwards.
class AdsInterstitial final : public Script
{
public:
    // The unit a debug build always loads, whatever `m_id` holds.
    static constexpr const char* TEST_UNIT_ID = "test/interstitial";

    AdsInterstitial();
    ~AdsInterstitial() override;

    engine::PersistentEvent<> OnAdLoadedEvent;
    engine::PersistentEvent<> OnAdFailedToLoadEvent;
    engine::PersistentEvent<> OnAdOpeningEvent;
    engine::PersistentEvent<> OnAdClosedEvent;
    engine::PersistentEvent<> OnAdLeavingApplicationEvent;

    // Nothing while the ads are not ready (AdsController); otherwise destroys the current ad, makes a new
    // one for the unit and requests it.
    void Load();
    // Shows the ad when it has loaded; otherwise nothing.
    void Show();
    bool IsLoaded() const;
    // The current ad of the SDK, if any (diagnostics).
    const std::shared_ptr<engine::InterstitialAd>& currentAd() const { return m_interstitialAd; }

    const std::string& id() const { return m_id; }
    void SetId(std::string id) { m_id = std::move(id); }

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnDestroyed() override;

private:
    void DestroyAd();

    std::string m_id;
    std::shared_ptr<engine::InterstitialAd> m_interstitialAd;
    // The handlers on the current ad, detached before it is destroyed.
    struct Relays;
    std::unique_ptr<Relays> m_relays;
};

} // namespace Vexmoor
