/*
 * Joins the object names into look-up paths at compile time, so the template and HouseAdCard share
 * one spelling. The paths start below the card's own object, from whose transform they are
 * searched.
 */
#pragma once
// The house advert's card: the names its template is built with and the paths its component looks up.
#include "engine/ObjectPath.h"

namespace houseadpaths {

// Named arrays, because a string literal cannot be a template argument.
inline constexpr char MAIN_CONTAINER[] = "MainContainer";
inline constexpr char CARD[] = "Card";
inline constexpr char HEADING[] = "Heading";
inline constexpr char ICON[] = "Icon";
inline constexpr char WORD[] = "Word";
inline constexpr char BODY[] = "Body";
inline constexpr char COUNTDOWN[] = "Countdown";
inline constexpr char DONE[] = "Done";
inline constexpr char CLOSE_BUTTON[] = "CloseButton";
inline constexpr char LABEL[] = "Label";

inline constexpr const char* HEADING_LABEL_PATH = eng::kObjectPath<MAIN_CONTAINER, HEADING, LABEL>;
inline constexpr const char* ICON_PATH = eng::kObjectPath<MAIN_CONTAINER, ICON>;
// The whole word object, switched off for a card without a word; its text is set through the label
// below.
inline constexpr const char* WORD_PATH = eng::kObjectPath<MAIN_CONTAINER, WORD>;
inline constexpr const char* WORD_LABEL_PATH = eng::kObjectPath<MAIN_CONTAINER, WORD, LABEL>;
inline constexpr const char* BODY_LABEL_PATH = eng::kObjectPath<MAIN_CONTAINER, BODY, LABEL>;
inline constexpr const char* COUNTDOWN_LABEL_PATH = eng::kObjectPath<MAIN_CONTAINER, COUNTDOWN, LABEL>;
// Sits beside the countdown's label, so the tick can show once the number is blanked.
inline constexpr const char* DONE_PATH = eng::kObjectPath<MAIN_CONTAINER, COUNTDOWN, DONE>;
inline constexpr const char* CLOSE_BUTTON_PATH = eng::kObjectPath<MAIN_CONTAINER, CLOSE_BUTTON>;

}  // namespace houseadpaths
