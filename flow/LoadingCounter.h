#pragma once
// Counts loading steps down as their sources report, in whatever order they finish.
// Each source counts once: its handler unsubscribes itself when it runs.
#include <functional>
#include <vector>

#include "engine/Event.h"

class LoadingCounter {
 public:
  LoadingCounter(int steps, std::function<void()> allDone) : remaining_(steps), allDone_(std::move(allDone)) {}
  ~LoadingCounter() { DisconnectAll(); }
  LoadingCounter(const LoadingCounter&) = delete;
  LoadingCounter& operator=(const LoadingCounter&) = delete;

  // One step is done when source is next raised.
  template <class... A>
  void Track(eng::Event<A...>& source) {
    const size_t slot = connections_.size();
    connections_.emplace_back();
    connections_[slot] = source.Add([this, slot](A...) { StepDone(slot); });
  }
  int Remaining() const { return remaining_; }
  void DisconnectAll() {
    for (auto& c : connections_) c.Disconnect();
  }

 private:
  void StepDone(size_t slot) {
    --remaining_;
    connections_[slot].Disconnect();
    if (remaining_ == 0 && allDone_) allDone_();
  }

  int remaining_;
  std::function<void()> allDone_;
  std::vector<eng::Connection> connections_;
};
