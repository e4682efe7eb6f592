/*
 * Drives simulated interstitial and rewarded ads through initialising, loading, showing and
 * destroying, frame by frame. Requests are made on the test's thread and take effect as Tick() is
 * called, while the callbacks run on a separate SDK thread. EventLog turns those callbacks into
 * strings, so a test can compare a whole sequence at once. The logs are read without a lock
 * straight after Tick(), so the tests depend on its callbacks having finished by the time it
 * returns.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/services/MobileAds.h"

namespace engine {
namespace {

// Records every event of one ad with the thread it was raised on.
struct EventLog
{
    std::vector<std::string> events;
    std::vector<std::thread::id> threads;

    // Runs inside the handler, so the id is that of the raising thread. Both vectors grow
    // together, and entry i of one belongs to entry i of the other.
    void Add(std::string event)
    {
        events.push_back(std::move(event));
        threads.push_back(std::this_thread::get_id());
    }

    void Watch(InterstitialAd& ad)
    {
        ad.OnAdLoaded.Add([this] { Add("loaded"); });
        ad.OnAdFailedToLoad.Add([this](const AdError& error) { Add("failed to load: " + error.message); });
        ad.OnAdOpening.Add([this] { Add("opening"); });
        ad.OnAdClosed.Add([this] { Add("closed"); });
    }

    void Watch(RewardedAd& ad)
    {
        ad.OnAdLoaded.Add([this] { Add("loaded"); });
        ad.OnAdFailedToLoad.Add([this](const AdError& error) { Add("failed to load: " + error.message); });
        ad.OnAdOpening.Add([this] { Add("opening"); });
        ad.OnAdFailedToShow.Add([this](const AdError& error) { Add("failed to show: " + error.message); });
        // The amount is cut to an int to keep decimals out of the text: a reward of 5 "gems" is
        // logged as "reward gems 5".
        ad.OnUserEarnedReward.Add([this](const Reward& reward) {
            Add("reward " + reward.type + " " + std::to_string(int(reward.amount)));
        });
        ad.OnAdClosed.Add([this] { Add("closed"); });
    }
};

using Events = std::vector<std::string>;

TEST(MobileAds, InitialisationReportsAdaptersOnTheSdkThread)
{
    MobileAds ads;
    ads.SetAdapters(
        {{"NorthNetwork", AdapterState::Ready, "Ready"}, {"SouthNetwork", AdapterState::Ready, "Ready"}});
    ads.SetAppPauseOnBackground(true);
    ads.SetRequestConfiguration({TagForChildDirectedTreatment::Unspecified, {"SIMULATOR", "phone-1"}});

    std::vector<InitializationStatus> answers;
    std::thread::id thread;
    ads.Initialize([&](const InitializationStatus& status) {
        answers.push_back(status);
        thread = std::this_thread::get_id();
    });
    // Initialize() only queues the work; the state changes and the callback runs with the Tick()
    // that follows.
    EXPECT_FALSE(ads.isInitialized());
    ads.Tick();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(ads.isInitialized());
    EXPECT_EQ(thread, ads.sdkThreadId());
    EXPECT_NE(thread, std::this_thread::get_id());
    ASSERT_EQ(answers[0].adapters.size(), 2u);
    EXPECT_EQ(answers[0].adapters[1].name, "SouthNetwork");
    EXPECT_EQ(answers[0].adapters[1].state, AdapterState::Ready);
    EXPECT_TRUE(ads.appPauseOnBackground());
    EXPECT_EQ(ads.requestConfiguration().testDeviceIds, (std::vector<std::string>{"SIMULATOR", "phone-1"}));

    // A failed initialisation still calls back. The failure shows in the adapters' states, not in
    // a missing answer or an exception.
    ads.SetFailures(AdsOperation::Initialize, 1);
    ads.Initialize([&](const InitializationStatus& status) { answers.push_back(status); });
    ads.Tick();
    ASSERT_EQ(answers.size(), 2u);
    for (const AdapterStatus& adapter : answers[1].adapters)
        EXPECT_EQ(adapter.state, AdapterState::NotReady);
}

TEST(MobileAds, InterstitialLoadsShowsAndIsUsedUp)
{
    MobileAds ads;
    std::shared_ptr<InterstitialAd> ad = ads.CreateInterstitialAd("interstitial-unit");
    EventLog log;
    log.Watch(*ad);

    // Nothing is loaded yet, so this call is ignored: it raises no event and doesn't wait for the
    // load to finish.
    ad->Show();
    ad->LoadAd(AdRequest{});
    EXPECT_FALSE(ad->IsLoaded());
    ads.Tick();
    EXPECT_TRUE(ad->IsLoaded());
    ad->Show();
    // Showing uses the ad up at once, before the next Tick(). The second Show() below therefore
    // finds nothing to show and adds no events.
    EXPECT_FALSE(ad->IsLoaded());
    ads.Tick();
    ad->Show();
    ads.Tick();

    EXPECT_EQ(log.events, (Events{"loaded", "opening", "closed"}));
    for (std::thread::id id : log.threads)
        EXPECT_EQ(id, ads.sdkThreadId());
    ASSERT_EQ(ads.loadRequests().size(), 1u);
    EXPECT_EQ(ads.loadRequests()[0].adUnitId, "interstitial-unit");
    EXPECT_EQ(ads.loadRequests()[0].format, AdFormat::Interstitial);
}

TEST(MobileAds, RewardedOutcomes)
{
    struct Case
    {
        const char* name;
        bool rewardEarned;
        bool showFails;
        Events expected;
    };
    const Case cases[] = {
        {"watched", true, false, {"loaded", "opening", "reward gems 5", "closed"}},
        {"skipped", false, false, {"loaded", "opening", "closed"}},
        {"failed to show", true, true, {"loaded", "failed to show: The ad failed to show."}},
    };
    for (const Case& c : cases) {
        // A new instance for each case, so that configured failures and rewards can't carry over
        // into the next one.
        MobileAds ads;
        ads.SetRewardEarned(c.rewardEarned);
        ads.SetReward({"gems", 5});
        if (c.showFails) ads.SetFailures(AdsOperation::Show, 1);
        std::shared_ptr<RewardedAd> ad = ads.CreateRewardedAd("rewarded-unit");
        EventLog log;
        log.Watch(*ad);
        ad->LoadAd(AdRequest{});
        ads.Tick();
        ad->Show();
        ads.Tick();
        EXPECT_EQ(log.events, c.expected) << c.name;
        // Holds for the failed show as well: the attempt uses the ad up, and another needs a new
        // load.
        EXPECT_FALSE(ad->IsLoaded()) << c.name;
    }
}

TEST(MobileAds, FillRateSpreadsFillsEvenlyAndFailuresAreLoadErrors)
{
    MobileAds ads;
    ads.SetFillRate(AdFormat::Rewarded, 0.5);
    std::shared_ptr<RewardedAd> rewarded = ads.CreateRewardedAd("rewarded-unit");
    std::shared_ptr<InterstitialAd> interstitial = ads.CreateInterstitialAd("interstitial-unit");
    std::shared_ptr<InterstitialAd> noUnit = ads.CreateInterstitialAd("");
    EventLog rewardedLog, interstitialLog, noUnitLog;
    rewardedLog.Watch(*rewarded);
    interstitialLog.Watch(*interstitial);
    noUnitLog.Watch(*noUnit);
    std::vector<int> codes;
    interstitial->OnAdFailedToLoad.Add([&](const AdError& error) { codes.push_back(error.code); });
    rewarded->OnAdFailedToLoad.Add([&](const AdError& error) { codes.push_back(error.code); });

    // At a rate of 0.5 every second load fills, starting with a miss, so four loads give miss,
    // fill, miss, fill. The pattern is fixed, not random, which lets the test compare exact
    // events.
    for (int i = 0; i < 4; ++i) {
        rewarded->LoadAd(AdRequest{});
        ads.Tick();
    }
    // The single failure goes to the first load made after it. The second load of the same ad
    // succeeds, and the one without a unit id fails for its own reason.
    ads.SetFailures(AdsOperation::Load, 1);
    interstitial->LoadAd(AdRequest{});
    interstitial->LoadAd(AdRequest{});
    noUnit->LoadAd(AdRequest{});
    ads.Tick();

    EXPECT_EQ(rewardedLog.events,
              (Events{"failed to load: No fill.", "loaded", "failed to load: No fill.", "loaded"}));
    EXPECT_EQ(interstitialLog.events, (Events{"failed to load: Network error.", "loaded"}));
    EXPECT_EQ(noUnitLog.events, (Events{"failed to load: Invalid request: the ad unit id is empty."}));
    // No code handler was added to noUnit, so its error is absent here: two misses from the loop,
    // then the network error.
    EXPECT_EQ(codes, (std::vector<int>{AdError::NO_FILL, AdError::NO_FILL, AdError::NETWORK_ERROR}));

    ads.SetFillRate(AdFormat::Rewarded, 0.0);
    rewarded->LoadAd(AdRequest{});
    ads.Tick();
    // The last load in the loop had filled. A later load that gets no fill leaves the ad unloaded,
    // so the earlier fill isn't kept.
    EXPECT_FALSE(rewarded->IsLoaded());

    EXPECT_THROW(ads.SetFillRate(AdFormat::Interstitial, 1.5), ArgumentException);
    EXPECT_THROW(ads.SetFillRate(AdFormat::Interstitial, -0.1), ArgumentException);
}

TEST(MobileAds, DelaysAndShowDurationCountFrames)
{
    MobileAds ads;
    ads.SetDelay(AdsOperation::Load, 2);
    ads.SetShowDuration(3);
    std::shared_ptr<RewardedAd> ad = ads.CreateRewardedAd("rewarded-unit");
    EventLog log;
    log.Watch(*ad);
    std::vector<std::pair<int, std::string>> timeline;
    int frame = 0;
    ad->OnAdLoaded.Add([&] { timeline.emplace_back(frame, "loaded"); });
    ad->OnAdOpening.Add([&] { timeline.emplace_back(frame, "opening"); });
    ad->OnAdClosed.Add([&] { timeline.emplace_back(frame, "closed"); });

    ad->LoadAd(AdRequest{});
    // The handlers hold frame by reference and read its value during Tick(), so it has to be the
    // outer variable, not one local to the loop.
    for (frame = 1; frame <= 10; ++frame) {
        if (frame == 4) ad->Show();
        ads.Tick();
    }
    // A delay of 2 lets two ticks pass and delivers on the third. The show opens in the tick of
    // frame 4 and closes 3 frames later, in 7; running on to 10 shows that nothing follows.
    EXPECT_EQ(timeline,
              (std::vector<std::pair<int, std::string>>{{3, "loaded"}, {4, "opening"}, {7, "closed"}}));
}

TEST(MobileAds, DestroyedAdRaisesNothingMore)
{
    MobileAds ads;
    std::shared_ptr<InterstitialAd> first = ads.CreateInterstitialAd("unit");
    EventLog log;
    log.Watch(*first);
    first->LoadAd(AdRequest{});
    // The load is still pending when the ad is destroyed, and its result is dropped. It stays in
    // loadRequests(), whereas the LoadAd() made after Destroy() isn't recorded, which leaves the
    // count at 1.
    first->Destroy();
    ads.Tick();
    first->LoadAd(AdRequest{});
    ads.Tick();
    EXPECT_TRUE(log.events.empty());
    EXPECT_TRUE(first->isDestroyed());
    EXPECT_EQ(ads.loadRequests().size(), 1u);

    std::shared_ptr<RewardedAd> shown = ads.CreateRewardedAd("unit");
    EventLog shownLog;
    shownLog.Watch(*shown);
    // With a duration of 1, opening and closing fall into different ticks, which leaves room to
    // destroy the ad while it is on screen.
    ads.SetShowDuration(1);
    shown->LoadAd(AdRequest{});
    ads.Tick();
    shown->Show();
    ads.Tick();
    shown->Destroy();
    ads.Tick();
    EXPECT_EQ(shownLog.events, (Events{"loaded", "opening"}));
}

} // namespace
} // namespace engine
