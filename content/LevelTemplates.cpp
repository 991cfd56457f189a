// The level screen's templates: the screen itself (top bar, screenshot banner, the band markers) and
// the word-length strip. The grid and the wheel come from their own templates at start-up.
//
// Sorting: the top bar and the banner on the screen layer, the strip on the overlay layer. The three
// top-bar buttons are the screen's own pointer targets; they sit far from the wheel's tiles.
#include "services/Button.h"
#include "board/GridMeanings.h"
#include "board/Level.h"
#include "board/LevelNotification.h"
#include "board/WordBubble.h"
#include "content/Build.h"
#include "content/Palette.h"
#include "content/Sorting.h"
#include "engine/Physics2D.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/Templates.h"
#include "engine/TextRenderer.h"

namespace {


// Template positions are for the reference view (10.8 x 19.2 world units); the level screen lays the
// top bar out again for the real camera.
constexpr float kViewTop = 9.6f;

eng::TextRenderer& Label(eng::Object& parent, eng::Vec3 at, float fontSize, int order, palette::Rgba color) {
  eng::Object& label = build::Child(parent, "Label", at);
  auto& text = label.AddComponent<eng::TextRenderer>("", fontSize);
  text.SetBold(true);
  text.SetEnableWordWrapping(false);
  text.SetColor(build::Col(color));
  text.SetSortingLayer(sorting::kScreen);
  text.SetSortingOrder(order);
  return text;
}

// A top-bar item: a pressable sprite with a collider over it and a label. A sliced one can be
// stretched by the layout (its size here is the art's own).
eng::Object& TopItem(eng::Object& root, const char* name, const char* art, eng::Vec3 at, eng::Vec2 slicedSize = {}) {
  eng::Object& item = build::Child(root, name, at);
  auto& sprite = slicedSize.x > 0 ? build::SlicedSprite(item, art, slicedSize, sorting::kScreen, 5)
                                  : build::Sprite(item, art, sorting::kScreen, 5);
  const eng::Rect r = sprite.LocalRect();
  item.AddComponent<eng::BoxCollider2D>(eng::Vec2{r.width, r.height});
  item.AddComponent<Button>();
  return item;
}

}  // namespace

QV_TEMPLATE("Level", [](eng::Object& root) {
  // A translucent band behind the top bar, wide enough for any portrait screen; the layout makes it
  // reach down to the grid's band.
  eng::Object& bar = build::Child(root, "TopBar", {0, kViewTop, 0});
  build::SlicedSprite(bar, "Art/TopBar/bar", {40, 2.3f}, sorting::kScreen, 0);

  // Each holder's label has a box, its part of the holder right of the badge: the layout shrinks a
  // label that would not fit it.
  eng::Object& coins = TopItem(root, "CoinsHolder", "Art/TopBar/coin_holder", {-3.7f, 8.855f, 0});
  auto& coinsLabel = Label(coins, {0.3f, 0.01f, 0}, 4.6f, 6, palette::kTextLight);
  coinsLabel.SetText("0");
  coinsLabel.SetRectSize({1.8f, 0.76f});

  eng::Object& book = TopItem(root, "BookIcon", "Art/Icons/book", {0, 8.96f, 0});
  Label(book, {0, -0.86f, 0}, 3.1f, 6, palette::kTextLight);
  // Shown by the level screen while the extra-words bonus is due.
  eng::Object& badge = build::Child(book, "Badge", {0.54f, 0.2f, 0});
  build::Sprite(badge, "Art/ExtraWords/badge", sorting::kScreen, 7);
  badge.SetActive(false);

  // The level holder stretches between its star and its right end for a long level number.
  eng::Object& levels = TopItem(root, "LevelsHolder", "Art/TopBar/level_holder", {3.7f, 8.855f, 0}, {3.4f, 1.1f});
  Label(levels, {0.45f, 0.01f, 0}, 3.8f, 6, palette::kTextLight).SetRectSize({2.1f, 0.76f});

  // Shown instead of the top bar while a help screenshot is taken.
  eng::Object& banner = build::Child(root, "ScreenshotBanner", {0, 8.6f, 0});
  eng::Object& back = build::Child(banner, "Back");
  build::SlicedSprite(back, "Art/Popups/banner", {8, 1.4f}, sorting::kScreen, 7);
  Label(banner, {0, 0.02f, 0}, 6.5f, 8, palette::kTextLight).SetText("ΚΟΡΒΑΝΗ");
  // Hidden from the start: the screen is drawn once before its start-up hides it.
  banner.SetActive(false);

  // The grid's band, set by the layout: top-left and bottom-right corners.
  build::Child(root, "BandTop").SetTag("top");
  build::Child(root, "BandBottom").SetTag("bottom");

  auto& level = root.AddComponent<Level>();
  level.bookIcon = &book;
  level.coinsHolder = &coins;
  level.levelsHolder = &levels;
  level._screenshotBanner = &banner;
  // Taps on found words open their meaning.
  root.AddComponent<GridMeanings>();
});

// A found word's meaning, near the word: the accented form above, the glosses below. On the overlay
// layer over the grid and the wheel, under every popup; nothing in it takes the pointer.
QV_TEMPLATE("WordBubble", [](eng::Object& root) {
  auto& back = build::SlicedSprite(root, "Art/Popups/tooltip_bubble", {3, 1.4f}, sorting::kOverlay, 24);
  eng::Object& title = build::Child(root, "Title");
  auto& titleText = build::WorldText(title, "", 4.4f, build::Col(palette::kTextDark), sorting::kOverlay, 25);
  titleText.SetEnableWordWrapping(false);
  eng::Object& body = build::Child(root, "Body");
  auto& bodyText = build::WorldText(body, "", 3.2f, build::Col(palette::kTextDark), sorting::kOverlay, 25, false);
  bodyText.SetEnableWordWrapping(false);
  auto& bubble = root.AddComponent<WordBubble>();
  bubble.back = &back;
  bubble.title = &titleText;
  bubble.body = &bodyText;
});

QV_TEMPLATE("LevelNotification", [](eng::Object& root) {
  eng::Object& rect = build::Child(root, "Rect");
  build::SlicedSprite(rect, "Art/Popups/strip", {10.8f, 1.1f}, sorting::kOverlay, 0);

  eng::Object& label = build::Child(root, "Label");
  auto& text = label.AddComponent<eng::TextRenderer>("", 4.2f);
  text.SetBold(true);
  text.SetEnableWordWrapping(false);
  text.SetColor(build::Col(palette::kTextLight));
  text.SetSortingLayer(sorting::kOverlay);
  text.SetSortingOrder(1);

  auto& strip = root.AddComponent<LevelNotification>();
  strip._rect = &rect;
  strip._mesh = &text;
});
