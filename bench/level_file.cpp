// Deciphering and parsing one 100-level file (Base64 -> RC4 -> UTF-8 -> JSON -> 100 LevelInfo),
// next to RC4 alone over the same cipher bytes: RC4's serial chain is the floor of the pipeline.
// Both report MB/s of enciphered text.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "level/Base64.h"
#include "level/LevelFile.h"
#include "level/RC4.h"

namespace {

// Strings rather than chars, since a Greek capital takes two bytes in UTF-8.
const std::vector<std::string> kLetters = {"Α", "Β", "Γ", "Δ", "Ε", "Ζ", "Η", "Θ", "Ι", "Κ", "Λ", "Μ",
                                           "Ν", "Ξ", "Ο", "Π", "Ρ", "Σ", "Τ", "Υ", "Φ", "Χ", "Ψ", "Ω"};

// A sound level like the shipped ones: a 7-letter word across the top row of a 7 x 7 grid, four words
// down from its letters 0, 2, 4 and 6 spelled from its tiles, and 30 accepted words.
std::string MakeLevel(eng::Random& rnd, int k) {
  auto letter = [&] { return kLetters[static_cast<std::size_t>(rnd.Range(0, static_cast<int>(kLetters.size())))]; };
  std::vector<std::vector<std::string>> grid(7, std::vector<std::string>(7));
  std::vector<std::string> across(7);
  for (auto& l : across) l = letter();
  for (int c = 0; c < 7; ++c) grid[0][c] = across[c];
  std::string words = R"([{"dir":"x","word":")";
  for (auto& l : across) words += l;
  words += R"(","start":{"x":0,"y":0}})";
  std::vector<std::string> placed = {[&] {
    std::string w;
    for (auto& l : across) w += l;
    return w;
  }()};
  for (int c = 0; c < 7; c += 2) {
    const int len = 3 + (k + c) % 4;
    std::string w = across[c];
    // The wheel is the across word's tiles: a word down takes its other letters from the rest of them.
    std::vector<std::string> rest;
    for (int t = 0; t < 7; ++t)
      if (t != c) rest.push_back(across[static_cast<std::size_t>(t)]);
    for (int r = 1; r < len; ++r) {
      const auto pick = static_cast<std::size_t>(rnd.Range(0, static_cast<int>(rest.size())));
      grid[r][c] = rest[pick];
      rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(pick));
      w += grid[r][c];
    }
    placed.push_back(w);
    words += R"(,{"dir":"y","word":")" + w + R"(","start":{"x":")" + std::to_string(c) + R"(","y":0}})";
  }
  words += "]";
  std::string all = "[";
  for (int i = 0; i < 30; ++i) {
    std::string w;
    if (i < static_cast<int>(placed.size())) {
      w = placed[i];
    } else {
      const int len = 3 + i % 5;
      for (int j = 0; j < len; ++j) w += letter();
    }
    all += (i ? ",\"" : "\"") + w + "\"";
  }
  all += "]";
  std::string g = "[";
  for (int r = 0; r < 7; ++r) {
    g += r ? ",[" : "[";
    for (int c = 0; c < 7; ++c) {
      if (c) g += ",";
      g += grid[r][c].empty() ? "null" : "\"" + grid[r][c] + "\"";
    }
    g += "]";
  }
  g += "]";
  return R"({"all_words":)" + all + R"(,"grid":)" + g + R"(,"words":)" + words + "}";
}

constexpr const char* kBenchKey = "BenchKeyOf25AsciiCharacte";

// The synthetic file, and its key set for the cipher (a shipped-file benchmark sets another).
const std::string& Enciphered() {
  RC4::SetKey(kBenchKey);
  static const std::string text = [] {
    eng::log::SetConsole(false);
    eng::Random rnd(7);
    std::string json = "[";
    for (int k = 0; k < 100; ++k) json += (k ? ",\n" : "") + MakeLevel(rnd, k);
    json += "]";
    return RC4::Encrypt(json);
  }();
  return text;
}

// Measures the whole way from text to levels. The count is reset to 0 when the file is not ok or a
// level is rejected, and it is checked after the loop, so the check costs no measured time.
void BM_LevelFilePipeline(benchmark::State& state) {
  const std::string& text = Enciphered();
  std::size_t levels = 0;
  for (auto _ : state) {
    LevelFileContent content = ReadLevelFile(text);
    levels = content.rejected.empty() && content.ok ? content.levels.size() : 0;
    benchmark::DoNotOptimize(content);
  }
  if (levels != 100) state.SkipWithError("the file did not give 100 sound levels");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["text_KB"] = static_cast<double>(text.size()) / 1024.0;
}
BENCHMARK(BM_LevelFilePipeline)->Unit(benchmark::kMicrosecond);

