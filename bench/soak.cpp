// The soak as ctest runs it, timed: every level played by the real game in shards of 100, as many at
// once as this process may use cores (taskset -c 0,1 bench_soak: two), beside the single-core sum
// (the CPU time of all shards, what one core would take in a row). The speed-up is their ratio.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace {

constexpr int kLevels = 2924, kShard = 100;

// Counts the CPUs in this process's affinity mask, which is what taskset narrows; the number of
// online CPUs is the fallback when the mask cannot be read.
int Cores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set);
  return static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN));
}

// /dev/shm is held in memory on Linux, which keeps the shards' saves off the disk.
std::filesystem::path ScratchRoot() {
  if (std::filesystem::is_directory("/dev/shm")) return "/dev/shm";
  return std::filesystem::temp_directory_path();
}

// Keeps up to jobs child processes running: the inner loop starts shards until the limit is
// reached, then wait4 blocks until one ends and frees its place.
void BM_Soak(benchmark::State& state) {
  const int jobs = Cores();
  const auto root = ScratchRoot() / ("qv_bench_soak." + std::to_string(::getpid()));
  double cpuSum = 0, wallSum = 0;
  int failed = 0;
  for (auto _ : state) {
    std::filesystem::remove_all(root);
    std::vector<std::pair<int, int>> shards;
    // The last shard takes what is left: 2924 levels give 30 shards, the last from 2901 with
    // min(100, 24) = 24 levels.
    for (int from = 1; from <= kLevels; from += kShard) shards.emplace_back(from, std::min(kShard, kLevels - from + 1));
    std::map<pid_t, int> running;
    std::size_t next = 0;
    const auto start = std::chrono::steady_clock::now();
    while (next < shards.size() || !running.empty()) {
      while (next < shards.size() && static_cast<int>(running.size()) < jobs) {
        const auto [from, count] = shards[next];
        const std::string dir = (root / ("shard-" + std::to_string(from))).string();
        std::filesystem::create_directories(dir);
        std::vector<std::string> args = {QV_QUORVANE_EXE, "--headless", "--from-level", std::to_string(from),
                                         "--autoplay", std::to_string(count), "--data-dir", dir, "--cache-dir", dir};
        // argv points into the strings of args, so args must stay unchanged until posix_spawn
        // returns. The closing null ends the list.
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        // posix_spawn returns 0 on success. A shard that does not start counts as failed and is
        // not tried again.
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) running[pid] = from;
        else ++failed;
        posix_spawn_file_actions_destroy(&actions);
        ++next;
      }
      int status = 0;
      rusage usage{};
      // Collects whichever child ends first, with that child's own CPU times. With no child left
      // it returns -1 and the loop ends.
      const pid_t done = wait4(-1, &status, 0, &usage);
      if (done <= 0) break;
      running.erase(done);
      // A shard ended by a signal fails as well as one with a non-zero exit code.
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failed;
      cpuSum += static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(wall);
    wallSum += wall;
  }
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
  if (failed > 0) state.SkipWithError((std::to_string(failed) + " shard(s) failed").c_str());
  const double n = static_cast<double>(state.iterations());
  state.counters["cores"] = jobs;
  state.counters["wall_s"] = wallSum / n;
  state.counters["single_core_sum_s"] = cpuSum / n;
  // For example, 400 s of CPU time within 100 s of wall time is a speed-up of 4.
  state.counters["speedup"] = wallSum > 0 ? cpuSum / wallSum : 0;
}
BENCHMARK(BM_Soak)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
