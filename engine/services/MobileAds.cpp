/*
 * Plays the part of an ads SDK: public calls queue jobs on a worker, and the jobs settle the
 * outcome and raise the ads' events. MobileAds owns the shared AdsCore, while ads point to it
 * weakly and jobs point weakly to their ad, so neither keeps the other alive. A load sets the ad's
 * loaded flag, and a show uses it up before its job is queued. Delays are read when a call is
 * made; failures, fills and rewards are settled when the job runs. The mutex is released before
 * events are raised, so a listener can call back into MobileAds.
 */
#include "engine/services/MobileAds.h"

#include <algorithm>
#include <mutex>
#include <optional>

#include "engine/core/Exceptions.h"

namespace engine {

namespace detail {

// Fill credit that falls short of a whole one by no more than this still fills (sums of rates such as
// 0.1 do not add up exactly).
constexpr double FILL_CREDIT_TOLERANCE = 1e-9;

struct AdsCore
{
    mutable std::mutex mutex;
    bool initialized = false;
    bool pauseOnBackground = false;
    RequestConfiguration configuration;
    std::vector<AdapterStatus> adapters{{"StandInNetwork", AdapterState::Ready, "Ready"}};
    // Both arrays are indexed by the AdFormat value (Interstitial 0, Rewarded 1), so a new format
    // needs a longer array.
    double fillRate[2] = {1.0, 1.0};
    double fillCredit[2] = {0.0, 0.0};
    int showDuration = 0;
    bool rewardEarned = true;
    Reward reward{"coins", 1.0};
    std::vector<AdLoadRecord> loads;
    OperationScripts scripts{3};
    // Last: joined before the state above goes away.
    ServiceWorker worker;

    int DelayOf(AdsOperation operation) const { return scripts.DelayOf(static_cast<std::size_t>(operation)); }
    bool TakeFailure(AdsOperation operation)
    {
        return scripts.TakeFailure(static_cast<std::size_t>(operation));
    }

    // Spreads fills evenly: each load earns the fill rate in credit and fills once a whole credit is due.
    bool TakeFill(AdFormat format)
    {
        std::lock_guard lock(mutex);
        const auto index = static_cast<std::size_t>(format);
        // At rate 0.5 the credit goes 0.5 (no fill), then 1.0 (fill, back to 0). At 0.1 ten
        // additions give 0.9999999999999999, which the tolerance lets fill on the tenth load; max
        // then turns the tiny negative rest into 0 so that it is not carried on as a debt.
        fillCredit[index] += fillRate[index];
        if (fillCredit[index] < 1.0 - FILL_CREDIT_TOLERANCE) return false;
        fillCredit[index] = std::max(fillCredit[index] - 1.0, 0.0);
        return true;
    }

    template <class Ad> void Load(Ad& ad, AdFormat format)
    {
        {
            std::lock_guard lock(mutex);
            // Recorded at the call, before the outcome is known, so loads that fail or have an
            // empty unit id are listed too.
            loads.push_back({format, ad.m_adUnitId});
        }
        // The queue must not keep an ad alive: if the game drops it, the job ends without an
        // event. weak_from_this needs an ad owned by a shared_ptr; for any other the pointer is
        // empty and nothing would happen.
        std::weak_ptr<Ad> weak = ad.weak_from_this();
        worker.Enqueue(DelayOf(AdsOperation::Load), [this, weak, format] {
            std::shared_ptr<Ad> target = weak.lock();
            if (!target || target->m_destroyed) return;
            std::optional<AdError> error;
            // The order decides what a load uses up: an empty unit id takes neither a scripted
            // failure nor fill credit, and a scripted failure takes no credit.
            if (target->m_adUnitId.empty())
                error = AdError{AdError::INVALID_REQUEST, "Invalid request: the ad unit id is empty."};
            else if (TakeFailure(AdsOperation::Load))
                error = AdError{AdError::NETWORK_ERROR, "Network error."};
            else if (!TakeFill(format))
                error = AdError{AdError::NO_FILL, "No fill."};
            // Set before the event, so a listener of OnAdLoaded finds IsLoaded() true and can call
            // Show() right there. A failed reload also clears an earlier load.
            target->m_loaded = !error;
            if (error)
                target->OnAdFailedToLoad(*error);
            else
                target->OnAdLoaded();
        });
    }

