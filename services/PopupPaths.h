#pragma once
// Names the popup and screen templates share, and the paths built from them.
#include "engine/ObjectPath.h"

namespace popuppaths {

inline constexpr char MAIN_CONTAINER[] = "MainContainer";
inline constexpr char CLOSE_BUTTON[] = "CloseButton";
// A child carrying a text renderer, under a button or a container.
inline constexpr char LABEL[] = "Label";
inline constexpr char TITLE_CONTAINER[] = "TitleContainer";
inline constexpr char TEXT_CONTAINER[] = "Text_Container";
inline constexpr char BODY_TEXT[] = "BodyText";
inline constexpr char CHARACTER[] = "Character";
inline constexpr char STRIPES[] = "Stripes";

inline constexpr const char* CLOSE_BUTTON_PATH = eng::kObjectPath<MAIN_CONTAINER, CLOSE_BUTTON>;
inline constexpr const char* BODY_TEXT_PATH = eng::kObjectPath<MAIN_CONTAINER, BODY_TEXT>;
inline constexpr const char* TITLE_LABEL_PATH =
    eng::kObjectPath<MAIN_CONTAINER, TITLE_CONTAINER, TEXT_CONTAINER, LABEL>;
inline constexpr const char* CHARACTER_PATH = eng::kObjectPath<MAIN_CONTAINER, CHARACTER>;
inline constexpr const char* STRIPES_PATH = eng::kObjectPath<MAIN_CONTAINER, STRIPES>;

}  // namespace popuppaths
