#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Event.h"
#include "engine/services/ServiceWorker.h"

namespace engine {

enum class AdFormat
{
    Interstitial,
    Rewarded,
};

enum class AdsOperation
{
    Initialize,
    Load,
    Show,
};

enum class AdapterState
{
    NotReady,
    Ready,
};
const char* ToString(AdapterState state);

struct AdapterStatus
{
    std::string name;
    AdapterState state = AdapterState::Ready;
    std::string description;
};

struct InitializationStatus
{
    std::vector<AdapterStatus> adapters;
};

enum class TagForChildDirectedTreatment
{
    Unspecified,
    True,
    False,
};

struct RequestConfiguration
{
    TagForChildDirectedTreatment tagForChildDirectedTreatment = TagForChildDirectedTreatment::Unspecified;
    std::vector<std::string> testDeviceIds;
};

// An ad request; the game sends requests without options.
struct AdRequest
{
};

struct AdError
{
    static constexpr int INTERNAL_ERROR = 0;
    static constexpr int INVALID_REQUEST = 1;
    static constexpr int NETWORK_ERROR = 2;
    static constexpr int NO_FILL = 3;

    int code = INTERNAL_ERROR;
    std::string message;
};

struct Reward
{
    std::string type;
    double amount = 0.0;
};

// One LoadAd call, as the stand-in received it.
struct AdLoadRecord
{
    AdFormat format;
    std::string adUnitId;
};

class MobileAds;
namespace detail {
struct AdsCore;
}

// What every ad format shares: its SDK, its unit id and its loaded and destroyed state.
class AdBase
{
public:
    bool IsLoaded() const { return m_loaded; }
    // After Destroy the ad raises no more events and cannot load or show.
    void Destroy()
    {
        m_destroyed = true;
        m_loaded = false;
    }
    const std::string& adUnitId() const { return m_adUnitId; }
    bool isDestroyed() const { return m_destroyed; }

protected:
    AdBase(std::weak_ptr<detail::AdsCore> core, std::string adUnitId)
        : m_core(std::move(core)), m_adUnitId(std::move(adUnitId))
    {
    }

private:
    friend struct detail::AdsCore;
    friend class InterstitialAd;
    friend class RewardedAd;

    std::weak_ptr<detail::AdsCore> m_core;
    std::string m_adUnitId;
    std::atomic<bool> m_loaded{false};
    std::atomic<bool> m_destroyed{false};
};

// A full-screen ad shown between screens. Made by MobileAds::CreateInterstitialAd. Its events are
// raised on the ads SDK's thread, never on the main thread: a listener that touches the game posts
// its work to the main thread itself. OnAdLeavingApplication is never raised by the stand-in.
class InterstitialAd : public AdBase, public std::enable_shared_from_this<InterstitialAd>
{
public:
    Event<> OnAdLoaded;
    Event<const AdError&> OnAdFailedToLoad;
    Event<> OnAdOpening;
    Event<> OnAdClosed;
    Event<> OnAdLeavingApplication;

    InterstitialAd(std::weak_ptr<detail::AdsCore> core, std::string adUnitId);

    void LoadAd(const AdRequest& request);
    // Shows the ad when it has loaded (raising opening, then closed); otherwise does nothing.
    // A shown ad is used up: IsLoaded() is false from the call on.
    void Show();
};

// A rewarded video ad. Made by MobileAds::CreateRewardedAd; events raised on the ads SDK's thread.
// Showing it raises opening, then (when the player watched to the end, as scripted) earned reward,
// then closed; or failed to show.
class RewardedAd : public AdBase, public std::enable_shared_from_this<RewardedAd>
{
public:
    Event<> OnAdLoaded;
    Event<const AdError&> OnAdFailedToLoad;
    Event<> OnAdOpening;
    Event<const AdError&> OnAdFailedToShow;
    Event<const Reward&> OnUserEarnedReward;
    Event<> OnAdClosed;

    RewardedAd(std::weak_ptr<detail::AdsCore> core, std::string adUnitId);

    void LoadAd(const AdRequest& request);
    void Show();
};

// Local stand-in for the mobile ads SDK. Loads and shows answer on the SDK's worker thread during a
// later Tick() (see ServiceWorker), raising the ads' events there. Ads made by this object must not be
// used after it is destroyed (their calls then do nothing).
//
// Scripted from tests: the fill rate of each format (the share of loads that fill, spread evenly:
// with 0.5 every second load fills; a load that does not fill fails with NO_FILL), failures per
// operation (a failed load fails with NETWORK_ERROR, a failed show of a rewarded ad raises failed to
// show, of an interstitial raises nothing; a failed initialisation reports every adapter NotReady),
// delays, the frames an ad stays open, whether the player earns the reward, and the reward.
class MobileAds
{
public:
    static constexpr int FAIL_ALWAYS = OperationScripts::FAIL_ALWAYS;

    MobileAds();
    ~MobileAds();
    MobileAds(const MobileAds&) = delete;
    MobileAds& operator=(const MobileAds&) = delete;

    // The callback runs on the SDK's thread.
    void Initialize(std::function<void(const InitializationStatus&)> onComplete);
    bool isInitialized() const;

    // Whether the game pauses while a full-screen ad covers it, on the phone systems that offer the
    // choice; the stand-in only keeps the value.
    void SetAppPauseOnBackground(bool pause);
    bool appPauseOnBackground() const;
    void SetRequestConfiguration(RequestConfiguration configuration);
    RequestConfiguration requestConfiguration() const;

    std::shared_ptr<InterstitialAd> CreateInterstitialAd(std::string adUnitId);
    std::shared_ptr<RewardedAd> CreateRewardedAd(std::string adUnitId);

    void Tick();
    std::thread::id sdkThreadId() const;

    // Every LoadAd call received, in order.
    std::vector<AdLoadRecord> loadRequests() const;

    // Scripting (tests).
    void SetAdapters(std::vector<AdapterStatus> adapters);
    // rate from 0 to 1; anything else throws ArgumentException.
    void SetFillRate(AdFormat format, double rate);
    void SetDelay(AdsOperation operation, int frames);
    void SetFailures(AdsOperation operation, int count);
    // Frames between opening and closing of a shown ad (0: closed in the frame it opened).
    void SetShowDuration(int frames);
    void SetRewardEarned(bool earned);
    void SetReward(Reward reward);

private:
    std::shared_ptr<detail::AdsCore> m_core;
};

} // namespace engine
