#pragma once
// High contrast behind the cells, tiles and texts: the pictures of this object (and, with wholeTree, of
// everything under it) are darkened while the saved high-contrast switch is on, and given back their own
// colours when it goes off. Follows the switch whenever the screens lay themselves out again.
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Ref.h"

namespace eng {
class Renderer;
class Graphic;
}  // namespace eng

class ContrastShade : public eng::Component {
 public:
  // What the colours are multiplied by in high contrast.
  static constexpr float DARKEN = 0.22f;
  bool wholeTree = false;

  void Apply();

 private:
  void Start() override { Apply(); }
  void OnScreenChanged() override { Apply(); }

  struct Kept {
    eng::Ref<eng::Renderer> renderer;
    eng::Ref<eng::Graphic> graphic;
    eng::Color colour;
  };
  std::vector<Kept> _kept;  // the own colours while darkened
  bool _dark = false;
};
