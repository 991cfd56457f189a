#pragma once
// The message box: the names its template is built with and the paths its component looks up.
#include "engine/ObjectPath.h"
#include "services/PopupPaths.h"

namespace notificationpaths {

using popuppaths::BODY_TEXT;
using popuppaths::CLOSE_BUTTON;
using popuppaths::LABEL;
using popuppaths::MAIN_CONTAINER;
using popuppaths::TEXT_CONTAINER;
using popuppaths::TITLE_CONTAINER;

inline constexpr char BUTTON_GREEN[] = "ButtonGreen";
inline constexpr char BUTTON_RED[] = "ButtonRed";

inline constexpr const char* TITLE_PATH = eng::kObjectPath<MAIN_CONTAINER, TITLE_CONTAINER, TEXT_CONTAINER>;
inline constexpr const char* BODY_TEXT_PATH = eng::kObjectPath<MAIN_CONTAINER, BODY_TEXT>;
inline constexpr const char* BUTTON_GREEN_PATH = eng::kObjectPath<MAIN_CONTAINER, BUTTON_GREEN>;
inline constexpr const char* BUTTON_RED_PATH = eng::kObjectPath<MAIN_CONTAINER, BUTTON_RED>;
inline constexpr const char* CLOSE_BUTTON_PATH = popuppaths::CLOSE_BUTTON_PATH;

}  // namespace notificationpaths
