/*
 * Hands work from any thread to the main loop through a locked queue, and answers the test
 * double's pending loads.
 */
#include "platform/AdsNetwork.h"

#include <utility>

namespace platform {

void AdsNetwork::RunOnMainThread(std::function<void()> action) {
  std::lock_guard lock(_queueMutex);
  _queue.push_back(std::move(action));
}

void AdsNetwork::RunMainThreadActions() {
  DeliverPending();
  std::vector<std::function<void()>> now;
  {
    std::lock_guard lock(_queueMutex);
    // Taken out whole, so the actions run without the lock and may call RunOnMainThread
    // themselves.
    now.swap(_queue);
  }
  for (auto& action : now)
    if (action) action();
}

std::shared_ptr<FakeAdsNetwork::Ad> FakeAdsNetwork::CompleteLoad() {
  auto ad = std::make_shared<Ad>();
  // Cleared before the call, so a load started inside the callback stays pending.
  if (auto cb = std::exchange(pendingLoad, nullptr)) cb(ad, "");
  return ad;
}

void FakeAdsNetwork::FailLoad(const std::string& error) {
  if (auto cb = std::exchange(pendingLoad, nullptr)) cb(nullptr, error);
}

}  // namespace platform
