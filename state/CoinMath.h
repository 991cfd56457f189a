#pragma once
// Coin sums: a balance is a 32-bit number, and a sum past its limits stays at the limit instead of
// wrapping round to the other sign.
#include <cstdint>
#include <limits>

struct CoinMath {
  static std::int32_t Clamp(std::int64_t v) {
    if (v > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (v < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
  }
  static std::int32_t Add(std::int32_t balance, std::int32_t coins) {
    return Clamp(static_cast<std::int64_t>(balance) + coins);
  }
  static std::int32_t Sub(std::int32_t balance, std::int32_t coins) {
    return Clamp(static_cast<std::int64_t>(balance) - coins);
  }
};
