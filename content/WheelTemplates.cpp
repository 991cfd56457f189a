// The letter wheel's object templates: the board, its tiles, the connector line and the word label.
//
// Sorting, all on the board layer: disc 1, lines 2, word labels 4 and 5, tiles 10. The tiles are the
// wheel's only pointer targets; overlays and popups sit on higher layers and so outrank them.
#include "board/BoardLetter.h"
#include "board/SelectionBoard.h"
#include "board/SelectionDisplay.h"
#include "content/Build.h"
#include "content/Palette.h"
#include "services/ContrastShade.h"
#include "services/LargerText.h"
#include "content/Sorting.h"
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


eng::Sprites& SpritesOf(eng::Object& o) { return o.GetScene().Service<eng::Sprites>(); }

}  // namespace

void build::LetterTile(eng::Object& root, int layer, int order, float size, float hitRadius) {
  eng::Scene& scene = root.GetScene();
  eng::Sprites& sprites = SpritesOf(root);
  // One unit at the tile's layer, so its highlight, face and letter never interleave with other tiles.
  auto& group = root.AddComponent<eng::SortingGroup>();
  group.SetSortingLayer(layer);
  group.SetSortingOrder(order);
  root.AddComponent<eng::CircleCollider2D>(hitRadius);

  eng::Object& face = scene.CreateObject("Tile", &root.GetTransform());
  face.GetTransform().SetLocalScale({size, size, 1});
  auto& faceSprite = face.AddComponent<eng::SpriteRenderer>(sprites.Get("Art/Wheel/letter"));
  faceSprite.SetSortingLayer(layer);
  faceSprite.SetSortingOrder(0);

  eng::Object& effect = scene.CreateObject("SelectionEffect", &root.GetTransform());
  effect.GetTransform().SetLocalScale({size, size, 1});
  auto& effectSprite = effect.AddComponent<eng::SpriteRenderer>(sprites.Get("Art/Wheel/selection"));
  effectSprite.SetSortingLayer(layer);
  effectSprite.SetSortingOrder(1);

  eng::Object& label = scene.CreateObject("Label", &root.GetTransform());
  label.GetTransform().SetLocalPosition({0, 0.04f * size, 0});
  auto& text = label.AddComponent<eng::TextRenderer>("", 10.0f * size);
  text.SetBold(true);
  text.SetEnableWordWrapping(false);
  text.SetColor(build::Col(palette::kWheelLetter));
  text.Block().SetOnTile(true);
  label.AddComponent<LargerText>();
  text.SetSortingLayer(layer);
  text.SetSortingOrder(2);

  auto& letter = root.AddComponent<BoardLetter>();
  letter.SetParts(&effect, &face, &text);
}

// Wider than the face (radius 0.8) so a finger need not be exact; at every slot scale the hit
// circles of neighbouring tiles stay almost a unit apart, so a drag never catches two at once.
QV_TEMPLATE("BoardLetter", [](eng::Object& root) { build::LetterTile(root, sorting::kBoard, kTileOrder, 1, 1.1f); });

QV_TEMPLATE("SelectionLine", [](eng::Object& root) {
  auto& sprite = root.AddComponent<eng::SpriteRenderer>(SpritesOf(root).Get("Art/Wheel/line"));
  sprite.SetDrawMode(eng::SpriteDrawMode::Sliced);
  sprite.SetSortingLayer(sorting::kBoard);
  sprite.SetSortingOrder(kLineOrder);
});

QV_TEMPLATE("SelectionDisplay", [](eng::Object& root) {
  eng::Scene& scene = root.GetScene();
  eng::Sprites& sprites = SpritesOf(root);
  auto& background = root.AddComponent<eng::SpriteRenderer>(sprites.Get("Art/Wheel/label_selection"));
  background.SetSortingLayer(sorting::kBoard);
  background.SetSortingOrder(kLabelOrder);

  eng::Object& label = scene.CreateObject("Label", &root.GetTransform());
  label.GetTransform().SetLocalPosition({0, 0.04f, 0});
  auto& text = label.AddComponent<eng::TextRenderer>(" ", 7.0f);
  text.SetBold(true);
  text.SetEnableWordWrapping(false);
  text.SetColor(build::Col(palette::kLabelSelectionText));
  text.SetSortingLayer(sorting::kBoard);
  text.SetSortingOrder(kLabelOrder + 1);

  eng::Object& markObject = scene.CreateObject("Mark", &root.GetTransform());
  markObject.GetTransform().SetLocalPosition({0, 0.02f, 0});
  auto& mark = markObject.AddComponent<eng::SpriteRenderer>();
  mark.SetSortingLayer(sorting::kBoard);
  mark.SetSortingOrder(kLabelOrder + 1);

  auto& display = root.AddComponent<SelectionDisplay>();
  display.SetText(&text);
  display.SetSprites(sprites.Get("Art/Wheel/label_selection"), sprites.Get("Art/Wheel/label_wrong"),
                     sprites.Get("Art/Wheel/label_extra"), sprites.Get("Art/Wheel/label_correct"));
  display.SetMarks(&mark, sprites.Get("Art/Wheel/mark_correct"), sprites.Get("Art/Wheel/mark_wrong"),
                   sprites.Get("Art/Wheel/mark_extra"), sprites.Get("Art/Wheel/mark_repeated"));
});

QV_TEMPLATE("SelectionBoard", [](eng::Object& root) {
  auto& disc = root.AddComponent<eng::SpriteRenderer>(SpritesOf(root).Get("Art/Wheel/disc"));
  disc.SetSortingLayer(sorting::kBoard);
  disc.SetSortingOrder(kBoardOrder);
  root.AddComponent<SelectionBoard>();
  // High contrast: a dark disc under the white tiles.
  root.AddComponent<ContrastShade>();
});
