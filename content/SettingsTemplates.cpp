// The settings popup, the language popup and the consent popup, in the tall and the square layout.
#include "content/Build.h"
#include "content/Palette.h"
#include "engine/Scene.h"
#include "engine/Templates.h"
#include "engine/UI.h"
#include "screens/LocalisedText.h"
#include "services/Settings.h"
#include "services/StringIds.h"

namespace {

struct SettingsLayout {
  float width;        // of the panel; its height is the popup's own (Settings::HEIGHT_GAME)
  float icon;         // side of an icon switch
  float iconSpacing;  // between the icon switches
  float row;          // height of a row of the vertical group
  float rowSpacing;
  float titleSize, rowTextSize;
};

eng::Object& Title(eng::Object& main, std::string_view id, float size) {
  eng::Object& title = build::UiChild(
      main, "TitleContainer",
      {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0.5f, 1}, .position = {0, -20}, .size = {-160, 150}});
  eng::Object& textContainer =
      build::UiChild(title, "Text_Container", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
  eng::Object& label =
      build::UiChild(textContainer, "Label", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
  build::UiText(label, std::string(id), size, build::Col(palette::TextLight));
  label.AddComponent<LocalisedText>(std::string(id));
  return title;
}

// First in the hierarchy, so it is the popup's first button.
void CloseButton(eng::Object& main) {
  eng::Object& close = build::UiChild(
      main, "CloseButton", {.anchorMin = {1, 1}, .anchorMax = {1, 1}, .position = {-40, -40}, .size = {110, 110}});
  build::UiImage(close, "Art/Buttons/close");
  close.AddComponent<eng::UIButton>();
}

eng::Object& IconSwitch(eng::Object& group, const char* name, const char* on, const char* off, float side) {
  eng::Object& b = build::UiChild(group, name, {.size = {side, side}});
  build::UiImage(b, on).SetPreserveAspect(true);
  b.AddComponent<eng::UIButton>();
  b.AddComponent<ButtonSpriteSwap>().disabledSprite = b.GetScene().Service<eng::Sprites>().Get(off);
  return b;
}

// A row of the vertical group: a plain panel with its text on the left.
eng::Object& Row(eng::Object& group, const char* name, std::string_view id, const SettingsLayout& l, float textRight) {
  eng::Object& row = build::UiChild(group, name, {.size = {l.width - 140, l.row}});
  build::UiImage(row, "Art/Popups/panel_plain", true);
  row.AddComponent<eng::UIButton>();
  eng::Object& label = build::UiChild(row, "Label",
                                      {.anchorMin = {0, 0},
                                       .anchorMax = {1, 1},
                                       .pivot = {0, 0.5f},
                                       .position = {40, 0},
                                       .size = {-(40 + textRight), 0}});
  label.GetComponent<eng::RectTransform>()->SetAnchoredPosition({40, 0});
  build::UiText(label, std::string(id), l.rowTextSize, build::Col(palette::TextDark), eng::TextAlign::Left);
  label.AddComponent<LocalisedText>(std::string(id));
  return row;
}

// A row that is a coloured button with its text in the middle.
eng::Object& PillRow(eng::Object& group, const char* name, const char* art, std::string_view id,
                     const SettingsLayout& l) {
  eng::Object& row = build::UiChild(group, name, {.size = {l.width - 140, l.row}});
  build::UiButton(row, art, std::string(id), l.rowTextSize, build::Col(palette::TextLight));
  if (eng::Transform* label = row.GetTransform().Find("Label"))
    label->GetObject().AddComponent<LocalisedText>(std::string(id));
  return row;
}

void BuildSettings(eng::Object& root, const SettingsLayout& l) {
  build::Canvas(root, 10);
  eng::Object& main = build::UiChild(root, "MainContainer", {.size = {l.width, Settings::HEIGHT_GAME}});
  build::UiImage(main, "Art/Popups/panel", true);
  CloseButton(main);
  Title(main, StringIds::SettingsTitle, l.titleSize);

  const float iconsHeight = l.icon + 60;
  eng::Object& icons = build::UiChild(main, "IconsContainer",
                                      {.anchorMin = {0.5f, 1},
                                       .anchorMax = {0.5f, 1},
                                       .pivot = {0.5f, 1},
                                       .position = {0, -200},
                                       .size = {l.width - 140, iconsHeight}});
  build::UiImage(icons, "Art/Popups/panel_plain", true);
  eng::Object& horizontal =
      build::UiChild(icons, "Horizontal_Group", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
  auto& h = horizontal.AddComponent<eng::HorizontalLayoutGroup>();
  h.SetSpacing(l.iconSpacing);
  h.SetChildAlignment(eng::TextAlign::Center);
  IconSwitch(horizontal, "SoundOnButton", "Art/Icons/speaker", "Art/Icons/speaker_off", l.icon);
  IconSwitch(horizontal, "MusicOnButton", "Art/Icons/music", "Art/Icons/music_off", l.icon);
  IconSwitch(horizontal, "NotificationsOnButton", "Art/Icons/bell", "Art/Icons/bell_off", l.icon);

  eng::Object& vertical = build::UiChild(main, "Vertical_Group",
                                         {.anchorMin = {0.5f, 1},
                                          .anchorMax = {0.5f, 1},
                                          .pivot = {0.5f, 1},
                                          .position = {0, -200 - iconsHeight - 50},
                                          .size = {l.width - 140, Settings::HEIGHT_GAME - 200 - iconsHeight - 100}});
  auto& v = vertical.AddComponent<eng::VerticalLayoutGroup>();
  v.SetSpacing(l.rowSpacing);
  v.SetChildAlignment(eng::TextAlign::Top);

  // Personalised adverts: a switch at the right whose "ON" or "OFF" picture shows.
  const float toggleW = 140 * 1.2f, toggleH = 76 * 1.2f;
  eng::Object& ads = Row(vertical, "RelativeAds", StringIds::SettingsRelativeAds, l, toggleW + 40);
  for (const char* state : {"ON", "OFF"}) {
    eng::Object& t = build::UiChild(ads, state,
                                    {.anchorMin = {1, 0.5f},
                                     .anchorMax = {1, 0.5f},
                                     .pivot = {1, 0.5f},
                                     .position = {-30, 0},
                                     .size = {toggleW, toggleH}});
    build::UiImage(t, state == std::string("ON") ? "Art/Popups/toggle_on" : "Art/Popups/toggle_off")
        .SetRaycastTarget(false);
  }
  eng::Object& language = Row(vertical, "Language", StringIds::SettingsLanguage, l, l.row);
  eng::Object& globe = build::UiChild(language, "Icon",
                                      {.anchorMin = {1, 0.5f},
                                       .anchorMax = {1, 0.5f},
                                       .pivot = {1, 0.5f},
                                       .position = {-40, 0},
                                       .size = {l.row - 30, l.row - 30}});
  build::UiImage(globe, "Art/Icons/globe").SetRaycastTarget(false);
  PillRow(vertical, "Policy", "Art/Buttons/pill_blue", StringIds::SettingsPolicy, l);
  PillRow(vertical, "GDPR", "Art/Buttons/pill_blue", StringIds::SettingsGdpr, l);
  PillRow(vertical, "HomeButton", "Art/Buttons/pill_orange", StringIds::SettingsHome, l);

  root.AddComponent<Settings>();
}

QV_TEMPLATE("SettingsPopup", [](eng::Object& root) {
  BuildSettings(
      root,
      {.width = 900, .icon = 170, .iconSpacing = 60, .row = 150, .rowSpacing = 28, .titleSize = 64, .rowTextSize = 50});
});
// Squarer screens give the canvas more width: a wider panel, the icons further apart.
QV_TEMPLATE("SettingsPopupSquare", [](eng::Object& root) {
  BuildSettings(root, {.width = 1100,
                       .icon = 180,
                       .iconSpacing = 110,
                       .row = 150,
                       .rowSpacing = 28,
                       .titleSize = 64,
                       .rowTextSize = 52});
});

}  // namespace
