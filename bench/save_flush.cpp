// One save of a typical mid-level record. SaveOnMainLoop splits it into what the main loop pays
// (a snapshot handed to the writer; goal under 0.05 ms) and what the writer thread spends on the
// disk. The others time a whole save to disk against a bare write + sync of the same bytes: the
// save's own work (serialising, the temporary file, the rename and the folder sync that make it
// crash-safe) should be small beside the disk; FlushVsBare reports the ratio of the two, measured
// alternately in the same loop so that both see the same disk.
//
// Whatever waits on the disk is timed by the wall clock: its minimum time would otherwise count only
// the little CPU an iteration spends, and run for many minutes.
//
// The folder is $QV_BENCH_DIR, else a fresh one under the system's temporary folder.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "flow/Shared.h"
#include "state/Persistency.h"
#include "state/SaveFile.h"

namespace fs = std::filesystem;

namespace {

fs::path BenchDir() {
  static const fs::path dir = [] {
    const char* env = std::getenv("QV_BENCH_DIR");
    fs::path d = env && *env ? fs::path(env) : fs::temp_directory_path() / ("qv_bench_" + std::to_string(getpid()));
    fs::create_directories(d);
    return d;
  }();
  return dir;
}

// Level 1500, half way through: six words found, four extra words, an 8 x 8 board half shown,
// a pending word, three candidates of the hint and two letters used with mega.
Persistency& MidLevelStore() {
  static Persistency* p = [] {
    eng::log::SetConsole(false);
    Persistency::SetDataPath(BenchDir());
    Persistency* s = &Shared::Persistency();
    s->SetCurrentLevel(1500);
    s->AddCoins(1234);
    for (const char* w : {"ΚΑΡΠΟΣ", "ΣΚΟΠΟΣ", "ΠΟΡΟΣ", "ΚΟΡΑΣ", "ΣΑΠΟΣ", "ΠΑΣΟΚ"}) s->AddWordForCurrentLevel(w);
    for (const char* w : {"ΣΟΚ", "ΚΟΡΑ", "ΠΑΣΑ", "ΡΟΚ"}) s->AddExtraWordForCurrentLevel(w);
    TextGrid board(8, std::vector<std::optional<std::string>>(8));
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 8; ++c)
        if ((r + c) % 2 == 0) board[r][c] = std::string("Κ");
    s->SetBoardDump(board);
    s->SetPendingWordLocation(WordLocation("x", "ΚΑΡΠΟΣ", 1, 2));
    s->SetHintedLocations({WordLocation("y", "ΣΚΟΡΠΑ", 0, 0), WordLocation("x", "ΠΡΟΣΟΚΑ", 1, 5),
                           WordLocation("y", "ΚΑΠΟΣ", 6, 1)});
    s->SetLevelLettersFoundWithMega({"Κ", "Σ"});
    return s;
  }();
  return *p;
}

// The disk's part alone: the same bytes written over one file and synced.
void BareWriteSync(const fs::path& file, const std::string& bytes) {
  int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) std::abort();
  if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
  if (::fsync(fd) != 0) std::abort();
  ::close(fd);
}

using Clock = std::chrono::steady_clock;

double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// The main loop's part of one save beside the writer's disk time for it. The median is the figure:
// on a loaded machine a few calls wait for the scheduler, which the mean and p99 show.
void BM_SaveOnMainLoop(benchmark::State& state) {
  Persistency& p = MidLevelStore();
  bool on = false;
  std::vector<double> mainUs;
  double diskUs = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    p.SetSoundsEnabled(on = !on);  // any write saves the whole record
    const auto t1 = Clock::now();
    p.WaitForWrites();
    const auto t2 = Clock::now();
    mainUs.push_back(Micros(t1 - t0));
    diskUs += Micros(t2 - t1);
  }
  const double n = static_cast<double>(state.iterations());
  double sum = 0;
  for (double v : mainUs) sum += v;
  std::sort(mainUs.begin(), mainUs.end());
  state.counters["main_median_us"] = mainUs[mainUs.size() / 2];
  state.counters["main_p99_us"] = mainUs[mainUs.size() * 99 / 100];
  state.counters["main_mean_us"] = sum / n;
  state.counters["writer_disk_us"] = diskUs / n;
  if (!p.LastFlushOk()) state.SkipWithError("the save could not be written");
}
BENCHMARK(BM_SaveOnMainLoop)->Unit(benchmark::kMicrosecond)->MinTime(2.0)->UseRealTime();

