/*
 * Defines name constants and joins them, at compile time, into the paths that reach objects inside
 * the level-cleared popup. Building the template and looking objects up from the same constants
 * keeps the two in step when a name changes. Names shared with other popups are taken from
 * popuppaths.
 */
#pragma once
// The level-cleared screen and its words-of-the-level chip: the names their templates are built
// with and the paths the screen and autoplay look up.
#include "engine/ObjectPath.h"
#include "services/PopupPaths.h"

namespace levelclearedpaths {

using popuppaths::CHARACTER;
using popuppaths::LABEL;
using popuppaths::MAIN_CONTAINER;
using popuppaths::STRIPES;

// These are named arrays rather than pointers because they serve as template arguments of
// kObjectPath, which cannot take a string literal directly.
inline constexpr char BACKGROUND[] = "Background";
inline constexpr char LEVEL_COMPLETE[] = "LevelComplete";
inline constexpr char LEVEL_TITLE[] = "LevelTitle";
inline constexpr char LEVEL_NUMBER[] = "LevelNumber";
inline constexpr char COMPLETED_TEXT[] = "CompletedText";
inline constexpr char AWARD_CONTAINER[] = "AwardContainer";
inline constexpr char SACK[] = "Sack";
inline constexpr char NEXT_LEVEL_BUTTON[] = "NextLevelButton";
inline constexpr char LEVEL_WORDS[] = "LevelWords";

// Names run from the outermost object inwards, so an object moved to another parent in the
// template needs its path changed here too.
inline constexpr const char* BACKGROUND_PATH = eng::kObjectPath<MAIN_CONTAINER, BACKGROUND>;
inline constexpr const char* LEVEL_TITLE_PATH = eng::kObjectPath<MAIN_CONTAINER, LEVEL_COMPLETE, LEVEL_TITLE>;
inline constexpr const char* LEVEL_NUMBER_PATH = eng::kObjectPath<MAIN_CONTAINER, LEVEL_COMPLETE, LEVEL_NUMBER>;
inline constexpr const char* COMPLETED_TEXT_PATH = eng::kObjectPath<MAIN_CONTAINER, LEVEL_COMPLETE, COMPLETED_TEXT>;
inline constexpr const char* AWARD_LABEL_PATH = eng::kObjectPath<MAIN_CONTAINER, AWARD_CONTAINER, LABEL>;
inline constexpr const char* SACK_PATH = eng::kObjectPath<MAIN_CONTAINER, AWARD_CONTAINER, SACK>;
inline constexpr const char* NEXT_LEVEL_BUTTON_PATH = eng::kObjectPath<MAIN_CONTAINER, NEXT_LEVEL_BUTTON>;
inline constexpr const char* NEXT_LEVEL_LABEL_PATH = eng::kObjectPath<MAIN_CONTAINER, NEXT_LEVEL_BUTTON, LABEL>;
// Taken over from popuppaths as they are, so a change to the common popup layout reaches this
// screen as well.
inline constexpr const char* STRIPES_PATH = popuppaths::STRIPES_PATH;
inline constexpr const char* CHARACTER_PATH = popuppaths::CHARACTER_PATH;
inline constexpr const char* LEVEL_WORDS_PATH = eng::kObjectPath<MAIN_CONTAINER, LEVEL_WORDS>;

// Under the words-of-the-level chip.
inline constexpr char TOGGLE[] = "Toggle";
inline constexpr char PANEL[] = "Panel";
inline constexpr char TITLE[] = "Title";
inline constexpr char WORDS[] = "Words";
inline constexpr char MEANING[] = "Meaning";
// These paths begin at the panel and not at MAIN_CONTAINER, so the lookup has to start from the
// chip itself.
inline constexpr const char* PANEL_TITLE_PATH = eng::kObjectPath<PANEL, TITLE>;
inline constexpr const char* PANEL_WORDS_PATH = eng::kObjectPath<PANEL, WORDS>;
inline constexpr const char* PANEL_MEANING_PATH = eng::kObjectPath<PANEL, MEANING>;

}  // namespace levelclearedpaths
