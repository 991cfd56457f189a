// Laying out a text, from its markup to every character's box: linear in its length (the goal:
// 10,000 characters in a few milliseconds, so a saved board cell or a locale text of any length
// cannot stall the game).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/Log.h"
#include "engine/Text.h"

namespace {

const char* const kLetters[] = {"Α", "Β", "Γ", "Δ", "Ε", "Ζ", "Η", "Θ", "Ι", "Κ", "Λ", "Μ",
                                "Ν", "Ξ", "Ο", "Π", "Ρ", "Σ", "Τ", "Υ", "Φ", "Χ", "Ψ", "Ω"};

// n characters; words of 7 letters and a space when words is set, else one word.
std::string Text(int n, bool words, int shift) {
  std::string s;
  for (int i = 0; i < n; ++i) s += words && i % 8 == 7 ? " " : kLetters[(i * 7 + shift) % 24];
  return s;
}

void Layout(benchmark::State& state, bool words, float width) {
  eng::log::SetConsole(false);
  const int n = static_cast<int>(state.range(0));
  // Two texts of the same length, so every iteration lays out anew.
  const std::string texts[2] = {Text(n, words, 0), Text(n, words, 5)};
  eng::TextBlock block;
  block.SetFontSize(36);
  block.SetRectSize({width, 0});
  int flip = 0;
  for (auto _ : state) {
    block.SetText(texts[flip ^= 1]);
    benchmark::DoNotOptimize(block.Bounds());
  }
  state.SetComplexityN(n);
  state.counters["lines"] = block.LineCount();
}

// A saved board cell of many letters: one word, no box.
void BM_LayoutOneWord(benchmark::State& state) { Layout(state, false, 0); }
BENCHMARK(BM_LayoutOneWord)->RangeMultiplier(10)->Range(100, 100000)->Unit(benchmark::kMillisecond)->Complexity();

// A long locale text wrapped in a popup-wide box.
void BM_LayoutWrappedWords(benchmark::State& state) { Layout(state, true, 800); }
BENCHMARK(BM_LayoutWrappedWords)->RangeMultiplier(10)->Range(100, 100000)->Unit(benchmark::kMillisecond)->Complexity();

// One long word split over many lines of a narrow box.
void BM_LayoutWordSplitOverLines(benchmark::State& state) { Layout(state, false, 200); }
BENCHMARK(BM_LayoutWordSplitOverLines)->RangeMultiplier(10)->Range(100, 100000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
