#pragma once
// Timed routines as C++20 coroutines:
//   eng::Routine Reveal() { for (...) { Show(i); co_await eng::WaitForSeconds(0.02f * n); } }
//   StartRoutine(Reveal());   // from a component; stops when its object is destroyed or deactivated
// A routine runs at once up to its first wait. Timed waits keep exact time: the next wait is
// counted from when the last one was due, not from the frame that noticed it.
#if __has_include(<coroutine>)
#include <coroutine>
#else
// The page build's standard library (libc++ 14) still keeps coroutines under experimental.
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
#include <exception>
#include <functional>
#include <utility>

namespace eng {

struct Wait {
  enum class Kind { NextFrame, EndOfFrame, Seconds, RealSeconds, Until };
  Kind kind = Kind::NextFrame;
  double seconds = 0;
  std::function<bool()> until;
};

inline Wait WaitForSeconds(double s) { return {Wait::Kind::Seconds, s, {}}; }
inline Wait WaitForSecondsRealtime(double s) { return {Wait::Kind::RealSeconds, s, {}}; }
inline Wait NextFrame() { return {Wait::Kind::NextFrame, 0, {}}; }
inline Wait WaitForEndOfFrame() { return {Wait::Kind::EndOfFrame, 0, {}}; }
inline Wait WaitUntil(std::function<bool()> predicate) { return {Wait::Kind::Until, 0, std::move(predicate)}; }

class Routine {
 public:
  struct promise_type {
    Wait wait;
    std::coroutine_handle<promise_type> child;  // a nested routine being awaited
    std::exception_ptr error;

    promise_type() = default;
    promise_type(const promise_type&) = delete;
    promise_type& operator=(const promise_type&) = delete;
    ~promise_type() {
      if (child) child.destroy();
    }

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    auto await_transform(Wait w) {
      wait = std::move(w);
      return std::suspend_always{};
    }
    // co_await another routine: it runs inside this one until it ends.
    auto await_transform(Routine&& r) {
      child = std::exchange(r.handle_, {});
      wait = Wait{};
      wait.kind = Wait::Kind::Until;  // the runner drives the child instead
      return std::suspend_always{};
    }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Destroy(); }

  Handle Release() { return std::exchange(handle_, {}); }
  bool Valid() const { return static_cast<bool>(handle_); }

 private:
  void Destroy() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

using RoutineId = unsigned long long;

}  // namespace eng
