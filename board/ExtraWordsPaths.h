/*
 * Composes the popup's lookup paths at compile time from single object names, listed from the
 * outermost container inwards. A change of nesting in the template has to be repeated in the path,
 * while a changed name needs editing only once.
 */
#pragma once
// The extra-words popup: the names its template is built with and the paths the popup and autoplay
// look up.
#include "engine/ObjectPath.h"
#include "services/PopupPaths.h"

namespace extrawordspaths {

using popuppaths::CHARACTER;
using popuppaths::CLOSE_BUTTON;
using popuppaths::LABEL;
using popuppaths::MAIN_CONTAINER;
using popuppaths::STRIPES;
using popuppaths::TEXT_CONTAINER;
using popuppaths::TITLE_CONTAINER;

// These hold one object's name each; the constants ending in _PATH below are what a lookup from
// the popup's root takes.
inline constexpr char COLLECT_BUTTON[] = "CollectButton";
inline constexpr char WORDS_MISSING_TEXT[] = "WordsMissingText";
inline constexpr char INFO_TEXT[] = "InfoText";
inline constexpr char PRIZE_CONTAINER[] = "PrizeContainer";
inline constexpr char COIN_SACK_AWARD[] = "CoinSackAward";
inline constexpr char PROGRESS_BAR[] = "ProgressBar";
inline constexpr char FILL_BAR[] = "FillBar";
inline constexpr char FILL[] = "Fill";
inline constexpr char WORD_LIST[] = "WordList";

inline constexpr const char* CLOSE_BUTTON_PATH = popuppaths::CLOSE_BUTTON_PATH;
inline constexpr const char* COLLECT_BUTTON_PATH = eng::kObjectPath<MAIN_CONTAINER, COLLECT_BUTTON>;
inline constexpr const char* COLLECT_LABEL_PATH = eng::kObjectPath<MAIN_CONTAINER, COLLECT_BUTTON, LABEL>;
inline constexpr const char* TITLE_PATH = eng::kObjectPath<MAIN_CONTAINER, TITLE_CONTAINER>;
// The shared path is used for the label, while the title above is composed here; both expect the
// label to sit where the other popups have it.
inline constexpr const char* TITLE_LABEL_PATH = popuppaths::TITLE_LABEL_PATH;
inline constexpr const char* WORDS_MISSING_PATH = eng::kObjectPath<MAIN_CONTAINER, WORDS_MISSING_TEXT>;
// The info text is a child of the missing-words text, not its sibling, so it goes wherever that
// object goes.
inline constexpr const char* INFO_TEXT_PATH = eng::kObjectPath<MAIN_CONTAINER, WORDS_MISSING_TEXT, INFO_TEXT>;
inline constexpr const char* PRIZE_PATH = eng::kObjectPath<MAIN_CONTAINER, PRIZE_CONTAINER>;
inline constexpr const char* PRIZE_LABEL_PATH = eng::kObjectPath<MAIN_CONTAINER, PRIZE_CONTAINER, LABEL>;
inline constexpr const char* COIN_SACK_PATH = eng::kObjectPath<MAIN_CONTAINER, PRIZE_CONTAINER, COIN_SACK_AWARD>;
inline constexpr const char* PROGRESS_BAR_PATH = eng::kObjectPath<MAIN_CONTAINER, PROGRESS_BAR>;
inline constexpr const char* PROGRESS_LABEL_PATH = eng::kObjectPath<MAIN_CONTAINER, PROGRESS_BAR, LABEL>;
// The fill lies two levels below the progress bar, inside the fill bar, whereas the bar's label is
// a direct child.
inline constexpr const char* FILL_PATH = eng::kObjectPath<MAIN_CONTAINER, PROGRESS_BAR, FILL_BAR, FILL>;
inline constexpr const char* WORD_LIST_PATH = eng::kObjectPath<MAIN_CONTAINER, WORD_LIST>;
inline constexpr const char* STRIPES_PATH = popuppaths::STRIPES_PATH;
inline constexpr const char* CHARACTER_PATH = popuppaths::CHARACTER_PATH;

}  // namespace extrawordspaths
