#pragma once
// A stand-in for the session bus's notification service: records what it is asked to show and
// close. The record is shared with the test; the push worker uses it, hence the lock.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/PushDesktop.h"

namespace testsupport {

struct Desktop {
  std::mutex mutex;
  bool available = true;
  int availableCalls = 0;
  std::vector<std::pair<std::string, std::string>> shown;
  std::vector<std::uint32_t> closed;
  int asked = 0;
  std::function<void()> answer;  // the player's answer to the last ask, given by the test
};

class FakeNotifier final : public platform::DesktopNotifier {
 public:
  explicit FakeNotifier(std::shared_ptr<Desktop> d) : d_(std::move(d)) {}
  bool Available(std::string& why) override {
    std::lock_guard lock(d_->mutex);
    ++d_->availableCalls;
    if (!d_->available) why = "no session bus";
    return d_->available;
  }
  std::uint32_t Show(const std::string& title, const std::string& body, std::string&) override {
    std::lock_guard lock(d_->mutex);
    d_->shown.emplace_back(title, body);
    return static_cast<std::uint32_t>(d_->shown.size());
  }
  void Close(std::uint32_t id) override {
    std::lock_guard lock(d_->mutex);
    d_->closed.push_back(id);
  }
  void AskPermission(std::function<void()> answered) override {
    std::lock_guard lock(d_->mutex);
    ++d_->asked;
    d_->answer = std::move(answered);
  }

 private:
  std::shared_ptr<Desktop> d_;
};

}  // namespace testsupport
