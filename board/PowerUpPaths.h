#pragma once
// A power-up button: the names its template is built with.
#include "engine/ObjectPath.h"

namespace poweruppaths {

inline constexpr char PRICE_TAG[] = "PriceTag";
inline constexpr char COINS[] = "Coins";
inline constexpr const char* PRICE_COINS_PATH = eng::kObjectPath<PRICE_TAG, COINS>;

}  // namespace poweruppaths
