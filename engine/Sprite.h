#pragma once
// Sprites: images loaded by resource path ("Art/Grid/cell_empty"), authored at 100 pixels per world unit.
// A Sprite only describes the picture (size, pivot, nine-slice border); the renderer owns the textures,
// rasterising SVGs at the size they are drawn so they stay sharp on any screen.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"
#include "engine/Scene.h"

namespace eng {

// Nine-slice border in pixels of the sprite's authored size.
struct SpriteBorder {
  float left = 0, top = 0, right = 0, bottom = 0;
  bool Any() const { return left > 0 || top > 0 || right > 0 || bottom > 0; }
  constexpr bool operator==(const SpriteBorder&) const = default;
};

// A sprite's pivot and border. Found, in this order of precedence: Sprites::Define; the SVG's root attributes
// data-pivot="x y" and data-border="l t r b"; the row of the art list (resources/Art/README.md tables:
// | `Wheel/line.svg` | 64×40 | 18, 0, 18, 0 | 0, 0.5 | ...), whose pivots are measured from the top-left
// corner with y downwards; otherwise the centre and no border.
struct SpriteMeta {
  Vec2 pivot{0.5f, 0.5f};  // fraction of the size from the bottom-left corner, y up
  SpriteBorder border{};
  float pixelsPerUnit = 100;
};

class Sprite {
 public:
  // file: the image on disk (svg or png); empty for the built-in white square.
  Sprite(std::string path, std::string file, Vec2 pixelSize, SpriteMeta meta);

  const std::string& Path() const { return path_; }
  const std::string& File() const { return file_; }
  // Authored size in pixels (the SVG's width and height).
  Vec2 PixelSize() const { return pixelSize_; }
  Vec2 Pivot() const { return meta_.pivot; }
  const SpriteBorder& Border() const { return meta_.border; }
  float PixelsPerUnit() const { return meta_.pixelsPerUnit; }
  // Size in world units at scale 1.
  Vec2 Size() const { return pixelSize_ / meta_.pixelsPerUnit; }
  // The sprite's rectangle in its own units, relative to the pivot.
  Rect LocalRect() const;

 private:
  std::string path_, file_;
  Vec2 pixelSize_;
  SpriteMeta meta_;
};

using SpriteRef = std::shared_ptr<const Sprite>;

// The scene's cache of sprites by path: scene.Service<eng::Sprites>().Get("Art/Wheel/letter").
class Sprites : public SceneService {
 public:
  explicit Sprites(Scene& scene);
  // Null, with a log line naming the path and the reason, when the file is missing or damaged.
  SpriteRef Get(std::string_view path);
  // Sets the pivot and border of a path; applies to later Get calls of a path not loaded yet,
  // and replaces an already cached sprite.
  void Define(std::string_view path, SpriteMeta meta);
  // A white 8x8 pixel square (border 2 px on each side), for tinted panels and dimming shadows.
  static SpriteRef White();
  // A window's renderer rasterises off the main loop: then the pictures of every art list read so
  // far are loaded a few a frame, so each is ready before a screen first shows it.
  void Update() override;

 private:
  Scene& scene_;
  std::unordered_map<std::string, SpriteRef> cache_;
  std::unordered_map<std::string, SpriteMeta> defined_;
  std::unordered_map<std::string, SpriteMeta> listed_;  // from the art lists, by path without extension
  std::unordered_map<std::string, bool> listsRead_;     // folders whose README has been read
  std::vector<std::string> listedOrder_;                // the listed paths in the lists' order
  std::size_t warmed_ = 0;                              // of them, how many were handed to the renderer
};

}  // namespace eng
