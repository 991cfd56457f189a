/*
 * Builds each lookup path from the same name constants that name the objects, so a renamed object
 * keeps its template and its lookups in step. Parts shared with other popups come from the common
 * popup names.
 */
#pragma once
// The daily bonus popup: the names its template is built with and the paths the popup and autoplay
// look up.
#include "engine/ObjectPath.h"
#include "services/PopupPaths.h"

namespace dailybonuspaths {

using popuppaths::CHARACTER;
using popuppaths::CLOSE_BUTTON;
using popuppaths::LABEL;
using popuppaths::MAIN_CONTAINER;
using popuppaths::TITLE_CONTAINER;

// Not the other popups' "Text_Container".
inline constexpr char TEXT_CONTAINER[] = "TextContainer";
// Names are arrays with static storage because they serve as template arguments, which a string
// literal can't be.
inline constexpr char BUBBLE[] = "Bubble";
inline constexpr char COIN_SACK[] = "CoinSack";
inline constexpr char TIMER[] = "Timer";
inline constexpr char GOLD_BORDER[] = "GoldBorder";
inline constexpr char STAR_GLOW_1[] = "StarGlow1";
inline constexpr char STAR_GLOW_2[] = "StarGlow2";
inline constexpr char OK_BUTTON[] = "OkButton";

inline constexpr const char* CLOSE_BUTTON_PATH = popuppaths::CLOSE_BUTTON_PATH;
// Composed here rather than taken from the shared paths, since this popup's text container has its
// own name.
inline constexpr const char* TITLE_LABEL_PATH =
    eng::kObjectPath<MAIN_CONTAINER, TITLE_CONTAINER, TEXT_CONTAINER, LABEL>;
// The sack and the timer both hang under the bubble, each with its own label below it.
inline constexpr const char* COIN_SACK_PATH = eng::kObjectPath<MAIN_CONTAINER, BUBBLE, COIN_SACK>;
inline constexpr const char* COIN_SACK_LABEL_PATH = eng::kObjectPath<MAIN_CONTAINER, BUBBLE, COIN_SACK, LABEL>;
inline constexpr const char* TIMER_PATH = eng::kObjectPath<MAIN_CONTAINER, BUBBLE, TIMER>;
inline constexpr const char* TIMER_LABEL_PATH = eng::kObjectPath<MAIN_CONTAINER, BUBBLE, TIMER, LABEL>;
inline constexpr const char* OK_BUTTON_PATH = eng::kObjectPath<MAIN_CONTAINER, OK_BUTTON>;
inline constexpr const char* OK_LABEL_PATH = eng::kObjectPath<MAIN_CONTAINER, OK_BUTTON, LABEL>;
inline constexpr const char* GOLD_BORDER_PATH = eng::kObjectPath<MAIN_CONTAINER, GOLD_BORDER>;
// The stars are children of the border, so moving them out of it in the template would break both
// paths.
inline constexpr const char* STAR_1_PATH = eng::kObjectPath<MAIN_CONTAINER, GOLD_BORDER, STAR_GLOW_1>;
inline constexpr const char* STAR_2_PATH = eng::kObjectPath<MAIN_CONTAINER, GOLD_BORDER, STAR_GLOW_2>;
inline constexpr const char* CHARACTER_PATH = popuppaths::CHARACTER_PATH;

}  // namespace dailybonuspaths
