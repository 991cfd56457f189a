#pragma once
// The advertising network as the game sees it: initialise, load a rewarded advert, show it, hear
// what happened. Callbacks may arrive on any thread; RunOnMainThread queues work that the owner runs
// on the main loop (RunMainThreadActions, once a frame). The house network (HouseAdsNetwork.h) serves
// the game's own cards with no internet; FakeAdsNetwork is the test double.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

struct AdReward {
  std::string type;
  double amount = 0;
};

struct RequestConfiguration {
  enum class TagForChildDirectedTreatment { Unspecified, True, False };
  TagForChildDirectedTreatment tagForChildDirectedTreatment = TagForChildDirectedTreatment::Unspecified;
  std::vector<std::string> testDeviceIds;
};

// One loaded rewarded advert. Its event handlers are set by the owner before Show; they may run on
// any thread.
class RewardedAd {
 public:
  struct Events {
    std::function<void(long long value, const std::string& currencyCode)> paid;
    std::function<void()> impressionRecorded, clicked, fullScreenOpened, fullScreenClosed;
    std::function<void(const std::string& error)> fullScreenFailed;
  };
  virtual ~RewardedAd() = default;
  virtual void Show(std::function<void(const AdReward&)> onReward) = 0;
  virtual void Destroy() = 0;
  Events events;
};

class AdsNetwork {
 public:
  // The advert, or null with the reason the load failed.
  using LoadCallback = std::function<void(std::shared_ptr<RewardedAd> ad, const std::string& error)>;

  virtual ~AdsNetwork() = default;
  virtual void SetiOSAppPauseOnBackground(bool pause) = 0;
  virtual void SetRequestConfiguration(const RequestConfiguration& config) = 0;
  virtual void Initialize(std::function<void()> onComplete) = 0;
  virtual void LoadRewardedAd(const std::string& unitId, LoadCallback onLoaded) = 0;

  // Thread-safe: the action runs on the main loop, at the owner's next RunMainThreadActions.
  void RunOnMainThread(std::function<void()> action);
  // Main loop only: lets the network deliver what it has for this frame, then runs what was queued,
  // oldest first (and what those queue meanwhile, next time).
  void RunMainThreadActions();

 protected:
  // Called on the main loop at the start of RunMainThreadActions: a network whose callbacks wait for
  // a fixed moment delivers them here.
  virtual void DeliverPending() {}

 private:
  std::mutex _queueMutex;
  std::vector<std::function<void()>> _queue;
};

// Records every call and holds every callback, so a test decides when and on which thread each
// one arrives.
class FakeAdsNetwork final : public AdsNetwork {
 public:
  class Ad final : public RewardedAd {
   public:
    void Show(std::function<void(const AdReward&)> onReward) override {
      ++shows;
      reward = std::move(onReward);
    }
    void Destroy() override { destroyed = true; }
    int shows = 0;
    bool destroyed = false;
    std::function<void(const AdReward&)> reward;
  };

  void SetiOSAppPauseOnBackground(bool pause) override { iosPause = pause; }
  void SetRequestConfiguration(const RequestConfiguration& config) override { configuration = config; }
  void Initialize(std::function<void()> onComplete) override {
    ++initializations;
    initComplete = std::move(onComplete);
  }
  void LoadRewardedAd(const std::string& unitId, LoadCallback onLoaded) override {
    loads.push_back(unitId);
    pendingLoad = std::move(onLoaded);
  }

  // Answers the last load with a fresh advert (returned) or with an error.
  std::shared_ptr<Ad> CompleteLoad();
  void FailLoad(const std::string& error);

  bool iosPause = false;
  RequestConfiguration configuration;
  int initializations = 0;
  std::function<void()> initComplete;
  std::vector<std::string> loads;
  LoadCallback pendingLoad;
};

}  // namespace platform
