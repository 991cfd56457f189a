/*
 * Keeps the object names as compile-time strings and builds the lookup paths from those same
 * constants, so a changed name carries through to each path that uses it.
 */
#pragma once
// The home screen: the names its template is built with and the paths the screen and autoplay look up.
#include "engine/ObjectPath.h"

namespace homepaths {

// Named arrays rather than pointers to literals: a template argument may not point at a string
// literal, and the paths below take these names as template arguments.
inline constexpr char STRIPES[] = "stripes";
inline constexpr char LOGO[] = "logo_el_GR";
inline constexpr char STAGE_RECT[] = "stageRect";
inline constexpr char TEXT_PROGRESS[] = "TextProgress";
inline constexpr char START_BUTTON[] = "startButton";
inline constexpr char TEXT_BUTTON_LABEL[] = "TextButtonLabel";
inline constexpr char BONUS_BUTTON[] = "bonusButton";
inline constexpr char TEXT_BONUS_LABEL[] = "TextBonusLabel";
inline constexpr char TIMER_CONTAINER[] = "timerContainer";
inline constexpr char TIMER_LABEL[] = "timerLabel";
inline constexpr char STAR_GLOW_1[] = "StarGlow1";
inline constexpr char STAR_GLOW_2[] = "StarGlow2";
inline constexpr char BONUS_BUTTON_STARS[] = "Bonus_Button_Stars";
inline constexpr char SETTINGS_BUTTON[] = "settingsButton";

// The order of the arguments matters, outer object first: startButton, then TextButtonLabel.
inline constexpr const char* START_LABEL_PATH = eng::kObjectPath<START_BUTTON, TEXT_BUTTON_LABEL>;
inline constexpr const char* PROGRESS_PATH = eng::kObjectPath<STAGE_RECT, TEXT_PROGRESS>;
inline constexpr const char* TIMER_CONTAINER_PATH = eng::kObjectPath<BONUS_BUTTON, TIMER_CONTAINER>;
// Three names deep, bonusButton, timerContainer, timerLabel, so moving the container affects this
// path as well as TIMER_CONTAINER_PATH.
inline constexpr const char* TIMER_LABEL_PATH = eng::kObjectPath<BONUS_BUTTON, TIMER_CONTAINER, TIMER_LABEL>;
inline constexpr const char* BONUS_LABEL_PATH = eng::kObjectPath<BONUS_BUTTON, TEXT_BONUS_LABEL>;
inline constexpr const char* BONUS_STAR_1_PATH = eng::kObjectPath<BONUS_BUTTON, STAR_GLOW_1>;
inline constexpr const char* BONUS_STAR_2_PATH = eng::kObjectPath<BONUS_BUTTON, STAR_GLOW_2>;
inline constexpr const char* BONUS_STARS_PATH = eng::kObjectPath<BONUS_BUTTON, BONUS_BUTTON_STARS>;

}  // namespace homepaths
