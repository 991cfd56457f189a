/*
 * Gives the objects of three popups one shared definition of their names and of the compile-time
 * paths that reach them. Each path built here lists names from the outside in, starting at
 * MAIN_CONTAINER, so changing a name's text changes every path made from it as well. Names that
 * other popups also use come from popuppaths. A path has to match the nesting in its template: an
 * object moved under another parent needs its kObjectPath arguments changed too.
 */
#pragma once
// The settings popup, the language popup and the consent popup: the names their templates are
// built with and the paths their components and autoplay look up.
#include "engine/ObjectPath.h"
#include "services/PopupPaths.h"

namespace settingspaths {

using popuppaths::BODY_TEXT;
using popuppaths::CLOSE_BUTTON;
using popuppaths::LABEL;
using popuppaths::MAIN_CONTAINER;
using popuppaths::TEXT_CONTAINER;
using popuppaths::TITLE_CONTAINER;
using popuppaths::TITLE_LABEL_PATH;

// Takes its value from popuppaths, so a change to the shared path reaches these popups without an
// edit here.
inline constexpr const char* CLOSE_BUTTON_PATH = popuppaths::CLOSE_BUTTON_PATH;
inline constexpr const char* BODY_TEXT_PATH = popuppaths::BODY_TEXT_PATH;

// The settings popup.
inline constexpr char ICONS_CONTAINER[] = "IconsContainer";
// The names are character arrays rather than pointers because kObjectPath takes them as template
// arguments, and C++ does not let a template argument point at a string literal.
inline constexpr char HORIZONTAL_GROUP[] = "Horizontal_Group";
inline constexpr char SOUND_ON_BUTTON[] = "SoundOnButton";
inline constexpr char MUSIC_ON_BUTTON[] = "MusicOnButton";
inline constexpr char NOTIFICATIONS_ON_BUTTON[] = "NotificationsOnButton";
inline constexpr char VERTICAL_GROUP[] = "Vertical_Group";
inline constexpr char RELATIVE_ADS[] = "RelativeAds";
inline constexpr char RELATIVE_ADS_ON[] = "ON";
inline constexpr char RELATIVE_ADS_OFF[] = "OFF";
inline constexpr char POLICY[] = "Policy";
inline constexpr char GDPR_ROW[] = "GDPR";
inline constexpr char LANGUAGE[] = "Language";
inline constexpr char HOW_TO_PLAY[] = "HowToPlay";
inline constexpr char HOME_BUTTON[] = "HomeButton";
// The ways to see and feel the game more easily: switches with "ON" and "OFF" children, as RELATIVE_ADS.
inline constexpr char LARGER_LETTERS[] = "LargerLetters";
inline constexpr char HIGH_CONTRAST[] = "HighContrast";
inline constexpr char REDUCE_MOTION[] = "ReduceMotion";
inline constexpr char MEANINGS_CREDIT[] = "MeaningsCredit";

// The three icon switches sit inside two nested containers, one level deeper than the rows under
// VERTICAL_GROUP.
inline constexpr const char* SOUND_BUTTON_PATH =
    eng::kObjectPath<MAIN_CONTAINER, ICONS_CONTAINER, HORIZONTAL_GROUP, SOUND_ON_BUTTON>;
inline constexpr const char* MUSIC_BUTTON_PATH =
    eng::kObjectPath<MAIN_CONTAINER, ICONS_CONTAINER, HORIZONTAL_GROUP, MUSIC_ON_BUTTON>;
inline constexpr const char* NOTIFICATIONS_BUTTON_PATH =
    eng::kObjectPath<MAIN_CONTAINER, ICONS_CONTAINER, HORIZONTAL_GROUP, NOTIFICATIONS_ON_BUTTON>;
inline constexpr const char* ROWS_PATH = eng::kObjectPath<MAIN_CONTAINER, VERTICAL_GROUP>;
inline constexpr const char* RELATIVE_ADS_PATH = eng::kObjectPath<MAIN_CONTAINER, VERTICAL_GROUP, RELATIVE_ADS>;
// Of the switches with two state children, only this one has full paths to them; for the others
// the child's name has to be looked up below the switch's own path.
inline constexpr const char* RELATIVE_ADS_ON_PATH =
    eng::kObjectPath<MAIN_CONTAINER, VERTICAL_GROUP, RELATIVE_ADS, RELATIVE_ADS_ON>;
inline constexpr const char* RELATIVE_ADS_OFF_PATH =
    eng::kObjectPath<MAIN_CONTAINER, VERTICAL_GROUP, RELATIVE_ADS, RELATIVE_ADS_OFF>;
inline constexpr const char* POLICY_PATH = eng::kObjectPath<MAIN_CONTAINER, VERTICAL_GROUP, POLICY>;
inline constexpr const char* POLICY_LABEL_PATH = eng::kObjectPath<MAIN_CONTAINER, VERTICAL_GROUP, POLICY, LABEL>;
inline constexpr const char* GDPR_PATH = eng::kObjectPath<MAIN_CONTAINER, VERTICAL_GROUP, GDPR_ROW>;
inline constexpr const char* LANGUAGE_PATH = eng::kObjectPath<MAIN_CONTAINER, VERTICAL_GROUP, LANGUAGE>;
inline constexpr const char* HOW_TO_PLAY_PATH = eng::kObjectPath<MAIN_CONTAINER, VERTICAL_GROUP, HOW_TO_PLAY>;
inline constexpr const char* LARGER_LETTERS_PATH = eng::kObjectPath<MAIN_CONTAINER, VERTICAL_GROUP, LARGER_LETTERS>;
inline constexpr const char* HIGH_CONTRAST_PATH = eng::kObjectPath<MAIN_CONTAINER, VERTICAL_GROUP, HIGH_CONTRAST>;
inline constexpr const char* REDUCE_MOTION_PATH = eng::kObjectPath<MAIN_CONTAINER, VERTICAL_GROUP, REDUCE_MOTION>;
inline constexpr const char* HOME_BUTTON_PATH = eng::kObjectPath<MAIN_CONTAINER, VERTICAL_GROUP, HOME_BUTTON>;
// Hangs directly on the main container, outside VERTICAL_GROUP, so it is not among the children of
// ROWS_PATH.
inline constexpr const char* MEANINGS_CREDIT_PATH = eng::kObjectPath<MAIN_CONTAINER, MEANINGS_CREDIT>;

// The language popup: a row per locale code under LANGUAGES_PATH, each a button with a CHECK child.
inline constexpr char LANGUAGES[] = "Languages";
// Has no full path because its parent row is named by a locale code: a lookup goes through
// LANGUAGES_PATH, then the code, then this name.
inline constexpr char CHECK[] = "Check";
// One letter away from LANGUAGE_PATH, which is the row in the settings popup and not this list.
inline constexpr const char* LANGUAGES_PATH = eng::kObjectPath<MAIN_CONTAINER, LANGUAGES>;

// The consent popup.
inline constexpr char AGREE_BUTTON[] = "AgreeButton";
inline constexpr char DENY_BUTTON[] = "DenyButton";
inline constexpr const char* AGREE_BUTTON_PATH = eng::kObjectPath<MAIN_CONTAINER, AGREE_BUTTON>;
inline constexpr const char* DENY_BUTTON_PATH = eng::kObjectPath<MAIN_CONTAINER, DENY_BUTTON>;

}  // namespace settingspaths
