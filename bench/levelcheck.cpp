// Validation of all 2924 shipped levels, as qv_levelcheck does it (goal: under 5 s).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "Cipher.h"
#include "LevelCheck.h"
#include "Settings.h"

using namespace levelgen;

// Reading the lexicon, the word lists and the key is inside the loop, so a pass costs what a
// complete validation from disk costs.
static void BM_ValidateShippedLevels(benchmark::State& state) {
    const std::filesystem::path lists = QV_LEVELGEN_LISTS, res = QV_LEVELGEN_RESOURCES;
    std::size_t faults = 0;
    for (auto _ : state) {
        std::string error;
        Lexicon lex;
        std::ifstream in(lists / "lexicon.txt", std::ios::binary);
        WordList blocked, notWords, noGrid;
        auto key = ReadCipherKey((res / "settings.json").string(), error);
        if (!in || !lex.Read(in, error) || !key || !ReadWordListFile((lists / "blocklist.txt").string(), blocked, error) ||
            !ReadWordListFile((lists / "notwords.txt").string(), notWords, error) ||
            !ReadWordListFile((lists / "nogrid.txt").string(), noGrid, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        // The checker is given pointers to the lexicon and lists, so these are declared before it
        // and outlive it within the pass.
        LevelChecker checker({&lex, &blocked, &notWords, &noGrid});
        // Each pass overwrites the count, so the counter shows the faults of one validation, not
        // the sum of three.
        faults = CheckShippedFolder((res / "Data").string(),
                                    [&](const std::string& t) { return DecipherLevelText(*key, t); }, checker)
                     .size();
        benchmark::DoNotOptimize(faults);
    }
    state.counters["faults"] = static_cast<double>(faults);
}
// A fixed count of three keeps this long benchmark from being repeated to fill a minimum time.
BENCHMARK(BM_ValidateShippedLevels)->Unit(benchmark::kMillisecond)->Iterations(3);
