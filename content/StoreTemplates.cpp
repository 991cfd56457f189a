// The store (free coins for a video) and the plain free-coins popup, in the tall and the square layout.
#include "board/StorePaths.h"
#include "content/Build.h"
#include "content/Palette.h"
#include "engine/Templates.h"
#include "engine/UI.h"
#include "screens/LocalisedText.h"
#include "screens/Store.h"
#include "services/StringIds.h"

namespace {

using build::Col;

// Builds the store popup and the plain free-coins popup, each in a tall and a square size. Both
// start alike: a canvas, a panel, this title with its close button and a decorative field of
// coins. The store then adds one wide button for free coins, and the root's component, Store or
// FreeCoins, goes on last. The close button is made before the store's own button and so comes
// first in the hierarchy.
void TitleAndClose(eng::Object& main, std::string_view title) {
  eng::Object& titleBox = build::UiChild(
      main, "TitleContainer",
      {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0.5f, 1}, .position = {0, -10}, .size = {-240, 160}});
  eng::Object& label =
      build::UiChild(titleBox, storepaths::LABEL, {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
  build::UiText(label, "", 70, Col(palette::kTextLight));
  label.AddComponent<LocalisedText>(std::string(title));

  eng::Object& close =
      build::UiChild(main, storepaths::CLOSE_BUTTON,
                     {.anchorMin = {1, 1}, .anchorMax = {1, 1}, .position = {-40, -40}, .size = {110, 110}});
  build::UiImage(close, "Art/Buttons/close");
  close.AddComponent<eng::UIButton>();
}

// A stack of coins in a soft field: what the store sells.
void CoinField(eng::Object& main, eng::Vec2 at, eng::Vec2 size) {
  eng::Object& field = build::UiChild(main, "Bubble", {.position = at, .size = size});
  // None of the pictures in the field is a raycast target, so the decoration takes no taps.
  build::UiImage(field, "Art/Popups/panel_plain", true, Col(palette::kPanelInner)).SetRaycastTarget(false);
  eng::Object& sack = build::UiChild(field, "CoinSack", {.position = {0, 10}, .size = {300, 300}});
  build::UiImage(sack, "Art/LevelCleared/sack").SetRaycastTarget(false);
  // Fixed offsets that do not scale with the field, so the 760 and the 900 wide field show the
  // same heap.
  const eng::Vec2 coins[] = {{-230, -90}, {-170, -120}, {200, -100}, {250, -60}};
  for (eng::Vec2 c : coins) {
    eng::Object& coin = build::UiChild(field, "Coin", {.position = c, .size = {110, 110}});
    build::UiImage(coin, "Art/Icons/coin").SetRaycastTarget(false);
  }
}

// Positions are offsets from the panel's middle, with y growing upwards; a negative groupY puts
// the button in the lower half.
struct StoreLayout {
  eng::Vec2 panel;
  eng::Vec2 field, fieldSize;
  float groupY;
  eng::Vec2 button;
};

void BuildStore(eng::Object& root, const StoreLayout& l) {
  build::Canvas(root, 10);
  eng::Object& main = build::UiChild(root, storepaths::MAIN_CONTAINER, {.size = l.panel});
  build::UiImage(main, "Art/Popups/panel", true);
  TitleAndClose(main, StringIds::kStoreTitle);
  CoinField(main, l.field, l.fieldSize);

  // Exactly as large as the one button it holds, and it has no layout component: a second button
  // would need its own place.
  eng::Object& group =
      build::UiChild(main, storepaths::VERTICAL_GROUP, {.position = {0, l.groupY}, .size = {l.button.x, l.button.y}});
  eng::Object& free = build::UiChild(group, storepaths::FREE_COINS, {.size = l.button});
  build::UiButton(free, "Art/Buttons/pill_green", "", 50, Col(palette::kButtonText));
  // UiButton makes the label; if none is found under this name, the button stays without text.
  if (eng::Transform* label = free.GetTransform().Find(storepaths::LABEL)) {
    label->GetObject().AddComponent<LocalisedText>(std::string(StringIds::kStoreFreeCoins));
    if (auto* rt = label->GetObject().GetComponent<eng::RectTransform>()) {
      // Room on the left for the video icon.
      rt->SetAnchoredPosition({60, 0});
      // A 760 wide button leaves the text 580, shifted 60 to the right, so it runs from 150 to
      // 730. The icon, centred at 90, covers 40 to 140.
      rt->SetSizeDelta({-180, 0});
    }
    // The narrowed label may be too short for a translation on one line.
    if (auto* text = label->GetObject().GetComponent<eng::Text>()) text->SetEnableWordWrapping(true);
  }
  // Anchored to the button's left edge, so it keeps its place at both button widths.
  eng::Object& icon = build::UiChild(
      free, "Icon", {.anchorMin = {0, 0.5f}, .anchorMax = {0, 0.5f}, .position = {90, 0}, .size = {100, 100}});
  build::UiImage(icon, "Art/Icons/video").SetRaycastTarget(false);

  root.AddComponent<Store>();
}

// The store's frame without its button: the close button is the only one made here.
void BuildFreeCoins(eng::Object& root, eng::Vec2 panel, eng::Vec2 field, eng::Vec2 fieldSize) {
  build::Canvas(root, 10);
  eng::Object& main = build::UiChild(root, storepaths::MAIN_CONTAINER, {.size = panel});
  build::UiImage(main, "Art/Popups/panel", true);
  TitleAndClose(main, StringIds::kFreeCoinsTitle);
  CoinField(main, field, fieldSize);
  root.AddComponent<FreeCoins>();
}

// The field reaches down to 90 - 260 = -170 and the button covers -285 to -475, which leaves 75
// above the panel's lower edge at -550.
QV_TEMPLATE("StorePopup", [](eng::Object& root) {
  BuildStore(root,
             {.panel = {960, 1100}, .field = {0, 90}, .fieldSize = {760, 520}, .groupY = -380, .button = {760, 190}});
});
// Squarer screens give the canvas more width than height: a wider, shorter panel.
QV_TEMPLATE("StorePopupSquare", [](eng::Object& root) {
  BuildStore(root,
             {.panel = {1200, 960}, .field = {0, 70}, .fieldSize = {900, 440}, .groupY = -320, .button = {860, 180}});
});
// With no button below it, the field sits under the middle, at -40 where the store has 90.
QV_TEMPLATE("FreeCoinsPopup", [](eng::Object& root) { BuildFreeCoins(root, {960, 860}, {0, -40}, {760, 520}); });
QV_TEMPLATE("FreeCoinsPopupSquare", [](eng::Object& root) { BuildFreeCoins(root, {1200, 800}, {0, -40}, {900, 440}); });

}  // namespace
