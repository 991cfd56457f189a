// The mega power-up's letter picker, in the tall and the square layout, and its letter tiles.
//
// A world popup: its tiles are letter tiles like the wheel's and its buttons the game's pressable
// sprites, all on the popup layer above the shared shadow. Positions are in the picker's own units
// (it is scaled by the reference scale); the tiles' rows are placed by the picker around its centre,
// between the explanation above and the OK button below.
#include "board/MegaLetterPicker.h"
#include "content/Build.h"
#include "content/Palette.h"
#include "content/Sorting.h"
#include "engine/Physics2D.h"
#include "engine/SpriteRenderer.h"
#include "engine/Templates.h"
#include "engine/TextRenderer.h"
#include "services/Button.h"

namespace {

using build::Col;

constexpr int kPanelOrder = 0;
constexpr int kIconOrder = 1;
constexpr int kTextOrder = 2;
constexpr int kButtonOrder = 5;
constexpr int kButtonTextOrder = 6;
constexpr int kTileOrder = 10;

struct PickerLayout {
  eng::Vec2 panel;   // size
  float panelY;      // centre
  float bandHeight;  // the title band at the panel's top
  float labelY;      // centre of the explanation
  eng::Vec2 labelBox;
  float labelSize;
  float okY;
  const char* tile;  // the tile template
};

void BuildPicker(eng::Object& root, const PickerLayout& l) {
  const float top = l.panelY + l.panel.y / 2;
  const float bandY = top - l.bandHeight / 2;

  eng::Object& panel = build::Child(root, "Panel", {0, l.panelY, 0});
  build::SlicedSprite(panel, "Art/Popups/panel", l.panel, sorting::kPopup, kPanelOrder);

  // The power-up's own icon beside its name, in the title band.
  eng::Object& title = build::Child(root, "Title", {0.35f, bandY + 0.05f, 0});
  auto& titleText = build::WorldText(title, "", 6.0f, Col(palette::kTextLight), sorting::kPopup, kTextOrder);
  titleText.SetEnableWordWrapping(false);
  eng::Object& icon = build::Child(root, "Icon", {-1.75f, bandY + 0.05f, 0});
  icon.GetTransform().SetLocalScale({0.85f, 0.85f, 1});
  build::Sprite(icon, "Art/Icons/mega", sorting::kPopup, kIconOrder);

  eng::Object& label = build::Child(root, "Label", {0, l.labelY, 0});
  auto& labelText = build::WorldText(label, "", l.labelSize, Col(palette::kTextDark), sorting::kPopup, kTextOrder);
  labelText.SetEnableWordWrapping(true);
  labelText.SetAlignment(eng::TextAlign::Center);
  labelText.SetRectSize(l.labelBox);

  eng::Object& ok = build::Child(root, "OkButton", {0, l.okY, 0});
  build::SlicedSprite(ok, "Art/Buttons/pill_green", {3.8f, 1.36f}, sorting::kPopup, kButtonOrder);
  ok.AddComponent<eng::BoxCollider2D>(eng::Vec2{3.8f, 1.36f});
  auto& okButton = ok.AddComponent<Button>();
  eng::Object& okLabel = build::Child(ok, "Label", {0, 0.06f, 0});
  auto& okText = build::WorldText(okLabel, "", 5.0f, Col(palette::kButtonText), sorting::kPopup, kButtonTextOrder);
  okText.SetEnableWordWrapping(false);

  eng::Object& close = build::Child(root, "CloseButton", {l.panel.x / 2 - 0.45f, top - 0.45f, 0});
  build::Sprite(close, "Art/Buttons/close", sorting::kPopup, kButtonOrder);
  close.AddComponent<eng::CircleCollider2D>(0.6f);
  auto& closeButton = close.AddComponent<Button>();

  auto& picker = root.AddComponent<MegaLetterPicker>();
  picker._boardLetter = l.tile;
  picker._textLabel = &labelText;
  picker._titleLabel = &titleText;
  picker._okButton = &okButton;
  picker._okButtonLabel = &okText;
  picker._closeButton = &closeButton;
}

}  // namespace

// The picker's tiles: the wheel's tile on the popup layer, hit circles that stop where the next tile
// begins. The square layout's picker is scaled up more (its view is wider), so its tiles are smaller.
QV_TEMPLATE("MegaLetterPickerTile",
            [](eng::Object& root) { build::LetterTile(root, sorting::kPopup, kTileOrder, 1.0f, 0.9f); });
QV_TEMPLATE("MegaLetterPickerTileSquare",
            [](eng::Object& root) { build::LetterTile(root, sorting::kPopup, kTileOrder, 0.75f, 0.68f); });

QV_TEMPLATE("MegaLetterPickerPopup", [](eng::Object& root) {
  BuildPicker(root, {.panel = {9.0f, 10.6f},
                     .panelY = 0.2f,
                     .bandHeight = 1.7f,
                     .labelY = 2.45f,
                     .labelBox = {7.6f, 2.0f},
                     .labelSize = 3.8f,
                     .okY = -3.6f,
                     .tile = "MegaLetterPickerTile"});
});
// Wider and shorter: the explanation takes fewer lines.
QV_TEMPLATE("MegaLetterPickerPopupSquare", [](eng::Object& root) {
  BuildPicker(root, {.panel = {9.6f, 9.8f},
                     .panelY = 0.4f,
                     .bandHeight = 1.7f,
                     .labelY = 2.3f,
                     .labelBox = {8.2f, 1.8f},
                     .labelSize = 3.6f,
                     .okY = -3.4f,
                     .tile = "MegaLetterPickerTileSquare"});
});