    // closing: raises what follows the opening of the ad (reward and closed, or closed).
    template <class Ad, class Failed, class Closing> void Show(Ad& ad, Failed failed, Closing closing)
    {
        std::weak_ptr<Ad> weak = ad.weak_from_this();
        worker.Enqueue(DelayOf(AdsOperation::Show), [this, weak, failed, closing] {
            std::shared_ptr<Ad> target = weak.lock();
            if (!target || target->m_destroyed) return;
            // The ad's loaded flag was cleared before this job was queued, so a failed show still
            // costs the ad and it must be loaded again.
            if (TakeFailure(AdsOperation::Show)) {
                failed(*target);
                return;
            }
            target->OnAdOpening();
            int duration;
            {
                // Copied out so that the lock is gone before closing runs; closing may lock the
                // same mutex, which is not recursive.
                std::lock_guard lock(mutex);
                duration = showDuration;
            }
            // Looks the ad up again, because it may be dropped or destroyed while open. In that
            // case neither a reward nor closed is raised.
            auto close = [this, weak, closing] {
                std::shared_ptr<Ad> shown = weak.lock();
                if (shown && !shown->m_destroyed) closing(*this, *shown);
            };
            // Zero or less closes within this same job. A duration of 1 queues the close with
            // delay 0, and 3 queues it with delay 2.
            if (duration <= 0)
                close();
            else
                worker.Enqueue(duration - 1, close);
        });
    }
};

} // namespace detail

const char* ToString(AdapterState state)
{
    return state == AdapterState::Ready ? "Ready" : "NotReady";
}

InterstitialAd::InterstitialAd(std::weak_ptr<detail::AdsCore> core, std::string adUnitId)
    : AdBase(std::move(core), std::move(adUnitId))
{
}

void InterstitialAd::LoadAd(const AdRequest&)
{
    // Gives null once MobileAds is gone, which turns the call into a no-op that is not recorded.
    std::shared_ptr<detail::AdsCore> core = m_core.lock();
    if (core && !m_destroyed) core->Load(*this, AdFormat::Interstitial);
}

void InterstitialAd::Show()
{
    std::shared_ptr<detail::AdsCore> core = m_core.lock();
    // exchange reads and clears the flag in one step, so two Show() calls, even from different
    // threads, cannot both use one load.
    if (!core || m_destroyed || !m_loaded.exchange(false)) return;
    core->Show(
        *this, [](InterstitialAd&) {}, [](detail::AdsCore&, InterstitialAd& ad) { ad.OnAdClosed(); });
}

RewardedAd::RewardedAd(std::weak_ptr<detail::AdsCore> core, std::string adUnitId)
    : AdBase(std::move(core), std::move(adUnitId))
{
}

void RewardedAd::LoadAd(const AdRequest&)
{
    std::shared_ptr<detail::AdsCore> core = m_core.lock();
    if (core && !m_destroyed) core->Load(*this, AdFormat::Rewarded);
}

void RewardedAd::Show()
{
    std::shared_ptr<detail::AdsCore> core = m_core.lock();
    if (!core || m_destroyed || !m_loaded.exchange(false)) return;
    core->Show(
        *this,
        [](RewardedAd& ad) {
            ad.OnAdFailedToShow(AdError{AdError::INTERNAL_ERROR, "The ad failed to show."});
        },
        [](detail::AdsCore& sdk, RewardedAd& ad) {
            // The reward is copied under the lock and raised after it, so a listener may call
            // SetReward without a deadlock. It is read at closing, not when the show began.
            std::optional<Reward> reward;
            {
                std::lock_guard lock(sdk.mutex);
                if (sdk.rewardEarned) reward = sdk.reward;
            }
            if (reward) ad.OnUserEarnedReward(*reward);
            ad.OnAdClosed();
        });
}

MobileAds::MobileAds() : m_core(std::make_shared<detail::AdsCore>()) {}

MobileAds::~MobileAds() = default;

void MobileAds::Initialize(std::function<void(const InitializationStatus&)> onComplete)
{
    // A plain pointer is enough, since the worker is the core's last member and so is destroyed
    // first. A shared_ptr in the job would let the core's own queue keep the core alive.
    detail::AdsCore* core = m_core.get();
    core->worker.Enqueue(core->DelayOf(AdsOperation::Initialize), [core, onComplete = std::move(onComplete)] {
        InitializationStatus status;
        const bool failed = core->TakeFailure(AdsOperation::Initialize);
        {
            std::lock_guard lock(core->mutex);
            status.adapters = core->adapters;
            // Set even when a failure is scripted, and only once the job runs: isInitialized() can
            // still be false just after Initialize returns.
            core->initialized = true;
        }
        // Changes only the copy being reported. The stored adapters keep their states, so a later
        // Initialize without a failure reports them as they were set.
        if (failed)
            for (AdapterStatus& adapter : status.adapters) {
                adapter.state = AdapterState::NotReady;
                adapter.description = "Initialization failed.";
            }
        if (onComplete) onComplete(status);
    });
}

bool MobileAds::isInitialized() const
{
    std::lock_guard lock(m_core->mutex);
    return m_core->initialized;
}

void MobileAds::SetAppPauseOnBackground(bool pause)
{
    std::lock_guard lock(m_core->mutex);
    m_core->pauseOnBackground = pause;
}

bool MobileAds::appPauseOnBackground() const
{
    std::lock_guard lock(m_core->mutex);
    return m_core->pauseOnBackground;
}

void MobileAds::SetRequestConfiguration(RequestConfiguration configuration)
{
    std::lock_guard lock(m_core->mutex);
    m_core->configuration = std::move(configuration);
}

RequestConfiguration MobileAds::requestConfiguration() const
{
    std::lock_guard lock(m_core->mutex);
    return m_core->configuration;
}

std::shared_ptr<InterstitialAd> MobileAds::CreateInterstitialAd(std::string adUnitId)
{
    // Made by make_shared because loading and showing rely on weak_from_this. The ad stores the
    // core as a weak pointer and does not prolong its life.
    return std::make_shared<InterstitialAd>(m_core, std::move(adUnitId));
}

std::shared_ptr<RewardedAd> MobileAds::CreateRewardedAd(std::string adUnitId)
{
    return std::make_shared<RewardedAd>(m_core, std::move(adUnitId));
}

void MobileAds::Tick()
{
    m_core->worker.Tick();
}

std::thread::id MobileAds::sdkThreadId() const
{
    return m_core->worker.threadId();
}

std::vector<AdLoadRecord> MobileAds::loadRequests() const
{
    std::lock_guard lock(m_core->mutex);
    return m_core->loads;
}

void MobileAds::SetAdapters(std::vector<AdapterStatus> adapters)
{
    std::lock_guard lock(m_core->mutex);
    m_core->adapters = std::move(adapters);
}

void MobileAds::SetFillRate(AdFormat format, double rate)
{
    // Written as a negation so that NaN, which fails both comparisons, is refused too.
    if (!(rate >= 0.0 && rate <= 1.0))
        throw ArgumentException("mobile ads: fill rate " + std::to_string(rate) + " is outside 0 to 1");
    std::lock_guard lock(m_core->mutex);
    m_core->fillRate[static_cast<std::size_t>(format)] = rate;
    // Starts the new rate afresh. With 0.5 of credit left over, the first load at rate 0.5 would
    // fill instead of the second.
    m_core->fillCredit[static_cast<std::size_t>(format)] = 0.0;
}

void MobileAds::SetDelay(AdsOperation operation, int frames)
{
    // Read when a call queues its job, so a new delay does not move jobs already waiting.
    m_core->scripts.SetDelay(static_cast<std::size_t>(operation), frames);
}

void MobileAds::SetFailures(AdsOperation operation, int count)
{
    // Taken when a job runs, so this also reaches loads and shows that are already queued.
    m_core->scripts.SetFailures(static_cast<std::size_t>(operation), count);
}

void MobileAds::SetShowDuration(int frames)
{
    std::lock_guard lock(m_core->mutex);
    // Read as an ad opens; one that is already open keeps its old duration.
    m_core->showDuration = frames;
}

void MobileAds::SetRewardEarned(bool earned)
{
    std::lock_guard lock(m_core->mutex);
    // Read as a rewarded ad closes, so a change made while it is open still counts.
    m_core->rewardEarned = earned;
}

void MobileAds::SetReward(Reward reward)
{
    std::lock_guard lock(m_core->mutex);
    m_core->reward = std::move(reward);
}

} // namespace engine
