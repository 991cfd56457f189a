#pragma once
// The how-to-play popup: the names its template is built with and the paths its component looks up.
#include "engine/ObjectPath.h"
#include "services/PopupPaths.h"

namespace tutorialpaths {

using popuppaths::CLOSE_BUTTON;
using popuppaths::CLOSE_BUTTON_PATH;
using popuppaths::LABEL;
using popuppaths::MAIN_CONTAINER;
using popuppaths::TEXT_CONTAINER;
using popuppaths::TITLE_CONTAINER;
using popuppaths::TITLE_LABEL_PATH;

// A row per step, each with an icon and its text under LABEL.
inline constexpr char DRAG[] = "Drag";
inline constexpr char TYPE[] = "Type";
inline constexpr char GRID[] = "Grid";
inline constexpr char BOOK[] = "Book";
inline constexpr char POWER_UPS[] = "PowerUps";
inline constexpr char ICON[] = "Icon";
inline constexpr char LETTER[] = "Letter";

// Below MAIN_CONTAINER.
inline constexpr const char* TITLE_LABEL_IN_MAIN = eng::kObjectPath<TITLE_CONTAINER, TEXT_CONTAINER, LABEL>;
inline constexpr const char* BOOK_LABEL_PATH = eng::kObjectPath<MAIN_CONTAINER, BOOK, LABEL>;
inline constexpr const char* TYPE_LABEL_PATH = eng::kObjectPath<MAIN_CONTAINER, TYPE, LABEL>;
inline constexpr const char* POWER_UPS_LABEL_PATH = eng::kObjectPath<MAIN_CONTAINER, POWER_UPS, LABEL>;

}  // namespace tutorialpaths
