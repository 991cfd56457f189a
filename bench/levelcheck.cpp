// Validation of all 2924 shipped levels, as qv_levelcheck does it, with the same word lists (goal:
// under 5 s; the shipped levels have no fault).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "Cipher.h"
#include "LevelCheck.h"
#include "Settings.h"

using namespace levelgen;

static void BM_ValidateShippedLevels(benchmark::State& state) {
    const std::filesystem::path lists = QV_LEVELGEN_LISTS, res = QV_LEVELGEN_RESOURCES;
    std::size_t faults = 0;
    for (auto _ : state) {
        std::string error;
        WordLists words;
        auto key = ReadCipherKey((res / "settings.json").string(), error);
        if (!key || !words.Read(lists.string(), error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        LevelChecker checker(words.Rules());
        faults = CheckShippedFolder((res / "Data").string(),
                                    [&](const std::string& t) { return DecipherLevelText(*key, t); }, checker)
                     .size();
        benchmark::DoNotOptimize(faults);
    }
    state.counters["faults"] = static_cast<double>(faults);
    state.counters["goal_faults"] = 0;
}
BENCHMARK(BM_ValidateShippedLevels)->Unit(benchmark::kMillisecond)->Iterations(3);