// Decoding Base64 happens once, outside the loop, which leaves the cipher as the measured work.
void BM_RC4Alone(benchmark::State& state) {
  const std::string& text = Enciphered();
  std::string cipher;
  base64::Decode(text, cipher);
  const std::string key = *RC4::Key();
  for (auto _ : state) {
    // Works in place with the same key, and RC4 is an XOR with a key stream, so passes turn the
    // buffer to plain text and back. The amount of work does not depend on the contents.
    RC4::Apply(key, reinterpret_cast<std::uint8_t*>(cipher.data()), cipher.size());
    benchmark::ClobberMemory();
  }
  // Same unit as the pipeline: bytes of enciphered text.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_RC4Alone)->Unit(benchmark::kMicrosecond);

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Both in turn, timed alike, so a busy machine slows them alike: the pipeline's cost in RC4s over the
// same text. Goal: at most 2 on the shipped first file (its small levels cost the least per byte).
void PipelineOverRC4(benchmark::State& state, std::string_view text) {
  std::string cipher;
  base64::Decode(text, cipher);
  const std::string key = *RC4::Key();
  double pipeline = 0, rc4 = 0, pipelineCpu = 0, rc4Cpu = 0;
  std::size_t sound = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const double c0 = ThreadSeconds();
    LevelFileContent content = ReadLevelFile(text);
    benchmark::DoNotOptimize(content);
    sound = content.ok ? content.levels.size() - content.rejected.size() : 0;
    content = {};
    const auto t1 = std::chrono::steady_clock::now();
    const double c1 = ThreadSeconds();
    RC4::Apply(key, reinterpret_cast<std::uint8_t*>(cipher.data()), cipher.size());
    benchmark::ClobberMemory();
    const auto t2 = std::chrono::steady_clock::now();
    const double c2 = ThreadSeconds();
    pipeline += std::chrono::duration<double>(t1 - t0).count();
    rc4 += std::chrono::duration<double>(t2 - t1).count();
    pipelineCpu += c1 - c0;
    rc4Cpu += c2 - c1;
  }
  if (sound != 100) state.SkipWithError("the file did not give 100 sound levels");
  state.counters["pipeline_over_rc4"] = pipeline / rc4;
  // The same in this thread's CPU time: on a loaded machine the time the thread waits for a core
  // lands on either side at random and only widens the spread of the wall-clock figure.
  state.counters["cpu_pipeline_over_rc4"] = pipelineCpu / rc4Cpu;
  state.counters["goal_at_most"] = 2.0;
  state.counters["pipeline_ms"] = pipeline * 1e3 / static_cast<double>(state.iterations());
}

void BM_PipelineOverRC4(benchmark::State& state) { PipelineOverRC4(state, Enciphered()); }
BENCHMARK(BM_PipelineOverRC4)->Unit(benchmark::kMicrosecond);

// The shipped first file with the cipher key, or nothing (the state skipped) without the level files.
std::optional<std::string> ShippedFile1(benchmark::State& state) {
  RC4::LoadKeyFromSettings();
  eng::Resources resources;
  eng::LoadResult file = resources.Load("Data/1");
  if (file.ok) return std::move(file.data);
  state.SkipWithError("no resources/Data/1");
  for (auto _ : state) {
  }
  return std::nullopt;
}

// The shipped first file (the figure the goal is about), when the level files are present.
void BM_ShippedFile1OverRC4(benchmark::State& state) {
  if (const auto file = ShippedFile1(state)) PipelineOverRC4(state, *file);
}
BENCHMARK(BM_ShippedFile1OverRC4)->Unit(benchmark::kMicrosecond);

// The shipped first file, when the level files are present.
void BM_ShippedFile1(benchmark::State& state) {
  const auto file = ShippedFile1(state);
  if (!file) return;
  std::size_t levels = 0;
  for (auto _ : state) {
    LevelFileContent content = ReadLevelFile(*file);
    levels = content.ok ? content.levels.size() - content.rejected.size() : 0;
    benchmark::DoNotOptimize(content);
  }
  state.counters["levels"] = static_cast<double>(levels);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file->size()));
}
BENCHMARK(BM_ShippedFile1)->Unit(benchmark::kMicrosecond);

}  // namespace
