/*
 * Drives the interstitial and rewarded ad components against the test platform's ad SDK and
 * compares the events they raise, in order, with a written list. The fixture boots the game, puts
 * both components on one screen object and records each event with its thread. Booting leaves the
 * ads controller not ready, so a test that wants a load calls Ready first, then Load, steps frames
 * for the answer, calls Show and steps again. Failures, delays, fill rates and earned rewards are
 * set on the SDK before the call they are to affect.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/MobileAds.h"
#include "game/services/ads/AdsController.h"
#include "game/services/ads/AdsInitializer.h"
#include "game/services/ads/AdsInterstitial.h"
#include "game/services/ads/AdsRewarded.h"
#include "tests/game/services/ServicesTestSupport.h"

namespace {

using engine::AdFormat;
using engine::LogType;
using Vexmoor::AdsController;
using Vexmoor::AdsInterstitial;
using Vexmoor::AdsRewarded;

// The ad components of a screen, with every event they raise written down with the thread it came on.
class Ads : public servicestest::ServicesTest
{
protected:
    void SetUp() override
    {
        servicestest::ServicesTest::SetUp();
        Boot();
        h.Steps(3);
        screen = engine::GameObject::Create("Screen");
        interstitial = screen->AddComponent<AdsInterstitial>();
        // This id differs from the component's test unit id, so a recorded load request shows
        // which of the two was chosen.
        interstitial->SetId("unit/interstitial");
        rewarded = screen->AddComponent<AdsRewarded>();
        rewarded->SetId("unit/rewarded");
        Listen(interstitial->OnAdLoadedEvent, "interstitial loaded");
        Listen(interstitial->OnAdFailedToLoadEvent, "interstitial failed to load");
        Listen(interstitial->OnAdOpeningEvent, "interstitial opening");
        Listen(interstitial->OnAdClosedEvent, "interstitial closed");
        Listen(rewarded->OnAdLoadedEvent, "rewarded loaded");
        Listen(rewarded->OnAdFailedToLoadEvent, "rewarded failed to load");
        Listen(rewarded->OnAdOpeningEvent, "rewarded opening");
        Listen(rewarded->OnAdFailedToShowEvent, "rewarded failed to show");
        Listen(rewarded->OnUserEarnedRewardEvent, "reward earned");
        Listen(rewarded->OnAdClosedEvent, "rewarded closed");
    }

    // The name is copied into the listener, which outlives this call. Both lists grow together:
    // entry i of threads belongs to entry i of events.
    void Listen(engine::PersistentEvent<>& event, std::string what)
    {
        event.AddListener([this, what] {
            events.push_back(what);
            threads.push_back(std::this_thread::get_id());
        });
    }

    engine::MobileAds& Sdk() { return Platform().ads(); }
    void Ready() { AdsController::Instance()->Initialized(); }
    // Compares with the thread that calls it, which is the one running the test body. With no
    // event recorded it returns true, so a test needs a check of the events list beside it.
    bool AllOnTheMainThread() const
    {
        for (std::thread::id thread : threads)
            if (thread != std::this_thread::get_id()) return false;
        return true;
    }

    // Plain pointers that the fixture does not own. The components sit on the screen object, so
    // none of the three may be used once a test has destroyed it.
    engine::GameObject* screen = nullptr;
    AdsInterstitial* interstitial = nullptr;
    AdsRewarded* rewarded = nullptr;
    std::vector<std::string> events;
    std::vector<std::thread::id> threads;
};

// Ready is left out here, so both loads are refused and the two shows find no ad.
TEST_F(Ads, NothingLoadsBeforeTheAdsAreReadyAndNothingShowsUnloaded)
{
    interstitial->Load();
    rewarded->Load();
    interstitial->Show();
    rewarded->Show();
    // Five frames give a load that was merely postponed the time to surface; the request list must
    // still be empty after them.
    h.Steps(5);
    EXPECT_TRUE(Sdk().loadRequests().empty());
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(rewarded->IsLoaded());
}

TEST_F(Ads, AnInterstitialLoadsAndShowsWithItsEventsOnTheMainThread)
{
    Ready();
    interstitial->Load();
    h.Steps(3);
    ASSERT_TRUE(interstitial->IsLoaded());
    interstitial->Show();
    h.Steps(3);
    EXPECT_EQ(events, (std::vector<std::string>{"interstitial loaded", "interstitial opening",
                                                "interstitial closed"}));
    EXPECT_TRUE(AllOnTheMainThread());
    // Still one request after the ad has closed: showing it starts no new load of its own in these
    // frames.
    ASSERT_EQ(Sdk().loadRequests().size(), 1u);
    EXPECT_EQ(Sdk().loadRequests()[0].adUnitId, AdsInterstitial::TEST_UNIT_ID)
        << "a debug build loads test units";
}

TEST_F(Ads, ALoadThatFailsIsReportedAndAnUnloadedShowDoesNothing)
{
    Ready();
    // At a fill rate of 0.0 no request gets an ad, so the failure does not hang on chance.
    Sdk().SetFillRate(AdFormat::Interstitial, 0.0);
    Sdk().SetFillRate(AdFormat::Rewarded, 0.0);
    interstitial->Load();
    rewarded->Load();
    h.Steps(3);
    interstitial->Show();
    rewarded->Show();
    h.Steps(3);
    EXPECT_EQ(events, (std::vector<std::string>{"interstitial failed to load", "rewarded failed to load"}));
    // One line is expected from each component, hence two in all.
    std::size_t lines = 0;
    for (const std::string& line : h.log().messages(LogType::Log))
        if (line == "OnAdFailedToLoad ==> No fill.") ++lines;
    EXPECT_EQ(lines, 2u) << "a debug build writes the error";
}

// A rewarded video watched one way or another, and the events the screen hears.
struct Watch
{
    const char* what;
    bool earned;
    // How many shows the SDK is told to fail. A case shows its ad once, so 1 fails that show and 0
    // lets it through.
    int showFailures;
    std::vector<std::string> events;
};

class RewardedWatch : public Ads, public ::testing::WithParamInterface<Watch>
{
};

// The SDK is told the outcome before the ad is loaded and shown; the whole event list is then
// compared, so a missing, extra or misplaced event fails the case.
TEST_P(RewardedWatch, TheRewardIsHeardOnlyWhenEarned)
{
    const Watch& watch = GetParam();
    Ready();
    Sdk().SetRewardEarned(watch.earned);
    Sdk().SetFailures(engine::AdsOperation::Show, watch.showFailures);
    rewarded->Load();
    h.Steps(3);
    ASSERT_TRUE(rewarded->IsLoaded());
    rewarded->Show();
    h.Steps(3);
    EXPECT_EQ(events, watch.events);
    EXPECT_TRUE(AllOnTheMainThread());
    EXPECT_FALSE(rewarded->IsLoaded()) << "a shown ad is used up";
}

// The last case has earned set to true and still expects no reward: the show fails first, so
// neither the opening, the reward nor the closing is heard.
const Watch WATCHES[] = {
    {"earned", true, 0, {"rewarded loaded", "rewarded opening", "reward earned", "rewarded closed"}},
    {"closed_without_reward", false, 0, {"rewarded loaded", "rewarded opening", "rewarded closed"}},
    {"failed_to_show", true, 1, {"rewarded loaded", "rewarded failed to show"}},
};

// The case's text becomes part of the test name, where GoogleTest accepts only letters, digits and
// underscores. A new case must keep to these and be unique.
INSTANTIATE_TEST_SUITE_P(Ads, RewardedWatch, ::testing::ValuesIn(WATCHES),
                         [](const ::testing::TestParamInfo<Watch>& info) { return info.param.what; });

TEST_F(Ads, ANewLoadDestroysTheReplacedAdWithItsHandlersFirst)
{
    Ready();
    // The delay keeps the first two loads unanswered while the second two replace them.
    Sdk().SetDelay(engine::AdsOperation::Load, 2);
    rewarded->Load();
    interstitial->Load();
    // As an SDK that keeps its ads alive until they are destroyed.
    const std::shared_ptr<engine::RewardedAd> firstRewarded = rewarded->currentAd();
    const std::shared_ptr<engine::InterstitialAd> firstInterstitial = interstitial->currentAd();
    rewarded->Load();
    interstitial->Load();
    EXPECT_TRUE(firstRewarded->isDestroyed());
    EXPECT_TRUE(firstInterstitial->isDestroyed());
    // The handlers must be gone from the old ads, or a late answer to a replaced load would be
    // heard as if it came from the new one.
    EXPECT_EQ(firstRewarded->OnAdLoaded.Count() + firstRewarded->OnUserEarnedReward.Count(), 0u);
    EXPECT_EQ(firstInterstitial->OnAdLoaded.Count(), 0u);
    h.Steps(6);
    // Four loads were started but two events arrive, one from each replacing ad.
    EXPECT_EQ(events, (std::vector<std::string>{"rewarded loaded", "interstitial loaded"}));
}

TEST_F(Ads, AReleaseBuildLoadsTheScenesUnitsAndADestroyedScreenHearsNothing)
{
    // Set before the loads, because the unit is chosen when the request is made; in a debug build
    // the interstitial would ask for its test unit.
    h.runtime().isDebugBuild() = false;
    Ready();
    rewarded->Load();
    interstitial->Load();
    // No frame has been stepped, so the requests are recorded within Load itself, in the order of
    // the calls.
    ASSERT_EQ(Sdk().loadRequests().size(), 2u);
    EXPECT_EQ(Sdk().loadRequests()[0].adUnitId, "unit/rewarded");
    EXPECT_EQ(Sdk().loadRequests()[1].adUnitId, "unit/interstitial");
    // Both loads are still unanswered at this point. The five frames after it let the answers come
    // in with the components already gone.
    engine::DestroyImmediate(screen);
    h.Steps(5);
    EXPECT_TRUE(events.empty());
}

TEST_F(Ads, TheInitializerConfiguresTheSdkAndLogsItsAdapters)
{
    // These first checks look at what the boot in SetUp has already done; the test itself has not
    // touched the SDK yet.
    EXPECT_TRUE(Sdk().appPauseOnBackground());
    const engine::RequestConfiguration configuration = Sdk().requestConfiguration();
    EXPECT_EQ(configuration.tagForChildDirectedTreatment, engine::TagForChildDirectedTreatment::Unspecified);
    EXPECT_EQ(configuration.testDeviceIds, std::vector<std::string>{"SIMULATOR"});
    EXPECT_TRUE(Sdk().isInitialized());
    EXPECT_TRUE(LogHas(LogType::Log, "VX: Info => StandInNetwork-->Ready"));
    EXPECT_FALSE(AdsController::Instance()->IsInitialzed()) << "ready only once the start-up says so";

    auto* another = engine::GameObject::Create("Ads")->AddComponent<Vexmoor::Services::Ads::AdsInitializer>();
    // The devices are given before the next frame is stepped, and that frame applies them. The
    // simulator entry stays in front of the list.
    another->SetTestDevices({"device-a", "device-b"});
    h.Step();
    EXPECT_EQ(Sdk().requestConfiguration().testDeviceIds,
              (std::vector<std::string>{"SIMULATOR", "device-a", "device-b"}));
}

} // namespace
