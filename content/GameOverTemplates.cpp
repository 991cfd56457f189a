// The game-over screen, in the tall and the square layout: the owl in a ring of stars over the
// turning rays, the congratulation on a ribbon, the text, and the two ways to play on.
#include <cmath>
#include <numbers>

#include "board/GameOverPaths.h"
#include "content/Build.h"
#include "content/Palette.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Templates.h"
#include "engine/UI.h"
#include "screens/GameOver.h"
#include "services/DefaultButton.h"

namespace {

using build::Col;

// Where the parts rest, in canvas units from the centre of the screen. The code brings the texts
// and the buttons in from outside (their y or x here is kept on the way), and the stars burst out
// from the centre of their ring to the places given here.
struct GameOverLayout {
  eng::Vec2 ribbon;  // the congratulation's ribbon, resting at the screen's congratsTextFinalY
  float congratsSize;
  float mainTextY;
  eng::Vec2 mainTextBox;
  float mainTextSize;
  eng::Vec2 ring;  // centre of the rays, the ring of stars and the owl
  float stripesSize;
  float ringRadius;
  int starCount;
  float characterScale;
  eng::Vec2 buttonSize;
  float buttonTextSize;
};

void BuildGameOver(eng::Object& root, const GameOverLayout& l) {
  build::Canvas(root, 10);
  eng::Object& main =
      build::UiChild(root, gameoverpaths::MAIN_CONTAINER, {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});

  // The level-cleared screen's violet veil, a little denser: the home screen's logo and buttons may be
  // behind it. It also takes the taps meant for whatever is behind.
  eng::Object& background =
      build::UiChild(main, gameoverpaths::BACKGROUND, {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
  background.AddComponent<eng::Image>().SetColor(Col(palette::kVeil.WithAlpha(0xE8)));

  eng::Object& stripes =
      build::UiChild(main, gameoverpaths::STRIPES, {.position = l.ring, .size = {l.stripesSize, l.stripesSize}});
  build::UiImage(stripes, "Art/Backdrop/rays", false, eng::Color::White().WithAlpha(0.3f)).SetRaycastTarget(false);

  // A ring of stars, big and small in turn, a little off the circle so it looks scattered by hand.
  eng::Object& ring = build::UiChild(main, gameoverpaths::STARS, {.position = l.ring, .size = {0, 0}});
  for (int i = 0; i < l.starCount; ++i) {
    const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(l.starCount) +
                    std::numbers::pi_v<float> / 2;
    const bool big = i % 2 == 0;
    const float r = l.ringRadius * (big ? 1.0f : 0.9f);
    const float size = big ? 112.0f : 72.0f;
    eng::Object& star = build::UiChild(ring, gameoverpaths::STAR + std::to_string(i + 1),
                                       {.position = {r * std::cos(a), r * std::sin(a)}, .size = {size, size}});
    star.GetTransform().SetLocalEulerAngles({0, 0, static_cast<float>((i * 37) % 50 - 25)});
    build::UiImage(star, "Art/Icons/star").SetRaycastTarget(false);
  }

  // The owl stands in the middle of the ring: its feet as far below the centre as its head is above.
  const float owlHeight = 720 * l.characterScale;
  eng::Object& character =
      build::UiChild(main, gameoverpaths::CHARACTER,
                     {.pivot = {0.5f, 0}, .position = {l.ring.x, l.ring.y - 0.5f * owlHeight}, .size = {600, 720}});
  character.GetTransform().SetLocalScale({l.characterScale, l.characterScale, 1});
  character.AddComponent<eng::SkeletonAnimation>("Skeletons/Mascot");

  auto& screen = root.AddComponent<GameOver>();

  eng::Object& congrats = build::UiChild(main, gameoverpaths::CONGRATS_TEXT,
                                         {.position = {0, screen.congratsTextFinalY}, .size = l.ribbon});
  build::UiImage(congrats, "Art/LevelCleared/ribbon", false).SetRaycastTarget(false);
  eng::Object& congratsLabel =
      build::UiChild(congrats, gameoverpaths::LABEL,
                     {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .position = {0, 12}, .size = {-220, 0}});
  build::UiText(congratsLabel, "", l.congratsSize, Col(palette::kTextLight));

  eng::Object& mainText =
      build::UiChild(main, gameoverpaths::MAIN_TEXT, {.position = {0, l.mainTextY}, .size = l.mainTextBox});
  build::UiText(mainText, "", l.mainTextSize, Col(palette::kTextLight)).SetEnableWordWrapping(true);

  eng::Object& fromStart = build::UiChild(main, gameoverpaths::PLAY_FROM_START_BUTTON,
                                          {.position = {0, screen.startZeroBtnFinalY}, .size = l.buttonSize});
  build::UiButton(fromStart, "Art/Buttons/pill_green", "", l.buttonTextSize, Col(palette::kButtonText));
  fromStart.AddComponent<DefaultButton>();
  eng::Object& fromThousand = build::UiChild(main, gameoverpaths::PLAY_FROM_THOUSAND_BUTTON,
                                             {.position = {0, screen.thousandBtnFinalY}, .size = l.buttonSize});
  build::UiButton(fromThousand, "Art/Buttons/pill_blue", "", l.buttonTextSize, Col(palette::kButtonText));
}

QV_TEMPLATE("GameOverPopup", [](eng::Object& root) {
  BuildGameOver(root, {.ribbon = {920, 220},
                       .congratsSize = 80,
                       .mainTextY = 578,
                       .mainTextBox = {940, 210},
                       .mainTextSize = 56,
                       .ring = {0, 0},
                       .stripesSize = 1500,
                       .ringRadius = 375,
                       .starCount = 10,
                       .characterScale = 0.8f,
                       .buttonSize = {800, 176},
                       .buttonTextSize = 64});
});

// Squarer screens give the canvas more width than height: a wider ribbon and text, fuller rays, and
// the ring of stars a little wider around the owl.
QV_TEMPLATE("GameOverPopupSquare", [](eng::Object& root) {
  BuildGameOver(root, {.ribbon = {1040, 240},
                       .congratsSize = 86,
                       .mainTextY = 585,
                       .mainTextBox = {1240, 180},
                       .mainTextSize = 60,
                       .ring = {0, 0},
                       .stripesSize = 1900,
                       .ringRadius = 380,
                       .starCount = 12,
                       .characterScale = 0.8f,
                       .buttonSize = {840, 176},
                       .buttonTextSize = 68});
});

}  // namespace