// A found word makes four saves in a row: the main loop's part of each while the writer is busy.
void BM_FourSavesInARow(benchmark::State& state) {
  Persistency& p = MidLevelStore();
  bool on = false;
  double mainUs = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (int i = 0; i < 4; ++i) p.SetSoundsEnabled(on = !on);
    mainUs += Micros(Clock::now() - t0);
    state.PauseTiming();
    p.WaitForWrites();
    state.ResumeTiming();
  }
  state.counters["main_us_per_save"] = mainUs / static_cast<double>(state.iterations()) / 4;
}
// A fixed count: with the disk's time paused, a minimum time would take thousands of times longer.
BENCHMARK(BM_FourSavesInARow)->Unit(benchmark::kMicrosecond)->Iterations(2000);

// A whole save, until it is on disk.
void BM_Flush(benchmark::State& state) {
  Persistency& p = MidLevelStore();
  bool on = false;
  for (auto _ : state) {
    p.SetSoundsEnabled(on = !on);
    p.WaitForWrites();
  }
  state.counters["bytes"] = static_cast<double>(savefile::Encode(p.Data()).size());
  if (!p.LastFlushOk()) state.SkipWithError("the save could not be written");
}
BENCHMARK(BM_Flush)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_BareWriteSync(benchmark::State& state) {
  const std::string bytes = savefile::Encode(MidLevelStore().Data());
  const fs::path file = BenchDir() / "bare.dat";
  for (auto _ : state) BareWriteSync(file, bytes);
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_BareWriteSync)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_Encode(benchmark::State& state) {
  const GameData& d = MidLevelStore().Data();
  for (auto _ : state) benchmark::DoNotOptimize(savefile::Encode(d));
}
BENCHMARK(BM_Encode)->Unit(benchmark::kMicrosecond);

// The same disk steps as a flush (temporary file, sync, rename, folder sync) with bytes made once:
// what is left of a flush once our own work is taken out.
void BareSafeReplace(const fs::path& file, const std::string& bytes) {
  fs::path tmp = file;
  tmp += ".tmp";
  BareWriteSync(tmp, bytes);
  if (::rename(tmp.c_str(), file.c_str()) != 0) std::abort();
  int dfd = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0 || ::fsync(dfd) != 0) std::abort();
  ::close(dfd);
}

// A flush and a bare write of the same bytes in one loop, alternating, so both see the same disk.
template <class Bare>
void FlushAgainst(benchmark::State& state, const char* fileName, Bare bare) {
  Persistency& p = MidLevelStore();
  const std::string bytes = savefile::Encode(p.Data());
  const fs::path file = BenchDir() / fileName;
  double flushNs = 0, bareNs = 0;
  bool on = false;
  for (auto _ : state) {
    auto t0 = Clock::now();
    p.SetSoundsEnabled(on = !on);
    p.WaitForWrites();
    auto t1 = Clock::now();
    bare(file, bytes);
    auto t2 = Clock::now();
    flushNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
    bareNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["flush_us"] = flushNs / n / 1000;
  state.counters["bare_us"] = bareNs / n / 1000;
  state.counters["ratio"] = bareNs > 0 ? flushNs / bareNs : 0;
}

// The goal's figure (under 1.2): against a bare write + sync.
void BM_FlushVsBare(benchmark::State& state) { FlushAgainst(state, "bare.dat", BareWriteSync); }
BENCHMARK(BM_FlushVsBare)->Unit(benchmark::kMicrosecond)->MinTime(2.0)->UseRealTime();

// Against the same crash-safe disk steps done bare: our serialising and bookkeeping alone.
void BM_FlushVsBareSafeReplace(benchmark::State& state) { FlushAgainst(state, "bare_safe.dat", BareSafeReplace); }
BENCHMARK(BM_FlushVsBareSafeReplace)->Unit(benchmark::kMicrosecond)->MinTime(2.0)->UseRealTime();

}  // namespace
