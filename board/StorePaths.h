#pragma once
// The store: the names its template is built with and the paths the store and autoplay look up.
#include "engine/ObjectPath.h"
#include "services/PopupPaths.h"

namespace storepaths {

using popuppaths::CLOSE_BUTTON;
using popuppaths::LABEL;
using popuppaths::MAIN_CONTAINER;

inline constexpr char VERTICAL_GROUP[] = "VerticalGroup";
inline constexpr char FREE_COINS[] = "FreeCoins";

// Below MAIN_CONTAINER.
inline constexpr const char* FREE_COINS_IN_MAIN = eng::kObjectPath<VERTICAL_GROUP, FREE_COINS>;
inline constexpr const char* FREE_COINS_PATH = eng::kObjectPath<MAIN_CONTAINER, VERTICAL_GROUP, FREE_COINS>;
inline constexpr const char* CLOSE_BUTTON_PATH = popuppaths::CLOSE_BUTTON_PATH;

}  // namespace storepaths
