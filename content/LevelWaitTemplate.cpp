// The sign that a level is on its way: a turning coin and a line under it, on a small panel in the
// middle of the screen, over the backdrop.
#include "content/Build.h"
#include "content/Palette.h"
#include "engine/Sprite.h"
#include "engine/Templates.h"
#include "engine/UI.h"
#include "screens/CoinRain.h"
#include "screens/LevelWait.h"
#include "screens/LocalisedText.h"
#include "services/StringIds.h"

namespace {

using build::Col;

QV_TEMPLATE("LevelWait", [](eng::Object& root) {
  build::Canvas(root, 20);
  eng::Object& content = build::UiChild(root, LevelWait::CONTENT, {.size = {760, 420}});
  build::UiImage(content, "Art/Popups/panel", true).SetRaycastTarget(false);

  eng::Object& coin = build::UiChild(content, "Coin", {.position = {0, 125}, .size = {130, 130}});
  auto& image = build::UiImage(coin, "Art/Coins/coin_0");
  image.SetRaycastTarget(false);
  auto& turning = coin.AddComponent<RotatingCoin>();
  auto& sprites = root.GetScene().Service<eng::Sprites>();
  for (int i = 0; i < 6; ++i) turning.frameArray.push_back(sprites.Get("Art/Coins/coin_" + std::to_string(i)));

  eng::Object& label = build::UiChild(content, "Label", {.position = {0, -92}, .size = {660, 200}});
  build::UiText(label, "", 56, Col(palette::kTextDark)).SetEnableWordWrapping(true);
  label.AddComponent<LocalisedText>(std::string(StringIds::kLevelsOnTheirWay));

  root.AddComponent<LevelWait>();
});

}  // namespace
