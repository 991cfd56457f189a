// Rewarded adverts with the test doubles of the consent service and the advertising network: the
// start-up order, one advert kept loaded, the reward and the hand-over of network callbacks to the main loop.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "flow/Shared.h"
#include "platform/AdsNetwork.h"
#include "platform/ConsentService.h"
#include "platform/DeploymentSettings.h"
#include "services/AdsManager.h"

namespace {

using platform::FakeAdsNetwork;
using platform::FakeConsentService;

class AdsManagerTest : public ::testing::Test {
 protected:
  AdsManagerTest() {
    eng::log::SetConsole(false);
    // The shipped deployment settings, as the game manager hands them in.
    scene.Provide(Shared::DeploymentSettings());
    ads = &scene.CreateObject("Main").AddComponent<AdsManager>();
    auto c = std::make_unique<FakeConsentService>();
    auto n = std::make_unique<FakeAdsNetwork>();
    consent = c.get();
    network = n.get();
    ads->SetServices(std::move(c), std::move(n));
    finished = ads->OnAdFinished.Add([this](int amount) { paid.push_back(amount); });
    notLoaded = ads->AdNotLoaded.Add([this](bool give) { noAdverts.push_back(give); });
  }

  // Start-up through to a held advert: no consent needed, the network ready, one load answered.
  std::shared_ptr<FakeAdsNetwork::Ad> Ready() {
    ads->Init();
    // Just past the two-second wait: the consent service is not initialised any earlier.
    scene.RunSeconds(2.1);
    consent->ready(false);
    network->initComplete();
    // The completion leaves the first load to the main loop, so without this frame there would be
    // no load to answer below.
    scene.Frame();
    // EXPECT rather than ASSERT, since a fatal assertion needs a function returning void and this
    // one returns the advert.
    EXPECT_EQ(network->loads.size(), 1u);
    auto ad = network->CompleteLoad();
    scene.Frame();
    EXPECT_TRUE(ads->HasRewardedAd());
    return ad;
  }

