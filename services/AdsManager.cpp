/*
 * Takes the player from consent to a loaded rewarded advert in a chain: Init waits, Setup asks for
 * consent, InitMobileAds starts the network once, and its completion loads the first advert. After
 * that the cycle feeds itself, since an advert closing or failing to show loads the next. Network
 * callbacks may come on any thread, so their work goes through OnMain, and Update runs what was
 * queued. SetServices has to come before Setup, which gives up for the run without a consent
 * service.
 */
#include "services/AdsManager.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "platform/DeploymentSettings.h"
#include "state/Persistency.h"

namespace {

// The consent service could not show its banner: the reason is logged, and nothing else changes.
void ShowFailed(const std::string& why) { eng::log::Error("Error showing GDPR: " + why); }

}  // namespace

AdsManager::AdsManager() = default;

AdsManager::~AdsManager() = default;

void AdsManager::Awake() { GetScene().Provide<AdsManager>(*this); }

// Withdrawn first, so that a lookup no longer finds this manager while its advert is being torn
// down.
void AdsManager::OnDestroy() {
  GetScene().Withdraw<AdsManager>(*this);
  if (_rewardedAd) _rewardedAd->Destroy();
  _rewardedAd.reset();
}

void AdsManager::SetServices(std::unique_ptr<platform::ConsentService> consent,
                             std::unique_ptr<platform::AdsNetwork> network) {
  _consent = std::move(consent);
  _network = std::move(network);
}

