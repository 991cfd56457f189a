// The shared shadow and the message popup, in the tall and the square layout.
#include "content/Build.h"
#include "content/Palette.h"
#include "content/Sorting.h"
#include "engine/Physics2D.h"
#include "engine/SpriteRenderer.h"
#include "engine/Templates.h"
#include "engine/UI.h"
#include "services/Button.h"
#include "services/DefaultButton.h"
#include "services/Notification.h"
#include "services/NotificationPaths.h"

namespace {


void BuildShadow(eng::Object& root) {
  auto& r = build::SlicedSprite(root, "Art/Popups/shadow", {10.8f, 19.2f}, sorting::kShadow, 0);
  r.SetColor(build::Col(palette::kShadow).WithAlpha(0));
  root.AddComponent<eng::BoxCollider2D>(eng::Vec2{10.8f, 19.2f});
  auto& b = root.AddComponent<Button>();
  b.SetApplyEffects(false);
}

// Both buttons share one size, and its height also decides how much room the body text gets.
struct NotificationLayout {
  eng::Vec2 panel;
  float titleSize, bodySize, buttonSize;
  eng::Vec2 button;
};

void BuildNotification(eng::Object& root, const NotificationLayout& l) {
  // Above the other popups and the coin rain (30): what a message says is never hidden by an effect.
  build::Canvas(root, 40);
  eng::Object& main = build::UiChild(root, notificationpaths::MAIN_CONTAINER, {.size = l.panel});
  build::UiImage(main, "Art/Popups/panel", true);

  eng::Object& title = build::UiChild(
      main, notificationpaths::TITLE_CONTAINER,
      {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0.5f, 1}, .position = {0, -20}, .size = {-160, 150}});
  eng::Object& textContainer = build::UiChild(title, notificationpaths::TEXT_CONTAINER,
                                              {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
  eng::Object& titleLabel = build::UiChild(textContainer, notificationpaths::LABEL,
                                           {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
  build::UiText(titleLabel, "", l.titleSize, build::Col(palette::kTextLight));

  eng::Object& body = build::UiChild(
      main, notificationpaths::BODY_TEXT,
      {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .position = {0, 10}, .size = {-140, -(170 + l.button.y + 120)}});
  auto& bodyText = build::UiText(body, "", l.bodySize, build::Col(palette::kTextDark), eng::TextAlign::Center, false);
  bodyText.SetEnableWordWrapping(true);

  // Yes on the right, no on the left; the yes button is anchored at the right edge with its pivot there,
  // so hiding "no" can centre it by moving it half the spare width.
  const float margin = 70;
  eng::Object& yes = build::UiChild(main, notificationpaths::BUTTON_GREEN,
                                    {.anchorMin = {1, 0},
                                     .anchorMax = {1, 0},
                                     .pivot = {1, 0.5f},
                                     .position = {-margin, 60 + l.button.y / 2},
                                     .size = l.button});
  build::UiButton(yes, "Art/Buttons/pill_green", "", l.buttonSize, build::Col(palette::kButtonText));
  yes.AddComponent<DefaultButton>();
  eng::Object& no = build::UiChild(main, notificationpaths::BUTTON_RED,
                                   {.anchorMin = {0, 0},
                                    .anchorMax = {0, 0},
                                    .pivot = {0, 0.5f},
                                    .position = {margin, 60 + l.button.y / 2},
                                    .size = l.button});
  build::UiButton(no, "Art/Buttons/pill_red", "", l.buttonSize, build::Col(palette::kButtonText));

  eng::Object& close =
      build::UiChild(main, notificationpaths::CLOSE_BUTTON,
                     {.anchorMin = {1, 1}, .anchorMax = {1, 1}, .position = {-40, -40}, .size = {110, 110}});
  build::UiImage(close, "Art/Buttons/close");
  close.AddComponent<eng::UIButton>();

  root.AddComponent<Notification>();
}

QV_TEMPLATE("PopupsShadow", BuildShadow);
QV_TEMPLATE("NotificationPopup", [](eng::Object& root) {
  BuildNotification(root, {.panel = {900, 760}, .titleSize = 64, .bodySize = 52, .buttonSize = 52, .button = {330, 130}});
});
// Squarer screens give the canvas more width than height: a wider, shorter panel.
QV_TEMPLATE("NotificationPopupSquare", [](eng::Object& root) {
  // The body shrinks to 280 high here but widens to 960, against 340 by 760 in the tall layout.
  BuildNotification(root, {.panel = {1100, 700}, .titleSize = 64, .bodySize = 52, .buttonSize = 52, .button = {360, 130}});
});

}  // namespace
