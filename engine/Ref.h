#pragma once
// Handles that turn null when their target dies. Anything kept across frames
// (tweens, routines, callbacks, lists of popups) holds a Ref, never a raw pointer.
#include <memory>
#include <stdexcept>
#include <type_traits>

#include "engine/Assert.h"

namespace eng {

// Base of everything a Ref can point at. The token dies with the object (or earlier, via Expire()).
class Tracked {
 public:
  Tracked() : token_(std::make_shared<char>(0)) {}
  Tracked(const Tracked&) : token_(std::make_shared<char>(0)) {}
  Tracked& operator=(const Tracked&) { return *this; }
  virtual ~Tracked() = default;

  bool IsAlive() const { return token_ != nullptr; }
  std::weak_ptr<const void> Token() const { return token_; }

 protected:
  // After this every Ref to the object reads null.
  void Expire() { token_.reset(); }

 private:
  std::shared_ptr<char> token_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: a null Ref reads like a null pointer
  Ref(T* p) : token_(p ? p->Token() : std::weak_ptr<const void>()), ptr_(p) {}  // NOLINT
  Ref(T& p) : Ref(&p) {}                                                        // NOLINT
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : token_(o.token_), ptr_(o.ptr_) {}  // NOLINT

  T* Get() const { return token_.expired() ? nullptr : ptr_; }
  explicit operator bool() const { return Get() != nullptr; }
  T* operator->() const {
    T* p = Get();
    if (!QV_ASSERT(p, "Ref: target is gone")) throw std::logic_error("Ref: target is gone");
    return p;
  }
  T& operator*() const { return *operator->(); }
  void Reset() { *this = Ref(); }
  bool Is(const T* p) const { return Get() == p && p != nullptr; }
  template <class U>
  bool operator==(const Ref<U>& o) const {
    return Get() == o.Get();
  }

 private:
  template <class U>
  friend class Ref;
  std::weak_ptr<const void> token_;
  T* ptr_ = nullptr;
};

}  // namespace eng
