// Parsing the shipped meanings file (about 0.6 MB, 18,000 lines) into its lookup table: the work the
// meanings service does on a worker, once per run; and one lookup, which the screens do on the main
// loop.
#include "level/Meanings.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/Resources.h"

namespace {

std::string ShippedText() {
  const auto file = eng::Resources().Resolve("Meanings/en");
  std::ifstream in(file, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void BM_MeaningsParse(benchmark::State& state) {
  const std::string text = ShippedText();
  for (auto _ : state) {
    std::string error;
    auto m = Meanings::Parse(text, error);
    if (!m) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(m);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_MeaningsParse)->Unit(benchmark::kMillisecond);

void BM_MeaningsFind(benchmark::State& state) {
  std::string error;
  const auto m = Meanings::Parse(ShippedText(), error);
  if (!m) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(m->Find("ΘΑΛΑΣΣΑ"));
}
BENCHMARK(BM_MeaningsFind);

}  // namespace