  // Owns the Main object and with it the manager, so the raw pointers below must not be used after
  // the scene is gone.
  eng::Scene scene;
  AdsManager* ads = nullptr;
  FakeConsentService* consent = nullptr;
  FakeAdsNetwork* network = nullptr;
  std::vector<int> paid;
  std::vector<bool> noAdverts;
  eng::Connection finished, notLoaded;
};

TEST_F(AdsManagerTest, ProvidedToItsSceneWhileItLives) {
  EXPECT_EQ(scene.FindService<AdsManager>(), ads);
  scene.Destroy(&ads->GetObject());
  scene.Frame();
  EXPECT_EQ(scene.FindService<AdsManager>(), nullptr);
}

TEST_F(AdsManagerTest, NoConsentNeededInitialisesTheNetworkRightAfterTwoSeconds) {
  eng::LogCapture log;
  ads->Init();
  EXPECT_TRUE(log.Contains("AdsManager Init"));
  scene.RunSeconds(1.9);
  EXPECT_EQ(consent->initializations, 0) << "the consent service waits 2 s";
  scene.RunSeconds(0.2);
  ASSERT_EQ(consent->initializations, 1);
  EXPECT_EQ(network->initializations, 0);
  consent->ready(false);
  EXPECT_EQ(consent->banners, 0);
  EXPECT_EQ(network->initializations, 1);
  EXPECT_TRUE(network->iosPause);
  EXPECT_EQ(network->configuration.tagForChildDirectedTreatment,
            platform::RequestConfiguration::TagForChildDirectedTreatment::Unspecified);
  const auto devices = Shared::DeploymentSettings().Strings(AdsManager::SETTING_TEST_DEVICE_IDS);
  ASSERT_EQ(devices.size(), 2u);
  EXPECT_EQ(devices[0], "SIMULATOR");
  EXPECT_EQ(network->configuration.testDeviceIds, devices);
  EXPECT_TRUE(network->loads.empty()) << "the first load waits for the network's completion";
}

TEST_F(AdsManagerTest, ConsentToCollectShowsTheBannerAndTheNetworkFollowsItsAnswer) {
  eng::LogCapture log;
  ads->Init();
  scene.RunSeconds(2.1);
  consent->ready(true);
  EXPECT_EQ(consent->banners, 1);
  EXPECT_EQ(network->initializations, 0) << "not before the player answers";
  // Guards the next line: the manager must have handed its answer handler to the banner before the
  // test can call it.
  ASSERT_TRUE(consent->dismiss);
  consent->dismiss("accepted");
  EXPECT_TRUE(log.Contains("User response received: accepted"));
  EXPECT_TRUE(log.Contains("TCFData: TCF-TEST"));
  EXPECT_EQ(network->initializations, 1);
}

TEST_F(AdsManagerTest, ConsentFailuresLeaveTheRunWithoutAdverts) {
  struct Case {
    const char* name;
    bool error;  // the service fails to initialise; otherwise its banner fails to show
  } cases[] = {{"initialise", true}, {"banner", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own scene, manager and fakes, so the banner case does not start from
    // whatever state the failed initialisation left behind.
    eng::Scene local;
    auto& manager = local.CreateObject("Main").AddComponent<AdsManager>();
    auto cs = std::make_unique<FakeConsentService>();
    auto ns = std::make_unique<FakeAdsNetwork>();
    FakeConsentService* con = cs.get();
    FakeAdsNetwork* net = ns.get();
    // Set for both cases, but it only matters once a banner is shown, which is the second case.
    con->showError = "no window";
    manager.SetServices(std::move(cs), std::move(ns));
    eng::LogCapture log;
    manager.Init();
    local.RunSeconds(2.1);
    if (c.error) {
      con->error("Consent service unreachable");
      EXPECT_TRUE(log.Contains("Consent service unreachable"));
    } else {
      con->ready(true);
      EXPECT_TRUE(log.Contains("Error showing GDPR: no window"));
    }
    // Ten more seconds give a late initialisation or load the time to show up before the counts
    // are checked.
    local.RunSeconds(10);
    EXPECT_EQ(net->initializations, 0);
    EXPECT_TRUE(net->loads.empty());
    manager.PlayRewardAd(true);
    EXPECT_FALSE(manager.HasRewardedAd());
  }
}

TEST_F(AdsManagerTest, CompletionFromAnotherThreadReachesTheMainLoopBeforeTheFirstLoad) {
  eng::LogCapture log;
  ads->Init();
  scene.RunSeconds(2.1);
  consent->ready(false);
  std::thread worker([this] { network->initComplete(); });
  // Joining first means the log and the load list are read without a race, and whatever is there
  // by now was done on the worker, not by a frame.
  worker.join();
  EXPECT_TRUE(log.Contains("HandleInitCompleteAction!"));
  EXPECT_FALSE(log.Contains("Initialization complete")) << "the rest waits for the main loop";
  EXPECT_TRUE(network->loads.empty());
  scene.Frame();
  EXPECT_TRUE(log.Contains("Initialization complete"));
  ASSERT_EQ(network->loads.size(), 1u);
  EXPECT_TRUE(log.Contains("RequestAndLoadRewardedAd!True"));
  EXPECT_TRUE(log.Contains("Loading the rewarded ad."));
}

TEST_F(AdsManagerTest, TheTestingSwitchPicksTheUnit) {
  const DeploymentSettings& settings = Shared::DeploymentSettings();
  const std::string testUnit = settings.String(AdsManager::SETTING_TEST_UNIT_ID).value_or("");
  const std::string liveUnit = settings.String(AdsManager::SETTING_UNIT_ID).value_or("");
  ASSERT_FALSE(testUnit.empty());
  ASSERT_FALSE(liveUnit.empty());
  ASSERT_NE(testUnit, liveUnit);
  eng::LogCapture log;
  ads->SetTesting(true);
  ads->RequestAndLoadRewardedAd();
  ads->SetTesting(false);
  ads->RequestAndLoadRewardedAd();
  EXPECT_EQ(network->loads, (std::vector<std::string>{testUnit, liveUnit}));
  EXPECT_TRUE(log.Contains("RequestAndLoadRewardedAd!False"));
  EXPECT_TRUE(log.Contains("Requesting Rewarded Ad." + liveUnit));
}

TEST_F(AdsManagerTest, FreeCoinsBeforeAnyLoadOnlyLogsAndSaysThereIsNone) {
  eng::LogCapture log;
  ads->PlayRewardAd(true);
  // The flag is kept even though nothing could be shown, and the notice that there is no advert
  // carries the same value.
  EXPECT_TRUE(ads->giveReward);
  EXPECT_TRUE(log.Contains("PlayRewardAd."));
  EXPECT_FALSE(log.Contains("Showing rewarded ad."));
  EXPECT_EQ(noAdverts, std::vector<bool>{true});
  EXPECT_TRUE(paid.empty());
}

TEST_F(AdsManagerTest, TheRewardPaysTheAmountRoundedHalfToEvenOnTheMainLoop) {
  struct Case {
    double amount;
    int pays;
    const char* logged;
  } cases[] = {{2.5, 2, "2.5"},
               {3.5, 4, "3.5"},
               {3.4, 3, "3.4"},
               {10, 10, "10"},
               {0.5, 0, "0.5"},
               // A figure a balance cannot hold pays the most it can, never a wrapped or negative one.
               {3e9, INT32_MAX, "3000000000"},
               {1e12, INT32_MAX, "1000000000000"},
               {-5, 0, "-5"},
               {std::nan(""), 0, "nan"}};
  auto ad = Ready();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    paid.clear();
    eng::LogCapture log;
    ads->PlayRewardAd(true);
    EXPECT_TRUE(log.Contains("Showing rewarded ad."));
    ASSERT_TRUE(ad->reward);
    std::thread worker([&] { ad->reward({"coins", c.amount}); });
    worker.join();
    EXPECT_TRUE(paid.empty()) << "paid on the main loop";
    scene.Frame();
    EXPECT_EQ(paid, std::vector<int>{c.pays});
    EXPECT_TRUE(log.Contains(std::string("Rewarded ad rewarded the user. Type: coins, amount: ") + c.logged + "."));
    EXPECT_TRUE(ads->HasRewardedAd()) << "showing does not empty the slot";
  }
}

TEST_F(AdsManagerTest, ClosingWithoutTheRewardPaysNothingAndLoadsTheNext) {
  auto ad = Ready();
  eng::LogCapture log;
  ads->PlayRewardAd(true);
  ad->events.fullScreenOpened();
  ad->events.fullScreenClosed();
  scene.Frame();
  EXPECT_TRUE(paid.empty());
  EXPECT_TRUE(log.Contains("Rewarded ad full screen content opened."));
  EXPECT_TRUE(log.Contains("Rewarded Ad full screen content closed."));
  // The shared pointer held by the test keeps the fake readable after the manager has given the
  // advert up.
  EXPECT_TRUE(ad->destroyed);
  EXPECT_FALSE(ads->HasRewardedAd());
  // One load from start-up and one caused by the close. The slot stays empty until that second
  // load is answered.
  EXPECT_EQ(network->loads.size(), 2u);
  network->CompleteLoad();
  scene.Frame();
  EXPECT_TRUE(ads->HasRewardedAd());
}

TEST_F(AdsManagerTest, AFailedShowIsReportedAndLoadsTheNext) {
  auto ad = Ready();
  int failed = 0;
  eng::Connection c = ads->OnAdFailedToPlay.Add([&] { ++failed; });
  eng::LogCapture log;
  ads->PlayRewardAd(true);
  ad->events.fullScreenFailed("renderer lost");
  scene.Frame();
  EXPECT_EQ(failed, 1);
  EXPECT_TRUE(log.Contains("Rewarded ad failed to show."));
  EXPECT_TRUE(log.Contains("Error: renderer lost"));
  // A failed show uses the advert up just as a close does, so a replacement is requested at once.
  EXPECT_EQ(network->loads.size(), 2u);
}

TEST_F(AdsManagerTest, AFailedLoadLeavesTheSlotEmptyForTheRun) {
  // Start-up is spelled out here because Ready() would answer the load with success.
  ads->Init();
  scene.RunSeconds(2.1);
  consent->ready(false);
  network->initComplete();
  scene.Frame();
  eng::LogCapture log;
  network->FailLoad("No fill");
  scene.Frame();
  EXPECT_TRUE(log.Contains("Rewarded ad failed to load an ad with error : No fill"));
  // A failed load, unlike a failed show, starts no new request, even after half a minute.
  scene.RunSeconds(30);
  EXPECT_EQ(network->loads.size(), 1u) << "no retry";
  ads->PlayRewardAd(true);
  EXPECT_EQ(noAdverts, std::vector<bool>{true});
}

TEST_F(AdsManagerTest, ShowGDPRShowsTheBannerAgainWithoutTouchingTheNetwork) {
  Ready();
  eng::LogCapture log;
  ads->ShowGDPR();
  EXPECT_TRUE(log.Contains("ShowGDPR."));
  // This is the first banner of the run, since start-up was answered with no consent needed.
  ASSERT_EQ(consent->banners, 1);
  consent->dismiss("denied");
  EXPECT_TRUE(log.Contains("User response received: denied"));
  EXPECT_TRUE(log.Contains("TCFData: TCF-TEST"));
  EXPECT_EQ(network->initializations, 1);

  // From here on the fake refuses to show its banner. The network count stays at 1, so neither an
  // answer nor a failure initialises it a second time.
  consent->showError = "banner busy";
  ads->ShowGDPR();
  EXPECT_TRUE(log.Contains("Error showing GDPR: banner busy"));
  EXPECT_EQ(network->initializations, 1);
}

}  // namespace
