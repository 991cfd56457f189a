// The crossword's object templates: the grid, its cell and the burst of a revealed letter.
#include "content/Build.h"
#include "content/Palette.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"
#include "engine/Templates.h"
#include "engine/TextRenderer.h"
#include "services/LargerText.h"
#include "grid/Crossword.h"
#include "grid/LetterContainer.h"

namespace {


eng::Object& Tile(eng::Object& root, const char* name, const char* sprite, int order) {
  eng::Object& tile = root.GetScene().CreateObject(name, &root.GetTransform());
  auto& renderer = tile.AddComponent<eng::SpriteRenderer>(root.GetScene().Service<eng::Sprites>().Get(sprite));
  renderer.SetSortingOrder(order);
  return tile;
}

// Cell sorting orders: base, fill, outline, letter; the bursts draw above them all.
constexpr int kCellOrder = 0;
constexpr int kBurstOrder = 10;

}  // namespace

QV_TEMPLATE("Crossword", [](eng::Object& root) { root.AddComponent<Crossword>().letterContainer = "LetterContainer"; });

// 1.28 world units square: the empty tile marks the place; fill and outline come with the letter.
QV_TEMPLATE("LetterContainer", [](eng::Object& root) {
  auto& cell = root.AddComponent<LetterContainer>();
  cell.letterContainer = &Tile(root, "letterContainer", "Art/Grid/cell_empty", kCellOrder);
  cell.letterContainerFill = &Tile(root, "letterContainerFill", "Art/Grid/cell_fill", kCellOrder + 1);
  cell.letterContainerOutline = &Tile(root, "letterContainerOutline", "Art/Grid/cell_outline", kCellOrder + 2);

  eng::Object& label = root.GetScene().CreateObject("Label", &root.GetTransform());
  label.GetTransform().SetLocalPosition({0, -0.02f, 0});  // optical centre of capitals
  auto& text = label.AddComponent<eng::TextRenderer>("", 9.5f);
  text.SetBold(true);
  text.SetEnableWordWrapping(false);
  text.SetAlignment(eng::TextAlign::Center);
  text.SetColor(build::Col(palette::kCellLetter));
  text.Block().SetOnTile(true);
  label.AddComponent<LargerText>();
  text.SetSortingOrder(kCellOrder + 3);
  cell.letterText = &text;
});

// A short, bright pop of sparkles that falls away in about half a second.
QV_TEMPLATE("LetterFoundParticle", [](eng::Object& root) {
  eng::ParticleSettings s;
  s.burstCount = 18;
  s.lifetime = {0.35f, 0.6f};
  s.speed = {2.0f, 4.5f};
  s.direction = 90;
  s.spread = 360;
  s.gravity = {0, -3};
  s.startSize = 0.5f;
  s.endSize = 0.08f;
  s.startColor = build::Col(palette::kGlowEdge);
  s.endColor = build::Col(palette::kCellOutline).WithAlpha(0);
  s.rotationSpeed = {-240, 240};
  s.emitRadius = 0.25f;
  s.sprite = root.GetScene().Service<eng::Sprites>().Get("Art/Grid/sparkle");
  s.playOnAwake = false;  // the particle manager starts it
  root.AddComponent<eng::ParticleSystem>(std::move(s)).SetSortingOrder(kBurstOrder);
});
