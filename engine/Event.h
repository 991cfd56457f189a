#pragma once
// Multicast events. Add returns a Connection that the subscriber keeps and removes
// in its own destroy hook. Adding or removing during dispatch is safe: a listener
// removed while the event runs is not called afterwards, one added is called next time.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace eng {

namespace detail {
struct SlotBase {
  bool removed = false;
};
struct EventCore {
  virtual ~EventCore() = default;
  virtual void RemoveSlot(const SlotBase* slot) = 0;
};
}  // namespace detail

// One subscription. Copyable token; Disconnect() is idempotent and safe after the event is gone.
class Connection {
 public:
  Connection() = default;
  void Disconnect() {
    if (auto core = core_.lock()) {
      if (auto slot = slot_.lock()) core->RemoveSlot(slot.get());
    }
    core_.reset();
    slot_.reset();
  }
  bool Connected() const {
    auto slot = slot_.lock();
    return slot && !slot->removed && !core_.expired();
  }

 private:
  template <class...>
  friend class Event;
  Connection(std::weak_ptr<detail::EventCore> core, std::weak_ptr<detail::SlotBase> slot)
      : core_(std::move(core)), slot_(std::move(slot)) {}
  std::weak_ptr<detail::EventCore> core_;
  std::weak_ptr<detail::SlotBase> slot_;
};

// Disconnects when it goes out of scope, for subscribers whose lifetime is a C++ scope.
class ScopedConnection {
 public:
  ScopedConnection() = default;
  ScopedConnection(Connection c) : c_(std::move(c)) {}  // NOLINT
  ScopedConnection(ScopedConnection&& o) noexcept : c_(std::exchange(o.c_, Connection())) {}
  ScopedConnection& operator=(ScopedConnection&& o) noexcept {
    if (this != &o) {
      c_.Disconnect();
      c_ = std::exchange(o.c_, Connection());
    }
    return *this;
  }
  ScopedConnection(const ScopedConnection&) = delete;
  ScopedConnection& operator=(const ScopedConnection&) = delete;
  ~ScopedConnection() { c_.Disconnect(); }
  void Disconnect() { c_.Disconnect(); }

 private:
  Connection c_;
};

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() : core_(std::make_shared<Core>()) {}
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  Connection Add(Handler handler) {
    auto slot = std::make_shared<Slot>();
    slot->fn = std::move(handler);
    core_->slots.push_back(slot);
    return Connection(core_, slot);
  }
  void Remove(Connection& c) { c.Disconnect(); }
  bool HasSubscribers() const {
    for (auto& s : core_->slots)
      if (!s->removed) return true;
    return false;
  }
  int SubscriberCount() const {
    int n = 0;
    for (auto& s : core_->slots) n += s->removed ? 0 : 1;
    return n;
  }
  void Clear() {
    for (auto& s : core_->slots) s->removed = true;
    core_->slots.clear();
  }

  // Calls every listener present when dispatch starts and not removed since.
  void Invoke(Args... args) {
    auto keepAlive = core_;
    auto snapshot = core_->slots;
    for (auto& s : snapshot) {
      if (!s->removed) s->fn(args...);
    }
  }
  void operator()(Args... args) { Invoke(args...); }

 private:
  struct Slot : detail::SlotBase {
    Handler fn;
  };
  struct Core : detail::EventCore {
    std::vector<std::shared_ptr<Slot>> slots;
    void RemoveSlot(const detail::SlotBase* slot) override {
      for (auto it = slots.begin(); it != slots.end(); ++it) {
        if (it->get() == slot) {
          (*it)->removed = true;
          slots.erase(it);
          return;
        }
      }
    }
  };
  std::shared_ptr<Core> core_;
};

}  // namespace eng
