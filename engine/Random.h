#pragma once
#include <cstdint>

namespace eng {

// Seedable generator (splitmix64 seeding, xoshiro128** output): the same seed gives the same game.
class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { Seed(seed); }
  void Seed(std::uint64_t seed);
  std::uint32_t NextU32();
  // A non-negative 31-bit integer.
  int Next() { return static_cast<int>(NextU32() >> 1); }
  // [min, max) ; returns min when max <= min.
  int Range(int min, int max);
  // [min, max] for floats.
  float Range(float min, float max);
  float Value() { return Range(0.0f, 1.0f); }

 private:
  std::uint32_t s_[4]{};
};

}  // namespace eng
