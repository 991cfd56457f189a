// The settings popup, the language popup and the consent popup, in the tall and the square layout.
#include "content/Build.h"
#include "content/Palette.h"
#include "engine/Scene.h"
#include "engine/Templates.h"
#include "engine/UI.h"
#include "screens/LocalisedText.h"
#include "services/GDPR.h"
#include "services/LanguageSelection.h"
#include "services/LocaleManager.h"
#include "services/OpenHyperlinks.h"
#include "services/Settings.h"
#include "services/SettingsPaths.h"
#include "services/StringIds.h"

namespace {

// Builds the object trees of the settings, language and consent popups, each under two template
// names that share one builder and differ only in the sizes passed to it. A builder lays down the
// canvas and the panel, then the title and the rows or buttons, and adds the popup's own component
// to the root last, when the tree below it is complete. The order in which children are created
// matters, because it sets the order of the rows and which button comes first. Texts carry a
// LocalisedText with their string id, except the language names and the consent body. No press
// handlers are attached here.
struct SettingsLayout {
  float width;        // of the panel; its height is the popup's own (Settings::PanelHeight)
  float icon;         // side of an icon switch
  float iconSpacing;  // between the icon switches
  float row;          // height of a row of the vertical group
  // Added to row to give the distance from one row to the next, 118 + 12 = 130 in both layouts;
  // BuildSettings passes that sum to Settings::PanelHeight.
  float rowSpacing;
  float titleSize, rowTextSize;
  // Both layouts leave these two out of their initialisers, so the defaults here apply to each of
  // them.
  float creditHeight = 96, creditTextSize = 28;  // the meanings' credit at the panel's foot
};

// Hangs the title from the panel's top edge as three nested objects: the box, a container that
// fills it and the label that fills the container. The box is 160 narrower than the panel, so a
// 900 wide panel gets a 740 wide title, and it covers 20 to 170 below the top edge. Content placed
// under it has to start lower than 170.
eng::Object& Title(eng::Object& main, std::string_view id, float size) {
  eng::Object& title = build::UiChild(
      main, settingspaths::TITLE_CONTAINER,
      {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0.5f, 1}, .position = {0, -20}, .size = {-160, 150}});
  eng::Object& textContainer =
      build::UiChild(title, settingspaths::TEXT_CONTAINER, {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
  eng::Object& label =
      build::UiChild(textContainer, settingspaths::LABEL, {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
  // The label starts out with the string id itself as its text; LocalisedText on the next line is
  // given the same id.
  build::UiText(label, std::string(id), size, build::Col(palette::kTextLight));
  label.AddComponent<LocalisedText>(std::string(id));
  return title;
}

// First in the hierarchy, so it is the popup's first button.
void CloseButton(eng::Object& main) {
  // Anchored to the panel's top-right corner, so the same offset serves every panel width.
  eng::Object& close =
      build::UiChild(main, settingspaths::CLOSE_BUTTON,
                     {.anchorMin = {1, 1}, .anchorMax = {1, 1}, .position = {-40, -40}, .size = {110, 110}});
  build::UiImage(close, "Art/Buttons/close");
  close.AddComponent<eng::UIButton>();
}

// The "on" picture is the image's own sprite, while the "off" picture is only handed to
// ButtonSpriteSwap as its disabled sprite. A new switch therefore starts with its "on" look
// whatever the player's setting is.
eng::Object& IconSwitch(eng::Object& group, const char* name, const char* on, const char* off, float side) {
  eng::Object& b = build::UiChild(group, name, {.size = {side, side}});
  // The box is square; keeping the aspect stops a picture of another shape from being stretched to
  // fill it.
  build::UiImage(b, on).SetPreserveAspect(true);
  b.AddComponent<eng::UIButton>();
  b.AddComponent<ButtonSpriteSwap>().disabledSprite = b.GetScene().Service<eng::Sprites>().Get(off);
  return b;
}

// A row of the vertical group: a plain panel with its text on the left.
eng::Object& Row(eng::Object& group, const char* name, std::string_view id, const SettingsLayout& l, float textRight) {
  // The row leaves 70 free on either side of the panel: 900 - 140 = 760. The text starts 40 from
  // the row's left edge and stops textRight short of its right edge, so callers pass the width
  // that their picture on the right needs.
  eng::Object& row = build::UiChild(group, name, {.size = {l.width - 140, l.row}});
  build::UiImage(row, "Art/Popups/panel_plain", true);
  row.AddComponent<eng::UIButton>();
  eng::Object& label = build::UiChild(row, settingspaths::LABEL,
                                      {.anchorMin = {0, 0},
                                       .anchorMax = {1, 1},
                                       .pivot = {0, 0.5f},
                                       .position = {40, 0},
                                       .size = {-(40 + textRight), 0}});
  label.GetComponent<eng::RectTransform>()->SetAnchoredPosition({40, 0});
  build::UiText(label, std::string(id), l.rowTextSize, build::Col(palette::kTextDark), eng::TextAlign::Left);
  label.AddComponent<LocalisedText>(std::string(id));
  return row;
}

// A row with a switch at the right whose "ON" or "OFF" picture shows.
void ToggleRow(eng::Object& group, const char* name, std::string_view id, const SettingsLayout& l) {
  // The picture's size enlarged by a fifth: 168 x 91.2, which still fits a row 118 high.
  const float toggleW = 140 * 1.2f, toggleH = 76 * 1.2f;
  // The text stops 208 short of the right edge. The switch covers 30 to 198 from that edge, which
  // leaves a gap of 10.
  eng::Object& row = Row(group, name, id, l, toggleW + 40);
  // Both pictures are made at the same spot and both are left active, so one must be hidden before
  // the row reads properly. Every toggle row uses these same two child names, whatever its
  // setting; the name of the row tells them apart.
  for (const char* state : {settingspaths::RELATIVE_ADS_ON, settingspaths::RELATIVE_ADS_OFF}) {
    eng::Object& t = build::UiChild(row, state,
                                    {.anchorMin = {1, 0.5f},
                                     .anchorMax = {1, 0.5f},
                                     .pivot = {1, 0.5f},
                                     .position = {-30, 0},
                                     .size = {toggleW, toggleH}});
    // The std::string makes this a comparison of characters; two plain char pointers would compare
    // addresses. The picture is no raycast target, so a tap on it reaches the row's button.
    build::UiImage(
        t, state == std::string(settingspaths::RELATIVE_ADS_ON) ? "Art/Popups/toggle_on" : "Art/Popups/toggle_off")
        .SetRaycastTarget(false);
  }
}

// A row that is a coloured button with its text in the middle.
eng::Object& PillRow(eng::Object& group, const char* name, const char* art, std::string_view id,
                     const SettingsLayout& l) {
  // The same box as Row, so both kinds line up in the vertical group, but the image, button and
  // label come from build::UiButton.
  eng::Object& row = build::UiChild(group, name, {.size = {l.width - 140, l.row}});
  build::UiButton(row, art, std::string(id), l.rowTextSize, build::Col(palette::kButtonText));
  // The label is looked up by name because UiButton returns the button. If there is no child of
  // that name, the row simply gets no LocalisedText.
  if (eng::Transform* label = row.GetTransform().Find(settingspaths::LABEL))
    label->GetObject().AddComponent<LocalisedText>(std::string(id));
  return row;
}

// Works down the panel: title, icon switches, rows, credit. Vertical positions are counted from
// the panel's top edge, except the credit's, which is counted from the foot.
void BuildSettings(eng::Object& root, const SettingsLayout& l) {
  build::Canvas(root, 10);
  // PanelHeight is told only the distance between rows, 130 here, and not the icon size. A larger
  // icon pushes the rows down without making the panel taller.
  const float height = Settings::PanelHeight(l.row + l.rowSpacing);
  eng::Object& main = build::UiChild(root, settingspaths::MAIN_CONTAINER, {.size = {l.width, height}});
  build::UiImage(main, "Art/Popups/panel", true);
  // Must come before the icon switches and rows, which add buttons of their own.
  CloseButton(main);
  Title(main, StringIds::kSettingsTitle, l.titleSize);

  // Leaves 30 above and below the icons: 230 high for icons of 170, 240 for icons of 180.
  const float iconsHeight = l.icon + 60;
  // Starts 200 below the panel's top, 30 under the end of the title box.
  eng::Object& icons = build::UiChild(main, settingspaths::ICONS_CONTAINER,
                                      {.anchorMin = {0.5f, 1},
                                       .anchorMax = {0.5f, 1},
                                       .pivot = {0.5f, 1},
                                       .position = {0, -200},
                                       .size = {l.width - 140, iconsHeight}});
  build::UiImage(icons, "Art/Popups/panel_plain", true);
  eng::Object& horizontal = build::UiChild(icons, settingspaths::HORIZONTAL_GROUP,
                                           {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
  // Three icons with their gaps need 3 * 170 + 2 * 60 = 630 of the 760 available, or 3 * 180 + 2 *
  // 110 = 760 of 960 in the square layout.
  auto& h = horizontal.AddComponent<eng::HorizontalLayoutGroup>();
  h.SetSpacing(l.iconSpacing);
  h.SetChildAlignment(eng::TextAlign::Center);
  IconSwitch(horizontal, settingspaths::SOUND_ON_BUTTON, "Art/Icons/speaker", "Art/Icons/speaker_off", l.icon);
  IconSwitch(horizontal, settingspaths::MUSIC_ON_BUTTON, "Art/Icons/music", "Art/Icons/music_off", l.icon);
  IconSwitch(horizontal, settingspaths::NOTIFICATIONS_ON_BUTTON, "Art/Icons/bell", "Art/Icons/bell_off", l.icon);

  // Starts 50 under the icon field, at 480 in the tall layout and 490 in the square one, and ends
  // 50 above the panel's foot. That lower end reaches into the credit's band, so the rows
  // themselves must stop earlier.
  eng::Object& vertical = build::UiChild(main, settingspaths::VERTICAL_GROUP,
                                         {.anchorMin = {0.5f, 1},
                                          .anchorMax = {0.5f, 1},
                                          .pivot = {0.5f, 1},
                                          .position = {0, -200 - iconsHeight - 50},
                                          .size = {l.width - 140, height - 200 - iconsHeight - 100}});
  auto& v = vertical.AddComponent<eng::VerticalLayoutGroup>();
  v.SetSpacing(l.rowSpacing);
  // Aligned to the top, so spare height gathers under the last row, where the credit stands.
  v.SetChildAlignment(eng::TextAlign::Top);

  // Personalised adverts: a switch at the right whose "ON" or "OFF" picture shows.
  ToggleRow(vertical, settingspaths::RELATIVE_ADS, StringIds::kSettingsRelativeAds, l);
  // The reference is kept for the globe added below. The globe's parent is this row and not the
  // group, so making it later does not disturb the order of the rows.
  eng::Object& language = Row(vertical, settingspaths::LANGUAGE, StringIds::kSettingsLanguage, l, l.row);
  // The ways to see and feel the game more easily, switches like the one above.
  ToggleRow(vertical, settingspaths::LARGER_LETTERS, StringIds::kSettingsLargerLetters, l);
  ToggleRow(vertical, settingspaths::HIGH_CONTRAST, StringIds::kSettingsHighContrast, l);
  ToggleRow(vertical, settingspaths::REDUCE_MOTION, StringIds::kSettingsReduceMotion, l);
  eng::Object& globe = build::UiChild(language, "Icon",
                                      {.anchorMin = {1, 0.5f},
                                       .anchorMax = {1, 0.5f},
                                       .pivot = {1, 0.5f},
                                       .position = {-40, 0},
                                       .size = {l.row - 30, l.row - 30}});
  // As with the toggles, a tap on the picture has to reach the row's button.
  build::UiImage(globe, "Art/Icons/globe").SetRaycastTarget(false);
  eng::Object& howToPlay = Row(vertical, settingspaths::HOW_TO_PLAY, StringIds::kSettingsHowToPlay, l, l.row);
  eng::Object& hand = build::UiChild(howToPlay, "Icon",
                                     {.anchorMin = {1, 0.5f},
                                      .anchorMax = {1, 0.5f},
                                      .pivot = {1, 0.5f},
                                      .position = {-40, 0},
                                      .size = {l.row - 30, l.row - 30}});
  // Unlike the globe, the hand keeps its own proportions inside the square box of 118 - 30 = 88.
  build::UiImage(hand, "Art/Tutorial/hand").SetPreserveAspect(true);
  hand.GetComponent<eng::Image>()->SetRaycastTarget(false);
  PillRow(vertical, settingspaths::POLICY, "Art/Buttons/pill_blue", StringIds::kSettingsPolicy, l);
  PillRow(vertical, settingspaths::GDPR_ROW, "Art/Buttons/pill_blue", StringIds::kSettingsGdpr, l);
  // The ninth row. Nine rows take 9 * 118 + 8 * 12 = 1158, so in the tall layout they end 480 +
  // 1158 = 1638 below the panel's top. The credit needs another 36 + 96 = 132 at the foot. One
  // more row adds 130, which the panel's height has to cover too.
  PillRow(vertical, settingspaths::HOME_BUTTON, "Art/Buttons/pill_orange", StringIds::kSettingsHome, l);

  // The source of the word meanings, as its licence asks: at the foot of the panel, under the last row
  // (the panel is as tall as its rows, so it follows them), never over what the shadow dims.
  eng::Object& credit = build::UiChild(main, settingspaths::MEANINGS_CREDIT,
                                       {.anchorMin = {0, 0},
                                        .anchorMax = {1, 0},
                                        .pivot = {0.5f, 0},
                                        .position = {0, 36},
                                        .size = {-100, l.creditHeight}});
  // Wraps within the panel's width less 100, and the 96 of height holds three lines if each takes
  // no more than 32.
  build::UiText(credit, std::string(StringIds::kSettingsMeaningsCredit), l.creditTextSize,
                build::Col(palette::kTextSoft), eng::TextAlign::Center, false)
      .SetEnableWordWrapping(true);
  credit.AddComponent<LocalisedText>(std::string(StringIds::kSettingsMeaningsCredit));

  // It is handed no pointers, unlike GDPR below, so the names and nesting used above are the only
  // link to its parts made here. Renaming or moving a child has to be matched there.
  root.AddComponent<Settings>();
}

// The language popup: the close button, the title, a row per language named in its own words, a star
// beside the one in use.
void BuildLanguageSelection(eng::Object& root, float width, float rowTextSize) {
  build::Canvas(root, 11);
  const float row = 150, spacing = 30;
  // The first string also becomes the row's object name, the second is the text the player sees.
  const std::pair<const char*, const char*> languages[] = {{"el_GR", "Ελληνικά"}, {"en_US", "English"}};
  // The 2 is the number of languages, written out both here and in the list's height: 200 + 300 +
  // 30 + 110 = 640. Another entry in the array needs both changed.
  const float height = 200 + 2 * row + spacing + 110;
  eng::Object& main = build::UiChild(root, settingspaths::MAIN_CONTAINER, {.size = {width, height}});
  build::UiImage(main, "Art/Popups/panel", true);
  CloseButton(main);
  Title(main, StringIds::kLanguageTitle, 64);
  // The list covers 220 to 550 below the panel's top, which leaves 90 free at the foot.
  eng::Object& list = build::UiChild(main, settingspaths::LANGUAGES,
                                     {.anchorMin = {0.5f, 1},
                                      .anchorMax = {0.5f, 1},
                                      .pivot = {0.5f, 1},
                                      .position = {0, -220},
                                      .size = {width - 140, 2 * row + spacing}});
  auto& v = list.AddComponent<eng::VerticalLayoutGroup>();
  v.SetSpacing(spacing);
  v.SetChildAlignment(eng::TextAlign::Top);
  for (const auto& [code, name] : languages) {
    eng::Object& r = build::UiChild(list, code, {.size = {width - 140, row}});
    build::UiImage(r, "Art/Popups/panel_plain", true);
    r.AddComponent<eng::UIButton>();
    // The text keeps 190 clear on the right, while the star covers 30 to 140 from that edge.
    eng::Object& label = build::UiChild(
        r, settingspaths::LABEL,
        {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .pivot = {0, 0.5f}, .position = {40, 0}, .size = {-(80 + row), 0}});
    label.GetComponent<eng::RectTransform>()->SetAnchoredPosition({40, 0});
    // No LocalisedText here: a language's name stays the same whichever language is in use.
    build::UiText(label, name, rowTextSize, build::Col(palette::kTextDark), eng::TextAlign::Left);
    eng::Object& check = build::UiChild(r, settingspaths::CHECK,
                                        {.anchorMin = {1, 0.5f},
                                         .anchorMax = {1, 0.5f},
                                         .pivot = {1, 0.5f},
                                         .position = {-30, 0},
                                         .size = {row - 40, row - 40}});
    build::UiImage(check, "Art/Icons/star").SetRaycastTarget(false);
    // Every star starts hidden, so the template itself marks no language as the current one.
    check.SetActive(false);
  }
  root.AddComponent<LanguageSelection>();
}

// The consent popup: the question, a link to the privacy policy, yes and no.
void BuildGdpr(eng::Object& root, eng::Vec2 panel, float bodySize) {
  build::Canvas(root, 11);
  eng::Object& main = build::UiChild(root, settingspaths::MAIN_CONTAINER, {.size = panel});
  build::UiImage(main, "Art/Popups/panel", true);
  // No CloseButton in this popup: the two buttons made below are the answers.
  Title(main, StringIds::kGdprTitle, 64);
  const eng::Vec2 button{330, 130};
  // Sized from the panel less 140 across and 420 down: 170 for the title, 130 for the buttons and
  // 120 of clearance. That gives 760 x 480 in the tall layout and 960 x 380 in the square one.
  eng::Object& body = build::UiChild(
      main, settingspaths::BODY_TEXT,
      {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .position = {0, 10}, .size = {-140, -(170 + button.y + 120)}});
  // Starts empty and without a LocalisedText; the GDPR component receives a pointer to it below.
  auto& text = build::UiText(body, "", bodySize, build::Col(palette::kTextDark), eng::TextAlign::Center, false);
  text.SetEnableWordWrapping(true);
  auto& links = body.AddComponent<OpenHyperlinks>();
  links.hoverColor = build::Col(palette::kOrangeRim);
  // Anchor and pivot name the same side of the panel, so x is the margin from that side. The pivot
  // is at half height, so 60 + 65 = 125 puts the button's lower edge 60 above the panel's foot.
  auto makeButton = [&](const char* name, const char* art, std::string_view id, eng::Vec2 anchor, eng::Vec2 pivot,
                        float x) -> eng::UIButton& {
    eng::Object& b = build::UiChild(
        main, name,
        {.anchorMin = anchor, .anchorMax = anchor, .pivot = pivot, .position = {x, 60 + button.y / 2}, .size = button});
    eng::UIButton& ui = build::UiButton(b, art, std::string(id), 52, build::Col(palette::kButtonText));
    if (eng::Transform* label = b.GetTransform().Find(settingspaths::LABEL))
      label->GetObject().AddComponent<LocalisedText>(std::string(id));
    return ui;
  };
  // Margins of 70 and two buttons of 330 leave a gap of 100 between them in the 900 wide panel and
  // 300 in the 1100 wide one.
  eng::UIButton& agree =
      makeButton(settingspaths::AGREE_BUTTON, "Art/Buttons/pill_green", StringIds::kGdprAgree, {1, 0}, {1, 0.5f}, -70);
  eng::UIButton& deny =
      makeButton(settingspaths::DENY_BUTTON, "Art/Buttons/pill_red", StringIds::kGdprDeny, {0, 0}, {0, 0.5f}, 70);
  // The three pointers refer to components in this same tree, so they hold only while those
  // objects exist.
  auto& gdpr = root.AddComponent<GDPR>();
  gdpr.agreeRelativeAds = &agree;
  gdpr.denyRelativeAds = &deny;
  gdpr.body = &text;
}

// Only the width differs between the two shapes; the height of 640 comes from the number of rows.
QV_TEMPLATE("LanguageSelectionPopup", [](eng::Object& root) { BuildLanguageSelection(root, 900, 56); });
QV_TEMPLATE("LanguageSelectionPopupSquare", [](eng::Object& root) { BuildLanguageSelection(root, 1000, 56); });
QV_TEMPLATE("GDPRPopup", [](eng::Object& root) { BuildGdpr(root, {900, 900}, 50); });
QV_TEMPLATE("GDPRPopupSquare", [](eng::Object& root) { BuildGdpr(root, {1100, 800}, 50); });

QV_TEMPLATE("SettingsPopup", [](eng::Object& root) {
  BuildSettings(
      root,
      {.width = 900, .icon = 170, .iconSpacing = 60, .row = 118, .rowSpacing = 12, .titleSize = 64, .rowTextSize = 50});
});
// Squarer screens give the canvas more width: a wider panel, the icons further apart.
QV_TEMPLATE("SettingsPopupSquare", [](eng::Object& root) {
  BuildSettings(root, {.width = 1100,
                       .icon = 180,
                       .iconSpacing = 110,
                       .row = 118,
                       .rowSpacing = 12,
                       .titleSize = 64,
                       .rowTextSize = 52});
});

}  // namespace
