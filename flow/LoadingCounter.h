#pragma once
// Counts loading steps down as their sources report, in whatever order they finish.
// Each source counts once: its handler unsubscribes itself when it runs.
#include <functional>
#include <vector>

#include "engine/Assert.h"
#include "engine/Event.h"

class LoadingCounter {
 public:
  LoadingCounter(int steps, std::function<void()> allDone) : _remaining(steps), _allDone(std::move(allDone)) {}
  ~LoadingCounter() { DisconnectAll(); }
  LoadingCounter(const LoadingCounter&) = delete;
  LoadingCounter& operator=(const LoadingCounter&) = delete;

  // One step is done when source is next raised.
  template <class... A>
  void Track(eng::Event<A...>& source) {
    const size_t slot = _connections.size();
    _connections.emplace_back();
    _connections[slot] = source.Add([this, slot](A...) { StepDone(slot); });
  }
  int Remaining() const { return _remaining; }
  void DisconnectAll() {
    for (auto& c : _connections) c.Disconnect();
  }

 private:
  void StepDone(size_t slot) {
    _connections[slot].Disconnect();
    // More sources tracked than steps counted: the counter was set up wrong, and is not run twice.
    if (!QV_ASSERT(_remaining > 0, "LoadingCounter: a step done past the count")) return;
    --_remaining;
    if (_remaining == 0 && _allDone) _allDone();
  }

  int _remaining;
  std::function<void()> _allDone;
  std::vector<eng::Connection> _connections;
};
