#pragma once
// Whether this build has threads of its own. The page build has none: a page gets threads only from
// a server that sends cross-origin isolation headers, which most static hosts cannot. There the work
// the desktop hands to workers (disk syncs, network waits, decoding) runs on the main loop instead.
#include <future>
#include <type_traits>
#include <utility>

namespace eng {

#ifdef QV_NO_THREADS
inline constexpr bool kThreads = false;
#else
inline constexpr bool kThreads = true;
#endif

// The work on a thread of its own where there are threads, else done at once on the caller's:
// either way the future holds its result (or its exception) once it is ready.
template <class F>
std::future<std::invoke_result_t<std::decay_t<F>>> RunAsync(F&& work) {
  if constexpr (kThreads) {
    return std::async(std::launch::async, std::forward<F>(work));
  } else {
    std::packaged_task<std::invoke_result_t<std::decay_t<F>>()> task(std::forward<F>(work));
    auto result = task.get_future();
    task();
    return result;
  }
}

}  // namespace eng
