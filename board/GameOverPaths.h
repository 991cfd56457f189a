/*
 * Composes the screen's lookup paths from the names of its objects, with the stripes and the
 * character taken from the shared popup paths.
 */
#pragma once
// The game-over screen: the names its template is built with and the paths the screen and autoplay
// look up.
#include "engine/ObjectPath.h"
#include "services/PopupPaths.h"

namespace gameoverpaths {

using popuppaths::CHARACTER;
using popuppaths::LABEL;
using popuppaths::MAIN_CONTAINER;
using popuppaths::STRIPES;

inline constexpr char BACKGROUND[] = "Background";
inline constexpr char STARS[] = "Stars";
// No path below includes this name: the stars are addressed through their parent, STARS.
inline constexpr char STAR[] = "Star";
inline constexpr char CONGRATS_TEXT[] = "CongratsText";
inline constexpr char MAIN_TEXT[] = "MainText";
inline constexpr char PLAY_FROM_START_BUTTON[] = "PlayFromStartButton";
inline constexpr char PLAY_FROM_THOUSAND_BUTTON[] = "PlayFromThousandButton";

inline constexpr const char* STARS_PATH = eng::kObjectPath<MAIN_CONTAINER, STARS>;
// The text object and the label inside it have separate paths, for moving the whole or changing
// the words.
inline constexpr const char* CONGRATS_TEXT_PATH = eng::kObjectPath<MAIN_CONTAINER, CONGRATS_TEXT>;
inline constexpr const char* CONGRATS_LABEL_PATH = eng::kObjectPath<MAIN_CONTAINER, CONGRATS_TEXT, LABEL>;
inline constexpr const char* MAIN_TEXT_PATH = eng::kObjectPath<MAIN_CONTAINER, MAIN_TEXT>;
// Both buttons are direct children of the main container, and their paths stop at the button
// itself.
inline constexpr const char* PLAY_FROM_START_PATH = eng::kObjectPath<MAIN_CONTAINER, PLAY_FROM_START_BUTTON>;
inline constexpr const char* PLAY_FROM_THOUSAND_PATH = eng::kObjectPath<MAIN_CONTAINER, PLAY_FROM_THOUSAND_BUTTON>;
inline constexpr const char* STRIPES_PATH = popuppaths::STRIPES_PATH;
inline constexpr const char* CHARACTER_PATH = popuppaths::CHARACTER_PATH;

}  // namespace gameoverpaths
