// The letter wheel's object templates: the board, its tiles, the connector line and the word label.
//
// Sorting (layer 0): board disc 1, lines 2, word labels 4 and 5, tiles 10. The tiles are the wheel's only
// pointer targets; anything meant to sit over the wheel and catch the pointer (popups, tooltips) needs a
// higher rank than 10.
#include "board/BoardLetter.h"
#include "board/SelectionBoard.h"
#include "board/SelectionDisplay.h"
#include "content/Palette.h"
#include "engine/Physics2D.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"
#include "engine/Templates.h"
#include "engine/TextRenderer.h"

namespace {

constexpr int kBoardOrder = 1;
constexpr int kLineOrder = 2;
constexpr int kLabelOrder = 4;
constexpr int kTileOrder = 10;

eng::Color ToColor(palette::Rgba c) { return {c.R(), c.G(), c.B(), c.A()}; }

eng::Sprites& SpritesOf(eng::Object& o) { return o.GetScene().Service<eng::Sprites>(); }

// Pivots and nine-slice borders of the wheel's sprites (pivot from the bottom-left, y up).
void DefineWheelSprites(eng::Sprites& sprites) {
  static const eng::SpriteBorder labelBorder{48, 44, 48, 48};
  sprites.Define("Art/Wheel/line", {.pivot = {0.0f, 0.5f}, .border = {18, 0, 18, 0}});
  for (const char* p : {"Art/Wheel/label_selection", "Art/Wheel/label_correct", "Art/Wheel/label_wrong",
                        "Art/Wheel/label_extra"})
    sprites.Define(p, {.pivot = {0.5f, 0.5f}, .border = labelBorder});
}

}  // namespace

QV_TEMPLATE("BoardLetter", [](eng::Object& root) {
  eng::Scene& scene = root.GetScene();
  eng::Sprites& sprites = SpritesOf(root);
  // One unit at the tile's layer, so its highlight, face and letter never interleave with other tiles.
  auto& group = root.AddComponent<eng::SortingGroup>();
  group.SetSortingOrder(kTileOrder);
  // A little wider than the face (radius 0.8): forgiving to a finger, still clear of the next tile.
  root.AddComponent<eng::CircleCollider2D>(0.9f);

  eng::Object& face = scene.CreateObject("Tile", &root.GetTransform());
  auto& faceSprite = face.AddComponent<eng::SpriteRenderer>(sprites.Get("Art/Wheel/letter"));
  faceSprite.SetSortingOrder(0);

  eng::Object& effect = scene.CreateObject("SelectionEffect", &root.GetTransform());
  auto& effectSprite = effect.AddComponent<eng::SpriteRenderer>(sprites.Get("Art/Wheel/selection"));
  effectSprite.SetSortingOrder(1);

  eng::Object& label = scene.CreateObject("Label", &root.GetTransform());
  label.GetTransform().SetLocalPosition({0, 0.04f, 0});
  auto& text = label.AddComponent<eng::TextRenderer>("", 9.0f);
  text.SetBold(true);
  text.SetEnableWordWrapping(false);
  text.SetColor(ToColor(palette::WheelLetter));
  text.SetSortingOrder(2);

  auto& letter = root.AddComponent<BoardLetter>();
  letter.SetParts(&effect, &face, &text);
});

QV_TEMPLATE("SelectionLine", [](eng::Object& root) {
  DefineWheelSprites(SpritesOf(root));
  auto& sprite = root.AddComponent<eng::SpriteRenderer>(SpritesOf(root).Get("Art/Wheel/line"));
  sprite.SetDrawMode(eng::SpriteDrawMode::Sliced);
  sprite.SetSortingOrder(kLineOrder);
});

QV_TEMPLATE("SelectionDisplay", [](eng::Object& root) {
  eng::Scene& scene = root.GetScene();
  eng::Sprites& sprites = SpritesOf(root);
  DefineWheelSprites(sprites);
  auto& background = root.AddComponent<eng::SpriteRenderer>(sprites.Get("Art/Wheel/label_selection"));
  background.SetSortingOrder(kLabelOrder);

  eng::Object& label = scene.CreateObject("Label", &root.GetTransform());
  label.GetTransform().SetLocalPosition({0, 0.04f, 0});
  auto& text = label.AddComponent<eng::TextRenderer>(" ", 6.0f);
  text.SetBold(true);
  text.SetEnableWordWrapping(false);
  text.SetColor(ToColor(palette::LabelSelectionText));
  text.SetSortingOrder(kLabelOrder + 1);

  auto& display = root.AddComponent<SelectionDisplay>();
  display.SetText(&text);
  display.SetSprites(sprites.Get("Art/Wheel/label_selection"), sprites.Get("Art/Wheel/label_wrong"),
                     sprites.Get("Art/Wheel/label_extra"), sprites.Get("Art/Wheel/label_correct"));
});

QV_TEMPLATE("SelectionBoard", [](eng::Object& root) {
  auto& disc = root.AddComponent<eng::SpriteRenderer>(SpritesOf(root).Get("Art/Wheel/disc"));
  disc.SetSortingOrder(kBoardOrder);
  root.AddComponent<SelectionBoard>();
});
