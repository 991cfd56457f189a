// The home screen and the coin rain.
#include "board/HomePaths.h"
#include "content/Build.h"
#include "content/Palette.h"
#include "content/Sorting.h"
#include "engine/ParticleSystem.h"
#include "engine/Physics2D.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/Templates.h"
#include "engine/TextRenderer.h"
#include "engine/UI.h"
#include "screens/CoinRain.h"
#include "screens/Intro.h"
#include "services/Button.h"
#include "services/DefaultButton.h"

namespace {

using build::Col;
// Builds the home screen from world-space sprites, texts and colliders, and the coin rain as a
// canvas popup with a separate template for a single coin. The home screen's sprites, texts and
// particles share one sorting layer, so their order numbers alone decide what covers what: rays at
// 0, panels and buttons at 10, their contents above, the logo at 20. Intro and CoinRain are
// attached to their roots after the children have been made.
constexpr int L = sorting::kScreen;

// A pressable pill with its collider; label children are added by the caller.
Button& Pill(eng::Object& obj, std::string_view art, eng::Vec2 size) {
  // The collider gets the same size as the sprite, so the area that takes presses matches the
  // drawn pill. The pill is at order 10, so whatever a caller puts on it needs a higher one.
  build::SlicedSprite(obj, art, size, L, 10);
  obj.AddComponent<eng::BoxCollider2D>(size);
  return obj.AddComponent<Button>();
}

void BuildIntro(eng::Object& root) {
  eng::Object& stripes = build::Child(root, homepaths::STRIPES);
  build::Sprite(stripes, "Art/Backdrop/rays", L, 0).SetColor(eng::Color::White().WithAlpha(0.55f));

  // The logo's art is wider than the view at reference scale; its holder keeps the layout's scale.
  eng::Object& logo = build::Child(root, homepaths::LOGO);
  // The reduction sits on this inner object, so code that scales the holder works from 1 and does
  // not have to know about 0.82.
  eng::Object& logoArt = build::Child(logo, "Art");
  logoArt.GetTransform().SetLocalScale({0.82f, 0.82f, 1});
  build::Sprite(logoArt, "Art/Logo/logo_el_GR", L, 20);

  eng::Object& stage = build::Child(root, homepaths::STAGE_RECT);
  build::SlicedSprite(stage, "Art/Popups/panel_plain", {7.2f, 1.7f}, L, 10);
  eng::Object& progress = build::Child(stage, homepaths::TEXT_PROGRESS);
  build::WorldText(progress, "", 6.5f, Col(palette::kTextDark), L, 11);

  eng::Object& start = build::Child(root, homepaths::START_BUTTON);
  Pill(start, "Art/Buttons/pill_green", {5.4f, 1.7f});
  start.AddComponent<DefaultButton>();
  // Shifted right to make room for the play icon, whose centre is at -1.75, about one unit in from
  // the pill's left edge at -2.7.
  eng::Object& startLabel = build::Child(start, homepaths::TEXT_BUTTON_LABEL, {0.35f, 0.05f, 0});
  build::WorldText(startLabel, "", 8, Col(palette::kButtonText), L, 12);
  eng::Object& play = build::Child(start, "PlayIcon", {-1.75f, 0.05f, 0});
  play.GetTransform().SetLocalScale({0.75f, 0.75f, 1});
  build::Sprite(play, "Art/Icons/play", L, 12);

  eng::Object& bonus = build::Child(root, homepaths::BONUS_BUTTON);
  Pill(bonus, "Art/Buttons/pill_orange", {5.0f, 1.6f});
  eng::Object& gift = build::Child(bonus, "GiftIcon", {-1.65f, 0.05f, 0});
  gift.GetTransform().SetLocalScale({0.8f, 0.8f, 1});
  build::Sprite(gift, "Art/Icons/gift", L, 12);
  // The button carries two lines: this one above the middle and the countdown below it, both right
  // of the gift icon.
  eng::Object& bonusLabel = build::Child(bonus, homepaths::TEXT_BONUS_LABEL, {0.45f, 0.28f, 0});
  build::WorldText(bonusLabel, "", 5.5f, Col(palette::kButtonText), L, 12);
  eng::Object& timer = build::Child(bonus, homepaths::TIMER_CONTAINER, {0.45f, -0.32f, 0});
  eng::Object& timerLabel = build::Child(timer, homepaths::TIMER_LABEL);
  build::WorldText(timerLabel, "", 4.8f, Col(palette::kButtonText), L, 12);
  // Made inactive and above the label's order of 12, so they lie over the button's contents once
  // switched on.
  for (const char* name : {homepaths::STAR_GLOW_1, homepaths::STAR_GLOW_2}) {
    eng::Object& star = build::Child(bonus, name);
    star.GetTransform().SetLocalScale({0.6f, 0.6f, 1});
    build::Sprite(star, "Art/Backdrop/glow_star", L, 14);
    star.SetActive(false);
  }
  eng::Object& stars = build::Child(bonus, homepaths::BONUS_BUTTON_STARS);
  eng::ParticleSettings ps;
  ps.burstCount = 12;
  ps.lifetime = {0.6f, 1.2f};
  ps.speed = {0.5f, 1.5f};
  // With no gravity the sparkles drift outwards instead of falling. At 0.5 to 1.5 units a second
  // for 0.6 to 1.2 seconds, each travels between 0.3 and 1.8 units.
  ps.gravity = {0, 0};
  ps.startSize = 0.25f;
  ps.startColor = Col(palette::kSparkle);
  ps.emitRadius = 1.5f;
  ps.sprite = root.GetScene().Service<eng::Sprites>().Get("Art/Grid/sparkle");
  auto& system = stars.AddComponent<eng::ParticleSystem>(ps);
  // The layer has to be set as well as the order, since the order only counts among things on the
  // same layer.
  system.SetSortingLayer(L);
  system.SetSortingOrder(15);
  stars.SetActive(false);

  eng::Object& settings = build::Child(root, homepaths::SETTINGS_BUTTON);
  build::Sprite(settings, "Art/Buttons/round", L, 10);
  // A circle instead of the pills' box, so presses at the empty corners around the round picture
  // do not count.
  settings.AddComponent<eng::CircleCollider2D>(0.8f);
  settings.AddComponent<Button>();
  eng::Object& gear = build::Child(settings, "Gear");
  gear.GetTransform().SetLocalScale({0.8f, 0.8f, 1});
  build::Sprite(gear, "Art/Icons/gear", L, 11);

  root.AddComponent<Intro>();
}

QV_TEMPLATE("Intro", BuildIntro);

void BuildCoinRain(eng::Object& root) {
  root.SetTag("CoinRain");
  build::Canvas(root, 30);
  // The slide of a canvas popup moves this; the coins fall in the rain's own rectangle.
  build::UiChild(root, "MainContainer", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
  root.AddComponent<CoinRain>();
}

// Both names lead to the same builder, because the rain stretches over the canvas and needs no
// layout of its own for squarer screens.
QV_TEMPLATE("CoinRainPopup", BuildCoinRain);
QV_TEMPLATE("CoinRainPopupSquare", BuildCoinRain);

QV_TEMPLATE("CoinRainCoin", [](eng::Object& root) {
  auto& rt = root.AddComponent<eng::RectTransform>();
  rt.SetSizeDelta({120, 120});
  auto& sprites = root.GetScene().Service<eng::Sprites>();
  auto& image = root.AddComponent<eng::Image>();
  // Falling coins must not catch taps meant for what lies under them.
  image.SetRaycastTarget(false);
  auto& coin = root.AddComponent<RotatingCoin>();
  // The frames are loaded in the order of their numbers, coin_0 to coin_5, which is the order they
  // keep in the array.
  for (int i = 0; i < 6; ++i) coin.frameArray.push_back(sprites.Get("Art/Coins/coin_" + std::to_string(i)));
  // Shows the first frame from the start; front() needs a filled array, so this has to follow the
  // loop.
  image.SetSprite(coin.frameArray.front());
});

}  // namespace
