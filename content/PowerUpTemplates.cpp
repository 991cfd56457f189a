// The power-up bar's templates: the button, the tooltip of a newly unlocked power-up and the tutorial hand.
//
// Sorting: the buttons on the board layer, below the tiles (order 10), so where a tile's generous hit
// circle reaches a button the tile wins; the tooltip (its tap-catching shadow first) and the hand on the
// overlay layer, above everything of the level and below every popup.
#include "board/PowerUp.h"
#include "board/PowerUpPaths.h"
#include "board/ToolTip.h"
#include "content/Build.h"
#include "content/Palette.h"
#include "content/Sorting.h"
#include "engine/Physics2D.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"
#include "engine/Templates.h"
#include "engine/TextRenderer.h"
#include "services/Button.h"

namespace {

constexpr int kPowerUpOrder = 8;
constexpr int kShadowOrder = 20;
constexpr int kBubbleOrder = 21;
constexpr int kArrowOrder = 22;
constexpr int kTipTextOrder = 23;
constexpr int kHandOrder = 30;

// Dimming of the level while a tooltip waits for its tap: enough to say "tap to go on", light enough
// that the button it points at still reads.
constexpr unsigned char kShadowAlpha = 0x4D;

}  // namespace

// Faces are 150 x 146 px: the round button above, the label's plate across its foot.
QV_TEMPLATE("PowerUp", [](eng::Object& root) {
  eng::Sprites& sprites = root.GetScene().Service<eng::Sprites>();
  auto& group = root.AddComponent<eng::SortingGroup>();
  group.SetSortingLayer(sorting::kBoard);
  group.SetSortingOrder(kPowerUpOrder);

  build::Sprite(root, "Art/PowerUps/shuffle", sorting::kBoard, 0);
  root.AddComponent<eng::BoxCollider2D>(eng::Vec2{1.5f, 1.46f});

  eng::Object& label = build::Child(root, "Label", {0, -0.49f, 0});
  auto& text = build::WorldText(label, "", 2.3f, build::Col(palette::kTextDark), sorting::kBoard, 2);
  text.SetEnableWordWrapping(false);

  // The price badge on the button's top-right shoulder.
  eng::Object& tag = build::Child(root, poweruppaths::PRICE_TAG, {0.3f, 0.52f, 0});
  tag.GetTransform().SetLocalScale({0.6f, 0.6f, 1});
  build::Sprite(tag, "Art/Buttons/price_tag", sorting::kBoard, 3);
  eng::Object& coins = build::Child(tag, poweruppaths::COINS, {0, 0.03f, 0});
  build::WorldText(coins, "", 4.6f, build::Col(palette::kTextDark), sorting::kBoard, 4).SetEnableWordWrapping(false);

  auto& button = root.AddComponent<PowerUp>();
  button._btnShuffle = sprites.Get("Art/PowerUps/shuffle");
  button._btnAskFriend = sprites.Get("Art/PowerUps/askfriend");
  button._btnHint = sprites.Get("Art/PowerUps/hint");
  button._btnMega = sprites.Get("Art/PowerUps/mega");
});

QV_TEMPLATE("ToolTip", [](eng::Object& root) {
  // Sized to the view and moved to the root by the tooltip itself.
  eng::Object& shadow = build::Child(root, "Shadow");
  auto& dim = build::SlicedSprite(shadow, "Art/Popups/shadow", {10.8f, 19.2f}, sorting::kOverlay, kShadowOrder);
  dim.SetColor(build::Col(palette::kShadow.WithAlpha(kShadowAlpha)));
  shadow.AddComponent<eng::BoxCollider2D>(eng::Vec2{10.8f, 19.2f});
  shadow.AddComponent<Button>().SetApplyEffects(false);

  eng::Object& bubble = build::Child(root, "Bubble");
  build::SlicedSprite(bubble, "Art/Popups/tooltip_bubble", {5.0f, 1.6f}, sorting::kOverlay, kBubbleOrder);
  eng::Object& label = build::Child(bubble, "Label", {0, 0.03f, 0});
  auto& text = build::WorldText(label, "", 3.0f, build::Col(palette::kTextDark), sorting::kOverlay, kTipTextOrder);
  text.SetEnableWordWrapping(true);
  text.SetRectSize({4.6f, 1.3f});  // two lines of the longest text

  eng::Object& arrow = build::Child(root, "Arrow");
  build::Sprite(arrow, "Art/Popups/tooltip_arrow", sorting::kOverlay, kArrowOrder);

  auto& tip = root.AddComponent<ToolTip>();
  tip.toolTipText = &text;
  tip.arrow = &arrow;
  tip.bubble = &bubble;
});

// The board places the hand at a tile's centre + (0.5, -1.5); the art's pivot is the fingertip, so the
// picture is moved back to put the fingertip just below the letter.
QV_TEMPLATE("TutorialHand", [](eng::Object& root) {
  eng::Object& hand = build::Child(root, "Hand", {-0.4f, 1.2f, 0});
  hand.GetTransform().SetLocalScale({0.7f, 0.7f, 1});
  hand.GetTransform().SetLocalEulerAngles({0, 0, 12});
  build::Sprite(hand, "Art/Tutorial/hand", sorting::kOverlay, kHandOrder);
});
