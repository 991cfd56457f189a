#pragma once
// Rewarded adverts. A component of the main object, provided to its scene while it lives. Init (the
// game manager's first frame) brings up the consent service 2 s later, then the advertising network,
// and keeps one rewarded advert loaded; PlayRewardAd shows it and OnAdFinished reports the reward.
// Every network callback is handed to the main loop before it touches the game.
#include <memory>
#include <string>

#include "engine/Event.h"
#include "engine/Object.h"
#include "platform/AdsNetwork.h"
#include "platform/ConsentService.h"

class AdsManager : public eng::Component {
 public:
  using AdFinishedDelegate = eng::Event<int>;
  using AdNotLoadedDelegate = eng::Event<bool>;
  using AdFailedToPlay = eng::Event<>;

  static constexpr double SETUP_DELAY = 2.0;
  // Deployment settings (resources/settings.json).
  static constexpr const char* SETTING_UNIT_ID = "rewarded_ad_unit_id";
  static constexpr const char* SETTING_TEST_UNIT_ID = "test_rewarded_ad_unit_id";
  static constexpr const char* SETTING_TEST_DEVICE_IDS = "test_device_ids";
  // The house network's reward and how long its card runs.
  static constexpr const char* SETTING_REWARD_TYPE = "house_ad_reward_type";
  static constexpr const char* SETTING_REWARD_AMOUNT = "house_ad_reward_amount";
  static constexpr const char* SETTING_AD_SECONDS = "house_ad_seconds";
  // Their defaults, and the most a deployment may set: a balance is a 32-bit number, and an advert
  // must end.
  static constexpr double DEFAULT_REWARD_AMOUNT = 25;
  static constexpr double MAX_REWARD_AMOUNT = 1000000;
  static constexpr double DEFAULT_AD_SECONDS = 5;
  static constexpr double MAX_AD_SECONDS = 3600;

  AdsManager();
  ~AdsManager() override;

  AdFinishedDelegate OnAdFinished;
  AdNotLoadedDelegate AdNotLoaded;
  AdFailedToPlay OnAdFailedToPlay;
  // The player's answer on personalised adverts, whenever it is given or taken from the record.
  eng::Event<bool> OnPersonalisedChanged;

  bool giveReward = false;
  platform::BannerSettings bannerSettings;

  // The services to use; set before Init (the main scene sets the desktop ones, tests the doubles).
  void SetServices(std::unique_ptr<platform::ConsentService> consent, std::unique_ptr<platform::AdsNetwork> network);
  platform::ConsentService* Consent() const { return _consent.get(); }
  platform::AdsNetwork* Network() const { return _network.get(); }
  // The test unit is used while set (the game manager's Testing switch).
  void SetTesting(bool testing) { _testing = testing; }

  void Init();
  void ShowGDPR();
  void RequestAndLoadRewardedAd();
  void PlayRewardAd(bool giveReward);
  // The settings' switch and the in-game consent popup: the same answer as the banner's, kept in the
  // consent record and in the saved AdsRelativeEnabled alike.
  void SetPersonalised(bool personalised);

  bool HasRewardedAd() const { return _rewardedAd != nullptr; }
  bool NetworkInitialised() const { return _networkInitialising; }

  // The whole number a reward amount pays: to the nearest, halves to even; never below 0 nor past
  // the largest balance (nor anything for an amount that is not a number).
  static int RoundReward(double amount);

 private:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void Setup();
  void InitMobileAds();
  void OnRewardedLoaded(std::shared_ptr<platform::RewardedAd> ad, const std::string& error);
  void OnReward(const platform::AdReward& reward);
  void OnBannerDismissed(const std::string& response);
  // The saved flag follows the consent record, and whoever shows it hears.
  void FollowRecord();
  // Queues fn for the main loop; the network may call from any thread.
  void OnMain(std::function<void()> fn);

  std::unique_ptr<platform::ConsentService> _consent;
  std::unique_ptr<platform::AdsNetwork> _network;
  std::shared_ptr<platform::RewardedAd> _rewardedAd;
  bool _testing = true;
  bool _networkInitialising = false;
};
