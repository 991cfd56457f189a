#pragma once
// The consent banner: the names its template is built with and the paths its component looks up.
#include "engine/ObjectPath.h"

namespace consentbannerpaths {

inline constexpr char DIM[] = "Dim";
inline constexpr char MAIN_CONTAINER[] = "MainContainer";
inline constexpr char TITLE_CONTAINER[] = "TitleContainer";
inline constexpr char ICON[] = "Icon";
inline constexpr char BODY_TEXT[] = "BodyText";
inline constexpr char AGREE_BUTTON[] = "AgreeButton";
inline constexpr char DENY_BUTTON[] = "DenyButton";
inline constexpr char LABEL[] = "Label";

inline constexpr const char* AGREE_BUTTON_PATH = eng::kObjectPath<MAIN_CONTAINER, AGREE_BUTTON>;
inline constexpr const char* DENY_BUTTON_PATH = eng::kObjectPath<MAIN_CONTAINER, DENY_BUTTON>;

}  // namespace consentbannerpaths
