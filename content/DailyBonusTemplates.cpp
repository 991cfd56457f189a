// The daily bonus popup, in the tall and the square layout.
#include "board/DailyBonusPaths.h"
#include "content/Build.h"
#include "content/Palette.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Templates.h"
#include "engine/UI.h"
#include "screens/DailyBonus.h"
#include "services/DefaultButton.h"

namespace {

using build::Col;

// Canvas units from the centre of the panel.
struct DailyBonusLayout {
  // The two templates below fill this struct with designated initialisers, which C++ accepts only
  // in the order of declaration, so moving a field means moving it in both calls. A field left out
  // there is no error: it silently takes its default value.
  eng::Vec2 panel;
  eng::Vec2 border;  // the gold frame's centre and size; the sack and the countdown sit inside it
  eng::Vec2 borderSize;
  float sackY;          // the sack's base, from the frame's centre
  float timerY;         // the countdown's centre, from the frame's centre
  eng::Vec2 character;  // the owl's feet
  float characterScale;
  eng::Vec2 button;
  eng::Vec2 buttonSize;
};

// Builds one object tree for both layouts, so that the DailyBonus component finds the same names
// in either; only places and sizes come from the layout. The title, countdown and button texts are
// left empty here and the prize shows a placeholder 0, so the real values must be set after
// building.
void BuildDailyBonus(eng::Object& root, const DailyBonusLayout& l) {
  build::Canvas(root, 10);
  eng::Object& main = build::UiChild(root, dailybonuspaths::MAIN_CONTAINER, {.size = l.panel});
  build::UiImage(main, "Art/Popups/panel", true);

  eng::Object& title = build::UiChild(
      main, dailybonuspaths::TITLE_CONTAINER,
      {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0.5f, 1}, .position = {0, -12}, .size = {-220, 150}});
  eng::Object& textContainer = build::UiChild(title, dailybonuspaths::TEXT_CONTAINER,
                                              {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
  eng::Object& titleLabel =
      build::UiChild(textContainer, dailybonuspaths::LABEL, {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
  build::UiText(titleLabel, "", 70, Col(palette::kTextLight));

  // The 110-unit button is centred 40 in from the corner, so it sticks out 15 past the panel's
  // edges. The title stops 110 short of the side, which leaves 15 between the two.
  eng::Object& close =
      build::UiChild(main, dailybonuspaths::CLOSE_BUTTON,
                     {.anchorMin = {1, 1}, .anchorMax = {1, 1}, .position = {-40, -40}, .size = {110, 110}});
  build::UiImage(close, "Art/Buttons/close");
  close.AddComponent<eng::UIButton>();

  // A soft inner field behind the prize, then the frame the stars run round.
  eng::Object& bubble =
      build::UiChild(main, dailybonuspaths::BUBBLE, {.position = l.border, .size = l.borderSize - eng::Vec2{40, 40}});
  build::UiImage(bubble, "Art/Popups/panel_plain", true, Col(palette::kPanelInner)).SetRaycastTarget(false);

  // The pivot sits 3% up the picture, so sackY places the foot of the sack and any scaling grows
  // upwards from there. At -20 the picture reaches from about -30 to 280, inside the field's half
  // height of 300.
  eng::Object& sack = build::UiChild(bubble, dailybonuspaths::COIN_SACK,
                                     {.pivot = {0.5f, 0.03f}, .position = {0, l.sackY}, .size = {320, 320}});
  build::UiImage(sack, "Art/LevelCleared/sack").SetRaycastTarget(false);
  eng::Object& sackLabel = build::UiChild(sack, dailybonuspaths::LABEL, {.position = {0, -70}, .size = {260, 130}});
  build::UiText(sackLabel, "0", 104, Col(palette::kButtonText));

  eng::Object& timer =
      build::UiChild(bubble, dailybonuspaths::TIMER, {.position = {0, l.timerY}, .size = {l.borderSize.x - 120, 130}});
  eng::Object& timerLabel =
      build::UiChild(timer, dailybonuspaths::LABEL, {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
  build::UiText(timerLabel, "", 54, Col(palette::kTextDark)).SetEnableWordWrapping(true);

  // Same centre as the inner field but 40 larger both ways, which leaves a rim of 20 on every
  // side.
  eng::Object& border =
      build::UiChild(main, dailybonuspaths::GOLD_BORDER, {.position = l.border, .size = l.borderSize});
  build::UiImage(border, "Art/Popups/gold_border", true).SetRaycastTarget(false);
  // Both stars start at the frame's centre, as no position is given here.
  for (const char* name : {dailybonuspaths::STAR_GLOW_1, dailybonuspaths::STAR_GLOW_2}) {
    eng::Object& star = build::UiChild(border, name, {.size = {130, 130}});
    build::UiImage(star, "Art/Backdrop/glow_star").SetRaycastTarget(false);
  }

  // The pivot at the bottom centre makes the position that of the feet, and the scale set below
  // shrinks the owl towards them without lifting it off its place.
  eng::Object& character = build::UiChild(main, dailybonuspaths::CHARACTER,
                                          {.pivot = {0.5f, 0}, .position = l.character, .size = {600, 720}});
  character.GetTransform().SetLocalScale({l.characterScale, l.characterScale, 1});
  character.AddComponent<eng::SkeletonAnimation>("Skeletons/Mascot");

  eng::Object& ok = build::UiChild(main, dailybonuspaths::OK_BUTTON, {.position = l.button, .size = l.buttonSize});
  build::UiButton(ok, "Art/Buttons/pill_green", "", 66, Col(palette::kButtonText));
  ok.AddComponent<DefaultButton>();

  root.AddComponent<DailyBonus>();
}

QV_TEMPLATE("DailyBonusPopup", [](eng::Object& root) {
  // The owl's box is 600 x 0.58 = 348 wide and so spans -424 to -76; the button starts at 180 -
  // 240 = -60, 16 units to its right. A larger scale or a wider button closes that gap.
  BuildDailyBonus(root, {.panel = {960, 1300},
                         .border = {0, 140},
                         .borderSize = {800, 640},
                         .sackY = -20,
                         .timerY = -200,
                         .character = {-250, -640},
                         .characterScale = 0.58f,
                         .button = {180, -430},
                         .buttonSize = {480, 160}});
});

// Squarer screens give the canvas more width than height: the owl stands beside the frame and the
// button is centred below both.
QV_TEMPLATE("DailyBonusPopupSquare", [](eng::Object& root) {
  BuildDailyBonus(root, {.panel = {1300, 1220},
                         .border = {170, 90},
                         .borderSize = {820, 640},
                         .sackY = -20,
                         .timerY = -200,
                         .character = {-430, -260},
                         .characterScale = 0.66f,
                         .button = {0, -440},
                         .buttonSize = {560, 160}});
});

}  // namespace
