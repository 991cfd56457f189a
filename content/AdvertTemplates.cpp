// The house advert: a full-screen card of our own over everything, with its countdown and close button.
#include "content/Build.h"
#include "content/Palette.h"
#include "engine/Templates.h"
#include "engine/UI.h"
#include "platform/HouseAdPaths.h"
#include "platform/HouseAdsNetwork.h"

namespace {

using build::Col;

// Builds the card's tree under root. The texts start empty, and the child names come from
// houseadpaths, so a renamed child has to change there and not here.
QV_TEMPLATE("HouseAdCard", [](eng::Object& root) {
  build::Canvas(root, 70);
  // Anchors at opposite corners with a zero size make the panel fill the canvas whatever its
  // shape.
  eng::Object& main =
      build::UiChild(root, houseadpaths::MAIN_CONTAINER, {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
  build::UiImage(main, "Art/Popups/panel_plain", true, Col(palette::kPanelHeader));
  eng::Object& inner = build::UiChild(main, houseadpaths::CARD, {.size = {940, 1300}});
  // The frame ignores raycasts, as do the icon and the badge below; the panel behind it keeps the
  // image's own setting.
  build::UiImage(inner, "Art/Popups/panel", true).SetRaycastTarget(false);

  // What the card fills in is under MainContainer; the inner panel only frames it.
  eng::Object& heading = build::UiChild(main, houseadpaths::HEADING, {.position = {0, 563}, .size = {820, 150}});
  eng::Object& headingLabel =
      build::UiChild(heading, houseadpaths::LABEL, {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
  build::UiText(headingLabel, "", 66, Col(palette::kTextLight));

  // Measured from the centre, the heading spans 488 to 638, the icon 170 to 430, the word -15 to
  // 155 and the body -410 to -30. None overlap, and all stay inside the frame's 650 each way; keep
  // that when changing a size or position.
  eng::Object& icon = build::UiChild(main, houseadpaths::ICON, {.position = {0, 300}, .size = {260, 260}});
  build::UiImage(icon, "Art/Icons/book").SetPreserveAspect(true);
  icon.GetComponent<eng::Image>()->SetRaycastTarget(false);

  eng::Object& word = build::UiChild(main, houseadpaths::WORD, {.position = {0, 70}, .size = {840, 170}});
  eng::Object& wordLabel =
      build::UiChild(word, houseadpaths::LABEL, {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
  build::UiText(wordLabel, "", 110, Col(palette::kCellLetter));

  eng::Object& body = build::UiChild(main, houseadpaths::BODY, {.position = {0, -220}, .size = {780, 380}});
  eng::Object& bodyLabel =
      build::UiChild(body, houseadpaths::LABEL, {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
  // The last argument turns bold off. Wrapping breaks a long text within the 780 wide box.
  build::UiText(bodyLabel, "", 58, Col(palette::kTextDark), eng::TextAlign::Center, false).SetEnableWordWrapping(true);

  // The countdown in a round badge, the close button beside it: the player may leave at any time.
  eng::Object& countdown =
      build::UiChild(main, houseadpaths::COUNTDOWN,
                     {.anchorMin = {0, 1}, .anchorMax = {0, 1}, .position = {110, -140}, .size = {140, 140}});
  build::UiImage(countdown, "Art/Buttons/round").SetRaycastTarget(false);
  eng::Object& countdownLabel = build::UiChild(
      countdown, houseadpaths::LABEL, {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .position = {0, 4}, .size = {0, 0}});
  build::UiText(countdownLabel, "", 72, Col(palette::kCellLetter));
  eng::Object& done = build::UiChild(countdown, houseadpaths::DONE, {.size = {96, 96}});
  build::UiImage(done, "Art/Icons/check").SetRaycastTarget(false);
  // The check shares the badge with the countdown's text, so it starts inactive to keep the two
  // from covering each other.
  done.SetActive(false);

  // Anchored to the top right corner as the badge is to the top left, with the same offsets
  // mirrored, so both keep their distance from the edges on any screen width. At 130 wide, the
  // button spans 45 to 175 from the right edge.
  eng::Object& close =
      build::UiChild(main, houseadpaths::CLOSE_BUTTON,
                     {.anchorMin = {1, 1}, .anchorMax = {1, 1}, .position = {-110, -140}, .size = {130, 130}});
  build::UiImage(close, "Art/Buttons/close");
  close.AddComponent<eng::UIButton>();

  // Added last, when the whole tree it belongs to exists.
  root.AddComponent<platform::HouseAdCard>();
});

}  // namespace
