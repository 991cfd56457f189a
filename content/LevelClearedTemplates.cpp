// The level-cleared screen, in the tall and the square layout, and its title block.
#include "board/LevelClearedPaths.h"
#include "content/Build.h"
#include "content/Palette.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Templates.h"
#include "engine/UI.h"
#include "grid/LetterBlockScript.h"
#include "screens/LevelCleared.h"
#include "screens/LevelWords.h"
#include "services/DefaultButton.h"

namespace {

using build::Col;

// Where the parts rest, in canvas units from the centre of the screen. The code moves the title,
// the number, the caption, the award and the button in from outside; these are their homes.
struct LevelClearedLayout {
  eng::Vec2 levelComplete;  // title blocks at its y, the number 200 below, the caption further down
  float captionY;           // caption, relative to LevelComplete
  eng::Vec2 ribbon;
  float captionSize;
  eng::Vec2 character;  // the owl's feet
  float characterScale;
  eng::Vec2 stripes;  // centre of the rays
  float stripesSize;
  eng::Vec2 award;  // the sack's base line and the reward text
  eng::Vec2 button;
  eng::Vec2 buttonSize;
};

void BuildLevelCleared(eng::Object& root, const LevelClearedLayout& l) {
  build::Canvas(root, 10);
  eng::Object& main = build::UiChild(root, levelclearedpaths::MAIN_CONTAINER,
                                     {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});

  // A violet veil over the shared shadow, so the rays and the gold read; it also takes the taps that
  // would otherwise reach the level behind.
  eng::Object& background =
      build::UiChild(main, levelclearedpaths::BACKGROUND, {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
  background.AddComponent<eng::Image>().SetColor(Col(palette::kVeil.WithAlpha(0xE6)));

  eng::Object& stripes =
      build::UiChild(main, levelclearedpaths::STRIPES, {.position = l.stripes, .size = {l.stripesSize, l.stripesSize}});
  build::UiImage(stripes, "Art/Backdrop/rays", false, eng::Color::White().WithAlpha(0.3f)).SetRaycastTarget(false);

  eng::Object& character = build::UiChild(main, levelclearedpaths::CHARACTER,
                                          {.pivot = {0.5f, 0}, .position = l.character, .size = {600, 720}});
  character.GetTransform().SetLocalScale({l.characterScale, l.characterScale, 1});
  character.AddComponent<eng::SkeletonAnimation>("Skeletons/Mascot");

  eng::Object& complete =
      build::UiChild(main, levelclearedpaths::LEVEL_COMPLETE, {.position = l.levelComplete, .size = {1000, 200}});
  build::UiChild(complete, levelclearedpaths::LEVEL_TITLE, {.size = {0, 170}});
  eng::Object& number =
      build::UiChild(complete, levelclearedpaths::LEVEL_NUMBER, {.position = {0, -200}, .size = {700, 220}});
  build::UiText(number, "", 170, Col(palette::kCoinGold));

  eng::Object& caption =
      build::UiChild(complete, levelclearedpaths::COMPLETED_TEXT, {.position = {0, l.captionY}, .size = l.ribbon});
  build::UiImage(caption, "Art/LevelCleared/ribbon", false).SetRaycastTarget(false);
  eng::Object& captionLabel =
      build::UiChild(caption, levelclearedpaths::LABEL,
                     {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .position = {0, 12}, .size = {-200, 0}});
  build::UiText(captionLabel, "", l.captionSize, Col(palette::kTextLight));

  eng::Object& award =
      build::UiChild(main, levelclearedpaths::AWARD_CONTAINER, {.position = l.award, .size = {700, 300}});
  eng::Object& sack = build::UiChild(award, levelclearedpaths::SACK,
                                     {.pivot = {0.5f, 0.03f}, .position = {-120, -130}, .size = {300, 300}});
  build::UiImage(sack, "Art/LevelCleared/sack").SetRaycastTarget(false);
  eng::Object& awardLabel =
      build::UiChild(award, levelclearedpaths::LABEL, {.position = {189.6f, -10}, .size = {340, 180}});
  build::UiText(awardLabel, "+", 140, Col(palette::kCoinGold));

  eng::Object& next =
      build::UiChild(main, levelclearedpaths::NEXT_LEVEL_BUTTON, {.position = l.button, .size = l.buttonSize});
  build::UiButton(next, "Art/Buttons/pill_orange", "", 78, Col(palette::kButtonText));
  next.AddComponent<DefaultButton>();

  // The words of the level: a chip in the bottom-left corner, clear of the button; its panel over
  // the middle of the screen, above the button.
  eng::Object& words =
      build::UiChild(main, levelclearedpaths::LEVEL_WORDS, {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
  eng::Object& toggle = build::UiChild(
      words, levelclearedpaths::TOGGLE,
      {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .pivot = {0, 0}, .position = {24, 16}, .size = {390, 80}});
  build::UiButton(toggle, "Art/Buttons/pill_green", "", 34, Col(palette::kButtonText));
  eng::Object& panel = build::UiChild(words, levelclearedpaths::PANEL, {.position = {0, 40}, .size = {880, 760}});
  build::UiImage(panel, "Art/Popups/panel", true);
  eng::Object& title = build::UiChild(panel, levelclearedpaths::TITLE, {.position = {0, 300}, .size = {800, 110}});
  build::UiText(title, "", 56, Col(palette::kTextLight));
  build::UiChild(panel, levelclearedpaths::WORDS, {.position = {0, -10}, .size = {780, 420}});
  eng::Object& meaning = build::UiChild(panel, levelclearedpaths::MEANING, {.position = {0, -300}, .size = {800, 150}});
  build::UiText(meaning, "", 44, Col(palette::kTextDark)).SetEnableWordWrapping(true);
  words.AddComponent<LevelWords>();

  // The number rests a little lower than the default, clear of the title blocks.
  root.AddComponent<LevelCleared>()._levelNumberFinalPosY = -200;
}

QV_TEMPLATE("LevelClearedPopup", [](eng::Object& root) {
  BuildLevelCleared(root, {.levelComplete = {0, 820},
                           .captionY = -370,
                           .ribbon = {900, 216},
                           .captionSize = 78,
                           .character = {0, -300},
                           .characterScale = 0.95f,
                           .stripes = {0, 20},
                           .stripesSize = 1500,
                           .award = {0, -470},
                           .button = {0, -760},
                           .buttonSize = {620, 176}});
});

// Squarer screens give the canvas more width than height: the owl steps to the left and the reward
// sits beside it, so the title and the caption keep their room.
QV_TEMPLATE("LevelClearedPopupSquare", [](eng::Object& root) {
  BuildLevelCleared(root, {.levelComplete = {0, 820},
                           .captionY = -370,
                           .ribbon = {1000, 240},
                           .captionSize = 84,
                           .character = {-300, -560},
                           .characterScale = 1.0f,
                           .stripes = {-300, -200},
                           .stripesSize = 1500,
                           .award = {330, -200},
                           .button = {0, -790},
                           .buttonSize = {620, 176}});
});

// One word of the level-cleared screen's word panel: a pressable chip.
QV_TEMPLATE("LevelWordsChip", [](eng::Object& root) {
  auto& rt = root.AddComponent<eng::RectTransform>();
  rt.SetSizeDelta({240, 72});
  build::UiImage(root, "Art/ExtraWords/word_chip", true);
  root.AddComponent<eng::UIButton>();
  eng::Object& label = build::UiChild(root, levelclearedpaths::LABEL,
                                      {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .position = {0, 3}, .size = {-24, 0}});
  build::UiText(label, "", 44, Col(palette::kTextDark));
});

// The block's rectangle is wider than its face: the title steps by 0.55 of the rectangle, so the faces
// only just overlap and every letter stays whole.
QV_TEMPLATE("LevelClearedTitleBlock", [](eng::Object& root) {
  auto& rt = root.AddComponent<eng::RectTransform>();
  rt.SetSizeDelta({180, 132});
  eng::Object& face = build::UiChild(root, "Face", {.size = {116, 132}});
  build::UiImage(face, "Art/LevelCleared/letter_block").SetRaycastTarget(false);
  eng::Object& letter = build::UiChild(root, "letterText", {.position = {0, 5}, .size = {116, 132}});
  build::UiText(letter, "", 86, Col(palette::kTextDark));
  root.AddComponent<LetterBlockScript>();
});

}  // namespace