// Halves go to the even neighbour: 2.5 has lower 2 and gives 2, 3.5 has lower 3 and gives 4. The
// first test is written as a negation so that a NaN, which compares false, also pays 0.
int AdsManager::RoundReward(double amount) {
  // A network's bad figure pays nothing, or at most what a balance can hold; never a wrapped number.
  if (!(amount > 0)) return 0;
  // Caught before the cast, because converting a double beyond the range of int is undefined.
  if (amount >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
    return std::numeric_limits<std::int32_t>::max();
  const double lower = std::floor(amount);
  const double diff = amount - lower;
  double r = diff < 0.5 ? lower : diff > 0.5 ? lower + 1 : (std::fmod(lower, 2.0) == 0 ? lower : lower + 1);
  return static_cast<int>(r);
}

void AdsManager::Init() {
  eng::log::Info("AdsManager Init");
  GetScene().After(*this, SETUP_DELAY, [this] { Setup(); });
}

void AdsManager::Update() {
  if (_network) _network->RunMainThreadActions();
}

// Without a network there is no queue, and fn is dropped.
void AdsManager::OnMain(std::function<void()> fn) {
  if (_network) _network->RunOnMainThread(std::move(fn));
}

void AdsManager::Setup() {
  if (!_consent) {
    eng::log::Warning("AdsManager: no consent service; no adverts this run");
    return;
  }
  _consent->Initialize(
      [this](bool shouldCollect) {
        eng::log::Info(std::string("Consent service ready; consent to collect: ") + (shouldCollect ? "True" : "False"));
        // No banner is needed: the answer already on record, if there is one, is copied to the
        // game before the network starts.
        if (!shouldCollect) {
          FollowRecord();
          InitMobileAds();
          return;
        }
        // Without an answer the adverts stay off for this run, as with any consent failure.
        _consent->ShowFirstLayer(
            bannerSettings,
            [this](const std::string& response) {
              OnBannerDismissed(response);
              InitMobileAds();
            },
            ShowFailed);
      },
      [](const std::string& message) { eng::log::Error(message); });
}

void AdsManager::OnBannerDismissed(const std::string& response) {
  eng::log::Info("User response received: " + response);
  FollowRecord();
  if (_consent) _consent->GetTCFData([](const std::string& tcf) { eng::log::Info("TCFData: " + tcf); });
}

// No recorded answer leaves the saved flag as it is and tells nobody; a recorded one is announced
// even when the flag already agreed.
void AdsManager::FollowRecord() {
  const std::optional<bool> answer = _consent ? _consent->Personalised() : std::nullopt;
  if (!answer) return;
  // A scene without the saved state (tests of the advertising alone) keeps only the record.
  if (Persistency* saved = GetScene().FindService<Persistency>(); saved && saved->AdsRelativeEnabled() != *answer)
    saved->SetAdsRelativeEnabled(*answer);
  OnPersonalisedChanged.Invoke(*answer);
}

// The saved flag is written only on a change, but the consent record and the listeners get every
// answer.
void AdsManager::SetPersonalised(bool personalised) {
  if (Persistency* saved = GetScene().FindService<Persistency>(); saved && saved->AdsRelativeEnabled() != personalised)
    saved->SetAdsRelativeEnabled(personalised);
  if (_consent) _consent->RecordAnswer(personalised);
  OnPersonalisedChanged.Invoke(personalised);
}

void AdsManager::InitMobileAds() {
  // Runs once: the flag is set before Initialize and not cleared, so later consent answers cannot
  // start the network again.
  if (!_network || _networkInitialising) return;
  _networkInitialising = true;
  _network->SetiOSAppPauseOnBackground(true);
  platform::RequestConfiguration config;
  config.tagForChildDirectedTreatment = platform::RequestConfiguration::TagForChildDirectedTreatment::Unspecified;
  // Without the deployment's settings (a test scene) there are no test devices and no unit ids.
  const DeploymentSettings* settings = GetScene().FindService<DeploymentSettings>();
  if (settings) config.testDeviceIds = settings->Strings(SETTING_TEST_DEVICE_IDS);
  // Set before Initialize, so that the test devices are in place when the first request goes out.
  _network->SetRequestConfiguration(config);
  _network->Initialize([this] {
    // Any thread: only the log and the hand-over happen here.
    eng::log::Info("HandleInitCompleteAction!");
    OnMain([this] {
      eng::log::Info("Initialization complete");
      RequestAndLoadRewardedAd();
    });
  });
}

void AdsManager::RequestAndLoadRewardedAd() {
  eng::log::Info(std::string("RequestAndLoadRewardedAd!") + (_testing ? "True" : "False"));
  const DeploymentSettings* settings = GetScene().FindService<DeploymentSettings>();
  const std::string unitId =
      settings ? settings->String(_testing ? SETTING_TEST_UNIT_ID : SETTING_UNIT_ID).value_or("") : std::string();
  eng::log::Info("Requesting Rewarded Ad." + unitId);
  // The old advert is let go before the new request, so HasRewardedAd is false until the load
  // succeeds.
  if (_rewardedAd) {
    _rewardedAd->Destroy();
    _rewardedAd.reset();
  }
  if (!_network) return;
  eng::log::Info("Loading the rewarded ad.");
  _network->LoadRewardedAd(unitId, [this](std::shared_ptr<platform::RewardedAd> ad, const std::string& error) {
    OnMain([this, ad = std::move(ad), error] { OnRewardedLoaded(ad, error); });
  });
}

void AdsManager::OnRewardedLoaded(std::shared_ptr<platform::RewardedAd> ad, const std::string& error) {
  if (!ad || !error.empty()) {
    // No retry: the next load follows only a shown advert.
    eng::log::Error("Rewarded ad failed to load an ad with error : " +
                    (error.empty() ? std::string("no advert") : error));
    return;
  }
  // Two requests may overlap; the later arrival replaces the advert of the earlier one.
  if (_rewardedAd) _rewardedAd->Destroy();
  _rewardedAd = std::move(ad);
  auto& ev = _rewardedAd->events;
  // The handlers that only log need no hand-over to the main loop; closing and failing do, as they
  // load the next advert.
  ev.paid = [](long long value, const std::string& currency) {
    eng::log::Info("Rewarded ad paid " + std::to_string(value) + " " + currency + ".");
  };
  ev.impressionRecorded = [] { eng::log::Info("Rewarded ad recorded an impression."); };
  ev.clicked = [] { eng::log::Info("Rewarded ad was clicked."); };
  ev.fullScreenOpened = [] { eng::log::Info("Rewarded ad full screen content opened."); };
  ev.fullScreenClosed = [this] {
    OnMain([this] {
      eng::log::Info("Rewarded Ad full screen content closed.");
      RequestAndLoadRewardedAd();
    });
  };
  ev.fullScreenFailed = [this](const std::string& err) {
    OnMain([this, err] {
      eng::log::Error("Rewarded ad failed to show.");
      eng::log::Error("Error: " + err);
      OnAdFailedToPlay.Invoke();
      RequestAndLoadRewardedAd();
    });
  };
}

void AdsManager::PlayRewardAd(bool give) {
  giveReward = give;
  eng::log::Info("PlayRewardAd.");
  if (!_rewardedAd) {
    // The player pressed for coins: say there is no advert rather than nothing at all.
    AdNotLoaded.Invoke(give);
    return;
  }
  eng::log::Info("Showing rewarded ad.");
  _rewardedAd->Show([this](const platform::AdReward& reward) { OnMain([this, reward] { OnReward(reward); }); });
}

void AdsManager::OnReward(const platform::AdReward& reward) {
  std::string amount = std::to_string(reward.amount);
  // Trims the figure for the log: 25 prints as 25.000000, loses its zeros to become 25. and then
  // its point; 2.5 keeps its digit.
  amount.erase(amount.find_last_not_of('0') + 1);
  if (!amount.empty() && amount.back() == '.') amount.pop_back();
  eng::log::Info("Rewarded ad rewarded the user. Type: " + reward.type + ", amount: " + amount + ".");
  if (OnAdFinished.HasSubscribers()) OnAdFinished.Invoke(RoundReward(reward.amount));
}

// Asks again without starting the network afterwards, unlike Setup.
void AdsManager::ShowGDPR() {
  eng::log::Info("ShowGDPR.");
  if (!_consent) return;
  _consent->ShowFirstLayer(
      bannerSettings, [this](const std::string& response) { OnBannerDismissed(response); }, ShowFailed);
}
